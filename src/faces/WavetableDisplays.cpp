/*
 * Draws the wavetable displays: the header both modules share, the Wavetable Oscillator's stack of
 * frames and the Wavetable Filter's response curve. The body painters near the end resolve live or
 * stored values and pass them to a view or display object, which keeps the costly parts between
 * paints. The stack is kept as images in a cache with a pixel budget, and the live frame is drawn
 * over it afresh. The filter display rebuilds its tables, curve and stroke as far as their inputs
 * changed, over a grid image shared by the displays. The repaint rules mirror which values those
 * painters depend on.
 */
#include "faces/WavetableDisplays.h"

#include "assets/FactoryWavetables.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/WavetableFilter.h"
#include "faces/FaceAnalysers.h"
#include "faces/FaceContext.h"
#include "faces/FaceDrawingKit.h"
#include "faces/FaceRepaint.h"
#include "faces/FrequencyGrid.h"
#include "faces/SpectrumPainters.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace nodewharf
{
/** The grid behind every Wavetable Filter's curve, rendered once per pixel-scale class and shared. */
struct WavetableFilterDisplay::Background
{
    // Slots 0, 1 and 2 hold the grid at 1, 2 and 4 pixels per unit. The flag with the same index
    // guards the rendering of each image.
    std::array<juce::Image, 3> images;
    std::array<std::once_flag, 3> drawn;
};

namespace
{
using Rect = juce::Rectangle<float>;
using FilterBackground = WavetableFilterDisplay::Background;

const juce::Colour mutedColour = ui::palette::dimText, textColour = ui::palette::brightText;
// A table with fewer samples than this is drawn as one flat wave instead of a stack.
constexpr size_t singleFrameSamples = 4096;
// 112 steps give 113 points per line, and 10 steps through the table give up to 11 stacked lines.
constexpr int framePoints = 112, stackedFrames = 10;
// stackPoint moves a sample of 1 by 0.2 of the height, so an outline at amplitude 1.07 lies 0.2 *
// 1.07 = 0.214 from the zero plane. boxRise is that distance; change the two together, or the
// box's posts and floor lines come away from its outlines.
constexpr float outlineAmplitude = 1.07f, boxRise = 0.214f;
constexpr double imagePixels = 512000.0;
// Counted in pixels, not bytes. It holds about four images of the largest size that imagePixels
// allows.
constexpr int64_t cacheBudget = 2097152;
constexpr float minDb = -48.0f, maxDb = 6.0f;
constexpr int plottedPoints = 257;

bool isSingleFrame (const Wavetable& table)
{
    return table.samples.size() < singleFrameSamples;
}

/** A point of the multi-frame stack: phase `t` and scan position `p` with sample value `s`. */
juce::Point<float> stackPoint (Rect a, float t, float p, float s)
{
    // A slanted projection: phase runs right and slightly down, scan position right and up, and
    // the sample straight up. With s = 0, t = 0 and p = 0 land at 0.04 of the width and 0.64 of
    // the height, t = 1 and p = 1 at 0.95 and 0.335. paintStack and WavetableView::paint repeat
    // these factors, so they must change together.
    return { a.getX() + a.getWidth() * (0.78f * t + 0.04f + 0.13f * p),
             a.getY() + a.getHeight() * (0.095f * t + 0.64f - 0.4f * p - 0.2f * s) };
}

float scaleClassOf (float scale)
{
    // Rounds the scale up to a class, so small zoom steps reuse an image: 1.25 uses class 2.
    // Scales above 2 share class 4.
    return scale <= 0.5f ? 0.5f : scale <= 1.0f ? 1.0f : scale <= 2.0f ? 2.0f : 4.0f;
}

float levelZero (const Wavetable& table, double phase, FractionalIndex frame)
{
    // The phase is wrapped into 0 to 1, so t = 1 reads the same sample as t = 0 and a drawn cycle
    // ends at the level it began.
    return readWavetableLevel (table, phase - std::floor (phase), frame, 0);
}

float peakNormalisation (const Wavetable& table)
{
    // The peak starts at 1, so quiet tables keep their true height and louder ones shrink: a peak
    // of 1.6 gives 0.625. It is measured at the same phases that buildWavetableFramePath draws, so
    // a whole frame stays within -1 to 1.
    float peak = 1.0f;
    for (int f = 0; f < table.getFrameCount(); ++f)
        for (int j = 0; j < framePoints; ++j)
            peak = std::max (peak, std::abs (levelZero (table, (double) j / framePoints, { f, 0.0f })));
    return 1.0f / peak;
}

juce::Colour colourOfKind (Kind k)
{
    return juce::Colour (findModuleDescriptor (k)->colour);
}

void paintStack (juce::Graphics& g, const Wavetable& table, Rect size, juce::Colour colour,
                 float normalisation)
{
    // Width and height are used below as absolute coordinates, so `size` must start at 0, 0.
    const float w = size.getWidth(), h = size.getHeight();
    const auto floor = WavetableView::frameOutline (size, -outlineAmplitude);
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 24), w, 0.0f,
                                             colour.withAlpha ((juce::uint8) 6), 0.0f, h, false));
    g.fillPath (floor);
    g.setColour (colour.withAlpha ((juce::uint8) 56));
    g.strokePath (floor,
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (colour.withAlpha ((juce::uint8) 31));
    // Lines across the floor at three phases, from scan position 0 to 1. They are stackPoint
    // written out with s = 0 and lowered by boxRise; 0.17 is 0.04 + 0.13, and 0.24 is 0.64 - 0.4.
    for (const float q : { 0.25f, 0.5f, 0.75f })
        g.drawLine (w * (0.78f * q + 0.04f), h * (0.095f * q + 0.64f + boxRise), w * (0.78f * q + 0.17f),
                    h * (0.095f * q + 0.24f + boxRise), 0.8f);
    g.strokePath (WavetableView::frameOutline (size, outlineAmplitude),
                  juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // Upright posts at the four corners join the floor to the upper outline, so the phases must be
    // those of frameOutline.
    for (const float t : { -0.028f, 1.028f })
        for (const float p : { 0.0f, 1.0f })
        {
            const auto corner = stackPoint (size, t, p, 0.0f);
            g.drawLine (corner.x, corner.y + boxRise * h, corner.x, corner.y - boxRise * h, 0.8f);
        }

    const auto frameColour = mutedColour.interpolatedWith (colour, 0.68f);
    const int last = table.getFrameCount() - 1;
    const int most = std::min (last, stackedFrames);
    juce::Path path;
    // Runs from the back frame to the front, so nearer lines cover farther ones. With one frame
    // `most` is 0 and the loop is skipped, which also avoids dividing by zero below.
    for (int n = most; n >= 0 && most > 0; --n)
    {
        // Spreads the lines evenly with both ends included: for 64 frames, last = 63 and most =
        // 10, so n = 3 picks frame 19 (18.9 rounded). A table of 5 frames shows each of them once.
        const int k = juce::roundToInt ((float) n * (float) last / (float) most);
        const float position = (float) k / (float) last;
        buildWavetableFramePath (path, table, size, position, normalisation);
        g.setColour (frameColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.56f - 0.3f * position)));
        g.strokePath (path,
                      juce::PathStrokeType (1.05f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }
}

std::shared_ptr<FilterBackground> sharedFilterBackground()
{
    static std::mutex lock;
    // Weak, so the displays own the images: when the last display goes they are freed, and the
    // next one starts a new set. The lock keeps two callers from creating separate sets at once.
    static std::weak_ptr<FilterBackground> shared;
    const std::lock_guard<std::mutex> held (lock);
    auto background = shared.lock();
    if (background == nullptr)
        shared = background = std::make_shared<FilterBackground>();
    return background;
}

juce::Image renderWavetableFilterBackground (Rect a, Rect graph, float scale)
{
    juce::Image image (juce::Image::ARGB, std::max (1, juce::roundToInt (a.getWidth() * scale)),
                       std::max (1, juce::roundToInt (a.getHeight() * scale)), true);
    juce::Graphics g (image);
    // First moves the corner of `a` to the origin, then scales. The other order would shift by
    // unscaled units and put the grid off the image at scales 2 and 4.
    g.addTransform (juce::AffineTransform::translation (-a.getX(), -a.getY()).scaled (scale));
    paintFrequencyGrid (g, graph, 20000.0f, minDb, maxDb);
    const Rect labels (a.getX(), graph.getBottom(), a.getWidth(),
                       std::max (a.getHeight() - graph.getHeight(), 0.0f));
    ui::drawFittedLabel (g, "20 Hz", labels, 10.0f, mutedColour, juce::Justification::centredLeft,
                         juce::Font::plain);
    ui::drawFittedLabel (g, "20 kHz", labels, 10.0f, mutedColour, juce::Justification::centredRight,
                         juce::Font::plain);
    return image;
}

void getWavetableFilterBackground (FilterBackground& background, juce::Graphics& g, Rect a, Rect graph,
                                   float scale)
{
    // Scale 1.5 gives index 1 and b = 2. The image is drawn back at 1 / b, so it keeps its size in
    // units whatever its pixel density.
    const int index = scale <= 1.0f ? 0 : scale <= 2.0f ? 1 : 2;
    const float b = (float) (1 << index);
    auto& image = background.images[(size_t) index];
    // The first caller's `a` and `graph` settle this picture for as long as the set lives, so
    // callers must agree on them. WavetableFilterDisplay::paint does, since both come from
    // filterArea.
    std::call_once (background.drawn[(size_t) index],
                    [&] { image = renderWavetableFilterBackground (a, graph, b); });
    // Images are drawn with the opacity of the current brush, so a translucent colour set earlier
    // would fade the grid.
    g.setOpacity (1.0f);
    if (! g.getClipBounds().isEmpty())
        g.drawImageTransformed (image,
                                juce::AffineTransform::scale (1.0f / b).translated (a.getX(), a.getY()));
}

Rect filterArea()
{
    const auto d = getDisplayBounds (kind::wavetableOscillator);
    // The header takes 35 (6 above it and 29 of box), then 8 of gap, and 8 stay free at the
    // bottom. A display 151 high leaves 100 for this area, from 43 to 143.
    const float ha = std::max (std::max (d.getHeight() - 16.0f, 0.0f) - 35.0f, 0.0f);
    return { d.getX() + 12.0f, d.getY() + 43.0f, std::max (d.getWidth() - 24.0f, 0.0f), ha };
}
} // namespace

