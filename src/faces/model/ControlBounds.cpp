/*
 * Finds the panel rectangle of a control from its kind, its parameter number and the counts of
 * steps, buttons or channels. A request first becomes a memo key, and the calculation behind it
 * tries rules from the most specific to the most general: the face's own layout, two sets of
 * per-kind layouts, the shared transport and clock controls, the main per-kind switch and finally
 * the defaults. A rule that returns true has set the rectangle and ends the search, even when that
 * rectangle is empty; false passes the parameter on. The order matters, since several kinds place
 * a few parameters in one rule and leave the rest to a later one. A layout that depends on a count
 * must also have that count in its key.
 */
#include "faces/model/ControlBounds.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/PatchLimits.h"
#include "faces/KindFace.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/RectangleMemo.h"
#include "faces/model/SequencerAreas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
float designWidth (Kind k)
{
    return (float) getModulePanelSize (k).width;
}
float displayBottom (Kind k)
{
    return getDisplayBounds (k).getBottom();
}
Rect cell (Kind k, int n)
{
    return getKnobCellBounds (k, n);
}
Rect floorCell (Kind k, int n)
{
    return placeCellAtPanelBottom (k, cell (k, n));
}

// A cell by a table of cell numbers indexed by the parameter; past the table the parameter's own cell.
template <size_t N>
Rect cellFromTable (Kind k, int n, const std::array<int, N>& cells)
{
    return cell (k, n >= 0 && n < (int) N ? cells[(size_t) n] : n);
}

// The master knob of the advanced and CV mixers, right of the last channel.
Rect mixerMasterBounds (Kind k, int channels)
{
    // At least two channels count towards the width, so a smaller count leaves the knob where it
    // is for two. The offset of 128 is the knob's 112 plus a right margin of 16.
    return { (float) mixerPanelWidth (k, std::max (channels, 2)) - 128.0f, 114.0f, 112.0f, 114.0f };
}

Rect mixerChannelControl (Kind k, int n)
{
    // Searches the channels for the one whose level or pan has this number, because the numbering
    // comes from mixerControlLayout and is not assumed here. Level goes in the first row and pan
    // in the second; a number matching neither gives an empty rectangle.
    for (int channel = 0; channel < mixerMaxChannels; ++channel)
    {
        const auto layout = mixerControlLayout (k, channel, mixerGroupedChannels);
        if (n == layout.levelControl)
            return getMixerChannelColumnBounds (k, channel, false);
        if (n == layout.panControl)
            return getMixerChannelColumnBounds (k, channel, true);
    }
    return {};
}

// Rule 1: the kinds that lay out every control themselves, tried before anything else.
bool ownLayout (Kind k, int n, int d, Rect& out)
{
    switch (k)
    {
        case visualizer:
        {
            using namespace visualizerModule;
            if (n == spectrumStyle)
                out = cell (k, 4);
            else if (n == mode)
                out = cell (k, 1).withHeight (60.0f);
            else if (n == palette)
                out = cell (k, 5).withTop (cell (k, 5).getY() - 44.0f);
            else
                return false;
            return true;
        }
        // The gain knob is left to the later rules. The other controls are centred as a column 112
        // wide in cell 1: the unit selector ends 34 below the cell's top and the next control
        // starts at 46, a gap of 12.
        case vca:
        {
            if (n == vcaModule::gain)
                return false;
            const auto K = cell (k, 1);
            const auto x = K.getX() + (K.getWidth() - 112.0f) / 2.0f;
            out = n == vcaModule::gainUnit ? Rect (x, K.getY() + 6.0f, 112.0f, 28.0f)
                                           : Rect (x, K.getY() + 46.0f, 112.0f, 56.0f);
            return true;
        }
        case sequentialSwitch:
        {
            using namespace sequentialSwitchModule;
            // Centres a group 432 wide, made of 104, a gap of 16 and 312, in a panel of 48 units
            // per input plus 320. Four inputs give (512 - 432) / 2 = 40. The clamp keeps the group
            // in place for counts outside the permitted inputs.
            const auto P = (48.0f * (float) std::clamp (d, minInputs, maxInputs) + 320.0f - 432.0f) / 2.0f;
            const auto K = cell (k, 0);
            out = n == steps ? Rect (P, K.getY(), 104.0f, K.getHeight())
                             : Rect (P + 120.0f, K.getY(), 312.0f, K.getHeight());
            return true;
        }
        case quadMixer:
        case stereoQuadMixer:
            out = n == quadMixerModule::master ? mixerMasterBounds (k, d) : mixerChannelControl (k, n);
            return true;
        case cvMixer:
        {
            using namespace cvMixerModule;
            // The offset gets an empty rectangle yet still counts as handled, so no later rule
            // gives it a place. Numbers above amountB drop by 2 to become channel columns:
            // parameter 5 would take column 3.
            out = n == master   ? mixerMasterBounds (k, d)
                  : n == offset ? Rect()
                                : getMixerChannelColumnBounds (k, n > amountB ? n - 2 : n, false);
            return true;
        }
        case mixer:
        case stereoMixer:
            // Returns true even for a parameter that belongs to no channel, which then has an
            // empty rectangle instead of a default cell.
            out = mixerChannelControl (k, n);
            return true;
        default:
            return false;
    }
}

