/*
 * Checks the settings that belong to a patch as a whole: voices, tuning, the run state of its
 * clocked modules, and the view. The starting patch holds a single filter, and tests about clocked
 * modules load one built from a list of kinds and run values. Voices, tuning and the run button go
 * through the undo history, while the view is stored beside it and has its own change count,
 * message and callback.
 */
#include "document/EditChecks.h"

#include "catalogue/KindTraits.h"

#include <limits>

using namespace nodewharf;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
// In a Scala file, lines that begin with an exclamation mark are comments. The first other line is
// the description, then comes the number of notes, here 5, then that many pitches; the last, 2/1,
// is the octave.
const char* const pentatonic = "! pentatonic.scl\nJust pentatonic\n 5\n!\n9/8\n5/4\n3/2\n5/3\n2/1\n";

// Only for kinds that have a run control, as the index is used without a check.
float runSwitch (const ModuleRecord& module)
{
    return module.values[(size_t) runControlIndex (module.kind)];
}

// The filter takes id 1 and shows that a module without a clock is left out of account. The listed
// modules get ids from 2 upwards in list order, which the tests rely on when they read modules 2,
// 3 and 4.
Patch clockedPatch (std::vector<std::pair<Kind, float>> clocked)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    int32_t id = 2;
    for (auto [k, run] : clocked)
    {
        auto& m = addModule (patch, k, id++);
        m.values[(size_t) runControlIndex (k)] = run;
    }
    return patch;
}

// A change broadcaster delivers its messages later, on the message thread, and merges those still
// waiting, so the count is meaningful only after pumpMessages.
struct CountingListener : juce::ChangeListener
{
    int messages = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
};

class PatchSettingEditsTest : public EditTest
{
protected:
    void SetUp() override { load (clockedPatch ({})); }
};
} // namespace

TEST_F (PatchSettingEditsTest, Voices)
{
    expectOneUndoStep ([&] { document.setVoices (16); }, 1);
    EXPECT_EQ (document.copyState().patch.voices, 16);

    // 0 and 17 lie just outside the range; 16 is refused because the edit above has already set
    // it.
    for (int voices : { 0, 17, 16 })
        expectNoEdit ([&] { document.setVoices (voices); });
}

TEST_F (PatchSettingEditsTest, Tuning)
{
    TuningSettings scala;
    scala.enabled = true;
    scala.scaleName = "Pentatonic";
    scala.sclText = pentatonic;
    expectOneUndoStep ([&] { EXPECT_EQ (document.setTuning (scala), ""); }, 1);
    EXPECT_EQ (document.copyState().patch.tuning, scala);
    // An empty message means that nothing was wrong, not that something changed: the same settings
    // again give one without an edit.
    expectNoEdit ([&] { EXPECT_EQ (document.setTuning (scala), ""); });

    struct Refusal
    {
        const char* what;
        TuningSettings settings;
        juce::String message;
    };
    auto both = scala;
    both.mtsEsp = true;
    TuningSettings noScale;
    noScale.enabled = true;
    auto huge = scala;
    // The scale text ends with a line break, so the added marks form one long comment line. The
    // scale itself stays valid, leaving the size as the ground for refusal.
    huge.sclText = pentatonic + juce::String::repeatedString ("!", 1024 * 1024);
    const Refusal refusals[] = {
        { "Scala and MTS-ESP at once", both, "Select either Scala or MTS-ESP tuning." },
        { "Scala on without a scale", noScale, "Load a Scala scale first." },
        { "a scale file of a megabyte", huge, "Tuning files must be smaller than 1 MB." },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_EQ (document.setTuning (c.settings), c.message); });
    }
}

// 0 means no clocked module, 1 that there are some but none runs, and 2 that at least one runs. A
// module runs when its switch is above 0.5, so exactly 0.5 gives 1.
TEST_F (PatchSettingEditsTest, TempoSyncUsage)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<Kind, float>> clocked;
        int32_t usage;
    };
    const Case cases[] = {
        { "no clocked module", {}, 0 },
        { "a stopped step sequencer", { { kind::stepSequencer, 0.0f } }, 1 },
        { "a running arpeggiator among stopped ones",
          { { kind::euclidean, 0.0f }, { kind::arpeggiator, 1.0f }, { kind::patternBuilder, 0.0f } },
          2 },
        { "a run switch at 0.5 is stopped", { { kind::clockUtility, 0.5f } }, 1 },
        { "a DIGITIMER and random notes running",
          { { kind::pinSequencer4030, 1.0f }, { kind::randomNotes, 1.0f } },
          2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (clockedPatch (c.clocked).getTempoSyncUsage(), c.usage);
    }
}

