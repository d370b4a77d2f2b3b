#pragma once

#include "assets/TuningSettings.h"

namespace nodewharf
{
/** Any thread; allocates. "" when a patch's tuning can be played, else the tuning's user-facing message. */
juce::String tuningValidationError (const TuningSettings& tuning);
} // namespace nodewharf
