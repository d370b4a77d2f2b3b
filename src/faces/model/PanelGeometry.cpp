/*
 * Works out the fixed areas of a module's panel: content height, control floor, header buttons and
 * display. Most results come from the kind's design size, while the minimise and bypass buttons
 * follow the record's current size. For the display, a rectangle function in the kind's face comes
 * first and the switch serves the kinds without one. The knob grid builds on the display's bottom
 * edge and on the control floor, so changing either moves knobs as well.
 */
#include "faces/model/PanelGeometry.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/ModuleGeometry.h"
#include "faces/KindFace.h"
#include "faces/model/FaceAreas.h"

#include <algorithm>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
// Header buttons: 24 x 23 at y 7, the first 80 and the corner one 54 in from the right edge.
constexpr float headerButtonY = 7.0f, headerButtonWidth = 24.0f, headerButtonHeight = 23.0f;

// Below the content height the lowest control row keeps this many canvas units.
constexpr float controlFloorGap = 26.0f;

// Buttons differ in x alone. Left edges at 106, 80 and 54 from the right, with a width of 24,
// leave gaps of 2 between neighbours.
Rect headerButtonAt (float x)
{
    return { x, headerButtonY, headerButtonWidth, headerButtonHeight };
}

float designWidth (Kind k)
{
    return (float) getModulePanelSize (k).width;
}
float designHeight (Kind k)
{
    return (float) getModulePanelSize (k).height;
}

// A display 12 in from the left at y 48 spanning the panel's width less the margins.
Rect standardDisplay (Kind k, float height)
{
    return { 12.0f, 48.0f, designWidth (k) - 24.0f, height };
}

// Fewer than two channels are laid out as two, and there is no upper limit here. With a channel
// width of 96, 4 channels and 132 extra, the display is 516 wide.
Rect mixerDisplay (float channelWidth, int channelCount, float extra)
{
    return { 12.0f, 44.0f, channelWidth * (float) std::max (channelCount, 2) + extra, 52.0f };
}

// Leaves a margin of 16 on all sides: the top is the title band's 37 plus 16, and the bottom ends
// 16 above the content height, which is the design height less 78. The limits at 0 keep a small
// panel from giving a negative size.
Rect graphicEqDisplay()
{
    return { 16.0f, 53.0f, std::max (designWidth (graphicEq) - 32.0f, 0.0f),
             std::max (designHeight (graphicEq) - 78.0f - 37.0f - 32.0f, 0.0f) };
}

Rect gateButtonsDisplay (int buttons)
{
    const auto b = (float) buttons;
    // Narrow button counts still get a panel 176 wide, and the buttons are centred in it.
    const auto panel = std::max (176.0f, 100.0f * b + 32.0f);
    // Buttons are 100 apart, with 6 taken off at either end. One button gives x 44 and width 88;
    // four give a panel of 432, x 22 and width 388.
    return { (panel - 100.0f * b) / 2.0f + 6.0f, 56.0f, 100.0f * b - 12.0f, 88.0f };
}

Rect padsDisplay (Kind k)
{
    // The union covers the whole grid only while the first and last cells lie at its opposite
    // corners.
    return getPadGridCellBounds (k, 0).getUnion (getPadGridCellBounds (k, padCountForKind (k) - 1));
}

Rect multiOutDisplay()
{
    const auto w = designWidth (multiOut);
    // Nine tenths of the width inside the margins, plus 8, centred on the panel: a panel 232 wide
    // would give 188 at x 22.
    const auto width = (w - 32.0f) * 18.0f / 20.0f + 8.0f;
    return { (w - width) / 2.0f, 48.0f, width, 78.0f };
}
} // namespace

float getPanelContentHeight (Kind k, bool minimised, float height)
{
    // A given height wins even when minimised is true; zero or a negative height means none was
    // given. A height of 300 gives 222, or 150 for midi.
    const auto h = height > 0.0f ? height : minimised ? (float) minimizedPanelHeight (k) : designHeight (k);
    return k == midi ? h - 150.0f : h - 78.0f;
}

