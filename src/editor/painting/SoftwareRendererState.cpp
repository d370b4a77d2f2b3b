#include "editor/painting/SoftwareRendererState.h"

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
        auto* software = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);
        return software == nullptr ? nullptr : &(software->*(&SoftwareRendererAccess::stack));
    }
};
} // namespace

SoftwareRendererStack* softwareRendererStack (juce::LowLevelGraphicsContext& context)
{
    return SoftwareRendererAccess::stackOf (context);
}
} // namespace nodewharf::ui
