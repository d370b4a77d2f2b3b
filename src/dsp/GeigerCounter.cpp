/*
 * Simulates a Geiger counter: a random or clocked event source triggers short percussive clicks
 * and drives a count-rate meter, a lamp level and a trigger output. Each tick finds input edges,
 * updates activity and tone, asks the external or internal clock for an event, and lets chance and
 * ratchets turn it into a hit. A hit strikes one voice, and all sounding voices are then summed,
 * DC-blocked and saturated. Event and noise draws use separate random streams, so the number of
 * sounding voices never shifts the timing. geigerCounterPrepare sets the rate-dependent
 * coefficients before the first tick.
 */
#include "dsp/GeigerCounter.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Param = geigerCounterModule::Param;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double silentVoice = 1.0e-7;
// With the 0.35 s decay of countLevel, R hits per second settle around R x 20/7 x 0.35 = R, so the
// level reads directly in counts per second.
constexpr double countPerTick = 20.0 / 7.0;

// Partial frequencies relative to the tone, their amplitudes, and the level of the noise burst.
struct Sound
{
    double ratios[3];
    double amplitudes[3];
    double noiseGain;
};

// Tube, Relay, Wood, Metal.
constexpr Sound sounds[4] = {
    { { 1.0, 1.83, 3.1 }, { 0.65, 0.18, 0.08 }, 0.65 },
    { { 0.48, 1.0, 2.7 }, { 0.7, 0.4, 0.15 }, 0.45 },
    { { 1.0, 2.76, 5.4 }, { 0.9, 0.35, 0.1 }, 0.1 },
    { { 1.0, 1.4142, 2.7183 }, { 0.6, 0.5, 0.35 }, 0.1 },
};

float parameter (const float* p, Param index) noexcept
{
    return p[(size_t) index];
}

// A value limited to lo..hi, NaN giving lo.
template <typename T>
T limited (T x, T lo, T hi) noexcept
{
    return x > lo ? (x < hi ? x : hi) : lo;
}

// A draw strictly between 0 and 1.
double draw (uint32_t& state) noexcept
{
    // Xorshift never leaves 0, so the state has to be seeded with another value. The added 0.5
    // keeps the result off both ends, which makes the logarithm in nextIntervalFor finite.
    auto x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return ((double) x + 0.5) * (1.0 / 4294967296.0);
}

// Restarts timing when the clock source or style changes, using one draw for the next interval.
// The step is set to a value no position reaches, so a patched position fires at once.
// burstStarted is left alone, so a free-running burst clock that has already started waits a full
// period.
void setUpEventSource (GeigerCounter& s, bool clockPatched, int style, bool hasPosition, double chaos,
                       double rate) noexcept
{
    s.naturalAccumulator = s.burstPhase = 0.0;
    s.nextInterval = s.nextIntervalFor (chaos);
    s.ratchetsLeft = 0;
    s.periodValid = false;
    s.lastPositionStep = std::numeric_limits<int64_t>::min();
    s.lastExternal = clockPatched;
    s.lastStyle = style;
    s.hadPosition = hasPosition;
    s.samplesSinceClock = 0.0;
    s.clockPeriod = s.sampleRate / rate;
}

// The internal clock's event of this sample.
bool internalEvent (GeigerCounter& s, int style, double rate, double chaos,
                    const ClockPosition* position) noexcept
{
    // Natural style ignores the musical position. The accumulator counts in mean intervals, and
    // its remainder is carried over, so the average rate is not rounded to whole samples.
    if (style == geigerStyle::natural)
    {
        s.naturalAccumulator += rate / s.sampleRate;
        if (s.naturalAccumulator < s.nextInterval - 1.0e-10)
            return false;
        s.naturalAccumulator = std::max (s.naturalAccumulator - s.nextInterval, 0.0);
        s.nextInterval = s.nextIntervalFor (chaos);
        return true;
    }

    if (position != nullptr)
    {
        // The small offset lets a position that rounding left just under a whole number count as
        // the new step. A jump over several steps still gives a single event.
        const auto step = (int64_t) std::floor (position->position + 1.0e-9);
        const bool event = step != s.lastPositionStep || position->restart;
        s.lastPositionStep = step;
        s.burstPhase = phaseFraction (position->position);
        return event;
    }

    bool event = false;
    if (! s.burstStarted || s.burstPhase >= 0.9999999999)
    {
        event = true;
        s.burstPhase = phaseFraction (s.burstPhase);
        s.burstStarted = true;
    }
    s.burstPhase += rate / s.sampleRate;
    return event;
}

