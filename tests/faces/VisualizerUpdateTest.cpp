/*
 * Checks how a VisualizerState changes from tick to tick: when the phase advances, when history
 * and spectrogram start again, and what hold freezes. Some tests call updateVisualizerState() or
 * paintVisualizer() directly on a state of their own; the others let a PlayingVisualizer run audio
 * and ticks and then read its state or compare painted images. The state carries everything from
 * one call to the next, so the order of the calls is part of each test.
 */
#include "faces/VisualizerUpdate.h"

#include "document/DefaultPatches.h"
#include "faces/VisualizerPathModes.h"
#include "faces/support/PlayingVisualizer.h"

namespace nodewharf
{
namespace
{
/** Columns of the spectrogram that hold a lit pixel. */
int litColumns (const VisualizerState& state)
{
    // A state that has not yet got a spectrogram image counts as having no lit columns.
    if (! state.spectrogram.isValid())
        return 0;
    int count = 0;
    for (int x = 0; x < state.spectrogram.getWidth(); ++x)
        for (int y = 0; y < state.spectrogram.getHeight(); ++y)
            if (state.spectrogram.getPixelAt (x, y).getBrightness() > 0.05f)
            {
                // One lit pixel is enough; leaving the inner loop here keeps a column from being
                // counted twice.
                ++count;
                break;
            }
    return count;
}
} // namespace

TEST (VisualizerUpdate, ThePhaseMovesWithMotionOnlyWhileLiveAndPlaying)
{
    struct Case
    {
        const char* what;
        bool live, bypassed, held;
        double stepMs;
        double phase;
    };
    // Motion 2 phase units per second, two steps: the first only sets the clock.
    const Case cases[] = {
        { "live", true, false, false, 50.0, 0.1 },
        { "a long gap counts as 0.1 s", true, false, false, 400.0, 0.2 },
        { "not live", false, false, false, 50.0, 0.0 },
        { "bypassed", true, true, false, 50.0, 0.0 },
        { "held", true, false, true, 50.0, 0.0 },
    };
    // Nothing is written to the exchange, so the cases can share it. The state is created anew for
    // each case, since a clock left by an earlier case would turn the first update into a real
    // step.
    const auto exchange = std::make_unique<EngineDisplayExchange>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::visualizer, 4, {});
        module.values[visualizerModule::motion] = 2.0f;
        module.values[visualizerModule::mode] = 6.0f;
        module.values[visualizerModule::hold] = c.held ? 1.0f : 0.0f;
        module.bypassed = c.bypassed;
        VisualizerState state;
        updateVisualizerState (state, *exchange, module, 1, 1000.0, c.live);
        // The live case moves 2 x 0.05 s = 0.1. The 400 ms gap would give 0.8, but counted as 0.1
        // s it gives 0.2.
        updateVisualizerState (state, *exchange, module, 1, 1000.0 + c.stepMs, c.live);
        EXPECT_NEAR (state.phase, c.phase, 1.0e-9);
        EXPECT_EQ (state.hold, c.held);
    }
}

TEST (VisualizerUpdate, OtherPatchedInputsRestartTheHistoryAndClearTheSpectrogram)
{
    test::PlayingVisualizer viz (1000.0f, 0.5f);
    viz.param (visualizerModule::mode) = 5.0f;
    viz.play (10);
    EXPECT_EQ (litColumns (viz.state), 10);
    // A value planted by hand, so that the 0 expected after the tick proves a reset.
    viz.state.historyCount = 7;

    // Bit 0 stands for input A and bit 1 for B, so this adds B to the patched inputs.
    viz.mask = 0b11;
    viz.tick();
    EXPECT_EQ (viz.state.historyCount, 0);
    // The same tick clears the picture and then writes a column, hence 1 and neither 0 nor 11.
    EXPECT_EQ (viz.state.spectrogramColumn, 1);
    EXPECT_EQ (litColumns (viz.state), 1) << "only the column written since";

    // Painted, the spectrogram shows that one column at the right end of the plot.
    const auto image = viz.paint();
    const auto plot = getVisualizerPlot (5, viz.bounds()).area.toNearestInt();
    // The 4 pixels trimmed at the right hold the new column; left of them nothing bright may
    // remain of the first ten.
    EXPECT_EQ (test::countPixels (image, plot.withTrimmedRight (4),
                                  [] (juce::Colour c) { return c.getBrightness() > 0.5f; }),
               0);
}

