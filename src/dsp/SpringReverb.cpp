/*
 * Runs a stereo spring-reverb tank one sample at a time: conditioned input and struck bursts feed
 * a set of coupled springs, whose panned sum is DC-blocked and mixed with the dry signal. Setters
 * only store limited target settings and mark them dirty; the tick glides towards them, recomputes
 * the design once per period and ramps its values in between. `springReverbPrepare` has to succeed
 * before there is any wet sound, and until then the input passes straight through. The setters,
 * the bursts and the tick all work on one `SpringReverbState` without any locking. After a long
 * enough silence the tank clears itself and idles until a non-zero input or a burst wakes it.
 */
#include "dsp/SpringReverb.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using S = springSetting::Index;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
// Samples between design updates. The glide coefficient in `springReverbPrepare` has the same 32
// written out, so the two must change together or the glide time shifts.
constexpr int designPeriod = 32;
constexpr float quietLevel = 1.0e-10f;
constexpr float highChirpWeight = 0.35f;
constexpr float lengthFactors[maxSprings] { 0.947f, 1.053f, 0.983f, 1.117f, 0.901f, 1.031f };
// Equal to spring 0's factor because the side unit is run with spring 0's read positions and
// coefficients, so its lines need the same length.
constexpr float sideLengthFactor = 0.947f;

struct SettingLimit
{
    float lo, hi, fallback;
};
// Rows follow the order of `springSetting::Index`. A setting added without a row would get zeros
// for all three values and so be clamped to 0.
constexpr std::array<SettingLimit, ParameterGlide::size> settingLimits { {
    { 0.15f, 20.0f, 2.8446970f },
    { 0.0f, 1.0f, 0.5f },
    { 0.25f, 2.0f, 1.0f },
    { 1.0f, 6.0f, 6.0f },
    { 0.0f, 1.0f, 0.7f },
    { 0.0f, 1.0f, 0.25f },
    { 0.0f, 1.0f, 0.12f },
    { 0.0f, 1.0f, 0.7f },
    { 0.0f, 1.0f, 1.0f },
    { 0.0f, 4.0f, 1.0f },
    { -0.5f, 0.5f, 0.0f },
    { -0.5f, 0.5f, 0.0f },
    { -0.5f, 0.5f, 0.0f },
    { -0.5f, 0.5f, 0.0f },
    { -0.5f, 0.5f, 0.0f },
    { -0.5f, 0.5f, 0.0f },
} };

// NaN and both infinities give the fallback, so an infinite value does not land on a limit.
float limitedSetting (int index, float value) noexcept
{
    const auto& limit = settingLimits[(size_t) index];
    if (! std::isfinite (value))
        return limit.fallback;
    // A spring count of exactly 0 selects the upper limit; without this case the clamp would turn
    // it into the lower one.
    if (index == S::springCount && value == 0.0f)
        return limit.hi;
    return std::clamp (value, limit.lo, limit.hi);
}

// The two tables name the values that are ramped. A float of the design that is missing here stays
// put during a fade and jumps to its new value at the end of the period.
constexpr float SpringDesign::Spring::*springFields[] {
    &SpringDesign::Spring::readLow,     &SpringDesign::Spring::readHigh,
    &SpringDesign::Spring::coefLow,     &SpringDesign::Spring::coefHigh,
    &SpringDesign::Spring::feedbackLow, &SpringDesign::Spring::feedbackHigh,
    &SpringDesign::Spring::gain,        &SpringDesign::Spring::pan,
    &SpringDesign::Spring::rotationCos, &SpringDesign::Spring::rotationSin,
};
constexpr float SpringDesign::*designFields[] {
    &SpringDesign::b0,     &SpringDesign::b1,          &SpringDesign::b2,           &SpringDesign::a1,
    &SpringDesign::a2,     &SpringDesign::dampingPole, &SpringDesign::dampingBlend, &SpringDesign::outputGain,
    &SpringDesign::spread, &SpringDesign::mix,         &SpringDesign::level,
};

