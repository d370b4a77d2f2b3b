#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
using SoftwareRendererState = juce::RenderingHelpers::SoftwareRendererSavedState;
using SoftwareRendererStack = juce::RenderingHelpers::SavedStateStack<SoftwareRendererState>;

/** The stack of drawing states of `context` when it is JUCE's software renderer, else null. Its top is the
    state drawing goes through now; it changes when a state is restored. */
SoftwareRendererStack* softwareRendererStack (juce::LowLevelGraphicsContext& context);
} // namespace nodewharf::ui
