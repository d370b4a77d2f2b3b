#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace nodewharf
{
/** Any thread. The byte count an MP3's first frame states in its Xing, Info or VBRI tag (the frames' bytes,
    that frame's own included), read from the first bytes of `stream` past an ID3v2 tag; nothing when the
    first frame holds no such tag or states no count. The stream is left where it was. */
std::optional<juce::int64> mp3TaggedByteCount (juce::InputStream& stream);
} // namespace nodewharf