/** `f (value of a, value of b)` for every value of two designs. */
template <typename Function>
void forEachDesignValue (SpringDesign& a, const SpringDesign& b, Function f) noexcept
{
    for (size_t i = 0; i < a.springs.size(); ++i)
        for (const auto field : springFields)
            f (a.springs[i].*field, b.springs[i].*field);
    for (const auto field : designFields)
        f (a.*field, b.*field);
}

// A zero `idleCountdown` also marks the unit as stopped, so it must be cleared together with the
// signal state: a unit restarted later then begins from silence.
void clearUnit (SpringUnit& unit) noexcept
{
    clearChirpSection (unit.low);
    clearChirpSection (unit.high);
    unit.lowPass1.clear();
    unit.lowPass2.clear();
    unit.idleCountdown = 0;
}

void prepareUnit (SpringUnit& unit, float lengthFactor, double fs)
{
    const double k = lengthFactor;
    unit.lengthFactor = lengthFactor;
    // The cap matters at low rates: for a factor of 0.947 the corner is about 3442 Hz at 48 kHz
    // but 1920 Hz at 8 kHz. It also keeps the factor fs / (2 corner) passed to the low section at
    // 2.08 or more.
    const double corner = std::min (0.24 * fs, 3350.0 / std::sqrt (k));
    unit.cornerFrequency = (float) corner;
    // The longest reads the design can ask for (length ratio 2, shortest length position), plus 8 frames.
    const double longest = std::exp2 (0.425) * 2.0 * k;
    // Seconds to samples. A factor of 0.947 at 48 kHz gives about 0.1475 s for the low line: 7080
    // samples, plus 8. The 0.4 s cap is not reached with the factors above, as the largest, 1.117,
    // needs about 0.174 s.
    const auto lineLength = [&] (double perUnit)
    { return (int64_t) std::ceil (std::min (longest * perUnit, 0.4) * fs) + 8; };
    prepareLowSection (unit.low, lineLength (0.058), fs / (2.0 * corner), fs);
    prepareHighSection (unit.high, lineLength (0.039), 1.0, fs);
    const auto lowPass = cookbookLowPass (0.98 * corner, 1.0 / std::sqrt (2.0), fs);
    unit.lowPass1.setCoefficients (lowPass);
    unit.lowPass2.setCoefficients (lowPass);
    clearUnit (unit);
}

// One sample of a struck burst: a rotating pair (x, y) gives the tone and a xorshift generator the
// noise. `t` falls from 1 towards 0; the tone fades with its square and the noise with its fourth
// power, so halfway the tone is at 1/4 and the noise at 1/16.
float nextExcitation (SpringExcitation& e) noexcept
{
    if (e.countdown <= 0)
        return 0.0f;
    const float t = (float) e.countdown * e.step;
    --e.countdown;
    const float x = e.x * e.rotCos + e.y * e.rotSin;
    // Needs the old `e.x`, which is why the new x waits in a local until the next line.
    e.y = e.y * e.rotCos - e.x * e.rotSin;
    e.x = x;
    e.seed ^= e.seed << 13;
    e.seed ^= e.seed >> 17;
    e.seed ^= e.seed << 5;
    // The top 24 bits scaled to -1 up to just below 1; a shifted value of 0x800000 gives 0.
    const float r = (float) (e.seed >> 8) * 0x1p-23f - 1.0f;
    const float t2 = t * t;
    return (r * 0.45f * t2 + x * e.amplitude) * 0.7f * t2;
}

// One NaN would circulate in the filters and feedback paths for good, so non-finite input becomes
// 0 before it reaches them.
float inputValue (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -32.0f, 32.0f) : 0.0f;
}

