/*
 * Paints the displays of the XY Mixer and the CV Mixer and reports when they need repainting. Both
 * painters prefer the values in the engine's snapshot and otherwise work them out from the module
 * record, so a face also shows sensible levels while nothing runs. The two kinds register the same
 * body painter and the same repaint function, and paintCvXyMixerFace picks the painter by the
 * module's kind. A repaint covers the whole display, as one changed value can alter several bars.
 */
#include "faces/MixerFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "dsp/XyMixer.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using namespace ui::facePalette::controlMixerFaces;

const std::array<juce::Colour, 4> channelColours { firstChannel, secondChannel, thirdChannel, fourthChannel };
const juce::Colour& frame = ui::palette::outline;
const juce::Colour& knobMark = ui::palette::dimText;
const juce::Colour& marker = ui::palette::brightText;
constexpr int maximumChannels = 8;
constexpr float padWidth = 264.0f, padCorner = 5.0f, columnInset = 16.0f, labelHeight = 16.0f;
/** The corners' labels use fonts 15.4 high, the CV Mixer's 14. */
constexpr float xyTextSize = 15.4f / 1.4f, cvTextSize = 14.0f / 1.4f;

// The four colours repeat, so channel 5 gets the colour of channel 1. The channel must not be
// negative, since the remainder is used as an index.
juce::Colour channelColour (int channel)
{
    return channelColours[(size_t) (channel % (int) channelColours.size())];
}

juce::String twoDecimals (float value)
{
    return ui::formatCompactNumber (value);
}

// A module id of 0 marks a snapshot that holds no module. Both painters then ignore the whole
// snapshot and do not mix its values with those of the record.
bool blockHolds (const ModuleDisplaySnapshot& block, bool live)
{
    return live && block.moduleId != 0;
}

