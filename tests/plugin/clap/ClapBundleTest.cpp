/*
 * Loads the built CLAP bundle into a test host and checks it from outside, through the CLAP
 * interface alone. Patches are built in memory, turned into state bytes by a processor in this
 * process and handed to the bundle, so both sides must agree on the state format. The fixture
 * creates the plug-in but does not activate it: a test that plays loads its state first, then
 * activates, then processes blocks. What a parameter event changes may arrive through the message
 * loop, so tests pump the host before they read such results. Expectations differ between the
 * instrument and the effect through `isEffectEdition`.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/RecordHelpers.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"
#include "plugin/Edition.h"
#include "plugin/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace nodewharf::test
{
using namespace clap;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 256;
// The parameter listed after the macros, which carries CLAP's bypass flag. It is separate from the
// processor's own Bypass, which has id 0.
constexpr clap_id hostBypassId = 0x62797073;
// Macro ids equal their places in the parameter list, from 1 up, so this value serves both as an
// id and as an index for `get_info`.
constexpr clap_id firstMacroId = 1;
constexpr int outputPorts = 9;
// MIDI note 60 in equal temperament with A at 440 Hz: 440 * 2^(-9/12).
constexpr double middleC = 261.6256;

/** The processor state of `patch`, as the CLAP bundle saves and loads it. */
std::vector<uint8_t> stateOf (const Patch& patch, bool bypassOn = true)
{
    // A throwaway processor writes the bytes, so the bundle has to read what the processor itself
    // saves.
    NodewharfAudioProcessor processor;
    processor.getDocument().edit ([&patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
    // At 1 the patch sounds, as the note test relies on; 0 is the unusual value, which a test can
    // recognise after a load.
    processor.getBypassParameter().setValue (bypassOn ? 1.0f : 0.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto* data = static_cast<const uint8_t*> (state.getData());
    // Copies the bytes into the vector, as the memory block ends with this function.
    return { data, data + state.getSize() };
}

/** The held note on a saw oscillator straight into the output at 0 dB. */
Patch playingPatch()
{
    TestPatch patch;
    // The order of these calls matters: tests below find the oscillator as `modules[1]` and the
    // output as `modules[2]`.
    const auto midi = patch.add (kind::midi);
    const auto oscillator = patch.add (kind::oscillator);
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (midi, midiInModule::note, oscillator, oscillatorModule::pitch);
    patch.connect (oscillator, oscillatorModule::out, output, outputModule::left);
    patch.connect (oscillator, oscillatorModule::out, output, outputModule::right);
    return patch.patch;
}

/** The main input straight into the output at 0 dB. */
Patch throughPatch()
{
    TestPatch patch;
    const auto input = patch.add (kind::audioInput);
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (input, audioInputModule::leftOut, output, outputModule::left);
    patch.connect (input, audioInputModule::rightOut, output, outputModule::right);
    return patch.patch;
}

/** One bundle of this edition in our host, its plug-in created. */
class ClapBundle : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use the plug-in and both
    // extensions without checking them again. The load error comes first because nothing can be
    // created from a bundle that did not open.
    void SetUp() override
    {
        ASSERT_EQ (host.error(), "");
        ASSERT_NE (host.createPlugin(), nullptr);
        ports = host.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        ASSERT_NE (ports, nullptr);
        ASSERT_NE (params, nullptr);
    }

    /** Buffers of every port at its width. */
    std::vector<std::vector<std::vector<float>>> buffers (bool isInput) const
    {
        // Indexed by port, then channel, then sample, and silent to begin with. The widths come
        // from the plug-in, so the buffers fit either edition.
        std::vector<std::vector<std::vector<float>>> result;
        for (uint32_t i = 0; i < ports->count (host.plugin(), isInput); ++i)
        {
            clap_audio_port_info info {};
            ports->get (host.plugin(), i, isInput, &info);
            result.emplace_back (info.channel_count, std::vector<float> (blockSize, 0.0f));
        }
        return result;
    }

    /** Plays `blocks` blocks, `events` in the first and `input` (of the sample index) on the main input; the
        left channel of the main output. */
    std::vector<float> play (int blocks, const std::vector<ClapTestHost::Event>& events,
                             float (*input) (int) = nullptr)
    {
        // The plug-in must be active. Its notes and parameters carry over from one call to the
        // next, so a note started in one call still sounds in the following one until a note-off
        // is sent.
        std::vector<float> left;
        auto inputs = buffers (true);
        auto outputs = buffers (false);
        for (int block = 0; block < blocks; ++block)
        {
            // Port 0 is the main input in the effect alone; in the instrument it is the sidechain.
            // The sample index runs on across blocks, so that a periodic input has no jump at a
            // block's edge: sample 5 of block 2 is 2 * 256 + 5 = 517.
            if (input != nullptr)
                for (auto& channel : inputs[0])
                    for (uint32_t i = 0; i < blockSize; ++i)
                        channel[i] = input (block * (int) blockSize + (int) i);
            std::vector<ClapTestHost::Event> sent;
            // The events go out once. Sending them again with each block would start the same note
            // over and over.
            EXPECT_EQ (host.process (inputs, outputs,
                                     block == 0 ? events : std::vector<ClapTestHost::Event> {}, sent,
                                     blockSize),
                       CLAP_PROCESS_CONTINUE);
            left.insert (left.end(), outputs[0][0].begin(), outputs[0][0].end());
        }
        return left;
    }

    // Reads the plain value by id, not by list index. The -1 remains if the plug-in writes
    // nothing, which no expectation here would accept.
    double value (clap_id id) const
    {
        double result = -1.0;
        EXPECT_TRUE (params->get_value (host.plugin(), id, &result));
        return result;
    }

    // GoogleTest makes a new fixture for each test, so each starts with its own host on the
    // bundle.
    ClapTestHost host { NODEWHARF_CLAP_BUNDLE };
    const clap_plugin_audio_ports* ports = nullptr;
    const clap_plugin_params* params = nullptr;
};

// Collects the port names in order for the caller to compare, and on the way checks what holds for
// the ports of both directions: stereo, the main flag and the in-place pairing.
std::vector<std::string> portNames (const clap_plugin_audio_ports& ports, const clap_plugin* plugin,
                                    bool isInput)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < ports.count (plugin, isInput); ++i)
    {
        clap_audio_port_info info {};
        EXPECT_TRUE (ports.get (plugin, i, isInput, &info));
        names.emplace_back (info.name);
        EXPECT_EQ (info.channel_count, 2u) << info.name;
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        // The first output is main in both editions, the first input just in the effect, as the
        // instrument's first input is its sidechain.
        const bool main = i == 0 && (! isInput || isEffectEdition);
        EXPECT_EQ ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0, main) << info.name;
        // The effect's main input and output name each other's id 0, so a host may give both the
        // same buffer. The other ports, the instrument's main output among them, have no partner.
        EXPECT_EQ (info.in_place_pair, main && isEffectEdition ? 0 : CLAP_INVALID_ID) << info.name;
    }
    return names;
}
} // namespace

