#pragma once

#include "DocumentStateExpect.h"
#include "DocumentTestHelpers.h"

namespace nodewharf
{
/** A document fixture with the history checks that every edit family shares. */
class EditTest : public DocumentTest
{
protected:
    /** Runs `change`, which must make an edit recorded as exactly one undo step: undo brings back the state
        before it, redo the state after it. Instance tokens and step revisions, which the document derives
        again after a graph change, are not compared. Leaves the document as the change left it. */
    void expectOneUndoStep (const std::function<void()>& change)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        change();
        const auto after = document.copyState();
        EXPECT_NE (document.getStateRevision(), revision) << "no edit was made";

        ASSERT_TRUE (document.canUndo());
        document.undo();
        {
            SCOPED_TRACE ("after undo");
            expectSameState (document.copyState(), before);
        }
        EXPECT_EQ (document.canUndo(), hadHistory) << "more than one undo step";

        ASSERT_TRUE (document.canRedo());
        document.redo();
        SCOPED_TRACE ("after redo");
        expectSameState (document.copyState(), after);
    }

    /** Runs `change`, which must leave the document alone: no notification, no undo step, the same state. */
    void expectNoEdit (const std::function<void()>& change)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        change();
        EXPECT_EQ (document.getStateRevision(), revision) << "the document was told of a change";
        EXPECT_EQ (document.canUndo(), hadHistory);
        expectSameState (document.copyState(), before);
    }

    std::vector<CableRecord> cables() const { return document.copyState().patch.cables; }
};
} // namespace nodewharf
