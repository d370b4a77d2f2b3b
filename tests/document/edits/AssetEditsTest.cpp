/*
 * Checks the document's edits that give modules wavetables and samples: loading, importing,
 * choosing and clearing them, and refusing them. Each test starts from the patch of assetPatch,
 * which has two wavetable modules, two sample modules and a filter that takes neither. Accepted
 * edits run through expectOneUndoStep and refused ones through expectNoEdit. Instance tokens tie
 * an asset to the module it was meant for: a token read earlier no longer matches once the module
 * has become a new instance, and the edit is then refused.
 */
#include "document/EditChecks.h"

#include "assets/AssetTestFiles.h"
#include "assets/SampleReferences.h"
#include "catalogue/entries/SourceIndexes.h"

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace nodewharf;

namespace
{
// Fixed ids for the modules of assetPatch. Id 99, used in the refusals, belongs to none of them.
constexpr int32_t oscillatorId = 1, wavetableFilterId = 2, filterId = 3, samplerId = 4, granularId = 5;
using wavetableOscillatorModule::position;

// One frame of zeros, enough where only the table's identity matters. Each call makes a new
// object, so a test that compares tables has to keep the pointer it passed in.
WavetablePtr silentTable()
{
    return std::make_shared<const Wavetable> ("Silence",
                                              std::vector<float> ((size_t) wavetableFrameSize, 0.0f));
}

Patch assetPatch()
{
    Patch patch;
    // The position starts at 0.7, away from the 0.5 that a reset gives, so the tests can tell a
    // kept position from a reset one.
    addModule (patch, kind::wavetableOscillator, oscillatorId).values[position] = 0.7f;
    addModule (patch, kind::wavetableFilter, wavetableFilterId);
    addModule (patch, kind::filter, filterId);
    addModule (patch, kind::samplePlayer, samplerId);
    addModule (patch, kind::granularOscillator, granularId);
    return patch;
}

/** A memory stream that runs `action` when it is first read, as another edit could while a file is read. */
class InterruptedStream : public juce::InputStream
{
public:
    // The data is not copied, so the memory block must outlive the stream. An empty action makes
    // this a plain memory stream.
    InterruptedStream (const juce::MemoryBlock& data, std::function<void()> a)
        : source (data, false)
        , action (std::move (a))
    {
    }

    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    bool isExhausted() override { return source.isExhausted(); }
    juce::int64 getPosition() override { return source.getPosition(); }
    bool setPosition (juce::int64 p) override { return source.setPosition (p); }
    int read (void* destination, int bytes) override
    {
        // The action is taken out of the member before it is called, so it runs once however many
        // reads follow, even if it causes another read itself. It finishes before any bytes are
        // handed over, which places its edit in the middle of the import.
        if (action)
            std::exchange (action, nullptr)();
        return source.read (destination, bytes);
    }

private:
    juce::MemoryInputStream source;
    std::function<void()> action;
};

// Loads a fresh assetPatch before each test, so edits made in one test do not reach another.
class AssetEditsTest : public EditTest
{
protected:
    void SetUp() override { load (assetPatch()); }

    // The module must exist, since the result is dereferenced unchecked. Cases about missing
    // modules therefore pass a literal 0 or another module's token.
    uint64_t token (int32_t id) const { return *document.getModuleToken (id); }

    // Goes through document.edit so that the deletion is an undo step like a user's; the test of
    // an interrupted import relies on undoing it.
    void removeModule (int32_t id)
    {
        document.edit (
            [id] (DocumentState& s)
            {
                auto& modules = s.patch.modules;
                const auto gone = [id] (auto& m) { return m.id == id; };
                modules.erase (std::remove_if (modules.begin(), modules.end(), gone), modules.end());
            },
            1, 0);
    }

    test::TemporaryFolder folder;
};
} // namespace

