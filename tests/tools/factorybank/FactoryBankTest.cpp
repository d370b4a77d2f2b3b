/*
 * Compares the edition's preset files with a bank written afresh, then renders those presets and
 * measures their sound. The file tests have writeFactoryBank write into temporary folders and look
 * at what is on disk afterwards. The sound test walks the edition's table, loads each preset into
 * a processor and hands it to play, which feeds a note or a test tone block by block and returns
 * two channels. Level, offset, tail and pitch are measured on those samples, against the limits in
 * the preset's row.
 */
#include "engine/processor/NodewharfAudioProcessor.h"
#include "engine/support/SignalChecks.h"
#include "factorybank/FactoryBank.h"
#include "plugin/Edition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// The factory bank of the edition as it ships: the files are what its sources write, and every preset plays
// cleanly through the real processor.

namespace nodewharf::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// Note 57 is 440 x 2^((57 - 69) / 12) = 220 Hz in standard tuning, so this and playedHz must
// change together.
constexpr int playedNote = 57;
constexpr double playedHz = 220.0;
/** How long the note is held, or the test signal lasts. */
constexpr double soundSeconds = 0.6;

juce::File shippedBank()
{
    return juce::File (NODEWHARF_FACTORY_PRESETS).getChildFile (editionProductName);
}

/** Every file of a folder by its path inside it. */
std::map<juce::String, juce::File> filesIn (const juce::File& folder)
{
    // The map sorts by path, so two folders with the same files give the same order however the
    // disk lists them. Folders are not recorded, so an empty one goes unnoticed.
    std::map<juce::String, juce::File> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        files[file.getRelativePathFrom (folder)] = file;
    return files;
}

/** What a preset must do: the pitch it plays as a multiple of the played one (0 for none, as a drum
    pattern), and how long after the note it has died away. */
struct Expected
{
    double pitchRatio;
    // Added to soundSeconds to give the length rendered. The last 0.1 s of that must already be
    // below -60 dB, so 0.5 leaves a preset about 0.4 s to fade.
    double settleSeconds;
};

// clang-format off
const std::map<juce::String, Expected> instrumentPresets {
    { "(Init)",                     { 1.0, 3.0 } },
    { "Basses/FM Bass",             { 1.0, 0.5 } },
    { "Basses/Round Bass",          { 1.0, 0.5 } },
    { "Drums/Drum Pattern",         { 0.0, 1.5 } },
    { "Keys/Electric Tines",        { 1.0, 1.0 } },
    { "Keys/Sampled Tine",          { 1.0, 1.0 } },
    { "Leads/Sync Lead",            { 1.0, 2.0 } },
    { "MPE/MPE Pressure",           { 1.0, 2.0 } },
    { "Pads/Wide Pad",              { 1.0, 3.5 } },
    { "Plucks/Comb Pluck",          { 1.0, 1.5 } },
    { "Plucks/Ladder Pluck",        { 1.0, 3.0 } },
    { "Sequences/Clocked Sequence", { 0.0, 3.0 } },
    { "Test Instruments/Test Bench",{ 1.0, 0.5 } },
    { "Textures/Grain Cloud",       { 1.0, 3.0 } },
    { "Textures/Wavetable Sweep",   { 1.0, 2.5 } },
};
const std::map<juce::String, Expected> effectPresets {
    { "(Init)",                     { 1.0, 0.5 } },
    { "Analysis/Spectrum Chain",    { 1.0, 0.5 } },
    { "Delays/Tape Echo",           { 1.0, 3.5 } },
    { "Distortion/Warm Drive",      { 1.0, 0.5 } },
    { "Filters/Filter Sweep",       { 1.0, 0.5 } },
    { "Pitch/Octave Down",          { 0.5, 0.5 } },
    { "Reverbs/Concert Hall",       { 1.0, 3.5 } },
    { "Reverbs/Spring Tank",        { 1.0, 2.0 } },
};
// clang-format on

