/*
 * Starts patches with macros in slot order and no controllers.
 */
#include "document/Patch.h"

#include <numeric>

namespace nodewharf
{
Patch::Patch()
{
    std::iota (macroOrder.begin(), macroOrder.end(), 0);
    macroMidiCC.fill (-1);
}
} // namespace nodewharf
