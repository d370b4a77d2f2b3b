#pragma once

#include "assets/Wavetable.h"
#include "faces/KindFace.h"

#include <list>
#include <map>
#include <memory>

namespace nodewharf
{
struct SpectrumAnalyser;

// The wavetable faces: the Wavetable Oscillator's frame stack with its scan position, the Wavetable Filter's
// response over its input's spectrum, and the header both show. Panel units; message thread.
namespace wavetableFaces
{
extern const KindFace wavetableOscillator;
extern const KindFace wavetableFilter;
} // namespace wavetableFaces

/** A wavetable drawn as a stack of frames in an oblique view, the scan position's frame live over a cached
    picture of the stack. One view serves every Wavetable Oscillator face. */
class WavetableView
{
public:
    /** One cached picture of a stack. */
    struct StackImage
    {
        WavetablePtr wavetable;
        juce::Image image;
        juce::Rectangle<float> size;
        uint32_t colour = 0;
        juce::Point<float> offset;
        float scaleClass = 1.0f, imageScale = 1.0f, normalisation = 1.0f;
    };

    /** Draws `table` in `bounds` with the frame at `position` (0..1) in front. */
    void paint (juce::Graphics& g, const WavetablePtr& table, juce::Rectangle<float> bounds, float position,
                juce::Colour colour);

    /** The stack picture of `table` laid out in `size` (x and y 0), from the cache or rendered now. */
    const StackImage& renderFrames (juce::Graphics& g, const WavetablePtr& table, juce::Rectangle<float> size,
                                    juce::Colour colour);

    /** The plane the frames' baselines span in `area`, raised by the sample value `amplitude`. */
    static juce::Path frameOutline (juce::Rectangle<float> area, float amplitude);

    /** Pictures kept, and their pixels. */
    int64_t getCacheCount() const { return (int64_t) stackCache.size(); }
    int64_t getCachePixels() const { return cachePixels; }

private:
    juce::Path framePath, fillPath;
    std::list<StackImage> stackCache;
    int64_t cachePixels = 0;
};

/** The curve of the frame at `position` (0..1) of `table` in `area`, its samples scaled by `normalisation`. */
void buildWavetableFramePath (juce::Path& path, const Wavetable& table, juce::Rectangle<float> area,
                              float position, float normalisation);

/** The header of both wavetable kinds: the table's name, its frame count and the wavetable icon. */
void paintWavetableHeader (juce::Graphics& g, const ModuleRecord& module, bool hovered);

/** The Wavetable Filter's graph: its plot above 18 units of axis labels. */
juce::Rectangle<float> getWavetableFilterGraphBounds();

/** One Wavetable Filter's display: the shared grid, the input's spectrum and the response of the frame at its
    position, recomputed only when the table, position, frequency, mix or sample rate change. */
class WavetableFilterDisplay
{
public:
    void paint (juce::Graphics& g, const WavetablePtr& table, float position, float frequency, float mix,
                double sampleRate, SpectrumAnalyser* analyser);

    /** The response curve as last computed. */
    const juce::Path& getCurve() const { return curve; }

    /** The grid shared by every display, drawn once per pixel-scale class. */
    struct Background;

private:
    void recompute (const Wavetable& table, float position, float frequency, float mix, double rate);

    int pointCount = 0;
    std::array<double, 257> tanTable {}, cosTable {}, sinTable {};
    std::shared_ptr<Background> background;
    juce::Path curveStroke, curve;
    float strokeScale = 0.0f;
    WavetablePtr wavetable;
    float shownPosition = -1.0f, shownFrequency = -1.0f, shownMix = -1.0f;
    double sampleRate = 0.0;
};

/** The response curve of `profile` (64 taps) at `mix` for the warped phases of `cosines` and `sines` (the
    first `count`), in `graph`: -48 dB at the bottom to +6 dB at the top, 257 points across. */
juce::Path buildWavetableFilterCurve (const std::array<float, wavetableKernelSize>& profile, float mix,
                                      const double* cosines, const double* sines, int count,
                                      juce::Rectangle<float> graph);

/** The wavetable pictures the canvas keeps: one view for the oscillators and a display per filter. */
class FaceWavetables
{
public:
    WavetableView& view() { return oscillatorView; }
    WavetableFilterDisplay& filterDisplay (int32_t moduleId);
    /** Drops the displays of modules not in `modules`. */
    void keepOnly (const std::vector<ModuleRecord>& modules);

private:
    WavetableView oscillatorView;
    std::map<int32_t, WavetableFilterDisplay> filters;
};
} // namespace nodewharf
