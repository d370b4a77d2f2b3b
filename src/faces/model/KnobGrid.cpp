/*
 * Lays out knob cells in a grid below a kind's display and finds the dial circle and badge inside
 * a cell. The column count and panel width give a cell its width, and the display's bottom edge
 * gives the first row its y. Kinds that break the grid get their own first cell or are moved to
 * the control floor. Dials follow from the cell's height, except for some instrument knobs with
 * sizes of their own, and badges hang on the dial.
 */
#include "faces/model/KnobGrid.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "faces/KindFace.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/PanelGeometry.h"

#include <algorithm>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
constexpr float columnGap = 12.0f;
// The last column of lfo and advancedLfo has this fixed width, whatever the panel's width.
constexpr float lfoLastColumnWidth = 112.0f;
// Random Notes has no display; its grid starts below its note display.
constexpr float randomNotesGridTop = 288.0f;

// Centres the square across the cell, but top is an offset from the cell's upper edge: a side of
// 64 in a cell 108 wide starts 22 in from the left.
Rect centredSquare (const Rect& cell, float side, float top)
{
    return { cell.getX() + (cell.getWidth() - side) / 2.0f, cell.getY() + top, side, side };
}

// The instrument knobs whose circle is not the dial of their cell; empty for the others.
Rect instrumentKnob (Kind k, int n, const Rect& c)
{
    // An empty rectangle is the signal to getKnobBounds to use the ordinary dial, so a real knob
    // here must have a size above 0.
    switch (k)
    {
        case trioAg203:
            return n == trioAg203Module::attenuator ? centredSquare (c, 80.0f, 28.0f) : Rect();
        case bk2107:
            return n == bk2107Module::selectivity ? centredSquare (c, 64.0f, 38.0f) : Rect();
        case bk1024:
            return isKindOneOf (n, { bk1024Module::bandwidth, bk1024Module::attenuator, bk1024Module::speed })
                       ? centredSquare (c, 64.0f, 38.0f)
                       : Rect();
        case bk1405:
            return n == bk1405Module::mode || n == bk1405Module::speed ? centredSquare (c, 64.0f, 48.0f)
                                                                       : Rect();
        case krohnHite3550:
            if (n == krohnHite3550Module::function)
                return centredSquare (c, 52.0f, 38.0f);
            return n == krohnHite3550Module::level ? centredSquare (c, 52.0f, 10.0f) : Rect();
        case pinSequencer4030:
        {
            using namespace pinSequencer4030Module;
            if (n == width)
                return centredSquare (c, 48.0f, 24.0f);
            if (n >= firstPulse && n < firstPulse + laneCount)
                return centredSquare (c, 44.0f, 26.0f);
            // The level knobs are not centred across the cell: they sit 6 in from its left edge
            // and are centred on its height.
            if (n >= firstLevel && n < firstLevel + laneCount)
                return { c.getX() + 6.0f, c.getCentreY() - 16.0f, 32.0f, 32.0f };
            return {};
        }
        default:
            return {};
    }
}
} // namespace

int getKnobColumnCount (Kind k)
{
    // A positive count from the kind's face wins over the lists below; zero or less falls through
    // to them.
    if (const auto columns = faceOf (k).knobColumns; columns > 0)
        return columns;
    if (isKindOneOf (k, { midiTranspose, rectifier, midiOut, imager }))
        return 1;
    if (isKindOneOf (k, { filter,
                          echo,
                          samplePlayer,
                          quadPeakFilter,
                          combResonator,
                          waveshaper,
                          phaser,
                          decimator,
                          diffuser,
                          ringModulator,
                          envelopeFollower,
                          ironFilter,
                          resonator,
                          flanger,
                          springReverb,
                          kick,
                          snare,
                          tinware,
                          quantizer,
                          logicComparator,
                          sampleHold,
                          midiRange,
                          randomNotes,
                          clapper,
                          diode,
                          bbdEcho,
                          chorus,
                          roomReverb,
                          wavetableOscillator,
                          feedbackDelay,
                          frequencyShifter,
                          ladderFilter,
                          wakeFilter,
                          wavetableFilter,
                          brevo }))
        return 3;
    if (isKindOneOf (k, { lfo, tapEcho, random, slopePair, quadMixer, cvMixer, xyMixer, ahd, visualizer,
                          arpeggiator, clockUtility, stereoQuadMixer, granularOscillator, pitchRelay,
                          complexOscillator, digitalDelay }))
        return 4;
    if (isKindOneOf (k, { adsr, advancedLfo, mpeControls, granularFx, patternBuilder }))
        return 5;
    if (k == pitchShifter)
        return 6;
    if (k == output)
    {
        // The effect edition's Audio Output is wider for its third knob, Mix, which sits beside the others.
        const auto* d = findModuleDescriptor (k);
        // Without a descriptor the count stays at 2, as it does with two parameters or fewer.
        return d != nullptr && d->parameters.size() > 2 ? 3 : 2;
    }
    return 2;
}

