#include "engine/processor/ProcessorFixture.h"
#include "engine/support/ReferenceStore.h"
#include "engine/support/TestPatches.h"

#include "document/DefaultPatches.h"
#include "document/PatchValidation.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/RoundTripDocuments.h"
#include "document/Snapshots.h"
#include "engine/kinds/SoundingKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// Renders recorded at a commit whose sound was right, to catch any change of sound when the engine is
// restructured or made faster, and hashes of the patch files the documents write. Each case plays through
// the processor as a host drives it, at every rate and block size below; see ReferenceStore.h for what is
// stored and how to record it again.

namespace nodewharf::test
{
namespace
{
namespace store = referenceStore;

/** How close a render must stay to its recording. */
enum class Match
{
    /** Every float bit as recorded. */
    bitExact,
    /** Each stored window's error RMS at least 120 dB below that window's RMS: for renders that cheaper
        maths functions change. */
    within120dB,
};

constexpr double sampleRates[] = { 44100.0, 96000.0 };
constexpr int blockSizes[] = { 1, 64, 512 };
/** Document edits happen between blocks at multiples of this, so every block size meets them on the same
    sample. */
constexpr int largestBlock = 512;
/** The frames stored at the start and at the end of each render. */
constexpr int windowFrames = 1024;

struct TimedMidi
{
    int frame;
    juce::MidiMessage message;
};

/** An edit of the document before the block that starts at `frame`. */
struct DocumentStep
{
    int frame;
    std::function<void (PatchDocument&)> apply;
};

struct ReferenceCase
{
    const char* name;
    Match match;
    double seconds;
    /** The document played; none for the edition's default patch. */
    std::function<DocumentState()> document;
    std::function<std::vector<TimedMidi> (double rate)> midi;
    std::vector<DocumentStep> steps = {};
};

int frameAt (double seconds, double rate)
{
    return (int) std::lround (seconds * rate);
}

// The notes played.

std::vector<TimedMidi> heldNote (double)
{
    return { { 0, juce::MidiMessage::noteOn (1, 57, 0.8f) } };
}

std::vector<TimedMidi> noteAndRelease (double rate)
{
    return { { 0, juce::MidiMessage::noteOn (1, 57, 0.8f) },
             { frameAt (0.6, rate), juce::MidiMessage::noteOff (1, 57) } };
}

/** Several messages in every 64 samples at odd offsets, at the same frames at either rate: notes on and
    off, bends, the modulation wheel and the sustain pedal. */
std::vector<TimedMidi> busyMidi (double rate)
{
    std::vector<TimedMidi> events;
    const int blocks = frameAt (0.45, rate) / 64;
    int key = -1;
    for (int b = 0; b < blocks; ++b)
    {
        const int start = 64 * b;
        if (b % 3 == 0)
        {
            if (key >= 0)
                events.push_back ({ start + 33, juce::MidiMessage::noteOff (1, key) });
            key = 48 + (b * 7) % 24;
            events.push_back ({ start + 5 + 2 * (b % 7),
                                juce::MidiMessage::noteOn (1, key, (float) (40 + b % 80) / 127.0f) });
        }
        const auto bend = (int) (8192.0 + 6000.0 * std::sin ((double) b * 0.07));
        events.push_back ({ start + 17, juce::MidiMessage::pitchWheel (1, bend) });
        events.push_back ({ start + 49, juce::MidiMessage::pitchWheel (1, bend + 300) });
        events.push_back ({ start + 27, juce::MidiMessage::controllerEvent (1, 1, (b * 5) % 128) });
        events.push_back ({ start + 59, juce::MidiMessage::controllerEvent (1, 1, (b * 5 + 64) % 128) });
        if (b % 16 == 8)
            events.push_back (
                { start + 41, juce::MidiMessage::controllerEvent (1, 64, (b / 16) % 2 == 0 ? 127 : 0) });
    }
    std::stable_sort (events.begin(), events.end(),
                      [] (const auto& a, const auto& b) { return a.frame < b.frame; });
    return events;
}

/** Chords on four voices: a triad, a fourth and a fifth note that steals, a second chord, then six notes at
    once, held to the end. */
std::vector<TimedMidi> chords (double rate)
{
    std::vector<TimedMidi> events;
    const auto on = [&] (double t, std::initializer_list<int> keys)
    {
        for (const auto key : keys)
            events.push_back ({ frameAt (t, rate), juce::MidiMessage::noteOn (1, key, 0.7f) });
    };
    const auto off = [&] (double t, std::initializer_list<int> keys)
    {
        for (const auto key : keys)
            events.push_back ({ frameAt (t, rate), juce::MidiMessage::noteOff (1, key) });
    };
    on (0.0, { 60, 64, 67 });
    on (0.08, { 71 });
    on (0.16, { 74 });
    off (0.24, { 60, 64 });
    on (0.28, { 62, 65, 69 });
    off (0.4, { 62, 65, 67, 69, 71, 74 });
    on (0.45, { 48, 55, 60, 64, 67, 72 });
    return events;
}

// The documents played.

std::function<DocumentState()> oneKind (Kind k)
{
    return [k]
    {
        DocumentState state;
        state.patch = makeOneKindPatch (k).patch.patch;
        return state;
    };
}

/** A feedback cable from a filter into the FM input of the oscillator that feeds it, and a loop through a
    short Feedback Delay back into the mixer before the filter. */
DocumentState feedbackLoops()
{
    NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto oscillator = p.add (kind::oscillator, { { "wave", 0.0f } });
    const auto mixer = p.add (kind::mixer);
    const auto filter = p.add (kind::filter, { { "cutoff", 1800.0f }, { "resonance", 0.6f } });
    const auto delay = p.add (kind::feedbackDelay, { { "time", 0.01f }, { "level", 0.7f } });
    const auto output = p.add (kind::output);
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (oscillator, "OUT", mixer, "A");
    p.connect (delay, "L", mixer, "B");
    p.connect (mixer, "OUT", filter, "L");
    p.connect (filter, "L", oscillator, "FM", true);
    p.connect (filter, "L", delay, "L");
    p.connect (filter, "L", output, "L");
    p.connect (filter, "L", output, "R");
    return p.document();
}

/** A monophonic voice whose pitch, gate, level and cutoff follow every kind of message. */
DocumentState midiVoice()
{
    NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto oscillator = p.add (kind::oscillator);
    const auto filter = p.add (kind::filter, { { "cutoff", 600.0f } });
    const auto envelope = p.add (kind::adsr, { { "attack", 0.002f }, { "release", 0.05f } });
    const auto vca = p.add (kind::vca);
    const auto output = p.add (kind::output);
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (midi, "GATE", envelope, "GATE");
    p.connect (midi, "VEL", envelope, "AMOUNT");
    p.connect (midi, "MOD", filter, "FREQ");
    p.connect (oscillator, "OUT", filter, "L");
    p.connect (filter, "L", vca, "L");
    p.connect (envelope, "ENV", vca, "CV");
    p.connect (vca, "L", output, "L");
    p.connect (vca, "L", output, "R");
    return p.document();
}

/** A filtered oscillator with two snapshots, the current one bright and the other dark, and a Snapshot
    Switch that makes every recall glide over 300 ms. */
DocumentState morphingVoice()
{
    NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto oscillator = p.add (kind::oscillator);
    const auto filter = p.add (kind::filter);
    const auto output = p.add (kind::output);
    p.add (kind::snapshotSwitch, { { "morphTime", 300.0f } });
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (oscillator, "OUT", filter, "L");
    p.connect (filter, "L", output, "L");
    p.connect (filter, "R", output, "R");
    for (auto& module : p.patch.patch.modules)
        module.snapshotKey[0] = (uint8_t) module.id; // fixed: a module without a key would get a random one

    const auto tone = [&] (float cutoff, float resonance, float tune, float level)
    {
        p.set (filter, "cutoff", cutoff);
        p.set (filter, "resonance", resonance);
        p.set (oscillator, "tune", tune);
        p.set (output, "level", level);
        return p.document();
    };
    auto dark = tone (250.0f, 0.2f, -5.0f, -12.0f);
    auto state = tone (6000.0f, 0.8f, 7.0f, 0.0f);
    state.snapshots[0] = std::make_shared<const SnapshotParameters> (captureSnapshotParameters (dark));
    state.snapshots[1] = std::make_shared<const SnapshotParameters> (captureSnapshotParameters (state));
    state.currentSnapshot = 1;
    return state;
}

/** Four voices of oscillator, filter and envelope-driven VCA. */
DocumentState fourVoices()
{
    NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto oscillator = p.add (kind::oscillator);
    const auto filter = p.add (kind::filter, { { "cutoff", 1500.0f } });
    const auto envelope = p.add (kind::adsr, { { "attack", 0.005f }, { "release", 0.1f } });
    const auto vca = p.add (kind::vca);
    const auto output = p.add (kind::output);
    p.connect (midi, "NOTE", oscillator, "PITCH");
    p.connect (midi, "GATE", envelope, "GATE");
    p.connect (oscillator, "OUT", filter, "L");
    p.connect (filter, "L", vca, "L");
    p.connect (envelope, "ENV", vca, "CV");
    p.connect (vca, "L", output, "L");
    p.connect (vca, "L", output, "R");
    p.patch.patch.voices = 4;
    return p.document();
}

/** Three chains side by side as in the 16-chain benchmark, without its tape echoes: an oscillator tuned apart
    per chain, a band-pass filter swept by an LFO of its own rate, an ADSR into a VCA. */
DocumentState sweptChains()
{
    NamedPatch p;
    const auto midi = p.add (kind::midi);
    const auto output = p.add (kind::output, { { "level", -12.0f } });
    for (int c = 0; c < 3; ++c)
    {
        const auto oscillator = p.add (kind::oscillator, { { "tune", 1.5f * (float) c } });
        const auto lfo = p.add (kind::lfo, { { "rate", 3.0f + 2.0f * (float) c }, { "depth", 0.15f } });
        const auto filter =
            p.add (kind::filter, { { "cutoff", 1200.0f }, { "resonance", 0.5f }, { "mode", 1.0f } });
        const auto envelope =
            p.add (kind::adsr, { { "attack", 0.01f }, { "decay", 0.2f }, { "sustain", 0.7f } });
        const auto vca = p.add (kind::vca);
        p.connect (midi, "NOTE", oscillator, "PITCH");
        p.connect (midi, "GATE", envelope, "GATE");
        p.connect (oscillator, "OUT", filter, "L");
        p.connect (lfo, "MIX", filter, "FREQ");
        p.connect (filter, "L", vca, "L");
        p.connect (envelope, "ENV", vca, "CV");
        p.connect (vca, "L", output, "L");
        p.connect (vca, "L", output, "R");
    }
    return p.document();
}

/** Eight voices as in the 8-voice benchmark: an arpeggiator in chord order drives a chain of oscillators,
    filters and VCAs, each feeding the next, into one output. */
DocumentState arpeggiatedChain()
{
    NamedPatch p;
    const auto arpeggiator = p.add (kind::arpeggiator, { { "order", 2.0f } });
    const Kind chain[] = { kind::oscillator, kind::filter, kind::vca };
    const char* inputs[] = { "PITCH", "L", "L" };
    const char* outputs[] = { "OUT", "L", "L" };
    auto previous = p.add (chain[0]);
    p.connect (arpeggiator, "NOTE", previous, inputs[0]);
    for (int i = 1; i < 9; ++i)
    {
        const auto next = p.add (chain[i % 3]);
        p.connect (previous, outputs[(i - 1) % 3], next, i % 3 == 0 ? "FM" : inputs[i % 3]);
        previous = next;
    }
    const auto output = p.add (kind::output, { { "level", -12.0f } });
    p.connect (previous, "L", output, "L");
    p.connect (previous, "L", output, "R");
    p.patch.patch.voices = 8;
    return p.document();
}

DocumentStep recallAt (int frame, int slot)
{
    return { frame, [slot] (PatchDocument& document) { EXPECT_TRUE (document.recallSnapshot (slot)); } };
}

/** Seconds a sounding kind plays alone with a held note: long enough for the envelopes to move and the
    delays to repeat. */
double kindRowSeconds (Kind k)
{
    switch (k)
    {
        case kind::adsr:
        case kind::lfo:
            return 0.5;
        case kind::ahd:
            return 0.3;
        case kind::feedbackDelay:
        case kind::pitchRelay:
            return 0.6;
        case kind::echo:
        case kind::tapEcho:
        case kind::bbdEcho:
        case kind::digitalDelay:
            return 1.0;
        default:
            return 0.2;
    }
}

/** The tape echo saturates through the fast tanh and the multimode filter glides its cutoff through the
    fast log2 and exp2, so a render through either stays within -120 dB. */
Match kindRowMatch (Kind k)
{
    return k == kind::echo || k == kind::filter ? Match::within120dB : Match::bitExact;
}

// The default patch, every sounding kind alone with a held note, then patches for what the engine does
// between and inside blocks.
const std::vector<ReferenceCase>& referenceCases()
{
    static const std::vector<ReferenceCase> cases = []
    {
        // The instrument's default patch ends in a tape echo.
        const auto defaultMatch = isEffectEdition ? Match::bitExact : Match::within120dB;
        std::vector<ReferenceCase> rows { { "DefaultPatch", defaultMatch, 1.2, {}, noteAndRelease } };
        for (const auto& sounding : soundingKinds)
            rows.push_back ({ sounding.name, kindRowMatch (sounding.kind), kindRowSeconds (sounding.kind),
                              oneKind (sounding.kind), heldNote });
        // clang-format off
        const std::vector<ReferenceCase> patches = {
            // name                  match            secs  document                             midi
            { "FeedbackLoops",       Match::bitExact, 0.5,  feedbackLoops,                       heldNote },
            { "MidiSplit",           Match::within120dB, 0.5, midiVoice,                         busyMidi },
            { "SnapshotMorph",       Match::within120dB, 0.75, morphingVoice,                    heldNote,
              { recallAt (4096, 0), recallAt (12288, 1) } },
            { "Polyphony",           Match::bitExact, 0.75, fourVoices,                          chords },
            { "SweptChains",         Match::within120dB, 0.5, sweptChains,                       noteAndRelease },
            { "ArpeggiatedVoices",   Match::bitExact, 0.5,  arpeggiatedChain,                    chords },
        };
        // clang-format on
        rows.insert (rows.end(), patches.begin(), patches.end());
        return rows;
    }();
    return cases;
}

/** A steady host input: a sine per channel with seeded noise, the same at any block size. */
float hostInput (int channel, int frame, double rate)
{
    auto seed = (uint32_t) frame * 4u + (uint32_t) channel + 1u;
    seed = (seed ^ 61u) ^ (seed >> 16);
    seed *= 9u;
    seed ^= seed >> 4;
    seed *= 0x27d4eb2du;
    seed ^= seed >> 15;
    const auto noise = (float) (seed >> 8) / (float) (1u << 23) - 1.0f;
    const auto hz = 220.0 * (1.0 + 0.5 * channel);
    return 0.3f * (float) std::sin (2.0 * M_PI * hz * frame / rate) + 0.05f * noise;
}

/** A render: every output channel, frame by frame. */
struct Render
{
    int channels = 0;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? (int) samples.size() / channels : 0; }

