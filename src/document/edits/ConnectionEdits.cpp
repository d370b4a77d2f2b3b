/*
 * Adds or moves a cable, and offers a second step for a cable that would close a loop. `connect`
 * tries the change on a copy of the patch and commits the copy only if it validates. When the
 * change closes a loop, it also fills a request with what it saw: the cable, the sources of the
 * target socket, the generation and the tokens of the modules involved. connectWithFeedbackDelay
 * takes that request, refuses it if the patch has moved on, and repeats the change with a feedback
 * cable or an inserted delay.
 */
#include "catalogue/entries/DelayIndexes.h"
#include "document/AutoPatchPlanning.h"
#include "document/DefaultPatches.h"
#include "document/ModulePlacement.h"
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"

namespace nodewharf
{
namespace
{
const char* const feedbackChangedText = "The feedback path changed. Patch the cable again.";
const char* const noRoomForDelayText = "There is no room in this patch for a Feedback Delay and its cables.";

// The inserted Feedback Delay: a one-sample delay at 0% level.
constexpr float timeUnitSamples = 1.0f;

// A module met twice keeps its first entry, and a missing one gets none.
void addToken (const Patch& patch, int32_t moduleId, std::map<int32_t, uint64_t>& tokens)
{
    if (tokens.count (moduleId) != 0)
        return;
    if (const auto* module = findModuleById (patch, moduleId))
        tokens.emplace (moduleId, module->instanceToken);
}
} // namespace

// Returns an empty string on success or when the cables stay as they are. `a` and `b` are swapped
// in place if given input first, so the caller's references change too.
juce::String PatchDocument::connect (SocketRef& a, SocketRef& b, const std::optional<CableRecord>& movedCable,
                                     FeedbackConnectRequest* request)
{
    const juce::ScopedLock sl (lock);
    // Emptied first, so after any return a filled request means that this very call closed a loop.
    if (request != nullptr)
        *request = {};
    if (! a.isOutput && b.isOutput)
        std::swap (a, b);

    auto copy = std::make_shared<Patch> (state.patch);
    // A moved cable keeps its feedback flag; a new one starts without it.
    const CableRecord cable { a, b, movedCable.has_value() && movedCable->feedback };
    if (auto error = applyCableChange (*copy, cable, movedCable); error.isNotEmpty())
        return error;
    if (copy->cables == state.patch.cables)
        return {};

    bool closesLoop = false;
    const auto error = validatePatch (*copy, &closesLoop);

    if (request != nullptr && closesLoop)
    {
        request->cable = cable;
        request->movedCable = movedCable;
        // Read from the live patch, before the change, because connectWithFeedbackDelay compares
        // them with the live patch again.
        request->targetSources = cableSourcesIntoSocket (state.patch, b);
        request->generation = generation.load();
        addToken (state.patch, a.moduleId, request->moduleTokens);
        addToken (state.patch, b.moduleId, request->moduleTokens);
        for (auto& source : request->targetSources)
            addToken (state.patch, source.moduleId, request->moduleTokens);
        if (movedCable.has_value())
        {
            addToken (state.patch, movedCable->from.moduleId, request->moduleTokens);
            addToken (state.patch, movedCable->to.moduleId, request->moduleTokens);
        }
    }

    // The lambda moves the patch out of the shared copy, so the copy must not be read afterwards.
    if (error.isEmpty())
        edit ([copy] (DocumentState& s) { s.patch = std::move (*copy); }, 1, 0);
    return error;
}

juce::String PatchDocument::connectWithFeedbackDelay (const FeedbackConnectRequest& request,
                                                      FeedbackDelayPlacement placement)
{
    const juce::ScopedLock sl (lock);
    const auto& live = state.patch;
    const auto* target = findModuleById (live, request.cable.to.moduleId);

    const auto tokensHold =
        std::all_of (request.moduleTokens.begin(), request.moduleTokens.end(),
                     [&] (const auto& entry)
                     {
                         const auto* module = findModuleById (live, entry.first);
                         return module != nullptr && module->instanceToken == entry.second;
                     });
    // All of these must match what `connect` recorded; otherwise the user would confirm a loop
    // other than the one shown.
    if (request.generation != generation.load() || target == nullptr
        || cableSourcesIntoSocket (live, request.cable.to) != request.targetSources || ! tokensHold)
        return feedbackChangedText;

    auto copy = std::make_shared<Patch> (live);
    if (auto error = applyCableChange (*copy, request.cable, request.movedCable); error.isNotEmpty())
        return error;

    bool closesLoop = false;
    const auto verdict = validatePatch (*copy, &closesLoop);
    // A change that no longer closes a loop needs no delay, so it is not committed here, even when
    // it is valid.
    if (! closesLoop)
        return verdict.isNotEmpty() ? verdict : juce::String (feedbackChangedText);

    if (placement == FeedbackDelayPlacement::feedbackCable)
    {
        // Takes the last cable in the list to be the one just applied.
        copy->cables.back().feedback = true;
    }
    else
    {
        // The copy already holds the requested cable at this point, so a patch that this cable
        // fills to the limit has no room for the delay.
        if (copy->modules.size() >= (size_t) maxModules || copy->cables.size() >= (size_t) maxCables)
            return noRoomForDelayText;

        const auto id = smallestFreeModuleId (*copy);
        auto delay = makeModuleRecord (kind::feedbackDelay, id, feedbackDelayPosition (*copy, *target));
        delay.values[feedbackDelayModule::level] = 0.0f;
        delay.values[feedbackDelayModule::timeSamples] = 1.0f;
        delay.values[feedbackDelayModule::timeUnit] = timeUnitSamples;
        // `target` points into the live patch, not the copy, so growing this list leaves it valid.
        copy->modules.push_back (delay);

        // Before a right-hand input the delay uses its R ports, else its L ports.
        const auto* port = target->getPortSpec (request.cable.to);
        const int32_t delayPort = port != nullptr && stereoSideOfPort (*port) == 2 ? 1 : 0;
        applyCablePlan (*copy, id, { { request.cable, delayPort, delayPort, true } });
    }

    // The finished copy is validated once more, and an error leaves the live patch untouched.
    const auto error = validatePatch (*copy);
    if (error.isEmpty())
        edit ([copy] (DocumentState& s) { s.patch = std::move (*copy); }, 1, 0);
    return error;
}
} // namespace nodewharf
