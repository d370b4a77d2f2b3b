#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** `EdgeTable::iterate`'s walk along one line of an edge table, for fills of our own that must give its
    pixel calls: from a first point, each run to `endX` at `level` (x in 256ths of a pixel, never negative)
    becomes a partly covered pixel where it starts, with what shorter runs left there, and a whole run of
    pixels up to the one it ends in. */
template <typename Filler>
struct EdgeRunWalk
{
    static constexpr int bits = 8, fraction = (1 << bits) - 1;

    Filler& filler;
    int x;
    int accumulated = 0;

    forcedinline void runTo (int endX, int level)
    {
        const auto endOfRun = endX >> bits;
        if (endOfRun == x >> bits)
        {
            accumulated += (endX - x) * level;
        }
        else
        {
            accumulated += ((1 << bits) - (x & fraction)) * level;
            accumulated >>= bits;
            x >>= bits;
            plot();
            if (level > 0)
            {
                const auto pixels = endOfRun - ++x;
                if (pixels > 0)
                    filler.handleEdgeTableLine (x, pixels, level);
            }
            accumulated = (endX & fraction) * level;
        }
        x = endX;
    }

    /** The last point's pixel, after the last run. */
    forcedinline void finish()
    {
        accumulated >>= bits;
        x >>= bits;
        plot();
    }

private:
    forcedinline void plot()
    {
        if (accumulated <= 0)
            return;
        if (accumulated >= 255)
            filler.handleEdgeTablePixelFull (x);
        else
            filler.handleEdgeTablePixel (x, accumulated);
    }
};
} // namespace nodewharf::ui
