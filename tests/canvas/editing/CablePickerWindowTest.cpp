#include "canvas/editing/CablePicker.h"
#include "catalogue/entries/ToneIndexes.h"
#include "editor/WindowFixture.h"

#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::pumpMessages;

namespace
{
bool moveTo (juce::Point<int> screen)
{
    juce::ChildProcess process;
    return process.start (juce::StringArray { "xdotool", "mousemove", "--sync", juce::String (screen.x),
                                              juce::String (screen.y) })
           && process.waitForProcessToFinish (5000) && process.getExitCode() == 0;
}

using CablePickerWindowTest = nodewharf::test::WindowFixture;

TEST_F (CablePickerWindowTest, RingsAndStripFanASocketsCablesAndHoverNamesThem)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    Patch patch;
    addModule (patch, kind::oscillator, 1).y = 320.0f;
    for (int32_t id = 2; id <= 10; ++id)
    {
        auto& filter = addModule (patch, kind::filter, id);
        filter.x = 900.0f + 400.0f * (float) ((id - 2) % 3);
        filter.y = 360.0f * (float) ((id - 2) / 3);
        connect (patch, 1, 0, id, multimodeFilterModule::left);
    }
    DocumentState state;
    state.patch = patch;
    state.panX = 40.0f;
    state.panY = 40.0f;
    state.zoom = 0.45f;
    processor->getDocument().replaceState (state, true);
    pumpMessages (100);

    auto& canvas = window().getCanvas();
    auto& picker = canvas.getCablePicker();
    for (const auto mode : { CableStyle::radialPicker, CableStyle::stripPicker })
    {
        SCOPED_TRACE (mode);
        auto style = canvas.getCableStyle();
        style.pickerMode = mode;
        canvas.setCableStyle (style);
        ASSERT_TRUE (picker.openForSocket ({ 1, 0, true }, false));
        ASSERT_EQ (picker.getItems().size(), 10u);
        pumpMessages (300);
        EXPECT_FLOAT_EQ (picker.getScale(), 1.0f);

        const auto plug =
            canvas.localPointToGlobal (picker.transformed (picker.getItems()[4].position)).roundToInt();
        ASSERT_TRUE (moveTo (plug));
        pumpMessages (100);
        EXPECT_EQ (picker.getHoveredItem(), 4);
        EXPECT_EQ (window().getCanvasStatusLine().getText(), "Multimode Filter / L");
        EXPECT_TRUE (nodewharf::test::captureScreen (canvas.getScreenBounds(),
                                                     mode == CableStyle::radialPicker ? "cable-picker-rings"
                                                                                      : "cable-picker-strip")
                         .existsAsFile());
        picker.close();
        pumpMessages (50);
    }
}
} // namespace
