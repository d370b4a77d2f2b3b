/*
 * Finds the socket or the cable under a screen point. Both searches turn the point into canvas
 * units for the bounds and cover tests, but compare distances in screen pixels. They walk their
 * lists from the end, where the upper items are, and replace the best candidate only by a strictly
 * nearer one, which leaves ties to the upper item. findNearestSocket stops at the first module
 * under the point, while cableAt goes through the whole list.
 */
#include "canvas/CanvasHitTests.h"

#include "canvas/CableDrawing.h"
#include "canvas/HiddenInputs.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/model/SocketLayout.h"

#include <limits>

namespace nodewharf
{
namespace
{
constexpr float socketReachUnits = 14.0f;
constexpr float minimumCablePickRadius = 10.0f, cablePickPerThickness = 2.4f;
constexpr float polyPickWidth = 1.65f, selectedPickWidth = 1.4f;
constexpr float nearestPointTolerance = 0.6f;

bool takesCableFromAnyOutput (const PortSpec& output)
{
    return output.signal == Signal::audio || output.signal == Signal::control
           || output.signal == Signal::gate;
}

/** A cable could join `candidate` and the anchor: opposite directions, the input inside its module's
    inputs and the output of a kind that cables carry. */
bool fitsAnchor (const ModuleRecord& module, const SocketRef& candidate, const ModuleRecord& anchorModule,
                 const SocketRef& anchor, const PortSpec& anchorPort)
{
    if (candidate.isOutput == anchor.isOutput)
        return false;
    const auto& inputModule = candidate.isOutput ? anchorModule : module;
    const auto inputPort = candidate.isOutput ? anchor.port : candidate.port;
    // Only the input side is checked against the descriptor; the output side is checked below by
    // whether its port spec resolves.
    if (inputPort < 0 || (size_t) inputPort >= getModuleDescriptor (inputModule)->inputs.size())
        return false;
    const auto* output = candidate.isOutput ? module.getPortSpec (candidate) : &anchorPort;
    return output != nullptr && takesCableFromAnyOutput (*output);
}

bool coveredByLaterModule (const Patch& patch, size_t index, juce::Point<float> point)
{
    // Modules later in the list are drawn on top, so only those after `index` can cover the point.
    for (auto i = index + 1; i < patch.modules.size(); ++i)
        if (moduleContainsCanvasPoint (patch.modules[i], point))
            return true;
    return false;
}
} // namespace

std::optional<SocketRef> findNearestSocket (const Patch& patch, const ViewTransform& view,
                                            juce::Point<float> screen, float radius,
                                            std::optional<SocketRef> anchor)
{
    const auto point = view.screenToCanvas (screen);
    const ModuleRecord* anchorModule = nullptr;
    const PortSpec* anchorPort = nullptr;
    if (anchor)
    {
        if (const auto* found = findModuleById (patch, anchor->moduleId))
        {
            anchorModule = found;
            anchorPort = found->getPortSpec (*anchor);
        }
        // Covers both a missing module and a port that does not resolve. Past this point an anchor
        // has both pointers set, which the fitsAnchor call relies on when it dereferences them.
        if (anchorPort == nullptr)
            return std::nullopt;
    }

    std::optional<SocketRef> best;
    auto bestDistance = std::numeric_limits<float>::max();
    for (auto index = patch.modules.size(); index-- > 0;)
    {
        const auto& module = patch.modules[index];
        const auto scale = moduleScaleForKind (module.kind);
        // In screen pixels: at kind scale 1 and zoom 2 the sockets reach 28 pixels, so a radius of
        // 20 changes nothing and one of 40 wins.
        const auto reach = juce::jmax (socketReachUnits * scale * view.zoom, radius);
        const auto body = getModuleRectangle (module);
        // Socket centres lie on the panel: a module farther away than the reach has none to offer.
        if (body.expanded (reach / view.zoom).contains (point))
        {
            const auto* descriptor = getModuleDescriptor (module);
            for (const auto isOutput : { false, true })
            {
                const auto count = (isOutput ? descriptor->outputs : descriptor->inputs).size();
                for (int port = 0; port < (int) count; ++port)
                {
                    const SocketRef socket { module.id, port, isOutput };
                    if (! isSocketShownOnCanvas (module, port, isOutput))
                        continue;
                    if (anchor && ! fitsAnchor (module, socket, *anchorModule, *anchor, *anchorPort))
                        continue;
                    const auto centre =
                        modulePointToCanvas (getSocketPosition (module, port, isOutput), module);
                    const auto distance = view.canvasToScreen (centre).getDistanceFrom (screen);
                    // The cover test comes last because it walks the modules above. It tests the
                    // socket's centre, not the pressed point.
                    if (distance <= reach && distance < bestDistance
                        && ! coveredByLaterModule (patch, index, centre))
                    {
                        best = socket;
                        bestDistance = distance;
                    }
                }
            }
        }
        // Checked after this module's own sockets, so those still count; the modules below it are
        // hidden at this point and are not searched.
        if (moduleContainsCanvasPoint (module, point))
            break;
    }
    return best;
}

int cableAt (const Patch& patch, const std::vector<CableGeometry>& geometries, const ViewTransform& view,
             juce::Point<float> screen, float thickness, int selected)
{
    const auto point = view.screenToCanvas (screen);
    auto best = -1;
    auto bestDistance = std::numeric_limits<float>::max();
    for (auto i = static_cast<int> (geometries.size()); --i >= 0;)
    {
        const auto& geometry = geometries[(size_t) i];
        // At thickness 1 and zoom 2 a plain cable gives 4.8, so the minimum of 10 applies; at zoom
        // 5 a selected polyphonic one gets 12 x 1.65 x 1.4, about 27.7.
        const auto radius =
            juce::jmax (minimumCablePickRadius, cablePickPerThickness * thickness * view.zoom
                                                    * (geometry.voices > 1 ? polyPickWidth : 1.0f)
                                                    * (i == selected ? selectedPickWidth : 1.0f));
        // The nearest-point search flattens the curve: only cables whose bounds come near are worth it.
        if (! geometry.path.getBounds().expanded (radius / view.zoom).contains (point))
            continue;
        if (! isPointUnoccluded (patch, geometry, point))
            continue;
        juce::Point<float> nearest;
        geometry.path.getNearestPoint (point, nearest, {}, nearestPointTolerance);
        // The point may be in the open while the nearest part of the curve runs under a module, so
        // the curve point is tested as well.
        if (! isPointUnoccluded (patch, geometry, nearest))
            continue;
        // Canvas units times zoom gives pixels, the unit of `radius`.
        const auto distance = point.getDistanceFrom (nearest) * view.zoom;
        if (distance <= radius && distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace nodewharf
