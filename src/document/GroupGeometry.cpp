#include "document/GroupGeometry.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

#include <algorithm>

namespace nodewharf
{
juce::Rectangle<float> groupFrame (const ModuleGroup& group)
{
    return { group.x, group.y, group.width, group.height };
}

juce::Rectangle<float> memberRectangle (const ModuleRecord& module)
{
    const auto size = getModuleStoredSize (module);
    const auto scale = moduleScaleForKind (module.kind);
    return { module.x, module.y, size.width * scale, size.height * scale };
}

juce::Rectangle<float> memberFrame (juce::Rectangle<float> r, bool titled)
{
    const auto band = titled ? groupTitleBand : 0.0f;
    return { r.getX() - groupMargin, r.getY() - groupMargin - band,
             std::max (r.getWidth() + 2.0f * groupMargin, 0.0f),
             std::max (r.getHeight() + 2.0f * groupMargin, 0.0f) + band };
}

bool liesInsideArea (juce::Rectangle<float> r, juce::Rectangle<float> area)
{
    return r.getX() >= area.getX() - groupHoldTolerance && r.getY() >= area.getY() - groupHoldTolerance
           && r.getRight() <= area.getRight() + groupHoldTolerance
           && r.getBottom() <= area.getBottom() + groupHoldTolerance;
}

juce::Rectangle<float> contentAreaOfFrame (const ModuleGroup& group, juce::Rectangle<float> frame)
{
    ModuleGroup framed;
    framed.title = group.title;
    framed.x = frame.getX();
    framed.y = frame.getY();
    framed.width = frame.getWidth();
    framed.height = frame.getHeight();
    return framed.getContentArea();
}
} // namespace nodewharf
