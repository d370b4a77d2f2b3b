/*
 * Builds small patches by hand, compiles each one through GraphEngine, rebuilds a RenderStepTable
 * from the compiled graph and checks which modules land in segments marked samplewise. Each case's
 * build function wires the patch and also fills in the ids it expects inside a loop, since the ids
 * are known only once the modules are added. The segments must also partition the steps, without a
 * gap or an overlap.
 */
#include "engine/render/RenderSteps.h"

#include "engine/graph/GraphEngine.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace nodewharf
{
namespace
{
/** The ids of the modules the table evaluates sample by sample. */
std::set<int32_t> samplewiseModules (const RenderStepTable& table)
{
    std::set<int32_t> ids;
    for (size_t s = 0; s < table.segmentCount; ++s)
    {
        const auto& segment = table.segments[s];
        // stepEnd is exclusive: a segment from 2 to 4 contributes steps 2 and 3. Steps that share
        // a moduleId collapse into one entry of the set.
        for (auto r = segment.stepBegin; r < segment.stepEnd; ++r)
            if (segment.samplewise)
                ids.insert (table.steps[r].record->moduleId);
    }
    return ids;
}

// Records outside every loop are evaluated record by record over a sub-block; a loop (a feedback cable, a
// feedback delay and what feeds it) and whatever is evaluated between its ends sample by sample.
TEST (RenderSteps, OnlyLoopsAreEvaluatedSampleBySample)
{
    struct Case
    {
        const char* what;
        std::function<void (test::NamedPatch&, std::set<int32_t>& looped)> build;
    };
    const Case cases[] = {
        { "a chain without loops",
          [] (test::NamedPatch& p, std::set<int32_t>&)
          {
              const auto lfo = p.add (kind::lfo);
              const auto oscillator = p.add (kind::oscillator);
              const auto output = p.add (kind::output);
              p.connect (lfo, "MIX", oscillator, "FM");
              p.connect (oscillator, "OUT", output, "L");
          } },
        { "a feedback cable ties its source, its reader and what lies between",
          [] (test::NamedPatch& p, std::set<int32_t>& looped)
          {
              const auto lfo = p.add (kind::lfo);
              const auto oscillator = p.add (kind::oscillator);
              const auto filter = p.add (kind::filter);
              const auto output = p.add (kind::output);
              p.connect (lfo, "MIX", oscillator, "PWM");
              p.connect (oscillator, "OUT", filter, "L");
              p.connect (filter, "L", oscillator, "FM", true);
              p.connect (filter, "L", output, "L");
              // The lfo only feeds the loop and the output only listens to it, so neither belongs
              // to the expected set.
              looped = { oscillator, filter };
          } },
        { "a feedback delay with the modules that feed it",
          [] (test::NamedPatch& p, std::set<int32_t>& looped)
          {
              const auto oscillator = p.add (kind::oscillator);
              const auto mixer = p.add (kind::mixer);
              const auto delay = p.add (kind::feedbackDelay);
              const auto output = p.add (kind::output);
              p.connect (oscillator, "OUT", mixer, "A");
              p.connect (delay, "L", mixer, "B");
              // No cable carries the feedback flag here; the cycle from mixer to delay and back
              // closes through the delay module itself.
              p.connect (mixer, "OUT", delay, "L");
              p.connect (mixer, "OUT", output, "L");
              looped = { mixer, delay };
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::NamedPatch p;
        std::set<int32_t> looped;
        c.build (p, looped);

        GraphEngine engine;
        engine.prepareLocked (48000.0, p.patch.patch);
        auto* graph = const_cast<CompiledGraph*> (engine.getLatestGraph());
        // The graph is dereferenced just below, so a missing one has to end the test here.
        ASSERT_NE (graph, nullptr);
        auto table = std::make_unique<RenderStepTable>();
        table->rebuild (*graph);

        // This flag speaks for the whole table and stays false even in the two cases where a
        // segment is samplewise.
        EXPECT_FALSE (table->samplewise);
        EXPECT_EQ (samplewiseModules (*table), looped);
        size_t covered = 0;
        for (size_t s = 0; s < table->segmentCount; ++s)
        {
            EXPECT_EQ (table->segments[s].stepBegin, covered) << "segments follow each other";
            covered = table->segments[s].stepEnd;
        }
        // Catches steps left over after the last segment, which the check inside the loop can't
        // see.
        EXPECT_EQ (covered, table->count);
    }
}
} // namespace
} // namespace nodewharf
