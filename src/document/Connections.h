#pragma once

#include "document/Patch.h"

#include <map>
#include <optional>

namespace nodewharf
{
/** How a cable that closes a feedback loop is completed: a Feedback Delay module inserted into it, or the
    cable itself made a one-sample feedback cable. Every value other than `feedbackCable` counts as
    `delayModule`. */
enum class FeedbackDelayPlacement
{
    delayModule = 0,
    feedbackCable = 1
};

/** What `PatchDocument::connect` saw when the cable it was asked for closed a loop: enough to prove later,
    when the user has chosen a placement, that nothing it rests on has changed. A plain value. */
struct FeedbackConnectRequest
{
    /** From the output to the input; the feedback flag taken over from the moved cable. */
    CableRecord cable;
    /** The existing cable whose end was dragged, when there was one. */
    std::optional<CableRecord> movedCable;
    /** The sources of every live cable into the cable's input, in cable order. */
    std::vector<SocketRef> targetSources;
    /** The document generation at that moment. */
    int64_t generation = 0;
    /** Module id to instance token of every module involved. */
    std::map<int32_t, uint64_t> moduleTokens;
};

/** Any thread. Adds `cable` to the patch, or with `movedCable` moves that cable's end: the moved cable is
    removed and `cable` appended unless the same two sockets are already joined. Nothing changes when the
    sockets are already joined and nothing was moved, or when the end was dropped where it started.
    "" on success, or "The original connection changed while dragging." when `movedCable` is not in the
    patch. */
juce::String applyCableChange (Patch& patch, const CableRecord& cable,
                               const std::optional<CableRecord>& movedCable);

/** Any thread. The sources of every cable into `input`, in cable order. */
std::vector<SocketRef> cableSourcesIntoSocket (const Patch& patch, const SocketRef& input);

/** Any thread. Where a Feedback Delay inserted before an input of `target` goes: centred 16 units below it
    on the grid, or the nearest free spot to that. */
juce::Point<float> feedbackDelayPosition (const Patch& patch, const ModuleRecord& target);
} // namespace nodewharf
