/*
 * Checks what the signal tool faces draw against the values the engine really plays, and against
 * placeholders when there is no live data. Some tests render a small patch and paint its snapshot,
 * others fill a snapshot by hand. Painting goes into a recording context, so keys, dots, lines and
 * labels are found by their colour, bounds or text.
 */
#include "faces/SignalToolPainters.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// The body area shared by these tests. The rectifier test passes a lower one of its own.
const Rect area (19.0f, 54.0f, 474.0f, 166.0f);
const juce::Colour disabledText { 0xFF6E7884 };

juce::Colour accentOf (Kind k)
{
    return juce::Colour (findModuleDescriptor (k)->colour);
}

// Paints once on construction and keeps the recording, so a test can ask several questions about
// one painting. The recorder has a default initializer and is therefore ready before the
// constructor's body draws into it.
struct Painted
{
    Painted (const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live, Rect where = area)
    {
        juce::Graphics g (recorder);
        paintSignalToolsFace (g, where, module, s, live, -1, -1);
    }

    /** The key outlined as the active one: white at alpha 230. */
    int activeKey() const
    {
        const auto outline = recorder.fillsOfColour (juce::Colours::white.withAlpha ((juce::uint8) 230));
        // Exactly one outline is required. None, as without live data, and several both give -1.
        if (outline.size() != 1)
            return -1;
        for (int k = 0; k < 12; ++k)
            if (getPianoKeyBounds (k).expanded (1.0f).contains (outline.front()->bounds))
                return k;
        return -1;
    }

    Recorder recorder { 900, 600 };
};

TEST (SignalToolsFace, TheQuantizerLightsTheKeyOfTheNoteItPlays)
{
    // A steady control value into the Quantizer (major scale, IN as CV) through the engine: the lit key is the
    // pitch class it plays.
    for (const float input : { 0.11f, 0.52f, 0.93f })
    {
        SCOPED_TRACE (input);
        test::EffectRig rig (kind::quantizer, 0.0f);
        const auto source = rig.addConstant (input);
        rig.patch.connect (source, signalMathModule::out, rig.effect, quantizerModule::input);
        rig.param (quantizerModule::scale) = 1.0f;
        rig.param (quantizerModule::inputMode) = 1.0f;
        // An empty result would leave nothing to paint, so the next line ends the test for that
        // input.
        const auto found = test::playedSnapshot (rig, 4);
        ASSERT_TRUE (found.has_value()) << rig.value (rig.effect, quantizerModule::note);
        const auto note = rig.value (rig.effect, quantizerModule::note);
        const auto& module = rig.patch.module (rig.effect);
        const Painted painted (module, *found, true);
        // The lit key is the note before transposition, so the transposition is taken off first.
        // Adding 12 and taking the remainder again keeps the result in 0 .. 11 for negative notes:
        // -1 gives 11.
        const int played =
            ((int) std::lround (note - module.values[quantizerModule::transpose]) % 12 + 12) % 12;
        EXPECT_EQ (painted.activeKey(), played) << "note " << note;
        EXPECT_EQ (std::lround (note) % 12 == 1 || std::lround (note) % 12 == 6, false)
            << "the scale has no C#, F#";
        const auto title = ui::formatCompactNumber (found->stepValues[quantizerModule::inputShown]) + " > "
                           + juce::MidiMessage::getMidiNoteName ((int) std::lround (note), true, true, 4);
        bool named = false;
        // The title is drawn with double spaces, which are reduced to single ones before the
        // comparison.
        for (const auto* t : painted.recorder.texts())
            named = named || t->text.replace ("  ", " ") == title;
        EXPECT_TRUE (named) << "the title names the note played: " << title;
        // The same snapshot painted as not live: the lit key depends on the flag, not merely on
        // there being data.
        EXPECT_EQ (Painted (module, *found, false).activeKey(), -1) << "no key lit without live data";
    }
}

