/*
 * Each effect here gets a body painter and, for most, a test that compares two snapshots and adds
 * a region when its picture would change. The painters and tests for the Diode and Chorus derive
 * their quantities the same way, so a change to one has to be made in the other or the display
 * goes stale or repaints for nothing. The file ends by joining these functions into constant
 * faces. Five more faces are drawn elsewhere and only chosen here by a flag.
 */
#include "faces/EffectFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "dsp/Rounding.h"
#include "faces/EffectTraces.h"
#include "faces/FaceAnalysers.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/SpectrumPainters.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** The spectra keep the margins of a display's contents. */
constexpr float contentInsetX = 7.0f, contentInsetY = 6.0f;

// Serves both shifters: the kind selects the display bounds and is passed on to the painter.
// Without analysers the set stays null, and the spectrum painter is called all the same.
void paintShifterBody (juce::Graphics& g, const FaceContext& face)
{
    const auto k = face.module.kind;
    auto* set = face.analysers != nullptr ? face.analysers->setOf (face.module.id) : nullptr;
    paintShifterSpectrumFace (g, getDisplayBounds (k).reduced (contentInsetX, contentInsetY), k, set);
}

/** The spectra repaint by the analyser step; the latency under the mode switch when the window moves. */
bool addPitchShifterRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                             const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace pitchShifterModule;
    // The mode comes from the record and is used for both snapshots, so this test sees the window
    // move but not the mode itself change. Mode 0 adds no region.
    const auto windowMode = pitchShifterWindowMode (m.values[mode]);
    if (windowMode != 0
        && pitchShifterWindow (windowMode, prev, isLivePresent (prev, c, true))
               != pitchShifterWindow (windowMode, cur, isLivePresent (cur, c, false)))
        out.add (getControlValueBoxBounds (kind::pitchShifter, mode));
    return true;
}

using Rect = juce::Rectangle<float>;
// The number of cells that full drive lights; the pitch, the lit count and the repaint test all
// rest on it.
constexpr int diodeCells = 32;
/** The Chorus's third mode sweeps with a sine, the others with a triangle. */
constexpr int sineChorusMode = 2;

// The descriptor is dereferenced directly, so the module's kind has to be one the catalogue knows.
juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

/** How hard the Diode drives, 0..1: its gain reduction while live, else none. */
float diodeDrive (const ModuleDisplaySnapshot& block, bool live)
{
    // A meter of 1 means no reduction and gives 0, while 0.75 gives 0.25. The clamp turns a meter
    // above 1 into 0, so the square root in the body never gets a negative number.
    return live ? juce::jlimit (0.0f, 1.0f, 1.0f - block.meterValue) : 0.0f;
}

// A drive of 0.25 lights 8 cells and 1 lights all 32. With the drive held to 0..1 the count cannot
// pass the strip's end.
int litDiodeCells (float drive)
{
    return (int) roundHalfEven ((float) diodeCells * drive);
}

/** The Diode's strip of cells, lit from the left as it drives, glowing red the harder it drives. */
void paintDiodeBody (juce::Graphics& g, const FaceContext& face)
{
    using namespace ui::facePalette::effectFaces;
    const float a = diodeDrive (face.snapshot, face.hasLiveData());
    const auto accent = accentOf (face.module);
    const auto box = getDisplayBounds (kind::diode).reduced (7.0f, 6.0f).reduced (5.0f, 3.0f);
    const auto strip = box.withSizeKeepingCentre (box.getWidth() - 12.0f, 20.0f);
    // The square root brings the heat in early, the square used for the outline brings it in late:
    // at a drive of 0.25 the glow is half way to hot, the outline only about 5 percent.
    const auto glow = accent.interpolatedWith (diodeHot, std::sqrt (a));
    g.setColour (diodeBox);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (ui::palette::tabFill.interpolatedWith (diodeHot, 0.85f * a * a));
    g.drawRoundedRectangle (box, 5.0f, a * a + 1.0f);

    // Each pitch is a cell and the 2 unit gap after it. The last cell has no gap to its right, so
    // 2 is added to the width first and that cell ends flush with the strip.
    const float pitch = (strip.getWidth() + 2.0f) / (float) diodeCells;
    const int lit = litDiodeCells (a);
    const auto cell = [&] (int k)
    { return Rect (strip.getX() + (float) k * pitch, strip.getY(), pitch - 2.0f, strip.getHeight()); };
    g.setColour (diodeCell);
    for (int k = lit; k < diodeCells; ++k)
        g.fillRoundedRectangle (cell (k), 1.7f);
    // With nothing lit the gradient would start and end at the same point, so the body stops at
    // the dark cells.
    if (lit == 0)
        return;
    // The gradient spans the lit cells only, so its hottest colour falls at the last lit cell
    // however short the run is.
    juce::ColourGradient heat (accent.brighter (0.12f), strip.getX(), strip.getY(), glow,
                               strip.getX() + (float) lit * pitch, strip.getY(), false);
    heat.addColour (0.55, accent.interpolatedWith (glow, 0.28f));
    heat.addColour (0.85, accent.interpolatedWith (glow, 0.8f));
    g.setGradientFill (heat);
    for (int k = 0; k < lit; ++k)
        g.fillRoundedRectangle (cell (k), 1.7f);
}

