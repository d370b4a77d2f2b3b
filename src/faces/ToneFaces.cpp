#include "faces/ToneFaces.h"

#include "catalogue/entries/EffectIndexes.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"

#include <array>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** The Limiter's display spans the panel between its margins above the knob row. */
constexpr float limiterDisplayTop = 44.0f, limiterDisplayHeight = 136.0f, limiterDisplayMargin = 12.0f;
/** The Cassette's tape choice is a row under its display. */
constexpr float cassetteDisplayHeight = 232.0f, tapeRowGap = 7.0f, tapeRowHeight = 30.0f;

Rect limiterDisplay (Kind k, int, int)
{
    const auto width = getStandardDisplayBounds (k, limiterDisplayHeight).getWidth();
    return { limiterDisplayMargin, limiterDisplayTop, width, limiterDisplayHeight };
}

Rect cassetteDisplay (Kind k, int, int)
{
    return getStandardDisplayBounds (k, cassetteDisplayHeight);
}

bool cassetteControlBounds (Kind k, int n, int, Rect& out)
{
    using namespace cassetteModule;
    const auto floorCell = [k] (int cell) { return placeCellAtPanelBottom (k, getKnobCellBounds (k, cell)); };
    const auto display = getDisplayBounds (k);
    out = n == tape
              ? Rect (display.getX(), display.getBottom() + tapeRowGap, display.getWidth(), tapeRowHeight)
          : n == wobbleRate ? floorCell (1)
          : n == wobble     ? floorCell (0)
                            : floorCell (n);
    return true;
}

int cassetteInputSlot (int port)
{
    // The sockets keep their stored order; the panel shows them in the order of the knobs.
    constexpr std::array<int, 7> slots { 0, 1, 2, 6, 5, 4, 3 };
    return port < (int) slots.size() ? slots[(size_t) port] : port;
}
} // namespace

const KindFace toneFaces::limiter = []
{
    KindFace face;
    face.knobColumns = 3;
    face.display = limiterDisplay;
    face.emptyDisplay = true;
    return face;
}();

const KindFace toneFaces::cassette = []
{
    KindFace face;
    face.knobColumns = 5;
    face.display = cassetteDisplay;
    face.controlBounds = cassetteControlBounds;
    face.inputSlot = cassetteInputSlot;
    face.emptyDisplay = true;
    face.captionArrow = true;
    return face;
}();
} // namespace nodewharf
