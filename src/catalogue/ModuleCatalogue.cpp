/*
 * Builds the list of built-in module descriptors on first use and answers look-ups by type code
 * and by id. The entry makers supply the descriptors in families, buildCatalogue puts them into
 * one fixed order, and two indexes hold pointers into that finished list. The list and both
 * indexes are function-local statics, so each is built once, also when several threads ask at the
 * same time. Types with a settable count bypass the index and come from the counted tables.
 */
#include "catalogue/ModuleCatalogue.h"

#include "catalogue/CountedDescriptors.h"
#include "catalogue/entries/CatalogueEntries.h"

#include <algorithm>
#include <map>

namespace nodewharf
{
namespace
{
// Catalogue order: every walk over the catalogue (browser, help, tests) sees the entries in this order.
// clang-format off
const char* const catalogueOrder[] = {
    "midi-transpose", "midi-range", "random-notes", "quantizer", "clock-utility", "logic-comparator",
    "sample-hold", "sequential-switch", "geiger-counter", "kick", "snare", "clapper", "tinware", "arpeggiator",
    "par-124a", "bk-1405", "bk-1024", "hp-3581a", "trio-ag-203", "bk-2107", "krohn-hite-3550", "visualizer",
    "vintage-scope", "random", "tap-echo", "waveshaper", "diode", "resonator", "room-reverb", "hall-reverb",
    "spring-reverb", "flanger", "bbd-echo", "chorus", "phaser", "limiter", "imager", "graphic-eq",
    "parametric-eq", "brevo", "all-pass-filter", "quad-peak-filter", "comb-resonator", "sample-player",
    "granular-oscillator", "pads-4", "pads-8", "pads", "gate-buttons", "pin-sequencer-4030", "step-sequencer",
    "pattern-builder", "euclidean", "midi", "tilt", "motion", "bounce-pad", "mpe-controls", "oscillator",
    "simple-oscillator", "complex-oscillator", "wavetable-oscillator", "wavetable-filter", "filter", "vca",
    "adsr", "ahd", "slew", "cv-shaper", "slope-pair", "iron-filter", "ladder-filter", "wake-filter", "decimator",
    "diffuser", "ring-modulator", "frequency-shifter", "pitch-shifter", "pitch-relay", "envelope-follower",
    "advanced-lfo", "lfo", "noise", "passive-mixer", "stereo-mixer", "stereo-quad-mixer", "quad-mixer",
    "cv-mixer", "xy-mixer", "mixer", "echo", "cassette", "host", "text", "snapshot-switch", "audioInput",
    "sidechainInput", "output", "multi-out", "digital-delay", "granular-fx", "feedback-delay", "signal-math",
    "rectifier", "midi-out",
};
// clang-format on

std::vector<ModuleDescriptor> buildCatalogue()
{
    // Gathering by id first makes the order of the families and of the entries within them
    // irrelevant to the result.
    std::map<juce::String, ModuleDescriptor> byId;
    for (auto&& family :
         { makeCountedBaseEntries(), makeSequencerEntries(), makeNoteUtilityEntries(),
           makePadsMotionEntries(), makeTapEchoEntries(), makeToneEntries(), makeDelayEntries(),
           makeReverbEntries(), makeEffectEntries(), makePercussionEntries(), makeInputOutputEntries(),
           makeSourceEntries(), makeModulationEntries(), makeSignalToolEntries(), makeControllerEntries(),
           makeTestEquipmentEntries() })
        for (auto& entry : family)
        {
            jassert (byId.count (entry.id) == 0);
            // The entry is copied, since the elements of an initializer list are const. When an id
            // occurs twice, emplace keeps the first entry.
            byId.emplace (entry.id, entry);
        }

    std::vector<ModuleDescriptor> list;
    list.reserve (std::size (catalogueOrder));
    for (auto* id : catalogueOrder)
    {
        // An id in the order without an entry is skipped. Each entry found is erased, so whatever
        // remains in the map afterwards had no place in the order and does not reach the list.
        auto found = byId.find (id);
        if (found != byId.end())
        {
            list.push_back (std::move (found->second));
            byId.erase (found);
        }
    }

    jassert (byId.empty()); // an entry whose id has no place in the catalogue order
    return list;
}

// The entries sorted by id, so a look-up by id is a binary search rather than a walk over the list.
const std::vector<const ModuleDescriptor*>& idIndex()
{
    static const auto index = []
    {
        std::vector<const ModuleDescriptor*> byId;
        // The pointers stay valid because the catalogue is a const static that never grows or
        // moves after it is built.
        for (auto& descriptor : getModuleCatalogue())
            byId.push_back (&descriptor);
        // The look-up by id must compare in this same way, or its binary search would miss
        // entries.
        std::sort (byId.begin(), byId.end(),
                   [] (auto* a, auto* b)
                   { return a->id.getCharPointer().compare (b->id.getCharPointer()) < 0; });
        return byId;
    }();
    return index;
}

const std::vector<const ModuleDescriptor*>& kindIndex()
{
    static const auto index = []
    {
        std::vector<const ModuleDescriptor*> byKind;
        for (auto& descriptor : getModuleCatalogue())
        {
            // The vector grows to the highest code seen, and codes without an entry keep a null
            // slot, as Kind 89 does. Readers must check both the size and the slot.
            if (byKind.size() < (size_t) descriptor.kind + 1)
                byKind.resize ((size_t) descriptor.kind + 1, nullptr);
            byKind[(size_t) descriptor.kind] = &descriptor;
        }
        return byKind;
    }();
    return index;
}
} // namespace

const std::vector<ModuleDescriptor>& getModuleCatalogue()
{
    // The entry makers must not call the catalogue or its look-ups, because entering this
    // initialisation again from within itself is undefined behaviour.
    static const auto catalogue = buildCatalogue();
    return catalogue;
}

const ModuleDescriptor& getExternalModuleDescriptor()
{
    static const auto descriptor = []
    {
        // The id is left unset, so this descriptor cannot be told apart by id; its kind identifies
        // it.
        ModuleDescriptor d;
        d.kind = kind::externalModule;
        d.name = "External Module";
        d.colour = 0xff8c9aa6;
        return d;
    }();
    return descriptor;
}

const ModuleDescriptor* findModuleDescriptor (Kind kind, int inputCount, bool withSubmixOutputs)
{
    // clang-format off
    switch (kind)
    {
        // These kinds must be caught before the index, which holds one entry per code and would
        // ignore the count. Other kinds ignore both inputCount and withSubmixOutputs.
        case kind::externalModule:   return &getExternalModuleDescriptor();
        case kind::sequentialSwitch: return getSequentialSwitchDescriptor (inputCount);
        case kind::cvMixer:          return getCvMixerDescriptor (inputCount, withSubmixOutputs);
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:  return getMixerDescriptor (kind, inputCount);
        case kind::passiveMixer:     return getPassiveMixerDescriptor (inputCount);
        default:                     break;
    }
    // clang-format on

    const auto& index = kindIndex();
    // A negative kind becomes a huge unsigned number and fails the size test. Unknown codes then
    // get the first catalogue entry, so a caller cannot detect them from the result, whereas the
    // look-up by id returns null.
    if ((size_t) (uint32_t) kind < index.size() && index[(size_t) kind] != nullptr)
        return index[(size_t) kind];
    return &getModuleCatalogue().front();
}

const ModuleDescriptor* findModuleDescriptorById (juce::StringRef id)
{
    // This id is not in the catalogue order and stands for the wake filter's entry, so the
    // descriptor returned carries a different id from the one asked for.
    if (id == juce::StringRef ("eddy-filter"))
    {
        const auto& index = kindIndex();
        if ((size_t) kind::wakeFilter < index.size() && index[(size_t) kind::wakeFilter] != nullptr)
            return index[(size_t) kind::wakeFilter];
        return &getModuleCatalogue().front();
    }

    const auto& index = idIndex();
    const auto found = std::lower_bound (index.begin(), index.end(), id,
                                         [] (auto* descriptor, juce::StringRef text)
                                         { return descriptor->id.getCharPointer().compare (text.text) < 0; });
    // lower_bound gives the first id that is not less than the text, which may be a different,
    // later id, so equality still has to be checked.
    if (found != index.end() && (*found)->id == id)
        return *found;
    return nullptr;
}

uint32_t signalColour (int signalKind)
{
    // clang-format off
    switch (signalKind)
    {
        // Every signal kind other than audio and control shares the default colour.
        case Signal::audio:   return 0xffefb082;
        case Signal::control: return 0xffbca5eb;
        default:              return 0xff8dd5bd;
    }
    // clang-format on
}
} // namespace nodewharf
