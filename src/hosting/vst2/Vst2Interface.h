#pragma once

// The VST2 binary interface for our own code, in `namespace Vst2` as JUCE's VST2 hosting sees it, so that
// both name the same types. The folder above this file is on every target's include path (see
// cmake/NodewharfJuce.cmake) because JUCE includes the two headers by their SDK paths.

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2