Rect complexOscillatorControl (Kind k, int n)
{
    // Column and row of each parameter on the four-column grid: the oscillator's sound in column 2, the
    // modulator in columns 0 and 1, the external FM on its own.
    using namespace complexOscillatorModule;
    struct Place
    {
        int col, row;
    };
    // Indexed by parameter number, so the entries must stay in the order of the parameters.
    // Parameter 3 is { 2, 3 }, which gives cell 2 + 4 * 3 = 14.
    constexpr std::array<Place, paramCount> places { { { 2, 0 },
                                                       { 2, 1 },
                                                       { 2, 2 },
                                                       { 2, 3 },
                                                       { 0, 0 },
                                                       { 0, 1 },
                                                       { 0, 2 },
                                                       { 1, 0 },
                                                       { 1, 1 },
                                                       { 1, 2 },
                                                       { 1, 3 },
                                                       { 3, 0 } } };
    // Keeps the index inside the table; other numbers use the grid cell of the same number.
    if (n < 0 || n >= paramCount)
        return cell (k, n);
    const auto place = places[(size_t) n];
    return cell (k, place.col + 4 * place.row);
}

Rect parametricEqControl (Kind k, int n)
{
    using namespace parametricEqModule;
    const auto D = getDisplayBounds (k);
    // Twelve equal columns with three gaps of 28 between the bands, which is the 84 taken off. A
    // display 684 wide gives columns of 50.
    const auto step = (D.getWidth() - 84.0f) / 12.0f;
    if (n < bypassParam (0))
        return { D.getX() + (float) n * step + 28.0f * (float) (n / valuesPerBand), D.getBottom() + 30.0f,
                 step, 114.0f };
    // The bypass button starts 15 right of its band's middle, in the strip between the display and
    // the knobs: it ends 28 below the display and the knobs start at 30. With columns of 50, band
    // 1 has its button at 178 + 75 + 15 = 268 from the display's left.
    return { D.getX() + (float) (n - bypassParam (0)) * (3.0f * step + 28.0f) + 1.5f * step + 15.0f,
             D.getBottom() + 2.0f, 28.0f, 26.0f };
}

Rect graphicEqControl (Kind k, int n)
{
    using namespace graphicEqModule;
    const auto G = getGraphicEqGraphBounds();
    const auto band = n % bandCount;
    // Places the band on a logarithmic axis of three decades from 20 Hz, so the control lines up
    // with its frequency in the graph. 200 Hz is one third of the way across; taking off 30
    // centres the 60-wide control there.
    const auto x =
        G.getX() + G.getWidth() * std::log10 (graphicEqBandFrequency (band) / 20.0f) / 3.0f - 30.0f;
    const auto floor = getPanelBottomBand (k);
    // Parameters below qParam (0) take the upper row, which ends 26 above the floor, and the rest
    // the lower one, which starts 20 above it. Both use the same band position, since the number
    // is reduced modulo the band count.
    return n < qParam (0) ? Rect (x, floor - 68.0f, 60.0f, 42.0f) : Rect (x, floor - 20.0f, 60.0f, 20.0f);
}

