/*
 * Checks what a processor saves for its host and what it takes back, and the same for preset
 * files. Most tests go round one loop: change a processor, take its state as bytes, restore these
 * or a doctored copy, and compare state, parameters or document. The helpers build such states
 * from an element tree or from raw text, so that input no writer would produce can be tried.
 * Restoring and loading act at once on the document, while the host hears of a restored bypass
 * only when messages are pumped. Refused input has to leave what was there before.
 */
#include "engine/processor/ProcessorFixture.h"

#include "catalogue/Kind.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "engine/support/TestPatches.h"
#include "plugin/Edition.h"

#include "support/AllocationCounter.h"
#include "support/HostileFiles.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestPluginFormat.h"

#include <cmath>
#include <cstring>
#include <map>
#include <thread>

namespace nodewharf::test
{
namespace
{
// More than a read: on the message thread, saving first applies macro values still pending from
// the host, so this call can edit the document.
juce::MemoryBlock stateOf (NodewharfAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (NodewharfAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Takes the document alone, without the attributes the processor adds to its state. It goes round
// getStateInformation, so macro values still pending do not show in the text.
juce::String patchTextOf (NodewharfAudioProcessor& processor)
{
    return writePatchXmlText (*writePatchXml (processor.getDocument().copyState(), {}));
}

/** The processor state as the host stores it, built from an element tree. */
juce::MemoryBlock binaryOf (const juce::XmlElement& root)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

/** Renders `blocks` blocks with one held note and returns all of the main output. */
std::vector<float> render (NodewharfAudioProcessor& processor, int blocks)
{
    // Preparing and releasing within one call gives each rendering the same start, which the
    // comparison of two processors' output relies on.
    processor.prepareToPlay (48000.0, 256);
    std::vector<float> out;
    for (int block = 0; block < blocks; ++block)
    {
        // processBlock works in place, so the one buffer needs room for the inputs or the outputs,
        // whichever are more.
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), 256);
        // A new AudioBuffer holds undefined samples. Without the clear, the inputs would carry
        // noise and two renderings could differ.
        buffer.clear();
        // Only the first block gets a note, starting at its sample 10. No note-off follows, so it
        // sounds to the end.
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);
        processor.processBlock (buffer, midi);
        // The channels are appended block by block, not interleaved: 256 samples of channel 0,
        // then 256 of channel 1. Eight blocks give 8 * 2 * 256 = 4096 values.
        for (int channel = 0; channel < 2; ++channel)
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + 256);
    }
    processor.releaseResources();
    return out;
}

/** The processor state as the host stores it, around a patch text given as it is. */
juce::MemoryBlock binaryOfText (const juce::String& text)
{
    // The count includes the terminating zero, which is copied along with the text. For "<a/>" it
    // is 5, and the block is 8 + 5 = 13 bytes: four of marker, four of length, then the text.
    const auto bytes = text.getNumBytesAsUTF8() + 1;
    juce::MemoryBlock block (8 + bytes);
    *static_cast<uint32_t*> (block.getData()) = juce::ByteOrder::swapIfBigEndian ((uint32_t) 0x21324356);
    *static_cast<uint32_t*> (juce::addBytesToPointer (block.getData(), 4)) =
        juce::ByteOrder::swapIfBigEndian ((uint32_t) bytes);
    std::memcpy (juce::addBytesToPointer (block.getData(), 8), text.toRawUTF8(), bytes);
    return block;
}

/** A readable patch text of `bytes` bytes, nearly all of them empty elements of one name. */
juce::String tinyElementsPatch (size_t bytes)
{
    // Head and tail take 30 + 12 = 42 bytes and each element 4, so 64 MiB gives (67108864 - 42) /
    // 4 = 16777205 elements. The division rounds down, leaving the text up to three bytes short.
    // `bytes` must be at least 42, or the unsigned subtraction wraps.
    const juce::String head ("<Nodewharf schema=\"1\"><GRAPH/>"), tail ("</Nodewharf>");
    const auto elements = (int) ((bytes - (size_t) head.length() - (size_t) tail.length()) / 4);
    return head + juce::String::repeatedString ("<a/>", elements) + tail;
}

// A failed assertion returns from this helper only. The calling test goes on and then fails at
// loading the file.
void writePatchFile (const juce::File& file, const Patch& patch)
{
    DocumentState state;
    state.patch = patch;
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (writePatchXmlFile (*writePatchXml (state, file.getParentDirectory().getFullPathName()), file)
                     .wasOk());
}
} // namespace