double renderVoices (GeigerCounter& s, double& envelope) noexcept
{
    double sum = 0.0;
    // Ascending voice order, as the noise draws must come.
    for (auto mask = s.soundingMask; mask != 0; mask &= mask - 1)
    {
        // The loop walks a copy of the mask, so clearing a finished voice's bit below does not
        // disturb it.
        const auto index = (size_t) __builtin_ctz (mask);
        auto& v = s.voices[index];
        double partials = 0.0;
        for (auto& p : v.partials)
        {
            // A two-pole resonator: after the strike sets y2, the partial rings on with no further
            // input.
            const double y = p.a1 * p.y1 - p.a2 * p.y2;
            p.y2 = p.y1;
            p.y1 = y;
            partials += y;
        }
        const double noise = (2.0 * draw (s.noiseRandom) - 1.0) * v.noiseLevel;
        // The difference from the previous noise value, taken below, removes most of the low end
        // and leaves a brighter click.
        v.noiseLevel *= v.noiseDecay;
        // Each voice's sum first: one addition per voice in the chain through all voices.
        sum += partials + (noise - v.lastNoise);
        v.lastNoise = noise;
        envelope = std::max (envelope, v.level);
        v.level *= v.levelDecay;
        // Written as a negation so that a NaN level also retires the voice. The limit lies about
        // 16 decay times after a full-velocity strike.
        if (! (v.level >= silentVoice))
            s.soundingMask &= ~(1u << index);
    }
    return sum;
}
} // namespace

// Moves the needle and picks the range 1, 10 or 100, whose full scale is 5, 50 or 500. The reading
// has to stay beyond a limit for 0.18 s to go up or 2 s to go down. At 20 counts in range 1, the
// range becomes 10 after 0.18 s and the needle aims at 20 / 50 = 0.4.
void CountRateMeter::update (double x) noexcept
{
    x = std::isfinite (x) ? std::max (x, 0.0) : 0.0;
    const bool up = range < 100 && x > 5.0 * range;
    // Lower than the up limit of the range beneath (3.25 against 5 when leaving range 10), so a
    // steady reading cannot flip between the two.
    const bool down = range > 1 && x < 0.325 * range;
    if (up || down)
    {
        const int32_t direction = up ? 1 : -1;
        if (direction != pendingDirection)
            dwell = 0.0;
        pendingDirection = direction;
        dwell += dt;
        if (dwell >= (up ? 0.18 : 2.0))
        {
            range = up ? range * 10 : range / 10;
            pendingDirection = 0;
            dwell = 0.0;
        }
    }
    else
    {
        pendingDirection = 0;
        dwell = 0.0;
    }

    const double target = limited (x / (5.0 * range), 0.0, 1.0);
    const double e = position - target;
    // The closed-form step of a critically damped spring at 18 rad/s, with damping = exp(-18 dt).
    // It stays stable at any sample rate, and from rest the needle does not overshoot.
    const double g = (18.0 * e + velocity) * dt;
    position = limited (target + damping * (e + g), 0.0, 1.0);
    velocity = damping * (velocity - 18.0 * g);
    if (std::abs (position - target) < 1.0e-9 && std::abs (velocity) < 1.0e-8)
    {
        position = target;
        velocity = 0.0;
    }
}

