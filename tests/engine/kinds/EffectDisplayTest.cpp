/*
 * Checks the values that a playing effect hands to the editor. Each case sets up a rig, lists its
 * module as visible, marks the editor open and only then starts the engine; it renders some blocks
 * and reads one frame back through the display exchange. The functions in the table hold what
 * differs between the kinds, and the loop holds what they share.
 */
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "engine/support/EffectRig.h"

#include <functional>

namespace nodewharf
{
namespace
{
using test::EffectRig;

TEST (EffectDisplay, AShownEffectPublishesWhatItsFaceDraws)
{
    struct DisplayCase
    {
        const char* what;
        Kind k;
        // Runs before the rig starts, so the settings hold from the first sample. An empty
        // function keeps the values the rig came with.
        std::function<void (EffectRig&)> set;
        std::function<void (const DisplayFrame&)> check;
    };
    // The patch plays at 120 beats per minute; division 8 is a quarter note.
    const DisplayCase cases[] = {
        { "tap echo: its time and tail", kind::tapEcho, [] (EffectRig&) {},
          [] (const DisplayFrame& f)
          {
              EXPECT_FLOAT_EQ (f.displayValues[tapEchoModule::timeShown], 0.375f);
              EXPECT_FLOAT_EQ (f.displayScalars[tapEchoModule::tailReadout], 0.3f);
          } },
        { "synced phaser: the division instead of the rate", kind::phaser,
          [] (EffectRig& rig)
          {
              rig.param (phaserModule::sync) = 1.0f;
              rig.param (phaserModule::division) = 8.0f;
          },
          [] (const DisplayFrame& f) { EXPECT_EQ (f.displayValues[phaserModule::rateShown], 8.0f); } },
        { "BBD echo: its time in ms", kind::bbdEcho, [] (EffectRig&) {},
          [] (const DisplayFrame& f)
          { EXPECT_FLOAT_EQ (f.displayValues[bbdEchoModule::timeShown], 300.0f); } },
        { "decimator: bits and its level histories", kind::decimator, [] (EffectRig&) {},
          [] (const DisplayFrame& f)
          {
              EXPECT_EQ (f.displayValues[decimatorModule::bitsShown], 10.0f);
              EXPECT_GT (f.historyA[0], 0.0f);
              EXPECT_GT (f.historyB[0], 0.0f);
          } },
        { "ring modulator: its carrier's phase and no CARRIER cable", kind::ringModulator, [] (EffectRig&) {},
          [] (const DisplayFrame& f)
          {
              EXPECT_EQ (f.displayScalars[ringModulatorModule::carrierPatchedReadout], 0.0f);
              EXPECT_GT (f.phaseValue, 0.0f);
          } },
        { "driven diode: its conduction as reduction", kind::diode,
          [] (EffectRig& rig) { rig.param (diodeModule::drive) = 24.0f; },
          [] (const DisplayFrame& f)
          {
              EXPECT_LT (f.reductionValue, 1.0f);
              EXPECT_GE (f.reductionValue, 0.0f);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (c.k, 300.0f, 0.5f);
        c.set (rig);
        auto& exchange = rig.harness.withExchange();
        std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
        visible[0] = { rig.effect, 0x3FF, ~0ull };
        exchange.writeVisibleModules (visible);
        exchange.editorOpen.store (true);
        rig.start();
        // Twenty blocks of 256 make 5120 samples, which gives the histories and the carrier's
        // phase time to leave zero.
        for (int block = 0; block < 20; ++block)
            rig.harness.render (rig.engine, 256);
        DisplayFrame frame;
        int slot = 0;
        // The slot is looked up by module id rather than assumed. The bound is tested before the
        // slot is read, so a search without a match ends at slotCount, and the assertion below
        // then stops the test before readFrame() gets that index.
        while (slot < EngineDisplayExchange::slotCount && exchange.slots[slot].moduleId.load() != rig.effect)
            ++slot;
        ASSERT_LT (slot, EngineDisplayExchange::slotCount);
        ASSERT_TRUE (exchange.readFrame (slot, frame));
        c.check (frame);
    }
}
} // namespace
} // namespace nodewharf