// Rule 2: more kinds with a layout of their own.
bool secondLayout (Kind k, int n, Rect& out)
{
    const auto E = displayBottom (k);
    switch (k)
    {
        // The octave knob stands on the panel's floor. The other controls form a column below the
        // display at a pitch of 62, each 50 high with a gap of 12, so the key priority starts 78
        // below the display.
        case midi:
        {
            using namespace midiInModule;
            if (n == octave)
                out = { 12.0f, getPanelBottomBand (k) - 114.0f, 110.0f, 114.0f };
            else
                out = { 136.0f,
                        E + 16.0f
                            + 62.0f
                                  * (float) (n == channel       ? 0
                                             : n == keyPriority ? 1
                                                                : 2),
                        124.0f, 50.0f };
            return true;
        }
        case sidechainInput:
        {
            // The grid supplies the size and the height on the panel; the horizontal place comes
            // from the display, so the control stays centred under it.
            const auto c = cell (k, n);
            out = c.withX (getDisplayBounds (k).getCentreX() - c.getWidth() / 2.0f);
            return true;
        }
        case diode:
            out = n == diodeModule::diodeType ? cell (k, n).withY (E + 6.0f).withHeight (138.0f)
                                              : cell (k, n).withY (E + 12.0f);
            return true;
        case feedbackDelay:
        {
            using namespace feedbackDelayModule;
            out = cell (k, n == timeUnit ? 1 : n == level ? 2 : 0);
            return true;
        }
        case signalMath:
            if (n != signalMathModule::attenuator)
                return false;
            out = cell (k, 1);
            return true;
        case rectifier:
        {
            const auto D = getDisplayBounds (k);
            const auto H = (float) getModulePanelSize (k).height;
            out = { D.getX() + 12.0f, E + (H - 78.0f - E - 24.0f) / 2.0f,
                    std::max (D.getWidth() - 24.0f, 0.0f), 24.0f };
            return true;
        }
        case pitchShifter:
        {
            using namespace pitchShifterModule;
            // Entry n is the cell of parameter n, so parameter 4 comes first on the grid and
            // parameter 0 second.
            out = cellFromTable (k, n, std::array<int, paramCount> { 1, 2, 3, 5, 0, 4 });
            return true;
        }
        case complexOscillator:
            out = complexOscillatorControl (k, n);
            return true;
        case digitalDelay:
        {
            using namespace digitalDelayModule;
            // Mix and pan swap the usual order here; the remaining parameters go on to the
            // transport, main and default rules.
            if (n != mix && n != pan)
                return false;
            out = cell (k, n == mix ? 3 : 2);
            return true;
        }
        case graphicEq:
            out = graphicEqControl (k, n);
            return true;
        case imager:
            out = cell (k, n).withY (54.0f);
            return true;
        case parametricEq:
            out = parametricEqControl (k, n);
            return true;
        case brevo:
        {
            using namespace brevoModule;
            if (n == shelfType)
                out = cell (k, 2).withHeight (50.0f);
            else if (n == softClip)
                out = { cell (k, 2).getX(), cell (k, 1).getY() + 84.0f, cell (k, 2).getWidth(), 40.0f };
            else
                return false;
            return true;
        }
        default:
            return false;
    }
}

