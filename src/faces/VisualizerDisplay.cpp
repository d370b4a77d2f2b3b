#include "faces/VisualizerDisplay.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/ModuleGeometry.h"
#include "dsp/Rounding.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/VisualizerColours.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
const std::array<juce::Colour, visualizerModule::channelCount> defaultInputColours {
    juce::Colour (0xff80e5cf), juce::Colour (0xfff5b57e), juce::Colour (0xffb9a0ff),
    juce::Colour (0xffed83b6), juce::Colour (0xffe8dc70), juce::Colour (0xff70b6ff)
};

/** Each palette after the default turns the hue round from its own start. */
struct HuePalette
{
    float hueStart, saturation;
};
const std::array<HuePalette, 3> huePalettes { { { 0.48f, 0.72f }, { 0.02f, 0.72f }, { 0.54f, 0.5f } } };

constexpr float dotDiameter = 7.0f, dotRise = 12.0f, bypassedAlpha = 0.4f;

constexpr int scopeMode = 0, modeCount = 10;
constexpr float cornerSize = 7.0f, plotInset = 10.0f, traceLimit = 1.2f;
// The scope shows 96 of its 128 points, so a trigger within the first 32 still fills the width.
constexpr int scopeShown = 95, triggerSearch = 32;
constexpr float scopeSwing = 0.42f, softWidth = 5.0f, lineWidth = 1.25f;
constexpr float gridAlpha = 0.6f, centreLineAlpha = 64.0f / 255.0f, lineAlpha = 0.9f;
constexpr float hintFontSize = 11.0f;

using Rect = juce::Rectangle<float>;

float displayGain (float decibels)
{
    return decibels <= -100.0f ? 0.0f : juce::Decibels::decibelsToGain (decibels, -1000.0f);
}

/** Trace `input` of the snapshot at point `p`, oldest first; non-finite values read 0. */
float traceValue (const ModuleDisplaySnapshot& s, int input, int p)
{
    const int index = input * VisualizerState::points + p;
    const auto& part = index < 256 ? s.traceA : index < 512 ? s.traceB : s.traceC;
    const float v = part[(size_t) (index % 256)];
    return std::isfinite (v) ? v : 0.0f;
}

void paintScopeGrid (juce::Graphics& g, Rect plot)
{
    g.setColour (visualizerColours::grid.withAlpha (gridAlpha));
    for (int j = 1; j < 10; ++j)
        g.fillRect (Rect ((float) juce::roundToInt (plot.getX() + (float) j * plot.getWidth() / 10.0f),
                          plot.getY(), 1.0f, plot.getHeight()));
    for (int j = 1; j < 4; ++j)
        g.fillRect (Rect (plot.getX(),
                          (float) juce::roundToInt (plot.getY() + (float) j * plot.getHeight() / 4.0f),
                          plot.getWidth(), 1.0f));
}

/** The first rising zero crossing among the first 32 points, 0 without one. */
int scopeTrigger (const std::array<float, VisualizerState::inputs * VisualizerState::points>& frame,
                  int input, float gain)
{
    const auto value = [&] (int j)
    { return juce::jlimit (-traceLimit, traceLimit, gain * frame[(size_t) (input * 128 + j)]); };
    for (int j = 1; j <= triggerSearch; ++j)
        if (value (j - 1) <= 0.0f && value (j) > 0.0f)
            return j;
    return 0;
}

void paintBody (juce::Graphics& g, const FaceContext& face)
{
    auto* state = face.caches != nullptr ? &face.caches->of<VisualizerState> (face.module.id) : nullptr;
    paintVisualizer (g, getDisplayBounds (kind::visualizer), face.module, face.snapshot, face.live,
                     (int) (face.patchedInputs & 0x3fu), state, face.detail, 2);
}

