/*
 * Checks which modules end up in the table of what the canvas shows. Each test builds a document
 * state, computes the table for a 1000 by 700 screen and looks at the entries by module id. A
 * module gets in by being on screen or by feeding a socket that is shown, and an entry tells these
 * apart by its visible parts and its socket mask.
 */
#include "canvas/VisibleModules.h"

#include "CanvasTestPatches.h"
#include "document/ModuleGeometry.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
const juce::Rectangle<float> screen (0.0f, 0.0f, 1000.0f, 700.0f);

const VisibleModule* entryOf (const VisibleModuleTable& table, int32_t id)
{
    // The fields are atomic, hence the load(). The result is null when no entry has the id.
    for (const auto& entry : table)
        if (entry.moduleId.load() == id)
            return &entry;
    return nullptr;
}

TEST (VisibleModules, OnlyModulesOnScreenAndTheOutputsFeedingShownSockets)
{
    DocumentState state;
    addModule (state.patch, kind::filter, 5);                     // on screen
    addModule (state.patch, kind::oscillator, 3).x = 5000.0f;     // off screen, feeds module 5
    addModule (state.patch, kind::oscillator, 9).bypassed = true; // on screen but bypassed
    connect (state.patch, 3, 1, 5, 0);
    connect (state.patch, 9, 0, 3, 0); // into an input off screen
    state.panX = state.panY = 0.0f;

    const auto table = computeVisibleModules (state, ViewTransform::of (state), screen, true);

    const auto* filter = entryOf (table, 5);
    ASSERT_NE (filter, nullptr);
    EXPECT_EQ (filter->visibleParts.load(), visiblePart::body | visiblePart::responseGraph);
    EXPECT_EQ (filter->socketMask.load(), 0u);

    const auto* source = entryOf (table, 3);
    ASSERT_NE (source, nullptr);
    EXPECT_EQ (source->visibleParts.load(), 0);
    // Bit n stands for output n: the cable leaves output 1, so the mask is 2. The module itself is
    // off screen and has no visible parts.
    EXPECT_EQ (source->socketMask.load(), 1u << 1);

    // Bypassed, and its only cable ends at a module off screen, so neither reason to be listed
    // applies.
    EXPECT_EQ (entryOf (table, 9), nullptr);

    // Sorted by id, empty entries first.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LE (table[i - 1].moduleId.load(), table[i].moduleId.load());
}

TEST (VisibleModules, NotShowingPublishesAnEmptyTable)
{
    DocumentState state;
    state.patch = test::makeFilterGridPatch (8);
    EXPECT_EQ (computeVisibleModules (state, ViewTransform::of (state), screen, false),
               VisibleModuleTable {});
    // Shows that the patch does fill a table, so the empty one above comes from the last argument.
    EXPECT_NE (computeVisibleModules (state, ViewTransform::of (state), screen, true), VisibleModuleTable {});
}

TEST (VisibleModules, TakesAtMostOneEntryPerSlot)
{
    DocumentState state;
    state.patch = test::makeFilterGridPatch (200, 20);
    // The small zoom brings far more of the grid onto the screen than at full size; entries must
    // still stop at id 128.
    state.zoom = 0.1f;
    const auto table = computeVisibleModules (state, ViewTransform::of (state), screen, true);
    for (const auto& entry : table)
        EXPECT_LE (entry.moduleId.load(), 128);
}
} // namespace
} // namespace nodewharf
