/*
 * Edits and searches a patch's cable list by sockets, and finds the place for a delay module below
 * its target. Only `applyCableChange` alters the patch, and it looks for the moved cable before it
 * touches the list, so a refused change leaves the cables as they were.
 */
#include "document/Connections.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"
#include "document/RecordHelpers.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr float feedbackDelayPanelWidth = 320.0f;
constexpr float feedbackDelayGap = 16.0f;
} // namespace

juce::String applyCableChange (Patch& patch, const CableRecord& cable,
                               const std::optional<CableRecord>& movedCable)
{
    auto& cables = patch.cables;
    const bool exists = std::any_of (cables.begin(), cables.end(),
                                     [&] (const CableRecord& c) { return c.joinsSameSockets (cable); });
    // When the moved cable joins other sockets it must still be removed, even though the wanted
    // connection exists already.
    if (exists && (! movedCable.has_value() || movedCable->joinsSameSockets (cable)))
        return {};

    if (movedCable.has_value())
    {
        const auto moved = std::find (cables.begin(), cables.end(), *movedCable);
        if (moved == cables.end())
            return "The original connection changed while dragging.";
        cables.erase (moved);
    }

    // `exists` still holds after the erase: if it is true here, the erased cable joined other
    // sockets.
    if (! exists)
        cables.push_back (cable);
    return {};
}

std::vector<SocketRef> cableSourcesIntoSocket (const Patch& patch, const SocketRef& input)
{
    std::vector<SocketRef> sources;
    for (auto& cable : patch.cables)
        if (cable.to == input)
            sources.push_back (cable.from);
    return sources;
}

juce::Point<float> feedbackDelayPosition (const Patch& patch, const ModuleRecord& target)
{
    const auto size = getModuleSize (target);
    const auto scale = moduleScaleForKind (target.kind);
    // Half the width difference centres the panel: a target with a scaled width of 480 at x = 100
    // gives 100 + 80 = 180 before snapping.
    const auto spot = snapToGrid16 ({ (scale * size.width - feedbackDelayPanelWidth) * 0.5f + target.x,
                                      scale * size.height + feedbackDelayGap + target.y });
    // Without a free position the snapped spot itself is used, overlapping or not.
    return findFreeModulePosition (patch, kind::feedbackDelay, spot).value_or (spot);
}
} // namespace nodewharf