    std::vector<float> window (int firstFrame) const
    {
        const auto first = samples.begin() + (long) firstFrame * channels;
        return { first, first + (long) windowFrames * channels };
    }
};

/** Plays a case through the processor as a host would, with the sidechain bus enabled so that both host
    inputs carry a signal. */
Render render (const ReferenceCase& c, double rate, int blockSize)
{
    NodewharfAudioProcessor processor;
    processor.getBus (true, isEffectEdition ? 1 : 0)->enable();
    if (c.document)
    {
        const auto state = c.document();
        EXPECT_EQ (validatePatch (state.patch), "");
        processor.getDocument().edit ([state] (DocumentState& live) { live = state; }, 1, 0);
        EXPECT_EQ (processor.getDocument().copyState().patch.modules.size(), state.patch.modules.size());
    }
    processor.prepareToPlay (rate, blockSize);

    const auto inputs = processor.getTotalNumInputChannels();
    Render out;
    out.channels = processor.getTotalNumOutputChannels();
    const auto frames = frameAt (c.seconds, rate);
    out.samples.reserve ((size_t) (frames * out.channels));
    const auto events = c.midi (rate);
    auto event = events.begin();
    auto step = c.steps.begin();
    juce::AudioBuffer<float> buffer (std::max (inputs, out.channels), blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < frames; start += blockSize)
    {
        for (; step != c.steps.end() && step->frame <= start; ++step)
        {
            EXPECT_EQ (step->frame % largestBlock, 0) << "a step between blocks of every size";
            EXPECT_EQ (step->frame, start);
            step->apply (processor.getDocument());
        }
        const auto length = std::min (blockSize, frames - start);
        buffer.setSize (buffer.getNumChannels(), length, false, false, true);
        buffer.clear();
        for (int channel = 0; channel < inputs; ++channel)
            for (int i = 0; i < length; ++i)
                buffer.setSample (channel, i, hostInput (channel, start + i, rate));
        midi.clear();
        for (; event != events.end() && event->frame < start + length; ++event)
            midi.addEvent (event->message, event->frame - start);

        processor.processBlock (buffer, midi);
        for (int i = 0; i < length; ++i)
            for (int channel = 0; channel < out.channels; ++channel)
                out.samples.push_back (buffer.getSample (channel, i));
    }
    processor.releaseResources();
    return out;
}

/** What the table keeps of a render: frames, the hash of every float's bits and the names of the first and
    last windows. */
struct Summary
{
    int frames = 0;
    juce::String hash, start, end;

