/*
 * Checks that the XY mixer and the CV mixer show the numbers they really apply. Some tests paint a
 * module record that is not live and compare the texts with values worked out from its parameters.
 * Others build a small patch in a rig, take a snapshot of it playing, paint that snapshot as live
 * and compare the face with the mixer's own output. textsOf turns a painted face into a list of
 * strings for both kinds of test.
 */
#include "faces/MixerFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

/** The texts of a painted face in drawing order. */
juce::StringArray textsOf (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live)
{
    Recorder recorder (1600, 800);
    {
        juce::Graphics g (recorder);
        paintCvXyMixerFace (g, module, block, live);
    }
    // The face writes each channel's letter and then its value, so even indexes hold letters and
    // odd ones values. The tests below index the list on that basis.
    juce::StringArray texts;
    for (const auto* t : recorder.texts())
        texts.add (t->text);
    return texts;
}

TEST (XyMixerFace, ACornerShowsItsTrimTimesTheMaster)
{
    using namespace xyMixerModule;
    auto module = makeModuleRecord (kind::xyMixer, 3, {});
    // With both axes at 1 the whole mix lies on corner B, so B shows 0.8 * 0.5 = 0.4, or 40%, and
    // the other corners show 0% whatever their trims are.
    module.values[mixX] = 1.0f;
    module.values[mixY] = 1.0f;
    module.values[law] = 0.0f;
    module.values[level] = 0.5f;
    module.values[trimB] = 0.8f;
    EXPECT_EQ (textsOf (module, emptyModuleDisplaySnapshot(), false).joinIntoString (" "),
               "A 0% B 40% C 0% D 0%");
}

TEST (XyMixerFace, TheShownGainIsWhatTheMixerPlays)
{
    // A steady 1 into input A: the mix output is A's gain, which the face shows as a percentage.
    using namespace xyMixerModule;
    test::EffectRig rig (kind::xyMixer, 0.0f);
    rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, rig.effect, inputA);
    rig.param (mixX) = 0.3f;
    rig.param (mixY) = 0.8f;
    rig.param (level) = 0.9f;
    rig.param (trimA) = 0.7f;
    const auto found = test::playedSnapshot (rig);
    // The snapshot is optional, and the assertion ends the test before an empty one would be
    // dereferenced.
    ASSERT_TRUE (found.has_value());
    const auto texts = textsOf (rig.patch.module (rig.effect), *found, true);
    ASSERT_EQ (texts[0], "A");
    // The closing percent sign is cut off before parsing, and the output is scaled by 100 to
    // match.
    EXPECT_NEAR (texts[1].dropLastCharacters (1).getFloatValue(), rig.value (rig.effect, mixOut) * 100.0f,
                 0.01f);
}

TEST (CvMixerFace, ValuesReadAsShortNumbersAndChannelsAsLetters)
{
    using namespace cvMixerModule;
    struct Case
    {
        float amount;
        const char* text;
    };
    // An amount of -0.004 is too small for the digits shown and has to read as a plain 0, without
    // a minus sign. The other two cases show that no trailing zeros are written.
    for (const auto c : { Case { -0.004f, "0" }, Case { 0.5f, "0.5" }, Case { 1.0f, "1" } })
    {
        SCOPED_TRACE (c.text);
        auto module = makeModuleRecord (kind::cvMixer, 3, {});
        module.values[amountA] = c.amount;
        module.values[amountB] = 0.0f;
        module.values[master] = 1.0f;
        EXPECT_EQ (textsOf (module, emptyModuleDisplaySnapshot(), false).joinIntoString (" "),
                   juce::String ("A ") + c.text + " B 0");
    }
    auto eight = makeModuleRecord (kind::cvMixer, 3, {});
    // Six inputs on top of the basic two make eight channels and so 16 texts; index 14 is the
    // letter of the eighth.
    eight.extraInputs = 6;
    const auto texts = textsOf (eight, emptyModuleDisplaySnapshot(), false);
    EXPECT_EQ (texts.size(), 16);
    EXPECT_EQ (texts[14], "H");
}
TEST (CvMixerFace, ShowsEachChannelAsItPlaysAndANoteInSemitones)
{
    using namespace cvMixerModule;
    test::EffectRig rig (kind::cvMixer, 0.0f);
    rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, rig.effect, channelInput (0));
    // The expected sum is 0.5 * 0.6 * 0.8 = 0.24. B's amount and the offset are set to 0 so that
    // neither adds to it.
    rig.param (amountA) = 0.6f;
    rig.param (amountB) = 0.0f;
    rig.param (offset) = 0.0f;
    rig.param (master) = 0.8f;
    const auto played = test::playedSnapshot (rig);
    ASSERT_TRUE (played.has_value());
    const auto& module = rig.patch.module (rig.effect);
    Recorder recorder (1600, 800);
    {
        juce::Graphics g (recorder);
        paintCvXyMixerFace (g, module, *played, true);
    }
    // A alone: its shown value is the mixer's sum, and its bar half of the track times that value.
    const auto sum = rig.value (rig.effect, cvMixerModule::sum);
    ASSERT_NEAR (sum, 0.24f, 1.0e-3f);
    EXPECT_NE (recorder.findText ("0.24"), nullptr);
    const auto bars = recorder.fillsOfColour (juce::Colour (0xFFE1BC87));
    ASSERT_FALSE (bars.empty());
    // The track is the channel's width less 12, so the expected length follows the layout: a sum
    // of 0.24 fills 24% of one half.
    const float halfTrack = (float) (mixerChannelWidth (kind::cvMixer) - 12) / 2.0f;
    EXPECT_NEAR (bars.back()->bounds.getWidth(), halfTrack * sum, 0.5f);

    // A note into B reads in semitones; A stays a plain value.
    test::EffectRig notes (kind::cvMixer, 0.0f);
    notes.patch.connect (notes.patch.add (kind::midi), midiInModule::note, notes.effect, channelInput (1));
    notes.param (amountB) = 1.0f;
    notes.param (master) = 1.0f;
    const auto withNote = test::playedSnapshot (notes);
    ASSERT_TRUE (withNote.has_value());
    const auto texts = textsOf (notes.patch.module (notes.effect), *withNote, true);
    // Two channels give four texts, with B's value at index 3. The last check paints the same
    // snapshot with live off and expects the unit to be gone, so the semitone reading depends on
    // live data and not on the cable alone.
    ASSERT_EQ (texts.size(), 4);
    EXPECT_FALSE (texts[1].endsWith (" st"));
    EXPECT_TRUE (texts[3].endsWith (" st")) << texts[3];
    EXPECT_FALSE (textsOf (notes.patch.module (notes.effect), *withNote, false)[3].endsWith (" st"));
}
} // namespace
} // namespace nodewharf
