/*
 * Converts between a group's frame fields and rectangles, and works out content areas for frames
 * not yet applied.
 */
#include "document/GroupGeometry.h"

namespace nodewharf
{
juce::Rectangle<float> groupFrame (const ModuleGroup& group)
{
    return { group.x, group.y, group.width, group.height };
}

void setGroupFrame (ModuleGroup& group, juce::Rectangle<float> frame)
{
    group.x = frame.getX();
    group.y = frame.getY();
    group.width = frame.getWidth();
    group.height = frame.getHeight();
}

juce::Rectangle<float> contentAreaOfFrame (const ModuleGroup& group, juce::Rectangle<float> frame)
{
    // A temporary group lets getContentArea do the sum without changing the real group.
    ModuleGroup framed;
    framed.title = group.title;
    setGroupFrame (framed, frame);
    return framed.getContentArea();
}
} // namespace nodewharf
