/*
 * Names optional features of plug-ins and hosts and lays out the function tables behind them. One
 * side passes an id string to the other's get_extension and casts the result to the struct for
 * that id, or gets null where the feature is lacking. The clap_plugin_ tables are filled in by the
 * plug-in and called by the host; the clap_host_ tables go the other way, for example to announce
 * that a latency or a parameter value the host has read is out of date. Strings, layouts and flag
 * values must match on both sides, since nothing converts between them.
 */
#pragma once

// The CLAP extensions of ports, parameters, state, latency, tail, render mode, thread checks and the host's log.

#include "plugin/clap/interface/ClapEvents.h"

namespace nodewharf::clap
{
constexpr const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
// Ids are compared as text, so the /1 at the end is part of the name.
constexpr const char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS[] = "clap.configurable-audio-ports/1";
constexpr const char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";
constexpr const char CLAP_EXT_PARAMS[] = "clap.params";
constexpr const char CLAP_EXT_STATE[] = "clap.state";
constexpr const char CLAP_EXT_LATENCY[] = "clap.latency";
constexpr const char CLAP_EXT_TAIL[] = "clap.tail";
constexpr const char CLAP_EXT_RENDER[] = "clap.render";
constexpr const char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
constexpr const char CLAP_EXT_LOG[] = "clap.log";

constexpr const char CLAP_PORT_MONO[] = "mono";
constexpr const char CLAP_PORT_STEREO[] = "stereo";

extern "C"
{
    enum : uint32_t
    {
        CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
        CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
        CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
        CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
    };

    struct clap_audio_port_info
    {
        clap_id id;
        char name[CLAP_NAME_SIZE];
        uint32_t flags;
        uint32_t channel_count;
        const char* port_type;
        // Id of the port in the other direction that may share this port's buffers, or
        // CLAP_INVALID_ID when there is no such pair.
        clap_id in_place_pair;
    };

    // The host calls count and then get for 0 up to count - 1, separately for inputs and outputs,
    // so index 0 exists once in each direction.
    struct clap_plugin_audio_ports
    {
        uint32_t (*count) (const clap_plugin* plugin, bool is_input);
        bool (*get) (const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
    };

    // New names can be announced while the plug-in is active; the other changes need it
    // deactivated first, because the host's buffers depend on them.
    enum : uint32_t
    {
        CLAP_AUDIO_PORTS_RESCAN_NAMES = 1 << 0,
        CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1 << 1,
        CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1 << 2,
        CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1 << 3,
        CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1 << 4,
        CLAP_AUDIO_PORTS_RESCAN_LIST = 1 << 5,
    };

    struct clap_host_audio_ports
    {
        bool (*is_rescan_flag_supported) (const clap_host* host, uint32_t flag);
        void (*rescan) (const clap_host* host, uint32_t flags);
    };

    struct clap_audio_port_configuration_request
    {
        bool is_input;
        uint32_t port_index;
        uint32_t channel_count;
        const char* port_type;
        // What this points to depends on port_type; mono and stereo need no details.
        const void* port_details;
    };

    /** Main thread, while deactivated. */
    struct clap_plugin_configurable_audio_ports
    {
        // Only answers whether the requests would be taken and changes nothing.
        // apply_configuration then takes all of them together or none, so a refused call leaves
        // the ports as they were.
        bool (*can_apply_configuration) (const clap_plugin* plugin,
                                         const clap_audio_port_configuration_request* requests,
                                         uint32_t request_count);
        bool (*apply_configuration) (const clap_plugin* plugin,
                                     const clap_audio_port_configuration_request* requests,
                                     uint32_t request_count);
    };

    enum : uint32_t
    {
        CLAP_NOTE_DIALECT_CLAP = 1 << 0,
        CLAP_NOTE_DIALECT_MIDI = 1 << 1,
        CLAP_NOTE_DIALECT_MIDI_MPE = 1 << 2,
        CLAP_NOTE_DIALECT_MIDI2 = 1 << 3,
    };

    struct clap_note_port_info
    {
        clap_id id;
        uint32_t supported_dialects;
        // Exactly one dialect bit, while supported_dialects can combine several: CLAP and MIDI
        // together are 3.
        uint32_t preferred_dialect;
        char name[CLAP_NAME_SIZE];
    };

    struct clap_plugin_note_ports
    {
        uint32_t (*count) (const clap_plugin* plugin, bool is_input);
        bool (*get) (const clap_plugin* plugin, uint32_t index, bool is_input, clap_note_port_info* info);
    };

    enum : uint32_t
    {
        CLAP_PARAM_IS_STEPPED = 1 << 0,
        CLAP_PARAM_IS_PERIODIC = 1 << 1,
        CLAP_PARAM_IS_HIDDEN = 1 << 2,
        CLAP_PARAM_IS_READONLY = 1 << 3,
        CLAP_PARAM_IS_BYPASS = 1 << 4,
        CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
        CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1 << 6,
        CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1 << 7,
        CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1 << 8,
        CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1 << 9,
        CLAP_PARAM_IS_MODULATABLE = 1 << 10,
        CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1 << 11,
        CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1 << 12,
        CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1 << 13,
        CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1 << 14,
        CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
        CLAP_PARAM_IS_ENUM = 1 << 16,
    };

    struct clap_param_info
    {
        // Events and host automation refer to a parameter by this id and not by its index, so it
        // must stay the same when parameters are added or reordered.
        clap_id id;
        uint32_t flags;
        void* cookie;
        char name[CLAP_NAME_SIZE];
        char module[CLAP_PATH_SIZE];
        // Parameter events carry plain values between min_value and max_value, not values scaled
        // to 0..1.
        double min_value;
        double max_value;
        double default_value;
    };

    struct clap_plugin_params
    {
        uint32_t (*count) (const clap_plugin* plugin);
        bool (*get_info) (const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
        bool (*get_value) (const clap_plugin* plugin, clap_id param_id, double* out_value);
        bool (*value_to_text) (const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer,
                               uint32_t out_buffer_capacity);
        bool (*text_to_value) (const clap_plugin* plugin, clap_id param_id, const char* param_value_text,
                               double* out_value);
        // Passes parameter events both ways when process is not being called. It must not run at
        // the same time as process, as both change the same parameters.
        void (*flush) (const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
    };

    enum : uint32_t
    {
        CLAP_PARAM_RESCAN_VALUES = 1 << 0,
        CLAP_PARAM_RESCAN_TEXT = 1 << 1,
        CLAP_PARAM_RESCAN_INFO = 1 << 2,
        /** Only while the plug-in is deactivated. */
        CLAP_PARAM_RESCAN_ALL = 1 << 3,
    };

    struct clap_host_params
    {
        void (*rescan) (const clap_host* host, uint32_t flags);
        void (*clear) (const clap_host* host, clap_id param_id, uint32_t flags);
        void (*request_flush) (const clap_host* host);
    };

    // A read may return fewer bytes than were asked for, so the reader has to loop: if 60 of 100
    // bytes arrive, it asks again for the other 40.
    struct clap_istream
    {
        void* ctx;
        /** Bytes read, 0 at the end, -1 on an error. */
        int64_t (*read) (const clap_istream* stream, void* buffer, uint64_t size);
    };

    // Like a read, a write may take only part of the data, and the caller goes on with the rest.
    struct clap_ostream
    {
        void* ctx;
        /** Bytes written, -1 on an error. */
        int64_t (*write) (const clap_ostream* stream, const void* buffer, uint64_t size);
    };

    struct clap_plugin_state
    {
        bool (*save) (const clap_plugin* plugin, const clap_ostream* stream);
        bool (*load) (const clap_plugin* plugin, const clap_istream* stream);
    };

    struct clap_host_state
    {
        void (*mark_dirty) (const clap_host* host);
    };

    struct clap_plugin_latency
    {
        uint32_t (*get) (const clap_plugin* plugin);
    };

    struct clap_host_latency
    {
        // Latency may change only during activate, so an active plug-in first asks for a restart
        // through request_restart.
        void (*changed) (const clap_host* host);
    };

    struct clap_plugin_tail
    {
        /** Samples; UINT32_MAX for a tail without end. */
        uint32_t (*get) (const clap_plugin* plugin);
    };

    enum : int32_t
    {
        CLAP_RENDER_REALTIME = 0,
        CLAP_RENDER_OFFLINE = 1,
    };

    struct clap_plugin_render
    {
        bool (*has_hard_realtime_requirement) (const clap_plugin* plugin);
        bool (*set) (const clap_plugin* plugin, int32_t mode);
    };

    struct clap_host_thread_check
    {
        bool (*is_main_thread) (const clap_host* host);
        bool (*is_audio_thread) (const clap_host* host);
    };

    enum : int32_t
    {
        CLAP_LOG_DEBUG = 0,
        CLAP_LOG_INFO = 1,
        CLAP_LOG_WARNING = 2,
        CLAP_LOG_ERROR = 3,
        CLAP_LOG_FATAL = 4,
        CLAP_LOG_HOST_MISBEHAVING = 5,
        CLAP_LOG_PLUGIN_MISBEHAVING = 6,
    };

    struct clap_host_log
    {
        void (*log) (const clap_host* host, int32_t severity, const char* message);
    };
} // extern "C"

// id and name take 4 + 256 bytes, which puts flags at 260. channel_count ends at 268, and four
// bytes of padding align port_type at 272.
static_assert (offsetof (clap_audio_port_info, flags) == 260
               && offsetof (clap_audio_port_info, port_type) == 272 && sizeof (clap_audio_port_info) == 288);
static_assert (offsetof (clap_audio_port_configuration_request, port_type) == 16
               && sizeof (clap_audio_port_configuration_request) == 32);
static_assert (offsetof (clap_note_port_info, name) == 12 && sizeof (clap_note_port_info) == 268);
// name starts at 16 and module at 272, and its 1024 bytes end at 1296, where min_value begins. A
// change to CLAP_NAME_SIZE or CLAP_PATH_SIZE fails here.
static_assert (offsetof (clap_param_info, name) == 16 && offsetof (clap_param_info, min_value) == 1296
               && sizeof (clap_param_info) == 1320);
} // namespace nodewharf::clap
