#pragma once

#include "editor/placeholders/PlaceholderPanel.h"
#include "engine/processor/EditorPort.h"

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
};
} // namespace nodewharf