void paintXyMixer (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                   bool live)
{
    using namespace xyMixerModule;
    const auto& v = module.values;
    const auto d = getDisplayBounds (kind::xyMixer);
    // The pad is centred with 24 above and below it, and the columns take what remains at its
    // sides. In a display 400 wide the pad starts 68 in, and each column is 68 - 16 - 16 = 36
    // wide. Below a width of 328 the columns shrink to zero width instead of going negative.
    const float ph = d.getHeight() - 48.0f, px = d.getX() + (d.getWidth() - padWidth) / 2.0f,
                py = d.getY() + 24.0f;
    const float leftX = std::min (px - columnInset, d.getX() + columnInset);
    const Rect leftColumn (leftX, d.getY(), std::max (0.0f, px - columnInset - (d.getX() + columnInset)),
                           d.getHeight());
    const Rect rightColumn (px + padWidth + columnInset, d.getY(),
                            std::max (0.0f, d.getRight() - columnInset - (px + padWidth + columnInset)),
                            d.getHeight());

    // The engine's x and y may differ from the knob settings, which is why both positions are kept
    // until the markers are drawn.
    const bool fromEngine = blockHolds (block, live);
    const float x = fromEngine ? block.inputValues[xReadout] : v[mixX];
    const float y = fromEngine ? block.inputValues[yReadout] : v[mixY];
    // The weights are in corner order: top left, top right, bottom left, bottom right. The corner
    // loop below relies on this, as it takes the side from corner % 2 and the row from corner >=
    // 2.
    const auto weights = fromEngine ? std::array<float, 4> { block.inputValues[(size_t) weightReadout (0)],
                                                             block.inputValues[(size_t) weightReadout (1)],
                                                             block.inputValues[(size_t) weightReadout (2)],
                                                             block.inputValues[(size_t) weightReadout (3)] }
                                    : xyMixerWeights (x, y, v[law]);
    const float master = fromEngine ? block.inputValues[levelReadout] : v[level];

    const Rect pad (px, py, padWidth, std::max (ph, 0.0f));
    g.setGradientFill (juce::ColourGradient (channelColour (0).withAlpha ((juce::uint8) 28), pad.getTopLeft(),
                                             channelColour (3).withAlpha ((juce::uint8) 28),
                                             pad.getBottomRight(), false));
    g.fillRoundedRectangle (pad, padCorner);
    g.setColour (frame);
    g.drawRoundedRectangle (pad, padCorner, 1.0f);
    for (int u = 1; u <= 3; ++u)
    {
        // Lines at the quarters of the pad, 66 being a quarter of its width, with the middle one
        // stronger. Rounding puts each line on a whole coordinate so that it stays crisp.
        g.setColour (frame.withAlpha ((juce::uint8) (u == 2 ? 204 : 89)));
        if (ph > 0.0f)
            g.fillRect (Rect ((float) juce::roundToInt (px + 66.0f * (float) u), py, 1.0f, ph));
        g.fillRect (Rect (px, (float) juce::roundToInt (py + ph * (float) u / 4.0f), padWidth, 1.0f));
    }

    for (int corner = 0; corner < 4; ++corner)
    {
        const bool rightSide = corner % 2 == 1, bottom = corner >= 2;
        const auto column = rightSide ? rightColumn : leftColumn;
        // Centres a block 26 high, label plus track, on an eighth or seven eighths of the pad's
        // height; 13 is half the block.
        const float ty = py + ph * (bottom ? 0.875f : 0.125f) - 13.0f;
        // What reaches the output from this corner. A weight of 0.5, a trim of 0.8 and a master of
        // 1 give 0.4, shown as 40% with the track filled to 40%. Above 1 the number keeps rising
        // while the bar stops at full. The four trims must be consecutive parameters in corner
        // order.
        const float gain = weights[(size_t) corner] * v[(size_t) (trimA + corner)] * master;
        const Rect text (column.getX(), ty, column.getWidth(), labelHeight);
        const auto colour = channelColour (corner);
        // Letter and percentage share one rectangle and are justified to opposite sides, the
        // letter always towards the pad.
        ui::drawFittedLabel (g, juce::String::charToString ((juce::juce_wchar) ('A' + corner)), text,
                             xyTextSize, colour,
                             rightSide ? juce::Justification::centredLeft : juce::Justification::centredRight,
                             juce::Font::bold);
        ui::drawFittedLabel (g, twoDecimals (gain * 100.0f) + "%", text, xyTextSize, colour,
                             rightSide ? juce::Justification::centredRight : juce::Justification::centredLeft,
                             juce::Font::plain);
        const Rect track (column.getX(), ty + 21.0f, column.getWidth(), 5.0f);
        g.setColour (frame);
        g.fillRoundedRectangle (track, 2.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (track.withWidth (column.getWidth() * juce::jlimit (0.0f, 1.0f, gain)), 2.0f);
    }

    // Parameter y grows upwards and screen y downwards, hence the subtraction from the pad's
    // bottom edge.
    const juce::Point<float> knob (px + padWidth * v[mixX], py + ph - ph * v[mixY]);
    const juce::Point<float> shown (px + padWidth * x, py + ph - ph * y);
    // The ring at the knob's own setting, and the line from it, appear only when the engine's
    // position is more than 2 units away. With mixX at 0.5 and the engine at 0.6 the gap is 26.4,
    // so they are drawn. Without engine values both points are equal and nothing is added.
    if (knob.getDistanceFrom (shown) > 2.0f)
    {
        g.setColour (knobMark.withAlpha ((juce::uint8) 128));
        g.drawEllipse (Rect (8.0f, 8.0f).withCentre (knob), 1.0f);
        g.drawLine ({ knob, shown }, 0.7f);
    }
    g.setColour (juce::Colour (findModuleDescriptor (kind::xyMixer)->colour).withAlpha ((juce::uint8) 46));
    g.fillEllipse (Rect (22.0f, 22.0f).withCentre (shown));
    g.setColour (marker);
    g.fillEllipse (Rect (7.0f, 7.0f).withCentre (shown));
}

void paintCvMixer (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                   bool live)
{
    using namespace cvMixerModule;
    // Two channels plus the added inputs, at most eight: three added inputs give five strips.
    const int n = std::min (2 + module.extraInputs, maximumChannels);
    if (n <= 0)
        return;
    const auto d = getDisplayBounds (kind::cvMixer, n);
    // The engine reports each channel's value after its amount and the master, and which channels carry
    // semitones (scaled apart from the control values, so a note does not flatten them).
    const bool fromEngine = blockHolds (block, live);
    // Bit i of the snapshot's state marks channel i as pitch. Without engine values the mask is 0,
    // so each channel is shown as a control value.
    const auto pitchMask = fromEngine ? (uint32_t) block.state : 0u;
    const auto isPitch = [pitchMask] (int i) { return ((pitchMask >> i) & 1u) != 0; };
    const auto valueOf = [&] (int i)
    {
        return fromEngine ? block.channelMeters[(size_t) i]
                          : module.values[(size_t) amountParam (i)] * module.values[master];
    };
    // These are the values that fill half a track, and they only grow. Control channels at 0.5 and
    // 2 raise the scale to 2 and fill a quarter and the whole of their halves, while a pitch of 12
    // semitones fills 12 / 128 of its half. The loop is skipped without engine values, where the
    // clamp further down limits the bars instead.
    float cvNorm = 1.0f, pitchNorm = 128.0f;
    for (int i = 0; fromEngine && i < n; ++i)
    {
        auto& norm = isPitch (i) ? pitchNorm : cvNorm;
        norm = std::max (norm, std::abs (valueOf (i)));
    }
    const float stripWidth = (float) mixerChannelWidth (kind::cvMixer), w = stripWidth - 12.0f;
    // Label and track together are 32 high, so 16 above the middle centres them.
    const float y = d.getY() + d.getHeight() / 2.0f - 16.0f;
    for (int i = 0; i < n; ++i)
    {
        const float x = (float) i * stripWidth + 22.0f;
        const float value = valueOf (i);
        const auto colour = channelColour (i);
        const Rect text (x, y - 0.5f, w, 14.0f);
        ui::drawFittedLabel (g, juce::String::charToString ((juce::juce_wchar) ('A' + i)), text, cvTextSize,
                             colour, juce::Justification::centredLeft, juce::Font::bold);
        ui::drawFittedLabel (g, twoDecimals (value) + (isPitch (i) ? " st" : ""), text, cvTextSize, colour,
                             juce::Justification::centredRight, juce::Font::plain);
        const Rect track (x, y + 20.0f, w, 12.0f);
        g.setColour (frame);
        g.fillRoundedRectangle (track, 3.0f);
        const float centre = x + w / 2.0f,
                    end = centre
                          + w / 2.0f * juce::jlimit (-1.0f, 1.0f, value / (isPitch (i) ? pitchNorm : cvNorm));
        g.setColour (colour);
        // The bar grows from the middle in the direction of the sign. Taking the smaller end and
        // the absolute length keeps the width from being negative for values below zero.
        g.fillRect (Rect (std::min (centre, end), y + 20.0f, std::abs (end - centre), 12.0f));
    }
}

void paintControlMixerBody (juce::Graphics& g, const FaceContext& face)
{
    paintCvXyMixerFace (g, face.module, face.snapshot, face.live);
}

bool addControlMixerRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                             const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Snapshot values count only while live, since the painters read the record otherwise. The
    // meters and the state matter to the CV Mixer alone, because paintXyMixer does not read them.
    if (liveStateChanged (prev, cur, c)
        || (c.live
            && (prev.inputValues != cur.inputValues || prev.mixValue != cur.mixValue
                || (m.kind == kind::cvMixer
                    && (prev.channelMeters != cur.channelMeters || prev.state != cur.state)))))
        out.add (getDisplayBounds (m.kind, 2 + m.extraInputs));
    return true;
}

} // namespace

void paintCvXyMixerFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                         bool live)
{
    if (module.kind == kind::xyMixer)
        paintXyMixer (g, module, block, live);
    else
        paintCvMixer (g, module, block, live);
}

const KindFace mixerFaces::cvMixer = faceWithBody (paintControlMixerBody, addControlMixerRegions);
const KindFace mixerFaces::xyMixer = faceWithBody (paintControlMixerBody, addControlMixerRegions);
} // namespace nodewharf