    static std::optional<Summary> parse (const juce::String& text)
    {
        const auto words = juce::StringArray::fromTokens (text, " ", "");
        if (words.size() != 4)
            return std::nullopt;
        return Summary { words[0].getIntValue(), words[1], words[2], words[3] };
    }

    juce::String text() const { return juce::String (frames) + " " + hash + " " + start + " " + end; }
};

/** How a window of a render differs from its recording: the error RMS and the recording's RMS, and the
    first frame whose bits differ. */
struct WindowError
{
    int firstFrame = 0;
    double errorRms = 0.0, referenceRms = 0.0;
    int firstDifferentFrame = -1;

    bool within120dB() const { return errorRms <= referenceRms * 1.0e-6; }

    juce::String describe() const
    {
        const auto frames =
            "frames " + juce::String (firstFrame) + " to " + juce::String (firstFrame + windowFrames - 1);
        if (firstDifferentFrame < 0)
            return frames + " as recorded";
        const auto level = referenceRms > 0.0
                               ? juce::String (20.0 * std::log10 (errorRms / referenceRms), 1) + " dB"
                               : juce::String ("not silent where the recording is");
        return frames + " differ from frame " + juce::String (firstDifferentFrame) + " on, error RMS "
               + level;
    }
};

WindowError compareWindow (const Render& now, int firstFrame, const std::vector<float>& reference)
{
    WindowError e { firstFrame };
    const auto window = now.window (firstFrame);
    double error = 0.0, power = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        if (e.firstDifferentFrame < 0 && std::memcmp (&window[i], &reference[i], sizeof (float)) != 0)
            e.firstDifferentFrame = firstFrame + (int) i / now.channels;
        const auto d = (double) window[i] - (double) reference[i];
        error += std::isfinite (d) ? d * d : HUGE_VAL;
        power += (double) reference[i] * reference[i];
    }
    e.errorRms = std::sqrt (error / (double) reference.size());
    e.referenceRms = std::sqrt (power / (double) reference.size());
    return e;
}

