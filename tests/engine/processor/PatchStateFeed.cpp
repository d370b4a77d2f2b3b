#include "assets/ReaderFeeds.h"

#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "engine/processor/NodewharfAudioProcessor.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace nodewharf::test
{
namespace
{
// One processor for every input: making one compiles a patch and reads the settings. Never destroyed, so
// that it cannot outlive the message manager at exit.
NodewharfAudioProcessor& sharedProcessor()
{
    static auto* const processor = new NodewharfAudioProcessor();
    return *processor;
}

juce::MemoryBlock stateOf (NodewharfAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

bool hostReadsNormalisedValues (const juce::AudioProcessor& processor)
{
    for (const auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f) || std::signbit (value))
            return false;
    }
    return true;
}

juce::String writtenText (const DocumentState& state)
{
    return writePatchXmlText (*writePatchXml (state, {}));
}
} // namespace

bool feedPatchState (const uint8_t* data, size_t size)
{
    if (size >= 4 && std::memcmp (data, "VC2!", 4) == 0)
    {
        auto& processor = sharedProcessor();
        processor.setStateInformation (data, (int) std::min (size, (size_t) INT_MAX));
        if (! hostReadsNormalisedValues (processor))
            return false;
        // Whatever was restored saves, and restores to the same state.
        const auto saved = stateOf (processor);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        return stateOf (processor) == saved && hostReadsNormalisedValues (processor);
    }

    // Outside bytes as a read buffer gives them: malformed UTF-8 included, terminated after the bytes.
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    juce::String error;
    const auto root = parsePatchXmlText (juce::String::fromUTF8 (bytes.c_str(), (int) size), error);
    if (root == nullptr)
        return error.isNotEmpty();
    DocumentState state;
    if (readPatchXml (*root, state, true, {}).isNotEmpty())
        return true;

    // A patch that reads is written as one that reads back and is written as the same text.
    const auto written = writtenText (state);
    const auto reread = parsePatchXmlText (written, error);
    DocumentState again;
    return reread != nullptr && readPatchXml (*reread, again, true, {}).isEmpty()
           && writtenText (again) == written;
}
} // namespace nodewharf::test