using ProcessorStateTest = ProcessorFixture;

// Saves before playing, restores into a second processor and compares three ways: the settings one
// by one, the sound, and the saved bytes. The bytes would also show a difference in something that
// has no check of its own here.
TEST_F (ProcessorStateTest, ARestoredStatePlaysAndSavesLikeTheOriginal)
{
    NodewharfAudioProcessor original;
    original.getDocument().edit ([] (DocumentState& state) { state.patch.bpm = 133.0f; }, 1, 0);
    original.setUiFlag (
        NodewharfAudioProcessor::macroPanelVisible | NodewharfAudioProcessor::snapshotsSelected, true);
    original.setUiFlag (NodewharfAudioProcessor::radarEnabled, false);
    original.setCablesLocked (true);
    original.setSignalFlowEnabled (true);
    original.setSidechainFromMain (true);
    auto zones = MpeZoneSettings();
    zones.enabled = true;
    // The two member counts differ, so that a restore that swapped the zones would be noticed.
    zones.lowerMembers = 7;
    zones.upperMembers = 5;
    zones.upperNoteBend = 24;
    original.setMpeZoneSettings (zones);
    original.getDocument().setMtsEspLocked (true);
    original.setCurrentPresetPath ("Factory/Pads/Glass.qsp");
    original.setPresetModified (true);
    // A state without this attribute restores to 1, so only a value that was really read back can
    // give 0.
    original.getBypassParameter().setValue (0.0f);
    const auto saved = stateOf (original);
    const auto originalAudio = render (original, 8);

    NodewharfAudioProcessor restored;
    restore (restored, saved);
    EXPECT_EQ (patchTextOf (restored), patchTextOf (original));
    EXPECT_EQ (restored.getUiFlags(), original.getUiFlags());
    EXPECT_TRUE (restored.areCablesLocked());
    EXPECT_TRUE (restored.isSignalFlowEnabled());
    EXPECT_TRUE (restored.isSidechainFromMain());
    EXPECT_EQ (restored.getMpeZoneSettings(), zones);
    EXPECT_TRUE (restored.getDocument().isMtsEspLocked());
    EXPECT_EQ (restored.getCurrentPresetPath(), "Factory/Pads/Glass.qsp");
    EXPECT_TRUE (restored.isPresetModified());
    EXPECT_FALSE (restored.getDocument().matchesPresetFile());
    EXPECT_EQ (restored.getBypassParameter().getValue(), 0.0f);
    EXPECT_FALSE (restored.getDocument().canUndo()) << "a restored state starts a new history";

    // Compared sample by sample without tolerance: both processors have to render exactly the same
    // values from the same state.
    EXPECT_EQ (render (restored, 8), originalAudio);
    // Taken after rendering, so it also shows that playing changed nothing that is saved.
    EXPECT_EQ (stateOf (restored), saved);
}

// Moves the settings away from their defaults first. An attribute that is absent must reset its
// setting, not leave the value of the previous session in place.
TEST_F (ProcessorStateTest, AStateWithoutProcessorAttributesRestoresTheDefaults)
{
    NodewharfAudioProcessor processor;
    processor.getBypassParameter().setValue (0.0f);
    processor.setUiFlag (NodewharfAudioProcessor::savedGroupsSelected, true);
    auto zones = MpeZoneSettings();
    zones.enabled = true;
    processor.setMpeZoneSettings (zones);
    processor.setCurrentPresetPath ("Other.qsp");
    processor.setPresetModified (true);
    processor.setCablesLocked (true);

    // Written from a document with no processor around it, so the tree holds the patch but none of
    // the processor's attributes.
    const auto bare = writePatchXml (PatchDocument().copyState(), {});
    restore (processor, binaryOf (*bare));
    EXPECT_EQ (processor.getBypassParameter().getValue(), 1.0f);
    EXPECT_EQ (processor.getMpeZoneSettings(), MpeZoneSettings());
    EXPECT_EQ (processor.getCurrentPresetPath(), "(Init)");
    EXPECT_FALSE (processor.isPresetModified());
    // 17 is 16 + 1. The flag set above must be gone, and the keyboard's flag, worth 4, is off
    // because this test has no settings file that asks for it.
    EXPECT_EQ (processor.getUiFlags(), 17);
    EXPECT_FALSE (processor.areCablesLocked());
}

