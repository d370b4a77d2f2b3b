/*
 * Checks how the engine takes note tuning from an external source, using a fake that computes
 * frequencies from a shift in cents. The rig's engine reaches the fake through a set of callbacks,
 * and loading a patch with MTS-ESP switched on makes it build its tuning. Tests set the fake's
 * values before that load, or call nextBlock after changing them, so that the engine has asked
 * again before the checks.
 */
#include "engine/midi/MtsEspTuning.h"

#include "engine/midi/MidiRig.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** A tuning source for the tests: equal temperament shifted per channel, with keys it filters or
    misreports. One at a time. */
struct FakeTuningSource
{
    bool connected = true;
    /** Cents added on every channel, and on channel index 3 only. */
    double cents = 0.0, channel3Cents = 0.0;
    int filteredKey = -1;
    int badKey = -1;
    double badHz = 0.0;
    int frequencyCalls = 0;

    static FakeTuningSource& instance()
    {
        static FakeTuningSource source;
        return source;
    }

    static GraphEngine::TuningClientOps ops()
    {
        // The first callback hands out the shared object's pointer and the later ones cast it
        // back. The second does nothing, because a static object needs no release.
        return { []() -> void* { return &instance(); }, [] (void*) {},
                 [] (void* c) { return static_cast<FakeTuningSource*> (c)->connected; },
                 [] (void* c, int note, int)
                 { return note == static_cast<FakeTuningSource*> (c)->filteredKey; },
                 [] (void* c, int note, int channel)
                 {
                     auto& s = *static_cast<FakeTuningSource*> (c);
                     ++s.frequencyCalls;
                     if (note == s.badKey)
                         return s.badHz;
                     const auto cents = s.cents + (channel == 3 ? s.channel3Cents : 0.0);
                     // Key 69 with no shift gives 440 Hz; key 60 with 50 cents gives the pitch of
                     // 60.5. Channels count from 0 here, so index 3 is tunedPitch's channel 4.
                     return 440.0 * std::pow (2.0, (note - 69) / 12.0 + cents / 1200.0);
                 } };
    }
};

struct EngineTuningTest : ::testing::Test
{
    FakeTuningSource& source = FakeTuningSource::instance();
    test::MidiRig rig { FakeTuningSource::ops() };

    // Assigning a fresh object resets the values in place, so the address stays valid and no test
    // inherits another's settings.
    void SetUp() override { source = FakeTuningSource {}; }

    void loadMtsEspPatch (int voices = 1, int keyPriority = 0)
    {
        auto patch = test::midiInPatch (voices, 0, keyPriority);
        patch.tuning.mtsEsp = true;
        rig.load (patch);
    }
};

TEST_F (EngineTuningTest, WithoutAnMtsEspLibraryThePatchPlaysItsOwnTuning)
{
    // These are the real client callbacks, not the fake, so the result depends on no MTS-ESP
    // library answering on this machine.
    GraphEngine engine (mtsEspTuningClientOps());
    EXPECT_FALSE (engine.hasTuningSource());
    EXPECT_FALSE (engine.refreshTuningTable (false));

    test::MidiRig plain { mtsEspTuningClientOps() };
    auto patch = test::midiInPatch (1);
    patch.tuning.mtsEsp = true;
    plain.load (patch);
    EXPECT_FALSE (plain.engine->perChannelTuningActive());
    EXPECT_FLOAT_EQ (plain.engine->tunedPitch (60.0f, 1), 60.0f);
}

