#include "editor/painting/CoverageFill.h"

#include "editor/painting/FourPixelBlend.h"
#include "editor/painting/PathSegments.h"
#include "editor/painting/SoftwareRendererState.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <vector>

namespace nodewharf::ui
{
namespace
{
using Filler = juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false>;

constexpr int fullLevel = 255;
/** Runs of touched cells a row keeps apart; past that a new run widens the nearest. */
constexpr int mostRunsPerRow = 8;
/** The most cells a fill keeps (16 MB) on each thread: larger shapes go through JUCE. */
constexpr size_t mostCells = size_t (1) << 22;
/** Cells the sweep sums and blends at once. */
constexpr int cellsPerGroup = 4;
/** Runs this few untouched cells apart are swept as one: cheaper than keeping them apart. */
constexpr int joinedGap = 2;
/** Cells past a row's last pixel: an edge on the band's right side writes one cell beyond it, two when
    rounding takes it a little past. */
constexpr int cellsPastRow = 2;

/** Cells `from` to `to` of a row, both included, hold what edges added. */
struct TouchedRun
{
    int from, to;
};

/** What one fill works in, reused from fill to fill on each thread. */
struct CoverageTables
{
    /** Per cell, the signed area edges added to it and the cover they pass on to the cells after it: summed
        along a row, each cell's share of the path. All zero between fills: the sweep clears what it reads. */
    std::vector<float> cells;
    std::vector<TouchedRun> runs;
    std::vector<int> runCounts;
};

CoverageTables& coverageTables()
{
    thread_local CoverageTables tables;
    return tables;
}

/** Adds the edges of a path to the cells of a band `width` pixels wide and `height` rows high, in pixels from
    its top left corner. */
class CoverageAccumulator
{
public:
    CoverageAccumulator (CoverageTables& tables, int bandWidth, int bandHeight)
        : width ((float) bandWidth)
        , height ((float) bandHeight)
        , stride (bandWidth + cellsPastRow)
        , cells (tables.cells.data())
        , runs (tables.runs.data())
        , runCounts (tables.runCounts.data())
    {
    }

    /** An edge anywhere: the share of it left of the band counts as if along its left side (it covers the
        whole width of the band after it), the share right of it adds nothing inside it. */
    void addEdge (float x1, float y1, float x2, float y2)
    {
        if (y1 == y2 || (x1 >= width && x2 >= width))
            return;
        if (x1 >= 0.0f && x2 >= 0.0f && x1 <= width && x2 <= width)
            return addLine (x1, y1, x2, y2);
        // Cut where the edge crosses the band's sides, in order along it.
        float cuts[2];
        auto count = 0;
        if ((x1 < 0.0f) != (x2 < 0.0f))
            cuts[count++] = 0.0f;
        if ((x1 > width) != (x2 > width))
            cuts[count++] = width;
        if (count == 2 && x1 > x2)
            std::swap (cuts[0], cuts[1]);
        auto fromX = x1, fromY = y1;
        for (auto i = 0; i < count; ++i)
        {
            const auto cutY = y1 + (cuts[i] - x1) * (y2 - y1) / (x2 - x1);
            addInsidePiece (fromX, fromY, cuts[i], cutY);
            fromX = cuts[i];
            fromY = cutY;
        }
        addInsidePiece (fromX, fromY, x2, y2);
    }

    /** A line inside the band's width, cut to its rows: in each row it crosses, the signed area it leaves to
        its left goes to the cells it passes through and the rest of its height to the cell after them. Its x
        may stray from the band by rounding, never by a cell. */
    void addLine (float x1, float y1, float x2, float y2)
    {
        auto direction = 1.0f;
        if (y1 > y2)
        {
            std::swap (x1, x2);
            std::swap (y1, y2);
            direction = -1.0f;
        }
        if (y2 <= 0.0f || y1 >= height)
            return;
        const auto slope = (x2 - x1) / (y2 - y1);
        auto x = x1;
        if (y1 < 0.0f)
        {
            x -= y1 * slope;
            y1 = 0.0f;
        }
        y2 = std::min (y2, height);
        auto row = (int) y1;
        const auto lastRow = (int) y2;
        Row at { cells + (size_t) row * (size_t) stride, runs + (size_t) row * mostRunsPerRow,
                 runCounts + row };
        if (row == lastRow)
            return addRowPiece (at, x, x + slope * (y2 - y1), (y2 - y1) * direction);
        const auto firstHeight = (float) (row + 1) - y1;
        auto nextX = x + slope * firstHeight;
        addRowPiece (at, x, nextX, firstHeight * direction);
        // Whole rows between, then what the line reaches into its last row.
        for (++row; row < lastRow; ++row)
        {
            at.next (stride);
            x = nextX;
            nextX = x + slope;
            addRowPiece (at, x, nextX, direction);
        }
        if (const auto lastHeight = y2 - (float) lastRow; lastHeight > 0.0f)
        {
            at.next (stride);
            addRowPiece (at, nextX, nextX + slope * lastHeight, lastHeight * direction);
        }
    }

private:
    const float width, height;
    const int stride;
    float* const cells;
    TouchedRun* const runs;
    int* const runCounts;

