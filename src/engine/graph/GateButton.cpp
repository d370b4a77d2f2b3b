/*
 * Posts button edges as a press count plus a gate level.
 */
#include "engine/graph/GateButton.h"

namespace nodewharf
{
bool GateButton::setGate (bool pressed) noexcept
{
    if (pressed == uiState)
        return true;

    if (pressed)
    {
        // A refusal leaves uiState unchanged, so repeating the press tries again.
        if (pressCount.load() >= maximumPendingPresses)
            return false;

        pressCount.fetch_add (1);
    }

    uiState = pressed;
    gate.store (pressed);
    return true;
}
} // namespace nodewharf
