/*
 * Takes a snapshot of a loaded patch's cables and module layout and later tells whether a patch
 * still equals it; changes to other module settings, such as the voice mode, go unnoticed.
 */
#include "document/WiringBaseline.h"

namespace nodewharf
{
std::shared_ptr<const WiringSuggestionBaseline> makeWiringSuggestionBaseline (const DocumentState& state)
{
    auto baseline = std::make_shared<WiringSuggestionBaseline>();
    baseline->modules.reserve (state.patch.modules.size());
    for (auto& module : state.patch.modules)
        baseline->modules.push_back ({ module.bypassed, module.x, module.y, module.kind, module.id });
    baseline->cables = state.patch.cables;
    return baseline;
}

bool matchesWiringBaseline (const Patch& patch, const WiringSuggestionBaseline& baseline)
{
    // Equal sizes are settled here, so the loop can index both lists with `i`.
    if (patch.cables != baseline.cables || patch.modules.size() != baseline.modules.size())
        return false;

    for (size_t i = 0; i < patch.modules.size(); ++i)
    {
        const auto& module = patch.modules[i];
        const auto& loaded = baseline.modules[i];
        // Positions are compared exactly; a module moved away and back to the same coordinates
        // matches again.
        if (module.id != loaded.id || module.kind != loaded.kind || module.x != loaded.x
            || module.y != loaded.y || module.bypassed != loaded.bypassed)
            return false;
    }
    return true;
}
} // namespace nodewharf
