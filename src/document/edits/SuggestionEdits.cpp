/*
 * Turns suggestions for a patch (a starter patch, extra cables, or a connection with the modules
 * it lacks) into edits of the live document. Connection suggestions are worked out on a copy of
 * the patch: missing modules are appended, cables applied, the result validated, and the
 * difference from the live patch recorded as a plan. Applying runs that planning again and goes
 * ahead only when the new plan equals the previewed one. Every apply path holds the lock from its
 * checks through the edit, and reports failure as a text, with an empty string meaning success.
 */
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"
#include "document/WiringSuggestions.h"

#include <cmath>

namespace nodewharf
{
namespace
{
const char* const starterChangedText = "The patch changed. Preview the starter patch again.";
const char* const wiringChangedText = "The patch changed. Preview the wiring again.";
const char* const connectionChangedText = "The patch changed. Select the connection again.";
const char* const noRoomText = "There is no room in this patch for the suggested modules.";

constexpr float suggestionGap = 16.0f;

/** Creates a module of `kind` at the free spot nearest to `near` in `planned`; its id, or 0 when the patch is
    full or has no room there. */
int32_t createSuggestedModule (Patch& planned, Kind kind, juce::Point<float> near)
{
    // Both refusals come before anything is appended, so a return of 0 leaves the planned patch as
    // it was. Callers use 0 as the id of a module that does not exist.
    if (planned.modules.size() >= (size_t) maxModules)
        return 0;
    const auto spot = findFreeModulePosition (planned, kind, near);
    if (! spot.has_value())
        return 0;

    const auto id = smallestFreeModuleId (planned);
    // The new module goes at the end of the list. fillPlan finds the additions by position, so
    // they must stay behind the live modules.
    planned.modules.push_back (makeModuleRecord (kind, id, *spot));
    return id;
}

// An id alone does not identify a module, because createSuggestedModule hands out the smallest
// free one: delete module 3 and the next module may be 3 again. The instance token tells the two
// apart. The kind is compared only when one is given.
bool moduleMatches (const Patch& patch, int32_t id, uint64_t token, std::optional<Kind> kind = std::nullopt)
{
    const auto* module = findModuleById (patch, id);
    return module != nullptr && module->instanceToken == token
           && (! kind.has_value() || module->kind == *kind);
}

// The request is left out of the comparison, and an added module counts as equal by id, kind and
// position alone. Positions are compared exactly, which works because both plans come from the
// same calculation on the same patch.
bool plansEqual (const WiringPlan& a, const WiringPlan& b)
{
    if (a.cablesToAdd != b.cablesToAdd || a.cablesSharingInputs != b.cablesSharingInputs
        || a.touchedModules != b.touchedModules || a.modulesToAdd.size() != b.modulesToAdd.size())
        return false;

    for (size_t i = 0; i < a.modulesToAdd.size(); ++i)
    {
        const auto &x = a.modulesToAdd[i], &y = b.modulesToAdd[i];
        if (x.id != y.id || x.kind != y.kind || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

/** What the planned cables change in the live patch. */
void fillPlan (const Patch& live, const Patch& planned, const std::vector<CableRecord>& cables,
               WiringPlan& plan)
{
    // Relies on the planned patch starting with the live modules in their live order. With 5 live
    // and 7 planned modules, the last two are the additions.
    const auto firstNew = planned.modules.begin() + (std::ptrdiff_t) live.modules.size();
    plan.modulesToAdd.assign (firstNew, planned.modules.end());

    const auto touch = [&] (int32_t id)
    {
        // Modules that exist only in the planned patch are not found here and get no token; they
        // are listed in modulesToAdd instead.
        if (const auto* module = findModuleById (live, id))
            plan.touchedModules[id] = module->instanceToken;
    };

    for (auto& cable : cables)
    {
        touch (cable.from.moduleId);
        touch (cable.to.moduleId);
        for (auto& existing : live.cables)
        {
            // Looks for live cables that already end at the input the planned cable uses. If 1
            // feeds an input of 2 and the plan connects 3 to that same input, the cable from 1 is
            // listed as sharing it, and module 1 counts as touched although no new cable reaches
            // it.
            if (existing.to != cable.to)
                continue;
            plan.cablesSharingInputs.push_back (existing);
            touch (existing.from.moduleId);
        }

        const auto present = std::any_of (live.cables.begin(), live.cables.end(),
                                          [&] (const CableRecord& c) { return c.joinsSameSockets (cable); });
        // A connection that already exists is not an addition, so a plan can succeed with nothing
        // in cablesToAdd.
        if (! present)
            plan.cablesToAdd.push_back (cable);
    }
}

juce::String addCables (Patch& planned, const std::vector<CableRecord>& cables)
{
    // Stops at the first cable that is refused, which leaves the earlier ones in the planned
    // patch. That patch is a working copy, so callers must drop it on an error.
    for (auto& cable : cables)
        if (auto error = applyCableChange (planned, cable, std::nullopt); error.isNotEmpty())
            return error;
    return validatePatch (planned);
}
} // namespace

void PatchDocument::makeStarterPatch (Patch& out) const
{
    if (effectEdition)
    {
        out = makeDefaultEffectPatch();
        return;
    }

    enum Id : int32_t
    {
        midiIn = 1,
        oscillator,
        envelope,
        amplifier,
        output
    };

    Patch patch;
    patch.modules = {
        makeModuleRecord (kind::midi, midiIn, { 0, 192 }),
        makeModuleRecord (kind::oscillator, oscillator, { 384, 0 }),
        makeModuleRecord (kind::adsr, envelope, { 128, 640 }),
        makeModuleRecord (kind::vca, amplifier, { 800, 128 }),
        makeModuleRecord (kind::output, output, { 1168, 192 }),
    };
    // The indexes follow the list above: 0 is the MIDI module and 2 the envelope. Reordering the
    // list without changing them would write these settings into other modules.
    patch.modules[0].voiceMode = 1;
    auto& shape = patch.modules[2].values;
    shape[adsrModule::attack] = 0.01f;
    shape[adsrModule::decay] = 0.24f;
    shape[adsrModule::sustain] = 0.7f;
    shape[adsrModule::release] = 0.22f;

    VoiceModules voice;
    voice.noteSource = midiIn;
    voice.notePort = midiInModule::note;
    voice.gatePort = midiInModule::gate;
    voice.oscillator = oscillator;
    voice.envelope = envelope;
    voice.amplifier = amplifier;
    voice.output = output;
    patch.cables = makeVoiceCables (voice);
    out = std::move (patch);
}

juce::String PatchDocument::applyStarterPatch (CanvasView view, int64_t expectedGeneration)
{
    const juce::ScopedLock sl (lock);
    // A starter patch goes only into an empty patch that has not changed since the preview. NaN or
    // infinite view values are refused too, since the edit would store them in the document.
    if (! state.patch.modules.empty() || expectedGeneration != generation.load()
        || ! std::isfinite (view.panX) || ! std::isfinite (view.panY) || ! std::isfinite (view.zoom))
        return starterChangedText;

    auto starter = std::make_shared<Patch>();
    makeStarterPatch (*starter);
    edit (
        [starter, view] (DocumentState& s)
        {
            // Only modules, cables and the view are replaced; other fields of the patch stay. The
            // contents are moved out of the shared starter, so this function can do its work only
            // once.
            s.patch.modules = std::move (starter->modules);
            s.patch.cables = std::move (starter->cables);
            s.panX = view.panX;
            s.panY = view.panY;
            s.zoom = view.zoom;
        },
        1, 0);
    return {};
}

juce::String PatchDocument::applyWiringSuggestion (const std::vector<CableRecord>& previewed,
                                                   int64_t expectedGeneration)
{
    const juce::ScopedLock sl (lock);
    if (previewed.empty() || expectedGeneration != generation.load()
        || suggestWiring (state.patch) != previewed)
        return wiringChangedText;

    auto wired = state.patch.cables;
    wired.insert (wired.end(), previewed.begin(), previewed.end());
    {
        // Validation runs on a scratch copy with the old and new cables together, so a refusal
        // leaves the document unchanged.
        auto trial = state.patch;
        trial.cables = wired;
        if (auto error = validatePatch (trial); error.isNotEmpty())
            return error;
    }

    edit ([cables = std::move (wired)] (DocumentState& s) { s.patch.cables = cables; }, 1, 0);
    return {};
}

juce::String PatchDocument::planConnectionSuggestion (const SuggestionChoice& request, Patch& planned,
                                                      WiringPlan& plan)
{
    const juce::ScopedLock sl (lock);
    const auto& live = state.patch;
    // Clears the request inside the plan as well, so the request passed in must not be a reference
    // into this same plan. After any error the plan stays empty.
    plan = {};
    std::vector<CableRecord> cables;

    if (const auto* voice = std::get_if<VoiceSuggestion> (&request))
    {
        const auto* source = findModuleById (live, voice->moduleId);
        if (source == nullptr || source->instanceToken != voice->instanceToken
            || voice->generation != generation.load()
            || ! (isSoundSourceKind (source->kind) || isNoteSourceKind (source->kind)))
            return connectionChangedText;

        auto modules = live.findVoiceModules (*source);
        planned = live;
        const auto s = getModuleRectangle (*source);
        const auto createIfMissing = [&] (int32_t& id, Kind k, juce::Point<float> near)
        {
            // A part the voice already has keeps its id and place; only an id of 0 leads to a new
            // module.
            if (id == 0)
                id = createSuggestedModule (planned, k, near);
            return id != 0;
        };
        const auto rectangleOf = [&] (int32_t id)
        { return getModuleRectangle (*findModuleById (planned, id)); };

        // Leaves room for the whole MIDI body plus the gap on the left. With the source at x 384
        // and a body 200 wide, the search starts at 384 - 16 - 200 = 168.
        const auto midiX = s.getX() - suggestionGap - (float) getModuleBodySize (kind::midi).width;
        if (! createIfMissing (modules.oscillator, kind::oscillator,
                               { s.getRight() + suggestionGap, s.getY() })
            || ! createIfMissing (modules.noteSource, kind::midi, { midiX, s.getY() })
            || ! createIfMissing (modules.envelope, kind::adsr, { s.getX(), s.getBottom() + suggestionGap }))
            return noRoomText;

        // The chain is placed from left to right, since each step needs the rectangle of the
        // module before it, whether found or just created.
        const auto o = rectangleOf (modules.oscillator);
        if (! createIfMissing (modules.amplifier, kind::vca, { o.getRight() + suggestionGap, o.getY() }))
            return noRoomText;
        const auto a = rectangleOf (modules.amplifier);
        if (! createIfMissing (modules.output, kind::output, { a.getRight() + suggestionGap, a.getY() }))
            return noRoomText;

        cables = makeVoiceCables (modules);
    }
    else if (const auto* connection = std::get_if<ConnectionSuggestion> (&request))
    {
        const auto* anchor = findModuleById (live, connection->anchorModuleId);
        const auto endpointValid = [&] (const SuggestedEndpoint& end)
        {
            if (end.moduleId != 0)
                return moduleMatches (live, end.moduleId, end.instanceToken, end.kind);

            // A module to create is stale once one of its kind exists where the help would use it.
            const bool anchorIsSound = isSoundSourceKind (anchor->kind);
            // Around a sound source, only a module of that kind within the near gap blocks
            // creating another. For other anchors, one anywhere in the patch does.
            const auto inTheWay = [&] (const ModuleRecord& m) {
                return m.kind == end.kind
                       && (! anchorIsSound || m.gapSquaredTo (*anchor) <= suggestionNearGapSquared);
            };
            return std::none_of (live.modules.begin(), live.modules.end(), inTheWay);
        };
        // The anchor's null test must stay ahead of the endpoint checks, because endpointValid
        // reads the anchor for a module still to be created.
        if (connection->generation != generation.load() || anchor == nullptr
            || anchor->instanceToken != connection->anchorToken || ! endpointValid (connection->source)
            || ! endpointValid (connection->target))
            return connectionChangedText;

        planned = live;
        // The instrument takes audio only through its sidechain input.
        const auto creatable = [this] (Kind k) { return effectEdition || k != kind::audioInput; };

        auto sourceId = connection->source.moduleId;
        auto targetId = connection->target.moduleId;
        if (sourceId == 0)
        {
            // A new source goes to the left of the target if that exists, otherwise of the anchor.
            // With the reference at x 500 and a width of 200, the search starts at 500 - 216 =
            // 284.
            const auto& reference = *findModuleById (planned, targetId != 0 ? targetId : anchor->id);
            const auto width = scaledModuleSize (connection->source.kind).width;
            // A kind that may not be created leaves the id at 0 and ends in the same refusal as a
            // full patch.
            if (creatable (connection->source.kind))
                sourceId = createSuggestedModule (planned, connection->source.kind,
                                                  { reference.x - (width + suggestionGap), reference.y });
            if (sourceId == 0)
                return noRoomText;
        }
        if (targetId == 0)
        {
            // The source id is settled by now, so a new target can be placed against it even when
            // both ends are new.
            const auto s = getModuleRectangle (*findModuleById (planned, sourceId));
            if (creatable (connection->target.kind))
                targetId = createSuggestedModule (planned, connection->target.kind,
                                                  { s.getRight() + suggestionGap, s.getY() });
            if (targetId == 0)
                return noRoomText;
        }

        cables.push_back (makeCable (sourceId, connection->source.port, targetId, connection->target.port));
        if (const auto& second = connection->secondPorts)
            cables.push_back (makeCable (sourceId, second->sourcePort2, targetId, second->targetPort2));
    }
    else
    {
        return connectionChangedText;
    }

    if (auto error = addCables (planned, cables); error.isNotEmpty())
        return error;

    // The request is stored only on success. Applying the plan later starts from it, including the
    // generation it was made for.
    plan.request = request;
    fillPlan (live, planned, cables, plan);
    return {};
}

juce::String PatchDocument::previewConnectionSuggestion (const SuggestionChoice& request, WiringPlan& plan)
{
    Patch planned;
    return planConnectionSuggestion (request, planned, plan);
}

juce::String PatchDocument::applyConnectionSuggestion (const WiringPlan& previewed)
{
    // Planning takes the same lock again, which works because a JUCE critical section can be
    // re-entered by its own thread.
    const juce::ScopedLock sl (lock);
    auto planned = std::make_shared<Patch>();
    WiringPlan plan;
    if (auto error = planConnectionSuggestion (previewed.request, *planned, plan); error.isNotEmpty())
        return error;
    if (! plansEqual (plan, previewed))
        return connectionChangedText;

    // When all the cables are already there, this returns success without making an edit.
    // Otherwise the freshly planned patch replaces the live one as a whole, so modules and cables
    // arrive in one edit.
    if (planned->cables != state.patch.cables)
        edit ([planned] (DocumentState& s) { s.patch = std::move (*planned); }, 1, 0);
    return {};
}
} // namespace nodewharf
