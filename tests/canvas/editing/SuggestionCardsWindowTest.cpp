/*
 * Clicks through the canvas's suggestion cards in a real window: the starter patch, the wiring
 * suggestion and the mod-wheel hint. A card's primary button works in two presses, the first
 * showing a preview that leaves the document alone and the second applying it. The starter test
 * then renders audio through the processor to check that the built voice sounds at the right
 * pitch.
 */
#include "../../document/PatchTestHelpers.h"
#include "canvas/editing/WiringSuggestionCard.h"
#include "document/WiringSuggestions.h"
#include "editor/WindowFixture.h"
#include "engine/support/SignalChecks.h"

using namespace nodewharf;
using nodewharf::test::clickAt;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
using SuggestionCardsWindowTest = nodewharf::test::WindowFixture;

// False when the button is hidden or the click could not be made. Callers check the outcome
// straight after it, so they count on the click having been handled by the time this returns.
bool clickButton (juce::Button& button)
{
    return button.isShowing() && clickAt (button.getScreenBounds().getCentre());
}

/** The patch as the user's own edit, so that no loaded baseline holds the suggestions back; once `canvas`
    shows it. */
void editPatch (PatchCanvas& canvas, PatchDocument& document, Patch patch)
{
    // The lambda moves out of `patch`, so it is good for one call. Pan and zoom are set in the
    // same edit, which gives the canvas a known view.
    document.edit (
        [&patch] (DocumentState& s)
        {
            s.patch = std::move (patch);
            s.panX = 40.0f;
            s.panY = 160.0f;
            s.zoom = 0.7f;
        },
        1, 0);
    EXPECT_TRUE (nodewharf::test::canvasShowsDocument (canvas, document));
}

/** The left output after `note` was struck and held: `settle` blocks dropped, then `count` samples. */
std::vector<float> renderHeldNote (NodewharfAudioProcessor& processor, int note, int settle, int count)
{
    // The same block size that `prepareToPlay` is given. Whole blocks are appended, so the result
    // can exceed `count`: asking for 1000 samples returns 1024.
    constexpr int block = 512;
    std::vector<float> left;
    for (int index = 0; (int) left.size() < count; ++index)
    {
        // `processBlock` reads its inputs from and writes its outputs to one buffer, so it needs
        // the larger of the two channel counts.
        juce::AudioBuffer<float> buffer (
            std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), block);
        buffer.clear();
        juce::MidiBuffer midi;
        // The note starts at the first sample of the first block and is never released, so it
        // still sounds in the part that is kept.
        if (index == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        processor.processBlock (buffer, midi);
        if (index >= settle)
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return left;
}
} // namespace

TEST_F (SuggestionCardsWindowTest, TheStarterCardOnAnEmptyPatchBuildsAVoiceThatPlaysAtItsNotesPitch)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& document = processor->getDocument();
    auto& canvas = window().getCanvas();
    auto& card = canvas.getSuggestionCard();
    editPatch (canvas, document, {});
    ASSERT_TRUE (pumpUntil ([&card] { return card.isShowing(); }));
    EXPECT_EQ (card.getTitle(), "Starter patch");
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "starter-card").existsAsFile());

    ASSERT_TRUE (clickButton (card.primaryButton));
    ASSERT_TRUE (canvas.isSuggestionPreviewOn());
    EXPECT_TRUE (document.copyState().patch.modules.empty()) << "a preview writes nothing";
    EXPECT_EQ (card.getDetail(), "5 modules, 6 cables");
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "starter-preview").existsAsFile());

    // Fetched while the preview is up, because the next click applies it and the frame is needed
    // for comparison afterwards.
    const auto frame = canvas.starterPreviewFrame();
    ASSERT_TRUE (clickButton (card.primaryButton));
    ASSERT_TRUE (pumpUntil ([&document] { return document.copyState().patch.modules.size() == 5; }));
    EXPECT_EQ (document.copyState().zoom, frame.zoom) << "the voice stays where the preview showed it";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "starter-applied").existsAsFile());

    processor->prepareToPlay (48000.0, 512);
    pumpMessages();
    // Note 69 is A4, 440 Hz. The 16 dropped blocks are 8192 samples, about 0.17 s at 48 kHz, which
    // keeps the note's onset out of the measurement. The 32768 samples kept are 2 to the power 15,
    // matching the 15 passed to `spectralPeak`.
    const auto a4 = renderHeldNote (*processor, 69, 16, 1 << 15);
    // Checked before the pitch, since a spectral peak found in near silence would mean nothing.
    EXPECT_GT (nodewharf::test::rms (a4), 0.01);
    EXPECT_NEAR (nodewharf::test::spectralPeak (a4, 48000.0, 15).hz, 440.0, 1.0);

    // The note played while MIDI In's MOD output is free brings the mod-wheel hint.
    auto& hint = canvas.getModWheelCard();
    // The note was played by calling the processor directly; the hint follows once the message
    // loop has run, hence the wait.
    ASSERT_TRUE (pumpUntil ([&hint] { return hint.isShowing(); }));
    EXPECT_FALSE (card.isShowing());
    EXPECT_GE (hint.getHeight(), 50) << hint.getBounds().toString();
    // The capture waits until the screen has stopped changing.
    EXPECT_TRUE (nodewharf::test::screenSettles (window().getScreenBounds()));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "mod-wheel-hint").existsAsFile());
    ASSERT_TRUE (clickButton (hint.dismissButton));
    EXPECT_FALSE (hint.isShowing());
}

TEST_F (SuggestionCardsWindowTest, AWiringSuggestionIsPreviewedAppliedAsOneUndoStepAndDismissed)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& document = processor->getDocument();
    auto& canvas = window().getCanvas();
    auto& card = canvas.getSuggestionCard();
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    addModule (patch, kind::output, 2).x = 640.0f;
    // Computed by the same function from the same patch, so the test shows that the card applies
    // what `suggestWiring` returns, not that those cables are the right ones. The emptiness check
    // keeps two empty lists from passing as equal.
    const auto expected = suggestWiring (patch);
    ASSERT_FALSE (expected.empty());
    editPatch (canvas, document, patch);
    ASSERT_TRUE (pumpUntil ([&card] { return card.isShowing(); }));
    EXPECT_EQ (card.getTitle(), "Wiring suggestion");
    EXPECT_EQ (card.primaryButton.getButtonText(), "Preview Wiring");

    ASSERT_TRUE (clickButton (card.primaryButton));
    ASSERT_TRUE (canvas.isSuggestionPreviewOn());
    EXPECT_TRUE (document.copyState().patch.cables.empty()) << "a preview writes nothing";
    EXPECT_EQ (card.primaryButton.getButtonText(), "Apply Wiring");
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "wiring-preview").existsAsFile());

    ASSERT_TRUE (clickButton (card.primaryButton));
    EXPECT_EQ (document.copyState().patch.cables, expected);
    EXPECT_FALSE (card.isShowing()) << "nothing more to suggest";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "wiring-applied").existsAsFile());

    // Undoing brings back the unwired patch, and with it the card. This time it is dismissed
    // without a preview, which must leave the cables empty.
    document.undo();
    pumpMessages();
    EXPECT_TRUE (document.copyState().patch.cables.empty()) << "one undo step";
    ASSERT_TRUE (pumpUntil ([&card] { return card.isShowing(); })) << "offered again";
    ASSERT_TRUE (clickButton (card.dismissButton));
    EXPECT_FALSE (card.isShowing());
    EXPECT_FALSE (canvas.isSuggestionPreviewOn());
    EXPECT_TRUE (document.copyState().patch.cables.empty());
}
