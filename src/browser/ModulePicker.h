#pragma once

#include "catalogue/Kind.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf
{
/** Opens the module picker over `canvas` at `position` (the canvas's own coordinates): a modal call-out
    box without an arrow, kept inside the canvas, holding a picker-mode browser under `labelStyle`. A choice
    closes it and then calls `onChosen`; Escape, its close button, a click outside it (later than 200 ms
    after it opened) and the canvas going away close it without a choice. Nothing opens over a canvas that
    is not showing. Message thread. */
void showModulePicker (juce::Component& canvas, juce::Point<int> position,
                       std::function<void (Kind)> onChosen, int labelStyle);

/** Moves the picker `popup` to `topLeft` (its parent's coordinates), kept inside its canvas; nothing for a
    call-out box that is not a module picker. Message thread. */
void moveModulePicker (juce::CallOutBox& popup, juce::Point<int> topLeft);
} // namespace nodewharf
