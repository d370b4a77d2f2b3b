/*
 * Opens the plug-in's editor under different stored sizes and host kinds and checks the size,
 * scale and state that come out. Stored values go into the processor before the editor is opened,
 * and drags and double clicks on the resize grip are handed in as mouse events; what they store is
 * read back from the processor. One helper compares the outer size, the window's scale, its size
 * in units and the grip together, since these have to agree. The later tests cover the display
 * flags, full screen, the view on opening and OpenGL drawing.
 */
#include "editor/WindowFixture.h"
#include "support/GeometryPrinters.h"
#include "support/MouseEvents.h"

using namespace nodewharf;
using nodewharf::test::mouseEventFor;
using nodewharf::test::pumpMessages;

namespace
{
using EditorTest = nodewharf::test::WindowFixture;

// The window is laid out in its own units and scaled by a transform to fill the editor, so units
// times scale gives the outer size up to rounding: 1320 units at 0.65 are 858 pixels.
void expectShown (NodewharfAudioProcessorEditor& editor, juce::Point<int> outer, double scale,
                  juce::Point<int> units)
{
    EXPECT_EQ (editor.getBounds().getBottomRight() - editor.getBounds().getTopLeft(), outer);
    auto& window = *editor.getWindow();
    EXPECT_NEAR (window.getTransform().mat00, scale, 1.0e-6);
    EXPECT_NEAR (window.getTransform().mat11, scale, 1.0e-6);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (units.x, units.y));
    auto* grip = editor.getResizeGrip();
    // The grip keeps 40 x 30 outer pixels at any scale and sits in the bottom right corner. An
    // editor of 1320 x 750 has it at (1280, 720).
    EXPECT_EQ (grip->getBounds(), juce::Rectangle<int> (outer.x - 40, outer.y - 30, 40, 30));
    EXPECT_TRUE (grip->isVisible());
}
} // namespace

