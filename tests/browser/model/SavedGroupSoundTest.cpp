/*
 * Checks by ear, in numbers, that a group saved to the library, read back and inserted into a new
 * patch sounds like the patch it was made from. The original is rendered first, with its sample
 * loaded from disk; then the group goes through makeSavedGroupXml, saveGroupToLibrary,
 * readSavedGroup and insertSubgraph and is rendered in the same way. The two outputs are compared
 * sample by sample. One case refers to the sample by its path, the other carries it inside the
 * group file.
 */
#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "browser/model/SavedGroupLibrary.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/RecordHelpers.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/TestPatches.h"

#include "../../assets/AssetTestFiles.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cmath>

using namespace nodewharf;

namespace
{
using SavedGroupSoundTest = nodewharf::test::ProcessorFixture;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** MIDI In's note and gate playing a Sample Player of `samplePath` into an output at 0 dB. */
Patch playedSample (const juce::String& samplePath)
{
    test::TestPatch patch;
    const auto midi = patch.add (kind::midi);
    const auto player = patch.add (kind::samplePlayer);
    patch.module (player).values[samplePlayerModule::level] = 1.0f;
    patch.module (player).samplePath = samplePath;
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    // The note sets the player's pitch and the gate starts it, so there is no sound without the
    // MIDI note that playNote sends.
    patch.connect (midi, midiInModule::note, player, samplePlayerModule::pitch);
    patch.connect (midi, midiInModule::gate, player, samplePlayerModule::trigger);
    patch.connect (player, samplePlayerModule::leftOut, output, outputModule::left);
    patch.connect (player, samplePlayerModule::rightOut, output, outputModule::right);
    return patch.patch;
}

/** Half a second of middle C held from the first sample: the main output's left channel. */
std::vector<float> playNote (NodewharfAudioProcessor& processor)
{
    processor.prepareToPlay (rate, blockSize);
    std::vector<float> out;
    // Whole blocks are rendered, so the result is slightly longer than half a second: 24000
    // samples need 47 blocks of 512, which makes 24064.
    for (int start = 0; start < (int) rate / 2; start += blockSize)
    {
        // processBlock reads its inputs from and writes its outputs to the same buffer, so it
        // needs the larger of the two channel counts. It is cleared to give silent inputs.
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
            blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        // The note starts in the first block and gets no note-off, so the gate stays open to the
        // end.
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    processor.releaseResources();
    return out;
}

std::vector<float> playPatch (const Patch& patch)
{
    // A new processor for each rendering keeps voices and other state from carrying over into the
    // comparison.
    NodewharfAudioProcessor processor;
    processor.getDocument().edit ([patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
    return playNote (processor);
}

/** The patch with each sample module's sample decoded from its path, as a loaded patch holds it. */
Patch withSamplesLoaded (Patch patch)
{
    for (auto& module : patch.modules)
    {
        // Modules without a sample path have nothing to load.
        if (module.samplePath.isEmpty())
            continue;
        const auto file = resolveSampleReference (module.samplePath, getSampleLibraryFolder());
        EXPECT_EQ (loadSampleFile (file, module.sample, true), "");
    }
    return patch;
}
} // namespace

TEST_F (SavedGroupSoundTest, AnInsertedGroupSoundsAsTheOriginalDid)
{
    const auto wav = test::makeFloatWav (test::sineCycles (22050, 500.0, 0.5f));
    const auto tone = root.getChildFile ("tone.wav");
    ASSERT_TRUE (tone.replaceWithData (wav.getData(), wav.getSize()));
    const auto carriedName = juce::MD5 (wav).toHexString() + "-tone.wav";

    struct Case
    {
        const char* what;
        juce::String samplePath;
        bool carried;
    };
    const Case cases[] = {
        { "a sample named by its path", tone.getFullPathName(), false },
        { "a sample the file carries", sampleLibraryPrefix + carriedName, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto library = root.getChildFile ("Saved Groups");
        // Both cases use the same folders, so a sample left by one could hide a failure in the
        // next.
        getSampleLibraryFolder().deleteRecursively();
        if (c.carried)
        {
            // Only the copy inside the file can sound: the library does not have it yet.
            getSampleLibraryFolder().createDirectory();
            // The original needs this copy in the library, because its reference is resolved there
            // when withSamplesLoaded decodes it.
            ASSERT_TRUE (tone.copyFileTo (resolveSampleReference (c.samplePath, getSampleLibraryFolder())));
        }
        const auto original = playPatch (withSamplesLoaded (playedSample (c.samplePath)));

        auto element = makeSavedGroupXml (playedSample (c.samplePath));
        if (c.carried)
        {
            // The original is rendered by now. Without the library copy, the read below can get
            // the sample only from the SAMPLE element, which it has to write back to the library.
            getSampleLibraryFolder().deleteRecursively();
            auto* sample = element->createNewChildElement ("SAMPLE");
            sample->setAttribute ("name", carriedName);
            sample->addTextElement (juce::Base64::toBase64 (wav.getData(), wav.getSize()));
        }
        library.deleteRecursively();
        ASSERT_EQ (saveGroupToLibrary (library, "Voice", *element), "");

        SavedGroupContents contents;
        // With true the carried sample is extracted and the modules come back with their audio, as
        // insertSubgraph gets nothing but this patch.
        ASSERT_EQ (readSavedGroup (juce::URL (library.getChildFile ("Voice.nodewharf-group")), contents, true,
                                   getSampleLibraryFolder()),
                   "");
        // Into a new, empty patch: the instrument starts with a default patch of its own.
        NodewharfAudioProcessor processor;
        processor.getDocument().edit ([] (DocumentState& state) { state.patch = {}; }, 1, 0);
        ASSERT_TRUE (processor.getDocument().insertSubgraph (contents.patch, {}, true).error.isEmpty());
        const auto inserted = playNote (processor);

        // The loop below indexes both results with one counter, so the sizes have to agree first.
        ASSERT_EQ (inserted.size(), original.size());
        double energy = 0.0, error = 0.0;
        for (size_t i = 0; i < original.size(); ++i)
        {
            // Energy is summed over the original, while the error is the largest single
            // difference, which is stricter than an average.
            energy += (double) original[i] * original[i];
            error = std::max (error, (double) std::abs (inserted[i] - original[i]));
        }
        const auto rms = std::sqrt (energy / (double) original.size());
        // Two silent renderings would agree perfectly, so the original must be heard. This also
        // keeps the division below from dividing by zero.
        ASSERT_GT (rms, 0.05) << "the original plays its sample";
        // -120 dB means that the largest difference stays below a millionth of the original's RMS
        // level. The tiny addend keeps log10 away from zero when both match exactly; the result is
        // then -600 dB.
        EXPECT_LT (20.0 * std::log10 (error / rms + 1.0e-30), -120.0);
    }
}