void advanceDesign (SpringReverbState& s) noexcept
{
    if (s.updateCountdown == 0)
    {
        // Landing on the computed design removes the rounding error of 32 additions, so a gain
        // meant to be 0 is exactly 0, which `springIsLive` tests for.
        if (s.fading)
            s.design = s.nextDesign;
        // `dirty` is read here before the glide rewrites it below. A setting changed in mid-period
        // waits for the next boundary.
        s.fading = s.dirty;
        s.updateCountdown = designPeriod;
        if (s.fading)
        {
            bool moving = false;
            ParameterGlide::step (s.appliedSettings, s.currentSettings, s.glideCoefficient, moving);
            springReverbDesign (s);
            // The step starts as a copy of the target and is turned into increments in place: a
            // value going from 0.5 to 0.82 gets 0.01 per sample.
            s.designStep = s.nextDesign;
            forEachDesignValue (s.designStep, s.design,
                                [] (float& step, float from)
                                { step = (step - from) / (float) designPeriod; });
            // Stays set while the glide is still moving, so another period follows; the last one
            // still fades because `fading` is already true.
            s.dirty = moving;
        }
    }
    --s.updateCountdown;
    if (s.fading)
        forEachDesignValue (s.design, s.designStep, [] (float& value, float step) { value += step; });
}

/** The design's high-pass on the chain's first states, then the fixed low-pass and bell. */
float conditionInput (std::array<BiquadSection<float>, 3>& chain, const SpringDesign& d, float x) noexcept
{
    // Only the two states of this section are used, since its coefficients come from the ramped
    // design. `s1` must be read for y before it is replaced, and its new value takes the old `s2`.
    auto& hp = chain[0];
    const float y = d.b0 * x + hp.s1;
    hp.s1 = d.b1 * x - d.a1 * y + hp.s2;
    hp.s2 = d.b2 * x - d.a2 * y;
    return chain[2].process (chain[1].process (y));
}

/** Whether spring j runs this sample; a spring faded out keeps running for its idle time, then is cleared. */
bool springIsLive (SpringReverbState& s, int j) noexcept
{
    // Counts down on each call, so call it once per spring and sample. With gain 0 the spring gets
    // no input or feedback and is not heard; the idle time lets its lines drain.
    auto& unit = s.springs[(size_t) j];
    if (s.design.springs[(size_t) j].gain != 0.0f)
    {
        unit.idleCountdown = s.silenceLimit;
        return true;
    }
    if (unit.idleCountdown <= 0)
        return false;
    if (--unit.idleCountdown > 0)
        return true;
    clearUnit (unit);
    return false;
}

// The reflections count as well as the outputs, because they are fed back on the next sample even
// when the outputs are momentarily small.
float magnitudeOf (const SpringUnit& unit, float low, float high) noexcept
{
    return std::max (
        { std::abs (low), std::abs (high), std::abs (unit.low.reflection), std::abs (unit.high.reflection) });
}

/** The sections to run this sample, with what each is given: the live springs in order, then the side
    unit. */
struct Runs
{
    static constexpr int capacity = maxSprings + 1;
    // Only the first `count` entries are set. A run's number is not its spring's index, since
    // silent springs are skipped.
    std::array<SpringUnit*, capacity> units;
    std::array<ChirpInput, capacity> low, high;
    std::array<float, capacity> lowOut, highOut;
    int count = 0;

    void add (SpringUnit& unit, const ChirpInput& lowIn, const ChirpInput& highIn) noexcept
    {
        units[(size_t) count] = &unit;
        low[(size_t) count] = lowIn;
        high[(size_t) count] = highIn;
        ++count;
    }

    /** Consecutive runs two at a time, so that their chains of stages overlap. */
    void process() noexcept
    {
        int k = 0;
        for (; k + 1 < count; k += 2)
        {
            const auto i = (size_t) k, j = (size_t) k + 1;
            const auto lows = processLowSectionPair (units[i]->low, low[i], units[j]->low, low[j]);
            const auto highs = processHighSectionPair (units[i]->high, high[i], units[j]->high, high[j]);
            lowOut[i] = lows.first;
            lowOut[j] = lows.second;
            highOut[i] = highs.first;
            highOut[j] = highs.second;
        }
        // An odd count leaves one run over: three runs make one pair and one single.
        if (k < count)
        {
            lowOut[(size_t) k] = processLowSection (units[(size_t) k]->low, low[(size_t) k]);
            highOut[(size_t) k] = processHighSection (units[(size_t) k]->high, high[(size_t) k]);
        }
    }

