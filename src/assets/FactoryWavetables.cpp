/*
 * Computes the built-in wavetables from formulas instead of loading them. Each table's row gives
 * its frame count, and a frame's index becomes a position along the table that drives either the
 * per-sample formulas or, for the vowel banks, a sum of harmonics with moving formant peaks. Whole
 * tables are joined from their frames and normalised, while previews take a single raw frame from
 * the same generator. Finished tables stay in static slots, one per bank, filled on first request
 * and shared from then on.
 */
#include "assets/FactoryWavetables.h"

#include <cmath>
#include <mutex>

namespace nodewharf
{
// Rows are looked up by position, so their order must follow the enum values. The 4 frames of the
// first row match the four shapes that `generateFactorySample` picks by frame index.
const FactoryWavetableInfo kFactoryWavetables[factoryWavetableCount] = {
    { WavetableBank::basic, "basic", "Basic Shapes", 0, 4 },
    { WavetableBank::pulse, "pulse", "Pulse Width", 0, 17 },
    { WavetableBank::harmonics, "harmonics", "Harmonic Series", 2, 16 },
    { WavetableBank::formants, "formants", "Vowel Formants", 1, 17 },
    { WavetableBank::folded, "folded", "Folded Sine", 2, 17 },
    { WavetableBank::phase, "phase", "Phase Bends", 2, 17 },
    { WavetableBank::talkbox, "talkbox", "Talkbox Sweep", 1, 25 },
    { WavetableBank::choir, "choir", "Vowel Choir", 1, 25 },
    { WavetableBank::glassVowels, "glass-vowels", "Glass Vowels", 1, 25 },
    { WavetableBank::throat, "throat", "Throat Drone", 1, 25 },
    { WavetableBank::nasal, "nasal", "Nasal Circuit", 1, 25 },
    { WavetableBank::vowelOrbit, "vowel-orbit", "Vowel Orbit", 1, 25 },
    { WavetableBank::organ, "organ", "Organ Drawbars", 0, 17 },
    { WavetableBank::reed, "reed", "Soft Reed", 0, 17 },
    { WavetableBank::bentSaw, "bent-saw", "Bent Saw", 0, 17 },
    { WavetableBank::sync, "sync", "Sync Sweep", 2, 17 },
    { WavetableBank::alloy, "alloy", "FM Alloy", 2, 17 },
    { WavetableBank::bitSteps, "bit-steps", "Bit Steps", 2, 17 },
};

const VowelFormants kVowelFormants[9] = {
    { 3.1, 5.0, 9.5 }, { 2.8, 6.8, 10.2 }, { 2.2, 7.4, 10.7 }, { 1.2, 8.9, 11.6 }, { 1.6, 8.0, 10.3 },
    { 1.9, 3.5, 9.7 }, { 1.3, 2.8, 8.5 },  { 2.5, 4.6, 9.4 },  { 2.7, 3.7, 8.9 },
};

// The vowel numbers index `kVowelFormants` unchecked, so they must stay within 0..8, and the
// widths are divisors, so none may be zero.
const VowelSweep kVowelSweeps[6] = {
    { { 5, 8, 0, 2, 3 }, { 0.85, 1.0, 1.8 }, { 0.73, 1.0, 0.31 }, 0.28, 0.38 },
    { { 6, 5, 8, 7, 0 }, { 1.15, 1.8, 2.5 }, { 0.82, 0.55, 0.26 }, 0.37, 1.4 },
    { { 3, 4, 2, 1, 0 }, { 0.75, 0.82, 1.0 }, { 0.34, 0.68, 0.93 }, 0.35, 1.75 },
    { { 7, 6, 5, 0, 8 }, { 0.44, 0.58, 0.85 }, { 0.65, 0.92, 0.17 }, 0.7, 0.28 },
    { { 1, 2, 4, 7, 6 }, { 0.55, 0.82, 1.28 }, { 0.78, 0.67, 0.45 }, 0.23, 0.72 },
    { { 6, 3, 0, 2, 8 }, { 0.7, 1.27, 1.65 }, { 0.88, 0.77, 0.52 }, 0.31, 1.05 },
};

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

bool isVowelBank (WavetableBank bank) noexcept
{
    // Relies on the six vowel banks having consecutive enum values, 6 to 11.
    return bank >= WavetableBank::talkbox && bank <= WavetableBank::vowelOrbit;
}

double sawThroughZero (double p) noexcept
{
    // Rises through 0 at p = 0 and jumps from 1 to -1 at p = 0.5: 0.25 gives 0.5 and 0.75 gives
    // -0.5. The floor wraps a phase outside 0..1.
    return 2.0 * (p - std::floor (p + 0.5));
}
} // namespace

const FactoryWavetableInfo& getFactoryWavetableInfo (int bankIndex) noexcept
{
    return kFactoryWavetables[bankIndex >= 0 && bankIndex < factoryWavetableCount ? bankIndex : 0];
}

