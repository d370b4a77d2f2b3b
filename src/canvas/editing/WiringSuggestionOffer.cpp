/*
 * Reduces a patch to the module properties the suggestions depend on, so comparing two keys shows
 * a change; the same modules in another order give a different key.
 */
#include "canvas/editing/WiringSuggestionOffer.h"

#include "document/ModuleGeometry.h"

namespace nodewharf
{
std::vector<SuggestionLayoutEntry> makeSuggestionLayoutKey (const Patch& patch)
{
    std::vector<SuggestionLayoutEntry> key;
    key.reserve (patch.modules.size());
    for (const auto& module : patch.modules)
    {
        const auto size = getModuleScaledSize (module);
        key.push_back ({ (uint8_t) (module.bypassed ? 1 : 0), size.width, size.height, module.x, module.y,
                         (int32_t) module.kind, module.id });
    }
    return key;
}
} // namespace nodewharf
