/*
 * Runs eleven effect kinds while bypassed and compares their outputs with their inputs on the same
 * sample. A table gives the rule for each kind, and the loops build a fresh rig for each kind with
 * R open and with R patched, so no state carries over. The comparison is exact, so a bypass that
 * scales the signal or delays it by one sample fails.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "engine/support/EffectRig.h"

namespace nodewharf
{
namespace
{
using test::EffectRig;

TEST (EffectBypass, ABypassedEffectPassesItsInputAndAFollowerFallsSilent)
{
    struct BypassCase
    {
        Kind k;
        /** Outputs L and R carry inputs L and R; otherwise every output is 0. */
        bool passes;
    };
    const BypassCase cases[] = {
        { kind::tapEcho, true },   { kind::waveshaper, true },    { kind::phaser, true },
        { kind::decimator, true }, { kind::ringModulator, true }, { kind::envelopeFollower, false },
        { kind::flanger, true },   { kind::diode, true },         { kind::bbdEcho, true },
        { kind::chorus, true },    { kind::granularFx, true },
    };
    for (const auto& c : cases)
        for (const bool rightPatched : { false, true })
        {
            SCOPED_TRACE (testing::Message()
                          << "kind " << c.k << (rightPatched ? ", R patched" : ", R open"));
            EffectRig rig (c.k, 300.0f, 0.5f);
            rig.patch.module (rig.effect).bypassed = true;
            // Added in both runs but cabled in only one. As a source of its own, it exposes a
            // right output that merely copies L.
            const auto right = rig.addLfo (700.0f);
            if (rightPatched)
                rig.patch.connect (right, lfoModule::mix, rig.effect, 1);
            rig.start();
            for (int i = 0; i < 256; ++i)
            {
                rig.step();
                const auto inL = rig.value (rig.source);
                const auto inR = rightPatched ? rig.value (right) : inL;
                const auto& out = rig.entry (rig.effect).outputValue;
                ASSERT_EQ (out[0], c.passes ? inL : 0.0f) << i;
                ASSERT_EQ (out[1], c.passes ? inR : 0.0f) << i;
                if (! c.passes)
                {
                    ASSERT_EQ (out[2] + out[3], 0.0f) << i;
                }
            }
        }
}
} // namespace
} // namespace nodewharf