    /** The unit's heard output: its low section through both low-passes, plus the weighted high section. */
    float voice (int k, float highLevel) noexcept
    {
        // Advances the low-pass states, so call it once per run and sample, after `process`.
        auto& unit = *units[(size_t) k];
        return unit.lowPass2.process (unit.lowPass1.process (lowOut[(size_t) k]))
               + highLevel * highOut[(size_t) k];
    }
};

StereoFrame tickOnce (SpringReverbState& s, float rawL, float rawR) noexcept
{
    // An unprepared tank (a rate it cannot run at) lets the dry signal through rather than fall silent.
    if (! s.prepared)
        return { rawL, rawR };
    const float inL = inputValue (rawL), inR = inputValue (rawR);

    // Runs before the idle test, so settings go on gliding while the tank is at rest.
    advanceDesign (s);
    if (! s.active)
    {
        if (inL == 0.0f && inR == 0.0f)
            return {};
        s.active = true;
    }
    // The input must be exactly zero and the design settled before the sample can count as silent.
    const bool quiet = inL == 0.0f && inR == 0.0f && ! s.dirty && ! s.fading;

    // While both inputs agree only chain 0 runs. At the first difference chain 1 takes over its
    // state, which is what it would hold had it run all along; the tank then stays stereo until
    // the next reset.
    if (s.monoInput && inL != inR)
    {
        s.inputChains[1] = s.inputChains[0];
        s.monoInput = false;
    }
    const auto& d = s.design;
    const float xL = conditionInput (s.inputChains[0], d, inL);
    const float xR = s.monoInput ? xL : conditionInput (s.inputChains[1], d, inR);

    // Drops stopped springs from the end only; a silent one between live ones keeps its place in
    // the coupling. During a fade the full set is kept.
    int n = maxSprings;
    if (! s.fading)
        while (n > 1 && d.springs[(size_t) n - 1].gain == 0.0f
               && s.springs[(size_t) n - 1].idleCountdown == 0)
            --n;

    std::array<float, maxSprings> lowFeedback {}, highFeedback {};
    for (int j = 0; j < n; ++j)
    {
        lowFeedback[(size_t) j] = s.springs[(size_t) j].low.reflection;
        highFeedback[(size_t) j] = s.springs[(size_t) j].high.reflection;
    }
    // Couples each neighbouring pair by a rotation, which keeps the pair's energy when c and sn
    // are the cosine and sine of one angle. A value turned with one neighbour goes on to the next,
    // so the order matters. The high sections turn the opposite way: with c = 0.8 and sn = 0.6,
    // the pair (1, 0) becomes (0.8, 0.6) in the low and (0.8, -0.6) in the high.
    for (int i = 1; i < n; ++i)
    {
        const float c = d.springs[(size_t) i - 1].rotationCos, sn = d.springs[(size_t) i - 1].rotationSin;
        const float x0 = lowFeedback[(size_t) i - 1], x1 = lowFeedback[(size_t) i];
        lowFeedback[(size_t) i - 1] = c * x0 - sn * x1;
        lowFeedback[(size_t) i] = c * x1 + sn * x0;
        const float y0 = highFeedback[(size_t) i - 1], y1 = highFeedback[(size_t) i];
        highFeedback[(size_t) i - 1] = c * y0 + sn * y1;
        highFeedback[(size_t) i] = c * y1 - sn * y0;
    }

    std::array<float, maxSprings> excitation {};
    // Every burst advances, even for a spring that is skipped below, so it ends on time.
    for (size_t j = 0; j < s.excitations.size(); ++j)
        excitation[j] = nextExcitation (s.excitations[j]);

    Runs runs;
    std::array<int, maxSprings> live;
    for (int j = 0; j < n; ++j)
    {
        if (! springIsLive (s, j))
            continue;
        const auto& spring = d.springs[(size_t) j];
        const float p = spring.pan * d.spread;
        // p = -1 takes the left input alone, 0 the average, and 0.5 a quarter of left plus three
        // quarters of right.
        const float u = spring.gain * (((1.0f - p) * xL + (1.0f + p) * xR) / 2.0f + excitation[(size_t) j]);
        // Must precede `add`, which raises `count`; the summing loop uses it to find each run's
        // spring.
        live[(size_t) runs.count] = j;
        runs.add (s.springs[(size_t) j],
                  { spring.gain * lowFeedback[(size_t) j] + u, spring.readLow, spring.coefLow,
                    spring.feedbackLow, d.dampingPole, d.dampingBlend },
                  { spring.gain * highFeedback[(size_t) j] + u, spring.readHigh, spring.coefHigh,
                    spring.feedbackHigh, d.dampingPole, d.dampingBlend });
    }
    const int springRuns = runs.count;

    // The side spring: spring 0's design driven by the stereo difference, heard only with a single spring.
    auto& side = s.side;
    const auto& first = d.springs[0];
    // 1 for a pan of 0 or more, falling to 0 at a pan of -1. It scales the side unit's drive,
    // feedback and output alike.
    const float w = std::clamp (first.pan + 1.0f, 0.0f, 1.0f);
    const float difference = (xR - xL) * w / 2.0f;
    // Equal channels give exactly 0, so a mono signal never starts the side unit.
    if (difference != 0.0f)
        side.idleCountdown = s.silenceLimit;
    const bool sideRuns = side.idleCountdown > 0;
    if (sideRuns)
        runs.add (side,
                  { difference + w * side.low.reflection, first.readLow, first.coefLow, first.feedbackLow,
                    d.dampingPole, d.dampingBlend },
                  { difference + w * side.high.reflection, first.readHigh, first.coefHigh, first.feedbackHigh,
                    d.dampingPole, d.dampingBlend });

    runs.process();

    float sumL = 0.0f, sumR = 0.0f, loudest = 0.0f;
    for (int k = 0; k < springRuns; ++k)
    {
        const auto& spring = d.springs[(size_t) live[(size_t) k]];
        const float v = runs.voice (k, s.highLevel) * spring.gain * d.outputGain;
        const float p = spring.pan * d.spread;
        // The two pan gains add up to 2 at any p; p = 1 gives 0.35 left and 1.65 right.
        sumL += (1.0f - 0.65f * p) * v;
        sumR += (1.0f + 0.65f * p) * v;
        loudest = std::max (loudest, magnitudeOf (*runs.units[(size_t) k], runs.lowOut[(size_t) k],
                                                  runs.highOut[(size_t) k]));
    }
    if (sideRuns)
    {
        const float v = runs.voice (springRuns, s.highLevel) * w * d.outputGain * d.spread;
        // Opposite signs make the side signal cancel when the channels are summed to mono.
        sumL -= v;
        sumR += v;
        const float magnitude =
            magnitudeOf (side, runs.lowOut[(size_t) springRuns], runs.highOut[(size_t) springRuns]);
        loudest = std::max (loudest, magnitude);
        // Once w is 0 the unit is inaudible and counts down even if it still rings.
        if (w > 0.0f && (difference != 0.0f || magnitude > quietLevel))
            side.idleCountdown = s.silenceLimit;
        else if (--side.idleCountdown == 0)
            clearUnit (side);
    }

    // DC blocker: a one-pole high-pass at about 25 Hz, with a coefficient near 0.9967 at 48 kHz.
    const float yL = sumL - s.previousSum[0] + s.dcCoefficient * s.previousOutput[0];
    const float yR = sumR - s.previousSum[1] + s.dcCoefficient * s.previousOutput[1];
    s.previousSum = { sumL, sumR };
    s.previousOutput = { yL, yR };

    loudest = std::max ({ loudest, std::abs (xL), std::abs (xR), std::abs (yL), std::abs (yR) });
    // Silence is counted only after the side unit has stopped, and any louder sample starts the
    // count again. Reaching the limit clears the tank and sets it idle.
    if (quiet && loudest <= quietLevel && s.side.idleCountdown == 0)
    {
        if (++s.silentCount >= s.silenceLimit)
            springReverbResetSprings (s);
    }
    else
    {
        s.silentCount = 0;
    }

    const float wet = d.mix * d.level;
    return { (1.0f - d.mix) * inL + yL * wet, (1.0f - d.mix) * inR + yR * wet };
}
} // namespace

