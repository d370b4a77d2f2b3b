/*
 * Exercises the document's two-step suggestion flow: a preview or suggestion is worked out from
 * the current patch, then applied only if the patch still gives the same result. The fixture's
 * helpers build requests from the loaded document, reading instance tokens and the generation at
 * that moment, so a patch has to be loaded before a request for it is made. Refused calls are
 * wrapped in expectNoEdit, or checked by their message alone, and accepted ones in
 * expectOneUndoStep. An empty string means success. Expected cables and module ids depend on the
 * edition where the starter patch is used.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/EditChecks.h"
#include "document/ModuleGeometry.h"
#include "document/PatchValidation.h"
#include "document/WiringSuggestions.h"
#include "plugin/Edition.h"

namespace nodewharf
{
namespace
{
// Refusals are compared as whole strings, so a change of wording in the document has to be made
// here too.
const juce::String starterText = "The patch changed. Preview the starter patch again.";
const juce::String wiringText = "The patch changed. Preview the wiring again.";
const juce::String connectionText = "The patch changed. Select the connection again.";
const juce::String roomText = "There is no room in this patch for the suggested modules.";

class SuggestionEdits : public EditTest
{
protected:
    // Each test starts from an empty patch. Tests that need modules load their own patch over it.
    void SetUp() override { load ({}); }

    // Modules keep the order of the list, so modules[0] is the first entry whatever id it was
    // given. Tests rely on this when they index the patch after naming ids.
    static Patch modulesAt (std::initializer_list<std::tuple<Kind, int32_t, juce::Point<float>>> modules)
    {
        Patch patch;
        for (auto& [k, id, at] : modules)
            patch.modules.push_back (makeModuleRecord (k, id, at));
        return patch;
    }

    int64_t now() const { return document.getGeneration(); }
    juce::String starter (CanvasView view, int64_t generation)
    {
        return document.applyStarterPatch (view, generation);
    }
    juce::String wire (const std::vector<CableRecord>& cables, int64_t generation)
    {
        return document.applyWiringSuggestion (cables, generation);
    }

    // The token comes from the module now in the document, so the id must exist there and the
    // request must be built after the load it belongs to.
    VoiceSuggestion voiceFor (int32_t id) const { return { id, module (id).instanceToken, now() }; }

    // An endpoint with a real id and token stands for a module already in the patch. One with id 0
    // and token 0, as used further down, asks for a module to be created.
    SuggestedEndpoint existing (int32_t id, int32_t port) const
    {
        return { module (id).kind, id, port, module (id).instanceToken };
    }

    // The anchor has to be in the document already, because its token is looked up here. The
    // source or target may still be a module to create.
    ConnectionSuggestion connection (SuggestedEndpoint source, SuggestedEndpoint target, int32_t anchor) const
    {
        ConnectionSuggestion c;
        c.source = source;
        c.target = target;
        c.anchorModuleId = anchor;
        c.anchorToken = module (anchor).instanceToken;
        c.generation = now();
        return c;
    }
};

TEST_F (SuggestionEdits, StarterPatchIsAValidVoice)
{
    Patch starter;
    document.makeStarterPatch (starter);
    EXPECT_EQ (validatePatch (starter), juce::String());
    // The effect edition has its own starter, so the module positions and ids checked below apply
    // to the other edition alone.
    if (isEffectEdition)
    {
        EXPECT_EQ (starter.cables, makeDefaultEffectPatch().cables);
        return;
    }

    ASSERT_EQ (starter.modules.size(), 5u);
    EXPECT_EQ (starter.modules[0].voiceMode, 1);
    EXPECT_EQ (starter.modules[2].kind, kind::adsr);
    EXPECT_EQ (starter.modules[2].values[adsrModule::release], 0.22f);
    // Each cable reads source module, output, target module, input: cable (3, 0, 4, 1) runs from
    // output 0 of the envelope, id 3, to input 1 of module 4. The vectors are compared in order,
    // so the order in which the starter lists its cables matters as well.
    const std::vector<CableRecord> voice { cable (1, 0, 2, 0), cable (1, 1, 3, 0), cable (2, 0, 4, 0),
                                           cable (3, 0, 4, 1), cable (4, 0, 5, 0), cable (4, 1, 5, 1) };
    EXPECT_EQ (starter.cables, voice);
    EXPECT_TRUE (starter.isSuggestedWiringPresent (starter.modules[1])) << "the oscillator's whole voice";
    EXPECT_FALSE (starter.isSuggestedWiringPresent (starter.modules[0])) << "MIDI In is no voice source";
}

TEST_F (SuggestionEdits, ApplyStarterPatchOnlyToTheEmptyPatchOfItsGeneration)
{
    const auto generation = now();
    EXPECT_EQ (expectOneUndoStep ([&] { return starter ({ 10, 20, 0.8f }, generation); }), "");
    const auto state = document.copyState();
    Patch expected;
    document.makeStarterPatch (expected);
    EXPECT_EQ (state.patch.cables, expected.cables);
    EXPECT_EQ (state.patch.modules.size(), expected.modules.size());
    // The canvas view handed to the call becomes the document's pan and zoom along with the new
    // modules.
    EXPECT_EQ (juce::Point<float> (state.panX, state.panY), juce::Point<float> (10, 20));
    EXPECT_EQ (state.zoom, 0.8f);

    load ({});
    // The generation is read after this module is added, so the number passed is current and only
    // the patch no longer being empty can cause the refusal.
    document.addModule (kind::vca, { 0, 0 }, std::nullopt, 0, false);
    EXPECT_EQ (expectNoEdit (
                   [&] {
                       return starter ({ 0, 0, 1 }, now());
                   }),
               starterText)
        << "the user added a module, same generation";

    load ({});
    // Here the patch is empty and the view is valid, which leaves the old generation as the one
    // reason to refuse.
    EXPECT_EQ (expectNoEdit ([&] { return starter ({ 0, 0, 1 }, now() - 1); }), starterText);
    // A view with a NaN coordinate is refused with the same text and leaves the document unedited,
    // although the patch is empty and the generation current.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (expectNoEdit ([&] { return starter ({ 0, nan, 1 }, now()); }), starterText);
}

TEST_F (SuggestionEdits, WiringSuggestionAppliesOnlyAsPreviewed)
{
    const auto patch = modulesAt ({ { kind::oscillator, 1, { 0, 0 } },
                                    { kind::filter, 2, { 400, 0 } },
                                    { kind::output, 3, { 900, 0 } } });
    load (patch);
    // The preview is computed from a copy of the patch, outside the document. Applying it must
    // therefore compare these cables with what the document's own patch gives.
    const auto preview = suggestWiring (document.copyState().patch);
    ASSERT_FALSE (preview.empty());

    EXPECT_EQ (expectNoEdit ([&] { return wire ({}, now()); }), wiringText);
    EXPECT_EQ (expectNoEdit ([&] { return wire (preview, now() + 1); }), wiringText);
    auto reordered = preview;
    // The same cables in another order do not count as the preview, so callers have to pass the
    // list on exactly as they got it.
    std::reverse (reordered.begin(), reordered.end());
    EXPECT_EQ (expectNoEdit ([&] { return wire (reordered, now()); }), wiringText);

    EXPECT_EQ (expectOneUndoStep ([&] { return wire (preview, now()); }), "");
    EXPECT_EQ (document.copyState().patch.cables, preview);

    // With the filter moved past the output, the oscillator feeds the output directly.
    auto moved = patch;
    moved.modules[1].x = 2000;
    // Guards the check after it: if both layouts gave the same cables, a refusal would prove
    // nothing about the move.
    ASSERT_NE (suggestWiring (moved), preview);
    load (moved);
    EXPECT_EQ (wire (preview, now()), wiringText);
}

TEST_F (SuggestionEdits, VoiceModulesFarAndNear)
{
    // A MIDI In 600 units left of the oscillator is too far to reuse unless its NOTE already feeds it.
    auto patch = modulesAt ({ { kind::midi, 1, { 0, 0 } }, { kind::oscillator, 2, { 272 + 600, 0 } } });
    // An id of 0 means that no module was found.
    EXPECT_EQ (patch.findVoiceModules (patch.modules[1]).noteSource, 0);
    // Neither module moves, so the cable alone turns the result from 0 into 1: an existing
    // connection outweighs the distance.
    connect (patch, 1, midiInModule::note, 2, oscillatorModule::pitch);
    EXPECT_EQ (patch.findVoiceModules (patch.modules[1]).noteSource, 1);

    // An oscillator played by another note source is never taken.
    auto taken = modulesAt ({ { kind::stepSequencer, 1, { 0, 0 } },
                              { kind::randomNotes, 2, { 0, 600 } },
                              { kind::oscillator, 3, { 700, 0 } } });
    connect (taken, 1, stepSequencerModule::note, 3, oscillatorModule::pitch);
    EXPECT_EQ (taken.findVoiceModules (taken.modules[0]).oscillator, 3);
    EXPECT_EQ (taken.findVoiceModules (taken.modules[1]).oscillator, 0);
}

TEST_F (SuggestionEdits, VoiceForALoneOscillatorCreatesTheRest)
{
    load (modulesAt ({ { kind::oscillator, 1, { 1000, 0 } } }));
    WiringPlan preview;
    const auto request = voiceFor (1);
    // A preview fills the plan but must leave the document unedited.
    ASSERT_EQ (expectNoEdit ([&] { return document.previewConnectionSuggestion (request, preview); }), "");

    ASSERT_EQ (preview.modulesToAdd.size(), 4u);
    // New modules take the ids after the oscillator's 1, in this order: MIDI In 2, envelope 3,
    // amplifier 4, output 5.
    const Kind created[] = { kind::midi, kind::adsr, kind::vca, kind::output };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (preview.modulesToAdd[i].kind, created[i]);
        EXPECT_EQ (preview.modulesToAdd[i].id, (int32_t) i + 2);
    }
    EXPECT_LT (preview.modulesToAdd[0].x, 1000.0f) << "the MIDI In left of the oscillator";
    EXPECT_EQ (preview.cablesToAdd.size(), 6u);
    // Only modules that were in the patch before are recorded with their tokens. The four to be
    // created are not listed.
    EXPECT_EQ (preview.touchedModules, (std::map<int32_t, uint64_t> { { 1, module (1).instanceToken } }));

    EXPECT_EQ (expectOneUndoStep ([&] { return document.applyConnectionSuggestion (preview); }), "");
    const auto patch = document.copyState().patch;
    EXPECT_EQ (validatePatch (patch), juce::String());
    EXPECT_TRUE (patch.isSuggestedWiringPresent (patch.modules[0]));

    // Applied again: nothing to add, no undo step.
    load (patch);
    // The request is built anew because its token and generation must be those of the patch just
    // loaded. A plan with no cables is then accepted as success, unlike an empty list passed to
    // applyWiringSuggestion.
    WiringPlan again;
    ASSERT_EQ (document.previewConnectionSuggestion (voiceFor (1), again), "");
    EXPECT_TRUE (again.cablesToAdd.empty());
    EXPECT_EQ (expectNoEdit ([&] { return document.applyConnectionSuggestion (again); }), "");
}

TEST_F (SuggestionEdits, GranularVoiceHasSevenCables)
{
    load (modulesAt ({ { kind::granularOscillator, 1, { 1000, 0 } } }));
    WiringPlan plan;
    ASSERT_EQ (document.previewConnectionSuggestion (voiceFor (1), plan), "");
    ASSERT_EQ (plan.cablesToAdd.size(), 7u);
    // Module 4 is the amplifier, since ids are handed out as for the plain oscillator. The seventh
    // cable carries the second output of this oscillator.
    EXPECT_EQ (plan.cablesToAdd.back(), cable (1, 1, 4, 2)) << "output 1 into the amplifier's input 2";
}

TEST_F (SuggestionEdits, SuggestedWiringNeedsTheWholeVoice)
{
    Patch starter;
    document.makeStarterPatch (starter);
    if (isEffectEdition)
        return;

    auto partial = starter;
    partial.modules.erase (partial.modules.begin() + 2); // the envelope
    const auto touchesEnvelope = [] (const CableRecord& c)
    { return c.from.moduleId == 3 || c.to.moduleId == 3; };
    // Both cables of the envelope, (1, 1, 3, 0) and (3, 0, 4, 1), go with it, so four of six
    // remain and none points at a missing module.
    partial.cables.erase (std::remove_if (partial.cables.begin(), partial.cables.end(), touchesEnvelope),
                          partial.cables.end());
    EXPECT_FALSE (partial.isSuggestedWiringPresent (partial.modules[1]));

    auto unwired = starter;
    // Drops only the last cable, (4, 1, 5, 1). The amplifier still reaches the output through its
    // other cable, yet the wiring no longer counts as present.
    unwired.cables.pop_back();
    EXPECT_FALSE (unwired.isSuggestedWiringPresent (unwired.modules[1]));
}

TEST_F (SuggestionEdits, StaleAndRefusedConnectionSuggestions)
{
    load (modulesAt ({ { kind::oscillator, 1, { 0, 0 } }, { kind::filter, 2, { 600, 0 } } }));
    const auto request = connection (existing (1, 0), existing (2, 0), 1);
    WiringPlan preview;
    ASSERT_EQ (document.previewConnectionSuggestion (request, preview), "");
    EXPECT_EQ (preview.cablesToAdd, (std::vector<CableRecord> { cable (1, 0, 2, 0) }));

    auto stale = preview;
    // Only the token inside the request changes. The cables of the plan stay right, so the refusal
    // has to come from checking the anchor's identity.
    std::get<ConnectionSuggestion> (stale.request).anchorToken += 1000;
    EXPECT_EQ (expectNoEdit ([&] { return document.applyConnectionSuggestion (stale); }), connectionText)
        << "the anchor got a new instance token";

    auto tampered = preview;
    // The request stays valid here while the plan's content does not match it, so a check of the
    // request alone would let this through.
    tampered.cablesToAdd.clear();
    EXPECT_EQ (document.applyConnectionSuggestion (tampered), connectionText)
        << "the plan is not the preview";

    // Removes the last module, which is the filter with id 2 that the previewed cable ends at.
    document.edit ([] (DocumentState& s) { s.patch.modules.pop_back(); }, 1, 0);
    EXPECT_EQ (document.applyConnectionSuggestion (preview), connectionText) << "the target was deleted";

    // A default-constructed choice names no usable request and is answered with the ordinary
    // refusal.
    WiringPlan none;
    EXPECT_EQ (document.previewConnectionSuggestion (SuggestionChoice {}, none), connectionText);
}

TEST_F (SuggestionEdits, ConnectionSuggestionCreatesMissingModules)
{
    load (modulesAt ({ { kind::filter, 1, { 1000, 0 } } }));
    // The fields are kind, module id, port and token. With id and token 0, this asks for a new
    // oscillator and its output 0.
    const SuggestedEndpoint newOscillator { kind::oscillator, 0, 0, 0 };
    WiringPlan plan;
    ASSERT_EQ (document.previewConnectionSuggestion (connection (newOscillator, existing (1, 0), 1), plan),
               "");
    ASSERT_EQ (plan.modulesToAdd.size(), 1u);
    EXPECT_EQ (plan.modulesToAdd[0].kind, kind::oscillator);
    const auto& oscillator = plan.modulesToAdd[0];
    // Compares the right edge, not just the left one, so the new oscillator may not overlap the
    // filter at x 1000.
    EXPECT_LT (oscillator.x + getModuleScaledSize (oscillator).width, 1000.0f) << "left of the filter";
    EXPECT_EQ (expectOneUndoStep ([&] { return document.applyConnectionSuggestion (plan); }), "");

    // A module to create is stale once one of its kind exists where the help would use it.
    load (modulesAt ({ { kind::filter, 1, { 1000, 0 } }, { kind::oscillator, 2, { 0, 0 } } }));
    const auto late = connection (newOscillator, existing (1, 0), 1);
    EXPECT_EQ (document.previewConnectionSuggestion (late, plan), connectionText);

    // The instrument takes outside audio only through its sidechain input.
    load (modulesAt ({ { kind::filter, 1, { 1000, 0 } } }));
    const SuggestedEndpoint newAudioInput { kind::audioInput, 0, 0, 0 };
    EXPECT_EQ (document.previewConnectionSuggestion (connection (newAudioInput, existing (1, 0), 1), plan),
               isEffectEdition ? juce::String() : roomText);
}

TEST_F (SuggestionEdits, NoRoomForSuggestedModules)
{
    Patch full;
    // Fills the patch to its limit on a grid 16 columns wide: id 17, for example, lands in column
    // 1 of row 1, at (400, 600).
    for (int32_t id = 1; id <= maxModules; ++id)
        full.modules.push_back (
            makeModuleRecord (kind::vca, id, { 400.0f * (float) (id % 16), 600.0f * (float) (id / 16) }));
    // Replaces the first amplifier instead of adding a module, so the count stays at the limit.
    // The voice still lacks a MIDI In, an envelope and an output, none of which can be created.
    full.modules[0] = makeModuleRecord (kind::oscillator, 1, { -2000, 0 });
    load (full);
    WiringPlan plan;
    const auto request = voiceFor (1);
    EXPECT_EQ (expectNoEdit ([&] { return document.previewConnectionSuggestion (request, plan); }), roomText);
    EXPECT_TRUE (plan.cablesToAdd.empty());
}
} // namespace
} // namespace nodewharf
