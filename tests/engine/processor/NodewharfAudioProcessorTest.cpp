/*
 * Starts whole processors on prepared folders, settings and preset files, and checks what a start
 * brings about: the patch it loads, the parameters and buses it offers the host, the tunings it
 * copies and the abandoned temporary files it removes. Files and settings that a start should find
 * are written before the processor is constructed. Where the effect and the instrument differ,
 * expectations branch on isEffectEdition, so one set of tests serves both. Later effects are read
 * from the document, from the display exchange or, for the saved tempo, from the settings after
 * destruction.
 */
#include "engine/processor/ProcessorFixture.h"

#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/RecordHelpers.h"
#include "factorybank/FactoryBank.h"
#include "plugin/Edition.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestPluginFormat.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nodewharf::test
{
namespace
{
using Processor = NodewharfAudioProcessor;

// The engine's mutex covers only the reading of the pointer. The graph may be replaced once the
// lock is gone, so callers compare the result with nullptr and do not dereference it.
const CompiledGraph* latestProgram (GraphEngine& engine)
{
    const std::lock_guard<std::mutex> lock (engine.mutex);
    return engine.getLatestGraph();
}

/** Writes the default patch with the given tempo as a preset file. */
void writePreset (const juce::File& file, float bpm)
{
    auto state = PatchDocument().copyState();
    // The tempo is the mark by which the tests recognise which patch a processor has loaded.
    state.patch.bpm = bpm;
    file.getParentDirectory().createDirectory();
    const auto root = writePatchXml (state, file.getParentDirectory().getFullPathName());
    // ASSERT_TRUE returns from this function only, which must therefore be void: after a failed
    // write the test is marked as failed, but the caller carries on.
    ASSERT_TRUE (writePatchXmlFile (*root, file).wasOk());
}

/** The "(Init)" preset of the factory bank the fixture gives the processor: the edition's folder in it. */
juce::File factoryInitPreset()
{
    const auto factory = juce::SystemStats::getEnvironmentVariable (torvel::factoryPresetsFolderVariable, {});
    return juce::File (factory).getChildFile (editionProductName).getChildFile ("(Init).qsp");
}
} // namespace

using NodewharfAudioProcessorTest = ProcessorFixture;

TEST_F (NodewharfAudioProcessorTest, StartsWithTheDefaultPatchCompiledAndItsHostFace)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), isEffectEdition ? "Nodewharf FX" : "Nodewharf");
    EXPECT_NE (latestProgram (processor.getEngine()), nullptr);
    EXPECT_EQ (processor.getUiFlags(), 17);
    EXPECT_EQ (processor.getCurrentPresetPath(), "(Init)");
    EXPECT_TRUE (processor.isZoomToFitPending()) << "the default patch is fitted below the navigation panel";
    EXPECT_FALSE (processor.getDisplayExchange().displayEnabled.load());
    EXPECT_EQ (processor.getTailLengthSeconds(), 60.0);
    EXPECT_TRUE (processor.supportsMPE());

    const auto& parameters = processor.getParameters();
    // Bypass sits at index 0 and the 64 macros follow, so "Macro1" is at index 1, while
    // getMacroParameter counts the same macros from 0.
    ASSERT_EQ (parameters.size(), 65);
    EXPECT_EQ (parameters[0]->getName (100), "Bypass");
    EXPECT_EQ (parameters[0]->getValue(), 1.0f);
    for (int i = 1; i <= 64; ++i)
        EXPECT_EQ (processor.getMacroParameter (i - 1).getParameterID(), "Macro" + juce::String (i));
    EXPECT_EQ (parameters[64]->getName (100), "Macro 64") << "an unused macro";
    EXPECT_EQ (processor.getBypassParameter().getParameterID(), "Bypass");
}

