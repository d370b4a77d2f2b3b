#pragma once

#include "PatchTestHelpers.h"
#include "document/PatchDocument.h"

#include <gtest/gtest.h>

namespace juce
{
// The test binaries build JUCE without modal loops, so runDispatchLoopUntil does not exist; this is the
// step it would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf
{
/** Delivers every message posted to the message thread so far. */
inline void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A document on a clock the test sets, with counters of what it told its listener and callback. */
class DocumentTest : public ::testing::Test
{
protected:
    double now = 1000.0;
    PatchDocument document { [this] { return now; } };

    int listenerCalls = 0;
    int callbackCalls = 0;
    std::optional<SnapshotMorph> lastMorph;

    /** Loads a patch as a fresh document state, with both histories emptied. */
    void load (Patch patch)
    {
        DocumentState loaded;
        loaded.patch = std::move (patch);
        document.replaceState (std::move (loaded), true);
    }

    void listen()
    {
        document.setPatchListener (
            [this] (const Patch&, const std::optional<SnapshotMorph>& morph)
            {
                ++listenerCalls;
                lastMorph = morph;
            });
        document.setChangeCallback ([this] { ++callbackCalls; });
        listenerCalls = 0;
    }

    /** One edit of one parameter value. */
    void setValue (int32_t moduleId, size_t index, float value, int changeFlags = 1, int mergeKey = 0)
    {
        document.edit ([=] (DocumentState& s) { findModuleById (s.patch, moduleId)->values[index] = value; },
                       changeFlags, mergeKey);
    }

    ModuleRecord module (int32_t id) const { return *findModuleById (document.copyState().patch, id); }

    /** Undoes until nothing is left; the number of steps taken. */
    int undoAll()
    {
        int steps = 0;
        while (document.canUndo())
        {
            document.undo();
            ++steps;
        }
        return steps;
    }
};
} // namespace nodewharf
