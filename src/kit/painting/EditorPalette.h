#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours every editor painter shares. */
namespace nodewharf::ui::palette
{
inline const juce::Colour text { 0xFFD2D2D2 };
inline const juce::Colour dimText { 0xFFA2AAB3 };
inline const juce::Colour accent { 0xFFF2CE7C };
inline const juce::Colour brightText { 0xFFECE8DF };
inline const juce::Colour toggleOn { 0xFF9ED39A };
inline const juce::Colour tabFill { 0xFF343F4B };
inline const juce::Colour controlBase { 0xFF1D232B };
inline const juce::Colour sidePanelBackground { 0xFF15191F };
inline const juce::Colour disabledCross { 0xFF6E7884 };
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour black { 0xFF000000 };
} // namespace nodewharf::ui::palette