TEST_F (AssetEditsTest, GivingAWavetable)
{
    const auto table = silentTable();
    // The token is read afresh on each call, so the lambda stays usable after an earlier edit of
    // the same module.
    const auto give = [&] (bool resetPosition)
    { return document.setModuleWavetable (oscillatorId, table, token (oscillatorId), resetPosition); };
    expectOneUndoStep ([&] { EXPECT_TRUE (give (false)); }, 1);
    EXPECT_EQ (module (oscillatorId).wavetable, table);
    EXPECT_EQ (module (oscillatorId).values[position], 0.7f);

    // The table it has: accepted without an edit, unless the position is to be reset.
    expectNoEdit ([&] { EXPECT_TRUE (give (false)); });
    // The table is the same as before, so the one undo step comes from the position alone, which
    // moves from 0.7 to 0.5.
    expectOneUndoStep ([&] { EXPECT_TRUE (give (true)); }, 1);
    EXPECT_EQ (module (oscillatorId).values[position], 0.5f);

    struct Refusal
    {
        const char* what;
        int32_t id;
        WavetablePtr table;
        uint64_t token;
    };
    // Each row breaks one condition and keeps the others valid where it can: the stale token, for
    // example, comes with a suitable module and a real table. Position reset is requested in all
    // of them, so a refusal has to leave the position alone as well.
    const Refusal refusals[] = {
        { "a stale token", wavetableFilterId, table, token (wavetableFilterId) + 1 },
        { "a filter", filterId, table, token (filterId) },
        { "a null table", wavetableFilterId, nullptr, token (wavetableFilterId) },
        { "a missing module", 99, table, 0 },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_FALSE (document.setModuleWavetable (c.id, c.table, c.token, true)); });
    }
}

TEST_F (AssetEditsTest, ImportingAWavetableFile)
{
    // One cycle of 600 samples becomes a three-frame table played from its middle.
    const auto wav = test::makeFloatWav (test::sineCycles (600, 1));
    // No action is given, so nothing interrupts this import.
    InterruptedStream stream (wav, nullptr);
    expectOneUndoStep (
        [&] { EXPECT_EQ (document.importWavetableIntoModule (oscillatorId, stream, "Sine"), ""); }, 1);
    const auto imported = module (oscillatorId);
    // Stops the test here if no table arrived, because the next line dereferences it.
    ASSERT_NE (imported.wavetable, nullptr);
    EXPECT_EQ (imported.wavetable->getFrameCount(), 3);
    // The import moves the position from 0.7 to the middle without being asked, whereas
    // setModuleWavetable does so only on request.
    EXPECT_EQ (imported.values[position], 0.5f);

    const juce::String gone = "The wavetable module is no longer available.";
    const auto words = juce::String::repeatedString ("not a table ", 20);
    const juce::MemoryBlock text (words.toRawUTF8(), words.getNumBytesAsUTF8());
    struct Refusal
    {
        const char* what;
        int32_t id;
        juce::MemoryBlock file;
        std::optional<uint64_t> token;
        juce::String message;
    };
    // Only the unreadable file gets a message about its format. A wrong kind of module, a stale
    // token and a missing module share one text, as in each case there is no module to receive the
    // table.
    const Refusal refusals[] = {
        { "not a wavetable file", wavetableFilterId, text, std::nullopt,
          "Use a wavetable WAV or a Surge WT file." },
        { "a filter", filterId, wav, std::nullopt, gone },
        { "a stale token", wavetableFilterId, wav, token (wavetableFilterId) + 1, gone },
        { "a missing module", 99, wav, std::nullopt, gone },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        // A new stream for each case, because reading moves the position and the same WAV data is
        // used several times.
        InterruptedStream input (c.file, nullptr);
        expectNoEdit (
            [&]
            { EXPECT_EQ (document.importWavetableIntoModule (c.id, input, "Table", c.token), c.message); });
    }
}

