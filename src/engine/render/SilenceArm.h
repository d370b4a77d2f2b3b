#pragma once

#include "engine/render/ModuleContext.h"

namespace nodewharf
{
/** The arm of every kind whose own arm is not written yet: all outputs 0. */
inline void renderSilence (ModuleContext& context) noexcept
{
    auto& outputs = context.module.outputValue;
    std::fill (outputs.begin() + 1, outputs.end(), 0.0f);
    context.finishSingleValue (0.0f);
}
} // namespace nodewharf
