/*
 * Draws the level meters of the Audio Output, Sidechain Input and Multi Out faces, and works out
 * which parts to repaint when their levels change. Each face pairs a painter with a region
 * function that compares the previous and current display snapshots. Both sides of a pair take
 * their rectangles from the same helper, outputRow or multiOutMeter, so anything a painter draws
 * from a level must stay inside that rectangle or stale pixels remain. Nothing is kept between
 * calls; levels come from the snapshots alone.
 */
#include "faces/HostIoFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using ui::facePalette::hostIoFaces::overload;
const juce::Colour& dimText = ui::palette::dimText;
const juce::Colour& brightText = ui::palette::brightText;

/** Below this a peak shows no marker and no readout. */
constexpr float silentPeak = 0.001f;
constexpr float readoutWidth = 48.0f, quietestReadoutDb = -100.0f;

juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

Rect pictureArea (Kind k)
{
    return getDisplayBounds (k).reduced (7.0f, 6.0f);
}

/** A level whose change shows: it moved and one side of the move is above silence. */
bool levelMoved (float a, float b)
{
    // Taking the larger value catches a fall into silence, so the old marker gets erased: 0.002 to
    // 0 counts as a move. 0.0004 to 0.0008 does not, as both are below silentPeak.
    return a != b && std::max (a, b) > silentPeak;
}

// The Audio Output and the Sidechain Input: a row for each side.

/** The row of side `side` (0 left, 1 right): its letter, meter and readout. */
Rect outputRow (Kind k, int side)
{
    const auto g = pictureArea (k);
    // Two 14-unit rows set 23 apart make a block 37 high, so starting 18.5 above the centre keeps
    // the pair centred in the picture.
    return { g.getX(), g.getCentreY() - 18.5f + 23.0f * (float) side, g.getWidth(), 14.0f };
}

float sideRms (const ModuleDisplaySnapshot& s, int side)
{
    return side == 0 ? s.rmsLeft : s.rmsRight;
}

float sidePeak (const ModuleDisplaySnapshot& s, int side)
{
    return side == 0 ? s.peakLeft : s.peakRight;
}

void paintOutputMeters (juce::Graphics& g, const FaceContext& face)
{
    const auto accent = accentOf (face.module);
    for (int side = 0; side < 2; ++side)
    {
        const auto row = outputRow (face.module.kind, side);
        const float y = row.getY();
        // The 68 units taken off the row are 14 for the letter, 48 for the readout and a gap of 6,
        // so a change to readoutWidth must be carried over here.
        const Rect meter (row.getX() + 14.0f, y + 2.0f, row.getWidth() - 68.0f, 10.0f);
        ui::drawLabelText (g, side == 0 ? "L" : "R", { row.getX(), y, 11.0f, 14.0f }, 9.0f, dimText,
                           juce::Justification::centredLeft, juce::Font::plain);

        const float length = meterFraction (sideRms (face.snapshot, side)) * meter.getWidth();
        if (length > 0.0f)
        {
            const auto bar = meter.withWidth (length);
            g.setColour (accent.withAlpha (0.12f));
            // The glow reaches 2 units above and below the bar, which exactly fills the row's
            // height; a larger one would spill outside the repainted region.
            g.fillRect (bar.expanded (0.0f, 2.0f));
            // The gradient ends at the bar's own tip, not the meter's end, so the tip has the full
            // accent colour at any level.
            g.setGradientFill (juce::ColourGradient (accent.darker (0.4f), bar.getX(), 0.0f, accent,
                                                     bar.getRight(), 0.0f, false));
            g.fillRect (bar);
            g.setColour (accent.brighter (0.35f));
            // A bright edge over the last 2 units of the bar. The clamp stops it from starting
            // left of the meter when the bar is shorter than that.
            g.fillRect (Rect (meter.getX() + std::max (0.0f, length - 2.0f), y + 2.0f, 2.0f, 10.0f));
        }

        const float peak = sidePeak (face.snapshot, side);
        // Stays as dashes for a silent peak, which also keeps zero away from the logarithm below.
        juce::String readout ("--");
        if (peak > silentPeak)
        {
            // A peak of 1.0 is 0 dB, and the overload colour applies from exactly there upwards.
            g.setColour (peak >= 1.0f ? overload : brightText.withAlpha (0.85f));
            // The travel is shortened by the marker's own width, so at a fraction of 1 it still
            // ends inside the meter.
            g.fillRect (
                Rect (meter.getX() + meterFraction (peak) * (meter.getWidth() - 2.0f), y, 2.0f, 14.0f));
            // Amplitude to decibels: a peak of 0.5 gives about -6.
            readout = ui::formatCompactNumber (
                std::max (20.0 * std::log10 ((double) peak), (double) quietestReadoutDb));
        }
        ui::drawLabelText (g, readout, { row.getRight() - readoutWidth, y, readoutWidth, 14.0f }, 9.0f,
                           accent, juce::Justification::centredRight, juce::Font::plain);
    }
}

