/*
 * Gives the data that crosses between host and plug-in in a process call its fixed memory layout.
 * The host fills a clap_process for one block; the plug-in reads the input buffers and in_events,
 * writes the output buffers, pushes its own events to out_events and returns one of the
 * CLAP_PROCESS codes. Event structs begin with a clap_event_header, whose space_id and type tell
 * the reader which struct to cast to. The assertions at the end stop the build when a checked
 * layout moves.
 */
#pragma once

// The CLAP process call: audio buffers, the event lists and the events our plug-ins read and write.

#include "plugin/clap/interface/ClapCore.h"

namespace nodewharf::clap
{
extern "C"
{
    // As the first member of an event struct it shares the event's address, so a header pointer
    // can be cast to the full event once space_id and type have been checked.
    struct clap_event_header
    {
        /** Of the whole event, header included. */
        uint32_t size;
        /** Sample offset within the block. */
        uint32_t time;
        // Type numbers have meaning only within their space: type 5 is a parameter value in space
        // 0 and may be anything elsewhere.
        uint16_t space_id;
        uint16_t type;
        uint32_t flags;
    };

    constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

    enum : uint32_t
    {
        CLAP_EVENT_IS_LIVE = 1 << 0,
        CLAP_EVENT_DONT_RECORD = 1 << 1,
    };

    enum : uint16_t
    {
        CLAP_EVENT_NOTE_ON = 0,
        CLAP_EVENT_NOTE_OFF = 1,
        CLAP_EVENT_NOTE_CHOKE = 2,
        // Sent by the plug-in when a voice has finished, whereas a NOTE_OFF from the host only
        // starts the release.
        CLAP_EVENT_NOTE_END = 3,
        CLAP_EVENT_NOTE_EXPRESSION = 4,
        CLAP_EVENT_PARAM_VALUE = 5,
        CLAP_EVENT_PARAM_MOD = 6,
        CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
        CLAP_EVENT_PARAM_GESTURE_END = 8,
        CLAP_EVENT_TRANSPORT = 9,
        CLAP_EVENT_MIDI = 10,
        CLAP_EVENT_MIDI_SYSEX = 11,
        CLAP_EVENT_MIDI2 = 12,
    };

    /** Note on, off, choke and end. -1 in a field matches every note, channel or key. */
    struct clap_event_note
    {
        clap_event_header header;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        /** 0..1 */
        double velocity;
    };

    enum : int32_t
    {
        /** Gain, 0..4 (x1 at 1). */
        CLAP_NOTE_EXPRESSION_VOLUME = 0,
        /** 0 left, 0.5 centre, 1 right. */
        CLAP_NOTE_EXPRESSION_PAN = 1,
        /** Semitones, -120..120. */
        CLAP_NOTE_EXPRESSION_TUNING = 2,
        CLAP_NOTE_EXPRESSION_VIBRATO = 3,
        CLAP_NOTE_EXPRESSION_EXPRESSION = 4,
        CLAP_NOTE_EXPRESSION_BRIGHTNESS = 5,
        CLAP_NOTE_EXPRESSION_PRESSURE = 6,
    };

    struct clap_event_note_expression
    {
        clap_event_header header;
        int32_t expression_id;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    };

    struct clap_event_param_value
    {
        clap_event_header header;
        clap_id param_id;
        // The pointer the plug-in gave in clap_param_info, handed back to spare it a lookup. It
        // can be null, and then param_id has to do.
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    };

    struct clap_event_param_mod
    {
        clap_event_header header;
        clap_id param_id;
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        // An offset on top of the parameter's value, not a new value: 0.5 with an amount of 0.2
        // plays as 0.7, and a later amount of 0 brings back 0.5.
        double amount;
    };

    struct clap_event_param_gesture
    {
        clap_event_header header;
        clap_id param_id;
    };

    // These bits tell which fields of clap_event_transport hold data: without HAS_TEMPO, for
    // example, tempo means nothing.
    enum : uint32_t
    {
        CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
        CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
        CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
        CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
        CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
        CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
        CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
        CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
    };

    /** Beats and seconds in fixed point, 31 bits of fraction. */
    using clap_beattime = int64_t;
    using clap_sectime = int64_t;
    // Multiply to store and divide to read: 2.5 beats is stored as 5368709120. The shift is done
    // in 64 bits because 2 to the power of 31 does not fit a signed 32-bit int.
    constexpr double CLAP_BEATTIME_FACTOR = (double) (int64_t { 1 } << 31);
    constexpr double CLAP_SECTIME_FACTOR = (double) (int64_t { 1 } << 31);

    struct clap_event_transport
    {
        clap_event_header header;
        uint32_t flags;
        clap_beattime song_pos_beats;
        clap_sectime song_pos_seconds;
        double tempo;
        double tempo_inc;
        clap_beattime loop_start_beats;
        clap_beattime loop_end_beats;
        clap_sectime loop_start_seconds;
        clap_sectime loop_end_seconds;
        clap_beattime bar_start;
        int32_t bar_number;
        uint16_t tsig_num;
        uint16_t tsig_denom;
    };

    struct clap_event_midi
    {
        clap_event_header header;
        uint16_t port_index;
        uint8_t data[3];
    };

    struct clap_event_midi_sysex
    {
        clap_event_header header;
        uint16_t port_index;
        // The bytes lie outside the event, so copying header.size bytes copies just this pointer.
        const uint8_t* buffer;
        uint32_t size;
    };

    // Events come sorted by header.time, so a block can be rendered in slices from one event to
    // the next.
    struct clap_input_events
    {
        void* ctx;
        uint32_t (*size) (const clap_input_events* list);
        const clap_event_header* (*get) (const clap_input_events* list, uint32_t index);
    };

    struct clap_output_events
    {
        void* ctx;
        /** False when the host could not take the event. */
        bool (*try_push) (const clap_output_events* list, const clap_event_header* event);
    };

    struct clap_audio_buffer
    {
        float** data32;
        double** data64;
        uint32_t channel_count;
        uint32_t latency;
        // Bit n set means that channel n holds one value for the whole block, so 3 marks both
        // channels of a stereo buffer. It is a hint: the samples must be filled in all the same.
        uint64_t constant_mask;
    };

    enum : int32_t
    {
        CLAP_PROCESS_ERROR = 0,
        CLAP_PROCESS_CONTINUE = 1,
        CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
        CLAP_PROCESS_TAIL = 3,
        CLAP_PROCESS_SLEEP = 4,
    };

    struct clap_process
    {
        /** -1 when the host has no steady clock. */
        int64_t steady_time;
        uint32_t frames_count;
        /** Null when the host has no transport (free running). */
        const clap_event_transport* transport;
        const clap_audio_buffer* audio_inputs;
        clap_audio_buffer* audio_outputs;
        uint32_t audio_inputs_count;
        uint32_t audio_outputs_count;
        const clap_input_events* in_events;
        const clap_output_events* out_events;
    };
} // extern "C"

static_assert (sizeof (clap_event_header) == 16);
// key ends at byte 26, and six bytes of padding bring velocity to 32, a multiple of 8.
static_assert (offsetof (clap_event_note, key) == 24 && offsetof (clap_event_note, velocity) == 32
               && sizeof (clap_event_note) == 40);
static_assert (offsetof (clap_event_note_expression, value) == 32
               && sizeof (clap_event_note_expression) == 40);
static_assert (offsetof (clap_event_param_value, cookie) == 24
               && offsetof (clap_event_param_value, value) == 48 && sizeof (clap_event_param_value) == 56);
static_assert (sizeof (clap_event_param_gesture) == 20);
static_assert (offsetof (clap_event_transport, song_pos_beats) == 24
               && offsetof (clap_event_transport, bar_number) == 96 && sizeof (clap_event_transport) == 104);
static_assert (offsetof (clap_event_midi, data) == 18 && sizeof (clap_event_midi) == 24);
static_assert (offsetof (clap_event_midi_sysex, buffer) == 24 && sizeof (clap_event_midi_sysex) == 40);
static_assert (sizeof (clap_audio_buffer) == 32);
static_assert (offsetof (clap_process, transport) == 16 && sizeof (clap_process) == 64);
} // namespace nodewharf::clap