std::optional<WavetableBank> findWavetableBankById (const juce::String& id)
{
    for (const auto& row : kFactoryWavetables)
        if (id == row.id)
            return row.bank;
    return std::nullopt;
}

// Only the basic bank reads `frameIndex`; the others morph continuously with `t`.
float generateFactorySample (WavetableBank bank, int frameIndex, double p, double t) noexcept
{
    const double theta = 2.0 * pi * p;
    switch (bank)
    {
        case WavetableBank::basic:
            if (frameIndex == 0)
                return (float) std::sin (theta);
            // The arcsine of a sine is a triangle between -pi/2 and pi/2, which the factor scales
            // to -1..1.
            if (frameIndex == 1)
                return (float) ((2.0 / pi) * std::asin (std::sin (theta)));
            if (frameIndex == 2)
                return (float) sawThroughZero (p);
            return p < 0.5 ? 1.0f : -1.0f;
        case WavetableBank::pulse:
            // The high part is centred in the cycle and narrows from half of it at t = 0 to a
            // twentieth at t = 1.
            return std::abs (p - 0.5) < (0.5 - 0.45 * t) / 2.0 ? 1.0f : -1.0f;
        case WavetableBank::harmonics:
        {
            // With 16 frames `c` lands on 1, 2, ... 16, so each frame is one harmonic. If rounding
            // puts `c` just under a whole number, the crossfade still gives nearly that harmonic.
            const double c = 1.0 + 15.0 * t, g = std::floor (c);
            const float a = (float) std::sin (g * theta), b = (float) std::sin ((g + 1.0) * theta);
            return a + (b - a) * (float) (c - g);
        }
        case WavetableBank::formants:
        {
            // Two peaks approach each other over a 1/h slope: the low one climbs from harmonic 3
            // to 8 while the high one falls from 17 to 11.
            const double a = 3.0 + 5.0 * t, b = 17.0 - 6.0 * t;
            double sum = 0.0;
            for (int h = 1; h <= 24; ++h)
            {
                const double low = (h - a) / 1.5, high = (h - b) / 2.3;
                const double amplitude =
                    0.32 * std::exp (-low * low) + 0.25 / h + 0.22 * std::exp (-high * high);
                sum += amplitude * std::sin (h * theta);
            }
            return (float) sum;
        }
        case WavetableBank::folded:
            // The inner sine is scaled to between 0.8 and 8.8 radians; beyond pi/2 the outer sine
            // turns back, which makes the folds.
            return (float) std::sin (std::sin (theta) * (0.8 + 8.0 * t));
        case WavetableBank::phase:
            return (float) std::sin (theta + 3.7 * t * std::sin (2.0 * theta));
        case WavetableBank::organ:
        {
            const double upper = 0.34 * std::sin (3.0 * theta) + 0.23 * std::sin (4.0 * theta)
                                 + 0.16 * std::sin (6.0 * theta) + 0.11 * std::sin (8.0 * theta)
                                 + 0.06 * std::sin (12.0 * theta);
            return (float) (0.7 * std::sin (theta) + (0.18 + 0.25 * t) * std::sin (2.0 * theta) + t * upper);
        }
        case WavetableBank::reed:
            return (float) std::tanh ((std::sin (theta) + (0.08 + 0.28 * t) * std::sin (2.0 * theta + 0.6))
                                      * (0.8 + 4.4 * t));
        case WavetableBank::bentSaw:
        {
            const double sine = std::sin (theta);
            const float s = (float) sine, w = (float) sawThroughZero (p + 0.19 * t * sine);
            const float mix = (float) (0.32 + 0.68 * t);
            return s + (w - s) * mix;
        }
        case WavetableBank::sync:
            // The swept sine runs 1 to 7.4 times per cycle. At a fractional ratio it is cut off
            // mid-swing where the cycle wraps, giving the edge of a synced oscillator.
            return (float) (0.78 * std::sin ((1.0 + 6.4 * t) * theta) * (0.78 + 0.22 * std::cos (theta))
                            + 0.22 * std::sin (theta));
        case WavetableBank::alloy:
        {
            const double bend = t * (2.8 * std::sin (7.0 * theta + 0.5) + 5.1 * std::sin (3.0 * theta));
            return (float) (0.75 * std::sin (theta + bend) + 0.25 * std::sin (theta));
        }
        case WavetableBank::bitSteps:
        {
            // Levels lie 1/64 apart at t = 0 and 1/2 apart at t = 1.
            const double steps = std::pow (2.0, 6.0 - 5.0 * t);
            const double v = 0.75 * std::sin (theta) + 0.27 * t * std::sin (5.0 * theta - 0.4);
            return (float) (std::round (v * steps) / steps);
        }
        default:
            return 0.0f;
    }
}

