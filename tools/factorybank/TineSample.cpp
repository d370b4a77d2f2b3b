#include "factorybank/FactoryBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace nodewharf::factory
{
namespace
{
constexpr double sampleRate = 44100.0;
constexpr double seconds = 1.0;
constexpr double c4 = 261.6255653;

/** One partial of the tine: its multiple of the fundamental, level and decay time (to 1/e) in seconds. */
struct Partial
{
    double ratio, level, decay;
};

// Harmonic partials only, each dying faster the higher it lies: the struck tone of a tuned bar, at one pitch.
constexpr Partial partials[] = {
    { 1.0, 1.0, 0.45 }, { 2.0, 0.42, 0.22 }, { 3.0, 0.16, 0.12 }, { 4.0, 0.1, 0.07 }, { 6.0, 0.05, 0.03 },
};
constexpr double attackSeconds = 0.002, fadeSeconds = 0.05, peak = 0.7;
constexpr double strikeNoiseLevel = 0.06, strikeNoiseDecay = 0.004;
} // namespace

juce::MemoryBlock makeTineSample()
{
    const auto length = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> buffer (1, length);
    juce::Random random (0x54696e65); // the same noise, so the same file, every time
    double largest = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const auto t = n / sampleRate;
        double v = 0.0;
        for (const auto& p : partials)
            v += p.level * std::exp (-t / p.decay)
                 * std::sin (2.0 * juce::MathConstants<double>::pi * p.ratio * c4 * t);
        v += strikeNoiseLevel * std::exp (-t / strikeNoiseDecay) * (random.nextDouble() * 2.0 - 1.0);
        v *= std::min (1.0, t / attackSeconds) * std::min (1.0, (seconds - t) / fadeSeconds);
        buffer.setSample (0, n, (float) v);
        largest = std::max (largest, std::abs (v));
    }
    buffer.applyGain ((float) (peak / largest));

    juce::MemoryBlock data;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (data, false), sampleRate, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
    }
    return data;
}
} // namespace nodewharf::factory