// Restores the start state, including both random sequences, so each reset replays the same draws.
// The last input levels are kept, so a reset input held high does not fire again. The style of -1
// matches no real one and makes the next tick that is not itself a reset set up the event source.
void GeigerCounter::reset() noexcept
{
    tickRandom = (uint32_t) seed ^ 0x717A23u;
    if (tickRandom == 0)
        tickRandom = 1;
    noiseRandom = (uint32_t) seed ^ 0x700BC9u;
    if (noiseRandom == 0)
        noiseRandom = 2;
    voices = {};
    soundingMask = 0;
    velocity = countLevel = lampLevel = 0.0f;
    meter.position = meter.velocity = meter.dwell = 0.0;
    meter.pendingDirection = 0;
    meter.range = 1;
    dcInput = dcOutput = 0.0;
    burstPhase = naturalAccumulator = 0.0;
    nextInterval = 1.0;
    smoothedLevel = 0.7;
    triggerCountdown = ratchetsLeft = holdoff = 0;
    periodValid = burstStarted = false;
    lastStyle = -1;
    lastPositionStep = std::numeric_limits<int64_t>::min();
}

double GeigerCounter::nextIntervalFor (double chaos) noexcept
{
    // The mean is 1 at any chaos, apart from the tiny floor: chaos 0 gives exactly 1, and chaos 1
    // gives the exponential gaps of random decay. At chaos 0.5 a draw of 0.5 gives 0.5 + 0.5 x
    // 0.693 = 0.847.
    return std::max (1.0e-4, (1.0 - chaos) - chaos * std::log (draw (tickRandom)));
}

void GeigerCounter::strike (const float* p, float hitVelocity) noexcept
{
    // Takes the quietest voice, which cuts off a sounding one only when none has faded further. It
    // reads tone, so the tick updates that first.
    auto* voice = &voices[0];
    for (auto& v : voices)
        if (v.level < voice->level)
            voice = &v;
    *voice = {};

    const auto& sound = sounds[roundHalfEvenInRange (parameter (p, Param::sound), 0, 3)];
    const double d = limited ((double) parameter (p, Param::decay), 0.001, 0.4);
    for (size_t k = 0; k < 3; ++k)
    {
        const double f = std::min ((double) tone * sound.ratios[k], 0.42 * sampleRate);
        const double w = twoPi * f / sampleRate;
        // Higher partials die faster, at 1.6 and 2.2 times the rate of the first. The first fades
        // with the voice level, so no partial outlasts it by much.
        const double r = std::exp (-(1.0 + 0.6 * (double) k) / (d * sampleRate));
        auto& partial = voice->partials[k];
        partial.a1 = 2.0 * r * std::cos (w);
        partial.a2 = r * r;
        partial.y1 = 0.0;
        // One step before the start, so the partial rings as amplitude x velocity x r^(n+1) sin((n+1) w).
        partial.y2 = -std::sin (w) * sound.amplitudes[k] * hitVelocity / r;
    }
    voice->level = hitVelocity;
    voice->levelDecay = std::exp (-1.0 / (d * sampleRate));
    voice->noiseLevel = hitVelocity * sound.noiseGain;
    // The noise lasts a quarter of the decay, at most 3 ms: a decay of 0.004 s gives 1 ms.
    voice->noiseDecay = std::exp (-1.0 / (std::min (0.25 * d, 0.003) * sampleRate));
    const auto bit = 1u << (uint32_t) (voice - voices.data());
    // A zero-velocity hit also clears the bit a replaced voice may have left set.
    soundingMask = voice->level >= silentVoice ? soundingMask | bit : soundingMask & ~bit;
}

void geigerCounterInit (GeigerCounter& state) noexcept
{
    state = {};
}

void geigerCounterPrepare (GeigerCounter& state, double sampleRate, int voiceIndex) noexcept
{
    geigerCounterInit (state);
    const double rate = validSampleRate (sampleRate);
    state.sampleRate = rate;
    // Unsigned multiplication wraps instead of overflowing. Voice 0 gets seed 0, which reset mixes
    // into nonzero states.
    state.seed = (int32_t) ((uint32_t) voiceIndex * 7919u);
    state.countDecay = std::exp (-1.0 / (0.35 * rate));
    state.lampDecay = std::exp (-1.0 / (0.06 * rate));
    state.dcPole = std::exp (-twoPi * 20.0 / rate);
    state.levelCoefficient = 1.0 - std::exp (-1.0 / (0.005 * rate));
    state.meter = {};
    state.meter.dt = 1.0 / rate;
    state.meter.damping = std::exp (-18.0 * state.meter.dt);
    state.reset();
}