TEST_F (EngineTuningTest, PerChannelDetuneFollowsTheSource)
{
    source.cents = 50.0;
    source.channel3Cents = 100.0;
    loadMtsEspPatch();

    EXPECT_TRUE (rig.engine->perChannelTuningActive());
    EXPECT_NEAR (rig.engine->tunedPitch (60.0f, 1), 60.5f, 1.0e-4f);
    EXPECT_NEAR (rig.engine->tunedPitch (60.0f, 4), 61.5f, 1.0e-4f);
    // The nearest key's detune; the fraction stays.
    EXPECT_NEAR (rig.engine->tunedPitch (60.4f, 1), 60.9f, 1.0e-4f);
    // Out-of-range keys and channels read the nearest row and key.
    EXPECT_NEAR (rig.engine->tunedPitch (-3.0f, 1), -2.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (rig.engine->tunedPitch (60.0f, 0), rig.engine->tunedPitch (60.0f, 1));
    EXPECT_FLOAT_EQ (rig.engine->tunedPitch (60.0f, 17), rig.engine->tunedPitch (60.0f, 16));
}

TEST_F (EngineTuningTest, UnderMpeOneRetuningAppliesOnEveryChannel)
{
    source.cents = 25.0;
    source.channel3Cents = 100.0; // channel -1 is asked, so this never applies
    // Set before the load, since the checks follow it with no further block. Were channel index 3
    // asked, channel 4 would read 65.25.
    rig.engine->mpeWord = test::mpeZoneWord (15);
    loadMtsEspPatch();

    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_NEAR (rig.engine->tunedPitch (64.0f, channel), 64.25f, 1.0e-4f) << channel;
}

struct FrequencyCase
{
    const char* what;
    double hz;
    bool playable;
    float detune;
};

TEST_F (EngineTuningTest, ReportedFrequencies)
{
    // Key 69 is nominally 440 Hz, so 880 Hz gives 12 x log2(880 / 440) = 12 semitones. A rejected
    // frequency makes the key unplayable and leaves its detune at 0.
    const FrequencyCase cases[] = {
        { "exactly equal-tempered", 440.0, true, 0.0f },
        { "an octave up", 880.0, true, 12.0f },
        { "below 1e-6 Hz", 0.0000005, false, 0.0f },
        { "above 1e9 Hz", 2.0e9, false, 0.0f },
        { "not finite", std::numeric_limits<double>::quiet_NaN(), false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        source.badKey = 69;
        source.badHz = c.hz;
        loadMtsEspPatch();
        EXPECT_EQ (rig.engine->isNotePlayable (69.0f, 1), c.playable);
        EXPECT_NEAR (rig.engine->tunedPitch (69.0f, 1) - 69.0f, c.detune, 1.0e-4f);
    }
}

TEST_F (EngineTuningTest, AnUnchangedTuningAsksAgainButKeepsItsTable)
{
    loadMtsEspPatch();
    // Cleared after the load, so that only the next block's calls count: 16 channels x 128 keys =
    // 2048.
    source.frequencyCalls = 0;
    rig.nextBlock();
    EXPECT_EQ (source.frequencyCalls, 16 * 128);
    EXPECT_TRUE (rig.engine->perChannelTuningActive());
}

TEST_F (EngineTuningTest, AFilteredKeyStartsNothingAndIsNeverChosen)
{
    source.filteredKey = 55;
    loadMtsEspPatch (1, 1); // Lowest
    rig.send (juce::MidiMessage::noteOn (1, 60, (uint8_t) 100));
    // Key 55 is below 60, so with lowest-key priority it would take the single voice if it weren't
    // filtered.
    rig.send (juce::MidiMessage::noteOn (1, 55, (uint8_t) 100));
    EXPECT_FALSE (rig.isHeld (55));
    EXPECT_EQ (rig.module (1).midiNote, 60);
}

TEST_F (EngineTuningTest, LosingTheSourceOrInstallingAnotherTuningReturnsToTheProgramsTable)
{
    source.cents = 50.0;
    loadMtsEspPatch();
    source.connected = false;
    rig.nextBlock();
    EXPECT_FALSE (rig.engine->perChannelTuningActive());
    EXPECT_FLOAT_EQ (rig.engine->tunedPitch (60.0f, 1), 60.0f);

    source.connected = true;
    rig.nextBlock();
    EXPECT_TRUE (rig.engine->perChannelTuningActive());
    // The source is still connected, so it is the edit, to a patch that doesn't set mtsEsp, that
    // ends the per-channel tuning.
    rig.edit (test::midiInPatch (1));
    EXPECT_FALSE (rig.engine->perChannelTuningActive());
}
} // namespace
} // namespace nodewharf
