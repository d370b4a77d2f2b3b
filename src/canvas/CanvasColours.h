#pragma once

#include "kit/painting/EditorPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf::canvascolours
{
// clang-format off
constexpr juce::uint32 gridDots        = 0xFF2C3440;
constexpr juce::uint32 groupBody       = 0xFF252E38;
constexpr juce::uint32 groupShadow     = 0x33000000;
// The editor's own colours, as the canvas uses them.
inline const juce::Colour& background     = ui::palette::sidePanelBackground;
inline const juce::Colour& accent         = ui::palette::accent;
inline const juce::Colour& neutralOutline = ui::palette::outline;
inline const juce::Colour& titleText      = ui::palette::brightText;
inline const juce::Colour& labelBox       = ui::palette::controlBase;
// clang-format on

/** Mix of the group body towards a group's colour. */
constexpr float groupBodyMix = 0.22f;
/** Alpha of a coloured or selected group outline. */
constexpr juce::uint8 groupOutlineAlpha = 0xA6;

/** The eight group colours; index 0 is a group without a colour. Shared by the frame and the radar. */
constexpr std::array<juce::uint32, 8> groupColours { 0xFF8795A5, 0xFFDB8396, 0xFFE9A16B, 0xFFE2C46F,
                                                     0xFF91BC80, 0xFF76BDB3, 0xFF7EA9DC, 0xFFAD94D5 };

/** The neutral outline brightened: each channel c becomes 255 - (255 - c) × 0.8, truncated. */
juce::Colour neutralGroupOutline();
/** A group's body: the plain body, mixed towards the group's colour for indices 1 to 7. */
juce::Colour groupBodyColour (int colourIndex);
/** A group's outline: the accent when selected, its colour when it has one, else the neutral outline. */
juce::Colour groupOutlineColour (int colourIndex, bool selected);
} // namespace nodewharf::canvascolours
