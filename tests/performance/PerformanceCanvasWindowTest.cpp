/*
 * Puts a real performance canvas in a desktop window over a running processor and checks what it
 * shows and edits. A test loads a patch into the document, then shows the canvas, then renders
 * audio blocks by hand. The rendered samples are the reference for the levels on display. The
 * canvas follows the sound through its own timer on the message thread, so a test that waits for
 * levels must pump messages as well as render.
 */
#include "catalogue/entries/SourceIndexes.h"
#include "document/DefaultPatches.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "performance/ElementComponent.h"
#include "performance/PerformanceCanvas.h"
#include "performance/PerformancePalette.h"
#include "performance/PlacedControl.h"

namespace nodewharf::test
{
namespace
{
/** What a window would give the canvas: a drag-and-drop container around it. */
struct CanvasHost : juce::Component, juce::DragAndDropContainer
{
    explicit CanvasHost (EditorPort& processor)
        : canvas (processor)
    {
        addAndMakeVisible (canvas);
    }
    void resized() override { canvas.setBounds (getLocalBounds()); }

    PerformanceCanvas canvas;
};

// The default source, module 0 and port -1, names no module: a meter left with it is expected to
// show the master output, as masterMeter does below. Ids must differ within a patch, because
// components are looked up by id.
PerformanceElement element (int id, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            int sourceModule = 0, int sourcePort = -1)
{
    PerformanceElement e;
    e.id = id;
    e.kind = kind;
    e.x = bounds.getX();
    e.y = bounds.getY();
    e.width = bounds.getWidth();
    e.height = bounds.getHeight();
    e.text = "Label";
    e.sourceModule = sourceModule;
    e.sourcePort = sourcePort;
    return e;
}

// Dividing by at least 1 gives an empty buffer an RMS of 0 instead of 0 / 0. The samples 0.5 and
// -0.5 give sqrt (0.5 / 2) = 0.5.
double rmsOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return std::sqrt (sum / std::max (1, buffer.getNumSamples()));
}
} // namespace

/** A performance canvas made directly (this version's window never makes one) in a window of its own, on
    a processor playing an oscillator (1) into the output (2). */
class PerformanceCanvasWindowTest : public WindowFixture
{
protected:
    // The sampler gets no cable, so it adds nothing to the output; it is there as a macro target.
    static constexpr int oscillatorId = 1, outputId = 2, samplerId = 3;

    // The layout callback runs after the modules and cables are in place, so that it can refer to
    // them, and before the document receives the finished state in one step.
    void load (const std::function<void (Patch&)>& layout)
    {
        DocumentState state;
        state.patch.modules.push_back (makeModuleRecord (kind::oscillator, oscillatorId, { 100.0f, 100.0f }));
        state.patch.modules.push_back (makeModuleRecord (kind::output, outputId, { 400.0f, 100.0f }));
        state.patch.modules.push_back (makeModuleRecord (kind::samplePlayer, samplerId, { 100.0f, 400.0f }));
        // One mono output feeds both inputs of the output module, so left and right carry the same
        // tone. The meters test relies on that when it compares the sides.
        for (int side = 0; side < 2; ++side)
            state.patch.cables.push_back (
                { { oscillatorId, oscillatorModule::out, true }, { outputId, side, false } });
        layout (state.patch);
        processor->getDocument().replaceState (state, true);
    }

    // Call this once per test, after load(). A failed ASSERT leaves this method alone; the calling
    // test carries on.
    void show (juce::Rectangle<int> size)
    {
        host = std::make_unique<CanvasHost> (*processor);
        host->setSize (size.getWidth(), size.getHeight());
        shown = std::make_unique<OnDesktop> (*host);
        ASSERT_TRUE (nodewharf::test::placedAsDrawn (*host));
    }

    // Runs the audio callback on the calling thread. prepareToPlay() must come first, with the 256
    // samples of lastBlock as block size, which last 5.3 ms at 48 kHz. Afterwards lastBlock holds
    // the final block alone.
    void render (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            // processBlock finds its input in the buffer it writes to, so without this the
            // previous output would come back in as input.
            lastBlock.clear();
            juce::MidiBuffer midi;
            processor->processBlock (lastBlock, midi);
        }
    }

    // Undoes show() backwards: the desktop wrapper was made on the host and the canvas on the
    // processor, so both go before the fixture's own teardown.
    void TearDown() override
    {
        shown.reset();
        host.reset();
        WindowFixture::TearDown();
    }

    PerformanceCanvas& canvas() { return host->canvas; }

    juce::AudioBuffer<float> lastBlock { 2, 256 };
    std::unique_ptr<CanvasHost> host;
    std::unique_ptr<OnDesktop> shown;
};