TEST_F (ProcessorStateTest, TheDefaultFlagsShowTheKeyboardWhenTheSettingsDo)
{
    // Has to be on disk before the processor is made, as the constructor reads the settings.
    writeProductSettings ("HideKeyboard=\"false\"");
    NodewharfAudioProcessor processor;
    restore (processor, binaryOf (*writePatchXml (PatchDocument().copyState(), {})));
    // 21 is 17 + 4, the added 4 being the keyboard's flag. The effect edition leaves it off
    // whatever the setting says.
    EXPECT_EQ (processor.getUiFlags(), isEffectEdition ? 17 : 21);
}

// Feeds six unreadable inputs to one processor and compares its state once at the end. Bypass and
// tempo are moved off their defaults first, so that a fall back to a fresh patch would show as
// well.
TEST_F (ProcessorStateTest, DataThatIsNotAReadablePatchChangesNothing)
{
    NodewharfAudioProcessor processor;
    processor.getBypassParameter().setValue (0.0f);
    processor.getDocument().edit ([] (DocumentState& state) { state.patch.bpm = 77.0f; }, 1, 0);
    const auto before = stateOf (processor);

    // The wrong root element still carries a Bypass. Were attributes applied before the patch is
    // known to be readable, bypass would jump from 0 to 1.
    juce::XmlElement notAPatch ("SOMETHING");
    notAPatch.setAttribute ("Bypass", 1);
    auto brokenGraph = writePatchXml (PatchDocument().copyState(), {});
    brokenGraph->setAttribute ("Bypass", 1);
    // Without its GRAPH element the patch cannot be read, though the root and its attributes are
    // in order.
    brokenGraph->deleteAllChildElementsWithTagName ("GRAPH");
    const char garbage[] = "definitely not a state";
    // A state nested far deeper than any patch: refused before JUCE's recursive parser sees it.
    auto deep = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    // Borrows the eight header bytes of a small valid state and puts the deep text behind them.
    // The length in the header must then be set anew: 100000 * 3 + 100000 * 4 bytes of tags and
    // one for the terminator make 700001. With the old length the reader would see only the start
    // of the text.
    juce::MemoryBlock deepState;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("placeholder"), deepState);
    deepState.setSize (8);
    deepState.append (deep.toRawUTF8(), deep.getNumBytesAsUTF8() + 1);
    *reinterpret_cast<uint32_t*> (juce::addBytesToPointer (deepState.getData(), 4)) =
        juce::ByteOrder::swapIfBigEndian ((uint32_t) deep.getNumBytesAsUTF8() + 1);
    // A readable state with more distinct names than any patch: refused before the parser, whose time grows
    // with the square of their count.
    auto manyNames = writePatchXml (PatchDocument().copyState(), {});
    manyNames->setAttribute ("Bypass", 1);
    // These names come on top of those the patch itself uses, so the total is over the limit even
    // though the loop stops at it.
    for (int i = 0; i < maxPatchXmlNames; ++i)
        manyNames->createNewChildElement ("n" + juce::String (i));

    processor.setStateInformation (garbage, (int) sizeof garbage);
    restore (processor, binaryOf (*manyNames));
    restore (processor, binaryOf (notAPatch));
    restore (processor, binaryOf (*brokenGraph));
    // An empty state is refused like the others; the pointer must not be read when the size is 0.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (deepState.getData(), (int) deepState.getSize());
    EXPECT_EQ (stateOf (processor), before);
    // Three of the inputs carried a Bypass of 1, which would show here.
    EXPECT_EQ (processor.getBypassParameter().getValue(), 0.0f);
}

