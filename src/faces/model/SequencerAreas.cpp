/*
 * Calculates where the sequencer faces draw and take presses, from display bounds, panel widths
 * and fixed positions. The sixteen-column displays share one column function, from which taps,
 * toggles, pattern steps, bars and footers are cut. The transport row is a chain: the clock
 * selector is placed from the reset button and the reset button from the run button, so moving the
 * run button moves the whole row. Kinds without the control in question get an empty rectangle.
 */
#include "faces/model/SequencerAreas.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "faces/model/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
// Sixteen columns across the display less 8 at each side, each drawn 3 narrower than its pitch.
constexpr float columnInset = 8.0f, columnGap = 3.0f;
constexpr float tapToggleRow = 38.0f, tapLabelRow = 19.0f, tapToggleHeight = 16.0f;
constexpr float patternHeader = 15.0f, patternFooter = 18.0f, patternFooterGap = 22.0f;

// The Euclidean ring: radius 158 about (252, 276).
constexpr float ringRadius = 158.0f, ringCentreX = 252.0f, ringCentreY = 276.0f;
constexpr int smallMarkerSteps = 25;

// The transport row: run 84, gap 8, reset 44, gap 8, clock source 104, all 40 high at y 46.
constexpr float transportY = 46.0f, transportHeight = 40.0f, runWidth = 84.0f, resetWidth = 44.0f;
constexpr float selectorWidth = 104.0f, transportGap = 8.0f;

float positive (float v)
{
    return std::max (v, 0.0f);
}

float columnPitch (const Rect& d)
{
    // A display 336 wide leaves 320, a pitch of 20 and columns drawn 17 wide.
    return positive (d.getWidth() - 2.0f * columnInset) / (float) sixteenColumnCount;
}

Rect column (const Rect& d, int i, float height)
{
    const auto c = columnPitch (d);
    return { d.getX() + columnInset + (float) i * c, d.getY() + columnInset, c - columnGap, height };
}

float tapArea()
{
    return positive (getDisplayBounds (tapEcho).getHeight() - 2.0f * columnInset);
}
} // namespace

Rect getTapColumnBounds (int tap, bool withToggles)
{
    return column (getDisplayBounds (tapEcho), tap, tapArea() - (withToggles ? tapToggleRow : tapLabelRow));
}

Rect getTapToggleBounds (int tap)
{
    // The toggle starts 3 below the shortened column; with its height of 16 it ends 19 above the
    // bottom of the area, which leaves the label row free.
    return column (getDisplayBounds (tapEcho), tap, tapToggleHeight)
        .withY (getDisplayBounds (tapEcho).getY() + columnInset + tapArea() - tapToggleRow + 3.0f);
}

Rect getPatternStepBounds (int step)
{
    const auto d = getDisplayBounds (patternBuilder);
    return column (d, step, positive (d.getHeight() - 2.0f * columnInset));
}

int patternXToStep (float x)
{
    const auto d = getDisplayBounds (patternBuilder);
    const auto width = positive (d.getWidth() - 2.0f * columnInset);
    // The gap right of a column counts as that column's step. A display without width yields step
    // 0 instead of a division by zero.
    const auto t = width > 0.0f ? std::clamp ((x - (d.getX() + columnInset)) / width, 0.0f, 1.0f) : 0.0f;
    // At the right edge t is 1 and the product 16, one past the last step.
    return std::min ((int) ((float) sixteenColumnCount * t), sixteenColumnCount - 1);
}

Rect getPatternBarBounds (int step)
{
    const auto s = getPatternStepBounds (step);
    // The bar ends 22 above the step's bottom and the footer is 18 high, so 4 stay free between
    // them. A step 100 high has its bar from 15 to 78 and its footer from 82.
    return { s.getX(), s.getY() + patternHeader, s.getWidth(),
             positive (positive (s.getHeight() - patternHeader) - patternFooterGap) };
}

Rect getPatternFooterBounds (int step)
{
    const auto s = getPatternStepBounds (step);
    return { s.getX(), s.getBottom() - patternFooter, s.getWidth(), patternFooter };
}

Rect getStepCellBounds (int n)
{
    // Step 10 is column 2 of row 1: x 14 + 103 = 117, y 116 + 48 = 164.
    return { 14.0f + 51.5f * (float) (n % 8), 116.0f + 48.0f * (float) (n / 8), 43.5f, 26.0f };
}

Rect getStepGateToggleBounds (int n)
{
    // Uses the same pitches as the pitch cell and ends 1 above it; change both together.
    return { 43.5f + 51.5f * (float) (n % 8), 101.0f + 48.0f * (float) (n / 8), 15.0f, 14.0f };
}

Rect getEuclideanStepBounds (int n, int count)
{
    if (n < 0 || n >= count)
        return {};
    // Step 0 sits at the top and the steps run clockwise: step 1 of 4 is centred at (410, 276).
    const auto a = juce::MathConstants<float>::twoPi * (float) n / (float) std::max (count, 1);
    const auto small = count >= smallMarkerSteps;
    return Rect (small ? 26.0f : 34.0f, small ? 16.0f : 20.0f)
        .withCentre ({ ringCentreX + ringRadius * std::sin (a), ringCentreY - ringRadius * std::cos (a) });
}

Rect getTransportButtonBounds (Kind k)
{
    if (runControlIndex (k) < 0)
        return {};
    if (k == pinSequencer4030)
        return { 64.0f, 416.0f, runWidth, transportHeight };
    if (isStepSequencerKind (k))
        return { 12.0f, transportY, runWidth, transportHeight };

    // The remaining kinds centre the row, 248 wide with a clock selector and 136 without; on a
    // panel 500 wide the longer one starts at 126.
    const auto row = runWidth + transportGap + resetWidth
                     + (hostPositionControlIndex (k) >= 0 ? transportGap + selectorWidth : 0.0f);
    return { ((float) getModulePanelSize (k).width - row) / 2.0f, transportY, runWidth, transportHeight };
}

Rect getResetButtonBounds (Kind k)
{
    const auto t = getTransportButtonBounds (k);
    // Without this test an empty run button would still yield a reset button near the panel's
    // origin.
    if (t.isEmpty())
        return {};
    return { t.getRight() + transportGap, t.getY(), resetWidth, t.getHeight() };
}

Rect getClockSourceSelectorBounds (Kind k)
{
    if (runControlIndex (k) < 0 || hostPositionControlIndex (k) < 0)
        return {};
    const auto b = getResetButtonBounds (k);
    return { b.getRight() + transportGap, b.getY(), selectorWidth, b.getHeight() };
}

Rect getSequencerCornerButtonBounds (Kind k)
{
    if (! isStepSequencerKind (k))
        return {};
    return { (float) getModulePanelSize (k).width - runWidth - 12.0f, transportY, runWidth, transportHeight };
}

bool isClockSourceParam (Kind k, int n)
{
    // A kind without the switch has a negative index, which a parameter of -1 would otherwise
    // match.
    return n >= 0 && runControlIndex (k) >= 0 && n == hostPositionControlIndex (k);
}

bool isTransportParam (Kind k, int n)
{
    return n >= 0 && (n == runControlIndex (k) || isClockSourceParam (k, n));
}
} // namespace nodewharf
