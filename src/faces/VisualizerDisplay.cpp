/*
 * Paints the Visualizer's display and input dots from the module's settings, a display snapshot
 * and a VisualizerState kept between paints. The face's body goes through paintVisualizerFace,
 * which paints straight to the canvas or by way of a shared image; both routes end in
 * paintVisualizer. There the traces are gathered into a frame and compared with what the state
 * last painted, and paths and particles are rebuilt when something differs. The comparison has to
 * come before the painted fields are overwritten, and those before the builders run, as the
 * particle builder reads lastFrame.
 */
#include "faces/VisualizerDisplay.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/ModuleGeometry.h"
#include "dsp/Rounding.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/VisualizerColours.h"
#include "faces/VisualizerParticles.h"
#include "faces/VisualizerPathModes.h"
#include "faces/VisualizerSpectra.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <memory>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Frame = VisualizerState::Frame;

constexpr int points = VisualizerState::points, layersPerInput = VisualizerState::layers;
constexpr float dotDiameter = 7.0f, dotRise = 12.0f, bypassedAlpha = 0.4f;
constexpr float cornerSize = 7.0f, softWidth = 5.0f, lineWidth = 1.25f, glowWidth = 10.0f;
constexpr float centreLineAlpha = 64.0f / 255.0f, singleLineAlpha = 0.9f, hintFontSize = 11.0f;
constexpr float spectrumFillAlpha = 0.24f, fillEndAlpha = 3.0f / 255.0f, glowClipInset = 5.0f;
// bassTop and trebleBottom are analyser band indexes: bass covers bands 0 to 44 and treble 86 to
// the last, both ends included. Bands 45 to 85 feed neither.
constexpr int glowSize = 48, bassTop = 44, trebleBottom = 86;

/** Trace `input` of the snapshot at point `p`, oldest first; non-finite values read 0. */
float traceValue (const ModuleDisplaySnapshot& s, int input, int p)
{
    // The inputs lie one after another in a single run of points, which the snapshot splits into
    // parts of 256. Index 300, for example, is traceB[44].
    const int index = input * points + p;
    const auto& part = index < 256 ? s.traceA : index < 512 ? s.traceB : s.traceC;
    const float v = part[(size_t) (index % 256)];
    return std::isfinite (v) ? v : 0.0f;
}

// Root mean square of one input's points in the frame, times the gain and held to 0..1. A constant
// 0.5 at gain 1.5 gives 0.75; a loud signal stops at 1, which keeps the alphas and sizes derived
// from it in range.
float rmsLevel (const Frame& frame, int input, float gain)
{
    double sum = 0.0;
    for (int p = 0; p < points; ++p)
    {
        const double v = frame[(size_t) (input * points + p)];
        sum += v * v;
    }
    return juce::jlimit (0.0f, 1.0f, gain * (float) std::sqrt (sum / points));
}

// The highest display level in bands `first` to `last`, both included, times the gain and held to
// 0..1. The search starts at 0, so an empty range gives 0.
float loudestBand (const SpectrumAnalyser& analyser, int first, int last, float gain)
{
    float level = 0.0f;
    for (int b = first; b <= last; ++b)
        level = std::max (level, analyser.displayLevels[(size_t) b]);
    return juce::jlimit (0.0f, 1.0f, gain * level);
}

/** Fills a cached stroke outline, or strokes the path itself when nothing is cached. */
void drawStroke (juce::Graphics& g, const juce::Path& outline, const juce::Path& path,
                 const juce::PathStrokeType& stroke, bool cached)
{
    if (cached)
        g.fillPath (outline);
    else
        g.strokePath (path, stroke);
}