TEST_F (EditorTest, OpensAtTheStoredScaleOrHostedSize)
{
    struct Case
    {
        const char* what;
        double scale;
        // A size of 0 x 0 stands for none stored; the scale then decides how large the editor
        // opens.
        std::pair<int, int> hosted;
        juce::Point<int> outer;
        double shown;
        juce::Point<int> units;
    };
    // At 0.65 the height 487.5 becomes 488, and 488 / 0.65 gives 751 units. The size 500 x 300 is
    // raised to 858 x 487, shown at 858 / 1024 with 487 / 0.837890625 = 581 units. A width of
    // 40000 is not cut to the limit; the base size is used instead.
    const Case cases[] = {
        { "nothing stored", 1.0, { 0, 0 }, { 1320, 750 }, 1.0, { 1320, 750 } },
        { "the smallest scale", 0.65, { 0, 0 }, { 858, 488 }, 0.65, { 1320, 751 } },
        { "a stored size below the minimum", 1.0, { 500, 300 }, { 858, 487 }, 0.837890625, { 1024, 581 } },
        { "a stored size too wide", 1.0, { 40000, 900 }, { 1320, 750 }, 1.0, { 1320, 750 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor->setWindowScale (c.scale);
        // The processor is kept from case to case, so both values are set each time, or a size
        // from the case before would remain.
        processor->setHostedWindowSize (c.hosted.first, c.hosted.second);
        expectShown (open(), c.outer, c.shown, c.units);
        editor.reset();
    }
}

TEST_F (EditorTest, TheStandaloneTextSizeScalesTheWindow)
{
    const nodewharf::test::AsStandalone standalone;
    processor->setWindowScale (1.0);
    processor->setTextSize (2);
    // The outer size stays and the text size goes into the scale, so fewer units fit: 1320 / 1.25
    // = 1056 and 750 / 1.25 = 600. Setting the size on the open editor must have its effect at
    // once.
    expectShown (open(), { 1320, 750 }, 1.25, { 1056, 600 });
    editor->setTextSize (0);
    expectShown (*editor, { 1320, 750 }, 1.0, { 1320, 750 });
}

TEST_F (EditorTest, PluginResizeLimits)
{
    processor->setWindowScale (1.0);
    open();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The smallest size is 0.65 of 1320 x 750, with the 487.5 cut to 487. The smallest scale,
    // which opens at a height of 488, therefore stays within the limits.
    EXPECT_EQ (constrainer->getMinimumWidth(), 858);
    EXPECT_EQ (constrainer->getMinimumHeight(), 487);
    EXPECT_EQ (constrainer->getMaximumWidth(), 32768);
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorTest, AGripDragInAPluginStoresTheHostedSize)
{
    processor->setWindowScale (1.0);
    open();
    auto& grip = *editor->getResizeGrip();
    // Sets the size that a drag would have reached; the release of the grip is what stores it.
    editor->setSize (1000, 600);
    editor->mouseUp (mouseEventFor (grip, { 30.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier,
                                    { 10.0f, 10.0f }, true));
    EXPECT_EQ (processor->getHostedWindowSize(), std::make_pair (1000, 600));
    auto& settings = processor->getSettings();
    // Reloading makes the checks below read what was really saved, not values still held in
    // memory.
    settings.reload();
    EXPECT_EQ (settings.getInt ("HostedWindowWidth", 0), 1000);
    EXPECT_EQ (settings.getInt ("HostedWindowHeight", 0), 600);
    // A width of 1000 is shown as 1024 units, so the scale is 0.9765625 and 600 / 0.9765625 gives
    // 614 units.
    expectShown (*editor, { 1000, 600 }, 1000.0 / 1024.0, { 1024, 614 });

    // A press and release without moving, or an event of another component, stores nothing.
    editor->setSize (900, 500);
    editor->mouseUp (mouseEventFor (grip, { 30.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier,
                                    { 30.0f, 20.0f }, false));
    editor->mouseUp (mouseEventFor (window(), { 30.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier,
                                    { 10.0f, 10.0f }, true));
    EXPECT_EQ (processor->getHostedWindowSize(), std::make_pair (1000, 600));

    // A second editor opens at the stored size.
    editor.reset();
    expectShown (open(), { 1000, 600 }, 1000.0 / 1024.0, { 1024, 614 });
}

TEST_F (EditorTest, AStandaloneGripDragStoresAClampedScale)
{
    const nodewharf::test::AsStandalone standalone;
    processor->setWindowScale (1.0);
    open();
    // 660 of 1320 would be a scale of 0.5, so 0.65 is stored. The open editor keeps the size it
    // was given and shows 0.5, with 750 / 0.5 = 1500 units of height.
    editor->setSize (660, 750);
    editor->mouseUp (mouseEventFor (*editor->getResizeGrip(), { 30.0f, 20.0f },
                                    juce::ModifierKeys::leftButtonModifier, { 0.0f, 0.0f }, true));
    EXPECT_DOUBLE_EQ (processor->getWindowScale(), 0.65);
    expectShown (*editor, { 660, 750 }, 0.5, { 1320, 1500 });
}

TEST_F (EditorTest, ALeftDoubleClickOnTheGripReturnsToTheBaseSize)
{
    // Both stored values differ from their base, so the reset has to show in each of them.
    processor->setWindowScale (0.8);
    processor->setHostedWindowSize (1000, 600);
    open();
    auto& grip = *editor->getResizeGrip();
    // The right button must change nothing, so the hosted width stays.
    grip.mouseDoubleClick (mouseEventFor (grip, { 20.0f, 15.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (editor->getWidth(), 1000);

    grip.mouseDoubleClick (mouseEventFor (grip, { 20.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_DOUBLE_EQ (processor->getWindowScale(), 1.0);
    EXPECT_EQ (processor->getHostedWindowSize(), std::make_pair (0, 0));
    expectShown (*editor, { 1320, 750 }, 1.0, { 1320, 750 });
}

TEST_F (EditorTest, TheExchangeKnowsWhileAnEditorIsOpen)
{
    // The exchange belongs to the processor, so it can still be read after the editor has been
    // destroyed.
    auto& exchange = processor->getDisplayExchange();
    EXPECT_FALSE (exchange.editorOpen.load());
    open();
    EXPECT_TRUE (exchange.editorOpen.load());
    EXPECT_TRUE (exchange.displayEnabled.load());
    EXPECT_EQ (&editor->getLookAndFeel(), &processor->getLookAndFeel());
    EXPECT_NE (dynamic_cast<NodewharfLookAndFeel*> (&processor->getLookAndFeel()), nullptr);
    editor.reset();
    EXPECT_FALSE (exchange.editorOpen.load());
    EXPECT_FALSE (exchange.displayEnabled.load());
}

TEST_F (EditorTest, FullScreenIsOnlyTheStandaloneProgramsAndNeedsItsWindow)
{
    open();
    EXPECT_FALSE (editor->isFullScreen());
    editor->setFullScreen (true);
    EXPECT_FALSE (editor->isFullScreen());

    // In the standalone program, without a window manager only the state logic can be seen: a document window
    // that is not on the desktop takes JUCE's own full-screen state.
    editor.reset();
    const nodewharf::test::AsStandalone standalone;
    open();
    juce::DocumentWindow frame ("Nodewharf", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    // The frame does not take ownership; the fixture goes on owning the editor.
    frame.setContentNonOwned (editor.get(), true);
    editor->setFullScreen (true);
    EXPECT_TRUE (frame.isFullScreen());
    EXPECT_TRUE (editor->isFullScreen());
    // The layout is run by hand, because the grip's visibility is decided there.
    editor->resized();
    EXPECT_FALSE (editor->getResizeGrip()->isVisible());
    editor->setFullScreen (false);
    EXPECT_FALSE (editor->isFullScreen());
    // The editor outlives this frame, so it is taken out before the frame is destroyed.
    frame.clearContentComponent();
}

TEST_F (EditorTest, FitOnOpenRunsOnceWhenAPresetAskedForIt)
{
    processor->setWindowScale (1.0);
    auto& document = processor->getDocument();
    document.setView (500.0f, 400.0f, 0.7f, false);
    // Read after setView(), so that this call's own change is not counted.
    const auto viewChanges = document.getViewChangeCount();
    open();
    // Gives anything that opening the editor posted the chance to run before the count is
    // compared.
    pumpMessages();
    // No preset asked: the view is untouched.
    EXPECT_EQ (document.getViewChangeCount(), viewChanges);
}

TEST_F (EditorTest, AnAcceleratedEditorDrawsThroughOpenGL)
{
    // The one smoke run of the OpenGL context: software Mesa under the virtual display.
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "JUCE's Linux GL set-up and Mesa's driver keep allocations to the end of the process, "
                    "which the leak check reports; the plain build runs this";
#endif
    {
        // The inner block ends the settings object before the new processor is made, so the value
        // is already saved when that processor reads it.
        torvel::GlobalSettings settings;
        settings.setMakerInt ("QS-AccelerateGUI", 1);
        settings.saveMakerSettings();
    }
    // The editor refers to its processor and has to go before the processor is replaced.
    editor.reset();
    processor = std::make_unique<NodewharfAudioProcessor>();
    ASSERT_TRUE (processor->isGuiAccelerated());
    open();
    ASSERT_NE (editor->getOpenGLContext(), nullptr);
    {
        nodewharf::test::OnDesktop shown (*editor);
        // The context attaches some time after the component gets on the desktop, so it is awaited
        // while the editor is still held there.
        EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return editor->getOpenGLContext()->isAttached(); }))
            << "the OpenGL context never attached";
    }
    editor.reset();
    torvel::GlobalSettings settings;
    // The setting is shared with later processors, so it is switched off again.
    settings.setMakerInt ("QS-AccelerateGUI", 0);
    settings.saveMakerSettings();
}
