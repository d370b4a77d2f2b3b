/*
 * Lets a delayed action reach the canvas only while the things it was made for are unchanged.
 * wrapGuardedAction notes the document's generation and the instance token of each module, and the
 * function it returns runs resolveCanvas at the time of use, which compares them with the live
 * document.
 */
#include "canvas/editing/ModuleGuardedAction.h"

#include "canvas/PatchCanvas.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
PatchCanvas* ModuleGuardedAction::getCanvas() const
{
    return dynamic_cast<PatchCanvas*> (canvas.getComponent());
}

PatchCanvas* ModuleGuardedAction::resolveCanvas() const
{
    auto* target = getCanvas();
    if (target == nullptr)
        return nullptr;
    auto& document = target->getDocument();
    if (document.getGeneration() != documentGeneration)
        return nullptr;
    // The id alone is not enough, as another module may have it by now. One mismatch refuses the
    // whole action.
    for (const auto& [id, token] : modules)
    {
        const auto live = document.getModuleToken (id);
        if (! live || *live != token)
            return nullptr;
    }
    return target;
}

std::function<PatchCanvas*()> PatchCanvas::wrapGuardedAction (const std::vector<int32_t>& ids,
                                                              const DocumentState& copy)
{
    ModuleGuardedAction guard;
    guard.canvas = this;
    guard.documentGeneration = document.getGeneration();
    for (const auto id : ids)
    {
        const auto* module = findModuleById (copy.patch, id);
        // Tokens come from the caller's copy, not the live document; a module absent from the copy
        // is noted with token 0.
        guard.modules.emplace_back (id, module != nullptr ? module->instanceToken : 0);
    }
    return [guard] { return guard.resolveCanvas(); };
}
} // namespace nodewharf