    /** Where one row's cells and runs lie. */
    struct Row
    {
        float* cells;
        TouchedRun* runs;
        int* runCount;

        /** To the row below. */
        void next (int stride)
        {
            cells += stride;
            runs += mostRunsPerRow;
            ++runCount;
        }
    };

    /** A piece of an edge wholly on one side of the band's sides or inside it. */
    void addInsidePiece (float x1, float y1, float x2, float y2)
    {
        const auto middle = (x1 + x2) * 0.5f;
        if (middle < 0.0f)
            addLine (0.0f, y1, 0.0f, y2);
        else if (middle <= width)
            addLine (juce::jlimit (0.0f, width, x1), y1, juce::jlimit (0.0f, width, x2), y2);
    }

    /** The piece of a line within one row, from `x` to `nextX` over `height` signed. */
    forcedinline void addRowPiece (Row& row, float x, float nextX, float signedHeight)
    {
        auto* line = row.cells;
        // Rounding may take x a little below zero, where truncation still gives the first cell.
        const auto left = std::min (x, nextX), right = std::max (x, nextX);
        const auto leftCell = (int) left;
        auto rightEnd = (int) right;
        rightEnd += (float) rightEnd < right;
        const auto leftEdge = (float) leftCell;
        if (rightEnd <= leftCell + 1)
        {
            // Within one cell: the area right of the piece's middle stays in it, the rest passes on.
            const auto passed = signedHeight * ((x + nextX) * 0.5f - leftEdge);
            line[leftCell] += signedHeight - passed;
            line[leftCell + 1] += passed;
            touch (row, leftCell, leftCell + 1);
            return;
        }
        // Across cells: the share of the height crossed so far grows as the square of the distance in the
        // first cell, evenly through the whole cells and towards full as a square in the last.
        const auto perCell = 1.0f / (right - left);
        const auto intoFirst = left - leftEdge;
        const auto firstArea = 0.5f * perCell * (1.0f - intoFirst) * (1.0f - intoFirst);
        const auto intoLast = right - (float) (rightEnd - 1);
        const auto lastArea = 0.5f * perCell * intoLast * intoLast;
        line[leftCell] += signedHeight * firstArea;
        if (rightEnd == leftCell + 2)
        {
            line[leftCell + 1] += signedHeight * (1.0f - firstArea - lastArea);
        }
        else
        {
            const auto throughSecond = perCell * (1.5f - intoFirst);
            line[leftCell + 1] += signedHeight * (throughSecond - firstArea);
            addToCells (line + leftCell + 2, line + rightEnd - 1, signedHeight * perCell);
            const auto throughLastButOne = throughSecond + (float) (rightEnd - leftCell - 3) * perCell;
            line[rightEnd - 1] += signedHeight * (1.0f - throughLastButOne - lastArea);
        }
        line[rightEnd] += signedHeight * lastArea;
        touch (row, leftCell, rightEnd);
    }

    /** The whole cells a piece crosses, four at a time. */
    static forcedinline void addToCells (float* cell, float* end, float step)
    {
        const auto steps = _mm_set1_ps (step);
        for (; end - cell >= 4; cell += 4)
            _mm_storeu_ps (cell, _mm_add_ps (_mm_loadu_ps (cell), steps));
        for (; cell < end; ++cell)
            *cell += step;
    }