// The same stroke types serve the cached outlines and the direct strokes, so a trace looks alike
// with and without a kept state. The wide glow has round joins and ends, where the two narrow
// strokes are mitred and cut square.
const juce::PathStrokeType softStroke (softWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType lineStroke (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType glowStroke (glowWidth, juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);

void paintBody (juce::Graphics& g, const FaceContext& face)
{
    // The state is looked up by module id, so two Visualizers never share paths or history.
    // Without caches it stays null and paintVisualizer works with a temporary one.
    auto* state = face.caches != nullptr ? &face.caches->of<VisualizerState> (face.module.id) : nullptr;
    paintVisualizerFace (g, getDisplayBounds (kind::visualizer), face.module, face.snapshot, face.live,
                         (int) (face.patchedInputs & 0x3fu), state, face.scratchImage, face.labelMode);
}

/** The whole display repaints while its traces or its live state change, or the timer moved its animation
    or analysis; a stopped engine changes none of them. */
bool addRegions (const ModuleRecord&, const ModuleDisplaySnapshot& previous,
                 const ModuleDisplaySnapshot& current, const RepaintContext& context, RepaintRegions& out)
{
    // Trace changes count only while the context is live, but a moved analysis counts regardless.
    // The extra unit around the display matches the margin paintVisualizerFace gives its image, so
    // antialiased edges are repainted too.
    if (liveStateChanged (previous, current, context) || context.spectrumChanged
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

void paintVisualizerFace (juce::Graphics& g, Rect bounds, const ModuleRecord& module,
                          const ModuleDisplaySnapshot& snapshot, bool live, int patchedMask,
                          VisualizerState* state, juce::Image* cache, int labelMode)
{
    // The rounded mode decides, as it does what is painted.
    const int mode = readVisualizerSettings (module).mode;
    // The image pays off only where the display has more than one pixel per unit, since painting
    // 1:1 then fills fewer pixels. The simpler modes, an unpatched display and a canvas without a
    // cache are painted directly; a cache that is present still turns economy on.
    if (cache == nullptr || mode < visualizerMode::aurora || (patchedMask & 0x3f) == 0
        || g.getInternalContext().getPhysicalPixelScaleFactor() <= 1.0f)
    {
        paintVisualizer (g, bounds, module, snapshot, live, patchedMask, state, cache != nullptr, labelMode);
        return;
    }
    // One unit is added on each side and the result rounded outwards to whole units, so the image
    // can be placed without resampling offsets. A display starting at x 12.5 gives 11.5 and so an
    // image starting at 11.
    const auto area =
        Rect (bounds.getX() - 1.0f, bounds.getY() - 1.0f, std::max (bounds.getWidth() + 2.0f, 0.0f),
              std::max (bounds.getHeight() + 2.0f, 0.0f))
            .getSmallestIntegerContainer();
    // An image of the right size is reused but must be cleared: it may hold another Visualizer's
    // display, which would show through at the rounded corners. A different size gets a new,
    // already transparent image of at least 1 x 1.
    if (cache->isValid() && cache->getWidth() == area.getWidth() && cache->getHeight() == area.getHeight())
        cache->clear (cache->getBounds());
    else
        *cache = juce::Image (juce::Image::ARGB, std::max (area.getWidth(), 1),
                              std::max (area.getHeight(), 1), true);
    {
        // The inner block ends the scratch context before the image is drawn below. The negative
        // origin moves the area's top left corner to pixel 0, 0, so paintVisualizer can go on
        // using panel coordinates.
        juce::Graphics scratch (*cache);
        scratch.setOrigin (-area.getPosition());
        paintVisualizer (scratch, bounds, module, snapshot, live, patchedMask, state, true, labelMode);
    }
    // drawImageAt applies the context's current opacity, so it is set to full whatever was painted
    // before.
    g.setOpacity (1.0f);
    g.drawImageAt (*cache, area.getX(), area.getY());
}

void paintVisualizer (juce::Graphics& g, Rect bounds, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot, bool liveArgument, int patchedMask,
                      VisualizerState* given, bool economy, int labelMode)
{
    using namespace visualizerMode;
    juce::Graphics::ScopedSaveState saved (g);
    const auto settings = readVisualizerSettings (module);
    const int P = settings.mode;
    const float gain = settings.gain, glow = settings.glow;
    // Spectrum is the one mode without rounded corners: it skips this clip and also the outline at
    // the end.
    if (P != spectrum)
    {
        juce::Path rounded;
        rounded.addRoundedRectangle (bounds, cornerSize);
        g.reduceClipRegion (rounded);
    }

    // Without a state nothing is kept: the temporary one is on the heap, as it holds six analysers.
    std::unique_ptr<VisualizerState> temporary;
    if (given == nullptr)
        temporary = std::make_unique<VisualizerState>();
    auto& state = given != nullptr ? *given : *temporary;
    const bool cached = given != nullptr;
    const int mask = patchedMask & 0x3f;
    // An unpatched or bypassed module, or a snapshot with module id 0, is not live. Its traces are
    // then drawn from zeros and the analysers are not read.
    const bool live = mask != 0 && liveArgument && snapshot.moduleId != 0 && ! module.bypassed;

    // The dot matrix is a display of its own and returns before any painted field is touched.
    // Passing mask 0 while not live leaves no input to draw, whereas the hint depends on the
    // patching alone.
    if (P == spectrum && settings.dotMatrix)
    {
        paintVisualizerDotMatrix (g, bounds, state, live ? mask : 0, gain, settings.palette, glow);
        if (mask == 0)
            paintVisualizerHint (g, bounds.getCentre(), labelMode);
        return;
    }
    const bool glowPass = P == spectrum && live && glow > 0.0f;

    g.setGradientFill (juce::ColourGradient (visualizerColours::backgroundTop, bounds.getTopLeft(),
                                             visualizerColours::backgroundBottom, bounds.getBottomRight(),
                                             false));
    g.fillRect (bounds);

    const auto plot = getVisualizerPlot (P, bounds);
    const auto& area = plot.area;
    // The patched inputs, packed in ascending order: mask 0x25 gives 0, 2, 5 and n 3. From here on
    // k counts patched inputs, while i is the input's own number and indexes the frame and the
    // state.
    std::array<int, VisualizerState::inputs> active {};
    int n = 0;
    for (int i = 0; i < VisualizerState::inputs; ++i)
        if (((mask >> i) & 1) != 0)
            active[(size_t) n++] = i;

    // Each input keeps its own place in the frame, not its place among the patched ones. Unpatched
    // inputs stay 0, and so does the whole frame while not live.
    Frame frame {};
    if (live)
        for (int k = 0; k < n; ++k)
            for (int p = 0; p < points; ++p)
                frame[(size_t) (active[(size_t) k] * points + p)] =
                    traceValue (snapshot, active[(size_t) k], p);
    // Held, the display keeps the frame it froze on while the same inputs stay patched.
    if (settings.hold && state.paintedLive && mask == state.paintedMask)
        frame = state.lastFrame;
    // One differing point is enough and ends the search. A held frame was just copied from
    // lastFrame, so it never counts as new.
    bool newData = false;
    for (size_t v = 0; v < frame.size() && ! newData; ++v)
        newData = ! (frame[v] == state.lastFrame[v]);

    // The phase and the analysis counter move on with time, so they may force a rebuild only in
    // modes that draw from them. In the others the cached paths outlast them.
    const bool animated = P == kaleidoscope || P >= aurora;
    const bool analysed = P >= spectrum;
    // Anything that shapes a path or particle has to be compared here, or the display would keep
    // stale geometry. The palette is absent because colours are applied at drawing time, and the
    // scale because it affects the stroke outlines alone and is checked for restroke.
    const bool rebuild = bounds != state.paintedBounds || P != state.paintedMode || gain != state.paintedGain
                         || economy != state.paintedEconomy || mask != state.paintedMask
                         || live != state.paintedLive || newData || settings.detail != state.paintedDetail
                         || glow != state.paintedGlow || (animated && state.phase != state.paintedPhase)
                         || (analysed && state.analysisCounter != state.paintedCounter);
    if (rebuild)
    {
        // The history is a ring: the write index wraps at historyFrames and the count stops there,
        // after which the oldest frame is overwritten. Held or non-live frames are not stored.
        if (newData && live && ! settings.hold)
        {
            state.history[(size_t) state.historyWrite] = frame;
            state.historyWrite = (state.historyWrite + 1) % VisualizerState::historyFrames;
            state.historyCount = std::min (state.historyCount + 1, VisualizerState::historyFrames);
        }
        // Frames of another set of inputs must not mix with the new ones. As this follows the
        // store above, the frame just written is not counted either, and the write index stays
        // where it is.
        if (mask != state.paintedMask)
            state.historyCount = 0;
        state.paintedBounds = bounds;
        state.paintedMode = P;
        state.paintedGain = gain;
        state.paintedDetail = settings.detail;
        state.paintedGlow = glow;
        state.paintedPhase = state.phase;
        state.paintedCounter = state.analysisCounter;
        state.paintedLive = live;
        state.paintedEconomy = economy;
        state.paintedMask = mask;
        // This has to follow the newData test and precede the trace loop, because
        // buildVisualizerParticles takes its samples from lastFrame and not from `frame`.
        state.lastFrame = frame;
        // Paths and counts are emptied for all inputs, so an input that was unpatched keeps
        // nothing. The loop below fills in the patched ones again.
        for (auto& path : state.tracePaths)
            path.clear();
        state.particleCounts.fill (0);
    }

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Outlines are flattened for one pixel scale, so a move to another display restrokes them even
    // if the paths still hold. With a temporary state no outline is made and drawStroke strokes
    // the path directly.
    const bool restroke = cached && (rebuild || scale != state.paintedScale);
    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        paintVisualizerGrid (g, P, plot);
        if (P == spectrogram && live)
            paintVisualizerSpectrogram (g, plot, state);
        // The trigger is found once, on the first patched input, and handed to every trace. The
        // traces therefore start at the same point and keep their timing relative to each other.
        const int trigger = P == scope && n > 0 ? getVisualizerScopeTrigger (frame, active[0], gain) : 0;
        const int layers = getVisualizerLayerCount (P, area.getWidth(), settings.detail, economy);
        // Spectrum gets its soft stroke only as part of the glow pass, which economy does not turn
        // off. The other modes have it whenever economy is off.
        const bool soft = glowPass || (P != spectrum && ! economy);
        for (int k = 0; k < n; ++k)
        {
            const int i = active[(size_t) k];
            const auto colour = getVisualizerInputColour (i, settings.palette);
            VisualizerTraceInputs in { frame, state };
            in.mode = P;
            in.input = i;
            in.ordinal = k;
            in.count = n;
            // The next patched input, wrapping at the end: with 0, 2, 5 patched, input 5 is
            // followed by 0. A single input is followed by itself.
            in.next = active[(size_t) ((k + 1) % n)];
            in.gain = gain;
            in.phase = (float) state.phase;
            in.detail = settings.detail;
            in.glow = glow;
            in.level = rmsLevel (frame, i, gain);
            in.trigger = trigger;
            in.live = live;
            if (live && P >= aurora)
            {
                const auto& analyser = state.analysers[(size_t) i];
                in.bass = loudestBand (analyser, 0, bassTop, gain);
                in.treble = loudestBand (analyser, trebleBottom, spectrumBandCount - 1, gain);
            }
            // The spectrogram was painted for the whole plot before the loop, so its inputs have
            // no layers to draw.
            if (P == spectrogram)
                continue;
            // Particles are recomputed on a rebuild only; otherwise the stored ones are drawn
            // again. They use none of the trace paths below.
            if (P == particles)
            {
                if (rebuild)
                    buildVisualizerParticles (state, i, area, gain, settings.detail, glow, in.level, in.bass,
                                              in.treble, economy);
                paintVisualizerParticles (g, area, state, i, colour, glow, in.level, in.treble, economy);
                continue;
            }
            for (int j = 0; j < layers; ++j)
            {
                // Each input owns layersPerInput consecutive slots, so the layer count must not
                // exceed that. glowStrokes is different: it holds one outline per input.
                const auto index = (size_t) (i * layersPerInput + j);
                auto& path = state.tracePaths[index];
                if (rebuild)
                    buildVisualizerLayerPath (path, plot, in, j, layers);
                if (restroke)
                {
                    const juce::AffineTransform none;
                    if (soft)
                        softStroke.createStrokedPath (state.softStrokes[index], path, none, scale);
                    if (glowPass)
                        glowStroke.createStrokedPath (state.glowStrokes[(size_t) i], path, none, scale);
                    lineStroke.createStrokedPath (state.lineStrokes[index], path, none, scale);
                }
                if (P == spectrum || P == aurora || P == flower)
                {
                    // The fill is closed on a copy, since closing the cached path would add its
                    // bottom edge to the strokes. Spectrum and Aurora are closed through the
                    // plot's lower corners, Flower directly back to its start.
                    juce::Path fill (path);
                    if (P != flower)
                    {
                        fill.lineTo (area.getBottomRight());
                        fill.lineTo (area.getBottomLeft());
                    }
                    fill.closeSubPath();
                    // Outside Spectrum the fill is faint and follows the level: silence gives
                    // 0.025 at the top and level 1 gives 0.06.
                    const float top = P == spectrum ? spectrumFillAlpha
                                                    : juce::jlimit (0.0f, 1.0f, in.level * 0.035f + 0.025f);
                    g.setGradientFill (juce::ColourGradient (colour.withAlpha (top), plot.centre.x,
                                                             area.getY(), colour.withAlpha (fillEndAlpha),
                                                             plot.centre.x, area.getBottom(), false));
                    g.fillPath (fill);
                }
                if (glowPass)
                {
                    juce::Graphics::ScopedSaveState glowClip (g);
                    // The clip ends 5 units above the plot's bottom, so the wide glow is cut off
                    // there instead of piling up along the base. Wide and soft strokes go first
                    // and the thin line over them; at glow 0.5 their alphas are 0.045 and 0.14.
                    g.reduceClipRegion (Rect (area.getX(), area.getY(), area.getWidth(),
                                              std::max (area.getHeight() - glowClipInset, 0.0f))
                                            .toNearestInt());
                    g.setColour (colour.withAlpha (glow * 0.09f));
                    drawStroke (g, state.glowStrokes[(size_t) i], path, glowStroke, cached);
                    g.setColour (colour.withAlpha (glow * 0.28f));
                    drawStroke (g, state.softStrokes[index], path, softStroke, cached);
                }
                else if (soft)
                {
                    g.setColour (colour.withAlpha (glow * 0.055f + 0.035f));
                    drawStroke (g, state.softStrokes[index], path, softStroke, cached);
                }
                // Later layers fade: with four of them the alphas run 0.77, 0.63, 0.50, 0.36. A
                // single layer takes a fixed 0.9.
                const float q = (float) j / (float) layers;
                g.setColour (colour.withAlpha (layers == 1 ? singleLineAlpha : (1.0f - q) * 0.55f + 0.22f));
                drawStroke (g, state.lineStrokes[index], path, lineStroke, cached);
            }
            // The scope gives each patched input an equal lane and marks its middle. Two inputs in
            // a plot 100 high have their lines at 25 and 75 below its top, rounded to whole units
            // so that they stay crisp.
            if (P == scope)
            {
                g.setColour (colour.withAlpha (centreLineAlpha));
                g.fillRect (Rect (area.getX(),
                                  (float) juce::roundToInt (
                                      area.getY() + ((float) k + 0.5f) * area.getHeight() / (float) n),
                                  area.getWidth(), 1.0f));
            }
        }
    }
    // Stored outside the rebuild block because a change of scale alone does not cause a rebuild,
    // yet must be noticed on the next paint.
    state.paintedScale = scale;

    paintVisualizerSpectrumLabels (g, P, bounds, plot);
    if (n == 0)
        paintVisualizerHint (g, bounds.getCentre(), labelMode);
    if (P != spectrum)
    {
        g.setColour (visualizerColours::outline);
        // Insetting by half a unit keeps the 1 unit wide outline within the bounds, where the
        // rounded clip would otherwise cut off its outer half.
        g.drawRoundedRectangle (Rect (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                      std::max (bounds.getWidth() - 1.0f, 0.0f),
                                      std::max (bounds.getHeight() - 1.0f, 0.0f)),
                                cornerSize, 1.0f);
    }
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
    const int palette = readVisualizerSettings (module).palette;
    const auto layout = getSocketLayout (module);
    // The dots share one height, 12 units above the bottom of the panel's content, and take their
    // x from the centre of each socket. All inputs get one, patched or not; bypassing dims them to
    // 0.4.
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

const juce::Image& getVisualizerGlowImage()
{
    // The image is built on the first call and the same one is returned afterwards.
    static const juce::Image image = []
    {
        juce::Image disc (juce::Image::ARGB, glowSize, glowSize, true);
        juce::Graphics g (disc);
        const float half = (float) glowSize / 2.0f;
        // The gradient is radial, from the centre at 24, 24 to a radius of 24 pixels, with alpha
        // 168 at 10.8 pixels and 61 at 18. It reaches 0 at the rim, so filling the whole square
        // leaves its corners transparent.
        juce::ColourGradient gradient (juce::Colours::white, half, half,
                                       juce::Colours::white.withAlpha ((juce::uint8) 0), 2.0f * half, half,
                                       true);
        gradient.addColour (0.45, juce::Colours::white.withAlpha ((juce::uint8) 168));
        gradient.addColour (0.75, juce::Colours::white.withAlpha ((juce::uint8) 61));
        g.setGradientFill (gradient);
        g.fillRect (0, 0, glowSize, glowSize);
        return disc;
    }();
    return image;
}

const KindFace visualizerFaces::visualizer = makeVisualizerFace();
} // namespace nodewharf