/** The whole display repaints while its traces or its live state change; a stopped engine changes neither. */
bool addRegions (const ModuleRecord&, const ModuleDisplaySnapshot& previous,
                 const ModuleDisplaySnapshot& current, const RepaintContext& context, RepaintRegions& out)
{
    if (liveStateChanged (previous, current, context)
        || (context.live
            && (previous.traceA != current.traceA || previous.traceB != current.traceB
                || previous.traceC != current.traceC)))
        out.add (getDisplayBounds (kind::visualizer).expanded (1.0f));
    return true;
}

void paintDots (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState&)
{
    paintVisualizerInputDots (g, module);
}

KindFace makeVisualizerFace()
{
    auto face = faceWithBody (paintBody, addRegions);
    face.paintElements = paintDots;
    return face;
}
} // namespace

juce::Colour getVisualizerInputColour (int input, int palette)
{
    const int i = juce::jlimit (0, visualizerModule::channelCount - 1, input);
    const int p = juce::jlimit (0, (int) huePalettes.size(), palette);
    if (p == 0)
        return defaultInputColours[(size_t) i];
    const auto& hues = huePalettes[(size_t) (p - 1)];
    const float hue = (float) i / 6.0f + hues.hueStart;
    return juce::Colour (hue - std::floor (hue), hues.saturation, 1.0f, 1.0f);
}

void paintVisualizer (juce::Graphics& g, Rect bounds, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot, bool liveArgument, int patchedMask,
                      VisualizerState* given, float detail, int labelMode)
{
    using namespace visualizerModule;
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path rounded;
    rounded.addRoundedRectangle (bounds, cornerSize);
    g.reduceClipRegion (rounded);

    VisualizerState temporary;
    auto& state = given != nullptr ? *given : temporary;
    const int mask = patchedMask & 0x3f;
    const int mode = juce::jlimit (0, modeCount - 1, roundedValue (module.values[visualizerModule::mode]));
    const float gain = displayGain (module.values[visualizerModule::gain]);
    const int palette = juce::jlimit (0, 3, roundedValue (module.values[visualizerModule::palette]));
    const float glow = juce::jlimit (0.0f, 1.0f, module.values[visualizerModule::glow]);
    const bool held = module.values[hold] > 0.5f;
    const bool live = mask != 0 && liveArgument && snapshot.moduleId != 0 && ! module.bypassed;

    g.setGradientFill (juce::ColourGradient (visualizerColours::backgroundTop, bounds.getTopLeft(),
                                             visualizerColours::backgroundBottom, bounds.getBottomRight(),
                                             false));
    g.fillRect (bounds);

    const Rect plot (bounds.getX() + plotInset, bounds.getY() + plotInset,
                     std::max (0.0f, bounds.getWidth() - 2.0f * plotInset),
                     std::max (0.0f, bounds.getHeight() - 2.0f * plotInset));
    std::array<int, VisualizerState::inputs> active {};
    int n = 0;
    for (int i = 0; i < VisualizerState::inputs; ++i)
        if (((mask >> i) & 1) != 0)
            active[(size_t) n++] = i;

    std::array<float, VisualizerState::inputs * VisualizerState::points> frame {};
    if (live)
        for (int k = 0; k < n; ++k)
            for (int p = 0; p < VisualizerState::points; ++p)
                frame[(size_t) (active[(size_t) k] * 128 + p)] = traceValue (snapshot, active[(size_t) k], p);
    // Held, the display keeps the frame it froze on while the same inputs stay patched.
    if (held && state.paintedLive && mask == state.paintedMask)
        frame = state.lastFrame;
    bool newData = false;
    for (size_t v = 0; v < frame.size() && ! newData; ++v)
        newData = ! (frame[v] == state.lastFrame[v]);

    const bool rebuild = bounds != state.paintedBounds || mode != state.paintedMode
                         || gain != state.paintedGain || mask != state.paintedMask
                         || live != state.paintedLive || newData || glow != state.paintedGlow;
    if (rebuild)
    {
        state.paintedBounds = bounds;
        state.paintedMode = mode;
        state.paintedGain = gain;
        state.paintedMask = mask;
        state.paintedLive = live;
        state.paintedGlow = glow;
        state.lastFrame = frame;
        for (auto& path : state.tracePaths)
            path.clear();
    }

    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (plot.getSmallestIntegerContainer());
        if (mode == scopeMode)
        {
            paintScopeGrid (g, plot);
            const int trigger = n > 0 ? scopeTrigger (frame, active[0], gain) : 0;
            const bool restroke = rebuild || detail != state.paintedScale;
            for (int k = 0; k < n; ++k)
            {
                const int i = active[(size_t) k];
                const auto colour = getVisualizerInputColour (i, palette);
                auto& path = state.tracePaths[(size_t) i];
                if (rebuild)
                    for (int p = 0; p < VisualizerState::points; ++p)
                    {
                        const int m = juce::jlimit (0, 127, p * scopeShown / 127 + trigger);
                        const float s =
                            juce::jlimit (-traceLimit, traceLimit, gain * frame[(size_t) (i * 128 + m)]);
                        const juce::Point<float> at (
                            plot.getX() + plot.getWidth() * (float) p / 127.0f,
                            plot.getY() + ((float) k + 0.5f - s * scopeSwing) * plot.getHeight() / (float) n);
                        if (p == 0)
                            path.startNewSubPath (at);
                        else
                            path.lineTo (at);
                    }
                const juce::PathStrokeType soft (softWidth, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt);
                const juce::PathStrokeType line (lineWidth, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt);
                const auto transform = juce::AffineTransform();
                if (given != nullptr && restroke)
                {
                    soft.createStrokedPath (state.softStrokes[(size_t) i], path, transform, detail);
                    line.createStrokedPath (state.lineStrokes[(size_t) i], path, transform, detail);
                }
                g.setColour (colour.withAlpha (glow * 0.055f + 0.035f));
                if (given != nullptr)
                    g.fillPath (state.softStrokes[(size_t) i]);
                else
                    g.strokePath (path, soft);
                g.setColour (colour.withAlpha (lineAlpha));
                if (given != nullptr)
                    g.fillPath (state.lineStrokes[(size_t) i]);
                else
                    g.strokePath (path, line);
                g.setColour (colour.withAlpha (centreLineAlpha));
                g.fillRect (Rect (plot.getX(),
                                  (float) juce::roundToInt (
                                      plot.getY() + ((float) k + 0.5f) * plot.getHeight() / (float) n),
                                  plot.getWidth(), 1.0f));
            }
        }
    }
    state.paintedScale = detail;

    if (n == 0)
        paintVisualizerHint (g, bounds.getCentre(), labelMode);
    g.setColour (visualizerColours::outline);
    g.drawRoundedRectangle (Rect (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                  std::max (bounds.getWidth() - 1.0f, 0.0f),
                                  std::max (bounds.getHeight() - 1.0f, 0.0f)),
                            cornerSize, 1.0f);
}

