/*
 * Works the bounce pad, the XY pad and the filter's formant graph with a real pointer while the
 * tests render audio themselves. `openPlaying` or `openFormantFilter` prepares the processor,
 * loads a patch and waits for the canvas to show it; the test then puts the editor on the desktop,
 * and only after that do screen points hold. Results are read from the canvas's live state, from
 * the document, or from the spectrum of the rendered output.
 */
#include "canvas/CanvasView.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "editor/WindowFixture.h"
#include "engine/support/SignalChecks.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FilterResponse.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** Real pointer gestures on the faces of a playing patch: a Bounce Pad and an XY Mixer side by side. */
class FaceSurfacesWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // The ids are fixed, so a test can name a module without keeping a reference into a patch that
    // has been moved into the state.
    static constexpr int32_t padId = 1, xyId = 2;
    static constexpr int32_t filterId = 3, sawId = 4, outputId = 5;
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;

    // The processor is prepared before the editor opens, and the patch goes in through the
    // document, as an edit would. Both modules have to fit in the window at zoom 0.8, where the XY
    // mixer's x of 480 lies 384 pixels from the canvas's left edge.
    void openPlaying()
    {
        processor->prepareToPlay (48000.0, 256);
        open();
        Patch patch;
        auto& pad = addModule (patch, kind::bouncePad, padId);
        pad.x = 64.0f;
        pad.y = 64.0f;
        auto& xy = addModule (patch, kind::xyMixer, xyId);
        xy.x = 480.0f;
        xy.y = 64.0f;
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = 0.8f;
        processor->getDocument().replaceState (state, true);
        // View and module count are both awaited, because `onScreen` depends on the canvas's own
        // copy of each.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == 2;
            }))
            << "the canvas never showed the pads";
        // A few blocks let the engine take up the compiled patch, so that the pad is running.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
        {
            processor->processBlock (buffer, midi);
            // Blocks and messages alternate, as the hand-over to the engine needs both sides to
            // run.
            pumpMessages();
        }
    }

    /** A low saw through a Multimode Filter in its first formant mode, at full Cutoff so that the peaks sit
        at their own frequencies, to the output. */
    void openFormantFilter()
    {
        processor->prepareToPlay (rate, blockSize);
        open();
        Patch patch;
        auto& filter = addModule (patch, kind::filter, filterId);
        filter.x = 64.0f;
        filter.y = 64.0f;
        filter.values[multimodeFilterModule::cutoff] = 20000.0f;
        filter.values[multimodeFilterModule::resonance] = 0.7f;
        filter.values[multimodeFilterModule::mode] = 8.0f;
        auto& saw = addModule (patch, kind::oscillator, sawId);
        saw.x = 700.0f;
        saw.y = 64.0f;
        // Tune -24 puts the saw at about 65 Hz, low enough for its harmonics to lie close together
        // and trace the filter's peaks.
        saw.values[oscillatorModule::tune] = -24.0f;
        auto& output = addModule (patch, kind::output, outputId);
        output.x = 420.0f;
        output.y = 520.0f;
        output.values[outputModule::level] = 0.0f;
        connect (patch, sawId, oscillatorModule::out, filterId, multimodeFilterModule::left);
        // Only the left side is wired, and `spectralPeakHz` reads only channel 0.
        connect (patch, filterId, multimodeFilterModule::leftOut, outputId, outputModule::left);
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = 1.0f;
        processor->getDocument().replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == 3;
            }))
            << "the canvas never showed the filter patch";
    }

    /** The strongest frequency of the left output once the engine took up the current patch. */
    double spectralPeakHz()
    {
        std::vector<float> left;
        juce::MidiBuffer midi;
        // 65536 / 256 is 256 measured blocks after 16 for settling, 272 in all. The measured part
        // lasts about 1.4 seconds and holds 65536 samples, a power of two.
        const int blocks = 16 + (1 << 16) / blockSize;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (
                std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
                blockSize);
            buffer.clear();
            processor->processBlock (buffer, midi);
            // Messages are pumped only in the settling blocks. A patch change that arrived during
            // the measured ones would mix two sounds in one spectrum.
            if (b < 16)
                pumpMessages();
            else
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return nodewharf::test::spectralPeak (left, rate).hz;
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    // Returns a copy, because the record lives in a temporary state that is gone when the method
    // returns. Each call therefore shows the document as it is at that moment.
    ModuleRecord module (int32_t id)
    {
        return *findModuleById (processor->getDocument().copyState().patch, id);
    }

    /** A module-local point on the screen. */
    juce::Point<int> onScreen (int32_t id, juce::Point<float> local)
    {
        // Takes the position from the canvas's patch, which is what is drawn, while `module` reads
        // the document.
        const auto* m = findModuleById (canvas().getState().patch, id);
        return canvas()
            .localPointToGlobal (canvas().canvasToScreen (modulePointToCanvas (local, *m)))
            .roundToInt();
    }
};
} // namespace

