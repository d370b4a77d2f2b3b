#include "editor/painting/ScanFill.h"

#include "editor/painting/EdgeRuns.h"
#include "editor/painting/PathSegments.h"
#include "editor/painting/SoftwareRendererState.h"

#include <algorithm>
#include <emmintrin.h>
#include <limits>
#include <vector>

namespace nodewharf::ui
{
namespace
{
using State = SoftwareRendererState;
using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

/** Sub-pixel steps per pixel, as in JUCE's edge tables. */
constexpr int subPixels = 256, subPixelBits = 8;
/** A point is packed as its x in sub-pixels above its winding step (-256 to 256) plus `windingBias`. */
constexpr int windingBits = 10, windingBias = 512, windingMask = (1 << windingBits) - 1;
/** Sub-pixel x must stay below this for the packed point to fit an int. */
constexpr int maximumSubPixelX = 1 << (31 - windingBits);
/** Below every packed point. */
constexpr int belowEveryPoint = std::numeric_limits<int>::min();

/** An edge of the flattened outline as `EdgeTable (bounds, path, transform)` steps down it: from sub-pixel row
    `y1` (from the table's top, clipped to it) to `y2`, a point every `stepSize` rows and at each line. */
struct Edge
{
    int y1, y2, startY, direction, stepSize;
    double startX, multiplier;
};

/** A pixel call of `EdgeTable::iterate`: a run of `width` pixels from `x` at `level`, or, for width 0, the
    pixel at `x` at `level` (255 for the whole colour). */
struct PixelCall
{
    int x, width, level;
};

/** What one fill works in, reused from fill to fill on each thread. */
struct FillTables
{
    std::vector<Edge> edges;
    /** Per line, where its slot before its points lies in `points` (and so where the line before ends). */
    std::vector<int> lineStarts;
    /** Per line, where the next point of an edge leaning right goes, and the end of the slots still free
        (where the next point of an edge leaning left goes before). */
    std::vector<int> fronts, backs;
    /** Each point packed as its x in sub-pixels above its winding step plus `windingBias`. */
    std::vector<int> points;
    /** Where a line's many points may be sorted to. */
    std::vector<int> sorted;
    /** The pixel calls of the last short line filled, for the lines after it with the same points. */
    std::vector<struct PixelCall> calls;
};

FillTables& fillTables()
{
    thread_local FillTables tables;
    return tables;
}

/** The edges of `path` that cross the table's lines, as `EdgeTable`'s constructor takes them, each one's
    points counted into its lines. */
void collectEdges (FillTables& tables, juce::Rectangle<int> bounds, const juce::Path& path,
                   const juce::AffineTransform& transform)
{
    const auto topLimit = subPixels * bounds.getY(), heightLimit = subPixels * bounds.getHeight();
    forEachPathSegment (
        path, transform,
        [&] (float x1, float fromY, float x2, float toY)
        {
            auto y1 = juce::roundToInt (fromY * 256.0f);
            auto y2 = juce::roundToInt (toY * 256.0f);
            if (y1 == y2)
                return;
            y1 -= topLimit;
            y2 -= topLimit;
            const auto startY = y1;
            auto direction = -1;
            if (y1 > y2)
            {
                std::swap (y1, y2);
                direction = 1;
            }
            y1 = std::max (y1, 0);
            y2 = std::min (y2, heightLimit);
            if (y1 >= y2)
                return;
            const double startX = 256.0f * x1;
            const double multiplier = (x2 - x1) / (toY - fromY);
            const auto stepSize = juce::jlimit (1, subPixels, subPixels / (1 + (int) std::abs (multiplier)));
            tables.edges.push_back ({ y1, y2, startY, direction, stepSize, startX, multiplier });
            // Steps start afresh at each line: a line's share of the edge takes that share / stepSize, rounded
            // up, the same for every line it crosses whole.
            const auto stepsOver = [stepSize] (int rows) { return (rows + stepSize - 1) / stepSize; };
            auto* counts = tables.lineStarts.data() + 1;
            const auto firstLine = y1 >> subPixelBits, lastLine = (y2 - 1) >> subPixelBits;
            if (firstLine == lastLine)
            {
                counts[firstLine] += stepsOver (y2 - y1);
                return;
            }
            counts[firstLine] += stepsOver (((firstLine + 1) << subPixelBits) - y1);
            const auto perWholeLine = stepsOver (subPixels);
            for (auto line = firstLine + 1; line < lastLine; ++line)
                counts[line] += perWholeLine;
            counts[lastLine] += stepsOver (y2 - (lastLine << subPixelBits));
        });
}

/** Writes `edge`'s points, step for step as `EdgeTable`'s constructor adds them, into their lines: an edge
    leaning right from the front of each line's free slots, one leaning left from their back, so that each
    edge's points in a line lie in ascending x. With `inPairs`, whole steps go two at a time: the same
    products and sums, rounded as `roundToInt` rounds (the low half of the sum with 1.5 * 2^52), and clamped
    before rounding rather than after, which is the same for integer limits while x stays well inside the
    int range. */
template <bool leftward, bool inPairs>
void writeEdge (const Edge& edge, int leftLimit, int rightLimit, int* points, int* fronts, int* backs)
{
    const auto pointAt = [&] (int y, int step)
    {
        auto x = juce::roundToInt (edge.startX + edge.multiplier * ((y + (step >> 1)) - edge.startY));
        x = juce::jlimit (leftLimit, rightLimit - 1, x);
        return (x << windingBits) | (edge.direction * step + windingBias);
    };
    const auto step = edge.stepSize;
    const auto startX = _mm_set1_pd (edge.startX), multiplier = _mm_set1_pd (edge.multiplier);
    const auto left = _mm_set1_pd (leftLimit), right = _mm_set1_pd (rightLimit - 1);
    const auto roundingBias = _mm_set1_pd (6755399441055744.0);
    const auto winding = _mm_set1_epi32 (edge.direction * step + windingBias);
    const auto pairOfSteps = _mm_set1_epi32 (2 * step);
    // Line by line: a step ends at the line's end or the edge's, whichever comes first.
    for (auto y1 = edge.y1; y1 < edge.y2;)
    {
        const auto line = y1 >> subPixelBits;
        const auto lineEnd = std::min (edge.y2, (line + 1) << subPixelBits);
        auto* point = points + (leftward ? backs[line] : fronts[line]);
        if (inPairs && lineEnd - y1 > 2 * step)
        {
            const auto middle = y1 + (step >> 1) - edge.startY;
            auto middles = _mm_setr_epi32 (middle, middle + step, 0, 0);
            do
            {
                auto x = _mm_add_pd (startX, _mm_mul_pd (multiplier, _mm_cvtepi32_pd (middles)));
                x = _mm_add_pd (_mm_min_pd (_mm_max_pd (x, left), right), roundingBias);
                auto packed = _mm_castpd_si128 (x);
                if constexpr (leftward)
                {
                    point -= 2;
                    packed = _mm_shuffle_epi32 (packed, _MM_SHUFFLE (3, 1, 0, 2));
                }
                else
                {
                    packed = _mm_shuffle_epi32 (packed, _MM_SHUFFLE (3, 1, 2, 0));
                }
                packed = _mm_or_si128 (_mm_slli_epi32 (packed, windingBits), winding);
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (point), packed);
                if constexpr (! leftward)
                    point += 2;
                middles = _mm_add_epi32 (middles, pairOfSteps);
                y1 += 2 * step;
            } while (lineEnd - y1 > 2 * step);
        }
        do
        {
            const auto thisStep = std::min (step, lineEnd - y1);
            if constexpr (leftward)
                *--point = pointAt (y1, thisStep);
            else
                *point++ = pointAt (y1, thisStep);
            y1 += thisStep;
        } while (y1 < lineEnd);
        (leftward ? backs[line] : fronts[line]) = (int) (point - points);
    }
}

void writePoints (FillTables& tables, juce::Rectangle<int> bounds, bool inPairs)
{
    const auto leftLimit = subPixels * bounds.getX(), rightLimit = subPixels * bounds.getRight();
    auto* points = tables.points.data();
    auto* fronts = tables.fronts.data();
    auto* backs = tables.backs.data();
    for (const auto& edge : tables.edges)
    {
        // Steps of half a line or more leave no pair of whole steps in a line.
        const auto pairs = inPairs && edge.stepSize < subPixels / 2;
        if (edge.multiplier < 0)
            pairs ? writeEdge<true, true> (edge, leftLimit, rightLimit, points, fronts, backs)
                  : writeEdge<true, false> (edge, leftLimit, rightLimit, points, fronts, backs);
        else
            pairs ? writeEdge<false, true> (edge, leftLimit, rightLimit, points, fronts, backs)
                  : writeEdge<false, false> (edge, leftLimit, rightLimit, points, fronts, backs);
    }
}

/** Merges the runs `[from, middle)` and `[middle, end)`, each in ascending order, into `to`. */
void mergeRuns (const int* from, const int* middle, const int* end, int* to)
{
    const auto* right = middle;
    while (from < middle && right < end)
    {
        const auto takeRight = *right < *from;
        *to++ = takeRight ? *right : *from;
        right += takeRight;
        from += ! takeRight;
    }
    to = std::copy (from, middle, to);
    std::copy (right, end, to);
}

/** Sorts a line's many points, into `points` or `scratch` (returning which), from the runs in order it
    finds: merged pairwise while they are few, else sorted. Kept out of the loop over lines, where the
    insertion sort of the usual few points goes inline. */
[[gnu::noinline]] const int* sortRuns (int* points, int count, std::vector<int>& scratch)
{
    constexpr int mostRuns = 8;
    int runStarts[mostRuns + 1];
    auto runs = 1;
    runStarts[0] = 0;
    for (auto i = 1; i < count; ++i)
    {
        if (points[i] >= points[i - 1])
            continue;
        if (runs == mostRuns)
        {
            std::sort (points, points + count);
            return points;
        }
        runStarts[runs++] = i;
    }
    runStarts[runs] = count;
    if (scratch.size() < (size_t) count)
        scratch.resize ((size_t) count);
    auto* from = points;
    auto* to = scratch.data();
    // Each pass merges neighbouring pairs of runs, back and forth between the two buffers.
    while (runs > 1)
    {
        auto merged = 0;
        for (auto run = 0; run < runs; run += 2)
        {
            const auto start = runStarts[run];
            if (run + 1 == runs)
                std::copy (from + start, from + count, to + start);
            else
                mergeRuns (from + start, from + runStarts[run + 1], from + runStarts[run + 2], to + start);
            runStarts[merged++] = start;
        }
        runStarts[merged] = count;
        runs = merged;
        std::swap (from, to);
    }
    return from;
}

/** Sorts a line's points, into `points` or `scratch` (returning which). Mostly a few and in runs already in
    order, so by insertion, each point moving down past the larger ones before it, down to the slot before
    the line at the lowest. */
forcedinline const int* sortLine (int* points, int count, std::vector<int>& scratch)
{
    constexpr int mostForInsertion = 24;
    if (count > mostForInsertion)
        return sortRuns (points, count, scratch);
    for (auto* next = points + 1; next < points + count; ++next)
    {
        const auto point = *next;
        auto* hole = next;
        for (; hole[-1] > point; --hole)
            *hole = hole[-1];
        *hole = point;
    }
    return points;
}

/** `EdgeTable::sanitiseLevels`: the level of a line from a point on, from the winding summed up to it. */
template <bool nonZero>
int levelOf (int winding)
{
    auto level = std::abs (winding);
    if (level < subPixels)
        return level;
    if constexpr (nonZero)
        return 255;
    // Even-odd: the level folds back down over each second turn.
    level &= 2 * subPixels - 1;
    return level >= subPixels ? 2 * subPixels - 1 - level : level;
}

/** `EdgeTable::sanitiseLevels` and then `EdgeTable::iterate` over one line's sorted points, in one pass:
    points at one x merged, the running winding made the level up to the next point. */
template <bool nonZero, typename Filler>
forcedinline void fillLine (Filler& filler, int y, const int* sorted, int count)
{
    int i = 0, winding = 0;
    // The next merged point: its x and the level from it on.
    const auto next = [&] (int& pointX, int& level)
    {
        pointX = sorted[i] >> windingBits;
        do
            winding += (sorted[i] & windingMask) - windingBias;
        while (++i < count && (sorted[i] >> windingBits) == pointX);
        level = levelOf<nonZero> (winding);
    };
    int x = 0, level = 0;
    next (x, level);
    if (i == count)
        return;
    filler.setEdgeTableYPos (y);
    EdgeRunWalk<Filler> walk { filler, x };
    while (i < count)
    {
        int endX = 0, nextLevel = 0;
        next (endX, nextLevel);
        walk.runTo (endX, level);
        level = nextLevel;
    }
    walk.finish();
}

/** Hands a filler every pixel call but those inside `area`, each pixel as it would come unfiltered. */
template <typename LineFiller>
struct LeavingOut
{
    LineFiller& filler;
    juce::Rectangle<int> area;
    bool lineMeetsArea = false;

