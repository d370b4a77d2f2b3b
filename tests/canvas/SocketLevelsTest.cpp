/*
 * Checks how engine output peaks become glow steps from 0 to 32 on a canvas's sockets. The fixture
 * joins an LFO to a VCA; a test writes a peak into the exchange, moves the clock and lets the
 * canvas update, then reads the steps and the areas to repaint. A level counts only from a
 * finished frame whose module id and instance token both match the patch. The last test leaves the
 * canvas out and reads the exchange while a second thread writes it.
 */
#include "canvas/PatchCanvas.h"
#include "canvas/SocketLevels.h"

#include "CanvasTestPatches.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nodewharf
{
namespace
{
// Half level gives 16 of 32 steps for a gate but 30 for audio and control, so the signal type
// picks the curve. Levels above 1 stay at 32; negative, tiny and NaN levels give 0.
TEST (SocketLevels, StepsFromLevels)
{
    const struct
    {
        float level;
        int32_t signal;
        int step;
    } cases[] = {
        { 0.5f, Signal::gate, 16 },    { 0.5f, Signal::audio, 30 }, { 0.5f, Signal::control, 30 },
        { 1.0f, Signal::audio, 32 },   { 4.0f, Signal::audio, 32 }, { 0.0f, Signal::audio, 0 },
        { 1.0e-5f, Signal::audio, 0 }, { -1.0f, Signal::gate, 0 },  { std::nanf (""), Signal::audio, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (socketLevelStep (c.level, c.signal), c.step) << c.level << " signal " << c.signal;
}

/** An LFO feeding a VCA on a canvas whose clock the test sets, and an engine the test plays. */
class SocketGlow : public ::testing::Test
{
protected:
    SocketGlow()
    {
        Patch patch;
        addModule (patch, kind::lfo, 1);
        addModule (patch, kind::vca, 2).x = 700.0f;
        connect (patch, 1, 0, 2, 0);
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        // The canvas takes its copy of the document when messages run, so this must come before a
        // test reads canvas.getState().
        test::pumpMessages();
        canvas.setBounds (0, 0, 1400, 800);
        canvas.onRepaintArea = [this] (juce::Rectangle<int> area) { repainted.push_back (area); };
    }

    /** One engine frame that meters the LFO's output at `level`. */
    void publish (float level)
    {
        const auto& lfo = canvas.getState().patch.modules[0];
        auto& slot = exchange.slots[5];
        // Two per frame keeps the sequence even; an odd value means that a frame is being written.
        exchange.frameSequence += 2;
        slot.moduleId = lfo.id;
        slot.instanceToken = lfo.instanceToken;
        slot.outputPeak[0] = level;
        exchange.blockRendered = true;
    }

    void tick (double ms)
    {
        nowMs += ms;
        repainted.clear();
        canvas.updateSocketLevels();
    }

    juce::Rectangle<int> squareOf (const SocketRef& socket) const
    {
        // The square is 13.4 canvas units around the socket's centre, grown by one screen pixel
        // and rounded outwards. It has to equal the canvas's repaint area exactly to be counted.
        const auto centre = socketCanvasPosition (canvas.getState().patch, socket);
        return canvas.getView()
            .canvasToScreen (juce::Rectangle<float> (13.4f, 13.4f).withCentre (centre))
            .expanded (1.0f)
            .getSmallestIntegerContainer();
    }

    double nowMs = 1000.0;
    std::vector<juce::Rectangle<int>> repainted;
    PatchDocument document;
    EngineDisplayExchange exchange;
    // Declared after the document, the exchange and the clock it refers to, so it is destroyed
    // before them.
    PatchCanvas canvas { document, exchange, juce::File(), [this] { return nowMs; } };
    const SocketRef output { 1, 0, true }, input { 2, 0, false };
};

TEST_F (SocketGlow, StepsFollowTheEngineAndOnlyTheSocketSquaresRepaint)
{
    tick (0.0);
    EXPECT_EQ (canvas.socketLevelOf (input), 0);
    EXPECT_TRUE (repainted.empty()) << "nothing live, nothing changed";

    publish (0.5f);
    tick (33.0);
    EXPECT_EQ (canvas.socketLevelOf (output), 30);
    EXPECT_EQ (canvas.socketLevelOf (input), 30) << "an input glows with the cable into it";
    const auto repaints = [this] (const SocketRef& socket)
    { return std::count (repainted.begin(), repainted.end(), squareOf (socket)); };
    EXPECT_EQ (repainted.size(), 2u);
    EXPECT_EQ (repaints (input), 1);
    EXPECT_EQ (repaints (output), 1);

    tick (33.0);
    EXPECT_TRUE (repainted.empty()) << "an unchanged level repaints nothing";

    // The engine is in the middle of a frame: the levels stay as they were.
    exchange.frameSequence += 1;
    // Written while the sequence is odd, so the canvas may take this level only once the sequence
    // is even again.
    exchange.slots[5].outputPeak[0] = 1.0f;
    tick (33.0);
    EXPECT_EQ (canvas.socketLevelOf (input), 30);
    exchange.frameSequence += 1;
    tick (33.0);
    EXPECT_EQ (canvas.socketLevelOf (input), 32);

    // The engine stops publishing: within 250 ms every glow goes out.
    tick (300.0);
    EXPECT_EQ (canvas.socketLevelOf (input), 0);
    EXPECT_EQ (canvas.socketLevelOf (output), 0);
    EXPECT_EQ (repainted.size(), 2u);
}

TEST_F (SocketGlow, AModuleRecreatedWithTheSameIdShowsNoOldLevel)
{
    publish (1.0f);
    // The id still matches the LFO; the token, one higher than the canvas's, is all that tells the
    // two instances apart.
    exchange.slots[5].instanceToken = canvas.getState().patch.modules[0].instanceToken + 1;
    tick (33.0);
    EXPECT_EQ (canvas.socketLevelOf (input), 0);
}

TEST_F (SocketGlow, TheGlowShowsOnTheSocket)
{
    const auto centre = canvas.canvasToScreen (socketCanvasPosition (canvas.getState().patch, input));
    const auto brightness = [&]
    {
        const auto image = test::paintImage (canvas);
        auto sum = 0.0f;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                sum += image.getPixelAt (juce::roundToInt (centre.x) + dx, juce::roundToInt (centre.y) + dy)
                           .getBrightness();
        return sum;
    };
    const auto dark = brightness();
    publish (1.0f);
    tick (33.0);
    ASSERT_EQ (canvas.socketLevelOf (input), 32);
    // Over the 7 by 7 = 49 pixels summed, a rise of 2 is about 0.04 of brightness per pixel.
    EXPECT_GT (brightness(), dark + 2.0f);
}
// The engine writes frames that alternate between the LFO's own token with level 0.5 and another module's
// token with level 1: a read that mixed two frames would show step 32. The ThreadSanitizer build runs this.
TEST (SocketLevelReads, AgainstAWriterThreadNoMixedFrameIsTaken)
{
    Patch patch;
    auto& lfo = addModule (patch, kind::lfo, 1);
    lfo.instanceToken = 11;
    addModule (patch, kind::vca, 2).x = 700.0f;
    connect (patch, 1, 0, 2, 0);
    DocumentState state;
    state.patch = patch;
    CableGeometryCache cache;
    cache.update (state, 1.0f, false);
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->blockRendered = true;

    std::atomic<bool> stop { false };
    // A std::thread destroyed while joinable ends the process; this one joins instead. The join
    // waits for the writer's loop, so stop must be set before the scope ends.
    struct Joined : std::thread
    {
        using std::thread::thread;
        ~Joined()
        {
            if (joinable())
                join();
        }
    };
    Joined writer (
        [&exchange, &stop]
        {
            auto& slot = exchange->slots[3];
            for (int n = 0; ! stop.load(); ++n)
            {
                exchange->beginFrameWrite();
                slot.moduleId = 1;
                // Even frames carry token 11 with 0.5, which is step 30; odd ones carry token 12,
                // which matches no module and gives 0. Token 11 read together with level 1 would
                // give 32.
                slot.instanceToken = n % 2 == 0 ? 11u : 12u;
                slot.outputPeak[0] = n % 2 == 0 ? 0.5f : 1.0f;
                exchange->endFrameWrite();
                if (n % 64 == 0)
                    std::this_thread::yield();
            }
        });

    SocketLevels levels;
    std::set<int> seen;
    const juce::Rectangle<float> world (-1000.0f, -1000.0f, 4000.0f, 4000.0f);
    for (int tick = 0; tick < 20000; ++tick)
    {
        levels.update (*exchange, patch, cache, world, (double) tick * 0.01);
        seen.insert (levels.levelOf ({ 2, 0, false }));
    }
    stop = true;
    EXPECT_EQ (seen.count (32), 0u);
    for (const auto step : seen)
        EXPECT_TRUE (step == 0 || step == 30) << step;
}
} // namespace
} // namespace nodewharf
