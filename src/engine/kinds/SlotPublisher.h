#pragma once

#include "engine/render/BlockRenderPass.h"

namespace nodewharf
{
/** One module's publication into its display slot at block end, as the kinds' publishers see it: the
    module's voice-0 record, the voice whose values the face shows with its processing state, the slot, the
    block's decay coefficients and the block being rendered. The renderer has already written what every
    kind publishes alike (rings, output meters, header, and for a shown face its display values, outputs,
    voice rows and peaks); a kind's publisher adds the rest. Audio thread; lives for one call. */
struct SlotPublisher
{
    BlockRenderPass& pass;
    RuntimeModule& first;
    /** The voice the face shows. */
    RuntimeModule& shown;
    /** Its processing state; null when it has none. */
    GraphEngine::Runtime* state = nullptr;
    DisplaySlot& slot;
    /** The slot held this module in the block before, and this is not a first-copy block either. */
    bool sameModule = false;
    bool continuing = false;
    /** Per-block factors: held peaks, mean squares rising and falling, and the display peak lists. */
    double peakDecay = 0.0, attack = 0.0, release = 0.0, listDecay = 0.0;

    /** The face's body is shown and its voice has a processing state: the slot gets the face's values. */
    bool facePublished() const noexcept { return first.displayRequested && state != nullptr; }

    /** Voice `v` of the module (0 .. voice count - 1). */
    RuntimeModule& voice (int v) const noexcept
    {
        return pass.graph->entries[(size_t) (first.firstRecordIndex + v)];
    }
};

// What kinds of several families publish alike. Audio thread; each writes only while `facePublished`.

/** The words of a face: status (the stage word), note (the state's note plus the first parameter rounded),
    phase (the display position), level (output 0), envelope (the level word) and reduction. */
void publishStandardWords (SlotPublisher& p) noexcept;
/** The standard words but the status. */
void publishStandardValues (SlotPublisher& p) noexcept;
/** The state's eight display scalars. */
void publishDisplayScalars (SlotPublisher& p) noexcept;
/** The two level histories, oldest first. */
void publishLevelHistories (SlotPublisher& p) noexcept;
/** The display phase in place of the display position. */
void publishDisplayPhase (SlotPublisher& p) noexcept;

// The publishers of kinds whose family needs none of its own (yet): the parts above, in that order.

void publishStandardSlot (SlotPublisher& p) noexcept;
void publishScalarSlot (SlotPublisher& p) noexcept;
void publishHistorySlot (SlotPublisher& p) noexcept;
void publishScalarHistorySlot (SlotPublisher& p) noexcept;

/** The voice a face shows by default: voice 0 of a single voice, else the newest voice. */
int newestShownVoice (const GraphEngine& engine, const RuntimeModule& first) noexcept;

/** Audio thread, block start, for the voice-0 record `first` of a kind whose level histories only feed its
    face: when the face was shown in the block before and is not now, every voice's histories start again. */
inline void restartHiddenLevelHistories (RuntimeModule& first, BlockRenderPass& pass) noexcept
{
    if (first.voiceIndex != 0 || ! first.displayWasRequested || first.displayRequested)
        return;
    for (int v = 0; v < first.voiceCount; ++v)
        if (auto* voiceState =
                pass.graph->entries[(size_t) (first.firstRecordIndex + v)].processingState.get())
        {
            auto& render = voiceState->render;
            render.historyA = {};
            render.historyB = {};
            render.historyPosition = render.historySamples = 0;
        }
}
} // namespace nodewharf
