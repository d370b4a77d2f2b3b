/*
 * Checks what happens when files are dropped onto the patch canvas, and where the sample chooser
 * starts. The drop tests share a fixture that builds a patch of five modules, writes real files
 * into a temporary folder and passes their paths to the canvas through its file drag callbacks.
 * Loading may finish later, so those tests run the message loop before they read the document, the
 * browser or the announcements. The chooser test needs no canvas and calls one function with
 * folders of its own.
 */
#include "CanvasEditingRig.h"

#include "assets/AssetTestFiles.h"
#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBankDialog.h"
#include "canvas/editing/SampleChooserStart.h"
#include "document/PatchTestHelpers.h"

using namespace nodewharf;

namespace
{
constexpr int32_t playerId = 1, granularId = 2, wavetableId = 3, bypassedPlayerId = 4,
                  bypassedWavetableId = 5;

/** Drops files from outside onto a canvas that shows both sample kinds and a wavetable oscillator, and a
    bypassed one of each. */
class FileDrops : public test::CanvasEditingRig
{
protected:
    // The modules stand in one row at x = 40, 340, 640, 940 and 1240, so that the centre of one is
    // not covered by another.
    void SetUp() override
    {
        makeCanvas (library.get());
        Patch patch;
        float x = 40.0f;
        for (const auto& [id, k] : { std::pair { playerId, kind::samplePlayer },
                                     { granularId, kind::granularOscillator },
                                     { wavetableId, kind::wavetableOscillator },
                                     { bypassedPlayerId, kind::samplePlayer },
                                     { bypassedWavetableId, kind::wavetableOscillator } })
        {
            auto& m = addModule (patch, k, id);
            m.x = x;
            m.y = 40.0f;
            m.bypassed = id == bypassedPlayerId || id == bypassedWavetableId;
            x += 300.0f;
        }
        load (patch, 0.5f);
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros only compile in functions that return void.
    juce::File write (const char* name, const juce::MemoryBlock& bytes) const
    {
        const auto file = folder.get().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Asks for interest before dropping, in the order a JUCE drag does. A failed ASSERT leaves
    // only this helper, so the calling test still runs on without a drop.
    void dropOn (juce::Point<float> point, const juce::File& file)
    {
        const juce::StringArray files { file.getFullPathName() };
        ASSERT_TRUE (canvas->isInterestedInFileDrag (files));
        canvas->filesDropped (files, juce::roundToInt (point.x), juce::roundToInt (point.y));
    }
    juce::Point<float> centreOf (int32_t id) const { return canvas->moduleScreenBounds (id).getCentre(); }

    // Dropped files and the wavetable library live in separate folders, so a dropped source file
    // cannot pass for one the library has stored.
    test::TemporaryFolder folder, library;
};

TEST_F (FileDrops, OnlyASingleSampleOrWavetableFileIsOfInterest)
{
    // The paths need not exist, since interest is judged from the names alone. Upper case .WT
    // counts, a name without an extension does not, and Hit.wav is refused once a second file
    // comes with it.
    const struct
    {
        juce::StringArray files;
        bool wanted;
    } cases[] = {
        { { "/a/Hit.wav" }, true },
        { { "/a/Table.WT" }, true },
        { { "/a/Song.mp3" }, true },
        { { "/a/Loop.flac" }, true },
        { { "/a/Pad.ogg" }, true },
        { { "/a/Bell.aiff" }, true },
        { { "/a/notes.txt" }, false },
        { { "/a/Drums" }, false },
        { {}, false },
        { { "/a/Hit.wav", "/a/Snare.wav" }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (canvas->isInterestedInFileDrag (c.files), c.wanted) << c.files.joinIntoString (", ");
}

TEST_F (FileDrops, AnAudioFileDroppedOnASampleModuleLoadsIntoItAsOneUndoStep)
{
    const auto file = write ("Hit.wav", test::makeFloatWav (test::sineCycles (4410, 10)));
    for (const auto id : { playerId, granularId })
    {
        SCOPED_TRACE (id);
        dropOn (centreOf (id), file);
        // The sample arrives through the message loop, so the condition looks the module up afresh
        // on each try.
        ASSERT_TRUE (test::pumpMessagesUntil ([&] { return module (id).sample != nullptr; }));
        EXPECT_EQ (module (id).samplePath, file.getFullPathName());
        EXPECT_EQ (module (id).sample->audio.getNumSamples(), 4410);
        EXPECT_TRUE (saidLast ("Loaded Hit.wav"));
        EXPECT_NE (findModuleById (canvas->getState().patch, id)->sample, nullptr)
            << "the copy follows at once";

        // A single undo must clear both the sample and its path, which fails if they were recorded
        // as two steps. It also leaves nothing loaded before the next module's turn.
        document.undo();
        EXPECT_EQ (module (id).sample, nullptr);
        EXPECT_EQ (module (id).samplePath, "");
    }
}

TEST_F (FileDrops, AWavetableFileDroppedOnAWavetableModuleJoinsTheLibraryInTheChosenBank)
{
    const auto file = write ("Saw Stack.wav", test::makeFloatWav (test::sineCycles (2048, 1)));
    dropOn (centreOf (wavetableId), file);
    auto* browser = canvas->getWavetableBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (browser->getModuleId(), wavetableId);
    auto* dialog = browser->getBankDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (dialog->isVisible()) << "the bank is asked for first";
    // The drop alone must leave the module untouched; the table arrives only after the dialog is
    // confirmed.
    EXPECT_EQ (module (wavetableId).wavetable, nullptr);

    dialog->confirm();
    test::pumpMessages();
    const auto table = module (wavetableId).wavetable;
    ASSERT_NE (table, nullptr);
    // The name is that of the dropped file without its extension.
    EXPECT_EQ (table->name, "Saw Stack");
    EXPECT_TRUE (makeLibraryWavetableFile (library.get(), *table).existsAsFile());

    document.undo();
    EXPECT_EQ (module (wavetableId).wavetable, nullptr);
}

TEST_F (FileDrops, AnAudioFileDroppedWhereNoModuleTakesItOnlySaysWhereItGoes)
{
    const auto file = write ("Hit.wav", test::makeFloatWav (test::sineCycles (4410, 10)));
    // Taken after the fixture has loaded its patch, so only changes made by the drops can move it.
    const auto before = document.getStateRevision();
    const struct
    {
        const char* what;
        juce::Point<float> point;
    } cases[] = {
        { "the background", { 20.0f, 900.0f } },
        { "a bypassed Sample Player", centreOf (bypassedPlayerId) },
        { "a bypassed Wavetable Oscillator", centreOf (bypassedWavetableId) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case expects the same message, so one left from the case before would hide a silent
        // drop.
        announced.clear();
        dropOn (c.point, file);
        test::pumpMessages();
        EXPECT_TRUE (saidLast ("Drop audio onto a module that can load audio files."));
    }
    // The revision would also reveal a change that was made without an undo step.
    EXPECT_EQ (document.getStateRevision(), before);
    EXPECT_FALSE (document.canUndo());
}
} // namespace

TEST (SampleChooserStart, OpensAtTheModulesFileElseTheLastFolderElseTheMusicFolderNeverTheWorkingFolder)
{
    // A TemporaryFile only reserves a unique path, so the folders must be created before they
    // count as existing.
    const juce::TemporaryFile lastDirectory, musicDirectory;
    const auto last = lastDirectory.getFile(), music = musicDirectory.getFile();
    ASSERT_TRUE (last.createDirectory() && music.createDirectory());
    // Never written to disk, so the first case also shows that the module's path is returned as it
    // stands, without a check that the file exists.
    const auto own = last.getChildFile ("kick.wav");
    const auto gone = last.getChildFile ("gone");
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const struct
    {
        const char* what;
        juce::File moduleFile, lastFolder, musicFolder, expected;
    } cases[] = {
        { "the module's own file", own, music, music, own },
        { "where a sample was chosen last", {}, last, music, last },
        { "the music folder before any choice", {}, {}, music, music },
        { "the music folder when the last one went", {}, gone, music, music },
        { "home without a music folder", {}, {}, gone, home },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (sampleChooserStart (c.moduleFile, c.lastFolder, c.musicFolder), c.expected);
    }
}
