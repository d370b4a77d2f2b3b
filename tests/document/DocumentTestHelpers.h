#pragma once

#include "PatchTestHelpers.h"
#include "document/GraphComparison.h"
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

/** Expects two patches to hold the same modules (engine values and layout), cables, groups, macros and
    performance sources. Instance tokens are not compared: a module restored by undo is a new instance. */
inline void expectSamePatch (const Patch& expected, const Patch& actual)
{
    ASSERT_EQ (actual.modules.size(), expected.modules.size());
    for (size_t i = 0; i < expected.modules.size(); ++i)
    {
        const auto& e = expected.modules[i];
        const auto& a = actual.modules[i];
        SCOPED_TRACE ("module " + std::to_string (e.id));
        EXPECT_TRUE (moduleRecordsEqual (e, a));
        EXPECT_EQ (a.x, e.x);
        EXPECT_EQ (a.y, e.y);
        EXPECT_EQ (a.minimized, e.minimized);
        EXPECT_EQ (a.visualizerGraphOnly, e.visualizerGraphOnly);
        EXPECT_EQ (a.customLabel, e.customLabel);
        EXPECT_EQ (a.extraInputs, e.extraInputs);
        EXPECT_EQ (a.locked, e.locked);
        EXPECT_EQ (a.midiCC, e.midiCC);
    }
    EXPECT_EQ (actual.cables, expected.cables);

    ASSERT_EQ (actual.groups.size(), expected.groups.size());
    for (size_t i = 0; i < expected.groups.size(); ++i)
    {
        const auto& e = expected.groups[i];
        const auto& a = actual.groups[i];
        SCOPED_TRACE ("group " + std::to_string (e.id));
        EXPECT_EQ (a.id, e.id);
        EXPECT_EQ (a.members, e.members);
        EXPECT_EQ (juce::Rectangle<float> (a.x, a.y, a.width, a.height),
                   juce::Rectangle<float> (e.x, e.y, e.width, e.height));
        EXPECT_EQ (a.title, e.title);
        EXPECT_EQ (a.colour, e.colour);
    }

    for (size_t slot = 0; slot < expected.macros.size(); ++slot)
    {
        SCOPED_TRACE ("macro " + std::to_string (slot));
        EXPECT_EQ (actual.macros[slot].targets, expected.macros[slot].targets);
        EXPECT_EQ (actual.macros[slot].value, expected.macros[slot].value);
        EXPECT_EQ (actual.macros[slot].name, expected.macros[slot].name);
    }
    EXPECT_EQ (actual.macroMidiCC, expected.macroMidiCC);
    EXPECT_EQ (actual.initialEmptyMacro, expected.initialEmptyMacro);

    ASSERT_EQ (actual.performanceElements.size(), expected.performanceElements.size());
    for (size_t i = 0; i < expected.performanceElements.size(); ++i)
    {
        const auto& e = expected.performanceElements[i];
        const auto& a = actual.performanceElements[i];
        EXPECT_EQ (a.sourceModule, e.sourceModule);
        EXPECT_EQ (a.sourcePort, e.sourcePort);
        EXPECT_EQ (a.sourceRightPort, e.sourceRightPort);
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

    /** Loads `start`, runs `change`, and expects it to have made exactly one undo step, whose undo gives
        back the loaded patch and whose redo the changed one. Answers the patch after the change. */
    Patch editWithOneUndoStep (Patch start, const std::function<void()>& change)
    {
        load (std::move (start));
        const auto before = document.copyState().patch;

        change();
        const auto after = document.copyState().patch;
        EXPECT_TRUE (document.canUndo()) << "the edit recorded no undo step";

        document.undo();
        EXPECT_FALSE (document.canUndo()) << "the edit recorded more than one undo step";
        expectSamePatch (before, document.copyState().patch);

        document.redo();
        expectSamePatch (after, document.copyState().patch);
        return after;
    }

    /** Runs `change` and expects it to have left the state and the history alone. */
    void expectNoEdit (const std::function<void()>& change)
    {
        const auto revision = document.getStateRevision();
        const bool couldUndo = document.canUndo();
        change();
        EXPECT_EQ (document.getStateRevision(), revision) << "the request made an edit";
        EXPECT_EQ (document.canUndo(), couldUndo);
    }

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
