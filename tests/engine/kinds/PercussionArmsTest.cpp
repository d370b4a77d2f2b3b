/*
 * Strikes drum modules, by a MIDI note on their gate or by a trigger posted to the engine's
 * mailboxes, and checks tuning, decay, bypass and the state shown on the face. DrumRig builds the
 * patch of a MIDI module and one drum; a test then sets parameters and adds cables, calls start,
 * and renders with hit, run or step. The kick's output indexes serve for all four kinds, so the
 * tests depend on the drums sharing the order of their outputs. Accent and decay inputs do differ:
 * the tinware has its own indexes.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PercussionIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** A drum of kind `k` at 48 kHz whose first gate input is MIDI In's gate; with `notePitch` the note also
    plays its PITCH. */
struct DrumRig : ArmRig
{
    int32_t midi = 0, drum = 0;

    DrumRig (Kind k, bool notePitch = false)
    {
        midi = patch.add (kind::midi);
        drum = patch.add (k);
        patch.connect (midi, midiInModule::gate, drum, 0);
        // The index is the kick's, and the one test that asks for notePitch uses a kick.
        if (notePitch)
            patch.connect (midi, midiInModule::note, drum, kickModule::pitch);
    }

    // Hands out a reference into the patch, to be written before start() so that the engine starts
    // with the value.
    float& parameter (int index) { return patch.module (drum).values[(size_t) index]; }

    /** Output `port` over `samples` samples, a note `key` starting at sample 0. */
    std::vector<float> hit (int port, int samples, int key = 60)
    {
        return output (drum, port, samples, { { 0, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100) } });
    }
};

std::vector<float> window (const std::vector<float>& signal, double fromSeconds, double toSeconds,
                           double rate)
{
    // The times are cut to whole samples and toSeconds must not lie beyond the end of the signal.
    // In the kick tests 0.5 s is sample 24000, exactly the end of the 24000 samples rendered.
    return { signal.begin() + (long) (fromSeconds * rate), signal.begin() + (long) (toSeconds * rate) };
}

TEST (PercussionArms, TheKickFallsFromItsSweepTowardItsTune)
{
    using namespace kickModule;
    DrumRig rig (kind::kick);
    rig.parameter (frequency) = 52.0f;
    rig.parameter (sweep) = 3.0f;
    // Without click and drive the zero crossings come from the swept tone alone.
    rig.parameter (click) = 0.0f;
    rig.parameter (drive) = 0.0f;
    rig.parameter (decay) = 1.5f;
    rig.start();
    const auto out = rig.hit (Output::out, 24000);

    // The frequency of each cycle, from the spacing of its rising zero crossings.
    std::vector<double> cycleHz;
    // Negative means no crossing seen yet. The first crossing only sets the starting time, so
    // eight cycles take nine crossings.
    double last = -1.0;
    for (size_t n = 1; n < out.size() && cycleHz.size() < 8; ++n)
        if (out[n - 1] < 0.0f && out[n] >= 0.0f)
        {
            // The crossing is placed between the two samples by a straight line. From -0.1 to 0.3
            // it lies -0.1 / -0.4 = 0.25 of a sample after n - 1. Whole-sample times would make
            // the cycle lengths jitter and could hide or fake a rise in frequency.
            const double t = (double) (n - 1) + out[n - 1] / (double) (out[n - 1] - out[n]);
            if (last >= 0.0)
                cycleHz.push_back (rig.rate / (t - last));
            last = t;
        }
    // An assertion that ends the test, because front() below needs at least one cycle.
    ASSERT_EQ (cycleHz.size(), 8u);
    // From 4 x 52 Hz the sweep falls 60 dB in 65 ms: the first cycle ends after about 6 ms, the second, the
    // first measured, after about 15.5 ms.
    EXPECT_NEAR (cycleHz.front(), 105.0, 6.0);
    // The sweep must not turn upward; 0.5 Hz of slack covers the error of the measurement.
    for (size_t i = 1; i < cycleHz.size(); ++i)
        EXPECT_LE (cycleHz[i], cycleHz[i - 1] + 0.5) << "cycle " << i;
    EXPECT_NEAR (test::crossingFrequency (window (out, 0.3, 0.5, rig.rate), rig.rate), 52.0, 2.0)
        << "and settles on the tune";
}