Rect geigerCounterControl (Kind k, int n)
{
    using namespace geigerCounterModule;
    // Without this test a negative number would reach the default branch and receive the rectangle
    // of a real button.
    if (n < 0)
        return {};
    switch (n)
    {
        // Both parameters return the same rectangle, so bounds alone cannot tell which of the two
        // a point belongs to.
        case rate:
        case division:
            return getFirstKnobCellBounds (k);
        case sync:
            return getKnobModBadgeBounds (k);
        case activity:
            return { 386.0f, 200.0f, 140.0f, 114.0f };
        case style:
            return { 358.0f, 330.0f, 196.0f, 70.0f };
        case sound:
            return { 34.0f, 414.0f, 140.0f, 114.0f };
        case tone:
            return { 218.0f, 414.0f, 140.0f, 114.0f };
        case decay:
            return { 402.0f, 414.0f, 140.0f, 114.0f };
        case chaos:
            return placeCellAtPanelBottom (k, { 34.0f, 546.0f, 140.0f, 114.0f });
        case level:
            return placeCellAtPanelBottom (k, { 218.0f, 546.0f, 140.0f, 114.0f });
        case run:
            return { 402.0f, 542.0f, 140.0f, 44.0f };
        // The button below run: that one ends at 542 + 44 = 586, leaving a gap of 10. Any number
        // without a case of its own ends up here as well.
        default:
            return { 402.0f, 596.0f, 140.0f, 44.0f };
    }
}

Rect digitimerControl (Kind k, int n)
{
    using namespace pinSequencer4030Module;
    const auto floor = getPanelBottomBand (k);
    // Time and division share one place per lane, so their rectangles are identical. Lanes are 48
    // apart: the third lane starts at 177 + 2 * 48 = 273. The sync, level and pin rows below use
    // the same pitch and have to change together with this one.
    if (n >= firstTime && n < firstTime + laneCount)
        return { 64.0f, 177.0f + 48.0f * (float) (n - firstTime), 164.0f, 38.0f };
    if (n >= firstDivision && n < firstDivision + laneCount)
        return { 64.0f, 177.0f + 48.0f * (float) (n - firstDivision), 164.0f, 38.0f };
    if (n == width)
        return { 792.0f, floor - 104.0f, 120.0f, 104.0f };
    // The pulse knobs run across the floor, one per lane, 116 wide with gaps of 6, unlike the
    // other lane controls, which run downwards.
    if (n >= firstPulse && n < firstPulse + laneCount)
        return { 288.0f + 122.0f * (float) (n - firstPulse), floor - 104.0f, 116.0f, 104.0f };
    if (n >= firstSync && n < firstSync + laneCount)
        return { 234.0f, 185.0f + 48.0f * (float) (n - firstSync), 42.0f, 22.0f };
    if (n >= firstLevel && n < firstLevel + laneCount)
        return { 792.0f, 172.0f + 48.0f * (float) (n - firstLevel), 120.0f, 48.0f };
    // What no earlier range claimed is taken as a pin, so a new group of parameters needs its test
    // above this line. Pins are numbered along a lane first and then lane by lane, 29.5 apart
    // across.
    const auto pin = n - firstPin;
    return { 298.0f + 29.5f * (float) (pin % pinsPerLane), 182.0f + 48.0f * (float) (pin / pinsPerLane),
             24.0f, 28.0f };
}

Rect noteRangeControl (Kind k, int n)
{
    // Piano keys are taken out first, for both kinds, and placed by their semitone on the
    // keyboard. The selection has a different number in each kind, so its test below depends on
    // the kind.
    if (isNoteKeyParam (k, n))
        return getPianoKeyBounds (noteKeyParamToSemitone (k, n, 0));
    if (n == (k == midiRange ? (int) midiRangeModule::selection : (int) randomNotesModule::selection))
        return { 112.0f, 230.0f, 288.0f, 28.0f };
    if (k == midiRange)
        return cell (k, n);

    using namespace randomNotesModule;
    switch (n)
    {
        case rate:
        case division:
            return getFirstKnobCellBounds (k);
        case sync:
            return getKnobModBadgeBounds (k);
        case noteMin:
            return cell (k, 3);
        case noteMax:
            return cell (k, 4);
        case transpose:
            return cell (k, 2);
        case velocityMin:
            return cell (k, 6);
        case velocityMax:
            return cell (k, 7);
        case width:
            return cell (k, 1);
        case seed:
            return cell (k, 8);
        case silence:
            return cell (k, 5);
        default:
            return {};
    }
}

