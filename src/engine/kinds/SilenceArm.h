#pragma once

#include "engine/render/ModuleContext.h"

namespace nodewharf
{
/** The arm of every kind whose own arm is not written yet: output 0 is 0, and the other outputs keep the 0
    they were made with, since only a record's own arm writes its outputs. */
forcedinline void renderSilence (ModuleContext& context) noexcept
{
    context.finishSingleValue (0.0f);
}
} // namespace nodewharf
