#pragma once

#include "editor/placeholders/PlaceholderPanel.h"
#include "engine/processor/EditorPort.h"

#include <functional>

namespace nodewharf
{
/** Stands in for the macro panel until it is built. Message thread. */
class MacroPanel : public ui::PlaceholderPanel
{
public:
    explicit MacroPanel (EditorPort&)
        : ui::PlaceholderPanel ("Macros")
    {
    }

    /** Asks whether to remove macro `macroSlot` with its `targetCount` assignments; `remove` runs on OK. */
    std::function<void (int macroSlot, int targetCount, std::function<void()> remove)> onConfirmMacroRemoval;
};
} // namespace nodewharf