TEST_F (AssetEditsTest, AWavetableModuleDeletedWhileItsFileIsReadIsLeftAlone)
{
    const auto wav = test::makeFloatWav (test::sineCycles (600, 1));
    // The module is there when the import starts and gone by the time the first bytes arrive. No
    // token is passed, so the import has to notice the loss by itself.
    InterruptedStream stream (wav, [this] { removeModule (wavetableFilterId); });
    EXPECT_EQ (document.importWavetableIntoModule (wavetableFilterId, stream, "Sine"),
               "The wavetable module is no longer available.");
    EXPECT_EQ (findModuleById (document.copyState().patch, wavetableFilterId), nullptr);
    // One undo must bring the module back. Had the import left a step of its own on top, this undo
    // would have taken back that step and not the deletion.
    document.undo();
    EXPECT_EQ (module (wavetableFilterId).wavetable, nullptr) << "the deletion was the only edit";
}

TEST_F (AssetEditsTest, ChoosingABuiltinWavetable)
{
    // Index 17 is accepted and 18 is not, so 17 is the highest valid index.
    expectOneUndoStep ([&] { document.setBuiltinWavetable (oscillatorId, 17); }, 1);
    EXPECT_EQ (module (oscillatorId).builtinWavetable, 17);

    // Three values without effect: 18 and -1 lie outside the range, and 17 is already chosen. The
    // last shows that choosing the current index again adds no undo step.
    for (int index : { 18, -1, 17 })
        expectNoEdit ([&] { document.setBuiltinWavetable (oscillatorId, index); });
    expectNoEdit ([&] { document.setBuiltinWavetable (filterId, 3); });

    // The current index with a loaded table drops the table.
    document.setModuleWavetable (oscillatorId, silentTable(), token (oscillatorId), false);
    // Index 17 was chosen before the table was loaded, so the index does not change here. The edit
    // counts because it removes the loaded table, which lets the builtin one apply again.
    expectOneUndoStep ([&] { document.setBuiltinWavetable (oscillatorId, 17); }, 1);
    EXPECT_EQ (module (oscillatorId).wavetable, nullptr);
    EXPECT_EQ (module (oscillatorId).builtinWavetable, 17);
}

TEST_F (AssetEditsTest, LoadingASample)
{
    const auto file = folder.get().getChildFile ("Hit.wav");
    const auto wav = test::makeFloatWav (test::sineCycles (4410, 10));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));

    // Both kinds of sample module go through the same load. The token is read before it, both to
    // pass it along and to show afterwards that it was replaced.
    for (auto id : { samplerId, granularId })
    {
        SCOPED_TRACE (id);
        const auto before = token (id);
        expectOneUndoStep ([&] { EXPECT_EQ (document.loadSampleIntoModule (id, file, before), ""); }, 1);
        const auto loaded = module (id);
        EXPECT_EQ (loaded.samplePath, file.getFullPathName());
        ASSERT_NE (loaded.sample, nullptr);
        EXPECT_EQ (loaded.sample->audio.getNumSamples(), 4410);
        // A decode begun for the earlier instance can no longer deliver its result, because its
        // token does not match any more.
        EXPECT_NE (loaded.instanceToken, before) << "a new instance";
    }

    struct Refusal
    {
        const char* what;
        int32_t id;
        juce::File file;
        std::optional<uint64_t> token;
        juce::String message;
    };
    const juce::String notAudioModule = "Select a module that can load audio files first.";
    // Module 99 appears twice: without a token it gets the message about choosing a module, with
    // one the message about a changed module. The sampler already holds Hit.wav at this point, so
    // its refusals also show that a failed load keeps the sample it had.
    const Refusal refusals[] = {
        { "a filter", filterId, file, std::nullopt, notAudioModule },
        { "a missing module", 99, file, std::nullopt, notAudioModule },
        { "a stale token", samplerId, file, token (samplerId) + 1, "The sample module has changed." },
        { "a token for a missing module", 99, file, token (samplerId), "The sample module has changed." },
        { "a missing file", samplerId, folder.get().getChildFile ("Gone.wav"), std::nullopt,
          "Sample file is missing. Load a replacement." },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_EQ (document.loadSampleIntoModule (c.id, c.file, c.token), c.message); });
    }
}

