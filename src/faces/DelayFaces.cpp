/*
 * Gives four delay modules their faces. Three pair a paint function with a function that adds the
 * regions to repaint when one snapshot follows another; the fourth comes whole from
 * makeEffectTraceFace. The two halves of a pair depend on each other: whatever the painter reads
 * from live data, the region function has to compare, or a change stays on screen unpainted.
 * Nothing is kept here between calls.
 */
#include "faces/DelayFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "faces/EffectTraces.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceGrains.h"
#include "faces/FaceRepaint.h"
#include "faces/RelayGrainFaces.h"
#include "faces/TapeMachinePicture.h"
#include "faces/model/PanelGeometry.h"

namespace nodewharf
{
namespace
{
void paintEchoFace (juce::Graphics& g, const FaceContext& face)
{
    const auto accent = juce::Colour (findModuleDescriptor (face.module.kind)->colour);
    paintTapeEchoFace (g, getDisplayBounds (face.module.kind), accent,
                       face.hasLiveData() ? face.snapshot.position : 0.0f,
                       face.caches != nullptr ? &face.caches->tapeMachinePictures() : nullptr);
}

// Compares the positions as they are painted: a display that isn't live counts as 0, just as in
// paintEchoFace. Going live at 0.3 repaints both reels, going live at 0 adds nothing.
bool addEchoRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                     const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Only the flanges move.
    const bool before = isLivePresent (prev, c, true), now = isLivePresent (cur, c, false);
    if ((before ? prev.position : 0.0f) != (now ? cur.position : 0.0f))
        for (const auto centre : { leftReelCentre, rightReelCentre })
            out.add (getTapeMachineReelBounds (getDisplayBounds (m.kind), centre));
    return true;
}
} // namespace

const KindFace delayFaces::echo = []
{
    auto face = faceWithBody (paintEchoFace);
    face.addRepaintRegions = addEchoRegions;
    return face;
}();

const KindFace delayFaces::tapEcho = makeEffectTraceFace (false);
namespace
{
/** The two displays keep a margin of 2 inside the display frame. */
constexpr float relayInset = 2.0f;

void paintPitchRelayBody (juce::Graphics& g, const FaceContext& face)
{
    // A snapshot that carries another module's id is handed on too, but flagged as not live.
    const bool live = face.hasLiveData() && face.snapshot.moduleId == face.module.id;
    paintPitchRelayFace (g, getDisplayBounds (kind::pitchRelay).reduced (relayInset), face.snapshot, live);
}

bool addPitchRelayRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                           const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Differing histories count only while the context is live; otherwise only a change of the
    // live state itself repaints.
    if (liveStateChanged (prev, cur, c)
        || (c.live && (prev.historyA != cur.historyA || prev.historyB != cur.historyB)))
        out.add (getDisplayBounds (m.kind));
    return true;
}

void paintGranularFxBody (juce::Graphics& g, const FaceContext& face)
{
    // The grains stay null without a grain store, without live data, without a state for this
    // module or when that state holds another module's grains.
    const auto* state =
        face.grains != nullptr && face.hasLiveData() ? face.grains->stateOf (face.module.id) : nullptr;
    const auto* grains =
        state != nullptr && state->grains.moduleId == face.module.id ? &state->grains : nullptr;
    paintGranularFxFace (g, getDisplayBounds (kind::granularFx), face.module, grains);
}

bool addGranularFxRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                           const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    if (liveStateChanged (prev, cur, c) || c.grainsChanged)
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

const KindFace delayFaces::pitchRelay = faceWithBody (paintPitchRelayBody, addPitchRelayRegions);
const KindFace delayFaces::granularFx = faceWithBody (paintGranularFxBody, addGranularFxRegions);
} // namespace nodewharf
