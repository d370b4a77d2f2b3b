#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** The fader forms of a macro control, stored in `PerformanceAppearance::faderStyle`. */
namespace faderStyles
{
constexpr int flat = 0;
constexpr int console = 1;
} // namespace faderStyles

/** Message thread. A macro fader in `bounds`: `layout` 1 vertical, 2 horizontal; `faderStyle` flat (ticks and
    a lit value line in the accent) or console (a panel, ticks on both sides, a cream thumb with grips).
    `position0` and `position1` are the pixel positions of the values 0 and 1 along the track (y when
    vertical, x when horizontal); `value` 0..1 is limited. */
void drawMacroFader (juce::Graphics& g, juce::Rectangle<float> bounds, int layout, int faderStyle,
                     float value, float position0, float position1, juce::Colour accent, bool highlighted);
} // namespace nodewharf::ui
