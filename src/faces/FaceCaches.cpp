/*
 * Prunes and counts the per-module caches by folding over the tuple of maps, so a cache type added
 * to that tuple is covered without a change here.
 */
#include "faces/FaceCaches.h"

#include <set>

namespace nodewharf
{
void FaceCaches::retain (const std::vector<ModuleRecord>& modules)
{
    std::set<int32_t> present;
    for (const auto& module : modules)
        present.insert (module.id);
    std::apply (
        [&present] (auto&... perModule)
        {
            const auto prune = [&present] (auto& map)
            {
                // `erase` returns the following iterator, so the loop steps on by itself only past
                // an entry it keeps.
                for (auto it = map.begin(); it != map.end();)
                    it = present.count (it->first) == 0 ? map.erase (it) : std::next (it);
            };
            (prune (perModule), ...);
        },
        caches);
}

size_t FaceCaches::size() const
{
    return std::apply ([] (const auto&... perModule) { return (perModule.size() + ...); }, caches);
}
} // namespace nodewharf