// Uses the design height, so a minimised module keeps the same floor.
float getPanelBottomBand (Kind k)
{
    if (k == midi)
        return designHeight (k) - 150.0f - controlFloorGap;
    // The gap is a canvas distance, so dividing by the drawing scale keeps it constant on the
    // canvas: at scale 2 it is 13 panel units. The midi branch above subtracts it undivided.
    return designHeight (k) - 78.0f - controlFloorGap / moduleScaleForKind (k);
}

Rect getHeaderButtonBounds (const ModuleRecord& module)
{
    const auto w = getModuleSize (module).width;
    // The record's size is read on each call, so the button stays at the right edge when the
    // module's width changes.
    return headerButtonAt (w - (module.kind == text ? 54.0f : 80.0f));
}

Rect getHeaderCornerButtonBounds (const ModuleRecord& module)
{
    return headerButtonAt (getModuleSize (module).width - 54.0f);
}

Rect getStandardDisplayBounds (Kind k, float height)
{
    return standardDisplay (k, height);
}

Rect getPatternHeaderButtonBounds (Kind k)
{
    if (k != tapEcho && k != patternBuilder)
        return {};
    return headerButtonAt (designWidth (k) - 106.0f);
}

Rect getDisplayBounds (Kind k, int n, int b)
{
    // A face with its own display function returns here, so a case for that kind in the switch
    // below would have no effect. The function receives both counts as well.
    if (const auto display = faceOf (k).display)
        return display (k, n, b);
    const auto w = designWidth (k);

    switch (k)
    {
        case mixer:
            return mixerDisplay (96.0f, n, 132.0f);
        case quadMixer:
        case stereoMixer:
            return mixerDisplay (140.0f, n, 132.0f);
        case stereoQuadMixer:
            return mixerDisplay (184.0f, n, 132.0f);
        case passiveMixer:
            // The count is held to 2 to 16, so the width runs from 248 to 920.
            return { 12.0f, 44.0f, 48.0f * (float) std::clamp (n, 2, 16) + 152.0f, 52.0f };
        case gateButtons:
            return gateButtonsDisplay (b);
        case pads:
        case pads4:
        case pads8:
            return padsDisplay (k);
        case geigerCounter:
            return { 36.0f, 62.0f, 300.0f, 300.0f };
        case pinSequencer4030:
            return { 32.0f, 74.0f, 880.0f, 414.0f };
        case imager:
        case stepSequencer:
        case euclidean:
        case randomNotes:
            // Callers still read the edges of this empty rectangle: its bottom of 0 puts the
            // default knob grid at y 18, which is why some of these kinds set their own cell
            // positions.
            return {};
        case granularFx:
            return standardDisplay (k, 148.0f);
        case graphicEq:
            return graphicEqDisplay();
        case parametricEq:
        {
            // Position and height are taken from the graphicEq panel and not from this kind's own,
            // so a change to that panel's design height changes this display too. The width is
            // this kind's own.
            const auto eq = graphicEqDisplay();
            return { eq.getX(), eq.getY(), std::max (w - 32.0f, 0.0f),
                     std::max (eq.getHeight() - 60.0f, 0.0f) };
        }
        case midiTranspose:
            return standardDisplay (k, 64.0f);
        case rectifier:
            return standardDisplay (k, 134.0f);
        case diode:
            return standardDisplay (k, 44.0f);
        case signalMath:
        case midiOut:
            return standardDisplay (k, 48.0f);
        case multiOut:
            return multiOutDisplay();
        case patternBuilder:
            // The height leaves room for one knob row: 114 for the cell, 18 for the space above it
            // and 98 for the display's own y. The first grid row then ends exactly on the control
            // floor, so these numbers must stay in step with knobCellHeight and the grid's top
            // gap.
            return { 12.0f, 98.0f, w - 24.0f, getPanelBottomBand (k) - 114.0f - 18.0f - 98.0f };
        case quantizer:
            return { 12.0f, 48.0f, 488.0f, 178.0f };
        case midiRange:
            return { 12.0f, 48.0f, 488.0f, 222.0f };
        case sequentialSwitch:
            // At least four channels are laid out, so the default count of 2 gives the same 488 as
            // a count of 4; 16 gives 1064.
            return { 12.0f, 48.0f, 48.0f * (float) std::clamp (n, 4, 16) + 320.0f - 24.0f, 110.0f };
        case clockUtility:
        case arpeggiator:
            return { 12.0f, 94.0f, 488.0f, 64.0f };
        case logicComparator:
        case sampleHold:
        case kick:
        case snare:
        case tinware:
        case clapper:
            return standardDisplay (k, 110.0f);
        case springReverb:
            return standardDisplay (k, 176.0f);
        case roomReverb:
            return standardDisplay (k, 208.0f);
        case visualizer:
            return { 12.0f, 48.0f, 616.0f, 332.0f };
        case cvMixer:
            return mixerDisplay (140.0f, n, 8.0f);
        case echo:
            return standardDisplay (k, 216.0f);
        case bbdEcho:
            return standardDisplay (k, 80.0f);
        case advancedLfo:
            return standardDisplay (k, 156.0f);
        case samplePlayer:
            return standardDisplay (k, 170.0f);
        case wavetableOscillator:
        case wavetableFilter:
            return standardDisplay (k, 240.0f);
        case granularOscillator:
            return standardDisplay (k, 282.0f);
        case oscillator:
        case filter:
        case vca:
        case adsr:
        case lfo:
        case noise:
        case ahd:
        case simpleOscillator:
        case slew:
        case chorus:
        case frequencyShifter:
        case pitchShifter:
        case ladderFilter:
        case pitchRelay:
        case complexOscillator:
        case wakeFilter:
        case allPassFilter:
        case brevo:
            return standardDisplay (k, 110.0f);
        case par124a:
            return { 516.0f, 56.0f, 252.0f, 240.0f };
        case bk1405:
            return { 224.0f, 80.0f, 128.0f, 76.0f };
        case bk1024:
            return { 150.0f, 86.0f, 212.0f, 110.0f };
        case hp3581a:
            return { 32.0f, 80.0f, 384.0f, 268.0f };
        case trioAg203:
            // Margins of 20 on both sides, in place of the standard 12.
            return { 20.0f, 48.0f, w - 40.0f, 34.0f };
        case krohnHite3550:
            return { 240.0f, 40.0f, 160.0f, 34.0f };
        case bk2107:
            return { 146.0f, 84.0f, 220.0f, 110.0f };
        case vintageScope:
            return { 32.0f, 72.0f, 292.0f, 272.0f };
        case xyMixer:
            return standardDisplay (k, 240.0f);
        case decimator:
        case diffuser:
        case ringModulator:
        case envelopeFollower:
        case slopePair:
        case ironFilter:
            return standardDisplay (k, 110.0f);
        case random:
            return standardDisplay (k, 128.0f);
        case tapEcho:
            return standardDisplay (k, 136.0f);
        case quadPeakFilter:
        case combResonator:
        case waveshaper:
        case phaser:
        case resonator:
        case flanger:
            return standardDisplay (k, 110.0f);
        default:
            // A kind that has neither a face display nor a case above gets this low standard
            // display, not an empty one. A new kind without a display therefore needs its own
            // case.
            return standardDisplay (k, 55.0f);
    }
}

bool hasRoundedDisplayClip (Kind k)
{
    // This affects clipping alone; the rectangle from getDisplayBounds is the same either way.
    return isKindOneOf (k, { waveshaper, phaser, flanger, chorus, allPassFilter });
}

int wavetableTraceCount (Kind k)
{
    return k == wavetableFilter ? 2 : 1;
}
} // namespace nodewharf
