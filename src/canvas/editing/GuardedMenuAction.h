#pragma once

#include <functional>
#include <utility>

namespace nodewharf
{
class PatchCanvas;

/** A menu item's action: runs `action` on the canvas the guard yields, and nothing at all when it yields
    null. Message thread. */
inline std::function<void()> guardedMenuAction (std::function<PatchCanvas*()> guard,
                                                std::function<void (PatchCanvas&)> action)
{
    return [guard = std::move (guard), action = std::move (action)]
    {
        if (auto* canvas = guard())
            action (*canvas);
    };
}
} // namespace nodewharf
