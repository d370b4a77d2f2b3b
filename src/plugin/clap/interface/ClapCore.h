#pragma once

// The CLAP binary interface, version 1.x, as our wrapper and our test host use it: the entry point, the plug-in
// factory, the descriptor and the plug-in and host objects. Written from the format's published layouts and
// identifiers; the static assertions pin the layouts that a host and a plug-in must agree on.

#include <cstddef>
#include <cstdint>

namespace nodewharf::clap
{
using clap_id = uint32_t;
constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;
constexpr size_t CLAP_NAME_SIZE = 256;
constexpr size_t CLAP_PATH_SIZE = 1024;

extern "C"
{
    struct clap_version
    {
        uint32_t major;
        uint32_t minor;
        uint32_t revision;
    };

    /** The version this interface follows; any host of major version 1 takes it. */
    constexpr clap_version CLAP_VERSION { 1, 2, 0 };

    constexpr bool clapVersionIsCompatible (const clap_version& version) noexcept
    {
        return version.major >= 1;
    }

    struct clap_host
    {
        struct clap_version clap_version;
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        const void* (*get_extension) (const clap_host* host, const char* extension_id);
        void (*request_restart) (const clap_host* host);
        void (*request_process) (const clap_host* host);
        void (*request_callback) (const clap_host* host);
    };

    struct clap_plugin_descriptor
    {
        struct clap_version clap_version;
        const char* id;
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        /** Ends with a null pointer. */
        const char* const* features;
    };

    struct clap_process;

    struct clap_plugin
    {
        const clap_plugin_descriptor* desc;
        void* plugin_data;
        bool (*init) (const clap_plugin* plugin);
        void (*destroy) (const clap_plugin* plugin);
        bool (*activate) (const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                          uint32_t max_frames_count);
        void (*deactivate) (const clap_plugin* plugin);
        bool (*start_processing) (const clap_plugin* plugin);
        void (*stop_processing) (const clap_plugin* plugin);
        void (*reset) (const clap_plugin* plugin);
        int32_t (*process) (const clap_plugin* plugin, const clap_process* process);
        const void* (*get_extension) (const clap_plugin* plugin, const char* id);
        void (*on_main_thread) (const clap_plugin* plugin);
    };

    constexpr const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

    struct clap_plugin_factory
    {
        uint32_t (*get_plugin_count) (const clap_plugin_factory* factory);
        const clap_plugin_descriptor* (*get_plugin_descriptor) (const clap_plugin_factory* factory,
                                                                uint32_t index);
        const clap_plugin* (*create_plugin) (const clap_plugin_factory* factory, const clap_host* host,
                                             const char* plugin_id);
    };

    /** What a plug-in library exports under the name `clap_entry`. */
    struct clap_plugin_entry
    {
        struct clap_version clap_version;
        bool (*init) (const char* plugin_path);
        void (*deinit)();
        const void* (*get_factory) (const char* factory_id);
    };
} // extern "C"

// Plug-in features of the descriptor.
constexpr const char CLAP_PLUGIN_FEATURE_INSTRUMENT[] = "instrument";
constexpr const char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";
constexpr const char CLAP_PLUGIN_FEATURE_SYNTHESIZER[] = "synthesizer";
constexpr const char CLAP_PLUGIN_FEATURE_STEREO[] = "stereo";

static_assert (sizeof (clap_version) == 12);
static_assert (offsetof (clap_host, host_data) == 16 && sizeof (clap_host) == 88);
static_assert (offsetof (clap_plugin_descriptor, id) == 16 && sizeof (clap_plugin_descriptor) == 88);
static_assert (sizeof (clap_plugin) == 96);
static_assert (offsetof (clap_plugin_entry, init) == 16 && sizeof (clap_plugin_entry) == 40);
} // namespace nodewharf::clap