Rect arpeggiatorControl (Kind k, int n)
{
    using namespace arpeggiatorModule;
    switch (n)
    {
        case rate:
        case division:
            return getFirstKnobCellBounds (k);
        case sync:
            return getKnobModBadgeBounds (k);
        case direction:
            return cell (k, 0).withHeight (138.0f);
        case octaves:
            return floorCell (k, 1);
        case width:
            return floorCell (k, 2);
        case channel:
            return floorCell (k, 3);
        case order:
            return cell (k, 1).withHeight (110.0f);
        case velocity:
            return cell (k, 2).withHeight (76.0f);
        case barReset:
        {
            // The union of the first and fourth cells gives the left edge and width of the whole
            // row; the height and vertical place are fixed.
            const auto row = cell (k, 0).getUnion (cell (k, 3));
            return { row.getX(), 350.0f, row.getWidth(), 32.0f };
        }
        default:
            return cell (k, 3).withHeight (76.0f);
    }
}

// Rule 4: the main switch of the per-kind rules; false hands the parameter to the default rules.
bool mainSwitch (Kind k, int n, int b, Rect& out)
{
    switch (k)
    {
        case adsr:
            // A hidden control gets an empty rectangle and is still reported as handled; returning
            // false would let the default rules give it a cell.
            out = ! isControlVisible (k, n) ? Rect() : cell (k, n == adsrModule::level ? 4 : n);
            return true;
        case random:
            if (n >= randomModule::sync)
                return false;
            out = ! isControlVisible (k, n) ? Rect() : cell (k, n == randomModule::motion ? 3 : n);
            return true;
        case ahd:
            // Delay takes the first cell and the others move one to the right to make room:
            // parameter 0, unless it is the delay, goes to cell 1.
            out = ! isControlVisible (k, n) ? Rect() : cell (k, n == dahdModule::delay ? 0 : n + 1);
            return true;
        case gateButtons:
            out = getButtonRowCellBounds (n, b);
            return true;
        case patternBuilder:
        {
            using namespace patternBuilderModule;
            if (n >= firstStep && n < firstStep + stepCount)
                out = getPatternStepBounds (n - firstStep);
            else if (n == sync)
                out = getKnobModBadgeBounds (k);
            else if (n == division)
                out = getFirstKnobCellBounds (k);
            else if (n == glide)
                out = cell (k, 3);
            else if (n == offset)
                out = cell (k, 4);
            else
                return false;
            return true;
        }
        case pads:
        case pads4:
        case pads8:
            out = getPadNoteLabelBounds (k, n);
            return true;
        case geigerCounter:
            out = geigerCounterControl (k, n);
            return true;
        case pinSequencer4030:
            out = digitimerControl (k, n);
            return true;
        case midiRange:
        case randomNotes:
            out = noteRangeControl (k, n);
            return true;
        case oscillator:
        {
            if (n < oscillatorModule::fine)
                return false;
            // Three columns with margins and gaps of 12, four in all, hence the 48. A panel 348
            // wide gives columns of 100 at 12, 124 and 236; parameter 2 is the first of them.
            const auto s = (designWidth (k) - 48.0f) / 3.0f;
            out = { 12.0f + (float) (n - 2) * (s + 12.0f), displayBottom (k) + 144.0f, s, 114.0f };
            return true;
        }
        case samplePlayer:
        {
            using namespace samplePlayerModule;
            if (n == tune)
                return false;
            out = n == level ? cell (k, 2) : n == mode ? cell (k, 1) : getSampleWaveformBounds();
            return true;
        }
        case slew:
        {
            // The two knobs span 12 to 112 and 160 to 260, and the timing button fills 116 to 156
            // between them, near the middle of their height.
            const auto L = displayBottom (k) + 18.0f;
            out = n == slewModule::timing ? Rect (116.0f, L + 44.0f, 40.0f, 24.0f)
                                          : Rect (n == slewModule::down ? 160.0f : 12.0f, L, 100.0f, 114.0f);
            return true;
        }
        case resonator:
        {
            using namespace resonatorModule;
            // The parameters before transient go to grid cells in a changed order, parameters 3
            // and 5 trading places. The others become a pair of buttons 112 wide with a gap of 20,
            // centred as a group of 244: in a panel 444 wide they start at 100 and 232.
            if (n < transient)
            {
                out = cellFromTable (k, n, std::array<int, transient> { 0, 1, 2, 5, 4, 3 });
                return true;
            }
            out = { (designWidth (k) - 244.0f) / 2.0f + 132.0f * (float) (n - transient),
                    cell (k, 3).getBottom() + 18.0f, 112.0f, 48.0f };
            return true;
        }
        case springReverb:
        {
            using namespace springReverbModule;
            // The noise envelope has a badge rather than a cell. Clamping to noise gives any
            // higher number the cell of noise instead of a grid cell past the table.
            out = n == noiseEnvelope ? getSpringReverbBadgeBounds()
                                     : cellFromTable (k, std::min (n, (int) springReverbModule::noise),
                                                      std::array<int, 6> { 3, 0, 1, 2, 5, 4 });
            return true;
        }
        case arpeggiator:
            out = arpeggiatorControl (k, n);
            return true;
        case quantizer:
            // Parameters from firstNote on are keys of the piano, counted from zero, so firstNote
            // + 4 is key 4.
            out = n < quantizerModule::firstNote ? cell (k, n)
                                                 : getPianoKeyBounds (n - quantizerModule::firstNote);
            return true;
        case clockUtility:
        {
            using namespace clockUtilityModule;
            if (n != delay && n != width)
                return false;
            out = cell (k, n + 1);
            return true;
        }
        case multiOut:
        {
            const auto c = cell (k, n);
            // The two controls stand either side of the panel's middle: the left one covers -128
            // to -16 and the right one 16 to 128, measured from the centre.
            const auto side = n == multiOutModule::level ? -72.0f : 72.0f;
            out = { designWidth (k) / 2.0f + side - 56.0f, c.getY(), 112.0f, c.getHeight() };
            return true;
        }
        case quadPeakFilter:
            out = cellFromTable (k, std::min (n, (int) quadPeakFilterModule::drive),
                                 std::array<int, 6> { 0, 1, 3, 4, 5, 2 });
            return true;
        case trioAg203:
        case bk2107:
        case krohnHite3550:
        case vintageScope:
        case bk1405:
        case bk1024:
        case hp3581a:
        case par124a:
            out = getInstrumentControlBounds (k, n);
            return true;
        default:
            return false;
    }
}