/** Compares a render with its recorded summary: bit for bit by the hash, or each window within -120 dB.
    A bit-exact render that differs says how far its windows are off. */
void expectMatches (const Render& now, const juce::String& recorded, Match match)
{
    const auto reference = Summary::parse (recorded);
    ASSERT_TRUE (reference.has_value()) << "unreadable reference \"" << recorded << "\"";
    ASSERT_EQ (now.frames(), reference->frames);
    const auto sameBits = store::hashOfFloats (now.samples) == reference->hash;
    if (match == Match::bitExact && sameBits)
        return;

    juce::String report;
    bool close = true, windowsDiffer = false;
    const std::pair<juce::String, int> windows[] = { { reference->start, 0 },
                                                     { reference->end, now.frames() - windowFrames } };
    for (const auto& [name, first] : windows)
    {
        const auto stored = store::readWindow (name);
        ASSERT_TRUE (stored.has_value() && stored->size() == (size_t) windowFrames * now.channels)
            << store::howToRecord (store::windowFile (name));
        const auto error = compareWindow (now, first, *stored);
        close = close && error.within120dB();
        windowsDiffer = windowsDiffer || error.firstDifferentFrame >= 0;
        report << "\n  " << error.describe();
    }
    if (! windowsDiffer)
        report << "\n  (the difference lies between the two windows)";
    if (match == Match::bitExact)
        ADD_FAILURE() << "the render is no longer bit for bit as recorded:" << report;
    else
        EXPECT_TRUE (close) << "the render moved more than -120 dB from its recording:" << report;
}