TEST (SignalToolsFace, WithoutLiveDataTheFacesShowTheirPlaceholders)
{
    struct Case
    {
        Kind kind;
        const char* text;
    };
    const Case cases[] = { { kind::quantizer, "SCALE NOTES / CLICK TO EDIT" },
                           { kind::midiTranspose, "\xe2\x80\x94" },
                           { kind::signalMath, "\xe2\x80\x93" },
                           { kind::midiOut, "No active notes" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const Painted painted (makeModuleRecord (c.kind, 2, {}), emptyModuleDisplaySnapshot(), false);
        // The dashes are given as UTF-8 bytes, which a juce::String takes correctly only through
        // CharPointer_UTF8.
        EXPECT_NE (painted.recorder.findText (juce::String (juce::CharPointer_UTF8 (c.text))), nullptr);
    }
}

TEST (SignalToolsFace, MidiOutCountsItsNotes)
{
    const auto module = makeModuleRecord (kind::midiOut, 2, {});
    struct Case
    {
        float notes;
        const char* text;
    };
    const Case cases[] = { { 1.0f, "1 note" }, { 3.0f, "3 notes" }, { 0.0f, "No active notes" } };
    for (const auto& c : cases)
    {
        ModuleDisplaySnapshot s;
        s.moduleId = module.id;
        // The first step value carries the number of sounding notes for this kind.
        s.stepValues[0] = c.notes;
        EXPECT_NE (Painted (module, s, true).recorder.findText (c.text), nullptr) << c.text;
    }
}

TEST (SignalToolsFace, TheSequentialSwitchDimsThePositionsPastItsSteps)
{
    auto module = makeModuleRecord (kind::sequentialSwitch, 2, {});
    // With four extra inputs the switch has eight positions, the sum of the bright and dim labels
    // expected below.
    module.extraInputs = 4;
    module.values[sequentialSwitchModule::steps] = 3.0f;
    const Painted painted (module, emptyModuleDisplaySnapshot(), false);
    const auto c = accentOf (kind::sequentialSwitch);
    // Single-character texts are taken to be the position labels. A label in neither of the two
    // expected colours counts as dim, so it would upset both totals.
    int bright = 0, dim = 0;
    for (const auto* t : painted.recorder.texts())
        if (t->text.length() == 1)
            (t->colour == disabledText ? dim : (t->colour == c ? bright : dim)) += 1;
    EXPECT_EQ (bright, 3);
    EXPECT_EQ (dim, 5);
    // Lines run from the three active positions only.
    const auto lines = painted.recorder.fillsOfColour (c.withAlpha (0.9f)).size()
                       + painted.recorder.fillsOfColour (c.withAlpha (0.12f)).size();
    // The two opacities are added together, so the count does not depend on which position is
    // selected.
    EXPECT_EQ (lines, 3u);

    // The step count is held at one or more: 0 still leaves a single line at full strength.
    module.values[sequentialSwitchModule::steps] = 0.0f;
    const Painted one (module, emptyModuleDisplaySnapshot(), false);
    EXPECT_EQ (one.recorder.fillsOfColour (c.withAlpha (0.9f)).size(), 1u)
        << "Steps at 0 leaves one position";
}

TEST (SignalToolsFace, RandomNotesLabelsItsKeysFromItsOwnToggles)
{
    const auto module = makeModuleRecord (kind::randomNotes, 2, {});
    const auto* d = getModuleDescriptor (module);
    const Painted painted (module, emptyModuleDisplaySnapshot(), false);
    for (int key = 0; key < 12; ++key)
    {
        // The twelve key toggles start at parameter 7 of the descriptor, so key 0 takes the name
        // of parameter 7 and key 11 that of parameter 18.
        const auto* label = painted.recorder.findText (d->parameters[(size_t) (7 + key)].name);
        ASSERT_NE (label, nullptr) << key;
        EXPECT_TRUE (getPianoKeyBounds (key).contains (label->bounds.getCentre())) << key;
    }
}

TEST (RectifierFace, TheLiveDotLiesOnTheTransferOfTheSound)
{
    test::EffectRig rig (kind::rectifier, 0.0f);
    const auto source = rig.addConstant (-0.6f);
    rig.patch.connect (source, signalMathModule::out, rig.effect, rectifierModule::input);
    const auto found = test::playedSnapshot (rig, 4);
    ASSERT_TRUE (found.has_value());
    const auto& module = rig.patch.module (rig.effect);
    // Taken from the engine's output, so the dot is held to what is heard and the test needs no
    // rectifier formula of its own.
    const auto out = rig.value (rig.effect, rectifierModule::out);
    const Rect plotArea (19.0f, 54.0f, 474.0f, 90.0f);
    Recorder r (900, 600);
    {
        juce::Graphics g (r);
        paintRectifierFace (g, plotArea, module, &*found);
    }
    const auto c = accentOf (kind::rectifier);
    const auto dots = r.fillsOfColour (c.brighter (0.4f));
    ASSERT_EQ (dots.size(), 1u);
    // The plot inside its margins: 440 by 66 with its corner at (44, 60). An input of -0.6
    // therefore lies 0.6 * 220 = 132 left of the centre, at x = 132.
    const Rect plot (plotArea.getX() + 25.0f, plotArea.getY() + 6.0f, plotArea.getWidth() - 34.0f,
                     plotArea.getHeight() - 24.0f);
    EXPECT_NEAR (dots.front()->bounds.getCentreX(), plot.getCentreX() - 0.6f * plot.getWidth() / 2.0f, 0.01f);
    EXPECT_NEAR (dots.front()->bounds.getCentreY(), plot.getCentreY() - out * plot.getHeight() / 2.0f, 0.01f);

    // Outside -1..1 there is no dot; bypassed, the line is the identity whatever the mode.
    auto beyond = *found;
    // The first step value is the input, here pushed past the right end of the plot.
    beyond.stepValues[0] = 1.5f;
    auto bypassed = module;
    bypassed.bypassed = true;
    Recorder still (900, 600);
    {
        juce::Graphics g (still);
        paintRectifierFace (g, plotArea, bypassed, &beyond);
    }
    EXPECT_TRUE (still.fillsOfColour (c.brighter (0.4f)).empty());
    const auto fill = still.fillsOfColour (c.withAlpha ((juce::uint8) 0x1A));
    ASSERT_EQ (fill.size(), 1u);
    // The identity runs from corner to corner, so its fill is as high as the plot.
    EXPECT_NEAR (fill.front()->bounds.getHeight(), plot.getHeight(), 0.01f) << "the identity spans the plot";
}
} // namespace
} // namespace nodewharf
