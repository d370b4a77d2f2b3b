#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace nodewharf
{
class PatchCanvas;

/** What a late menu action checks before it acts: the canvas still there, the document's generation
    unchanged, and every module it names still the same instance. A preset load or an undo across a
    replacement raises the generation; a module removed and another added under its id gets a new instance
    token, so neither lets the action through. Message thread. */
struct ModuleGuardedAction
{
    juce::Component::SafePointer<juce::Component> canvas;
    /** Module id and the instance token it had, in the order given; token 0 for an id that was absent. */
    std::vector<std::pair<int32_t, uint64_t>> modules;
    int64_t documentGeneration = 0;

    /** The canvas behind the safe pointer, or null. */
    PatchCanvas* getCanvas() const;
    /** The canvas when it is alive, its document's generation is the captured one and every captured module
        is in the document's live state with its token; null otherwise. Takes the document lock per module. */
    PatchCanvas* resolveCanvas() const;
};
} // namespace nodewharf