namespace
{
/** `wav` with the 32-bit word at byte `offset` replaced by `value` (or the 16-bit word when `halfWord`). */
juce::MemoryBlock patchedWav (juce::MemoryBlock wav, size_t offset, int value, bool halfWord = false)
{
    // The parameter is a copy, so the caller's block stays intact and can be patched again. Bytes
    // are written lowest first, as WAV headers store numbers: 1 << 30 at offset 16 puts 0, 0, 0
    // and 0x40 into bytes 16 to 19. The offset must leave room for the whole word.
    auto* bytes = static_cast<juce::uint8*> (wav.getData());
    for (size_t b = 0; b < (halfWord ? 2u : 4u); ++b)
        bytes[offset + b] = (juce::uint8) ((juce::uint32) value >> (8 * b));
    return wav;
}
} // namespace

// Files from outside that must never reach the module: each is refused with its own text, leaves the patch
// as it was and returns, whatever a device, FIFO or a header that lies would do to a naive reader.
TEST_F (AssetEditsTest, BadSampleFilesAreRefusedAndChangeNothing)
{
    const auto good = test::makeFloatWav (test::sineCycles (4410, 10));
    // Byte offsets in a WAV header whose format chunk comes first: its length is a 32-bit number
    // at 16, the channel count a 16-bit one at 22.
    constexpr size_t fmtLength = 16, channelCount = 22;
    const auto write = [this] (const char* name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.get().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    };
    const auto sparse = write ("huge.wav", good);
    // Extends the file to 2147483648 bytes without writing them, so the test needs little disk
    // space. The cast applies before the shift, which keeps the arithmetic in off_t; 2 << 30 does
    // not fit a 32-bit int.
    ASSERT_EQ (::truncate (sparse.getFullPathName().toRawUTF8(), (off_t) 2 << 30), 0);
    const auto fifo = folder.get().getChildFile ("pipe.wav");
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for
    // good. The load has to recognise it before opening it that way.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto drums = folder.get().getChildFile ("Drums.wav");
    ASSERT_TRUE (drums.createDirectory());

    const juce::String missing = "Sample file is missing. Load a replacement.",
                       unreadable = "This file could not be read as audio.";
    // The messages tell the causes apart. The cut file keeps its first 1044 bytes under a header
    // that still announces all the samples, so it fails while decoding, whereas a damaged header
    // is unreadable from the start. A folder counts as a missing file. Reading /dev/zero never
    // reaches an end, so it has to be refused by its type.
    const struct
    {
        const char* what;
        juce::File file;
        juce::String message;
    } cases[] = {
        { "a truncated WAV", write ("cut.wav", juce::MemoryBlock (good.getData(), 44 + 1000)),
          "The audio file could not be decoded completely." },
        { "a WAV whose format chunk length is wrong",
          write ("long.wav", patchedWav (good, fmtLength, 1 << 30)), unreadable },
        { "a WAV of no channels", write ("none.wav", patchedWav (good, channelCount, 0, true)), unreadable },
        { "a 2 GiB sparse file", sparse,
          "Sample is too large (64 MiB decoded limit). Choose a shorter file." },
        { "a FIFO", fifo, unreadable + " It is a FIFO, not a regular file." },
        { "a folder named like a WAV", drums, missing },
        { "a device", juce::File ("/dev/zero"), unreadable + " It is a device, not a regular file." },
        { "a text file named .wav", write ("notes.wav", juce::MemoryBlock ("not audio at all", 16)),
          unreadable },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { EXPECT_EQ (document.loadSampleIntoModule (samplerId, c.file), c.message); });
        // The sampler starts without a sample, so a partly decoded one left behind would show
        // here.
        EXPECT_EQ (module (samplerId).sample, nullptr);
    }
}