TEST_F (ClapBundle, HasTheIdentityPortsAndParametersOfItsEdition)
{
    const auto* descriptor = host.descriptor();
    EXPECT_STREQ (descriptor->name, editionProductName);
    EXPECT_STREQ (descriptor->vendor, "Quillsound");
    EXPECT_STREQ (descriptor->id,
                  isEffectEdition ? "com.quillsound.nodewharffx" : "com.quillsound.nodewharf");
    std::vector<std::string> features;
    // The feature list ends with a null pointer and has no count.
    for (auto* feature = descriptor->features; *feature != nullptr; ++feature)
        features.emplace_back (*feature);
    const auto expectedFeatures = isEffectEdition
                                      ? std::vector<std::string> { "audio-effect", "stereo" }
                                      : std::vector<std::string> { "instrument", "synthesizer", "stereo" };
    EXPECT_EQ (features, expectedFeatures);

    // The main port has no number and the others count from 2, which makes "Output", "Output 2"
    // and so on up to "Output 9".
    std::vector<std::string> outputs { "Output" };
    for (int bus = 2; bus <= outputPorts; ++bus)
        outputs.push_back ("Output " + std::to_string (bus));
    EXPECT_EQ (portNames (*ports, host.plugin(), false), outputs);
    const auto inputs = isEffectEdition ? std::vector<std::string> { "Input", "Sidechain" }
                                        : std::vector<std::string> { "Sidechain" };
    EXPECT_EQ (portNames (*ports, host.plugin(), true), inputs);

    const auto* notes = host.extension<clap_plugin_note_ports> (CLAP_EXT_NOTE_PORTS);
    ASSERT_NE (notes, nullptr);
    ASSERT_EQ (notes->count (host.plugin(), true), 1u);
    ASSERT_EQ (notes->count (host.plugin(), false), 1u);
    clap_note_port_info note {};
    ASSERT_TRUE (notes->get (host.plugin(), 0, true, &note));
    EXPECT_EQ (note.supported_dialects,
               CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI | CLAP_NOTE_DIALECT_MIDI_MPE);

    // The processor in this process is the yardstick for the parameter count, the macro names and
    // the tail.
    NodewharfAudioProcessor reference;
    // The extra one is the host bypass, which the processor does not have.
    ASSERT_EQ (params->count (host.plugin()), (uint32_t) reference.getParameters().size() + 1);
    clap_param_info info {};
    ASSERT_TRUE (params->get_info (host.plugin(), 0, &info));
    EXPECT_STREQ (info.name, "Bypass");
    // Masking with both flags and comparing with one shows two things at once: stepped is set and
    // bypass is not.
    EXPECT_EQ (info.flags & (CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS), CLAP_PARAM_IS_STEPPED)
        << "the processor's Bypass is on at 1: no host bypass";
    EXPECT_EQ (value (0), 1.0);
    for (uint32_t i = 1; i <= macroSlotCount; ++i)
    {
        ASSERT_TRUE (params->get_info (host.plugin(), i, &info));
        EXPECT_EQ (info.id, i);
        EXPECT_EQ (juce::String (info.name), reference.getParameters()[(int) i]->getName (100));
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
    }
    ASSERT_TRUE (params->get_info (host.plugin(), macroSlotCount + 1, &info));
    EXPECT_EQ (info.id, hostBypassId);
    EXPECT_NE (info.flags & CLAP_PARAM_IS_BYPASS, 0u);
    // One past the last parameter, so the index must be refused.
    EXPECT_FALSE (params->get_info (host.plugin(), macroSlotCount + 2, &info));

    const auto* tail = host.extension<clap_plugin_tail> (CLAP_EXT_TAIL);
    const auto* latency = host.extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    const auto* render = host.extension<clap_plugin_render> (CLAP_EXT_RENDER);
    // The tail is counted in samples, so it needs the sample rate that activation brings.
    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    // The cast drops a fraction of a sample, and the bundle has to round the same way.
    EXPECT_EQ (tail->get (host.plugin()), (uint32_t) (reference.getTailLengthSeconds() * sampleRate));
    EXPECT_EQ (latency->get (host.plugin()), 0u);
    EXPECT_TRUE (render->set (host.plugin(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (render->set (host.plugin(), CLAP_RENDER_REALTIME));
}

TEST_F (ClapBundle, PlaysANoteAtItsPitchAndFallsSilentWhenTheHostBypassesIt)
{
    ASSERT_TRUE (host.loadState (stateOf (playingPatch())));
    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    // 32 blocks are 8,192 samples. The second half, about 85 ms, leaves out the note's onset and
    // still holds some 22 periods of middle C.
    const auto played = play (32, { ClapTestHost::noteOn (0, 0, 60, 0.8) });
    const std::vector<float> settled (played.begin() + (long) played.size() / 2, played.end());
    // Half a percent is about 1.3 Hz, far less than the 6 % between neighbouring semitones, so a
    // wrong note cannot pass.
    EXPECT_NEAR (crossingFrequency (settled, sampleRate), middleC, middleC * 0.005);
    EXPECT_NEAR (peakOf (settled), 0.4f, 0.02f) << "the note sounds at the oscillator's full level";

    // The same note through MIDI events.
    play (1, { ClapTestHost::noteOff (0, 0, 60) });
    // 0x90 is a note-on on the first MIDI channel, and 72 is an octave above 60, hence twice the
    // frequency.
    const auto midi = play (32, { ClapTestHost::midi (0, 0x90, 72, 100) });
    EXPECT_NEAR (crossingFrequency ({ midi.begin() + (long) midi.size() / 2, midi.end() }, sampleRate),
                 2.0 * middleC, middleC * 0.01);

    if (! isEffectEdition)
    {
        // Note 72 is still held, so silence afterwards comes from the bypass and not from a note
        // that ended.
        play (1, { ClapTestHost::parameterValue (0, hostBypassId, 1.0) });
        const auto bypassed = play (16, {});
        // The last block alone is judged, which leaves the 15 before it for the sound to die away;
        // then it must be exactly zero.
        EXPECT_EQ (peakOf ({ bypassed.end() - (long) blockSize, bypassed.end() }), 0.0f);
    }
}

TEST_F (ClapBundle, GivesBackTheSineItIsSent)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument has no main input";
    ASSERT_TRUE (host.loadState (stateOf (throughPatch())));
    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    // Without captures the lambda converts to the plain function pointer that `play` takes, and
    // the comparison below can call the same function for its expected samples.
    static constexpr auto sine = [] (int i)
    { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / sampleRate); };
    const auto returned = play (32, {}, sine);
    float largestError = 0.0f;
    // Each sample is compared with the input at the same index, so a delay would show up as an
    // error. This goes with the latency of 0 that the plug-in reports.
    for (size_t i = returned.size() / 2; i < returned.size(); ++i)
        largestError = std::max (largestError, std::abs (returned[i] - sine ((int) i)));
    EXPECT_LT (largestError, 1.0e-3f);
    EXPECT_NEAR (crossingFrequency (returned, sampleRate), 440.0, 1.0);
}

TEST_F (ClapBundle, SavesAndRestoresAChangedMacro)
{
    auto patch = playingPatch();
    MacroTarget tune;
    tune.moduleId = patch.modules[1].id;
    tune.parameterIndex = oscillatorModule::tune;
    patch.macros[0].targets = { tune };
    ASSERT_TRUE (host.loadState (stateOf (patch)));
    host.pumpPending();
    // If a fresh macro already stood at 0.7, the checks below would pass without anything being
    // set or restored.
    const auto fresh = value (firstMacroId);
    ASSERT_NE (fresh, 0.7);
    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    play (1, { ClapTestHost::parameterValue (0, firstMacroId, 0.7) });
    // The block takes the event, but the new value may show later, through the message loop. The
    // expectation after it reports the failure if the wait ends in vain.
    host.pumpUntil ([&] { return std::abs (value (firstMacroId) - 0.7) <= 1.0e-6; });
    EXPECT_NEAR (value (firstMacroId), 0.7, 1.0e-6);
    const auto saved = host.saveState();
    ASSERT_FALSE (saved.empty());

    // A new instance knows nothing of the old one's value, so 0.7 can come from the saved bytes
    // alone.
    host.destroyPlugin();
    ASSERT_NE (host.createPlugin(), nullptr);
    ASSERT_TRUE (host.loadState (saved));
    host.pumpUntil ([&] { return std::abs (value (firstMacroId) - 0.7) <= 1.0e-6; });
    EXPECT_NEAR (value (firstMacroId), 0.7, 1.0e-6);
    // Saving what was just loaded must give the same bytes, not merely the same macro value.
    EXPECT_EQ (host.saveState(), saved);
}

// A host learns a macro's default from its target, where the target gives its parameter's default (the
// output's level swept from 30 dB below its default up to +6 dB), and is asked to read it again when the sweep
// moves.
TEST_F (ClapBundle, TellsTheHostAMacrosDefaultAndAsksItToRescanWhenItMoves)
{
    auto patch = playingPatch();
    const auto& output = patch.modules[2];
    const auto& level = getModuleDescriptor (output)->parameters[outputModule::level];
    // Aims macro 1 at the output's level and returns the default the host should see: the macro
    // position at which the sweep passes the level's own default. With the default at 0.8 and a
    // start of 0.5, that is (0.8 - 0.5) / (1 - 0.5) = 0.6.
    const auto defaultOfSweepFrom = [&] (float belowDefaultDb)
    {
        patch.macros[0].targets.resize (1);
        auto& target = patch.macros[0].targets[0];
        target.moduleId = output.id;
        target.parameterIndex = outputModule::level;
        // Sweep ends are normalised, so the decibels are converted first, through the level's own
        // range.
        target.start = level.convertTo0to1 (level.defaultValue - belowDefaultDb);
        target.end = 1.0f;
        return (level.convertTo0to1 (level.defaultValue) - target.start) / (1.0f - target.start);
    };
    const auto shownDefault = [this]
    {
        clap_param_info info {};
        EXPECT_TRUE (params->get_info (host.plugin(), firstMacroId, &info));
        return info.default_value;
    };

    const auto from30Below = defaultOfSweepFrom (30.0f);
    ASSERT_TRUE (host.loadState (stateOf (patch)));
    host.pumpPending();
    EXPECT_NEAR (shownDefault(), from30Below, 1.0e-6);

    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    // Forgets the requests made so far, so that those found later belong to the second load.
    host.parameterRescans.clear();
    // A start nearer the default lowers the macro's default: with 0.8 and a start of 0.7 it is 0.1
    // / 0.3, about 0.33.
    const auto from12Below = defaultOfSweepFrom (12.0f);
    ASSERT_TRUE (host.loadState (stateOf (patch)));
    host.pumpPending();
    // Fatal, because `back()` on an empty list is undefined.
    ASSERT_FALSE (host.parameterRescans.empty()) << "the host was not told of the new default";
    EXPECT_NE (host.parameterRescans.back() & CLAP_PARAM_RESCAN_INFO, 0u);
    EXPECT_NEAR (shownDefault(), from12Below, 1.0e-6);
}

// A state the processor refuses leaves the instance as it was, and the host is told that it did not load.
TEST_F (ClapBundle, AStateThatCannotBeReadIsRefusedAndChangesNothing)
{
    const auto good = stateOf (playingPatch());
    ASSERT_TRUE (host.loadState (good));
    const auto before = host.saveState();

    // A fixed formula (11, 48, 85 and so on, modulo 256) gives the same junk in every run, so a
    // failure can be repeated.
    std::vector<uint8_t> junk (1000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = (uint8_t) (i * 37 + 11);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The truncated state begins as a good one does, so looking at its first bytes alone would not
    // be enough to refuse it.
    const Case cases[] = {
        { "an empty stream", {} },
        { "1,000 junk bytes", junk },
        { "a truncated state", { good.begin(), good.begin() + (std::ptrdiff_t) (good.size() / 2) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (host.loadState (c.bytes));
        // Compared after each case, so the trace names the one that changed the instance.
        EXPECT_EQ (host.saveState(), before);
    }
}

TEST_F (ClapBundle, RefusesMainThreadCallsFromAnotherThread)
{
    // Starts as true, so that the false expected below must come from the call.
    bool activated = true;
    // Calls the plug-in's own function pointer from the new thread. Joining at once means that the
    // two threads never use the plug-in at the same time.
    std::thread ([&] { activated = host.plugin()->activate (host.plugin(), sampleRate, 1, blockSize); })
        .join();
    EXPECT_FALSE (activated);
    ASSERT_EQ (host.logged.size(), 1u);
    EXPECT_NE (host.logged[0].find ("activate"), std::string::npos);
    // The refused call must not have left the plug-in half activated: the main thread can still
    // activate it.
    EXPECT_TRUE (host.activate (sampleRate, blockSize));
}

TEST_F (ClapBundle, DrivesJuceThroughTheHostsRunLoopAndTellsTheHostItsOwnChanges)
{
    EXPECT_FALSE (host.fds.empty()) << "JUCE's message socket";
    EXPECT_EQ (host.timers.size(), 1u);

    // A restored Bypass reaches the host from the processor's message thread: the host's loop must run it. The
    // restored macros ask for a flush within the load already.
    ASSERT_TRUE (host.loadState (stateOf (playingPatch(), false)));
    // Read after the load returned, so the requests made within it do not count as the message
    // thread's.
    const auto flushesOfTheLoad = host.flushRequests;
    host.pumpUntil ([&] { return host.flushRequests > flushesOfTheLoad; });
    EXPECT_GT (host.flushRequests, flushesOfTheLoad) << "the message thread never asked for a flush";

    ASSERT_TRUE (host.activate (sampleRate, blockSize));
    auto inputs = buffers (true);
    auto outputs = buffers (false);
    std::vector<ClapTestHost::Event> sent;
    host.process (inputs, outputs, {}, sent, blockSize);
    // Events are raw bytes that start with a common header. The type has to be checked before the
    // bytes are read as a parameter value, since other events have another layout.
    const auto bypass = std::find_if (
        sent.begin(), sent.end(),
        [] (const ClapTestHost::Event& event)
        {
            const auto& header = *reinterpret_cast<const clap_event_header*> (event.data());
            return header.type == CLAP_EVENT_PARAM_VALUE
                   && reinterpret_cast<const clap_event_param_value*> (event.data())->param_id == 0;
        });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE (bypass, sent.end());
    EXPECT_EQ (reinterpret_cast<const clap_event_param_value*> (bypass->data())->value, 0.0);
    EXPECT_EQ (value (0), 0.0);
}
} // namespace nodewharf::test