TEST_F (NodewharfAudioProcessorTest, HasTheBusesOfItsEdition)
{
    Processor processor;
    // One main output, enabled by default, and eight auxiliary ones that a host has to switch on.
    // Bus 1 is named "Output 2", as the main output counts as the first.
    ASSERT_EQ (processor.getBusCount (false), 9);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
    for (int bus = 1; bus < 9; ++bus)
    {
        EXPECT_EQ (processor.getBus (false, bus)->getName(), "Output " + juce::String (bus + 1));
        EXPECT_FALSE (processor.getBus (false, bus)->isEnabledByDefault());
    }

    juce::StringArray inputs;
    for (int bus = 0; bus < processor.getBusCount (true); ++bus)
        inputs.add (processor.getBus (true, bus)->getName());
    const auto expected =
        isEffectEdition ? juce::StringArray { "Input", "Sidechain" } : juce::StringArray { "Sidechain" };
    EXPECT_EQ (inputs, expected);
}

TEST_F (NodewharfAudioProcessorTest, AcceptsOnlyLayoutsWithItsBuses)
{
    Processor processor;
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    // The bus count includes the main output, so 9 is the full set and 8 lacks one auxiliary bus.
    // An empty channel set stands for a bus that is present but disabled.
    auto layoutOf = [&] (juce::AudioChannelSet mainOut, juce::AudioChannelSet auxOut, int outputBuses,
                         juce::Array<juce::AudioChannelSet> ins)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = ins;
        layout.outputBuses.add (mainOut);
        for (int bus = 1; bus < outputBuses; ++bus)
            layout.outputBuses.add (auxOut);
        return layout;
    };
    const juce::Array<juce::AudioChannelSet> ownInputs =
        isEffectEdition ? juce::Array { stereo, stereo } : juce::Array { stereo };

    struct Case
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };
    // A bus may not be left out of the list, but an auxiliary output may be there and disabled. In
    // the mono case the effect's main input turns mono too, because a main input wider than the
    // main output is refused, as checked after the loop.
    const Case cases[] = {
        { "its own layout", layoutOf (stereo, stereo, 9, ownInputs), true },
        { "disabled auxiliary outputs", layoutOf (stereo, {}, 9, ownInputs), true },
        { "a mono main output",
          layoutOf (mono, stereo, 9, isEffectEdition ? juce::Array { mono, stereo } : ownInputs), true },
        { "eight output buses", layoutOf (stereo, stereo, 8, ownInputs), false },
        { "a three-channel auxiliary output",
          layoutOf (stereo, juce::AudioChannelSet::createLCR(), 9, ownInputs), false },
        { "a disabled main output", layoutOf ({}, stereo, 9, ownInputs), false },
        { "no input bus", layoutOf (stereo, stereo, 9, {}), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted);
    }

    if (isEffectEdition)
    {
        EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf (mono, stereo, 9, { stereo, stereo })))
            << "the main input has more channels than the main output";
        // The other way round is allowed: a mono main input may feed a stereo main output.
        EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf (stereo, stereo, 9, { mono, mono })));
    }
    else
    {
        EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf (stereo, stereo, 9, { mono })))
            << "a mono sidechain";
    }
}

TEST_F (NodewharfAudioProcessorTest, ShowsTheKeyboardByDefaultOnlyWhenTheSettingsSaySo)
{
    writeProductSettings ("HideKeyboard=\"0\"");
    Processor processor;
    // With the setting at 0 the instrument's flags rise by 4, from 17 to 21; the effect's stay at
    // 17.
    EXPECT_EQ (processor.getUiFlags(), isEffectEdition ? 17 : 21);
}

TEST_F (NodewharfAudioProcessorTest, StartsWithMpeWhenTheSettingsSaySo)
{
    writeProductSettings ("MpeEnabledByDefault=\"1\"");
    Processor processor;
    // Whole settings are compared, so the start may switch MPE on but must leave the zones at
    // their defaults.
    auto expected = MpeZoneSettings();
    expected.enabled = true;
    EXPECT_EQ (processor.getMpeZoneSettings(), expected);
}

