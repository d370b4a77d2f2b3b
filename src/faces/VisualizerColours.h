#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the Visualizer's display, apart from its inputs' trace colours. */
namespace nodewharf::visualizerColours
{
inline const juce::Colour backgroundTop { 0xff101c29 };
inline const juce::Colour backgroundBottom { 0xff04070e };
inline const juce::Colour grid { 0xff253547 };
inline const juce::Colour outline { 0xff344858 };
inline const juce::Colour label { 0xffa2aab3 };
/** The dot matrix: its background, its dots while unlit and the warm white of its tops and labels. */
inline const juce::Colour matrixTop { 0xff25221d };
inline const juce::Colour matrixBottom { 0xff151412 };
inline const juce::Colour unlitDot { 0xff46413a };
inline const juce::Colour matrixText { 0xffffe2ce };
} // namespace nodewharf::visualizerColours
