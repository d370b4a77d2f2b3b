#pragma once

#include "document/GraphComparison.h"
#include "document/PatchDocument.h"

#include <gtest/gtest.h>

namespace nodewharf
{
/** The two states hold the same modules (everything the engine reads, their layout, locks, MIDI mappings
    and, when asked, instance tokens), cables, groups, macros' targets and view. */
inline void expectSameState (const DocumentState& a, const DocumentState& b, bool compareTokens = true)
{
    ASSERT_EQ (a.patch.modules.size(), b.patch.modules.size());
    for (size_t i = 0; i < a.patch.modules.size(); ++i)
    {
        const auto &x = a.patch.modules[i], &y = b.patch.modules[i];
        SCOPED_TRACE ("module " + std::to_string (x.id));
        EXPECT_TRUE (moduleRecordsEqual (x, y));
        EXPECT_EQ (x.id, y.id);
        EXPECT_EQ (x.x, y.x);
        EXPECT_EQ (x.y, y.y);
        EXPECT_EQ (x.customLabel, y.customLabel);
        EXPECT_EQ (x.minimized, y.minimized);
        EXPECT_EQ (x.extraInputs, y.extraInputs);
        EXPECT_EQ (x.locked, y.locked);
        EXPECT_EQ (x.midiCC, y.midiCC);
        if (compareTokens)
        {
            EXPECT_EQ (x.instanceToken, y.instanceToken);
        }
    }
    EXPECT_EQ (a.patch.cables, b.patch.cables);

    ASSERT_EQ (a.patch.groups.size(), b.patch.groups.size());
    for (size_t i = 0; i < a.patch.groups.size(); ++i)
    {
        const auto &g = a.patch.groups[i], &h = b.patch.groups[i];
        EXPECT_EQ (g.id, h.id);
        EXPECT_EQ (g.members, h.members);
        EXPECT_EQ (juce::Rectangle<float> (g.x, g.y, g.width, g.height),
                   juce::Rectangle<float> (h.x, h.y, h.width, h.height));
        EXPECT_EQ (g.title, h.title);
        EXPECT_EQ (g.colour, h.colour);
    }
    for (size_t slot = 0; slot < a.patch.macros.size(); ++slot)
        EXPECT_EQ (a.patch.macros[slot].targets, b.patch.macros[slot].targets);
    EXPECT_EQ (a.panX, b.panX);
    EXPECT_EQ (a.panY, b.panY);
    EXPECT_EQ (a.zoom, b.zoom);
}

/** Runs `change` on a document without history and checks that it made exactly one undo step, that undo
    brings back the state before it exactly and that redo brings back the change (re-added modules are new
    instances, so their tokens are not compared). Leaves the change applied; returns what `change` returned. */
template <typename Change>
auto expectOneUndoStep (PatchDocument& document, Change&& change)
{
    EXPECT_FALSE (document.canUndo()) << "the check needs a document without history";
    const auto before = document.copyState();
    const auto result = change();
    const auto after = document.copyState();

    EXPECT_TRUE (document.canUndo()) << "no undo step";
    document.undo();
    EXPECT_FALSE (document.canUndo()) << "more than one undo step";
    expectSameState (document.copyState(), before);
    document.redo();
    expectSameState (document.copyState(), after, false);
    return result;
}

/** Runs `change` and checks that it changed nothing and left no undo step. Returns what `change` returned. */
template <typename Change>
auto expectNoEdit (PatchDocument& document, Change&& change)
{
    const auto before = document.copyState();
    const auto revision = document.getStateRevision();
    const bool couldUndo = document.canUndo();
    const auto result = change();
    EXPECT_EQ (document.getStateRevision(), revision) << "the state changed";
    EXPECT_EQ (document.canUndo(), couldUndo);
    expectSameState (document.copyState(), before);
    return result;
}
} // namespace nodewharf