Rect stepSequencerControl (Kind k, int n, int s)
{
    // Step and gate parameters must be recognised before the knob formula, which would otherwise
    // spread their high numbers beyond the panel. The step count matters to the Euclidean kind
    // alone.
    const auto step = stepIndexForParam (k, n);
    if (step >= 0)
        return k == stepSequencer ? getStepCellBounds (step) : getEuclideanStepBounds (step, s);
    if (k == stepSequencer && gateIndexForParam (n) >= 0)
        return getStepGateToggleBounds (gateIndexForParam (n));

    // The knobs before the run switch share the row beside the first knob.
    const auto first = getFirstKnobCellBounds (k);
    // The knobs before run have one gap fewer than their number, and the pitch spreads them from
    // margin to margin. With run at index 5, a panel 616 wide and knobs of 112, the pitch is (616
    // - 24 - 112) / 4 = 120: the last knob starts at 492 and ends at 604, 12 from the edge.
    const auto row = (float) (runControlIndex (k) - 1);
    const auto pitch = (designWidth (k) - 24.0f - first.getWidth()) / row;
    return first.withX (12.0f + (float) n * pitch);
}

Rect chorusControl (Kind k, int n)
{
    using namespace chorusModule;
    const auto c0 = cell (k, 0);
    const auto c2 = cell (k, 2);
    // Mode stretches over two cells and the gap of 12 between them, while model keeps the width of
    // one.
    if (n == mode)
        return { c0.getX(), c0.getY() + 16.0f, 2.0f * c0.getWidth() + 12.0f, 34.0f };
    if (n == model)
        return { c2.getX(), c2.getY() + 16.0f, c2.getWidth(), 34.0f };
    // Rate stays in the first column; every other knob moves back two, so parameter 4 goes to cell
    // 2. All of them stand on the panel's floor.
    return floorCell (k, n != rate ? n - 2 : 0);
}

