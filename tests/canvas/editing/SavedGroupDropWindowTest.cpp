/*
 * Repeats the saved group drop in a real editor window, with xdotool moving the desktop pointer
 * and JUCE running the drag. Each test writes a group file, drags it to the middle of the canvas,
 * waits for the preview's read to answer and releases the button. Pointer events, file reads and
 * the landing all arrive later through the message loop, so the steps wait on conditions instead
 * of assuming a result.
 */
#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "document/ModuleGeometry.h"
#include "editor/WindowFixture.h"
#include "framework/platform/SpecialFolders.h"

#include "../../assets/AssetTestFiles.h"
#include "../../document/PatchTestHelpers.h"
#include "support/ScopedEnvironment.h"

#include <juce_cryptography/juce_cryptography.h>

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** A saved group dragged from a stand-in row onto the window's canvas with the real pointer. */
class SavedGroupDropWindowTest : public nodewharf::test::WindowFixture
{
protected:
    void SetUp() override
    {
        // Set before `open()`, so that the editor starts with the temporary folder as its user
        // data folder.
        environment.set (torvel::userDataFolderVariable, temporary.get().getFullPathName().toRawUTF8());
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        DocumentState state;
        state.panX = state.panY = 16.0f;
        state.zoom = 0.5f;
        processor->getDocument().replaceState (state, true);
        // The canvas takes the document's view over in its own time. Dragging earlier would
        // measure positions against the old pan and zoom.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [this] {
                return canvas().getView() == ViewTransform { 16.0f, 16.0f, 0.5f };
            }))
            << "the canvas never took the view";

        // The row stands where the module browser would be; only its drag matters here.
        window().addAndMakeVisible (row);
        // Placed over the canvas and kept on top, so that the press lands on the row and not on
        // the canvas beneath it.
        row.setBounds (canvas().getBounds().getX() + 8, canvas().getBounds().getY() + 80, 120, 30);
        row.setAlwaysOnTop (true);
    }

    void TearDown() override
    {
        // The pointer belongs to the whole desktop. A test that stopped in mid-drag would
        // otherwise leave the button down for the next one.
        xdotool ({ "mouseup", "1" });
        // `shown` was built on the editor, so it goes before the base fixture tears down.
        shown.reset();
        WindowFixture::TearDown();
    }

    PatchCanvas& canvas() { return window().getCanvas(); }

    /** Presses on the row, starts the group's drag as a row does and moves to `target` in steps; the button
        stays down. */
    void dragGroupTo (const juce::File& file, juce::Point<int> target)
    {
        // An ASSERT that fails in here ends this helper but not the test that called it.
        const auto start = row.getScreenBounds().getCentre();
        ASSERT_TRUE (moveTo (start));
        ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
        // JUCE starts a drag only from a mouse source that is already pressed, so the press must
        // have arrived before `startDragging`.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE saw no press";
        ASSERT_TRUE (moveTo (start + juce::Point<int> (6, 0)));
        juce::Image picture (juce::Image::ARGB, 120, 30, true);
        picture.clear (picture.getBounds(), juce::Colours::white.withAlpha (0.5f));
        window().startDragging (juce::String (savedGroupDragPrefix) + file.getFullPathName(), &row,
                                juce::ScaledImage (picture));
        ASSERT_TRUE (window().isDragAndDropActive());
        // Each stop is computed from `start`, so rounding does not add up. For a target 400 pixels
        // to the right the stops are at 200, 360 and 400.
        for (const auto share : { 0.5f, 0.9f, 1.0f })
        {
            ASSERT_TRUE (moveTo (start + ((target - start).toFloat() * share).roundToInt()));
        }
    }

    void release()
    {
        ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
        // xdotool returns once the event is sent; the drag ends when JUCE has processed it.
        ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return ! window().isDragAndDropActive(); }))
            << "the drag goes on after the release";
    }

    /** The message box on screen: its title and message as its description reads them, after it is
        closed. */
    juce::String closeAlert (bool expected)
    {
        // An expected box is waited for. When none is expected, the pending messages are delivered
        // once and a single look is taken, which avoids sitting out a timeout. An empty string
        // means that no alert was the front modal component.
        if (expected)
            nodewharf::test::pumpUntil (
                [] { return juce::ModalComponentManager::getInstance()->getModalComponent (0) != nullptr; });
        else
            pumpMessages();
        auto* alert = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
        if (alert == nullptr)
            return {};
        // Read before the box is dismissed, since the alert may be gone once its modal callback
        // has been delivered.
        const auto text = alert->getDescription();
        alert->exitModalState (0);
        // The modal manager calls back on a message of its own: delivered with those pending.
        pumpMessages();
        return text;
    }

    nodewharf::test::TemporaryFolder temporary;
    ScopedEnvironment environment;
    juce::Component row;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};
} // namespace

