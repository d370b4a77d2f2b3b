#pragma once

#include "canvas/CableGeometry.h"
#include "canvas/CanvasView.h"

#include <optional>

namespace nodewharf
{
// What lies under a screen point of the canvas: the socket a press or a dragged cable would take and the
// cable a press would pick. Both follow the drawing order (the last module and the last cable lie on top)
// and the occlusion the drawing shows, so nothing hidden is hit. Pure; message thread.

/** The socket nearest to a screen point within `radius` pixels (at least 14 kind-scaled units of its
    module), skipping sockets hidden on the canvas and sockets covered by a module above their own; sockets
    of modules below the module under the point are never hit. With an `anchor` only sockets of the other
    direction that could take a cable from or to it qualify, and none when the anchor does not resolve. */
std::optional<SocketRef> findNearestSocket (const Patch& patch, const ViewTransform& view,
                                            juce::Point<float> screen, float radius,
                                            std::optional<SocketRef> anchor);

/** The index of the cable nearest to a screen point within its pick radius (at least 10 pixels, more for
    thick, polyphonic and the `selected` cable) whose nearest curve point and the point itself are not
    hidden by a module above it; at equal distances the upper cable. -1 for none. */
int cableAt (const Patch& patch, const std::vector<CableGeometry>& geometries, const ViewTransform& view,
             juce::Point<float> screen, float thickness, int selected);
} // namespace nodewharf