SpringSettings defaultSpringSettings() noexcept
{
    SpringSettings settings;
    for (size_t i = 0; i < settings.size(); ++i)
        settings[i] = settingLimits[i].fallback;
    return settings;
}

SpringSettings springReverbSettingsFromParameters (const float* parameterValues) noexcept
{
    using P = springReverbModule::Param;
    // A 28 cm spring is the reference: its decay base, the middle length position and a length ratio of 1.
    constexpr float referenceLength = 28.0f;
    const float length = parameterValues[P::length];
    // Settings not assigned below stay 0. Nothing is limited to the table's ranges here;
    // `springReverbSetParameters` does that.
    SpringSettings settings {};
    settings[S::decayBase] =
        std::clamp (length, 8.0f, 40.0f) / referenceLength * settingLimits[S::decayBase].fallback;
    // One octave of length moves the position by 0.2: 14 cm gives 0.3 and 56 cm gives 0.7.
    settings[S::lengthPosition] = std::clamp (0.5f + 0.2f * std::log2 (length / referenceLength), 0.0f, 1.0f);
    settings[S::lengthRatio] = length / referenceLength;
    settings[S::springCount] = parameterValues[P::springs];
    settings[S::dispersion] = parameterValues[P::dispersion];
    settings[S::damping] = parameterValues[P::damping];
    settings[S::coupling] = 0.12f;
    settings[S::spread] = 0.7f;
    settings[S::mix] = parameterValues[P::mix];
    settings[S::level] = 1.0f;
    return settings;
}