TEST (PercussionArms, ANoteOnPitchRetunesTheKick)
{
    using namespace kickModule;
    struct TuneCase
    {
        const char* what;
        int key;
        double expectHz;
    };
    // The tune is multiplied by 2^((key - 60) / 12). Key 96 asks for 52 * 8 = 416 Hz and is held
    // at 150; key 12 asks for 52 / 16 = 3.25 Hz and is held at 25.
    const TuneCase cases[] = {
        { "note 60 plays the tune", 60, 52.0 },
        { "an octave up doubles it", 72, 104.0 },
        { "far up it stops at 150 Hz", 96, 150.0 },
        { "far down it stops at 25 Hz", 12, 25.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DrumRig rig (kind::kick, true);
        rig.parameter (frequency) = 52.0f;
        rig.parameter (sweep) = 0.0f;
        rig.parameter (click) = 0.0f;
        rig.parameter (drive) = 0.0f;
        // A decay of 3 s loses only about 10 dB in the half second rendered, so the tone stays
        // strong through the whole window.
        rig.parameter (decay) = 3.0f;
        rig.start();
        const auto out = rig.hit (Output::out, 24000, c.key);
        EXPECT_NEAR (test::crossingFrequency (window (out, 0.05, 0.5, rig.rate), rig.rate), c.expectHz,
                     0.02 * c.expectHz);
    }
}

TEST (PercussionArms, EachDrumsEnvelopeFallsSixtyDecibelsOverItsDecay)
{
    struct DecayCase
    {
        const char* what;
        Kind k;
        /** The parameter the decay is in, its value, and a steady DECAY input (none when 0). */
        int decayParameter;
        float decaySeconds;
        float decayCv;
        double expectSeconds;
    };
    // A DECAY input of 0.25 doubles the time and -0.25 halves it: 0.4 s becomes 0.8 s, 0.2 s
    // becomes 0.1 s. In the last case 2 s with an input of 1 would go past the limit and is held
    // at 3 s.
    const DecayCase cases[] = {
        { "kick", kind::kick, kickModule::decay, 0.4f, 0.0f, 0.4 },
        { "snare", kind::snare, snareModule::decay, 0.3f, 0.0f, 0.3 },
        { "tinware, closed", kind::tinware, tinwareModule::decay, 0.2f, 0.0f, 0.2 },
        { "clapper", kind::clapper, clapperModule::decay, 0.3f, 0.0f, 0.3 },
        { "DECAY 0.25 doubles the kick's", kind::kick, kickModule::decay, 0.4f, 0.25f, 0.8 },
        { "DECAY -0.25 halves the tinware's", kind::tinware, tinwareModule::decay, 0.2f, -0.25f, 0.1 },
        { "the kick's decay stops at 3 s", kind::kick, kickModule::decay, 2.0f, 1.0f, 3.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DrumRig rig (c.k);
        rig.parameter (c.decayParameter) = c.decaySeconds;
        // With no input value the cable is left out, so the first four cases also cover an
        // unpatched DECAY.
        if (c.decayCv != 0.0f)
        {
            const auto decayIn =
                c.k == kind::tinware ? (int) tinwareModule::decayCv : (int) kickModule::decayCv;
            rig.patch.connect (rig.addConstant (c.decayCv), 0, rig.drum, decayIn);
        }
        rig.start();
        // A fall that is even in dB loses 30 of its 60 dB in half the time. For 0.4 s that is
        // sample 9600; one sample more is rendered so that back() is the value at exactly that
        // time after the hit.
        const auto halfDecay = (int) std::lround (0.5 * c.expectSeconds * rig.rate);
        const auto envelope = rig.hit (kickModule::envelope, halfDecay + 1);
        EXPECT_NEAR (20.0 * std::log10 (envelope.back()), -30.0, 1.0) << "half the decay is 30 dB down";
        EXPECT_GT (test::peakOf (rig.output (rig.drum, kickModule::out, 64)), 0.0f);
        EXPECT_EQ (rig.state (rig.drum).render.stageWord, 1) << "the face's light shows it sounding";
    }
}

TEST (PercussionArms, ABypassedDrumStaysSilentAndTakesNoHit)
{
    for (const auto k : { kind::kick, kind::snare, kind::tinware, kind::clapper })
    {
        SCOPED_TRACE (k);
        DrumRig rig (k);
        rig.patch.module (rig.drum).bypassed = true;
        rig.start();
        // The drum is asked to play in both ways, by this post and by the note that hit sends, and
        // must ignore both.
        rig.engine.mailboxes.postModuleTrigger (rig.drum, 0, std::nullopt);
        EXPECT_EQ (test::peakOf (rig.hit (kickModule::out, 2400)), 0.0f);
        EXPECT_EQ (rig.value (rig.drum, kickModule::envelope), 0.0f);
        EXPECT_EQ (rig.state (rig.drum).render.stageWord, 0);
    }
}

TEST (PercussionArms, AHitFromTheFaceSoundsOnceAndOpensOnlyTheTinware)
{
    struct FaceCase
    {
        const char* what;
        Kind k;
        // The value handed to postModuleTrigger: 0 for a plain hit, 1 for an accented one.
        uint8_t posted;
        int expectActivity;
    };
    // The renderer hands a post of 0 on as a plain hit and any other as an accented one.
    const FaceCase cases[] = {
        { "a kick plays either post as a hit", kind::kick, 1, percussionActivity::sounding },
        { "the tinware plays a plain post closed", kind::tinware, 0, percussionActivity::sounding },
        { "and an accented one open", kind::tinware, 1, percussionActivity::soundingOpen },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DrumRig rig (c.k);
        rig.start();
        rig.run (64);
        EXPECT_EQ (rig.value (rig.drum, kickModule::envelope), 0.0f) << "silent before the post";
        rig.engine.mailboxes.postModuleTrigger (rig.drum, c.posted, std::nullopt);
        // One step is enough to take the post, which clears pendingTrigger and starts the voice.
        rig.step();
        EXPECT_EQ (rig.state (rig.drum).render.pendingTrigger, 0) << "taken";
        EXPECT_EQ (rig.state (rig.drum).render.stageWord, c.expectActivity);
        // Kept as the reference for the check below: a post taken a second time would start this
        // count over, so after 480 more samples it has to be larger.
        const auto first = rig.state (rig.drum).percussion.voice->timeSinceTrigger;
        rig.run (480);
        EXPECT_GT (rig.state (rig.drum).percussion.voice->timeSinceTrigger, first) << "and not taken again";
    }
}

TEST (PercussionArms, InThePatchOfEveryKindOnlyTheOscillatorOnAccMutesTheHit)
{
    // The held-note patch of every kind feeds ACC from an oscillator, which is 0 at the note's edge.
    for (const auto k : { kind::kick, kind::snare, kind::tinware, kind::clapper })
    {
        SCOPED_TRACE (k);
        auto played = test::makeOneKindPatch (k);
        const auto accentInput = k == kind::tinware ? (int) tinwareModule::accent : (int) kickModule::accent;
        auto& cables = played.patch.patch.cables;
        // Removes just the cables that end in this drum's accent input. The gate cable and the
        // rest of the patch stay, so the accent is the one thing that changes.
        cables.erase (std::remove_if (cables.begin(), cables.end(),
                                      [&] (const CableRecord& cable) {
                                          return cable.to.moduleId == played.module
                                                 && cable.to.port == accentInput;
                                      }),
                      cables.end());
        // A plain ArmRig that is given the finished patch through prepare, not a patch built in
        // the rig and started with start().
        ArmRig rig;
        rig.prepare (played.patch.patch);
        const auto out = rig.output (played.module, kickModule::out, 4800,
                                     { { 0, juce::MidiMessage::noteOn (1, 57, 0.8f) } });
        EXPECT_GT (test::peakOf (out), 0.01f) << "without the oscillator on ACC the note hits it";
    }
}
} // namespace
} // namespace nodewharf