TEST_F (NodewharfAudioProcessorTest, CopiesTheFactoryTuningsWithoutOverwritingTheUsersFiles)
{
    const auto scala = torvel::GlobalSettings().getBaseFolder().getChildFile ("Scala");
    ASSERT_TRUE (scala.createDirectory());
    // This file stands for the user's own work under a tuning's name, and its text has to survive
    // all three starts below.
    ASSERT_TRUE (scala.getChildFile ("15edo.scl").replaceWithText ("mine"));
    {
        // A start on a full disk copies none; the next one copies them all.
        const ScopedFileSizeLimit full (0);
        // With a size limit of 0 no file can receive any data, so the copies fail, and a failed
        // copy must not leave even an empty file behind. The limit is declared before the
        // processor and so lasts until after its destruction.
        Processor processor;
    }
    juce::StringArray copied;
    for (const auto& file : scala.findChildFiles (juce::File::findFiles, false, "*.scl"))
        copied.add (file.getFileName());
    EXPECT_EQ (copied, juce::StringArray ("15edo.scl"));
    const auto cut = scala.getChildFile ("31edo.scl");
    {
        // This start has room to write. It supplies the complete tuning whose text is kept for
        // comparison before the file is damaged.
        Processor processor;
    }
    // What an earlier version's copy left on a full disk: an empty file and one cut short.
    const auto whole = cut.loadFileAsString();
    // The next start has to restore both the halved file and the empty one, so a file's mere
    // existence is no reason to skip it. Nor may every file that differs from the factory text be
    // replaced, since "mine" differs too and has to stay.
    ASSERT_TRUE (cut.replaceWithText (whole.substring (0, whole.length() / 2)));
    ASSERT_TRUE (scala.getChildFile ("17edo.scl").replaceWithText (""));

    Processor processor;
    EXPECT_EQ (processor.getScalaFolder(), scala);
    EXPECT_EQ (scala.getChildFile ("15edo.scl").loadFileAsString(), "mine");
    EXPECT_EQ (cut.loadFileAsString(), whole);
    EXPECT_GT (scala.getChildFile ("17edo.scl").getSize(), 0);
    juce::StringArray names;
    for (const auto& file : scala.findChildFiles (juce::File::findFiles, false, "*.scl"))
        names.add (file.getFileName());
    // The user's 15edo.scl is one of the twelve.
    EXPECT_EQ (names.size(), 12);
    EXPECT_TRUE (names.contains ("septimal_lattice.scl"));
    EXPECT_TRUE (scala.getChildFile ("31edo.scl").loadFileAsString().contains ("31"));
}

TEST_F (NodewharfAudioProcessorTest, AStartRemovesWhatKilledSavesLeftButNotWhatAWriteHolds)
{
    const torvel::GlobalSettings settings;
    const auto settingsFolder = settings.getSettingsFolder();
    const auto bank =
        settings.getBaseFolder().getChildFile ("Presets/" + juce::String (editionProductName) + "/Mine");
    const auto killedLongAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (2);
    const auto make = [&] (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\"?><cut");
        // Set after the text, because writing renews the modification time. The files to be kept
        // get the same age as the leftovers, so it is not their age that spares them.
        file.setLastModificationTime (killedLongAgo);
        return file;
    };
    const juce::File leftovers[] = {
        make (settingsFolder.getChildFile ("Nodewharf_temp1a2b3c4d.settings")),
        make (settingsFolder.getChildFile ("Quillsound_tempabcdef01.qss")),
        make (bank.getChildFile ("Pad_temp5e6f7a8b.qsp")),
        make (bank.getChildFile (".torvel-write-00000002.tmp")),
    };
    // These resemble the leftovers closely: "_temp2" has one digit where the leftovers have eight
    // characters after "_temp", and the last file has the same name pattern as a removed one and
    // is spared only for its lock.
    const juce::File kept[] = {
        make (settingsFolder.getChildFile ("Nodewharf.settings")),
        make (bank.getChildFile ("Pad_temp2.qsp")),
        make (bank.getChildFile (".torvel-write-00000003.tmp")),
    };
    // A save still running holds its temporary file.
    const auto holder = ::open (kept[2].getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE (holder, 0);
    // An flock lock belongs to the open file description, not to the process, so it also blocks a
    // lock attempted through another open in this same process. It must be held before the
    // processor starts, or the clean-up could get to the file first.
    ASSERT_EQ (::flock (holder, LOCK_EX), 0);

    Processor processor;
    // The clean-up may still be running when the constructor returns, so the test waits for the
    // leftovers to go. Only then does it look at the kept files; checked straight away, they might
    // merely not have been reached yet.
    EXPECT_TRUE (pumpMessagesUntil (
        [&]
        {
            return std::none_of (std::begin (leftovers), std::end (leftovers),
                                 [] (const juce::File& file) { return file.exists(); });
        }));
    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFileName();
    ::close (holder);
}