    /** Marks cells `from` to `to` of `row` for the sweep, mostly by widening the run an edge is drawing. */
    forcedinline void touch (Row& row, int from, int to)
    {
        auto* rowRuns = row.runs;
        auto& count = *row.runCount;
        for (auto i = count - 1; i >= 0; --i)
        {
            auto& run = rowRuns[i];
            if (from <= run.to + joinedGap && to >= run.from - joinedGap)
            {
                run.from = std::min (run.from, from);
                run.to = std::max (run.to, to);
                return;
            }
        }
        if (count < mostRunsPerRow)
        {
            rowRuns[count++] = { from, to };
            return;
        }
        auto& nearest = *std::min_element (rowRuns, rowRuns + count,
                                           [from, to] (const TouchedRun& a, const TouchedRun& b)
                                           {
                                               const auto gap = [from, to] (const TouchedRun& r)
                                               { return std::max (r.from - to, from - r.to); };
                                               return gap (a) < gap (b);
                                           });
        nearest.from = std::min (nearest.from, from);
        nearest.to = std::max (nearest.to, to);
    }
};

forcedinline int levelOf (float cover)
{
    return (int) (std::min (std::abs (cover), 1.0f) * (float) fullLevel + 0.5f);
}

/** Fills `count` pixels of row `y` from `x` at `level`, as `EdgeTable::iterate` hands them over. */
forcedinline void fillPixels (Filler& filler, int y, int x, int count, int level)
{
    if (level == 0 || count <= 0)
        return;
    filler.setEdgeTableYPos (y);
    if (count > 1)
        filler.handleEdgeTableLine (x, count, level);
    else if (level >= fullLevel)
        filler.handleEdgeTablePixelFull (x);
    else
        filler.handleEdgeTablePixel (x, level);
}

/** Sums cells into levels a group at a time, from the cover the cells before passed on. */
class GroupSums
{
public:
    explicit GroupSums (float cover)
        : carried (_mm_set1_ps (cover))
    {
    }

    /** The running sum after the last group. */
    float cover() const { return _mm_cvtss_f32 (carried); }

    /** The levels of the group of cells at `cells`, which it clears: a whole pixel as 256, the level that
        blends the colour unscaled. */
    forcedinline __m128i levelsOf (float* cells)
    {
        auto sums = _mm_loadu_ps (cells);
        _mm_storeu_ps (cells, _mm_setzero_ps());
        sums = _mm_add_ps (sums, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (sums), 4)));
        sums = _mm_add_ps (sums, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (sums), 8)));
        sums = _mm_add_ps (sums, carried);
        carried = _mm_shuffle_ps (sums, sums, _MM_SHUFFLE (3, 3, 3, 3));
        const auto shares = _mm_min_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), sums), _mm_set1_ps (1.0f));
        const auto levels = _mm_cvttps_epi32 (
            _mm_add_ps (_mm_mul_ps (shares, _mm_set1_ps ((float) fullLevel)), _mm_set1_ps (0.5f)));
        const auto full = _mm_cmpeq_epi32 (levels, _mm_set1_epi32 (fullLevel));
        return _mm_sub_epi32 (levels, full);
    }

private:
    __m128 carried;
};

/** Sorts a row's few runs by where they start. */
void sortRuns (TouchedRun* rowRuns, int count)
{
    for (auto i = 1; i < count; ++i)
    {
        const auto run = rowRuns[i];
        auto j = i;
        for (; j > 0 && rowRuns[j - 1].from > run.from; --j)
            rowRuns[j] = rowRuns[j - 1];
        rowRuns[j] = run;
    }
}

/** Sums each row's touched cells into levels and fills them, clearing the cells for the next fill. Between
    runs the level stays what the cells before left. */