void paintVisualizerHint (juce::Graphics& g, juce::Point<float> centre, int labelMode)
{
    ui::drawFittedLabel (
        g, labelMode == 1 ? "Patch a signal into inputs A-F" : "Patch audio or CV into inputs A-F",
        Rect (300.0f, 20.0f).withCentre (centre), hintFontSize, visualizerColours::label,
        juce::Justification::centred, juce::Font::plain);
}

void paintVisualizerInputDots (juce::Graphics& g, const ModuleRecord& module)
{
    using namespace visualizerModule;
    if (module.minimized)
        return;
    const int palette = roundedValue (module.values[visualizerModule::palette]);
    const auto layout = getSocketLayout (module);
    const float y =
        getPanelContentHeight (module.kind, module.minimized, getModuleSize (module).height) - dotRise;
    for (int i = 0; i < channelCount; ++i)
    {
        auto colour = getVisualizerInputColour (i, palette);
        if (module.bypassed)
            colour = colour.withMultipliedAlpha (bypassedAlpha);
        g.setColour (colour);
        const float x = getSocketBoundsInRow (layout, channelInput (i), false).getCentreX();
        g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre ({ x, y }));
    }
}

const KindFace visualizerFaces::visualizer = makeVisualizerFace();
} // namespace nodewharf
