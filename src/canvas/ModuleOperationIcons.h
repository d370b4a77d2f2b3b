#pragma once

#include "catalogue/Kind.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Message thread. The icon of an operation choice: parameter 0 of the Signal Math (its six operations) and
    of the Logic / Comparator (its seven gates); null for every other kind and parameter. A negative option
    gives the first icon, one past the last the last. The icons are made once and live until the program
    ends. */
const juce::Drawable* getModuleOperationIcon (Kind kind, int parameter, int option);
} // namespace nodewharf
