#include "document/GroupGeometry.h"

namespace nodewharf
{
juce::Rectangle<float> groupFrame (const ModuleGroup& group)
{
    return { group.x, group.y, group.width, group.height };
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