GeigerFrame geigerCounterTick (GeigerCounter& s, const float* p, const GeigerBlockSettings& block,
                               const GeigerInputs& in, const ClockPosition* position) noexcept
{
    const bool clockEdge = in.clockHigh && ! s.lastClock;
    const bool trigEdge = in.trigHigh && ! s.lastTrigger;
    const bool resetEdge = in.resetHigh && ! s.lastReset;
    // Stored before the early return for a reset, so an edge on that sample is not seen again on
    // the next.
    s.lastClock = in.clockHigh;
    s.lastTrigger = in.trigHigh;
    s.lastReset = in.resetHigh;

    s.activity = limited (in.activity + parameter (p, Param::activity), 0.0f, 1.0f);
    const float m = limited (4.0f * in.toneCv, -8.0f, 8.0f);
    if (m != s.toneModulation)
    {
        s.toneModulation = m;
        // Four octaves per unit of CV, so 0.25 doubles the tone; the exponential is evaluated only
        // when the CV moves.
        s.toneRatio = std::exp2 ((double) m);
    }
    const double t = parameter (p, Param::tone) * s.toneRatio;
    s.tone = (float) (t < 80.0 ? 80.0 : std::min ({ t, 0.3 * s.sampleRate, 8000.0 }));

    if (resetEdge)
    {
        s.reset();
        return {};
    }

    const double rate = limited (block.rateHz, 0.02, 200.0);
    const bool run = parameter (p, Param::run) > 0.5f && block.running;
    const int style = roundHalfEvenInRange (parameter (p, Param::style), 0, 1);
    const double chaos = limited ((double) parameter (p, Param::chaos), 0.0, 1.0);

    if (block.clockPatched != s.lastExternal || style != s.lastStyle
        || (position != nullptr) != s.hadPosition)
        setUpEventSource (s, block.clockPatched, style, position != nullptr, chaos, rate);

    // Counted before the edge test, so edges 100 samples apart measure as 100. The measurement
    // goes on while stopped, and only the event depends on run.
    s.samplesSinceClock += 1.0;
    double period = s.sampleRate / rate;
    bool event = false;
    if (block.clockPatched)
    {
        if (clockEdge)
        {
            // The first edge after a set-up has nothing to measure.
            if (s.periodValid)
                s.clockPeriod = limited (s.samplesSinceClock, s.sampleRate / 200.0, 50.0 * s.sampleRate);
            period = s.clockPeriod;
            s.periodValid = true;
            s.samplesSinceClock = 0.0;
            event = run;
        }
    }
    else if (run)
    {
        event = internalEvent (s, style, rate, chaos, position);
    }

    if (! run || s.activity <= 0.0f)
    {
        s.ratchetsLeft = 0;
        // Forgetting the step makes a patched position fire as soon as the counter runs again,
        // even in mid-step.
        s.lastPositionStep = std::numeric_limits<int64_t>::min();
    }

    // A trigger edge hits regardless of run and activity; only the holdoff can block it.
    bool hit = trigEdge;
    if (event)
    {
        s.ratchetsLeft = 0;
        // The draw lies strictly between 0 and 1, so activity 1 always passes and 0 never does.
        if (s.activity > draw (s.tickRandom))
        {
            hit = true;
            if (style == geigerStyle::burst)
            {
                // Gives one to six repeats. With chaos 1 and a draw of 0.5, n is 3: four repeats
                // 0.15 periods apart, the last at 0.6, so the burst ends before the next event
                // unless the 2 ms minimum stretches it.
                const int n = (int) std::floor (draw (s.tickRandom) * chaos * 6.0);
                s.ratchetsLeft = n + 1;
                s.ratchetSpacing = s.ratchetCountdown =
                    std::max (0.75 * period / (n + 2), 0.002 * s.sampleRate);
            }
        }
    }
    else if (run && s.ratchetsLeft > 0)
    {
        s.ratchetCountdown -= 1.0;
        if (s.ratchetCountdown <= 0.0)
        {
            // Adding the spacing keeps the fraction of a sample, so repeats do not drift.
            s.ratchetCountdown += s.ratchetSpacing;
            --s.ratchetsLeft;
            hit = true;
        }
    }

    // Hits inside the holdoff are dropped, not delayed. At 48 kHz it is 24 samples against a
    // 12-sample trigger, so consecutive triggers always have a low gap between them.
    if (s.holdoff > 0)
        --s.holdoff;
    if (hit && s.holdoff <= 0)
    {
        const double u = draw (s.tickRandom);
        // Chaos 1 spreads the velocity over 0.45 to 1 before the accent. An accent of 0 gives a
        // silent hit that still counts, lights the lamp and sends a trigger.
        s.velocity = (float) (1.0 - u * chaos * 0.55) * limited (in.accent, 0.0f, 1.0f);
        s.strike (p, s.velocity);
        s.holdoff = std::max ((int32_t) std::ceil (0.0005 * s.sampleRate), 2);
        s.lampLevel = 1.0f;
        s.countLevel += (float) countPerTick;
        s.triggerCountdown = std::max ((int32_t) std::ceil (0.00025 * s.sampleRate), 1);
    }

    s.countLevel = (float) (s.countLevel * s.countDecay);
    s.lampLevel = s.lampLevel * (float) s.lampDecay;
    s.meter.update (s.countLevel);

    double envelope = 0.0;
    const double sum = renderVoices (s, envelope);

    double y = s.dcPole * s.dcOutput + (sum - s.dcInput);
    s.dcInput = sum;
    // Flushing tiny values keeps the decaying filter out of slow denormal arithmetic.
    s.dcOutput = std::abs (y) < 1.0e-20 ? 0.0 : y;
    s.smoothedLevel += (parameter (p, Param::level) - s.smoothedLevel) * s.levelCoefficient;

    GeigerFrame frame;
    frame.out = fastmath::tanh ((float) (0.7 * y)) * (float) (s.smoothedLevel * 0.95);
    frame.trigger = s.triggerCountdown > 0 ? 1.0f : 0.0f;
    if (s.triggerCountdown > 0)
        --s.triggerCountdown;
    frame.envelope = (float) envelope;
    frame.velocity = s.velocity;
    return frame;
}