TEST_F (NodewharfAudioProcessorTest, LoadsTheFactoryInitPresetAndAsksToFitTheView)
{
    writePreset (factoryInitPreset(), 97.0f);
    Processor processor;
    EXPECT_EQ (processor.getDocument().copyState().patch.bpm, 97.0f);
    EXPECT_EQ (processor.getCurrentPresetPath(), factoryInitPreset().getFullPathName());
    EXPECT_TRUE (processor.isZoomToFitPending());
    // Loading at the start must not count as an edit, or the first undo would take the user back
    // to a patch they never saw.
    EXPECT_FALSE (processor.getDocument().canUndo());
}

// A host that resets a macro of the factory "(Init)" to the default the processor gives it puts the macro's
// target at its parameter's default: the effect's "Level", swept from -30 to +6 dB, starts at 0 dB (83.33 %),
// where a host must draw it and where a reset leaves it, not at -30 dB.
TEST_F (NodewharfAudioProcessorTest, AHostsResetOfAnInitMacroPutsItsTargetAtItsDefault)
{
    // Uses the edition's real bank instead of writePreset, because the macros of the real "(Init)"
    // are what is being checked.
    ASSERT_EQ (factory::writeFactoryBank (factory::makeLinkedEditionBank(),
                                          factoryInitPreset().getParentDirectory()),
               "");
    Processor processor;
    ASSERT_EQ (processor.getCurrentPresetPath(), factoryInitPreset().getFullPathName());
    // A copy from before the first reset, so the targets referred to in the loop stay valid while
    // the document changes.
    const auto patch = processor.getDocument().copyState().patch;
    juce::StringArray reset;
    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        const auto& macro = patch.macros[(size_t) slot];
        if (macro.targets.empty())
            continue;
        SCOPED_TRACE (macro.name);
        // A default can be derived from a single target only; with two, the parameter would report
        // 0.
        ASSERT_EQ (macro.targets.size(), 1u);
        const auto& target = macro.targets[0];
        auto& parameter = processor.getMacroParameter (slot);
        if (isEffectEdition)
        {
            EXPECT_NEAR (parameter.getDefaultValue(), parameter.getValue(), 1.0e-6f)
                << "a new instance starts with its output at the default";
        }
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
        // A host value first waits in the parameter as pending, so the document is copied only
        // after the update has been delivered.
        ASSERT_TRUE (updateDelivered (processor));
        const auto state = processor.getDocument().copyState();
        const auto* module = findModuleById (state.patch, target.moduleId);
        ASSERT_NE (module, nullptr);
        const auto* spec = target.getParameterSpec (*module);
        ASSERT_NE (spec, nullptr);
        // The position is a rounded float, so the tolerance grows with the parameter's range: for
        // a level from -30 to +6 dB it is 0.0001 * 36 = 0.0036 dB.
        EXPECT_NEAR (module->values[(size_t) target.parameterIndex], spec->defaultValue,
                     1.0e-4f * (spec->max - spec->min));
        reset.add (macro.name);
    }
    // Comparing the collected names makes sure that the loop did not pass by skipping every macro.
    EXPECT_EQ (reset, isEffectEdition ? juce::StringArray ({ "Level" })
                                      : juce::StringArray ({ "Cutoff", "Resonance", "Echo Mix" }));
}

TEST_F (NodewharfAudioProcessorTest, LoadsAGivenPresetWithoutFittingTheView)
{
    const auto file = root.getChildFile ("Bass.qsp");
    writePreset (file, 140.0f);
    Processor processor (file.getFullPathName());
    EXPECT_EQ (processor.getDocument().copyState().patch.bpm, 140.0f);
    EXPECT_EQ (processor.getCurrentPresetPath(), file.getFullPathName());
    EXPECT_FALSE (processor.isZoomToFitPending());
}

