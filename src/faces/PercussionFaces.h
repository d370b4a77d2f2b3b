#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <vector>

namespace nodewharf
{
// The drum faces: a picture of the hit the settings produce, rendered offline by the module's own voice, a
// playhead across it while the engine plays a hit, and the tap pads. Panel units; message thread.
namespace percussionFaces
{
extern const KindFace drum;
} // namespace percussionFaces

/** The rendered picture of one drum module's voices (Tinware: closed and open), kept until its parameters
    change. */
struct DrumPreviewCache
{
    static constexpr int binCount = 256;

    std::array<float, 6> params {};
    /** Each voice's picture in unit coordinates: x 0..1, y -1..1, negative up. */
    std::array<juce::Path, 2> paths;
    /** Each voice's rendered length, seconds. */
    std::array<float, 2> durations {};
    Kind kind = 0;
    bool valid = false;
    /** Parameter 5 as last rendered: the picture's amplitude scale. */
    float level = 0.0f;
    std::array<std::array<float, binCount>, 2> minBins {}, maxBins {};
};

/** The voices of a drum kind: two for Tinware, else one. */
int drumVoiceCount (Kind kind);

/** Renders the picture again when the module's kind or one of its parameters 0..5 changed since the last
    render: the voice run at 48 kHz for its decay (at least 256 samples). Allocates. */
void renderDrumHitPreview (DrumPreviewCache& cache, const ModuleRecord& module);

/** The drum's display: the picture panel with its playhead while `live` and the pads, `pressedPad` drawn at
    full activity; -1 for none. */
void paintDrumFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                    bool live, const DrumPreviewCache& cache, int hoveredPad, int pressedPad);

/** The canvas's pictures of its drum modules, one per module id. Message thread. */
class DrumPreviews
{
public:
    /** The module's picture, rendered again when its parameters changed. */
    const DrumPreviewCache& previewFor (const ModuleRecord& module);

    /** Forgets the pictures of modules no longer in `modules`. */
    void retain (const std::vector<ModuleRecord>& modules);

private:
    std::map<int32_t, DrumPreviewCache> caches;
};
} // namespace nodewharf
