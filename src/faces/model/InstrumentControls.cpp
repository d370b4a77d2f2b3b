/*
 * Looks up where a test instrument's control sits from fixed tables, one per instrument and
 * indexed by parameter. The kind picks the table, the index picks the row, and a row flagged as
 * standing on the floor then has its y replaced through placeCellAtPanelBottom. A kind without a
 * table yields an empty rectangle.
 */
#include "faces/model/ControlBounds.h"

#include "faces/model/KnobGrid.h"

#include <algorithm>
#include <vector>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
// One control of a test instrument's panel; `floor` rows sit on the control floor.
struct InstrumentControl
{
    // Panel units, with x and y at the cell's top-left corner.
    float x, y, width, height;
    // When set, the y in the row has no effect on the result; x, width and height still count.
    bool floor = false;
};

using Panel = std::vector<InstrumentControl>;

// Rows by parameter index, as the instruments' own panels place them.
const Panel& instrumentPanel (Kind k)
{
    // Row order is the contract here: inserting or swapping rows moves controls to other
    // parameters. The tables are static because the function returns a reference, which must
    // outlive the call; they are built once, on the first call. In this table row 3 is on the
    // floor, so its 384 is replaced, while row 4 keeps its 384.
    static const Panel trio { { 24, 102, 224, 252 },
                              { 260, 100, 100, 152 },
                              { 260, 258, 100, 82 },
                              { 206, 384, 140, 108, true },
                              { 38, 384, 140, 136 } };
    static const Panel analyzer { { 116, 220, 280, 320 },       { 16, 302, 100, 124 },
                                  { 396, 302, 100, 108 },       { 16, 440, 100, 108, true },
                                  { 396, 440, 100, 108, true }, { 384, 106, 112, 108 } };
    static const Panel filter { { 40, 62, 200, 216, true },
                                { 400, 62, 200, 216, true },
                                { 244, 90, 152, 92 },
                                { 272, 156, 96, 80 },
                                { 272, 188, 96, 84, true } };
    static const Panel scope { { 30, 390, 112, 108, true }, { 170, 390, 112, 108, true },
                               { 312, 88, 112, 108 },       { 312, 390, 112, 52 },
                               { 328, 314, 104, 48 },       { 312, 220, 112, 108 },
                               { 312, 454, 112, 52 } };
    static const Panel noise { { 272, 160, 164, 124 },
                               { 24, 104, 108, 108 },
                               { 144, 160, 128, 124 },
                               { 444, 104, 108, 108 },
                               { 444, 76, 108, 72 } };
    static const Panel sineRandom { { 116, 236, 280, 320 }, { 16, 224, 100, 124 },
                                    { 384, 104, 112, 108 }, { 396, 474, 100, 108, true },
                                    { 396, 224, 100, 124 }, { 16, 366, 100, 108 },
                                    { 396, 350, 100, 124 }, { 16, 490, 100, 80 } };
    static const Panel waveAnalyzer { { 580, 76, 188, 108 },        { 436, 216, 112, 108 },
                                      { 28, 422, 112, 108, true },  { 548, 232, 100, 84 },
                                      { 28, 348, 112, 64 },         { 156, 422, 112, 108, true },
                                      { 284, 422, 112, 108, true }, { 656, 340, 112, 108 },
                                      { 656, 216, 112, 108 },       { 436, 340, 112, 108 },
                                      { 548, 344, 100, 84 },        { 164, 348, 112, 64 },
                                      { 436, 460, 100, 64 },        { 548, 444, 100, 84, true } };
    static const Panel lockIn { { 32, 76, 188, 236 },   { 640, 348, 124, 108, true }, { 224, 204, 100, 108 },
                                { 224, 76, 100, 108 },  { 70, 348, 112, 108, true },  { 352, 76, 120, 108 },
                                { 352, 204, 120, 108 }, { 352, 348, 120, 108, true } };
    // Stands for the kinds without a table, so that the function can return a reference in every
    // case.
    static const Panel none;

    switch (k)
    {
        case trioAg203:
            return trio;
        case bk2107:
            return analyzer;
        case krohnHite3550:
            return filter;
        case vintageScope:
            return scope;
        case bk1405:
            return noise;
        case bk1024:
            return sineRandom;
        case hp3581a:
            return waveAnalyzer;
        case par124a:
            return lockIn;
        default:
            return none;
    }
}
} // namespace

Rect getInstrumentControlBounds (Kind k, int n)
{
    const auto& panel = instrumentPanel (k);
    // This test must come before the clamp, whose upper bound would otherwise be -1, below its
    // lower bound, and no row could be indexed.
    if (panel.empty())
        return {};
    // An index out of range takes the nearest row instead of failing: with the five trioAg203
    // rows, 7 gives row 4 and -1 gives row 0.
    const auto& c = panel[(size_t) std::clamp (n, 0, (int) panel.size() - 1)];
    const Rect r { c.x, c.y, c.width, c.height };
    // The floor depends on the kind's design height and scale, so it is worked out per call and
    // not stored in the table.
    return c.floor ? placeCellAtPanelBottom (k, r) : r;
}
} // namespace nodewharf