TEST_F (ProcessorStateTest, RestoredBypassAndMacroValuesStayWithinTheirRange)
{
    // The host reads these back as normalised values: never NaN, infinity or anything below 0 (not even -0).
    const auto readsAs = [] (float value, float expected)
    { return value == expected && ! std::signbit (value); };

    struct BypassCase
    {
        const char* text;
        float expected;
    };
    // Finite numbers are clamped, so -3 gives 0 and 7 gives 1. What is not finite or not a number
    // falls back to the default of 1, and so does -inf, although clamping would make it 0. 1e999
    // is too large for a double and is read as infinity.
    const BypassCase bypassCases[] = {
        { "0.25", 0.25f }, { "0", 0.0f },   { "-0", 0.0f },   { "-3", 0.0f },    { "7", 1.0f },
        { "nan", 1.0f },   { "inf", 1.0f }, { "-inf", 1.0f }, { "1e999", 1.0f }, { "not a number", 1.0f },
    };
    NodewharfAudioProcessor processor;
    // The data pointer belongs to a temporary block, which lives until the whole call has
    // finished. The second save gives the same size, as nothing changes in between.
    const auto saved = juce::AudioProcessor::getXmlFromBinary (stateOf (processor).getData(),
                                                               (int) stateOf (processor).getSize());
    ASSERT_NE (saved, nullptr);
    for (const auto& c : bypassCases)
    {
        SCOPED_TRACE (c.text);
        // No case expects 0.5, so a state that was ignored cannot pass by leaving the old value
        // behind.
        processor.getBypassParameter().setValue (0.5f);
        auto state = std::make_unique<juce::XmlElement> (*saved);
        state->setAttribute ("Bypass", c.text);
        restore (processor, binaryOf (*state));
        EXPECT_TRUE (readsAs (processor.getBypassParameter().getValue(), c.expected))
            << processor.getBypassParameter().getValue();
    }

    // A macro value outside 0..1 or not a number makes the patch unreadable, which changes nothing; the others
    // reach the host within 0..1 (-0 as 0).
    processor.getDocument().edit (
        [] (DocumentState& state)
        {
            MacroTarget target;
            target.moduleId = state.patch.modules.front().id;
            state.patch.macros[2].targets = { target };
            state.patch.macros[2].value = 0.5f;
        },
        1, 0);
    processor.refreshMacroParameters();
    const auto withMacro = juce::AudioProcessor::getXmlFromBinary (stateOf (processor).getData(),
                                                                   (int) stateOf (processor).getSize());
    ASSERT_NE (withMacro, nullptr);
    struct MacroCase
    {
        const char* text;
        bool readable;
    };
    // 1e-60 lies within 0..1 but is too small for a float and becomes 0, which is still a readable
    // value.
    const MacroCase macroCases[] = {
        { "nan", false }, { "inf", false }, { "-1", false },
        { "2", false },   { "-0", true },   { "1e-60", true },
    };
    for (const auto& c : macroCases)
    {
        SCOPED_TRACE (c.text);
        auto state = std::make_unique<juce::XmlElement> (*withMacro);
        for (auto* macro : state->getChildByName ("GRAPH")->getChildWithTagNameIterator ("MACRO"))
            if (macro->getIntAttribute ("index") == 2)
                macro->setAttribute ("value", c.text);
        // Read anew for each case, because a readable case changes the parameter that the next one
        // starts from.
        const auto before = processor.getMacroParameter (2).getValue();
        restore (processor, binaryOf (*state));
        const auto value = processor.getMacroParameter (2).getValue();
        // Comparisons with NaN are false, so this catches NaN as well as values out of range.
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f && ! std::signbit (value)) << value;
        if (! c.readable)
        {
            EXPECT_EQ (value, before);
        }
    }
}

// Files saved by an earlier build, one pair per edition; they are the patch and state fuzzing seeds too
// (scripts/run-fuzzers.sh). A macro named "Brightness" on slot 2 with one target, 133 bpm, and in the state
// Bypass off.
TEST_F (ProcessorStateTest, KeptPresetsAndStatesStillRestore)
{
    // A base name without extension: the preset and the state of an edition share it and differ
    // only in what withFileExtension adds.
    const auto kept = juce::File (NODEWHARF_KEPT_STATES)
                          .getChildFile (isEffectEdition ? "macro-effect" : "macro-instrument");
    NodewharfAudioProcessor fromPreset;
    ASSERT_EQ (fromPreset.loadPreset (kept.withFileExtension ("qsp")), "");

    NodewharfAudioProcessor fromState;
    juce::MemoryBlock state;
    ASSERT_TRUE (kept.withFileExtension ("state").loadFileAsData (state));
    restore (fromState, state);
    EXPECT_EQ (fromState.getBypassParameter().getValue(), 0.0f);

    for (auto* processor : { &fromPreset, &fromState })
    {
        const auto patch = processor->getDocument().copyState().patch;
        EXPECT_EQ (patch.bpm, 133.0f);
        EXPECT_EQ (patch.macros[2].name, "Brightness");
        EXPECT_EQ (patch.macros[2].targets.size(), 1u);
        // The host's parameter must agree with the document whichever way the patch came in.
        EXPECT_EQ (processor->getMacroParameter (2).getValue(), patch.macros[2].value);
    }
}