Rect getKnobCellBounds (Kind k, int n)
{
    const int columns = getKnobColumnCount (k);
    // Cells fill row by row: with 3 columns, cell 4 is column 1 of row 1. The index must not be
    // negative.
    const int col = n % columns, row = n / columns;
    const auto margin = k == mpeControls ? 22.0f : 12.0f;
    const auto available =
        (float) getModulePanelSize (k).width - 2.0f * margin - columnGap * (float) (columns - 1);

    auto width = available / (float) columns;
    auto pitchWidth = width;
    if (k == lfo || k == advancedLfo)
    {
        // The remaining columns share what the fixed one leaves: with 4 columns, three share
        // available less 112. This needs at least two columns, or the division is by zero.
        pitchWidth = (available - lfoLastColumnWidth) / (float) (columns - 1);
        width = col == columns - 1 ? lfoLastColumnWidth : pitchWidth;
    }

    const auto d = getDisplayBounds (k);
    // A kind with an empty display has its bottom at 0, so its grid starts at y 18.
    const auto top = k == randomNotes ? randomNotesGridTop : d.getBottom() + 18.0f;
    // The x advances by pitchWidth and not by width, since the last column may be wider or
    // narrower than the ones before it.
    return { margin + (float) col * (pitchWidth + columnGap), top + knobRowPitch * (float) row, width,
             knobCellHeight };
}

Rect placeCellAtPanelBottom (Kind k, Rect cell)
{
    const auto h = cell.getHeight();
    // Treating 100 to 108 as 108 lines up the tops of such cells in a floor row. A cell 100 high
    // therefore ends 8 above the floor, while one 114 or 84 high ends exactly on it.
    return cell.withY (getPanelBottomBand (k) - (h >= 100.0f && h <= 108.0f ? 108.0f : h));
}

Rect getFirstKnobCellBounds (Kind k)
{
    const auto floor = getPanelBottomBand (k);
    switch (k)
    {
        case stepSequencer:
            return { 12.0f, floor - knobCellHeight, 93.0f, knobCellHeight };
        case euclidean:
            return { 12.0f, floor - knobCellHeight, 72.0f, knobCellHeight };
        case slopePair:
            // One row pitch above the floor row, which leaves that row free for a second line of
            // knobs.
            return placeCellAtPanelBottom (k, getKnobCellBounds (k, 0)).translated (0.0f, -knobRowPitch);
        case arpeggiator:
        case chorus:
            return placeCellAtPanelBottom (k, getKnobCellBounds (k, 0));
        case geigerCounter:
            return { 386.0f, 68.0f, 140.0f, knobCellHeight };
        default:
            return getKnobCellBounds (k, 0);
    }
}

// The order of the tests matters, because the last return takes the heights from 100 up to 180
// that are not exactly knobCellHeight. That comparison is exact, so a cell must carry the constant
// itself to get the offset of 24.
Rect getKnobDialBounds (Rect cell)
{
    const auto h = cell.getHeight();
    if (h >= 180.0f)
        return centredSquare (cell, std::min (h - 52.0f, cell.getWidth() - 24.0f), 22.0f);
    if (h == knobCellHeight)
        return centredSquare (cell, 64.0f, 24.0f);
    if (h < 100.0f)
        return centredSquare (cell, 44.0f, 14.0f);
    return centredSquare (cell, 64.0f, 18.0f);
}

Rect getKnobModBadgeBounds (Kind k)
{
    const auto dial = getKnobDialBounds (getFirstKnobCellBounds (k));
    // The badge overlaps the corner of the dial's square. For stepSequencer the cell is 93 wide at
    // x 12, so the dial ends at 90.5 and the badge starts at 82.5, with its top 96 above the
    // floor.
    return { dial.getRight() - 8.0f, dial.getY() - 6.0f, 16.0f, 16.0f };
}

Rect getSpringReverbBadgeBounds()
{
    const auto d = getDisplayBounds (springReverb);
    // Grid values written out: 146.67 is the margin 12, a cell of 122.67 and the gap 12; 144 is
    // the 18 below the display plus one row pitch of 126. A change to the grid constants must be
    // repeated here.
    const auto dial = getKnobDialBounds ({ 146.66666f, d.getBottom() + 144.0f, 122.666664f, knobCellHeight });
    return { dial.getRight() - 8.0f, dial.getY() - 6.0f, 16.0f, 16.0f };
}

Rect getKnobBounds (Kind k, int n)
{
    const auto c = getControlBounds (k, n);
    const auto knob = instrumentKnob (k, n, c);
    return knob.isEmpty() ? getKnobDialBounds (c) : knob;
}
} // namespace nodewharf
