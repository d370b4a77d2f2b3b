/*
 * Checks the granular oscillator, whose grains read either a loaded sample or, when the sample
 * pointer is null, a sine. scheduleGrains takes the gate, note start and density for one sample,
 * calls back for grain parameters when a grain is due, and returns the rendered frame. Tests of
 * timing and pitch go through it; tests of a grain's set-up and of the renderers call spawnGrain
 * and the render methods directly. A grain keeps pointers into its sample's audio, so the
 * SampleData has to outlive the voice's use of it.
 */
#include "dsp/GranularOscillator.h"

#include "GrainPitch.h"
#include "catalogue/entries/SourceIndexes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 2.0 * M_PI;
// The frequency of note 60, nine semitones below 440 Hz. A sine grain with tune 0 plays it.
constexpr double middleC = 261.6255653005986;

/** One second at `fileRate` of 441 Hz on the left and, for a stereo sample, 661.5 Hz on the right:
    whole cycles of both, with half-rate copies. */
SampleData toneSample (int channels, double fileRate, int frames = -1)
{
    SampleData sample;
    sample.sampleRate = fileRate;
    sample.audio.setSize (channels, frames < 0 ? (int) fileRate : frames);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < sample.audio.getNumSamples(); ++n)
            sample.audio.setSample (
                c, n, (float) (0.5 * std::sin (twoPi * 441.0 * (1.0 + 0.5 * c) * n / fileRate)));
    // Comes after the audio is filled, because the copies are made from it; changing the audio
    // later would leave them stale.
    buildSampleOctaves (sample);
    return sample;
}

// The tune is in semitones: relative to the recorded pitch for a sample grain, and to middle C for
// a sine grain.
OscillatorGrainParameters grainAt (float tune, float position, float size, float scatter = 0.0f,
                                   float spread = 0.0f)
{
    return { tune, position, size, scatter, spread };
}

/** `samples` of one voice with its gate high, grains of `sample` (null: sine) with `p`. */
std::array<std::vector<float>, 2> render (GranularOscillator& voice, const SampleData* sample,
                                          const OscillatorGrainParameters& p, int samples,
                                          float density = 50.0f)
{
    std::array<std::vector<float>, 2> out;
    for (int i = 0; i < samples; ++i)
    {
        const auto frame =
            voice.scheduleGrains (sample, density, 0.35f, 0.6f, true, false, [&] { return p; });
        out[0].push_back (frame.left);
        out[1].push_back (frame.right);
    }
    return out;
}

/** One grain alone: the gate rises at sample `gateOn` at the lowest density, so the next grain is a
    second away; returns both sides and the grain's length. */
std::array<std::vector<float>, 2> loneGrain (GranularOscillator& voice, const SampleData* sample,
                                             const OscillatorGrainParameters& p, int gateOn, int32_t& length)
{
    std::array<std::vector<float>, 2> out;
    length = 0;
    // 40000 samples after the gate is less than the 44100 to the next grain at the lowest rate
    // used. Callers pass a gateOn of 30000 so that the pitch window has room in front: at 48 kHz
    // it starts at 30000 + 4799 - 32768 = 2031.
    for (int i = 0; i < gateOn + 40000; ++i)
    {
        const auto frame =
            voice.scheduleGrains (sample, 1.0f, 0.0f, 0.6f, i >= gateOn, false, [&] { return p; });
        // Read in the very sample the grain starts, as the slot's contents mean nothing once the
        // grain has ended.
        if (i == gateOn)
            length = voice.grains[0].length;
        out[0].push_back (frame.left);
        out[1].push_back (frame.right);
    }
    return out;
}

/** The samples at which the number of playing grains rose. */
template <typename Step>
std::vector<int> grainStarts (const GranularOscillator& voice, int samples, Step&& step)
{
    // Works from the change in grainCount, so a start in the same sample as another grain's end
    // goes unseen. Use it with grains short enough to end well before the next start.
    std::vector<int> starts;
    for (int i = 0; i < samples; ++i)
    {
        const auto before = voice.grainCount;
        step (i);
        if (voice.grainCount > before)
            starts.push_back (i);
    }
    return starts;
}

