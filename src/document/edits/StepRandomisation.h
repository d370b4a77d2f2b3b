#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Any thread that owns `random`. A whole number drawn evenly from a step parameter's range, from its
    minimum to its maximum, each truncated toward zero. None when that range holds no whole number (or an
    end is not finite), so that no draw from an empty range is ever asked of the generator. */
std::optional<float> randomWholeNumberIn (const ParameterSpec& spec, juce::Random& random);
} // namespace nodewharf
