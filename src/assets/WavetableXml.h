#pragma once

#include "assets/Wavetable.h"

namespace nodewharf
{
/** Message thread. Sets "name" and "frames" on `element` and appends the samples as the Base64 text of
    little-endian 32-bit floats. */
void writeWavetableXml (juce::XmlElement& element, const Wavetable& table);

/** Message thread; allocates. The table stored by `writeWavetableXml`, or null when "frames" is not 1..256,
    the name is longer than 120 characters, the text is not exactly the Base64 of frames x 2048 floats, or a
    sample is not finite or outside -1..1. */
WavetablePtr readWavetableXml (const juce::XmlElement& element);
} // namespace nodewharf