bool springReverbPrepare (SpringReverbState& state, double sampleRate)
{
    // Cleared first, so a failed call leaves the tank passing dry signal even if it was prepared
    // before.
    state.prepared = false;
    if (! (std::isfinite (sampleRate) && sampleRate >= 8000.0 && sampleRate <= 192000.0))
        return false;

    const double fs = sampleRate;
    // Settings stored earlier are replaced by the defaults, so set them again after preparing.
    state.currentSettings = state.appliedSettings = defaultSpringSettings();
    state.sampleRate = (float) fs;
    // Two seconds, used both for idling units and for putting the whole tank to rest.
    state.silenceLimit = (int32_t) (2.0 * fs);
    // Share of the remaining distance covered per design period for a 60 ms time constant, about
    // 0.011 at 48 kHz.
    state.glideCoefficient = (float) (1.0 - std::exp (-32.0 / (0.06 * fs)));
    state.dcCoefficient = (float) std::exp (-twoPi * 25.0 / fs);

    for (size_t i = 0; i < state.springs.size(); ++i)
        prepareUnit (state.springs[i], lengthFactors[i], fs);
    prepareUnit (state.side, sideLengthFactor, fs);

    for (auto& chain : state.inputChains)
    {
        // Only the states are needed here; the design supplies the high-pass coefficients.
        chain[0] = {};
        chain[1].setCoefficients (cookbookLowPass (std::min (0.4 * fs, 5600.0), 1.0 / std::sqrt (2.0), fs));
        chain[2].setCoefficients (cookbookPeak (std::min (0.3 * fs, 2750.0), 0.95, 8.0, fs));
    }

    springReverbStartDesign (state);
    state.prepared = true;
    return true;
}

void springReverbSetParameters (SpringReverbState& state, const SpringSettings& settings) noexcept
{
    SpringSettings limited;
    for (int i = 0; i < ParameterGlide::size; ++i)
        limited[(size_t) i] = limitedSetting (i, settings[(size_t) i]);
    // Limiting has already replaced any NaN, which would otherwise compare unequal each time and
    // keep the design dirty.
    if (limited != state.currentSettings)
    {
        state.currentSettings = limited;
        state.dirty = true;
    }
}