/** Records a render: its windows into the store and its summary as the table's text. */
juce::String record (const Render& now)
{
    Summary summary { now.frames(), store::hashOfFloats (now.samples), store::writeWindow (now.window (0)),
                      store::writeWindow (now.window (now.frames() - windowFrames)) };
    EXPECT_TRUE (summary.start.isNotEmpty() && summary.end.isNotEmpty()) << "windows not written";
    return summary.text();
}

class ReferenceRenderTest : public ProcessorFixture, public ::testing::WithParamInterface<ReferenceCase>
{
};

TEST_P (ReferenceRenderTest, PlaysAsRecorded)
{
    const auto& c = GetParam();
    const auto file =
        store::editionFolder().getChildFile ("renders").getChildFile (juce::String (c.name) + ".txt");
    const auto recording = store::recordingFolder().has_value();
    const auto recorded =
        recording ? std::optional<store::Table> { store::Table {} } : store::readTable (file);
    ASSERT_TRUE (recorded.has_value()) << store::howToRecord (file);

    store::Table table;
    for (const auto rate : sampleRates)
        for (const auto blockSize : blockSizes)
        {
            const auto key = juce::String (rate, 0) + " Hz, blocks of " + juce::String (blockSize);
            SCOPED_TRACE (key);
            const auto now = render (c, rate, blockSize);
            if (recording)
            {
                table[key] = record (now);
                continue;
            }
            const auto entry = recorded->find (key);
            if (entry == recorded->end())
            {
                ADD_FAILURE() << store::howToRecord (file) << " (it lacks " << key << ")";
            }
            else
            {
                expectMatches (now, entry->second, c.match);
            }
        }
    if (recording)
    {
        const auto comment =
            juce::String (c.name) + ", " + (isEffectEdition ? "effect" : "instrument")
            + " edition: frames, the hash of the render's float bits, and the windows of its "
            + "first and last " + juce::String (windowFrames)
            + " frames (windows/<name>.f32: little-endian floats, channels interleaved)";
        ASSERT_TRUE (store::writeTable (file, comment, table));
    }
}