/** The effect's input: a plucked tone at the played pitch with eleven harmonics, peaking near -5 dBFS. */
float testSignal (int n)
{
    const auto t = n / rate;
    if (t >= soundSeconds)
        return 0.0f;
    double v = 0.0;
    for (int k = 1; k <= 11; ++k)
        v += std::sin (2.0 * M_PI * playedHz * k * t) / k;
    // Rises over 5 ms (240 samples), decays with a time constant of 0.6 s and fades to zero over
    // the last 20 ms, so that neither end steps abruptly and adds a click to what is measured.
    const auto envelope =
        std::min (1.0, t / 0.005) * std::exp (-t / 0.6) * std::min (1.0, (soundSeconds - t) / 0.02);
    return (float) (0.35 * v * envelope);
}

/** Plays the loaded preset: the note (or the test signal), then silence until `seconds`; the left and right
    output. */
std::array<std::vector<float>, 2> play (NodewharfAudioProcessor& processor, double seconds)
{
    processor.setNonRealtime (true);
    processor.prepareToPlay (rate, blockSize);
    const auto total = (int) (seconds * rate);
    const auto noteOff = (int) (soundSeconds * rate);
    std::array<std::vector<float>, 2> out;
    juce::AudioBuffer<float> buffer (
        std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        // The last block may be short: 1.1 s is 52800 samples, or 206 full blocks and one of 64.
        const auto samples = std::min (blockSize, total - start);
        buffer.setSize (buffer.getNumChannels(), samples, false, false, true);
        // Both are emptied for each block, since the buffer still holds the previous output and
        // the note-on would otherwise be sent again.
        buffer.clear();
        midi.clear();
        if (isEffectEdition)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < samples; ++i)
                    buffer.setSample (processor.getChannelIndexInProcessBlockBuffer (true, 0, channel), i,
                                      testSignal (start + i));
        }
        else
        {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, playedNote, (juce::uint8) 100), 0);
            // The release goes on its exact sample: 28800 falls in the block starting at 28672, at
            // position 128. The half-open range lets just one block claim it.
            if (noteOff >= start && noteOff < start + samples)
                midi.addEvent (juce::MidiMessage::noteOff (1, playedNote), noteOff - start);
        }
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            out[(size_t) channel].insert (out[(size_t) channel].end(), buffer.getReadPointer (channel),
                                          buffer.getReadPointer (channel) + samples);
    }
    processor.releaseResources();
    return out;
}

double decibels (double level)
{
    // The small term keeps the logarithm finite for pure silence, which comes out as -240 dB.
    return 20.0 * std::log10 (level + 1e-12);
}
} // namespace

TEST (FactoryBank, TheShippedFilesAreWhatItsSourcesWrite)
{
    const auto written = juce::File::createTempFile ("factory-bank");
    ASSERT_EQ (factory::writeFactoryBank (factory::makeLinkedEditionBank(), written), "");
    const auto ours = filesIn (written), shipped = filesIn (shippedBank());

    juce::StringArray oursNames, shippedNames;
    for (const auto& [name, file] : ours)
        oursNames.add (name);
    for (const auto& [name, file] : shipped)
        shippedNames.add (name);
    EXPECT_EQ (shippedNames, oursNames) << "scripts/write-factory-presets.sh writes them again";
    for (const auto& [name, file] : ours)
        if (const auto found = shipped.find (name); found != shipped.end())
        {
            EXPECT_TRUE (file.hasIdenticalContentTo (found->second))
                << name << ": run scripts/write-factory-presets.sh";
        }
    written.deleteRecursively();
}