// Listens as a host would while a state is restored over a processor that still has a macro value
// waiting and MIDI learn running. Both belong to the old patch and must not reach the new one.
TEST_F (ProcessorStateTest, TheHostLearnsTheRestoredBypassAndLosesUnappliedMacroValuesAndLearn)
{
    NodewharfAudioProcessor source;
    source.getBypassParameter().setValue (0.0f);
    const auto saved = stateOf (source);

    NodewharfAudioProcessor processor;
    HostDisplayCounter host;
    processor.addListener (&host);
    // Setting the parameter only leaves the value pending; nothing here saves or pumps messages
    // before the restore, so it is still waiting then.
    processor.getMacroParameter (0).setValue (0.7f);
    processor.getMidiControl().startLearn (0, 0);
    restore (processor, saved);
    // Counts only reports of parameter 0, the bypass, with exactly the restored value. Other
    // parameter changes do not disturb the count.
    const auto bypassChanges = [&host]
    {
        return std::count (host.parameterChanges.begin(), host.parameterChanges.end(),
                           std::pair<int, float> { 0, 0.0f });
    };
    EXPECT_TRUE (pumpMessagesUntil ([&] { return bypassChanges() > 0; }))
        << "the host never heard the bypass";
    // The wait above ends at the first report. Letting the update finish before counting brings a
    // second report to light, if there is one.
    ASSERT_TRUE (updateDelivered (processor));
    EXPECT_FALSE (processor.getMidiControl().isLearning (0, 0)) << "a restored state ends MIDI learn";
    EXPECT_EQ (bypassChanges(), 1);
    EXPECT_EQ (processor.getMacroParameter (0).takePendingValue(), std::nullopt);
    // The listener is declared after the processor and so destroyed before it; it must be taken
    // off the list while it still exists.
    processor.removeListener (&host);
}

TEST_F (ProcessorStateTest, OnlyTheMessageThreadAppliesPendingValuesBeforeSaving)
{
    NodewharfAudioProcessor processor;
    auto& document = processor.getDocument();
    document.edit (
        [] (DocumentState& state)
        {
            MacroTarget target;
            target.moduleId = state.patch.modules.front().id;
            state.patch.macros[2].targets = { target };
        },
        1, 0);
    const auto before = document.copyState().patch.macros[2].value;
    processor.getMacroParameter (2).setValue (0.8f);

    // A host thread gets the state as it stands: applying the value would edit the document there.
    juce::MemoryBlock fromHostThread;
    // The message thread waits in join meanwhile, so a save that needed the message thread to do
    // something would hang here.
    std::thread ([&] { processor.getStateInformation (fromHostThread); }).join();
    EXPECT_EQ (document.copyState().patch.macros[2].value, before);
    EXPECT_GT (fromHostThread.getSize(), 0u);

    // The same call, now on the message thread, applies the pending value. The returned bytes are
    // not needed, only this effect on the document.
    stateOf (processor);
    EXPECT_NE (document.copyState().patch.macros[2].value, before);
}