TEST_F (FaceSurfacesWindowTest, ThePuckFollowsThePointerAndTheXyPadCentresOnADoubleClick)
{
    openPlaying();
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (canvas()));

    // The puck, taken by the running pad, follows the pointer and is drawn where it is held.
    const auto centre = onScreen (padId, { 136.0f, 176.0f });
    ASSERT_TRUE (moveTo (centre));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // The grab is confirmed by the running engine, so the moves wait for it; until then the puck
    // isn't held and needn't follow.
    ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas().isBouncePadGrabbed (padId); }))
        << "the engine took the held puck";
    for (int step = 1; step <= 4; ++step)
    {
        // The steps end 48 pixels right and 36 up of the centre. Screen y grows downward but the
        // puck's y grows upward, so both coordinates must rise above 0.6.
        ASSERT_TRUE (moveTo (centre + juce::Point (12 * step, -9 * step)));
    }
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            const auto held = canvas().getFaceSurfaces().puck.position;
            return held.x > 0.6f && held.y > 0.6f;
        }))
        << "the held puck at " << canvas().getFaceSurfaces().puck.position.toString();
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-puck-held").existsAsFile());
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    // Waits for the puck to be let go before the pointer starts on the other module.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return ! canvas().isBouncePadGrabbed (padId); }))
        << "the released puck stays held";

    // A drag on the XY pad sets both values; a double click centres them.
    const auto pad = getXyPadBounds();
    // 0.2 of the height down from the top is 0.8 up from the bottom, so both mix values should
    // come out near 0.8. The tolerance of 0.02 covers rounding to whole pixels.
    const auto corner =
        onScreen (xyId, { pad.getX() + pad.getWidth() * 0.8f, pad.getY() + pad.getHeight() * 0.2f });
    ASSERT_TRUE (moveTo (corner));
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            const auto values = module (xyId).values;
            return std::abs (values[xyMixerModule::mixX] - 0.8f) <= 0.02f
                   && std::abs (values[xyMixerModule::mixY] - 0.8f) <= 0.02f;
        }))
        << "the click left the pad's values elsewhere";
    EXPECT_NEAR (module (xyId).values[xyMixerModule::mixX], 0.8f, 0.02f);
    EXPECT_NEAR (module (xyId).values[xyMixerModule::mixY], 0.8f, 0.02f);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-xy-corner").existsAsFile());
    // The pointer is still in the corner, where a plain click gives 0.8. Exactly 0.5 on both axes
    // can therefore come only from the double click.
    ASSERT_TRUE (nodewharf::test::click (2));
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            const auto values = module (xyId).values;
            return values[xyMixerModule::mixX] == 0.5f && values[xyMixerModule::mixY] == 0.5f;
        }))
        << "the double click did not centre the pad";
    EXPECT_FLOAT_EQ (module (xyId).values[xyMixerModule::mixX], 0.5f);
    EXPECT_FLOAT_EQ (module (xyId).values[xyMixerModule::mixY], 0.5f);
}

TEST_F (FaceSurfacesWindowTest, AFormantPeakDraggedOnTheGraphMovesWhatTheFilterRingsAt)
{
    openFormantFilter();
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (canvas()));
    // The output holds energy only at harmonics 65 Hz apart, so the strongest one can lie up to
    // about 33 Hz from the true peak. The tolerance of 40 Hz allows for that.
    EXPECT_NEAR (spectralPeakHz(), 800.0, 40.0) << "the first peak, strongest in this mode, at 800 Hz";
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-formant-before")
                     .existsAsFile());

    // Half the frequency lies a tenth of the graph's width (log 2 / log 1000) to the left.
    const auto graph = getFilterResponseBounds (kind::filter);
    // Handle 0 is the first formant. The handles are asked for at the engine's own rate, so the
    // graph describes the filter that is heard.
    const auto peak = getFilterResponseHandles (graph, getFilterDisplayParams (module (filterId)), rate)[0];
    const auto from = onScreen (filterId, peak);
    // Only x changes, since vertical travel would alter the resonance as well.
    const auto to =
        onScreen (filterId, peak.translated (-graph.getWidth() * std::log (2.0f) / std::log (1000.0f), 0.0f));
    ASSERT_TRUE (moveTo (from));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    const juce::String taken =
        "Formant: left/right moves this peak, up/down adjusts resonance. Shift for fine adjustment.";
    // The hint appears while the button is down and before any move, which proves that the press
    // took the peak and not the module or the empty graph.
    EXPECT_TRUE (
        nodewharf::test::pumpUntil ([&] { return window().getCanvasStatusLine().getText() == taken; }))
        << window().getCanvasStatusLine().getText();
    for (int step = 1; step <= 4; ++step)
    {
        // Multiplying before dividing makes the fourth step land exactly on `to`; whole-number
        // division first would drop up to three pixels.
        ASSERT_TRUE (moveTo (from + (to - from) * step / 4));
    }
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            // Waits for the release too, so that the value read afterwards is the finished drag
            // and not a point on its way.
            return ! juce::Desktop::getInstance().getMainMouseSource().isDragging()
                   && std::abs (module (filterId).formants[0][0] - 400.0f) <= 20.0f;
        }))
        << "the dragged peak at " << module (filterId).formants[0][0] << " Hz";
    EXPECT_TRUE (nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-formant-after")
                     .existsAsFile());

    const auto dragged = module (filterId);
    const auto hz = dragged.formants[0][0];
    EXPECT_NEAR (hz, 400.0f, 20.0f);
    // The neighbouring peak and the cutoff must keep their values to the digit: the drag belongs
    // to one formant alone.
    EXPECT_EQ (dragged.formants[0][1], 3000.0f);
    EXPECT_EQ (dragged.values[multimodeFilterModule::cutoff], 20000.0f);
    // The saw's harmonics lie 65 Hz apart: the one nearest the new peak rings.
    EXPECT_NEAR (spectralPeakHz(), hz, 40.0);

    // A single undo takes back the whole drag, though it arrived in several moves. The document
    // changes at once, and `spectralPeakHz` then gives the engine its settling blocks before it
    // measures.
    processor->getDocument().undo();
    EXPECT_EQ (module (filterId).formants[0][0], 800.0f);
    EXPECT_NEAR (spectralPeakHz(), 800.0, 40.0);
}
