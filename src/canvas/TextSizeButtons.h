#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The "A-" and "A+" buttons in an expanded Text module's header, left of its minimise button. Module-local
// units; pure; any thread.

/** The text sizes the document keeps a Text module's notes within; the buttons dim at these limits. */
constexpr int smallestTextSize = 10, largestTextSize = 48;

/** The step a press at a module-local point changes the text size by: -2 on "A-", +2 on "A+", else 0. */
int textSizeButtonAt (const ModuleRecord& module, juce::Point<float> local);

/** The rectangle of "A+" (`increase`) or "A-"; empty for other kinds and a minimised Text module. */
juce::Rectangle<float> textSizeButtonBounds (const ModuleRecord& module, bool increase);
} // namespace nodewharf