TEST_F (ProcessorStateTest, ReadsOnlyPatchFilesOfAReasonableSize)
{
    const auto huge = root.getChildFile ("huge.qsp");
    {
        // Seeking far ahead and writing one byte gives a file of 600 MiB + 1 byte without writing
        // the rest. The surrounding scope closes the stream before the file is read.
        juce::FileOutputStream stream (huge);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (stream.setPosition (600ll * 1024 * 1024));
        stream.writeByte ('<');
    }
    const auto garbage = root.getChildFile ("garbage.qsp");
    garbage.replaceWithText ("not XML at all");
    const auto wrongRoot = root.getChildFile ("wrong.qsp");
    wrongRoot.replaceWithText ("<Something/>");
    const auto nested = root.getChildFile ("nested.qsp");
    // The root element is a level too, so this text is one level deeper than the limit.
    nested.replaceWithText ("<Nodewharf schema=\"1\">"
                            + juce::String::repeatedString ("<a>", maxPatchElementDepth)
                            + juce::String::repeatedString ("</a>", maxPatchElementDepth) + "</Nodewharf>");
    // The longest name this folder's file system takes. The extension added to it below makes the
    // name four bytes too long: with a limit of 255 it has 259.
    const auto longest = (int) ::pathconf (root.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    const test::HostileFiles hostile (root.getChildFile ("hostile"), "patch", ".qsp", maxPatchTextBytes);

    struct Case
    {
        const char* what;
        juce::File file;
        juce::String message;
    };
    // Every refusal but the size keeps the one sentence and says why after it.
    const juce::String unreadable = "This patch could not be read. ";
    std::vector<Case> cases = {
        { "600 MB", huge, "The patch file is too large." },
        { "one byte over the limit", hostile.oversized, "The patch file is too large." },
        { "not XML", garbage, unreadable + "This is not a supported Nodewharf patch." },
        { "nested too deep", nested, unreadable + "This patch is nested deeper than Nodewharf reads." },
        { "missing", root.getChildFile ("missing.qsp"), unreadable + "The file does not exist." },
        { "a name over the limit", root.getChildFile (juce::String::repeatedString ("n", longest) + ".qsp"),
          unreadable + "File name too long." },
        { "another document", wrongRoot, "This is not a supported Nodewharf patch." },
    };
    const std::map<juce::String, juce::String> reasons = {
        { "a FIFO", "It is a FIFO, not a regular file." },
        { "a link to a FIFO", "It is a FIFO, not a regular file." },
        { "a link to /dev/zero", "It is a device, not a regular file." },
        { "a folder", "It is a folder, not a file." },
    };
    // at() throws for a kind that has no entry in `reasons`, so a new kind of hostile file cannot
    // go by without an expected message.
    for (const auto& path : hostile.blocking)
        cases.push_back ({ path.what, path.file, unreadable + reasons.at (path.what) });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DocumentState state;
        // A marker: refused files must leave the caller's state as it was, so 55 has to be there
        // afterwards.
        state.patch.bpm = 55.0f;
        EXPECT_EQ (NodewharfAudioProcessor::readPatchFile (c.file, state), c.message);
        EXPECT_EQ (state.patch.bpm, 55.0f);
    }
}

// JUCE's parser would build 16 million elements of this text, about 900 MB; it is refused before.
TEST_F (ProcessorStateTest, PatchesOfTinyElementsAreRefusedWithinBoundedMemory)
{
    constexpr size_t textBytes = 64 * 1024 * 1024, memoryBound = 512 * 1024 * 1024;
    const auto text = tinyElementsPatch (textBytes);
    const auto file = root.getChildFile ("tiny.qsp");
    ASSERT_TRUE (file.replaceWithText (text));

    NodewharfAudioProcessor processor;
    const auto before = stateOf (processor);
    {
        // The scope frees this second copy of the text before the same patch is read from its
        // file.
        const auto state = binaryOfText (text);
        const HeapPeak peak;
        restore (processor, state);
        EXPECT_LT (peak.bytes(), memoryBound);
    }
    EXPECT_EQ (stateOf (processor), before);

    const HeapPeak peak;
    DocumentState state;
    EXPECT_EQ (NodewharfAudioProcessor::readPatchFile (file, state), "The patch file is too large.");
    // The file's bytes are read with malloc, which the peak does not see.
    EXPECT_LT (peak.bytes() + textBytes, memoryBound);
}

// JUCE keeps the names of the elements and attributes it parses in one global sorted pool, where each new name
// moves all the names after it. Were the names of one state kept after it was read, each state of fresh names
// would take longer than the one before: the sixteenth of these took 50 times as long as the first.
TEST_F (ProcessorStateTest, StatesOfFreshNamesTakeNoLongerOneAfterAnother)
{
    // Each state brings 16 * 1000 attribute names and 16 element names, 16016 in all, none shared
    // with another state. The count has to stay within what a patch may hold, as these states are
    // meant to load.
    constexpr int states = 16, elements = 16, attributesEach = 1000;
    // Made as text: an element tree would put all their names into the pool before the first load.
    const auto patch = writePatchXmlText (*writePatchXml (PatchDocument().copyState(), {}));
    std::vector<juce::MemoryBlock> blocks;
    for (int i = 0; i < states; ++i)
    {
        // Each state's names sort before the last one's, so that every new name moves all those kept.
        const auto prefix = juce::String::formatted ("s%02d", states - i);
        juce::MemoryOutputStream junk;
        for (int e = 0; e < elements; ++e)
        {
            // The first state has names like "s16_0" and "s16e0a0", the last "s01_0" and
            // "s01e0a0".
            junk << "<" << prefix << "_" << e;
            for (int a = 0; a < attributesEach; ++a)
                junk << " " << prefix << "e" << e << "a" << a << "=\"1\"";
            junk << "/>";
        }
        // Relies on a new patch being written with a tempo of 120.0. The states get tempos from 60
        // to 75, and the extra elements go in just before the closing tag, where the reader has to
        // pass over them.
        const auto text = patch.replace ("bpm=\"120.0\"", "bpm=\"" + juce::String (60 + i) + ".0\"")
                              .replace ("</Nodewharf>", junk.toString() + "</Nodewharf>");
        blocks.push_back (binaryOfText (text));
    }

    NodewharfAudioProcessor processor;
    std::vector<double> seconds;
    for (int i = 0; i < states; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        restore (processor, blocks[(size_t) i]);
        seconds.push_back ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        // The tempo is different in each state, so it proves that this one was loaded. A refusal
        // would be quick and make the timing look good.
        ASSERT_EQ (processor.getDocument().copyState().patch.bpm, (float) (60 + i))
            << "state " << i << " was read";
    }

    // The faster of two loads, so that one slowed by other work on the machine does not decide.
    const auto first = std::min (seconds[0], seconds[1]),
               last = std::min (seconds[states - 2], seconds[states - 1]);
    // The fixed quarter second keeps very short times from failing on jitter: a first load of 0.1
    // s allows 0.45 s for the last.
    EXPECT_LE (last, 2.0 * first + 0.25) << "first " << first << " s, last " << last << " s";
}

