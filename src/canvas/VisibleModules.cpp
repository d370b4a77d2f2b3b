/*
 * Works out what the engine has to publish for the canvas: which parts of each module are on
 * screen, and which outputs feed an input jack that is. The table is filled in two passes over the
 * patch, cables first and modules second, both writing to the entry at the module's index. Only
 * then is it sorted by id, which ends the match between entries and indexes. The two query
 * functions search a finished table by module id.
 */
#include "canvas/VisibleModules.h"

#include "canvas/HiddenInputs.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// A socket counts as seen when the square around its jack is on screen.
constexpr float socketSquare = 22.0f;
constexpr int visualizerModeParameter = 1, visualizerGraphParameter = 7;
constexpr float visualizerScopeModes = 4.0f;
constexpr int visualizerInputs = 6;

bool isResponseGraphKind (Kind k)
{
    return k == 2 || k == 13 || k == 14 || k == 25 || k == 82 || k == 85 || k == 86;
}

bool isAnalysisKind (Kind k)
{
    return k == 80 || k == 81 || k == 92 || k == 99 || k == kind::brevo;
}

// For these kinds a visible body is not enough: with the display off screen the module gets no
// visible parts at all.
bool needsDisplayForBody (Kind k)
{
    return k == 93 || k == 94 || k == 95;
}

std::vector<uint64_t> patchedInputMasks (const Patch& patch, const std::map<int32_t, size_t>& indexOf)
{
    std::vector<uint64_t> masks (patch.modules.size(), 0);
    // Bit n stands for input n, so cables into ports 0 and 2 give 5. Higher ports are left out
    // because shifting a 64-bit value by 64 or more is undefined.
    for (const auto& cable : patch.cables)
        if (const auto found = indexOf.find (cable.to.moduleId); found != indexOf.end() && cable.to.port < 64)
            masks[found->second] |= uint64_t { 1 } << cable.to.port;
    return masks;
}
} // namespace

bool showsAnalysedDisplay (const VisibleModuleTable& table, int32_t moduleId)
{
    // The id alone does not decide: an entry filled only by a cable carries an id but no visible
    // parts.
    return std::any_of (table.begin(), table.end(),
                        [moduleId] (const VisibleModule& v)
                        {
                            return v.moduleId.load() == moduleId
                                   && (v.visibleParts.load()
                                       & (visiblePart::responseGraph | visiblePart::analysisGraph))
                                          != 0;
                        });
}

bool showsGrainDisplay (const VisibleModuleTable& table, int32_t moduleId)
{
    return std::any_of (table.begin(), table.end(),
                        [moduleId] (const VisibleModule& v) {
                            return v.moduleId.load() == moduleId
                                   && (v.visibleParts.load() & visiblePart::granularDisplay) != 0;
                        });
}

VisibleModuleTable computeVisibleModules (const DocumentState& state, const ViewTransform& view,
                                          juce::Rectangle<float> bounds, bool showing)
{
    VisibleModuleTable table {};
    if (! showing)
        return table;

    const auto& patch = state.patch;
    // Modules beyond the table's size get no index either, so cables that touch them are skipped
    // below.
    const auto count = std::min (patch.modules.size(), table.size());
    std::map<int32_t, size_t> indexOf;
    for (size_t i = 0; i < count; ++i)
        indexOf[patch.modules[i].id] = i;

    const auto onScreen = [&] (const ModuleRecord& module, juce::Rectangle<float> local) {
        return ! local.isEmpty()
               && bounds.intersects (view.canvasToScreen (moduleRectToCanvas (local, module)));
    };

    for (const auto& cable : patch.cables)
    {
        const auto to = indexOf.find (cable.to.moduleId);
        const auto from = indexOf.find (cable.from.moduleId);
        if (to == indexOf.end() || from == indexOf.end())
            continue;
        const auto& destination = patch.modules[to->second];
        if (! isSocketShownOnCanvas (destination, cable.to.port, false))
            continue;
        const auto centre = view.canvasToScreen (
            modulePointToCanvas (getSocketPosition (destination, cable.to.port, false), destination));
        // The centre is already in screen coordinates, so the square reaches 11 pixels around the
        // jack at any zoom.
        if (! bounds.intersects (juce::Rectangle<float> (socketSquare, socketSquare).withCentre (centre)))
            continue;
        // The bit goes to the source module, even if that one is off screen, bypassed or
        // minimised: a cable from port 3 into a visible jack sets bit 3 there.
        auto& entry = table[from->second];
        entry.moduleId = cable.from.moduleId;
        entry.socketMask = entry.socketMask.load() | (uint64_t { 1 } << (cable.from.port % 64));
    }

    const auto patched = patchedInputMasks (patch, indexOf);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& module = patch.modules[i];
        // A module skipped here keeps the socket mask the cable pass may have given it.
        if (module.minimized || module.bypassed || module.kind == kind::externalModule)
            continue;
        const auto size = getModuleSize (module);
        const auto display = getDisplayBounds (module.kind, module.getInputCount(), module.buttons);
        if (! onScreen (module, { size.width, size.height }))
            continue;
        const auto displayShown = onScreen (module, display);
        if (needsDisplayForBody (module.kind) && ! displayShown)
            continue;

        int32_t flags = visiblePart::body;
        if (displayShown)
        {
            if (isResponseGraphKind (module.kind))
                flags |= visiblePart::responseGraph;
            // With inputs 0 and 2 patched the mask is 5, stored as 5 << 2 = 20. With none of the
            // six patched no bit is added.
            if (module.kind == kind::visualizer
                && module.values[visualizerModeParameter] >= visualizerScopeModes
                && module.values[visualizerGraphParameter] < 0.5f)
                flags |= static_cast<int32_t> (patched[i] & ((1u << visualizerInputs) - 1))
                         << visiblePart::visualizerInputShift;
            if (module.kind == kind::granularOscillator || module.kind == kind::granularFx)
                flags |= visiblePart::granularDisplay;
            // A brevo module counts only with a cable in one of its first two inputs.
            if (isAnalysisKind (module.kind) && (module.kind != kind::brevo || (patched[i] & 3u) != 0))
                flags |= visiblePart::analysisGraph;
        }
        // The socket mask is left alone, as the cable pass has already filled it.
        table[i].moduleId = module.id;
        table[i].visibleParts = flags;
    }

    // Has to stay last, since both passes find entries by module index. Unused entries keep id 0
    // and are sorted along with the rest.
    std::sort (table.begin(), table.end(),
               [] (const VisibleModule& a, const VisibleModule& b)
               { return a.moduleId.load() < b.moduleId.load(); });
    return table;
}
} // namespace nodewharf