// At density 10 without jitter the starts are 48000 / 10 = 4800 samples apart: 1000, 5800, 10600
// and so on. One sample of slack allows for rounding. The 239-sample grains are long gone by the
// next start, which grainStarts needs.
TEST (GranularOscillator, StartsGrainsAtTheDensityRateFromTheGateOn)
{
    GranularOscillator voice (rate, 3, 0);
    const auto p = grainAt (0.0f, 0.5f, 5.0f);
    const auto starts = grainStarts (
        voice, 24000,
        [&] (int i)
        { voice.scheduleGrains (nullptr, 10.0f, 0.0f, 1.0f, i >= 1000, false, [&] { return p; }); });
    ASSERT_GE (starts.size(), 4u);
    EXPECT_EQ (starts[0], 1000) << "the first grain starts in the sample the gate rises";
    for (size_t n = 1; n < starts.size(); ++n)
        EXPECT_NEAR (starts[n] - starts[n - 1], 4800, 1) << n;
}

// `reads` counts the calls for parameters, which stands for the number of grains started: one at
// the gate, one at the note start, and none while the gate is low.
TEST (GranularOscillator, ANoteStartStartsAGrainAtOnceAndAGateOffStopsThem)
{
    GranularOscillator voice (rate, 3, 0);
    const auto p = grainAt (0.0f, 0.5f, 5.0f);
    int reads = 0;
    const auto read = [&]
    {
        ++reads;
        return p;
    };
    for (int i = 0; i < 100; ++i)
        voice.scheduleGrains (nullptr, 10.0f, 0.0f, 1.0f, true, false, read);
    EXPECT_EQ (reads, 1) << "the parameters are read only when a grain starts";
    const auto before = voice.grainCount;
    voice.scheduleGrains (nullptr, 10.0f, 0.0f, 1.0f, true, true, read);
    // The first grain is only 100 samples into its 239, so the count must go up by one. The new
    // note does not cut off the grain that is playing.
    EXPECT_EQ (voice.grainCount, before + 1) << "a new note on the voice starts a grain at once";

    // 2000 samples are far more than the 239 a grain can still have left, so both grains have
    // ended by then.
    for (int i = 0; i < 2000; ++i)
        voice.scheduleGrains (nullptr, 10.0f, 0.0f, 1.0f, false, false, read);
    EXPECT_EQ (voice.grainCount, 0) << "with the gate low the last grains fade out and none start";
    EXPECT_EQ (voice.sourceKinds, 0);
    EXPECT_EQ (voice.scheduleGrains (nullptr, 10.0f, 0.0f, 1.0f, false, false, read).left, 0.0f);
    EXPECT_EQ (reads, 2);
}

TEST (GranularOscillator, NoMoreThan48GrainsPlayAndTheirSumIsNormalised)
{
    GranularOscillator voice (rate, 3, 0);
    // The limit on the sum must hold with scattered phases and uneven gains, so scatter and spread
    // are on here.
    const auto p = grainAt (0.0f, 0.5f, 200.0f, 0.18f, 0.55f);
    int most = 0;
    float loudest = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        const auto out = voice.scheduleGrains (nullptr, 100.0f, 0.0f, 0.6f, true, false, [&] { return p; });
        most = std::max (most, voice.grainCount);
        loudest = std::max ({ loudest, std::abs (out.left), std::abs (out.right) });
    }
    EXPECT_LE (most, maxLiveGrains);
    EXPECT_GE (most, 18) << "density 100 and size 200 ms overlap about 20 grains";
    EXPECT_LE (loudest, 0.6f) << "divided by the summed envelopes, the sum stays within the level";

    GranularOscillator crowded (rate, 3, 0);
    const auto longest = grainAt (0.0f, 0.5f, 200.0f);
    int skipped = 0;
    for (int i = 0; i < 48000; ++i)
    {
        const auto before = crowded.grainCount;
        // A note start every 100 samples asks for about 96 overlapping grains of 9599 samples,
        // twice the cap, so the cap is reached after some 4800 samples.
        const bool restart = i % 100 == 0;
        crowded.scheduleGrains (nullptr, 100.0f, 0.0f, 0.6f, true, restart, [&] { return longest; });
        // Counts note starts that arrive with every slot taken. Without this check the cap could
        // pass untested.
        skipped += restart && before == maxLiveGrains ? 1 : 0;
        ASSERT_LE (crowded.grainCount, maxLiveGrains);
    }
    EXPECT_GT (skipped, 0) << "at the cap a due start is skipped, and scheduling goes on";
}