INSTANTIATE_TEST_SUITE_P (, ReferenceRenderTest, ::testing::ValuesIn (referenceCases()),
                          [] (const auto& row) { return std::string (row.param.name); });

// The text written for the documents the tests build: the default patches, the render cases and the round
// trips (not those with temporary file paths, which differ from run to run).
TEST (ReferencePatchFiles, AreWrittenAsRecorded)
{
    const auto withPatch = [] (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        return state;
    };
    std::vector<std::pair<juce::String, DocumentState>> documents = {
        { "default instrument patch", withPatch (makeDefaultInstrumentPatch()) },
        { "default effect patch", withPatch (makeDefaultEffectPatch()) },
        { "round trip: rich state", roundTrip::makeRichState() },
        { "round trip: tilt and empty host", roundTrip::makeTiltAndEmptyHostState() },
        { "round trip: lone oscillator", roundTrip::makeLoneOscillatorState() },
        { "round trip: refused tuning", roundTrip::makeRefusedTuningState() },
        { "round trip: unhosted plug-in", roundTrip::makeUnhostedPluginState() },
    };
    for (const auto& c : referenceCases())
        if (c.document)
            documents.emplace_back ("render case: " + juce::String (c.name), c.document());

    const auto file = store::editionFolder().getChildFile ("patch-files.txt");
    const auto recording = store::recordingFolder().has_value();
    const auto recorded =
        recording ? std::optional<store::Table> { store::Table {} } : store::readTable (file);
    ASSERT_TRUE (recorded.has_value()) << store::howToRecord (file);

    store::Table table;
    for (const auto& [name, state] : documents)
    {
        const auto text = writePatchXmlText (*writePatchXml (state, {})).toStdString();
        table[name] = store::hashText (store::hashBytes (text.data(), text.size()));
        if (recording)
            continue;
        const auto entry = recorded->find (name);
        if (entry == recorded->end())
        {
            ADD_FAILURE() << store::howToRecord (file) << " (it lacks " << name << ")";
        }
        else
        {
            EXPECT_EQ (table[name], entry->second) << name << " is written differently";
        }
    }
    if (recording)
    {
        ASSERT_TRUE (
            store::writeTable (file, "The hash of the patch file text written for each document", table));
    }
}
} // namespace
} // namespace nodewharf::test
