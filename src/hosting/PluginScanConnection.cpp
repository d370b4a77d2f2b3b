#include "hosting/PluginScanConnection.h"

namespace nodewharf::PluginScan
{
juce::MemoryBlock makeProbeRequest (const juce::String& formatName, const juce::String& fileOrIdentifier)
{
    juce::MemoryOutputStream request;
    request.writeString (formatName);
    request.writeString (fileOrIdentifier);
    return request.getMemoryBlock();
}

juce::MemoryBlock makeDiscoveryRequest (const juce::String& formatName, const juce::FileSearchPath& folders)
{
    juce::MemoryOutputStream request;
    request.writeString (torvel::scanDiscoveryMarker);
    request.writeString (formatName);
    request.writeString (folders.toString());
    return request.getMemoryBlock();
}

juce::StringArray readRequestStrings (const juce::MemoryBlock& request, int count)
{
    juce::MemoryInputStream input (request, false);
    juce::StringArray strings;
    for (int i = 0; i < count; ++i)
        strings.add (input.readString());
    return strings;
}

juce::MemoryBlock makeReply (const juce::XmlElement& reply)
{
    const auto text = reply.toString();
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parseReply (const juce::MemoryBlock& payload)
{
    if (payload.getSize() > maxReplyBytes)
        return nullptr;
    return juce::parseXML (
        juce::String::fromUTF8 (static_cast<const char*> (payload.getData()), (int) payload.getSize()));
}
} // namespace nodewharf::PluginScan