TEST_F (AssetEditsTest, ASampleInTheLibraryIsReferredToByName)
{
    const auto library = getSampleLibraryFolder();
    ASSERT_TRUE (library.createDirectory());
    const auto file = library.getChildFile ("Kick 01.wav");
    const auto wav = test::makeFloatWav (test::sineCycles (441, 1));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));

    EXPECT_EQ (document.loadSampleIntoModule (samplerId, file), "");
    // A file in the library is stored as a prefix and its name, not as the full path that
    // LoadingASample expects for a file elsewhere.
    EXPECT_EQ (module (samplerId).samplePath, "sample-library:Kick 01.wav");
    // Removed by hand, because the file was written to the sample library and not to the fixture's
    // folder.
    file.deleteFile();
}

TEST_F (AssetEditsTest, ADecodedSampleIsStoredOnlyForTheModuleItWasReadFor)
{
    const auto file = folder.get().getChildFile ("Hit.wav");
    const auto wav = test::makeFloatWav (test::sineCycles (441, 1));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));
    SampleDataPtr sample;
    // Decodes the file without involving the document, which separates reading from storing.
    // setModuleSample is then tested with a sample that is known to be good.
    ASSERT_EQ (loadSampleFile (file, sample, true), "");

    // What the module looked like when decoding began, before a sample was loaded into it meanwhile.
    const auto seen = token (samplerId);
    // This load gives the sampler a new token and so makes the one in seen stale.
    document.loadSampleIntoModule (samplerId, file);
    expectNoEdit ([&] { EXPECT_FALSE (document.setModuleSample (samplerId, file, sample, seen)); });

    // Read after the load, so the null sample is the only reason for the refusal that follows. The
    // token stays valid for the accepted call at the end, since neither the refusals nor the
    // removal of another module replaces it.
    const auto current = token (samplerId);
    expectNoEdit ([&] { EXPECT_FALSE (document.setModuleSample (samplerId, file, nullptr, current)); });
    expectNoEdit ([&]
                  { EXPECT_FALSE (document.setModuleSample (filterId, file, sample, token (filterId))); });
    removeModule (granularId);
    // The token is 0 because the module is gone and token() needs one that exists.
    expectNoEdit ([&] { EXPECT_FALSE (document.setModuleSample (granularId, file, sample, 0)); });

    // The sampler already holds a sample from the same file. Storing the separately decoded one is
    // still an edit, and the module must end up with that very object.
    expectOneUndoStep ([&] { EXPECT_TRUE (document.setModuleSample (samplerId, file, sample, current)); }, 1);
    EXPECT_EQ (module (samplerId).sample, sample);
}

TEST_F (AssetEditsTest, ClearingASample)
{
    // An empty sampler and a module that cannot hold a sample both have nothing to clear, so
    // neither call may add an undo step.
    expectNoEdit ([&] { document.clearModuleSample (samplerId); });
    expectNoEdit ([&] { document.clearModuleSample (filterId); });

    const auto file = folder.get().getChildFile ("Hit.wav");
    const auto wav = test::makeFloatWav (test::sineCycles (441, 1));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));
    document.loadSampleIntoModule (samplerId, file);
    const auto loaded = token (samplerId);

    expectOneUndoStep ([&] { document.clearModuleSample (samplerId); }, 1);
    const auto cleared = module (samplerId);
    EXPECT_EQ (cleared.samplePath, "");
    EXPECT_EQ (cleared.sample, nullptr);
    // Clearing makes a new instance, just as loading does, so a decode begun before the clearing
    // cannot put its sample back.
    EXPECT_NE (cleared.instanceToken, loaded);

    // A reference whose file could not be loaded is cleared too.
    auto patch = assetPatch();
    // Sets only the path and leaves the sample null. A clear that looked at the decoded sample
    // alone would take this module for empty and keep the lost reference.
    findModuleById (patch, granularId)->samplePath = "sample-library:Lost.wav";
    load (patch);
    expectOneUndoStep ([&] { document.clearModuleSample (granularId); }, 1);
}