// Rule 5: the defaults every kind falls back to.
Rect defaultRules (Kind k, int n, int s)
{
    // For a kind with a sync parameter, parameter 0 and the one just after sync share the first
    // knob's cell, and sync itself is a badge on that knob. This is settled before the switch, so
    // the cases below do not see those three numbers. A negative index skips the block.
    const auto sync = syncControlIndex (k);
    if (sync >= 0)
    {
        if (n == 0 || n == sync + 1)
            return getFirstKnobCellBounds (k);
        if (n == sync)
            return getKnobModBadgeBounds (k);
    }

    switch (k)
    {
        case echo:
        {
            using namespace tapeEchoModule;
            switch (n)
            {
                case feedback:
                    return cell (k, 1);
                case mix:
                    return cell (k, 5);
                case flutter:
                    return cell (k, 4);
                case tapeEchoModule::noise:
                    return cell (k, 3);
                case feedbackCutoff:
                    return cell (k, 2);
                default:
                    break;
            }
            break;
        }
        case tapEcho:
        {
            using namespace tapEchoModule;
            if (n == mix)
                return cell (k, 7);
            if (n == level)
                return cell (k, 3);
            // Tap levels and pan flips are two runs of tapCount parameters, each reduced to a tap
            // number from zero so that both halves of a tap share one index.
            if (n >= firstTap && n < firstTap + tapCount)
                return getTapColumnBounds (n - firstTap, true);
            if (n >= firstPanFlip && n < firstPanFlip + tapCount)
                return getTapToggleBounds (n - firstPanFlip);
            break;
        }
        case waveshaper:
            if (n == waveshaperModule::mix)
                return cell (k, 5);
            if (n == waveshaperModule::level)
                return cell (k, 3);
            break;
        case phaser:
            if (n == phaserModule::stages)
                return cell (k, 3);
            if (n == phaserModule::level)
                return cell (k, 4);
            if (n == phaserModule::mix)
                return cell (k, 5);
            break;
        case bbdEcho:
            if (n == bbdEchoModule::modRate)
                return cell (k, 3);
            if (n == bbdEchoModule::modDepth)
                return cell (k, 4);
            if (n == bbdEchoModule::mix)
                return cell (k, 5);
            break;
        case decimator:
            if (n == decimatorModule::mix)
                return cell (k, 5);
            if (n == decimatorModule::level)
                return cell (k, 4);
            break;
        case ringModulator:
            if (n == ringModulatorModule::mix)
                return cell (k, 5);
            if (n == ringModulatorModule::level)
                return cell (k, 4);
            break;
        case pitchRelay:
            // The direction choice takes the width of two neighbouring cells.
            if (n == pitchRelayModule::direction)
                return cell (k, 6).getUnion (cell (k, 7));
            break;
        case chorus:
            return chorusControl (k, n);
        case lfo:
            if (n == lfoModule::wave)
                return cell (k, 3);
            if (n == lfoModule::offset)
                return cell (k, 2);
            break;
        case advancedLfo:
        {
            using namespace advancedLfoModule;
            if (n == delay)
                return cell (k, 3);
            if (n == offset)
                return cell (k, 2);
            if (n == keyReset)
            {
                // Copies the side button's left edge and size, so the two stay aligned if that
                // button changes.
                const auto side = getAdvancedLfoSideButtonBounds();
                return { side.getX(), displayBottom (k) + 42.0f, side.getWidth(), side.getHeight() };
            }
            break;
        }
        case stepSequencer:
        case euclidean:
            return stepSequencerControl (k, n, s);
        case slopePair:
            // Knobs fill rows of four counted from the first knob's row: parameter 6 is in the
            // third column of the second row. From modeA on, the controls use the grid's own first
            // four cells, without the vertical shift.
            if (n < slopePairModule::modeA)
                return cell (k, n % 4).withY (getFirstKnobCellBounds (k).getY()
                                              + knobRowPitch * (float) (n / 4));
            return cell (k, n % 4);
        case flanger:
        {
            using namespace flangerModule;
            if (n == tone)
                return cell (k, 3);
            if (n == level)
                return cell (k, 4);
            if (n == mix)
                return cell (k, 5);
            break;
        }
        default:
            break;
    }
    return cell (k, n);
}
Rect computeControlBounds (Kind k, int n, int s, int b, int d)
{
    // Shared by all the rules; its value counts once one of them returns true.
    Rect out;
    if (const auto layout = faceOf (k).controlBounds; layout != nullptr && layout (k, n, d, out))
        return out;
    if (ownLayout (k, n, d, out) || secondLayout (k, n, out))
        return out;

    // The test for zero or more keeps a negative parameter from matching a negative run index.
    if (n >= 0 && n == runControlIndex (k))
        return getTransportButtonBounds (k);
    if (isClockSourceParam (k, n))
        return getClockSourceSelectorBounds (k);

    if (mainSwitch (k, n, b, out))
        return out;
    return defaultRules (k, n, s);
}

