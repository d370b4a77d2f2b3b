#pragma once

#include "DocumentStateExpect.h"
#include "DocumentTestHelpers.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace nodewharf
{
/** A document test whose edits are checked against the history: an edit is one undo step that undo and redo
    take back and forth exactly, and a refused edit leaves no trace. The listener counts from the start. */
class EditTest : public DocumentTest
{
    // Runs `check` on `change` and answers what `change` answered.
    template <typename Change, typename Check>
    static auto runChecked (Change& change, Check&& check)
    {
        using Result = std::invoke_result_t<Change&>;
        if constexpr (std::is_void_v<Result>)
        {
            check ([&] { change(); });
        }
        else
        {
            std::optional<Result> result;
            check ([&] { result.emplace (change()); });
            return std::move (*result);
        }
    }

protected:
    /** For `expectOneUndoStep`: any change flags will do. */
    static constexpr int anyChangeFlags = -1;

    EditTest() { listen(); }

    /** Runs `change`, which must make exactly one edit, recorded as one undo step, that changes the state;
        with `changeFlags` 0 or 1 the engine must be told of it exactly when they are not 0. Undo must then
        give back the state before it and redo the state after it. Modules that come back are new instances,
        so instance tokens count only for the modules that the edit kept, and step revisions not at all.
        Leaves the document as the change left it; answers what `change` answered. */
    template <typename Change>
    auto expectOneUndoStep (Change&& change, int changeFlags = anyChangeFlags)
    {
        return runChecked (change,
                           [&] (const std::function<void()>& run) { checkOneUndoStep (run, changeFlags); });
    }

    /** Runs `change`, which must leave the document alone: no edit, no notification, no undo step and exactly
        the same state. Answers what `change` answered. */
    template <typename Change>
    auto expectNoEdit (Change&& change)
    {
        return runChecked (change, [&] (const std::function<void()>& run) { checkNoEdit (run); });
    }

    /** Loads `start` with empty histories, runs `change` through `expectOneUndoStep` and answers the patch
        after the change. */
    Patch editWithOneUndoStep (Patch start, const std::function<void()>& change)
    {
        load (std::move (start));
        expectOneUndoStep (change);
        return document.copyState().patch;
    }

    std::vector<CableRecord> cables() const { return document.copyState().patch.cables; }

private:
    void checkOneUndoStep (const std::function<void()>& change, int changeFlags)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        const auto calls = listenerCalls;

        change();
        const auto after = document.copyState();
        ASSERT_EQ (document.getStateRevision(), revision + 1) << "not exactly one edit";
        if (changeFlags != anyChangeFlags)
        {
            EXPECT_EQ (listenerCalls - calls, changeFlags != 0 ? 1 : 0) << "change flags";
        }
        EXPECT_FALSE (sameState (before, after, StateComparison::withoutRenewedIds))
            << "the edit changed nothing";
        // A module the edit left alone stays the same instance.
        for (const auto& module : before.patch.modules)
            if (const auto* edited = findModuleById (after.patch, module.id);
                edited != nullptr && sameModule (module, *edited, StateComparison::withoutRenewedIds))
            {
                EXPECT_EQ (edited->instanceToken, module.instanceToken)
                    << "the edit renewed module " << module.id;
            }

        ASSERT_TRUE (document.canUndo());
        document.undo();
        const auto undone = document.copyState();
        EXPECT_TRUE (sameState (undone, before, StateComparison::withoutRenewedIds)) << "after undo";
        // Undo gives back every instance that the edit kept; the others come back new.
        for (const auto& module : after.patch.modules)
        {
            const auto* old = findModuleById (before.patch, module.id);
            const auto* restored = findModuleById (undone.patch, module.id);
            if (old != nullptr && old->instanceToken == module.instanceToken && restored != nullptr)
            {
                EXPECT_EQ (restored->instanceToken, module.instanceToken)
                    << "undo renewed module " << module.id;
            }
        }
        EXPECT_EQ (document.canUndo(), hadHistory) << "more than one undo step";

        ASSERT_TRUE (document.canRedo());
        document.redo();
        EXPECT_TRUE (sameState (document.copyState(), after, StateComparison::withoutRenewedIds))
            << "after redo";
    }

    void checkNoEdit (const std::function<void()>& change)
    {
        const bool hadHistory = document.canUndo();
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        const auto calls = listenerCalls;

        change();
        EXPECT_EQ (document.getStateRevision(), revision) << "an edit was made";
        EXPECT_EQ (listenerCalls, calls) << "the engine was told of a change";
        EXPECT_EQ (document.canUndo(), hadHistory);
        EXPECT_TRUE (sameState (document.copyState(), before));
    }
};
} // namespace nodewharf