void sweepRows (CoverageTables& tables, int width, int height, const juce::Image::BitmapData& image,
                juce::PixelARGB colour, juce::Point<int> origin)
{
    Filler filler (image, colour);
    const auto stride = (size_t) (width + cellsPastRow);
    for (auto row = 0; row < height; ++row)
    {
        const auto count = tables.runCounts[(size_t) row];
        if (count == 0)
            continue;
        auto* rowRuns = tables.runs.data() + (size_t) row * mostRunsPerRow;
        sortRuns (rowRuns, count);
        auto* line = tables.cells.data() + (size_t) row * stride;
        const auto y = origin.y + row;
        // A pixel alone is blended as the filler blends it, without its lookup of the pixels' stride.
        auto* pixels = reinterpret_cast<juce::PixelARGB*> (image.getPixelPointer (origin.x, y));
        auto cover = 0.0f;
        auto next = rowRuns[0].from;
        for (auto i = 0; i < count; ++i)
        {
            const auto from = std::max (rowRuns[i].from, next), to = std::min (rowRuns[i].to, width - 1);
            fillPixels (filler, y, origin.x + next, std::min (from, width) - next, levelOf (cover));
            auto cell = from;
            // Four cells at a time while their pixels lie in the band, the last group reaching past the run's
            // end: the cells there are clear or the next run's, summed here as they would be there.
            if (cell + cellsPerGroup <= width)
            {
                GroupSums sums (cover);
                for (; cell <= to && cell + cellsPerGroup <= width; cell += cellsPerGroup)
                    blendFourPixels (reinterpret_cast<juce::uint8*> (pixels + cell), colour,
                                     sums.levelsOf (line + cell));
                cover = sums.cover();
            }
            for (; cell <= to; ++cell)
            {
                cover += line[cell];
                line[cell] = 0.0f;
                if (const auto level = levelOf (cover); level >= fullLevel)
                    pixels[cell].blend (colour);
                else if (level > 0)
                    pixels[cell].blend (colour, (juce::uint32) level);
            }
            next = std::max (next, cell);
        }
        // An edge cut off by the band's right side leaves the level standing to its end.
        fillPixels (filler, y, origin.x + next, width - next, levelOf (cover));
        // The cells past the row's end are read by no pixel.
        std::fill (line + width, line + width + cellsPastRow, 0.0f);
    }
}
} // namespace

bool fillPathCovered (juce::Graphics& g, const juce::Path& path)
{
    auto* stack = softwareRendererStack (g.getInternalContext());
    if (stack == nullptr || ! path.isUsingNonZeroWinding())
        return false;
    auto& state = **stack;
    if (state.clip == nullptr)
        return true;
    const auto* rectangles = clipRectangles (state);
    if (rectangles == nullptr || rectangles->getNumRectangles() != 1 || ! state.fillType.isColour()
        || state.image.getFormat() != juce::Image::ARGB)
        return false;

    const auto transform = state.transform.getTransformWith ({});
    const auto area = path.getBoundsTransformed (transform);
    // Rows are found by truncating coordinates, which must be numbers.
    if (! std::isfinite (area.getX()) || ! std::isfinite (area.getY()) || ! std::isfinite (area.getRight())
        || ! std::isfinite (area.getBottom()))
        return false;
    const auto reach = area.getSmallestIntegerContainer();
    const auto band = state.clip->getClipBounds().getIntersection (reach);
    if (band.isEmpty())
        return true;
    const auto cellCount = (size_t) (band.getWidth() + cellsPastRow) * (size_t) band.getHeight();
    if (cellCount > mostCells)
        return false;

    auto& tables = coverageTables();
    if (tables.cells.size() < cellCount)
        tables.cells.resize (cellCount, 0.0f);
    tables.runs.resize ((size_t) band.getHeight() * mostRunsPerRow);
    tables.runCounts.assign ((size_t) band.getHeight(), 0);
    CoverageAccumulator accumulator (tables, band.getWidth(), band.getHeight());
    const auto left = (float) band.getX(), top = (float) band.getY();
    // Mostly the band holds the path's width, and no edge needs cutting at its sides.
    if (band.getX() <= reach.getX() && band.getRight() >= reach.getRight())
        forEachPathSegment (path, transform,
                            [&] (float x1, float y1, float x2, float y2)
                            {
                                if (y1 != y2)
                                    accumulator.addLine (x1 - left, y1 - top, x2 - left, y2 - top);
                            });
    else
        forEachPathSegment (path, transform,
                            [&] (float x1, float y1, float x2, float y2)
                            { accumulator.addEdge (x1 - left, y1 - top, x2 - left, y2 - top); });

    const juce::Image::BitmapData pixels (state.image, juce::Image::BitmapData::readWrite);
    sweepRows (tables, band.getWidth(), band.getHeight(), pixels, state.fillType.colour.getPixelARGB(),
               band.getPosition());
    return true;
}
} // namespace nodewharf::ui