bool addDiodeRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                      const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // The glow and the outline follow the drive in steps no finer than a colour's.
    const float before = diodeDrive (prev, isLivePresent (prev, c, true));
    // A snapshot that is not live has a drive of 0, so a module that goes dead while driving
    // counts as a drop and is repainted dark.
    const float now = diodeDrive (cur, isLivePresent (cur, c, false));
    // From 0.25 to 0.26 the lit count stays 8, but the colour step goes from 64 to 66 and the
    // display repaints. From 0.25 to 0.252 both stay put and nothing is added.
    if (litDiodeCells (before) != litDiodeCells (now)
        || juce::roundToInt (255.0f * before) != juce::roundToInt (255.0f * now))
        out.add (getDisplayBounds (m.kind));
    return true;
}

/** The Chorus's two delay sweeps: the second voice's triangle half a cycle behind, under the first. */
void paintChorusBody (juce::Graphics& g, const FaceContext& face)
{
    const auto r = getDisplayBounds (kind::chorus).reduced (0.5f, 6.0f).reduced (0.0f, 2.0f);
    const int mode = roundedValue (face.module.values[chorusModule::mode]);
    // Without live data the sweeps rest at position 0.
    const float p = face.hasLiveData() ? face.snapshot.position : 0.0f;
    const auto accent = accentOf (face.module);
    g.setColour (ui::palette::tabFill);
    g.fillRect (Rect (r.getX(), r.getCentreY(), r.getWidth(), 1.0f));
    const juce::PathStrokeType stroke (1.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // Only shape and phase differ between calls, so the voices share one scale and one centre.
    const auto wave = [&] (int shape, float phase)
    { return buildLfoWavePath (r, shape, 2, 0.5f, phase, 1.0f, 0.42f, 0.0f, 1.0f); };
    if (mode != sineChorusMode)
    {
        g.setColour (accent.withAlpha (0.45f));
        g.strokePath (wave (LfoShape::triangle, p + 0.5f), stroke);
    }
    g.setColour (accent);
    g.strokePath (mode == sineChorusMode ? wave (LfoShape::sine, p - 0.25f) : wave (LfoShape::triangle, p),
                  stroke);
}

bool addChorusRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Position counts only while live, since the body ignores it otherwise; the first test covers
    // the change between live and idle.
    if (liveStateChanged (prev, cur, c) || (c.live && prev.position != cur.position))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

const KindFace effectFaces::diode = faceWithBody (paintDiodeBody, addDiodeRegions);
const KindFace effectFaces::chorus = faceWithBody (paintChorusBody, addChorusRegions);
// Adds no regions of its own: its picture is the spectrum, which repaints by the analyser step.
const KindFace effectFaces::frequencyShifter = faceWithBody (paintShifterBody, addNoRepaintRegions);
const KindFace effectFaces::pitchShifter = faceWithBody (paintShifterBody, addPitchShifterRegions);
} // namespace nodewharf

namespace nodewharf
{
// The flag has to suit the kind. With false, a kind the picture painter does not know is drawn as
// a Phaser; with true, one the signal painter does not know gets only a centre line.
const KindFace effectFaces::waveshaper = makeEffectTraceFace (false);
const KindFace effectFaces::phaser = makeEffectTraceFace (false);
const KindFace effectFaces::flanger = makeEffectTraceFace (false);
const KindFace effectFaces::decimator = makeEffectTraceFace (true);
const KindFace effectFaces::ringModulator = makeEffectTraceFace (true);
} // namespace nodewharf