bool addOutputRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext&, RepaintRegions& out)
{
    // A visible move in either the RMS level or the peak repaints that side's whole row, since
    // bar, marker and readout share it.
    for (int side = 0; side < 2; ++side)
        if (levelMoved (sideRms (prev, side), sideRms (cur, side))
            || levelMoved (sidePeak (prev, side), sidePeak (cur, side)))
            out.add (outputRow (m.kind, side));
    return true;
}

// The Multi Out: a pair of meters under each bus's two sockets.

/** The meter of bus channel `channel` (bus b's left at 2b, its right at 2b + 1), under its socket; empty where
    the socket has no place. */
Rect multiOutMeter (const ModuleRecord& module, int channel)
{
    // The channel number doubles as the socket's index in its row, so the bus channels must keep
    // the same order as the sockets.
    const auto socket = getSocketBoundsInRow (getSocketLayout (module), channel, false);
    if (socket.isEmpty())
        return {};
    const auto g = pictureArea (kind::multiOut);
    return { socket.getCentreX() - 7.0f, g.getY() + 4.0f, 14.0f, g.getHeight() - 8.0f };
}

void paintMultiOutMeters (juce::Graphics& g, const FaceContext& face)
{
    using namespace multiOutModule;
    const auto& module = face.module;
    const auto& s = face.snapshot;
    const auto accent = accentOf (module);
    const auto layout = getSocketLayout (module);
    const auto picture = pictureArea (kind::multiOut);
    for (int bus = 0; bus < busCount; ++bus)
    {
        // The joint bounds are empty only when neither socket has a place; a bus with one placed
        // socket still gets its backing and that one meter.
        const auto sockets = getSocketBoundsInRow (layout, busLeft (bus), false)
                                 .getUnion (getSocketBoundsInRow (layout, busRight (bus), false));
        if (sockets.isEmpty())
            continue;
        g.setColour (accent.withAlpha (0.05f));
        g.fillRoundedRectangle (Rect (sockets.getX(), picture.getY(), sockets.getWidth(), picture.getHeight())
                                    .reduced (4.0f, 0.0f),
                                3.0f);
        for (const int channel : { busLeft (bus), busRight (bus) })
        {
            const auto meter = multiOutMeter (module, channel);
            if (meter.isEmpty())
                continue;
            g.setColour (accent.withAlpha (0.1f));
            g.fillRoundedRectangle (meter, 2.0f);
            // Channel numbers index the level and peak arrays directly, left and right interleaved
            // by bus.
            if (const float f = meterFraction (s.busLevels[(size_t) channel]); f > 0.0f)
            {
                g.setColour (accent);
                // Trimming from the top makes the bar grow upwards: with a height of 40 and f =
                // 0.25, 30 units are cut and the lowest 10 are filled.
                g.fillRoundedRectangle (meter.withTrimmedTop (meter.getHeight() * (1.0f - f)), 2.0f);
            }
            if (const float peak = s.busPeaks[(size_t) channel]; peak > silentPeak)
            {
                g.setColour (peak >= 1.0f ? overload : brightText);
                // Position runs over the height less the marker's 2 units, so it touches the
                // meter's top at a fraction of 1 and rests on its bottom at 0.
                g.fillRect (Rect (meter.getX(),
                                  meter.getY() + (meter.getHeight() - 2.0f) * (1.0f - meterFraction (peak)),
                                  meter.getWidth(), 2.0f));
            }
        }
    }
}

bool addMultiOutRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                         const ModuleDisplaySnapshot& cur, const RepaintContext&, RepaintRegions& out)
{
    using namespace multiOutModule;
    // A bus's two meters repaint together, so that nine buses fit the regions.
    for (int bus = 0; bus < busCount; ++bus)
    {
        bool moved = false;
        for (const int channel : { busLeft (bus), busRight (bus) })
            moved = moved || levelMoved (prev.busLevels[(size_t) channel], cur.busLevels[(size_t) channel])
                    || levelMoved (prev.busPeaks[(size_t) channel], cur.busPeaks[(size_t) channel]);
        // A side without a socket gives an empty rectangle, which getUnion ignores, leaving the
        // other side's meter as the region.
        if (moved)
            out.add (multiOutMeter (m, busLeft (bus)).getUnion (multiOutMeter (m, busRight (bus))));
    }
    return true;
}
} // namespace

const KindFace hostIoFaces::output = faceWithBody (paintOutputMeters, addOutputRegions);
// Shares both functions with the Audio Output; the module's kind, passed to outputRow and
// accentOf, is what sets its position and colour.
const KindFace hostIoFaces::sidechainInput = faceWithBody (paintOutputMeters, addOutputRegions);
const KindFace hostIoFaces::multiOut = faceWithBody (paintMultiOutMeters, addMultiOutRegions);
} // namespace nodewharf