// Writing the bank again removes the presets and samples a former one left, and the folders they leave empty,
// but nothing reached through a link to a folder: what lies behind it is no part of the bank.
TEST (FactoryBank, ARewriteRemovesTheFormerBankButNothingBehindALink)
{
    const auto root = juce::File::createTempFile ("factory-bank-rewrite");
    const auto bank = root.getChildFile ("bank"), outside = root.getChildFile ("outside");
    const auto stalePreset = bank.getChildFile ("Gone/Old Preset.qsp");
    const auto staleSample = bank.getChildFile ("Gone/Samples/Old.wav");
    ASSERT_TRUE (staleSample.getParentDirectory().createDirectory());
    ASSERT_TRUE (stalePreset.replaceWithText ("a former preset")
                 && staleSample.replaceWithText ("a former sample"));
    // These have the same extensions as the stale files, and the folder Empty below is as bare as
    // Gone will be, so a clean-up that followed the link would take them too.
    const juce::File kept[] = { outside.getChildFile ("Mine.qsp"), outside.getChildFile ("Mine.wav") };
    for (const auto& file : kept)
        ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText ("the user's"));
    const auto emptyOutside = outside.getChildFile ("Empty");
    ASSERT_TRUE (emptyOutside.createDirectory());
    ASSERT_TRUE (bank.createDirectory() && outside.createSymbolicLink (bank.getChildFile ("Linked"), true));

    ASSERT_EQ (factory::writeFactoryBank (factory::makeLinkedEditionBank(), bank), "");
    EXPECT_FALSE (stalePreset.exists());
    EXPECT_FALSE (staleSample.exists());
    // Gone is empty only once Samples inside it has been removed, so the folders have to go from
    // the innermost outwards.
    EXPECT_FALSE (bank.getChildFile ("Gone").exists()) << "left empty, so removed";
    for (const auto& file : kept)
        EXPECT_EQ (file.loadFileAsString(), "the user's") << file.getFullPathName();
    EXPECT_TRUE (emptyOutside.isDirectory());
    EXPECT_TRUE (bank.getChildFile ("Linked").isSymbolicLink());
    EXPECT_TRUE (bank.getChildFile ("(Init).qsp").existsAsFile()) << "the bank written";
    root.deleteRecursively();
}

TEST (FactoryBank, EveryPresetLoadsAndPlaysCleanlyAtItsPitch)
{
    const auto& expected = isEffectEdition ? effectPresets : instrumentPresets;
    const auto bank = shippedBank();
    juce::StringArray found;
    for (const auto& file : bank.findChildFiles (juce::File::findFiles, true, "*.qsp"))
        found.add (file.getRelativePathFrom (bank).upToLastOccurrenceOf (".qsp", false, false));
    // Both lists are sorted by the same case-insensitive rule, because neither the disk's order
    // nor the map's need agree with it.
    found.sort (true);
    juce::StringArray listed;
    for (const auto& [path, e] : expected)
        listed.add (path);
    listed.sort (true);
    // Fails both for a preset without a row and for a row without a file, and ends the test before
    // anything is rendered.
    ASSERT_EQ (found, listed) << "every preset needs its row here";

    for (const auto& [path, e] : expected)
    {
        SCOPED_TRACE (path);
        // A new processor for each preset, so that no voice, echo or setting of the previous one
        // reaches this render.
        NodewharfAudioProcessor processor;
        // The starting text shows whether loadPreset wrote to the string at all: left untouched,
        // it fails the check below.
        juce::String warnings = "unread";
        ASSERT_EQ (processor.loadPreset (bank.getChildFile (path + ".qsp"), &warnings), "");
        EXPECT_EQ (warnings, "");
        const auto out = play (processor, soundSeconds + e.settleSeconds);

        const auto sounding = (size_t) (soundSeconds * rate);
        for (const auto& channel : out)
        {
            const auto peak = peakOf (channel);
            EXPECT_TRUE (std::isfinite (peak));
            EXPECT_LT (peak, 1.0f) << "clipped";
            EXPECT_GT (peak, 0.03f) << "silent";
            // The offset is taken over the 28800 sounding samples only. The silence after them
            // would dilute it, nearly sevenfold for a render of 4.1 s.
            const std::vector<float> note (channel.begin(), channel.begin() + (long) sounding);
            double sum = 0.0;
            for (const auto v : note)
                sum += v;
            EXPECT_LT (std::abs (sum / (double) note.size()), 0.01 * peak) << "offset";
            // The index lies 4800 samples before the end, so a render of 1.6 s is checked from
            // sample 72000 of 76800.
            EXPECT_LT (decibels (rms (channel, channel.size() - (size_t) (0.1 * rate))), -60.0)
                << "still sounding " << e.settleSeconds << " s after the note";
        }
        if (e.pitchRatio > 0.0)
        {
            // The window runs from sample 14400 to 20400, well after the start and before the
            // release at 28800. It holds 27.5 periods of 220 Hz, and the 1.5 % tolerance then
            // accepts about 216.7 to 223.3 Hz.
            const auto from = out[0].begin() + (long) (0.3 * rate);
            const std::vector<float> window (from, from + 6000);
            EXPECT_NEAR (fundamentalFrequency (window, rate), playedHz * e.pitchRatio,
                         0.015 * playedHz * e.pitchRatio);
        }
    }
}
} // namespace nodewharf::test
