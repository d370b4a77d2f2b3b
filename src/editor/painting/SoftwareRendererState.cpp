#include "editor/painting/SoftwareRendererState.h"

#include <typeinfo>

namespace nodewharf::ui
{
namespace
{
/** The software renderer keeps its stack of drawing states protected; a member pointer named through a class
    derived from it reaches the stack of any renderer. Never made. */
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareRendererStack* stackOf (juce::LowLevelGraphicsContext& context)
    {
        // Asked for by every small fill: the renderer itself is told by its type alone, a few instructions
        // where a cast searches the class tree.
        auto* software = typeid (context) == typeid (juce::LowLevelGraphicsSoftwareRenderer)
                             ? static_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context)
                             : dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        return software == nullptr ? nullptr : &(software->*(&SoftwareRendererAccess::stack));
    }
};
} // namespace

SoftwareRendererStack* softwareRendererStack (juce::LowLevelGraphicsContext& context)
{
    return SoftwareRendererAccess::stackOf (context);
}

const juce::RectangleList<int>* clipRectangles (const SoftwareRendererState& state)
{
    using RectangleListRegion = SoftwareRendererState::RectangleListRegionType;
    // The renderer's own clip types only, so the type alone tells them apart (cheaper than a dynamic_cast).
    if (state.clip == nullptr || typeid (*state.clip) != typeid (RectangleListRegion))
        return nullptr;
    return &static_cast<const RectangleListRegion&> (*state.clip).clip;
}
} // namespace nodewharf::ui
