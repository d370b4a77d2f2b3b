/*
 * Checks that `update` names the host modules whose status text differs from the one at the call
 * before. One `HostStatusTexts` serves all calls, so their order matters.
 */
#include "canvas/display/HostStatusTexts.h"
#include "document/DefaultPatches.h"
#include "engine/graph/CompensationStatus.h"

#include <gtest/gtest.h>

namespace nodewharf
{
TEST (HostStatusTexts, AHostIsRepaintedOnlyWhenWhatItShowsChanges)
{
    // The oscillator, id 1, must not turn up in any result.
    const std::vector<ModuleRecord> modules { makeModuleRecord (kind::oscillator, 1, {}),
                                              makeModuleRecord (kind::host, 2, {}),
                                              makeModuleRecord (kind::host, 3, {}) };
    HostStatusTexts texts;
    CompensationStatus status;
    using Ids = std::vector<int32_t>;
    EXPECT_EQ (texts.update (modules, status, 48000.0, true), (Ids { 2, 3 })) << "first shown";
    EXPECT_EQ (texts.update (modules, status, 48000.0, true), Ids {});

    status.state = 2;
    status.feedbackModuleIds[0] = 3;
    EXPECT_EQ (texts.update (modules, status, 48000.0, true), (Ids { 2, 3 }));
    EXPECT_EQ (texts.update (modules, status, 48000.0, false), (Ids { 2, 3 })) << "compensation switched off";
    // The sample rate matters for converting a latency; with none, doubling it leaves the text
    // unchanged.
    EXPECT_EQ (texts.update (modules, status, 96000.0, false), Ids {})
        << "a rack without latency reads alike";
}
} // namespace nodewharf