TEST (GranularOscillator, SineGrainsPlayThePlayedNote)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const float note : { 48.0f, 60.0f, 69.0f, 84.0f })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, note " << note);
            GranularOscillator voice (sampleRate, 7, 1);
            // The note sets the tune through note - 60, so note 69 gives 261.63 * 2^(9 / 12) = 440
            // Hz. Scatter moves the starting phase, which does not change the pitch.
            const auto p = granularOscillatorParameters (0.0f, 0.5f, 200.0f, 0.18f, 0.55f, note, 0.0f, 0.0f);
            int32_t length = 0;
            const auto out = loneGrain (voice, nullptr, p, 30000, length);
            const auto expected = middleC * std::exp2 ((note - 60.0) / 12.0);
            EXPECT_NEAR (test::grainPitch (out[0], 30000, length, sampleRate), expected, expected * 1e-4);
        }
}

TEST (GranularOscillator, SampleGrainsPlayThePlayedNote)
{
    struct PitchCase
    {
        const char* what;
        double fileRate, engineRate;
        int channels;
        float tune;
    };
    // A grain moves through the file at fileRate / engineRate * 2^(tune / 12) frames per sample.
    // The fourth case gives 2 * 2.997 = 5.99, which is about 1.5 on a quarter-rate copy; the last
    // gives 1.006, just past the point where linear reading ends.
    const PitchCase cases[] = {
        { "mono at its pitch", 44100.0, 48000.0, 1, 0.0f },
        { "mono an octave down", 48000.0, 44100.0, 1, -12.0f },
        { "stereo a fifth up", 44100.0, 96000.0, 2, 7.0f },
        { "stereo far up reads a decimated copy", 96000.0, 48000.0, 2, 19.0f },
        { "mono just above its speed blends the sinc", 48000.0, 48000.0, 1, 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto sample = toneSample (c.channels, c.fileRate);
        GranularOscillator voice (c.engineRate, 7, 0);
        int32_t length = 0;
        const auto out = loneGrain (voice, &sample, grainAt (c.tune, 0.4f, 200.0f, 0.3f), 30000, length);
        // The two rates do not appear in the expected pitch: the grain has to make up for their
        // ratio itself.
        const auto factor = std::exp2 (c.tune / 12.0);
        EXPECT_NEAR (test::grainPitch (out[0], 30000, length, c.engineRate), 441.0 * factor,
                     441.0 * factor * 1e-4);
        // The two sides of a stereo sample carry different tones, so swapped or mixed channels
        // show up as a wrong pitch. A mono sample has to give the same tone on both sides.
        const auto right = c.channels == 2 ? 661.5 * factor : 441.0 * factor;
        EXPECT_NEAR (test::grainPitch (out[1], 30000, length, c.engineRate), right, right * 1e-4);
        EXPECT_EQ (voice.sourceKinds, 0) << "the grain has ended";
    }
}

TEST (GranularOscillator, SampleGrainsStayInsideTheirSource)
{
    struct SpawnCase
    {
        const char* what;
        int frames;
        bool copies;
        float tune, position, size;
        // Index 0 holds the half-rate copy and 1 the quarter-rate copy, so the increment in a case
        // is counted in frames of its level, not of the full-rate audio.
        int level; // -1: the full-rate audio, else the decimated copy
        int32_t length;
        double readPosition, increment;
        bool sinc;
    };
    const double fifthRatio = std::exp2 (7.0 / 12.0);
    const double ratioFive = 5.0;
    // The start is position * lastIndex, moved back if the grain would run off the end: at
    // position 1 a 3119-sample grain starts at 47999 - 3119 = 44880. A grain longer than the
    // sample is cut to 999 samples from frame 0. Five times the speed becomes 5 / 4 = 1.25 on the
    // quarter-rate copy.
    const SpawnCase cases[] = {
        { "in the middle at its own speed", 48000, true, 0.0f, 0.5f, 65.0f, -1, 3119, 23999.5, 1.0, false },
        { "longer than the sample: shortened to it, from frame 0", 1000, true, 0.0f, 0.5f, 200.0f, -1, 999,
          0.0, 1.0, false },
        { "at the very end it starts a grain's span before it", 48000, true, 0.0f, 1.0f, 65.0f, -1, 3119,
          47999.0 - 3119.0, 1.0, false },
        { "a fifth up through the sinc", 48000, true, 7.0f, 0.25f, 10.0f, -1, 479, 0.25 * 47999, fifthRatio,
          true },
        { "five times the speed reads the quarter-rate copy", 48000, true,
          (float) (12.0 * std::log2 (ratioFive)), 0.0f, 10.0f, 1, 479, 0.0, 1.25, true },
        { "without copies the full-rate audio, linear", 48000, false, (float) (12.0 * std::log2 (ratioFive)),
          0.0f, 10.0f, -1, 479, 0.0, 5.0, false },
        { "an octave down, linear", 48000, true, -12.0f, 0.5f, 10.0f, -1, 479, 23999.5, 0.5, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The audio stays silent, because this test looks at where a grain reads and not at what
        // it plays.
        SampleData sample;
        sample.sampleRate = rate;
        sample.audio.setSize (1, c.frames);
        sample.audio.clear();
        if (c.copies)
            buildSampleOctaves (sample);
        GranularOscillator voice (rate, 1, 0);
        voice.spawnGrain (&sample, grainAt (c.tune, c.position, c.size));
        const auto& g = voice.grains[0];
        const auto& level = c.level < 0 ? sample.audio : sample.octaves[(size_t) c.level];
        // The pointer tells which level was chosen, since each copy has its own memory.
        EXPECT_EQ (g.channel0, level.getReadPointer (0));
        EXPECT_EQ (g.lastIndex, level.getNumSamples() - 1);
        EXPECT_EQ (g.length, c.length);
        EXPECT_NEAR (g.readPosition, c.readPosition, 1e-3);
        EXPECT_NEAR (g.increment, c.increment, 1e-5);
        EXPECT_EQ (g.sincEnabled, c.sinc);
        EXPECT_LE (g.readPosition + g.length * g.increment, g.lastIndex + 1e-6) << "it ends inside its level";
        // The fractions are relative to the chosen level's last frame, so a display can place a
        // grain without knowing which copy it reads.
        EXPECT_FLOAT_EQ (g.startFraction, (float) (g.readPosition / g.lastIndex));
        EXPECT_FLOAT_EQ (
            g.endFraction,
            (float) (std::min ((double) g.lastIndex, g.readPosition + g.length * g.increment) / g.lastIndex));
        EXPECT_FLOAT_EQ (voice.lastStartPosition, g.startFraction);
        if (c.sinc)
        {
            // The sinc gets longer as the speed rises: 14 * 1.25 = 17.5 gives 18 taps, and a fifth
            // up, 14 * 1.498, gives 21. At these speeds the blend is complete, with no linear part
            // left.
            EXPECT_EQ (g.resampler.taps, (int32_t) std::ceil (14.0 * c.increment));
            EXPECT_FLOAT_EQ (g.resampler.blend, 1.0f);
        }
    }
}

TEST (GranularOscillator, SineGrainsStartAtTheJitteredPhase)
{
    GranularOscillator voice (rate, 1, 0);
    // A sine grain's position wraps where a sample grain's would stop at the end: 1.25 becomes
    // 0.25, which is entry 512 of the 2048 in the table. Tune 12 doubles the step to about 22.3
    // entries per sample.
    voice.spawnGrain (nullptr, grainAt (12.0f, 1.25f, 65.0f));
    const auto& g = voice.grains[0];
    EXPECT_FLOAT_EQ (g.startFraction, 0.25f) << "the position's fraction is the phase";
    EXPECT_DOUBLE_EQ (g.readPosition, 512.0);
    EXPECT_DOUBLE_EQ (g.increment, 2.0 * middleC / rate * 2048.0);
    EXPECT_EQ (voice.sourceKinds, sineGrains);

    // Tune 100 would be about 84 kHz, or 1.76 cycles per sample at 48 kHz. It is held at 0.45,
    // just under half a cycle. Nothing has been rendered, so the first grain still holds slot 0
    // and this one goes to slot 1.
    voice.spawnGrain (nullptr, grainAt (100.0f, 0.5f, 65.0f));
    EXPECT_DOUBLE_EQ (voice.grains[1].increment, 0.45 * 2048.0)
        << "sine grains go no faster than 0.45 cycles";
}

TEST (GranularOscillator, SpreadSetsTheGrainGains)
{
    GranularOscillator still (rate, 2, 0), wide (rate, 2, 0);
    float quietest = 1.0f;
    for (int i = 0; i < 40; ++i)
    {
        // Emptying the voice makes each spawn land in grains[0], while the random sequence runs
        // on, so the 40 rounds see 40 different draws.
        still.grainCount = wide.grainCount = 0;
        still.spawnGrain (nullptr, grainAt (0.0f, 0.5f, 65.0f, 0.5f, 0.0f));
        wide.spawnGrain (nullptr, grainAt (0.0f, 0.5f, 65.0f, 0.5f, 1.0f));
        EXPECT_EQ (still.grains[0].gainLeft, 1.0f);
        EXPECT_EQ (still.grains[0].gainRight, 1.0f);
        const auto& g = wide.grains[0];
        EXPECT_EQ (std::max (g.gainLeft, g.gainRight), 1.0f) << "only one side is turned down";
        quietest = std::min ({ quietest, g.gainLeft, g.gainRight });
    }
    EXPECT_LT (quietest, 0.1f) << "spread 1 can all but silence one side";
}

// The first part gives a voice grains of one kind and compares the renderer for that kind with the
// mixed one, sample by sample. The second part puts the three kinds into one voice and compares it
// with three voices that hold one grain each.
TEST (GranularOscillator, TheMixedRendererSumsWhatTheOthersRender)
{
    const auto mono = toneSample (1, 44100.0), stereo = toneSample (2, 44100.0);
    const auto p = grainAt (3.0f, 0.3f, 20.0f, 0.4f, 0.7f);
    struct Group
    {
        const SampleData* sample;
        StereoFrame (GranularOscillator::*renderer) (float);
    };
    const Group groups[] = {
        { &mono, &GranularOscillator::renderMonoGrains },
        { &stereo, &GranularOscillator::renderStereoGrains },
        { nullptr, &GranularOscillator::renderGrains },
    };
    for (const auto& group : groups)
    {
        GranularOscillator own (rate, 4, 0);
        for (int g = 0; g < 3; ++g)
            own.spawnGrain (group.sample, p);
        // Copied after the spawns, so both voices hold identical grains. They then advance
        // separately, each through its own renderer.
        auto mixed = own;
        // The grains last 20 ms, or 959 samples, so 2000 samples also cover their end and the
        // silence after it.
        for (int i = 0; i < 2000; ++i)
        {
            const auto a = (own.*group.renderer) (0.6f), b = mixed.renderMixedGrains (0.6f);
            ASSERT_EQ (a.left, b.left) << i;
            ASSERT_EQ (a.right, b.right) << i;
        }
        EXPECT_EQ (mixed.grainCount, 0);
        EXPECT_EQ (mixed.sourceKinds, 0) << "the kinds clear when the last grain ends";
    }

    // All three together: each grain alone is below one full envelope, so it is not normalised.
    GranularOscillator together (rate, 4, 0);
    std::vector<GranularOscillator> alone;
    for (const auto* sample : { &mono, &stereo, (const SampleData*) nullptr })
    {
        GranularOscillator single (rate, 4, 0);
        // Has to come before both spawns. The lone voice then draws the same random values as the
        // shared one is about to, and gets the same phase and gains. Spawning moves the shared
        // clock on, so it is copied afresh for each grain.
        single.clock = together.clock;
        single.spawnGrain (sample, p);
        together.spawnGrain (sample, p);
        alone.push_back (single);
    }
    EXPECT_EQ (together.sourceKinds, sineGrains | monoSampleGrains | stereoSampleGrains);
    // 500 of the 959 samples take the envelopes just past their peak, and no grain ends, so
    // grains[0] stays valid in each lone voice.
    for (int i = 0; i < 500; ++i)
    {
        double left = 0.0, right = 0.0, windows = 0.0;
        for (auto& single : alone)
        {
            const auto& g = single.grains[0];
            // Read before renderGrains moves the age on, so that the envelope belongs to the
            // sample being rendered.
            windows += hannWindowAt (single.window, (double) g.age * g.windowStep);
            const auto v = single.renderGrains (1.0f);
            left += v.left;
            right += v.right;
        }
        const auto sum = together.renderGrains (0.6f);
        // The sum is divided by the summed envelopes only where they exceed 1. Near the start they
        // are close to 0 and the sum is left alone; at the peak they reach 3 and it is divided by
        // 3. The small tolerance allows for the different order of the additions.
        ASSERT_NEAR (sum.left, 0.6 * left / std::max (1.0, windows), 1e-6) << i;
        ASSERT_NEAR (sum.right, 0.6 * right / std::max (1.0, windows), 1e-6) << i;
    }
}

TEST (GranularOscillator, GrainInfoForTheFace)
{
    // 10001 frames put the last index at 10000, so the fractions come out round: a grain at 0.5
    // starts at frame 5000 and after 100 samples is at 5100.
    const auto sample = toneSample (1, 48000.0, 10001);
    GranularOscillator voice (rate, 1, 0);
    voice.spawnGrain (&sample, grainAt (0.0f, 0.5f, 10.0f, 0.0f, 0.0f));
    voice.spawnGrain (nullptr, grainAt (0.0f, 0.75f, 10.0f));
    for (int i = 0; i < 100; ++i)
        voice.renderMixedGrains (1.0f);
    EXPECT_TRUE (isGrainDisplayActive (voice));
    EXPECT_EQ (granularGrainCount (voice), 2);
    EXPECT_FLOAT_EQ (granularOscillatorPosition (voice), 0.75f) << "the newest grain's start is the playhead";
    const auto s = voice.grainInfo (0);
    EXPECT_FLOAT_EQ (s.start, 0.5f);
    EXPECT_FLOAT_EQ (s.current, 5100.0f / 10000.0f);
    EXPECT_FLOAT_EQ (s.end, (5000.0f + 479.0f) / 10000.0f);
    EXPECT_EQ (s.pan, 0.0f);
    EXPECT_FLOAT_EQ (s.envelope, hannWindowAt (voice.window, 100.0 * 2048.0 / 479.0));
    const auto sine = voice.grainInfo (1);
    EXPECT_FLOAT_EQ (sine.start, 0.75f);
    // A sine has no place in a file to move to, so its end is shown at its start while `current`
    // carries the running phase: 0.75 + 0.545 wraps to about 0.295.
    EXPECT_FLOAT_EQ (sine.end, 0.75f);
    EXPECT_NEAR (sine.current, std::fmod (0.75 + 100.0 * middleC / rate, 1.0), 1e-6);
}

TEST (GranularOscillator, GrainParametersFromKnobsAndInputs)
{
    struct ParameterCase
    {
        const char* what;
        float note, positionInput, sizeInput;
        OscillatorGrainParameters expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The tune is the knob plus note - 60, so 2 + 12 = 14. POS is added to its knob, and SIZE
    // scales it by 1 + input: 65 * 2 = 130. At the limits, 2 + 240 is held at 100 and 65 * (1 - 3)
    // = -130 is raised to 5.
    const ParameterCase cases[] = {
        { "unpatched", 60.0f, 0.0f, 0.0f, { 2.0f, 0.5f, 65.0f, 0.18f, 0.55f } },
        { "a note an octave up, POS and SIZE added",
          72.0f,
          0.25f,
          1.0f,
          { 14.0f, 0.75f, 130.0f, 0.18f, 0.55f } },
        { "limits", 300.0f, 2.0f, 9.0f, { 100.0f, 1.0f, 200.0f, 0.18f, 0.55f } },
        { "lower limits", -300.0f, -2.0f, -3.0f, { -60.0f, 0.0f, 5.0f, 0.18f, 0.55f } },
        { "NaN takes the lower limit", nan, nan, nan, { -60.0f, 0.0f, 5.0f, 0.18f, 0.55f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = granularOscillatorParameters (2.0f, 0.5f, 65.0f, 0.18f, 0.55f, c.note, c.positionInput,
                                                     c.sizeInput);
        EXPECT_EQ (p.tune, c.expected.tune);
        EXPECT_EQ (p.position, c.expected.position);
        EXPECT_EQ (p.size, c.expected.size);
        EXPECT_EQ (p.scatter, c.expected.scatter);
        EXPECT_EQ (p.spread, c.expected.spread);
    }
}

TEST (GranularOscillator, InvalidRatesCountAs44100)
{
    for (const double bad : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        GranularOscillator voice (bad, 1, 0);
        EXPECT_EQ (voice.sampleRate, 44100.0);
        // 4000 samples are longer than one 65 ms grain at 44.1 kHz, about 2866 samples, so at
        // least one full envelope is heard.
        const auto out = render (voice, nullptr, grainAt (0.0f, 0.5f, 65.0f), 4000);
        EXPECT_TRUE (std::isfinite (test::rms (out[0])));
        EXPECT_GT (test::rms (out[0]), 0.01);
    }
}

TEST (GranularOscillator, BlockEqualsTicks)
{
    const auto sample = toneSample (2, 44100.0);
    using namespace granularOscillatorModule;
    const std::array<float, paramCount> parameters { 0.4f, 30.0f, 60.0f, 0.35f, 0.5f, 5.0f, 0.55f, 0.6f };
    constexpr int n = 4096;
    std::vector<float> pitch (n), positionInput (n), sizeInput (n), density (n), level (n);
    std::unique_ptr<bool[]> gate (new bool[n]), noteStart (new bool[n]);
    for (int i = 0; i < n; ++i)
    {
        pitch[(size_t) i] = 60.0f + (float) (i / 512);
        positionInput[(size_t) i] = 0.1f * std::sin (0.01f * (float) i);
        // Takes another value on each sample, so a block that read its inputs at the wrong sample
        // when a grain starts would give that grain another size.
        sizeInput[(size_t) i] = (float) (i % 3) * 0.2f;
        density[(size_t) i] = 40.0f + (float) (i / 1024) * 10.0f;
        level[(size_t) i] = 0.6f;
        // The gate is high up to sample 1499, low up to 2999 and high again to the end. Both
        // changes, and the note starts at 700 and 3100, fall inside a 128-sample block, so the
        // block has to act on the exact sample.
        gate[(size_t) i] = (i / 1500) % 2 == 0;
        noteStart[(size_t) i] = i == 700 || i == 3100;
    }
    // Runs once with the stereo sample and once with the sine, each time with fresh voices of
    // equal seed, so that both sides make the same random draws.
    for (const SampleData* source : { &sample, (const SampleData*) nullptr })
    {
        GranularOscillator ticked (rate, 9, 2), blocked (rate, 9, 2);
        std::vector<float> outL (n), outR (n);
        for (int i = 0; i < n; i += 128)
        {
            const GranularOscillatorInputs in { pitch.data() + i,     positionInput.data() + i,
                                                sizeInput.data() + i, density.data() + i,
                                                level.data() + i,     gate.get() + i,
                                                noteStart.get() + i,  parameters.data() };
            granularOscillatorProcessBlock (blocked, source, in, outL.data() + i, outR.data() + i, 128);
        }
        for (int i = 0; i < n; ++i)
        {
            const auto frame =
                ticked.scheduleGrains (source, density[(size_t) i], parameters[jitter], level[(size_t) i],
                                       gate[(size_t) i], noteStart[(size_t) i],
                                       [&]
                                       {
                                           // Called when a grain starts, so it picks up the inputs
                                           // of that very sample; the block version has to do the
                                           // same to match exactly.
                                           return granularOscillatorParameters (
                                               parameters[tune], parameters[position], parameters[size],
                                               parameters[scatter], parameters[spread], pitch[(size_t) i],
                                               positionInput[(size_t) i], sizeInput[(size_t) i]);
                                       });
            ASSERT_EQ (frame.left, outL[(size_t) i]) << i;
            ASSERT_EQ (frame.right, outR[(size_t) i]) << i;
        }
    }
}
} // namespace
} // namespace nodewharf
