/*
 * Builds the sockets and parameters that module descriptors are made of, and marks how parameters
 * are shown. The builders fill the structs by position, so the field order in `PortSpec` and
 * `ParameterSpec` must not change without them. They leave `face` at 0; the mark functions add
 * facts to it later, once the descriptor holds its parameters.
 */
#include "catalogue/SpecBuilders.h"

namespace nodewharf
{
PortSpec makeControlPortSpec (const juce::String& name)
{
    return { name, Signal::control, -1, true, {} };
}

ParameterSpec makeOffsetParameterSpec()
{
    return spec::value ("offset", "Offset", "%", -1.0f, 1.0f, 0.0f);
}

// The 21 names give a range of 0..20, and the value is the index. Inserting or moving a name
// changes what an existing index selects.
ParameterSpec makeDivisionParameterSpec (int defaultIndex, const juce::String& name)
{
    return spec::choice ("division", name, (float) defaultIndex,
                         { "8/1",  "4/1",   "2/1",   "1/1",  "1/2D",  "1/2",   "1/4D",
                           "1/2T", "1/4",   "1/8D",  "1/4T", "1/8",   "1/16D", "1/8T",
                           "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64" });
}

ParameterSpec makeSyncParameterSpec (bool syncByDefault)
{
    return spec::choice ("sync", "Sync", syncByDefault ? 1.0f : 0.0f, { "Free", "Sync" });
}

namespace spec
{
PortSpec audio (const juce::String& name, int32_t modulatedParameter)
{
    return { name, Signal::audio, modulatedParameter, false, {} };
}

PortSpec control (const juce::String& name, int32_t modulatedParameter)
{
    return { name, Signal::control, modulatedParameter, false, {} };
}

PortSpec gate (const juce::String& name, int32_t modulatedParameter)
{
    return { name, Signal::gate, modulatedParameter, false, {} };
}

ParameterSpec value (const juce::String& id, const juce::String& name, const juce::String& unit, float min,
                     float max, float defaultValue, bool logarithmic)
{
    return { id, name, unit, min, max, defaultValue, logarithmic, {}, false };
}

ParameterSpec stepped (const juce::String& id, const juce::String& name, const juce::String& unit, float min,
                       float max, float defaultValue)
{
    return { id, name, unit, min, max, defaultValue, false, {}, true };
}

// The maximum follows from the list: two names give 0..1. At least one name is needed, or the
// maximum would be -1. `stepped` stays false, yet values still round because `choices` is filled.
ParameterSpec choice (const juce::String& id, const juce::String& name, float defaultValue,
                      std::initializer_list<const char*> choices)
{
    juce::StringArray names;
    for (auto* c : choices)
        names.add (c);
    return { id, name, {}, 0.0f, (float) (names.size() - 1), defaultValue, false, names, false };
}

// The range is given separately, but names are still looked up from 0: value 1 shows the second
// name even when `min` is 1.
ParameterSpec choice (const juce::String& id, const juce::String& name, float min, float max,
                      float defaultValue, const juce::StringArray& choices, bool isStepped)
{
    return { id, name, {}, min, max, defaultValue, false, choices, isStepped };
}
} // namespace spec

// Facts are added with OR, so earlier marks stay: hidden (1) and then noCaption (128) give 129.
// The index check works in debug builds only.
void markParameters (ModuleDescriptor& d, uint32_t facts, std::initializer_list<int> parameters)
{
    for (const auto n : parameters)
    {
        jassert (n >= 0 && n < (int) d.parameters.size());
        d.parameters[(size_t) n].face |= facts;
    }
}

// With six parameters, `first` 2 and `except` 4, it marks 2, 3 and 5. An `except` of -1 leaves
// none out.
void markParametersFrom (ModuleDescriptor& d, uint32_t facts, int first, int except)
{
    for (int n = first; n < (int) d.parameters.size(); ++n)
        if (n != except)
            d.parameters[(size_t) n].face |= facts;
}

// `end` is exclusive: 2 and 5 mark parameters 2, 3 and 4, and equal bounds mark nothing.
void markParameterRange (ModuleDescriptor& d, uint32_t facts, int first, int end)
{
    jassert (first >= 0 && first <= end && end <= (int) d.parameters.size());
    for (int n = first; n < end; ++n)
        d.parameters[(size_t) n].face |= facts;
}

// Channel 0 gives "A" and 25 gives "Z"; past that the characters are no longer letters.
juce::String channelLetter (int channel)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
}
} // namespace nodewharf