TEST_F (ProcessorStateTest, APresetsMacrosReachTheHostOnceTheLockIsFree)
{
    TestPatch preset;
    const auto oscillator = preset.add (kind::oscillator);
    MacroTarget target;
    target.moduleId = oscillator;
    target.parameterIndex = 0;
    preset.patch.macros[2].targets = { target };
    const auto file = root.getChildFile ("Macro.qsp");
    writePatchFile (file, preset.patch);

    NodewharfAudioProcessor processor;
    HostDisplayCounter host;
    // Set before the listener is added, so that no report goes unchecked.
    host.lockToWatch = &processor.getProcessorLock();
    processor.addListener (&host);
    ASSERT_EQ (processor.loadPreset (file), "");
    // No messages are pumped after the load, so the host must have been told by the time
    // loadPreset returns.
    EXPECT_GE (host.parameterInfoChanges, 1) << "the macro now shows its target";
    EXPECT_FALSE (host.toldUnderLock);
    processor.removeListener (&host);
}

// Loads two presets in a row, has a third load fail, and then walks through the history to see
// that name and patch move together.
TEST_F (ProcessorStateTest, APresetLoadsAsOneUndoableStep)
{
    TestPatch preset;
    preset.add (kind::oscillator);
    preset.patch.bpm = 91.0f;
    // The name matters: loading this file asks for a zoom to fit, while "Keys.qsp" with the same
    // patch does not, and clears the request.
    const auto init = root.getChildFile ("(Init).qsp");
    const auto other = root.getChildFile ("Keys.qsp");
    writePatchFile (init, preset.patch);
    writePatchFile (other, preset.patch);

    NodewharfAudioProcessor processor;
    processor.getMacroParameter (2).setValue (0.3f);
    // The old text must be replaced even when there is nothing to warn about.
    juce::String warnings = "stale";
    EXPECT_EQ (processor.loadPreset (init, &warnings), "");
    EXPECT_EQ (warnings, "");
    EXPECT_TRUE (processor.isZoomToFitPending());
    EXPECT_EQ (processor.getCurrentPresetPath(), init.getFullPathName());
    EXPECT_EQ (processor.getDocument().copyState().patch.bpm, 91.0f);
    EXPECT_TRUE (processor.getDocument().canUndo());
    EXPECT_EQ (processor.getMacroParameter (2).takePendingValue(), std::nullopt);

    EXPECT_EQ (processor.loadPreset (other), "");
    EXPECT_FALSE (processor.isZoomToFitPending());

    const auto pathBefore = processor.getCurrentPresetPath();
    EXPECT_EQ (processor.loadPreset (root.getChildFile ("missing.qsp")),
               "This patch could not be read. The file does not exist.");
    EXPECT_EQ (processor.getCurrentPresetPath(), pathBefore);

    // The name goes with the patch through undo and redo; naming the patch (a save) is no step of its own.
    auto& document = processor.getDocument();
    document.undo();
    EXPECT_EQ (processor.getCurrentPresetPath(), init.getFullPathName());
    document.redo();
    EXPECT_EQ (processor.getCurrentPresetPath(), other.getFullPathName());
    // Follows the redo, so it names the patch of the newest step. The undo below therefore goes to
    // "(Init)" and not to "Keys.qsp", and the redo comes back to the new name.
    processor.setCurrentPresetPath (root.getChildFile ("Saved.qsp").getFullPathName());
    EXPECT_FALSE (document.canRedo());
    document.undo();
    EXPECT_EQ (processor.getCurrentPresetPath(), init.getFullPathName());
    document.redo();
    EXPECT_EQ (processor.getCurrentPresetPath(), root.getChildFile ("Saved.qsp").getFullPathName());
}