juce::Path WavetableView::frameOutline (Rect area, float amplitude)
{
    juce::Path p;
    // A slanted rectangle at one sample level, reaching 0.028 of a cycle past the wave at both
    // ends. paintStack uses a negative amplitude for the floor and a positive one for the top.
    p.startNewSubPath (stackPoint (area, -0.028f, 1.0f, amplitude));
    p.lineTo (stackPoint (area, 1.028f, 1.0f, amplitude));
    p.lineTo (stackPoint (area, 1.028f, 0.0f, amplitude));
    p.lineTo (stackPoint (area, -0.028f, 0.0f, amplitude));
    p.closeSubPath();
    return p;
}

void buildWavetableFramePath (juce::Path& path, const Wavetable& table, Rect a, float position,
                              float normalisation)
{
    path.clear();
    // jlimit's comparisons let NaN through, so it is replaced first; otherwise it would reach the
    // frame lookup and the points.
    const float p = juce::jlimit (0.0f, 1.0f, std::isnan (position) ? 0.0f : position);
    const auto frame = wavetableFramePosition (table, p);
    const bool single = isSingleFrame (table);
    for (int i = 0; i <= framePoints; ++i)
    {
        const float t = (float) i / (float) framePoints;
        const float s = normalisation * levelZero (table, (double) t, frame);
        // A single frame is drawn face on: s = 1 lies at 0.16 of the height and s = -1 at 0.84.
        // Its span from 0.035 to 0.965 of the width matches the baseline in WavetableView::paint.
        const auto point = single ? juce::Point<float> (a.getX() + a.getWidth() * (0.93f * t + 0.035f),
                                                        a.getY() + a.getHeight() * (0.5f - 0.34f * s))
                                  : stackPoint (a, t, p, s);
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

// Finds or renders the still part of the stack. The list is ordered by last use, newest in front.
// The returned reference points into it, so use it before the next call, which may drop that
// entry.
const WavetableView::StackImage& WavetableView::renderFrames (juce::Graphics& g, const WavetablePtr& table,
                                                              Rect size, juce::Colour colour)
{
    const float scaleClass = scaleClassOf (g.getInternalContext().getPhysicalPixelScaleFactor());
    // The normalisation depends on the table alone, so an entry for the same table at another
    // size, colour or scale saves measuring the peak again. 0 means none was found.
    float remembered = 0.0f;
    for (auto it = stackCache.begin(); it != stackCache.end(); ++it)
    {
        if (it->wavetable != table)
            continue;
        if (it->scaleClass == scaleClass && it->size == size && it->colour == colour.getARGB())
        {
            // Moves the entry to the front without copying its image, which marks it as the most
            // recently used.
            stackCache.splice (stackCache.begin(), stackCache, it);
            return stackCache.front();
        }
        remembered = it->normalisation;
    }
    const float normalisation = remembered != 0.0f ? remembered : peakNormalisation (*table);

    // The image covers just the box that holds the drawing, with 2 extra for the strokes, and no
    // more than the display itself.
    const auto area = frameOutline (size, -outlineAmplitude)
                          .getBounds()
                          .getUnion (frameOutline (size, outlineAmplitude).getBounds())
                          .expanded (2.0f)
                          .getIntersection (size);
    // Large displays are rendered below their class to stay near imagePixels: 1000 by 512 units in
    // class 2 would need 2048000 pixels, so the scale drops to 1. The class, not this scale, stays
    // the cache key, so the next lookup still matches.
    const float imageScale =
        area.isEmpty()
            ? scaleClass
            : std::min (scaleClass, (float) std::sqrt (imagePixels / (area.getWidth() * area.getHeight())));
    const auto pixels = (area * imageScale).getSmallestIntegerContainer();
    const auto count = (int64_t) pixels.getWidth() * pixels.getHeight();
    // Drops the least recently used entries before the new image is made. The loop also ends on an
    // empty list, so an image larger than the whole budget is still kept.
    while (! stackCache.empty() && cachePixels + count > cacheBudget)
    {
        const auto& old = stackCache.back();
        cachePixels -= (int64_t) old.image.getWidth() * old.image.getHeight();
        stackCache.pop_back();
    }

    StackImage entry;
    entry.wavetable = table;
    entry.size = size;
    entry.colour = colour.getARGB();
    entry.scaleClass = scaleClass;
    entry.imageScale = imageScale;
    entry.normalisation = normalisation;
    // Taken from the whole-pixel box rather than `area`: rounding outwards moved the corner, and
    // using `area` would shift the picture by part of a pixel.
    entry.offset = pixels.getPosition().toFloat() / imageScale;
    // An empty area still gets an entry, with an invalid image that adds 0 to the pixel count;
    // paint tests for that before drawing.
    if (! area.isEmpty())
    {
        entry.image = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        juce::Graphics ig (entry.image);
        ig.addTransform (juce::AffineTransform::scale (imageScale)
                             .translated ((float) -pixels.getX(), (float) -pixels.getY()));
        paintStack (ig, *table, size, colour, normalisation);
    }
    // Must count exactly what the eviction loop subtracts, or the total drifts away from what the
    // list holds.
    cachePixels += (int64_t) entry.image.getWidth() * entry.image.getHeight();
    stackCache.push_front (std::move (entry));
    return stackCache.front();
}

void WavetableView::paint (juce::Graphics& g, const WavetablePtr& table, Rect bounds, float position,
                           juce::Colour colour)
{
    if (table == nullptr || bounds.isEmpty() || ! g.getClipBounds().toFloat().intersects (bounds))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (bounds.getSmallestIntegerContainer());
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const bool single = isSingleFrame (*table);
    const float p = single ? 0.0f : juce::jlimit (0.0f, 1.0f, std::isnan (position) ? 0.0f : position);
    float normalisation = 1.0f;
    juce::Line<float> baseline (x + 0.035f * w, y + 0.5f * h, x + 0.965f * w, y + 0.5f * h);
    if (! single)
    {
        // The size is passed with its corner at 0, 0 and without the scan position, so moving the
        // face or scanning the table finds the same image again. Only the live frame below is
        // rebuilt.
        const auto& entry = renderFrames (g, table, { 0.0f, 0.0f, w, h }, colour);
        normalisation = entry.normalisation;
        g.setOpacity (1.0f);
        if (entry.image.isValid() && ! g.getClipBounds().isEmpty())
            g.drawImageTransformed (entry.image, juce::AffineTransform::scale (1.0f / entry.imageScale)
                                                     .translated (x + entry.offset.x, y + entry.offset.y));
        // These are the points stackPoint gives for s = 0 at t = 0 and t = 1, with 0.82 = 0.78 +
        // 0.04 and 0.735 = 0.64 + 0.095, so the baseline slides through the box with the frame.
        baseline = { x + (0.13f * p + 0.04f) * w, y + (0.64f - 0.4f * p) * h, x + (0.82f + 0.13f * p) * w,
                     y + (0.735f - 0.4f * p) * h };
    }
    // Uses the stack's normalisation, so the live frame has the same height as the still lines
    // around it.
    buildWavetableFramePath (framePath, *table, bounds, p, normalisation);
    fillPath = framePath;
    // The frame ends at the right, so the baseline is walked from its end back to its start; the
    // other way round the fill would cross itself.
    fillPath.lineTo (baseline.getEnd());
    fillPath.lineTo (baseline.getStart());
    fillPath.closeSubPath();

    g.setColour (colour.withAlpha ((juce::uint8) 33));
    g.fillPath (fillPath);
    g.setColour (colour.withAlpha ((juce::uint8) 102));
    g.drawLine (baseline, 1.0f);
    if (! single)
        for (const auto end : { baseline.getStart(), baseline.getEnd() })
            g.fillEllipse (Rect (3.5f, 3.5f).withCentre (end));
    const juce::PathStrokeType round (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (colour.withAlpha ((juce::uint8) 43));
    g.strokePath (framePath, round);
    g.setColour (colour.interpolatedWith (textColour, 0.38f));
    g.strokePath (framePath,
                  juce::PathStrokeType (1.65f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintWavetableHeader (juce::Graphics& g, const ModuleRecord& module, bool hovered)
{
    const auto d = getDisplayBounds (kind::wavetableOscillator);
    // The Wavetable Filter uses this box too, although the bounds are the oscillator's.
    // headerHovered repeats the same numbers and must change with them, or the highlight and the
    // pointer area part.
    const Rect box (d.getX() + 8.0f, d.getY() + 6.0f, std::max (d.getWidth() - 16.0f, 0.0f), 29.0f);
    if (! g.getClipBounds().toFloat().intersects (box.expanded (1.0f)))
        return;
    const auto* descriptor = getModuleDescriptor (module);
    const auto colour =
        descriptor != nullptr ? juce::Colour (descriptor->colour) : ui::palette::unknownModule;
    g.setColour (colour.withAlpha (hovered ? 0.15f : 0.07f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (colour.withAlpha (hovered ? 0.65f : 0.24f));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    const float left = d.getX() + 17.0f;
    // `m` is the width still free from `left`. The icon takes 18 at the right, the frame count up
    // to 86, and the name gets the rest. For a display 200 wide that is 166, then 148, then 62 for
    // the name. When space runs out the widths stop at 0.
    float m = std::max (box.getWidth() - 18.0f, 0.0f);
    const float iconX = m < 18.0f ? left + (m - 18.0f) / 2.0f : left + m - 18.0f;
    paintWavetableIcon (g, { iconX, d.getY() + 11.5f, 18.0f, 18.0f }, colour);
    m = std::max (m - 18.0f, 0.0f);

    const auto& table = getFactoryWavetable (module.wavetable, module.builtinWavetable);
    const int frames = table != nullptr ? table->getFrameCount() : 0;
    const float e = std::min (m, 86.0f);
    ui::drawFittedLabel (g, juce::String (frames) + (frames == 1 ? " frame" : " frames"),
                         { left + m - e + 6.0f, d.getY() + 6.0f, std::max (e - 12.0f, 0.0f), 29.0f }, 10.0f,
                         mutedColour, juce::Justification::centredRight, juce::Font::plain);
    m -= e;
    ui::drawFittedLabel (g, table != nullptr ? table->name : juce::String(),
                         { left, d.getY() + 6.0f, m, 29.0f }, 13.0f, colour, juce::Justification::centredLeft,
                         juce::Font::plain);
}

Rect getWavetableFilterGraphBounds()
{
    const auto a = filterArea();
    // Leaves 18 below the graph for the frequency labels.
    return a.withHeight (std::max (a.getHeight() - 18.0f, 0.0f));
}

juce::Path buildWavetableFilterCurve (const std::array<float, wavetableKernelSize>& profile, float mix,
                                      const double* cosines, const double* sines, int count, Rect graph)
{
    juce::Path curve;
    for (int i = 0; i < count; ++i)
    {
        const double c = cosines[i], s = sines[i];
        double b1 = 0.0, b2 = 0.0;
        // Clenshaw's recurrence sums profile[k] * cos(k * angle) and profile[k] * sin(k * angle)
        // from the highest k down, using just the one cosine and sine per point. The two lines
        // after the loop finish the sums; a profile of a lone 1 at index 0 gives re = 1 and im =
        // 0.
        for (int k = wavetableKernelSize - 1; k >= 1; --k)
        {
            const double b = (double) profile[(size_t) k] + 2.0 * c * b1 - b2;
            b2 = b1;
            b1 = b;
        }
        const double re = (double) profile[0] + b1 * c - b2, im = b1 * s;
        const double dry = 1.0 - (double) mix;
        // Dry and filtered signals are mixed as complex numbers before the magnitude is taken, so
        // cancellation shows. With mix 0.5, re = -1 and im = 0 the result is 0, which the next
        // line sends to minDb instead of the logarithm.
        const double magnitude = std::hypot (dry + (double) mix * re, (double) mix * im);
        const float db = magnitude > 0.0 ? std::max ((float) (20.0 * std::log10 (magnitude)), minDb) : minDb;
        // x is a share of the full 256 steps, not of `count`, so a curve cut short at half the
        // sample rate ends left of the edge. 0 dB lies at 48 / 54, about 0.89 of the height.
        const juce::Point<float> point (
            graph.getX() + (float) i / 256.0f * graph.getWidth(),
            graph.getBottom()
                - graph.getHeight() * juce::jlimit (0.0f, 1.0f, (db - minDb) / (maxDb - minDb)));
        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
    return curve;
}

void WavetableFilterDisplay::recompute (const Wavetable& table, float position, float frequency, float mix,
                                        double rate)
{
    const bool rateChanged = rate != sampleRate;
    if (rateChanged)
    {
        // The points run from 20 Hz at i = 0 to 20 kHz at i = 256 in equal ratios, and stop before
        // half the rate, where the tangent has its pole. At 32000 Hz the table ends after 248
        // points.
        pointCount = 0;
        for (int i = 0; i < plottedPoints; ++i)
        {
            const double f = 20.0 * std::pow (1000.0, (double) i / 256.0);
            if (f >= rate / 2.0)
                break;
            tanTable[(size_t) pointCount++] = std::tan (juce::MathConstants<double>::pi * f / rate);
        }
    }
    // Must follow the table above, because it reads tanTable and pointCount. A change of position
    // or mix alone skips both tables and just redoes the curve.
    if (rateChanged || frequency != shownFrequency)
    {
        // The 0.45 limit keeps the tangent away from its pole at 0.5; at 48000 Hz it acts above
        // 21600 Hz. The frequency must be greater than 0, since k = 0 would make r = -1 and the
        // divisor of `warp` zero.
        const double k =
            std::tan (juce::MathConstants<double>::pi * std::min ((double) frequency / rate, 0.45));
        const double r = (double) (float) ((k - 0.41421356237309503) / (k + 0.41421356237309503));
        const double warp = (1.0 - r) / (1.0 + r);
        for (int i = 0; i < pointCount; ++i)
        {
            // n is the tangent of half the warped angle, so the half-angle formulas give its
            // cosine and negated sine without a trigonometric call per point. At a frequency of
            // rate / 8, k is about 0.41421356, r about 0 and warp about 1, so the angle stays the
            // plain 2 * pi * f / rate.
            const double n = warp * tanTable[(size_t) i];
            cosTable[(size_t) i] = (1.0 - n * n) / (1.0 + n * n);
            sinTable[(size_t) i] = -2.0 * n / (1.0 + n * n);
        }
    }
    // Stored after the tables are done, because the tests above need the previous rate and
    // frequency. paint compares against these four as well.
    sampleRate = rate;
    shownPosition = position;
    shownFrequency = frequency;
    shownMix = mix;
    const auto frame = wavetableFramePosition (table, position);
    const auto profile = interpolateWavetableFrame (table, frame.index, frame.fraction);
    curve = buildWavetableFilterCurve (profile, mix, cosTable.data(), sinTable.data(), pointCount,
                                       getWavetableFilterGraphBounds());
}

void WavetableFilterDisplay::paint (juce::Graphics& g, const WavetablePtr& table, float position,
                                    float frequency, float mix, double rate, SpectrumAnalyser* analyser)
{
    const auto a = filterArea();
    const auto graph = getWavetableFilterGraphBounds();
    if (table == nullptr || ! g.getClipBounds().intersects (a.getSmallestIntegerContainer()))
        return;
    if (background == nullptr)
        background = sharedFilterBackground();
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    getWavetableFilterBackground (*background, g, a, graph, scale);
    if (! g.getClipBounds().toFloat().intersects (a.expanded (1.0f)))
        return;
    // The table is compared by pointer. Fresh values must be compared before recompute overwrites
    // the stored ones.
    const bool changed = table != wavetable || position != shownPosition || frequency != shownFrequency
                         || mix != shownMix || rate != sampleRate;
    if (changed)
    {
        wavetable = table;
        recompute (*table, position, frequency, mix, rate);
    }
    // The stroke is derived from the curve and the pixel scale; a new scale alone makes a new
    // stroke but leaves the curve as it is.
    if (changed || scale != strokeScale)
    {
        curveStroke.clear();
        juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
            .createStrokedPath (curveStroke, curve, {}, scale);
        strokeScale = scale;
    }
    // Goes after the grid and before the curve, so the response stays readable over the moving
    // spectrum.
    if (analyser != nullptr)
        paintSpectrumCurve (*analyser, g, graph);
    if (! curveStroke.isEmpty())
    {
        g.setColour (colourOfKind (kind::wavetableFilter));
        g.fillPath (curveStroke);
    }
}

WavetableFilterDisplay& FaceWavetables::filterDisplay (int32_t moduleId)
{
    // Creates an empty display the first time an id is asked for. Such entries stay until keepOnly
    // finds no module with that id.
    return filters[moduleId];
}

void FaceWavetables::keepOnly (const std::vector<ModuleRecord>& modules)
{
    // erase returns the iterator after the removed entry; advancing the removed one itself would
    // be invalid.
    for (auto it = filters.begin(); it != filters.end();)
        it = std::none_of (modules.begin(), modules.end(),
                           [&] (const ModuleRecord& m) { return m.id == it->first; })
                 ? filters.erase (it)
                 : std::next (it);
}

namespace
{
/** The live value of input `input` when it is patched, else the parameter's own. */
float shownValue (const FaceContext& face, int input, int parameter)
{
    // Takes the input first and the parameter second, the reverse of the function of the same name
    // in WaveFaces.cpp.
    return face.hasLiveData() && face.isPatched (input) ? face.snapshot.stepValues[(size_t) input]
                                                        : face.module.values[(size_t) parameter];
}

bool headerHovered (const FaceContext& face)
{
    const auto d = getDisplayBounds (kind::wavetableOscillator);
    return Rect (d.getX() + 8.0f, d.getY() + 6.0f, std::max (d.getWidth() - 16.0f, 0.0f), 29.0f)
        .contains (face.hoverPoint);
}

void paintWavetableOscillatorBody (juce::Graphics& g, const FaceContext& face)
{
    using namespace wavetableOscillatorModule;
    paintWavetableHeader (g, face.module, headerHovered (face));
    const auto& table = getFactoryWavetable (face.module.wavetable, face.module.builtinWavetable);
    const auto* d = getModuleDescriptor (face.module);
    const auto colour = d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
    // The parameter index is qualified because the new variable already hides the short name
    // within its own initialiser.
    const float position = shownValue (face, positionCv, wavetableOscillatorModule::position);
    // The shared view keeps its stack images between paints. Without it a temporary one draws the
    // same picture but renders the stack anew.
    if (face.wavetables != nullptr)
        face.wavetables->view().paint (g, table, getWavetableGraphBounds(), position, colour);
    else
        WavetableView().paint (g, table, getWavetableGraphBounds(), position, colour);
}

void paintWavetableFilterBody (juce::Graphics& g, const FaceContext& face)
{
    using namespace wavetableFilterModule;
    paintWavetableHeader (g, face.module, headerHovered (face));
    const auto& table = getFactoryWavetable (face.module.wavetable, face.module.builtinWavetable);
    // The rate divides frequencies in recompute, so an unknown rate of 0 is replaced before it
    // gets there.
    const double rate = face.sampleRate > 0.0 ? face.sampleRate : 48000.0;
    auto* analyser = face.analysers != nullptr ? face.analysers->analyserOf (face.module.id) : nullptr;
    const float p = shownValue (face, positionCv, position), f = shownValue (face, frequencyCv, frequency),
                m = shownValue (face, mixCv, mix);
    if (face.wavetables != nullptr)
        face.wavetables->filterDisplay (face.module.id).paint (g, table, p, f, m, rate, analyser);
    else
        WavetableFilterDisplay().paint (g, table, p, f, m, rate, analyser);
}

bool addWavetableOscillatorRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                                    const ModuleDisplaySnapshot& cur, const RepaintContext& c,
                                    RepaintRegions& out)
{
    using namespace wavetableOscillatorModule;
    const auto& table = getFactoryWavetable (m.wavetable, m.builtinWavetable);
    // A single-frame table is drawn at position 0 whatever the input says, so a moving input needs
    // no repaint there. The header shows no live value, so the graph alone is marked.
    if (c.isPatched (positionCv) && liveInputChanged (prev, cur, c, positionCv) && table != nullptr
        && ! isSingleFrame (*table))
        out.add (getWavetableGraphBounds());
    return true;
}

bool addWavetableFilterRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                                const ModuleDisplaySnapshot& cur, const RepaintContext& c,
                                RepaintRegions& out)
{
    using namespace wavetableFilterModule;
    juce::ignoreUnused (m);
    // A new rate moves the curve and its right end, and a new spectrum redraws the line behind it,
    // so either counts without a patched input.
    bool moved = c.rateChanged || c.spectrumChanged;
    for (const int input : { positionCv, frequencyCv, mixCv })
        moved = moved || (c.isPatched (input) && liveInputChanged (prev, cur, c, input));
    if (moved)
    {
        const auto a = filterArea();
        // The graph with a margin of 1 on all sides. The 18 high label strip is left out apart
        // from that margin, because its text does not change.
        out.add ({ a.getX() - 1.0f, a.getY() - 1.0f, a.getWidth() + 2.0f,
                   std::max (0.0f, a.getHeight() - 18.0f) + 2.0f });
    }
    return true;
}
} // namespace

const KindFace wavetableFaces::wavetableOscillator =
    faceWithBody (paintWavetableOscillatorBody, addWavetableOscillatorRegions);
const KindFace wavetableFaces::wavetableFilter =
    faceWithBody (paintWavetableFilterBody, addWavetableFilterRegions);
} // namespace nodewharf
