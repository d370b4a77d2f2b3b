// The entry point of one CLAP bundle, compiled into each with its plug-in's identity (see
// cmake/NodewharfClap.cmake): the same names, vendor, version and categories as the VST3 of its edition.

#include "plugin/clap/ClapPluginInstance.h"

#include <cstring>

namespace
{
using namespace nodewharf::clap;

#if NODEWHARF_CLAP_IS_INSTRUMENT
const char* const features[] = { CLAP_PLUGIN_FEATURE_INSTRUMENT, CLAP_PLUGIN_FEATURE_SYNTHESIZER,
                                 CLAP_PLUGIN_FEATURE_STEREO, nullptr };
#else
const char* const features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_STEREO, nullptr };
#endif

const clap_plugin_descriptor descriptor {
    CLAP_VERSION,
    NODEWHARF_CLAP_ID,
    NODEWHARF_CLAP_NAME,
    NODEWHARF_CLAP_VENDOR,
    "",
    "",
    "",
    NODEWHARF_CLAP_VERSION,
    NODEWHARF_CLAP_NAME,
    features,
};

const clap_plugin_factory factory {
    [] (const clap_plugin_factory*) { return uint32_t { 1 }; },
    [] (const clap_plugin_factory*, uint32_t index) { return index == 0 ? &descriptor : nullptr; },
    [] (const clap_plugin_factory*, const clap_host* host, const char* id)
    {
        return id != nullptr && std::strcmp (id, descriptor.id) == 0
                   ? ClapPluginInstance::create (descriptor, host)
                   : nullptr;
    },
};

// Everything is set up per instance, in its init call; the library itself holds nothing to start or stop.
bool initialise (const char*)
{
    return true;
}

void deinitialise() {}

const void* getFactory (const char* id)
{
    return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}
} // namespace

extern "C" __attribute__ ((visibility ("default")))
const nodewharf::clap::clap_plugin_entry clap_entry { nodewharf::clap::CLAP_VERSION, initialise, deinitialise,
                                                      getFactory };