TEST_F (PatchSettingEditsTest, TheRunButtonStartsAndStopsEveryClockedModule)
{
    expectNoEdit ([&] { document.toggleClockedModulesRunning(); });

    load (clockedPatch ({ { kind::stepSequencer, 0.0f } }));
    expectOneUndoStep ([&] { document.toggleClockedModulesRunning(); }, 1);
    EXPECT_EQ (runSwitch (module (2)), 1.0f);
    expectOneUndoStep ([&] { document.toggleClockedModulesRunning(); }, 1);
    EXPECT_EQ (runSwitch (module (2)), 0.0f);

    // One running is enough to stop them all.
    load (clockedPatch (
        { { kind::euclidean, 1.0f }, { kind::patternBuilder, 0.0f }, { kind::clockUtility, 1.0f } }));
    document.toggleClockedModulesRunning();
    // The switches are set together and not flipped one by one: flipping 1, 0, 1 would have
    // started the middle module.
    for (int32_t id : { 2, 3, 4 })
        EXPECT_EQ (runSwitch (module (id)), 0.0f) << id;
}

// The button writes the run switch without going through setParameterValue in the test, and a
// macro with that switch as its single target must still follow.
TEST_F (PatchSettingEditsTest, ARunSwitchMacroFollowsTheButton)
{
    auto patch = clockedPatch ({ { kind::stepSequencer, 0.0f } });
    MacroTarget onRun;
    onRun.moduleId = 2;
    onRun.parameterIndex = runControlIndex (kind::stepSequencer);
    patch.macros[0].targets = { onRun };
    load (patch);

    document.toggleClockedModulesRunning();
    EXPECT_EQ (document.copyState().patch.macros[0].value, 1.0f);
}

TEST_F (PatchSettingEditsTest, TheViewIsStoredOutsideTheHistory)
{
    CountingListener messages;
    document.addChangeListener (&messages);
    // Delivers what loading the patch may have left waiting, so the count starts from zero for the
    // view alone.
    pumpMessages();
    messages.messages = 0;

    const auto generation = document.getGeneration();
    const auto revision = document.getStateRevision();
    const auto calls = listenerCalls;
    const auto callbacks = callbackCalls;

    document.setView (100.0f, -50.0f, 1.5f, false);
    pumpMessages();
    auto state = document.copyState();
    EXPECT_EQ (state.panX, 100.0f);
    EXPECT_EQ (state.panY, -50.0f);
    EXPECT_EQ (state.zoom, 1.5f);
    EXPECT_EQ (document.getViewChangeCount(), 1);
    EXPECT_EQ (messages.messages, 1);
    EXPECT_EQ (callbackCalls, callbacks) << "no callback unless asked";
    // Relies on a freshly loaded patch having nothing to undo.
    EXPECT_FALSE (document.canUndo());
    EXPECT_EQ (listenerCalls, calls);
    EXPECT_EQ (document.getGeneration(), generation);
    EXPECT_EQ (document.getStateRevision(), revision);

    // Pan stays the same and only the zoom differs, which is enough for a new view.
    document.setView (100.0f, -50.0f, 2.0f, true);
    EXPECT_EQ (callbackCalls, callbacks + 1);
    EXPECT_EQ (document.getViewChangeCount(), 2);

    // The same view, or one that is not a number, is no change.
    for (const auto& [x, y, zoom] : { std::tuple { 100.0f, -50.0f, 2.0f },
                                      { notANumber, 0.0f, 1.0f },
                                      { 0.0f, 0.0f, std::numeric_limits<float>::infinity() } })
        document.setView (x, y, zoom, true);
    pumpMessages();
    // Still 2 after three more calls. Comparing with the stored view would not stop a NaN, since
    // NaN equals nothing, so it needs a check of its own.
    EXPECT_EQ (document.getViewChangeCount(), 2);
    EXPECT_EQ (callbackCalls, callbacks + 1);
    EXPECT_EQ (document.copyState().zoom, 2.0f);
    // The listener is a local and the document outlives it, so it has to be removed here. Use
    // EXPECT and not ASSERT above, because a failed ASSERT would return before this line.
    document.removeChangeListener (&messages);
}