TEST_F (SavedGroupDropWindowTest, ADraggedGroupShowsItsPreviewAndLandsWithItsSample)
{
    const auto wav = test::makeFloatWav (test::sineCycles (441, 10.0, 0.5f));
    const auto sampleName = juce::MD5 (wav).toHexString() + "-tone.wav";
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    addModule (patch, kind::filter, 2).x = 320.0f;
    addModule (patch, kind::samplePlayer, 3).y = 480.0f;
    patch.modules[2].samplePath = sampleLibraryPrefix + sampleName;
    connect (patch, 1, 0, 2, 0);
    auto root = makeSavedGroupXml (patch);
    auto* sample = root->createNewChildElement ("SAMPLE");
    sample->setAttribute ("name", sampleName);
    sample->addTextElement (juce::Base64::toBase64 (wav.getData(), wav.getSize()));
    const auto voice = temporary.get().getChildFile ("Voice.nodewharf-group");
    ASSERT_EQ (writeSavedGroupFile (voice, *root), "");

    // In global screen coordinates, which are what the pointer moves in.
    const auto target = canvas().localPointToGlobal (canvas().getLocalBounds().getCentre());
    dragGroupTo (voice, target);
    ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas().getSavedGroupPreview().loaded; }));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return ! canvas().shouldDrawDragImageWhenOver(); }))
        << "the preview replaces the row's image";
    // Taken before the release, while the preview is still up.
    nodewharf::test::saveScreenshot (window().createComponentSnapshot (window().getLocalBounds()),
                                     "saved-group-drag-preview");
    release();

    // The end of the drag does not mean the group is in yet, so the document is polled until its
    // three modules appear.
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [this] { return processor->getDocument().copyState().patch.modules.size() == 3; }))
        << "the group never landed";
    const auto modules = processor->getDocument().copyState().patch.modules;
    EXPECT_NE (modules[2].sample, nullptr);
    EXPECT_TRUE (resolveSampleReference (modules[2].samplePath, getSampleLibraryFolder()).existsAsFile());
    Patch landed;
    landed.modules = modules;
    // The landed centre goes from canvas units to the canvas's pixels and then to the screen,
    // where it can be compared with the pointer's target. At zoom 0.5 the 8 pixels allowed are 16
    // canvas units.
    const auto centre = canvas().getView().canvasToScreen (boundsOfModuleRecords (landed).getCentre());
    EXPECT_LE (canvas().localPointToGlobal (centre).getDistanceFrom (target.toFloat()), 8.0f);
    EXPECT_EQ (closeAlert (false), "") << "nothing to ask";
}

TEST_F (SavedGroupDropWindowTest, AGroupThatCannotBeReadIsRefusedWithItsText)
{
    const auto broken = temporary.get().getChildFile ("Broken.nodewharf-group");
    // A version other than the "1" of a readable group; the refusal expected below calls it not
    // supported.
    broken.replaceWithText ("<NodewharfSavedGroup version=\"2\"/>");
    dragGroupTo (broken, canvas().localPointToGlobal (canvas().getLocalBounds().getCentre()));
    // The drag reached the canvas, and the read of its file answered.
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            // Either of the first two conditions shows that the drag arrived. `loaded` is among
            // them so that a preview that wrongly loads ends the wait and fails on the next check,
            // rather than as a timeout.
            return (canvas().shouldDrawDragImageWhenOver() || canvas().getSavedGroupPreview().loaded)
                   && ! canvas().isReadingSavedGroupPreview();
        }))
        << "the drag never reached the canvas, or its read never answered";
    EXPECT_FALSE (canvas().getSavedGroupPreview().loaded);
    EXPECT_TRUE (canvas().shouldDrawDragImageWhenOver()) << "the row's image stays";
    release();

    // The description joins the box's title, "Saved Groups", and its message with a full stop, so
    // one comparison covers both.
    EXPECT_EQ (closeAlert (true), "Saved Groups. This is not a supported Nodewharf saved group.");
    EXPECT_TRUE (processor->getDocument().copyState().patch.modules.empty());
}
