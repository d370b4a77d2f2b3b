#pragma once

#include "canvas/CableGeometry.h"
#include "document/Patch.h"

#include <vector>

namespace nodewharf
{
/** What the canvas draws of a saved group dragged over it, read from its file off the message thread.
    Message thread. */
struct SavedGroupPreview
{
    /** The group as read, without the cables into hidden inputs. */
    Patch patch;
    /** `boundsOfModuleRecords` of `patch`, canvas units. */
    juce::Rectangle<float> bounds;
    /** One per cable of `patch`, in order. */
    std::vector<CableGeometry> cables;
    bool loaded = false;
};

} // namespace nodewharf
