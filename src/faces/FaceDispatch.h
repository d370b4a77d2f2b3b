#pragma once

#include "faces/FaceContext.h"

namespace nodewharf
{
/** Message thread. Paints the body of a module's face, its display picture, with the painter of the kind's
    face. False for a kind without one, whose face is its control layout alone. The canvas clips to the
    display first. */
bool paintFaceBody (juce::Graphics& g, const FaceContext& face);
} // namespace nodewharf