void geigerCounterProcessBlock (GeigerCounter& state, const float* parameters,
                                const GeigerBlockSettings& block, const GeigerInputBlock& in, float* trigger,
                                float* envelope, float* velocity, float* out, int n) noexcept
{
    // An unpatched input reads as 0, except the accent, which reads as 1 so that hits keep their
    // full velocity.
    auto column = [] (const float* values, int i, float otherwise)
    { return values != nullptr ? values[i] : otherwise; };

    for (int i = 0; i < n; ++i)
    {
        GeigerInputs inputs;
        inputs.clockHigh = column (in.clock, i, 0.0f) > 0.5f;
        inputs.trigHigh = column (in.trigger, i, 0.0f) > 0.5f;
        inputs.resetHigh = column (in.reset, i, 0.0f) > 0.5f;
        inputs.activity = column (in.activity, i, 0.0f);
        inputs.toneCv = column (in.toneCv, i, 0.0f);
        inputs.accent = column (in.accent, i, 1.0f);
        const auto frame = geigerCounterTick (state, parameters, block, inputs,
                                              in.positions != nullptr ? in.positions + i : nullptr);
        trigger[i] = frame.trigger;
        envelope[i] = frame.envelope;
        velocity[i] = frame.velocity;
        out[i] = frame.out;
    }
}
} // namespace nodewharf
