#pragma once

#include "../document/PatchTestHelpers.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <algorithm>

namespace nodewharf::test
{
/** `columns` × n filters on a 400 × 360 grid, ids 1 upward, each fed from the one before by two cables
    (outputs 0 and 1 into inputs 0 and 1, wrapping round), so `count` modules carry 2 × `count` cables. */
inline Patch makeFilterGridPatch (int count, int columns = 16)
{
    Patch patch;
    for (int i = 0; i < count; ++i)
    {
        auto& module = addModule (patch, kind::filter, i + 1);
        module.x = static_cast<float> ((i % columns) * 400);
        module.y = static_cast<float> ((i / columns) * 360);
    }
    for (int i = 0; i < count; ++i)
        for (int port = 0; port < 2; ++port)
            connect (patch, (i + count - 1) % count + 1, port, i + 1, port);
    return patch;
}

/** VCAs in rows over all of `area`, `gap` apart, ids 1 upward: a view with no room left. */
inline Patch makeVcaCoverPatch (juce::Rectangle<float> area, float gap)
{
    Patch patch;
    int32_t id = 1;
    const auto size = scaledModuleSize (kind::vca);
    for (auto y = area.getY(); y < area.getBottom(); y += size.height + gap)
        for (auto x = area.getX(); x < area.getRight(); x += size.width + gap)
        {
            auto& module = addModule (patch, kind::vca, id++);
            module.x = x;
            module.y = y;
        }
    return patch;
}

/** One module of every kind, row after row at their own sizes and `gap` apart, no row wider than `rowWidth`;
    `height` receives the height the rows take, the gap below the last included. */
inline Patch makeEveryKindPatch (float rowWidth, float gap, float& height)
{
    Patch patch;
    float x = gap, y = gap, rowHeight = 0.0f;
    for (Kind k = 0; k <= kind::last; ++k)
    {
        auto module = makeModuleRecord (k, k + 1, {});
        if (getModuleDescriptor (module) == nullptr)
            continue;
        const auto size = getModuleScaledSize (module);
        if (x + size.width > rowWidth)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0.0f;
        }
        module.x = x;
        module.y = y;
        patch.modules.push_back (module);
        x += size.width + gap;
        rowHeight = std::max (rowHeight, size.height);
    }
    height = y + rowHeight + gap;
    return patch;
}

/** 128 modules of many kinds (every kind in turn but the Host and External modules, whose faces a plug-in or
    pack draws) on a 16 x 8 grid `columnPitch` x `rowPitch` apart, and 256 cables between them: from each
    module's first output into input n - 1 of the module n places on. */
inline Patch makeManyKindsPatch (float columnPitch = 560.0f, float rowPitch = 720.0f)
{
    constexpr int count = 128, cableCount = 256, columns = 16;
    Patch patch;
    Kind k = 0;
    for (int i = 0; i < count; ++i, ++k)
    {
        while (k > kind::last || k == kind::host || k == kind::externalModule)
            k = k > kind::last ? 0 : k + 1;
        patch.modules.push_back (makeModuleRecord (
            k, i + 1, { columnPitch * (float) (i % columns), rowPitch * (float) (i / columns) }));
    }
    for (int offset = 1; patch.cables.size() < cableCount && offset < count; ++offset)
        for (int i = 0; i < count && patch.cables.size() < cableCount; ++i)
        {
            const auto& from = patch.modules[(size_t) i];
            const auto& to = patch.modules[(size_t) ((i + offset) % count)];
            const auto* fd = getModuleDescriptor (from);
            const auto* td = getModuleDescriptor (to);
            const int port = offset - 1;
            if (fd != nullptr && td != nullptr && ! fd->outputs.empty() && port < (int) td->inputs.size())
                patch.cables.push_back ({ { from.id, 0, true }, { to.id, port, false } });
        }
    return patch;
}

/** Two VCAs `apart` units apart on one row, the first feeding the second, and a module of `k` (id 3) far to
    their right, for a test to lay under the cable with `placeUnder`. */
inline Patch makeCableToCrossPatch (Kind k, float apart)
{
    Patch patch;
    addModule (patch, kind::vca, 1).y = 40.0f;
    auto& to = addModule (patch, kind::vca, 2);
    to.x = apart;
    to.y = 40.0f;
    connect (patch, 1, 0, 2, 0);
    addModule (patch, k, 3).x = 2.0f * apart;
    return patch;
}

/** Moves module `id` so that its module-local point `local` lies on the canvas point `target`. */
inline void placeUnder (Patch& patch, int32_t id, juce::Point<float> local, juce::Point<float> target)
{
    auto& module = *findModuleById (patch, id);
    const auto offset = local * moduleScaleForKind (module.kind);
    module.x = target.x - offset.x;
    module.y = target.y - offset.y;
}
} // namespace nodewharf::test