    void setEdgeTableYPos (int y)
    {
        filler.setEdgeTableYPos (y);
        lineMeetsArea = y >= area.getY() && y < area.getBottom();
    }

    bool isLeftOut (int x) const { return lineMeetsArea && x >= area.getX() && x < area.getRight(); }

    void handleEdgeTablePixel (int x, int level)
    {
        if (! isLeftOut (x))
            filler.handleEdgeTablePixel (x, level);
    }

    void handleEdgeTablePixelFull (int x)
    {
        if (! isLeftOut (x))
            filler.handleEdgeTablePixelFull (x);
    }

    void handleEdgeTableLine (int x, int width, int level)
    {
        if (! lineMeetsArea)
        {
            filler.handleEdgeTableLine (x, width, level);
            return;
        }
        const auto end = x + width;
        if (const auto before = std::min (end, area.getX()) - x; before > 0)
            filler.handleEdgeTableLine (x, before, level);
        if (const auto from = std::max (x, area.getRight()); end > from)
            filler.handleEdgeTableLine (from, end - from, level);
    }
};

/** Hands `filler` the pixel calls of a line and notes them down. */
template <typename Filler>
struct NotingCalls
{
    Filler& filler;
    std::vector<PixelCall>& calls;

    void setEdgeTableYPos (int y) { filler.setEdgeTableYPos (y); }
    void handleEdgeTablePixel (int x, int level)
    {
        calls.push_back ({ x, 0, level });
        filler.handleEdgeTablePixel (x, level);
    }
    void handleEdgeTablePixelFull (int x)
    {
        calls.push_back ({ x, 0, 255 });
        filler.handleEdgeTablePixelFull (x);
    }
    void handleEdgeTableLine (int x, int width, int level)
    {
        calls.push_back ({ x, width, level });
        filler.handleEdgeTableLine (x, width, level);
    }
};

template <typename Filler>
void replayCalls (Filler& filler, int y, const std::vector<PixelCall>& calls)
{
    if (calls.empty())
        return;
    filler.setEdgeTableYPos (y);
    for (const auto& call : calls)
        if (call.width > 0)
            filler.handleEdgeTableLine (call.x, call.width, call.level);
        else if (call.level >= 255)
            filler.handleEdgeTablePixelFull (call.x);
        else
            filler.handleEdgeTablePixel (call.x, call.level);
}

/** Sorts each line's points and fills the line through `filler`, as `EdgeTable::iterate` calls it. Lines
    with the same few points as the one before them (the rows between a shape's straight upright sides) get
    the same pixel calls: the second of them notes its calls down and the ones after it play them again
    instead of working them out anew. */
template <typename Filler>
void fillLines (FillTables& tables, juce::Rectangle<int> bounds, bool nonZero, Filler& filler)
{
    // Lines of up to this many points are sorted in place and compared.
    constexpr int mostCompared = 8;
    const auto height = (size_t) bounds.getHeight();
    const int* before = nullptr;
    int beforeCount = 0;
    // `tables.calls` holds the calls of the line before.
    bool callsNoted = false;
    NotingCalls<Filler> noting { filler, tables.calls };
    for (size_t line = 0; line < height; ++line)
    {
        const auto start = tables.lineStarts[line] + 1, count = tables.lineStarts[line + 1] - start;
        if (count < 2)
        {
            before = nullptr;
            continue;
        }
        const auto* points = sortLine (tables.points.data() + start, count, tables.sorted);
        const auto y = bounds.getY() + (int) line;
        const auto compared = count <= mostCompared;
        const auto again = compared && before != nullptr && count == beforeCount
                           && std::equal (points, points + count, before);
        if (again && callsNoted)
            replayCalls (filler, y, tables.calls);
        else if (again)
        {
            tables.calls.clear();
            if (nonZero)
                fillLine<true> (noting, y, points, count);
            else
                fillLine<false> (noting, y, points, count);
            callsNoted = true;
        }
        else
        {
            if (nonZero)
                fillLine<true> (filler, y, points, count);
            else
                fillLine<false> (filler, y, points, count);
            callsNoted = false;
        }
        before = compared ? points : nullptr;
        beforeCount = count;
    }
}

/** `fillLines` with the pixels inside `leftOut` left as they are. */
template <typename Filler>
void fillLinesLeavingOut (FillTables& tables, juce::Rectangle<int> bounds, bool nonZero, Filler&& filler,
                          juce::Rectangle<int> leftOut)
{
    if (leftOut.isEmpty())
        return fillLines (tables, bounds, nonZero, filler);
    LeavingOut<std::decay_t<Filler>> leaving { filler, leftOut };
    fillLines (tables, bounds, nonZero, leaving);
}

/** The state's gradient fill over the table's lines, set up as `SavedStateBase::fillShape` and
    `EdgeTableFillers::renderGradient` set it up. */
void fillLinesWithGradient (FillTables& tables, juce::Rectangle<int> bounds, bool nonZero, const State& state,
                            const juce::Image::BitmapData& pixels, juce::Rectangle<int> leftOut)
{
    using namespace juce::RenderingHelpers;
    const auto& fill = state.fillType;
    auto gradient = *fill.gradient;
    gradient.multiplyOpacity (fill.getOpacity());
    auto t = state.transform.getTransformWith (fill.transform).translated (-0.5f, -0.5f);
    const auto isIdentity = t.isOnlyTranslation();
    if (isIdentity)
    {
        gradient.point1.applyTransform (t);
        gradient.point2.applyTransform (t);
        t = {};
    }
    juce::HeapBlock<juce::PixelARGB> table;
    const auto entries = gradient.createLookupTable (t, table);
    using namespace GradientPixelIterators;
    if (! gradient.isRadial)
        fillLinesLeavingOut (
            tables, bounds, nonZero,
            EdgeTableFillers::Gradient<juce::PixelARGB, Linear> (pixels, gradient, t, table, entries),
            leftOut);
    else if (isIdentity)
        fillLinesLeavingOut (
            tables, bounds, nonZero,
            EdgeTableFillers::Gradient<juce::PixelARGB, Radial> (pixels, gradient, t, table, entries),
            leftOut);
    else
        fillLinesLeavingOut (tables, bounds, nonZero,
                             EdgeTableFillers::Gradient<juce::PixelARGB, TransformedRadial> (
                                 pixels, gradient, t, table, entries),
                             leftOut);
}

/** Counts and writes the points of `path` (under `deviceTransform`, reaching `area`) into the lines of
    `bounds`; false when no edge crosses them. */
bool scanPoints (FillTables& tables, juce::Rectangle<int> bounds, const juce::Path& path,
                 const juce::AffineTransform& deviceTransform, juce::Rectangle<float> area)
{
    const auto height = (size_t) bounds.getHeight();
    tables.edges.clear();
    tables.lineStarts.assign (height + 1, 0);
    collectEdges (tables, bounds, path, deviceTransform);
    if (tables.edges.empty())
        return false;
    // Each line's points follow a slot holding one below them all, which bounds the insertion in `sortLine`.
    for (size_t line = 0; line < height; ++line)
        tables.lineStarts[line + 1] += tables.lineStarts[line] + 1;
    tables.points.resize ((size_t) tables.lineStarts[height]);
    tables.fronts.resize (height);
    tables.backs.resize (height);
    for (size_t line = 0; line < height; ++line)
    {
        const auto start = tables.lineStarts[line];
        tables.points[(size_t) start] = belowEveryPoint;
        tables.fronts[line] = start + 1;
        tables.backs[line] = tables.lineStarts[line + 1];
    }
    // Every point's x before clamping lies within the path's area.
    constexpr auto farthestX = (float) (1 << (30 - subPixelBits));
    writePoints (tables, bounds, area.getX() > -farthestX && area.getRight() < farthestX);
    return true;
}

/** Takes down the multiplier each pixel call blends the colour with, as `PixelARGB::blend` takes it: a partly
    covered pixel's level, a run's level plus one (`PixelARGB::multiplyAlpha`), 256 for the colour itself. */
struct CoverageRecorder
{
    juce::uint16* multipliers;
    int width;
    juce::uint16* line = nullptr;

