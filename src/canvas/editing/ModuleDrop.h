#pragma once

#include "canvas/CanvasView.h"
#include "catalogue/Kind.h"

namespace nodewharf
{
/** The top-left, in canvas units, of a module of `kind` dropped at `point` (canvas component pixels): the
    pointer sits horizontally centred on it and 16 scaled units below its top edge, on its title bar; each
    coordinate on the 16-unit grid (halves away from zero) within -100000..100000. Pure. */
juce::Point<float> dropPositionForKind (Kind kind, juce::Point<float> point, const ViewTransform& view);
} // namespace nodewharf
