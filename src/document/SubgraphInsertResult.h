#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace nodewharf
{
/** What an insertion of a subgraph (paste, saved group, duplicate) answers. On a refusal both lists are
    empty. */
struct SubgraphInsertResult
{
    /** Empty on success, else the user-facing text of the refusal. */
    juce::String error;
    /** The new module ids, in the subgraph's module order. */
    std::vector<int32_t> moduleIds;
    /** The patch's macro slots that took the subgraph's macros, in the subgraph's slot order. */
    std::vector<int32_t> macroSlots;
    /** Refused only for lack of free macro slots; the caller may offer the insertion without macros. */
    bool tooFewMacroSlots = false;
};
} // namespace nodewharf
