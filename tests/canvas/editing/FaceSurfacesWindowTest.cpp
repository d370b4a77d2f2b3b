#include "canvas/CanvasView.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "editor/WindowFixture.h"
#include "faces/model/FaceAreas.h"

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
    static constexpr int32_t padId = 1, xyId = 2;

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
        pumpMessages (50);
        // A few blocks let the engine take up the compiled patch, so that the pad is running.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
        {
            processor->processBlock (buffer, midi);
            pumpMessages (5);
        }
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord module (int32_t id)
    {
        return *findModuleById (processor->getDocument().copyState().patch, id);
    }

    /** A module-local point on the screen. */
    juce::Point<int> onScreen (int32_t id, juce::Point<float> local)
    {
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
    pumpMessages (100);

    // The puck, taken by the running pad, follows the pointer and is drawn where it is held.
    const auto centre = onScreen (padId, { 136.0f, 176.0f });
    ASSERT_TRUE (moveTo (centre));
    pumpMessages (30);
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    pumpMessages (30);
    ASSERT_TRUE (canvas().isBouncePadGrabbed (padId)) << "the engine took the held puck";
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (moveTo (centre + juce::Point (12 * step, -9 * step)));
        pumpMessages (30);
    }
    const auto held = canvas().getFaceSurfaces().puck.position;
    EXPECT_GT (held.x, 0.6f);
    EXPECT_GT (held.y, 0.6f);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-puck-held").existsAsFile());
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    pumpMessages (50);
    EXPECT_FALSE (canvas().isBouncePadGrabbed (padId));

    // A drag on the XY pad sets both values; a double click centres them.
    const auto pad = getXyPadBounds();
    const auto corner =
        onScreen (xyId, { pad.getX() + pad.getWidth() * 0.8f, pad.getY() + pad.getHeight() * 0.2f });
    ASSERT_TRUE (moveTo (corner));
    pumpMessages (30);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    pumpMessages (100);
    EXPECT_NEAR (module (xyId).values[xyMixerModule::mixX], 0.8f, 0.02f);
    EXPECT_NEAR (module (xyId).values[xyMixerModule::mixY], 0.8f, 0.02f);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (window().getScreenBounds(), "face-surface-xy-corner").existsAsFile());
    ASSERT_TRUE (xdotool ({ "click", "--repeat", "2", "--delay", "80", "1" }));
    pumpMessages (150);
    EXPECT_FLOAT_EQ (module (xyId).values[xyMixerModule::mixX], 0.5f);
    EXPECT_FLOAT_EQ (module (xyId).values[xyMixerModule::mixY], 0.5f);
}