TEST_F (NodewharfAudioProcessorTest, KeepsTheDefaultPatchWhenThePresetCannotBeUsed)
{
    const auto defaultTempo = PatchDocument().copyState().patch.bpm;
    struct Case
    {
        const char* what;
        std::function<juce::File()> make;
    };
    // The files are made inside the loop, one case at a time. The broken factory preset of the
    // first case stays in place for the later ones, so a processor that turned to it after failing
    // on its given path would still end up with the default patch.
    const Case cases[] = {
        { "not XML",
          [&]
          {
              auto f = factoryInitPreset();
              f.getParentDirectory().createDirectory();
              f.replaceWithText ("not a patch");
              return f;
          } },
        { "a folder",
          [&]
          {
              auto f = root.getChildFile ("Folder.qsp");
              f.createDirectory();
              return f;
          } },
        { "missing", [&] { return root.getChildFile ("Missing.qsp"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = c.make();
        // No path makes the processor look for the factory preset; the other two cases name their
        // file, as a host or a command would.
        Processor processor (file == factoryInitPreset() ? juce::String() : file.getFullPathName());
        EXPECT_EQ (processor.getDocument().copyState().patch.bpm, defaultTempo);
        EXPECT_EQ (processor.getCurrentPresetPath(), "(Init)");
        // A given preset that loads leaves the view alone, but after a failure the default patch
        // is showing, and that one is to be fitted.
        EXPECT_TRUE (processor.isZoomToFitPending());
        EXPECT_NE (latestProgram (processor.getEngine()), nullptr);
    }
}

TEST_F (NodewharfAudioProcessorTest, TracksTheKeysOfTheOnScreenKeyboardOnItsChannel)
{
    Processor processor;
    auto& keyboard = processor.getKeyboardState();
    auto& exchange = processor.getDisplayExchange();

    // With a channel selected, a key on another channel is neither marked as held nor counted.
    processor.setMidiChannel (5);
    keyboard.noteOn (3, 60, 1.0f);
    EXPECT_EQ (processor.getNoteChannelMask (60), 0u);
    EXPECT_EQ (exchange.heldNoteCount.load(), 0);
    keyboard.noteOff (3, 60, 0.0f);

    // Here -1 lets notes through on any channel, as the keys on channels 3 and 4 show.
    processor.setMidiChannel (-1);
    for (int repeat = 0; repeat < 3; ++repeat)
        keyboard.noteOn (3, 64, 0.5f);
    // Channel n has bit n - 1, so channel 3 sets bit 2. Three note-ons of the same key on one
    // channel still make one held note.
    EXPECT_EQ (processor.getNoteChannelMask (64), 1u << 2);
    EXPECT_EQ (exchange.heldNoteCount.load(), 1);
    EXPECT_EQ (exchange.lastNote.load(), 64);
    EXPECT_EQ (exchange.lastVelocity.load(), 0.5f);
    // The low seven bits hold the note and the bits above count note-ons, so the word is 3 * 128 +
    // 64 = 448. It changes even when the same note repeats. The count is 3 and not 4 because the
    // note refused on channel 5 was left out.
    EXPECT_EQ (exchange.lastNoteWord.load() & 0x7F, 64);
    EXPECT_EQ (exchange.lastNoteWord.load() >> 7, 3) << "every live note-on counts";

    // The same key on a second channel is a second held note.
    keyboard.noteOn (4, 64, 0.5f);
    EXPECT_EQ (exchange.heldNoteCount.load(), 2);
    // One note-off releases the key on channel 3, although it had three note-ons there.
    keyboard.noteOff (3, 64, 0.0f);
    keyboard.noteOff (4, 64, 0.0f);
    EXPECT_EQ (processor.getNoteChannelMask (64), 0u);
    EXPECT_EQ (exchange.heldNoteCount.load(), 0);
}

TEST_F (NodewharfAudioProcessorTest, SavesAChangedTempoWhenDestroyedBeforeItsTimer)
{
    {
        Processor processor;
        processor.setStandaloneTempo (140.0);
        // The setting is still unwritten at this point, since saving waits for a timer and no
        // messages are pumped here. Leaving the scope destroys the processor, and its destructor
        // has to write the tempo that the timer did not get to.
        EXPECT_EQ (productSetting ("StandaloneBPM"), "");
    }
    EXPECT_EQ (productSetting ("StandaloneBPM").getDoubleValue(), 140.0);
}
} // namespace nodewharf::test