TEST (VisualizerUpdate, HoldFreezesThePictureUntilReleased)
{
    test::PlayingVisualizer viz (1000.0f, 0.5f);
    viz.param (visualizerModule::mode) = 5.0f;
    viz.play (6);
    const auto running = viz.paint();

    viz.param (visualizerModule::hold) = 1.0f;
    viz.rig.apply();
    const int column = viz.state.spectrogramColumn, counter = viz.state.analysisCounter;
    const double phase = viz.state.phase;
    viz.run (6);
    EXPECT_EQ (viz.state.spectrogramColumn, column);
    EXPECT_EQ (viz.state.analysisCounter, counter);
    // Compared exactly: a held visualizer must not add even a small step to its phase.
    EXPECT_EQ (viz.state.phase, phase);
    EXPECT_EQ (test::differingPixels (viz.paint(), running), 0) << "held, the spectrogram stays";

    viz.param (visualizerModule::hold) = 0.0f;
    viz.rig.apply();
    viz.run (3);
    // Three ticks after the release give three columns. The six ticks spent on hold are not made
    // up for.
    EXPECT_EQ (viz.state.spectrogramColumn, column + 3);
    EXPECT_GT (test::differingPixels (viz.paint(), running), 0);
}

TEST (VisualizerUpdate, HeldTracesStayWhileNewOnesArrive)
{
    auto module = makeModuleRecord (kind::visualizer, 4, {});
    ModuleDisplaySnapshot first, second;
    first.moduleId = second.moduleId = module.id;
    for (int p = 0; p < 128; ++p)
    {
        first.traceA[(size_t) p] = std::sin ((float) p * 0.2f);
        second.traceA[(size_t) p] = 0.3f;
    }
    VisualizerState state;
    // The lambda captures `module` and `state` by reference, so it sees each change of hold, and
    // the traces kept by one paint are there for the next. The first paint has to come before hold
    // is set, as it supplies the picture to be held.
    const auto paint = [&] (const ModuleDisplaySnapshot& s)
    {
        return test::paintImage (600, 600,
                                 [&] (juce::Graphics& g) {
                                     paintVisualizer (g, test::PlayingVisualizer::bounds(), module, s, true,
                                                      1, &state, false, 1);
                                 });
    };
    const auto shown = paint (first);
    module.values[visualizerModule::hold] = 1.0f;
    EXPECT_EQ (test::differingPixels (paint (second), shown), 0);
    module.values[visualizerModule::hold] = 0.0f;
    EXPECT_GT (test::differingPixels (paint (second), shown), 0);
}

TEST (VisualizerUpdate, AnInputAloneOnBIsAnalysed)
{
    // With the editor open the engine feeds only the rings of patched inputs: B's ring carries the signal
    // while A's carries nothing.
    test::PlayingVisualizer viz (1000.0f, 0.5f);
    // Moves the rig's first cable to input B; the patch must therefore already contain one.
    viz.rig.patch.patch.cables.front().to.port = visualizerModule::channelInput (1);
    viz.param (visualizerModule::mode) = 4.0f;
    viz.mask = 0b10;
    auto& exchange = viz.rig.harness.withExchange();
    exchange.editorOpen = true;
    std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
    visible[0].moduleId = viz.module().id;
    // The input mask starts at bit 2, so B's bit becomes 8 and the whole value is 1 + 2 + 8 = 11.
    // It is published before the rig starts, so the engine finds it from the beginning.
    visible[0].visibleParts = 1 | 2 | (0b10 << 2);
    exchange.writeVisibleModules (visible);
    viz.rig.start();
    viz.run (12);
    const auto& levels = viz.state.analysers[1].displayLevels;
    EXPECT_GT (*std::max_element (levels.begin(), levels.end()), 0.3f);
}
} // namespace nodewharf