    void setEdgeTableYPos (int y) noexcept { line = multipliers + (size_t) y * (size_t) width; }
    void handleEdgeTablePixel (int x, int level) const noexcept { line[x] = (juce::uint16) level; }
    void handleEdgeTablePixelFull (int x) const noexcept { line[x] = wholeMultiplier; }
    void handleEdgeTableLine (int x, int count, int level) const noexcept
    {
        std::fill (line + x, line + x + count, (juce::uint16) (level + 1));
    }
};
} // namespace

bool fillPathScanned (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& transform,
                      juce::Rectangle<int> leftOut)
{
    auto& context = g.getInternalContext();
    auto* stack = softwareRendererStack (context);
    if (stack == nullptr)
        return false;
    auto& state = **stack;
    // An empty path draws nothing below, having no edges.
    if (state.clip == nullptr)
        return true;
    const auto* rectangles = clipRectangles (state);
    if (rectangles == nullptr || rectangles->getNumRectangles() != 1 || state.fillType.isTiledImage()
        || state.image.getFormat() != juce::Image::ARGB)
        return false;
    const auto clipBounds = state.clip->getClipBounds();
    if (clipBounds.getX() < 0 || clipBounds.getRight() >= maximumSubPixelX / subPixels)
        return false;

    // The table spans the clip cut down to the path's reach and a pixel more: no point is clamped to its
    // sides where it would not be in a table over the whole clip, and the lines outside it have no points.
    const auto deviceTransform = state.transform.getTransformWith (transform);
    const auto area = path.getBoundsTransformed (deviceTransform);
    const auto reach = area.getSmallestIntegerContainer();
    if (! reach.intersects (clipBounds))
        return true;
    const auto bounds = clipBounds.getIntersection (reach.expanded (1));

    auto& tables = fillTables();
    if (! scanPoints (tables, bounds, path, deviceTransform, area))
        return true;
    const juce::Image::BitmapData pixels (state.image, juce::Image::BitmapData::readWrite);
    const auto nonZero = path.isUsingNonZeroWinding();
    if (state.fillType.isColour())
        fillLinesLeavingOut (tables, bounds, nonZero, Filler (pixels, state.fillType.colour.getPixelARGB()),
                             leftOut);
    else
        fillLinesWithGradient (tables, bounds, nonZero, state, pixels, leftOut);
    return true;
}

void recordFillCoverage (const juce::Path& path, const juce::AffineTransform& transform,
                         juce::Point<int> size, std::vector<juce::uint16>& multipliers)
{
    multipliers.assign ((size_t) size.x * (size_t) size.y, 0);
    const auto area = path.getBoundsTransformed (transform);
    const auto bounds = juce::Rectangle<int> (size.x, size.y)
                            .getIntersection (area.getSmallestIntegerContainer().expanded (1));
    auto& tables = fillTables();
    if (bounds.isEmpty() || size.x >= maximumSubPixelX / subPixels
        || ! scanPoints (tables, bounds, path, transform, area))
        return;
    CoverageRecorder recorder { multipliers.data(), size.x };
    fillLines (tables, bounds, path.isUsingNonZeroWinding(), recorder);
}
} // namespace nodewharf::ui
