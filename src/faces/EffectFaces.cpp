#include "faces/EffectFaces.h"

#include "catalogue/entries/EffectIndexes.h"
#include "faces/EffectTraces.h"
#include "faces/FaceAnalysers.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/SpectrumPainters.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"

namespace nodewharf
{
namespace
{
/** The spectra keep the margins of a display's contents. */
constexpr float contentInsetX = 7.0f, contentInsetY = 6.0f;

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
    const auto windowMode = pitchShifterWindowMode (m.values[mode]);
    if (windowMode != 0
        && pitchShifterWindow (windowMode, prev, isLivePresent (prev, c, true))
               != pitchShifterWindow (windowMode, cur, isLivePresent (cur, c, false)))
        out.add (getControlValueBoxBounds (kind::pitchShifter, mode));
    return true;
}
} // namespace

const KindFace effectFaces::frequencyShifter = faceWithBody (paintShifterBody, addNoRepaintRegions);
const KindFace effectFaces::pitchShifter = faceWithBody (paintShifterBody, addPitchShifterRegions);
} // namespace nodewharf

namespace nodewharf
{
const KindFace effectFaces::waveshaper = makeEffectTraceFace (false);
const KindFace effectFaces::phaser = makeEffectTraceFace (false);
const KindFace effectFaces::flanger = makeEffectTraceFace (false);
const KindFace effectFaces::decimator = makeEffectTraceFace (true);
const KindFace effectFaces::ringModulator = makeEffectTraceFace (true);
} // namespace nodewharf