TEST_F (PerformanceCanvasWindowTest, ShowsEveryElementKindAndPlacedMacroControls)
{
    load (
        [] (Patch& patch)
        {
            // Every kind at its smallest size, nine to a row, and three macro controls of the three forms.
            constexpr float cellWidth = 272.0f, cellHeight = 160.0f;
            // Filled row by row: k = 10 lands in column 1 of row 1, at (272, 160), with id 11.
            for (int k = 0; k < elementKind::count; ++k)
            {
                const auto size = getPerformanceElementMinimumSize (k);
                auto e = element (
                    k + 1, k,
                    { cellWidth * (float) (k % 9), cellHeight * (float) (k / 9), size.width, size.height });
                e.text = performanceElementKindName (k);
                patch.performanceElements.push_back (e);
            }
            const std::pair<int, int> targets[] = { { oscillatorId, oscillatorModule::tune },
                                                    { oscillatorId, oscillatorModule::wave },
                                                    { samplerId, 2 } };
            for (int slot = 0; slot < 3; ++slot)
            {
                MacroTarget target;
                target.moduleId = targets[slot].first;
                target.parameterIndex = targets[slot].second;
                patch.macros[(size_t) slot].targets = { target };
                patch.macroPerformancePositions[(size_t) slot] = { 160.0f * (float) slot, 832.0f, true };
            }
        });
    show ({ 0, 0, 1500, 1000 });
    // The ninth column starts at 8 x 272 = 2176, beyond the 1500 wide window, so without the fit
    // the screenshot would miss part of the layout.
    canvas().zoomToFit();
    processor->prepareToPlay (48000.0, 256);
    render (40);
    EXPECT_TRUE (screenSettles (host->getScreenBounds()));

    EXPECT_EQ (canvas().elementComponents.size(), (size_t) elementKind::count);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE (canvas().placedControls[(size_t) slot], nullptr) << slot;
    EXPECT_TRUE (canvas().placedControls[0]->control.knob.isVisible());
    // All three slots have a control, so the knob's visibility tells the forms apart: tune has a
    // knob, the sampler's parameter does not.
    EXPECT_FALSE (canvas().placedControls[2]->control.knob.isVisible());
    const auto file = captureScreen (host->getScreenBounds(), "performance-canvas-every-kind");
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (PerformanceCanvasWindowTest, MetersFollowThePlayingPatchThroughTheProcessor)
{
    enum
    {
        masterMeter = 1,
        oscillatorMeter,
        oscillatorLight,
        outputStereoMeter
    };
    load (
        [] (Patch& patch)
        {
            // Covers three ways to name a source: none, for the master output; a module with one
            // port, for a mono meter and a light; and a module with port -1, for its stereo level.
            patch.performanceElements = {
                element (masterMeter, elementKind::vuMeter, { 0, 0, 416, 160 }),
                element (oscillatorMeter, elementKind::monoVuMeter, { 432, 0, 224, 160 }, oscillatorId,
                         oscillatorModule::out),
                element (oscillatorLight, elementKind::roundLed, { 672, 0, 48, 48 }, oscillatorId,
                         oscillatorModule::out),
                element (outputStereoMeter, elementKind::stereoStudioVuMeter, { 0, 176, 416, 160 }, outputId,
                         -1),
            };
        });
    // The engine publishes display data, module levels among them, only while an editor exists.
    open();
    show ({ 0, 0, 1000, 600 });
    processor->prepareToPlay (48000.0, 256);

    // Reads the component on the canvas, not the engine, so a match covers the whole way from
    // audio block to display. at() throws for an id without a component.
    const auto levels = [this] (int id)
    {
        const auto& e = *canvas().elementComponents.at (id);
        return std::pair<float, float> { e.leftLevel, e.rightLevel };
    };
    const auto allLit = [&]
    {
        for (const auto id : { masterMeter, oscillatorMeter, oscillatorLight, outputStereoMeter })
            if (levels (id).first <= 0.0f)
                return false;
        return true;
    };
    // Sound, with the canvas's timer running between blocks as it would beside an audio device, until the
    // canvas asked for the levels of what it shows and shows them.
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            render (1);
            return allLit();
        }))
        << "the meters never lit";
    // Half a second more, a steady tone; the output's level is measured over the last 40 ms, about the
    // meters' own smoothing.
    double sumOfSquares = 0.0, peak = 0.0;
    int measured = 0;
    for (int b = 0; b < 100; ++b)
    {
        render (1);
        // Blocks 92 to 99 are measured, 8 x 256 = 2048 samples or 42.7 ms. The blocks before them,
        // about 490 ms, let the smoothed meters settle.
        if (b >= 92)
            for (int i = 0; i < lastBlock.getNumSamples(); ++i)
            {
                const auto v = (double) lastBlock.getSample (0, i);
                sumOfSquares += v * v;
                peak = std::max (peak, std::abs (v));
                ++measured;
            }
    }
    const auto playing = std::sqrt (sumOfSquares / measured);
    // The tolerances below are 20 percent of this value. On silence they would compare zero with
    // zero and prove nothing, so the test stops here instead.
    ASSERT_GT (playing, 0.05) << "the oscillator sounds";
    // The canvas takes the levels of that half second at its next tick.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (levels (masterMeter).first - playing) <= 0.2 * playing; }))
        << "the master meter shows " << levels (masterMeter).first << " of a tone of RMS " << playing;

    const auto master = levels (masterMeter);
    EXPECT_NEAR (master.first, playing, 0.2 * playing) << "the master meter shows the output's RMS";
    EXPECT_NEAR (master.second, master.first, 0.01f) << "both sides play the same";
    const auto output = levels (outputStereoMeter);
    EXPECT_NEAR (output.first, playing, 0.2 * playing) << "the output module's stereo level is what it plays";
    const auto oscillator = levels (oscillatorMeter);
    EXPECT_EQ (oscillator.first, oscillator.second) << "a mono meter shows its one output on both sides";
    EXPECT_GE (oscillator.first, output.first) << "the output's level and pan only take away";
    const auto light = levels (oscillatorLight);
    // Both elements watch the same port, so the kind of measurement is what differs. A sine's peak
    // is about 1.41 times its RMS; a factor of 1.2 separates the two and leaves room for
    // smoothing.
    EXPECT_GT (light.first, 1.2f * oscillator.first) << "a light shows the peak, a meter the RMS";
    EXPECT_LE (light.first, 4.0f);
    EXPECT_TRUE (captureScreen (host->getScreenBounds(), "performance-canvas-meters-playing").existsAsFile());

    // Unplug the oscillator: the meters fall with the sound.
    processor->getDocument().edit ([] (DocumentState& s) { s.patch.cables.clear(); }, 1, 0);
    render (150);
    EXPECT_LT (rmsOf (lastBlock, 0), 0.001);
    // The sound has already ended, but the canvas needs ticks of its timer to follow, hence the
    // pumping.
    ASSERT_TRUE (pumpUntil ([&] { return levels (masterMeter).first < 0.01f; }));
    EXPECT_LT (levels (outputStereoMeter).first, 0.01f);

    // Hiding the host leaves the canvas's own visible flag set, so the canvas must notice that its
    // parent no longer shows. The result is polled, as it may take a timer tick.
    host->setVisible (false);
    EXPECT_TRUE (pumpUntil ([this] { return ! processor->getDisplayExchange().metersEnabled.load(); }))
        << "a hidden canvas asks for no levels";
}
TEST_F (PerformanceCanvasWindowTest,
        TheElementPickerAddsTheChosenKindWhereItOpenedWhileTheDocumentStaysTheSame)
{
    load ([] (Patch&) {});
    show ({ 0, 0, 1000, 600 });
    // The call-out is a child of the host, beside the canvas, with the palette as its content.
    // Each call searches afresh, so no pointer is kept across openings; null means no picker is
    // open.
    const auto picker = [this]() -> PerformancePalette*
    {
        for (auto* child : host->getChildren())
            if (child->getComponentID() == "performanceElementPicker")
                for (auto* content : child->getChildren())
                    if (auto* palette = dynamic_cast<PerformancePalette*> (content))
                        return palette;
        return nullptr;
    };

    // Checked at once: JUCE dismisses a call-out of a process that is not in the foreground after 200 ms, as
    // on a virtual display without a window manager.
    canvas().openElementPicker ({ 205.0f, 150.0f });
    ASSERT_NE (picker(), nullptr);
    // Asked for while the first picker is still open. The position checked below tells which
    // request counted: the first, at x = 205, not this one at x = 400.
    canvas().openElementPicker ({ 400.0f, 150.0f });
    int pickers = 0;
    for (auto* child : host->getChildren())
        pickers += child->getComponentID() == "performanceElementPicker" ? 1 : 0;
    EXPECT_EQ (pickers, 1) << "one picker at a time";

    picker()->onElementChosen (elementKind::roundLed);
    auto elements = processor->getDocument().copyState().patch.performanceElements;
    // Must stop the test on failure, since front() of an empty vector is undefined.
    ASSERT_EQ (elements.size(), 1u);
    EXPECT_EQ (elements.front().kind, elementKind::roundLed);
    // The values fit a grid of 16: x = 205 goes to 13 x 16 = 208 and y = 150 to 9 x 16 = 144.
    EXPECT_EQ (juce::Point<float> (elements.front().x, elements.front().y),
               juce::Point<float> (208.0f, 144.0f))
        << "the opening point on the grid";

    // After a load the choice of a picker opened before it adds nothing.
    auto chosen = picker()->onElementChosen;
    // The document is replaced by a copy of itself, so its content stays the same and the load
    // alone can void the old choice. The callback was copied out first, so it can be called
    // whether or not the load closes the picker.
    processor->getDocument().replaceState (processor->getDocument().copyState(), true);
    chosen (elementKind::panel);
    EXPECT_EQ (processor->getDocument().copyState().patch.performanceElements.size(), 1u);
}
} // namespace nodewharf::test