// The counted kinds' places among the kept layouts; -1 for the kinds that read no count.
int countedKindSlot (Kind k)
{
    // The slots are multiplied into the memo key, so they must be distinct and run from 0 without
    // gaps. A kind whose layout starts to read a count needs a slot here; without one, different
    // counts share a key. A further slot also needs room within controlLayoutKeyCount.
    switch (k)
    {
        case sequentialSwitch:
            return 0;
        case quadMixer:
            return 1;
        case stereoQuadMixer:
            return 2;
        case cvMixer:
            return 3;
        case gateButtons:
            return 4;
        case euclidean:
            return 5;
        default:
            return -1;
    }
}

RectangleMemo<controlLayoutKeyCount> controlMemo;
} // namespace

size_t getControlLayoutKey (Kind k, int n, int s, int b, int d)
{
    // Numbers outside the table would run into another kind's keys, so they get the special key
    // instead.
    if (k < 0 || k > kind::last || n < 0 || n >= maxParameterValues)
        return noControlLayoutKey;
    const auto slot = countedKindSlot (k);
    // Each kind owns a block of maxParameterValues keys, and n stays below that, so two kinds
    // cannot collide.
    if (slot < 0)
        return (size_t) k * maxParameterValues + (size_t) n;

    // Each counted kind reads one count: the Euclidean Sequencer its steps, Gate Buttons their buttons, the
    // others their channels.
    const auto count = k == euclidean ? s : k == gateButtons ? b : d;
    // Counts outside the kept range would land in the next slot's blocks.
    if (count < 0 || count >= (int) keptLayoutCounts)
        return noControlLayoutKey;
    // Counted layouts follow the blocks of all the plain kinds, one block per slot and count. Slot
    // 4 with a count of 8 uses block last + 1 + 4 * keptLayoutCounts + 8.
    return ((size_t) kind::last + 1 + (size_t) slot * keptLayoutCounts + (size_t) count) * maxParameterValues
           + (size_t) n;
}

Rect getMixerChannelColumnBounds (Kind k, int channel, bool secondRow)
{
    // Columns start 16 from the left and touch each other, each as wide as the kind's channel; the
    // second row lies one knob pitch lower.
    const auto w = (float) mixerChannelWidth (k);
    return { 16.0f + (float) channel * w, 114.0f + (secondRow ? knobRowPitch : 0.0f), w, 114.0f };
}

Rect getControlBounds (Kind k, int n, int s, int b, int d)
{
    // The key and the calculation must receive the same arguments, or a rectangle would be filed
    // under the wrong layout.
    return controlMemo.get (getControlLayoutKey (k, n, s, b, d),
                            [=] { return computeControlBounds (k, n, s, b, d); });
}
} // namespace nodewharf