// Cheap enough to call per sample, as unchanged values do nothing. Constant movement keeps `dirty`
// set, so an active tank cannot go to rest meanwhile.
void springReverbSetDispersionDamping (SpringReverbState& state, float dispersion, float damping) noexcept
{
    dispersion = limitedSetting (S::dispersion, dispersion);
    damping = limitedSetting (S::damping, damping);
    auto& current = state.currentSettings;
    if (dispersion != current[S::dispersion] || damping != current[S::damping])
    {
        current[S::dispersion] = dispersion;
        current[S::damping] = damping;
        state.dirty = true;
    }
}

void springReverbSetHighChirps (SpringReverbState& state, bool on) noexcept
{
    // Takes effect at once, without a ramp. The high sections keep running at level 0, so their
    // tails are still there when switched on again.
    state.highLevel = on ? highChirpWeight : 0.0f;
}

void springReverbExcite (SpringReverbState& state, int index, float position) noexcept
{
    // Tests against the target count, not the gliding one. Halves round to even, so a count of 2.5
    // allows springs 0 and 1.
    if (! state.prepared || index < 0 || index >= maxSprings
        || index >= roundHalfEvenInRange (state.currentSettings[S::springCount], 0, maxSprings))
        return;

    const float p = std::isfinite (position) ? std::clamp (position, 0.0f, 1.0f) : 0.5f;
    auto& e = state.excitations[(size_t) index];
    e = SpringExcitation {};
    // 35 ms, with at least one sample so that the division below is valid.
    e.countdown = std::max (1, (int) (0.035 * (double) state.sampleRate));
    e.step = 1.0f / (float) e.countdown;

    // Lowest and loudest in the middle of the spring.
    const double middle = 1.0 - std::abs (2.0 * p - 1.0);
    // For a length ratio of 1, the middle gives 95 Hz at amplitude 1 and either end 205 Hz at
    // 0.65.
    const double hz =
        ((1.0 - middle) * 110.0 + 95.0) / std::sqrt ((double) state.currentSettings[S::lengthRatio]);
    e.rotCos = (float) std::cos (twoPi * hz / state.sampleRate);
    e.rotSin = (float) std::sin (twoPi * hz / state.sampleRate);
    e.amplitude = (float) (0.65 + 0.35 * middle);
    // The first two terms stay below 65536 for six springs, so the constant's upper bits survive
    // and the seed is never 0, a value the xorshift could not leave.
    e.seed = ((uint32_t) (index + 1) * 7919u) ^ (uint32_t) (p * 65535.0f) ^ 0x9E3779B9u;

    state.active = true;
    state.silentCount = 0;
}

// Clears signal state only and keeps the settings and the design. `monoInput` may be set again
// because both input chains are now equal.
void springReverbResetSprings (SpringReverbState& state) noexcept
{
    for (auto& unit : state.springs)
        clearUnit (unit);
    clearUnit (state.side);
    for (auto& chain : state.inputChains)
        for (auto& biquad : chain)
            biquad.clear();
    state.previousSum = {};
    state.previousOutput = {};
    state.excitations.fill (SpringExcitation {});
    state.monoInput = true;
    state.active = false;
    state.silentCount = 0;
}

void springReverbStartDesign (SpringReverbState& state) noexcept
{
    springReverbResetSprings (state);
    // Adopts the target settings without a glide. It must come before the design is computed, and
    // the zero countdown makes the next tick open a new period.
    state.appliedSettings = state.currentSettings;
    springReverbDesign (state);
    state.design = state.nextDesign;
    state.designStep = {};
    state.fading = state.dirty = false;
    state.updateCountdown = 0;
}

StereoFrame springReverbTick (SpringReverbState& state, float inL, float inR) noexcept
{
    return tickOnce (state, inL, inR);
}

void springReverbProcessBlock (SpringReverbState& state, const float* inL, const float* inR,
                               const float* dispersion, const float* damping, float* outL, float* outR,
                               int count) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        // Both curves are needed; with either one null the stored settings stay in force.
        if (dispersion != nullptr && damping != nullptr)
            springReverbSetDispersionDamping (state, dispersion[n], damping[n]);
        // Both inputs are read before either output is written, so the block can be processed in
        // place.
        const auto out = tickOnce (state, inL[n], inR[n]);
        outL[n] = out.left;
        outR[n] = out.right;
    }
}
} // namespace nodewharf
