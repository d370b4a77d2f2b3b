#pragma once

#include "faces/SpectrumAnalyser.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One particle of the Particles mode: its centre in display units, size, seed (0..1, drives its size and
    colour) and brightness. */
struct VisualizerParticle
{
    float x = 0.0f, y = 0.0f, size = 1.0f, seed = 0.0f, brightness = 0.0f;
};

/** What the Visualizer's display keeps between frames, one per module, owned by the canvas's face caches:
    the paths of the frame drawn last and the stroke outlines made from them, remade only when the frame or
    what it is drawn with changed; the spectra of its inputs, the Terrain history, the particles and the
    spectrogram, which the canvas timer feeds through `updateVisualizerState`. Message thread. */
struct VisualizerState
{
    static constexpr int inputs = 6, points = 128, layers = 12, paths = inputs * layers;
    static constexpr int historyFrames = 24, maxParticles = 160, trailsPerInput = 3;
    static constexpr int spectrogramWidth = 192, spectrogramHeight = 128;

    /** One trace per input, oldest sample first. */
    using Frame = std::array<float, inputs * points>;

    /** Index input x 12 + layer. */
    std::array<juce::Path, paths> tracePaths, softStrokes, lineStrokes;
    std::array<juce::Path, inputs> glowStrokes;
    std::array<SpectrumAnalyser, inputs> analysers;
    std::array<Frame, historyFrames> history {};
    Frame lastFrame {};
    std::array<std::array<VisualizerParticle, maxParticles>, inputs> particles {};
    std::array<int32_t, inputs> particleCounts {};
    /** Index input x 3 + trail, oldest segment first. */
    std::array<juce::Path, inputs * trailsPerInput> trailPaths;
    std::array<juce::Image, inputs> particleSprites;
    /** The ARGB colour each sprite was made for, 0 for none. */
    std::array<uint32_t, inputs> spriteColours {};
    /** 192 x 128 RGB, or none. */
    juce::Image spectrogram;

    juce::Rectangle<float> paintedBounds;
    float paintedGain = -1.0f, paintedScale = -1.0f, paintedDetail = -1.0f, paintedGlow = -1.0f;
    double phase = 0.0, lastUpdateMs = -1.0, lastColumnMs = -1.0, paintedPhase = -1.0;
    int32_t paintedMode = -1, historyWrite = 0, historyCount = 0, spectrogramColumn = 0;
    int32_t paintedMask = 0, updateMask = 0, analysisCounter = 0, paintedCounter = 0;
    bool paintedLive = false, hold = false, paintedEconomy = false;
};
} // namespace nodewharf