void generateVowelFrame (const VowelSweep& sweep, double t, float* output, int count) noexcept
{
    const double x = 4.0 * t;
    // Five vowels make four legs: t = 0.625 gives x = 2.5, halfway from vowel entry 2 to entry 3.
    // At t = 1, `s` is 4 with a blend of 0, and the cap on the next index keeps the read inside
    // the array.
    const int s = juce::jlimit (0, 4, (int) x);
    const auto& a = kVowelFormants[sweep.vowels[s]];
    const auto& b = kVowelFormants[sweep.vowels[std::min (s + 1, 4)]];
    const double blend = x - s;
    const double centres[3] = { a.f1 + (b.f1 - a.f1) * blend, a.f2 + (b.f2 - a.f2) * blend,
                                a.f3 + (b.f3 - a.f3) * blend };

    std::fill (output, output + count, 0.0f);
    // Stays below half the sample rate of the cycle. Both 64 and 2048 samples reach the limit of
    // 28, so a preview has the same harmonics as its table.
    const int harmonics = std::min (count / 2 - 1, 28);
    for (int h = 1; h <= harmonics; ++h)
    {
        double amplitude = 0.17 / (h * std::sqrt ((double) h));
        for (int m = 0; m < 3; ++m)
        {
            const double z = (h - centres[m]) / sweep.widths[m];
            amplitude += sweep.gains[m] * std::exp (-0.5 * z * z);
        }
        if (h == 1)
            amplitude += sweep.fundamentalBoost;

        // A rotating phasor gives the harmonic's sinusoid without a sin() per sample.
        const double phase = sweep.phaseSpread * std::sin (0.72 * (h - 1));
        const double step = 2.0 * pi * h / count;
        const double cosStep = std::cos (step), sinStep = std::sin (step);
        double re = std::cos (phase), im = std::sin (phase);
        for (int j = 0; j < count; ++j)
        {
            output[j] += (float) (amplitude * im);
            // The old `re` is still needed to update `im`, so the new one waits in a temporary.
            const double nextRe = re * cosStep - im * sinStep;
            im = im * cosStep + re * sinStep;
            re = nextRe;
        }
    }
}

void generateFactoryFrame (const FactoryWavetableInfo& row, int frameIndex, float* output, int count) noexcept
{
    // Runs from exactly 0 at the first frame to 1 at the last; a table of one frame would
    // otherwise divide by zero.
    const double t = row.frameCount > 1 ? (double) frameIndex / (double) (row.frameCount - 1) : 0.0;
    if (isVowelBank (row.bank))
    {
        generateVowelFrame (kVowelSweeps[(int) row.bank - (int) WavetableBank::talkbox], t, output, count);
        return;
    }
    // The phase stops one step short of 1, so the cycle repeats without a doubled sample.
    for (int i = 0; i < count; ++i)
        output[i] = generateFactorySample (row.bank, frameIndex, (double) i / (double) count, t);
}

WavetablePtr makeFactoryWavetable (const FactoryWavetableInfo& row)
{
    std::vector<float> frames ((size_t) row.frameCount * wavetableFrameSize, 0.0f);
    for (int f = 0; f < row.frameCount; ++f)
        generateFactoryFrame (row, f, frames.data() + (size_t) f * wavetableFrameSize, wavetableFrameSize);
    // One gain for the whole table keeps the loudness differences between its frames.
    normalizePeak (frames);
    return std::make_shared<const Wavetable> (juce::String (row.displayName), std::move (frames));
}

std::array<float, 64> makeFactoryPreview (WavetableBank bank) noexcept
{
    const auto& row = getFactoryWavetableInfo ((int) bank);
    std::array<float, 64> preview {};
    generateFactoryFrame (row, row.frameCount / 2, preview.data(), (int) preview.size());
    return preview;
}

const WavetablePtr& getBuiltInWavetable (WavetableBank bank)
{
    struct Slot
    {
        std::once_flag once;
        WavetablePtr table;
    };
    static Slot slots[factoryWavetableCount];

    const auto& row = getFactoryWavetableInfo ((int) bank);
    // Indexed by the row's bank, not the argument, which may be out of range.
    auto& slot = slots[(int) row.bank];
    // call_once leaves the flag unset when the build throws, so a failed allocation is tried again later.
    std::call_once (slot.once, [&] { slot.table = makeFactoryWavetable (row); });
    return slot.table;
}

const WavetablePtr& getFactoryWavetable (const WavetablePtr& moduleTable, int builtInIndex)
{
    if (moduleTable != nullptr)
        return moduleTable;
    // The first call for a bank builds its table on the calling thread, or waits for another
    // thread's build.
    return getBuiltInWavetable (getFactoryWavetableInfo (builtInIndex).bank);
}
} // namespace nodewharf