// Builds a preset with the given faults for each case and loads it into a new processor. Such a
// preset still loads: the return value stays empty and the faults are told only through
// `warnings`, one to a line, the group's first.
TEST_F (ProcessorStateTest, APresetWarnsOfMissingSamplesAndModulesOutsideTheirGroup)
{
    struct Case
    {
        const char* what;
        int missingSamples;
        bool outsideGroup;
        const char* warnings;
    };
    const Case cases[] = {
        { "one sample", 1, false, "A sample is unavailable. Use Load in the affected module to find it." },
        { "two samples", 2, false,
          "Some samples are unavailable. Use Load in the affected modules to find them." },
        { "a module outside its group", 0, true, "A module is outside its group panel." },
        { "both", 2, true,
          "A module is outside its group panel.\nSome samples are unavailable. Use Load in the affected "
          "modules "
          "to find them." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPatch preset;
        for (int i = 0; i < c.missingSamples; ++i)
        {
            // The first missing sample goes to a sample player and the second to a granular
            // oscillator, so the case of two covers both kinds of module.
            const auto id = preset.add (i == 0 ? kind::samplePlayer : kind::granularOscillator);
            preset.module (id).samplePath =
                root.getChildFile ("gone" + juce::String (i) + ".wav").getFullPathName();
        }
        const auto member = preset.add (kind::oscillator);
        if (c.outsideGroup)
        {
            ModuleGroup group;
            group.id = 1;
            group.members = { member };
            // The member stays at x while its panel spans x + 5000 to x + 5300, so the two cannot
            // overlap.
            group.x = preset.module (member).x + 5000.0f;
            group.width = group.height = 300.0f;
            preset.patch.groups.push_back (group);
        }
        const auto file = root.getChildFile (juce::String (c.what) + ".qsp");
        writePatchFile (file, preset.patch);

        NodewharfAudioProcessor processor;
        juce::String warnings;
        ASSERT_EQ (processor.loadPreset (file, &warnings), "");
        EXPECT_EQ (warnings, c.warnings);
    }
}

TEST_F (ProcessorStateTest, SavesPresetsThatReadBack)
{
    NodewharfAudioProcessor processor;
    processor.getDocument().edit ([] (DocumentState& state) { state.patch.bpm = 103.0f; }, 1, 0);
    const auto file = root.getChildFile ("Presets/Mine.qsp");
    file.getParentDirectory().createDirectory();
    EXPECT_EQ (processor.savePreset (file), "");
    EXPECT_EQ (processor.getCurrentPresetPath(), "(Init)") << "the caller names the preset";
    // Presets are written with CR LF line ends.
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));

    DocumentState state;
    ASSERT_EQ (NodewharfAudioProcessor::readPatchFile (file, state), "");
    EXPECT_EQ (state.patch.bpm, 103.0f);

    // A regular file in the place of the folder makes the save fail with the system's own reason,
    // which the message passes on.
    const auto blocked = root.getChildFile ("a file");
    blocked.replaceWithText ("x");
    EXPECT_EQ (processor.savePreset (blocked.getChildFile ("Mine.qsp")),
               "The patch could not be saved: Not a directory.");

    // A full disk keeps the old preset and says so.
    const auto before = file.loadFileAsString();
    // The new tempo makes the text to be saved differ from the file, so that the comparison at the
    // end would notice an overwritten preset.
    processor.getDocument().edit ([] (DocumentState& edited) { edited.patch.bpm = 140.0f; }, 1, 0);
    // Declared outside the scope, so that the limit is lifted again before the results are
    // checked.
    juce::String full;
    {
        // Half the size of the present file lets the write begin and then fail part way: a preset
        // of 10000 bytes would stop at 5000. That is the point where saving straight over the old
        // file would have destroyed it.
        const ScopedFileSizeLimit limit ((rlim_t) before.getNumBytesAsUTF8() / 2);
        full = processor.savePreset (file);
    }
    EXPECT_EQ (full, "The patch could not be saved: File too large.");
    EXPECT_EQ (file.loadFileAsString(), before);
}
} // namespace nodewharf::test
