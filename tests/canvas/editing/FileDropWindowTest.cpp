/*
 * Sends file drops and a real mouse press to a Sample Player shown in an open plugin window, and
 * checks what reaches the document. SetUp puts one player into the document and waits until the
 * canvas shows it, because the drop point is worked out from the canvas. Drops then run through
 * the window's peer into the canvas, and the results are read back from the document, or from the
 * status text when a file is refused. Loading is not immediate, so the tests pump messages before
 * they look.
 */
#include "canvas/CanvasView.h"
#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "faces/SampleFaces.h"

#include "../../assets/AssetTestFiles.h"
#include "../../document/PatchTestHelpers.h"

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
constexpr int32_t playerId = 1;

/** Drops files onto the window's canvas through the window's peer, as the desktop's drag and drop does. */
class FileDropWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // The canvas takes over a replaced state some time after the document has it. Waiting for both
    // the view and the module count keeps moduleScreenBounds from answering for an older layout.
    void SetUp() override
    {
        open();
        // A component has a peer only while its window is on the desktop, and dropOnPlayer needs
        // that peer.
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        Patch patch;
        auto& player = addModule (patch, kind::samplePlayer, playerId);
        player.x = 400.0f;
        player.y = 300.0f;
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        state.zoom = 1.0f;
        processor->getDocument().replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                return window().getCanvas().getView() == ViewTransform::of (state)
                       && window().getCanvas().getState().patch.modules.size() == 1;
            }))
            << "the canvas never showed the player";
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: this object was built on the editor, so it
        // goes before the base fixture cleans up.
        shown.reset();
        WindowFixture::TearDown();
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    // Reads the document, not the canvas, so an undo shows here without pumping. The player must
    // exist, since the pointer found is dereferenced at once.
    ModuleRecord player() { return *findModuleById (processor->getDocument().copyState().patch, playerId); }

    /** Drags `file` over the middle of the Sample Player and drops it there. */
    void dropOnPlayer (const juce::File& file)
    {
        auto* peer = canvas().getPeer();
        ASSERT_NE (peer, nullptr);
        juce::ComponentPeer::DragInfo drag;
        drag.files = { file.getFullPathName() };
        // The peer expects positions relative to itself, so the centre goes from canvas pixels to
        // the screen and from there into the peer.
        const auto centre = canvas().localPointToGlobal (canvas().moduleScreenBounds (playerId).getCentre());
        drag.position = peer->globalToLocal (centre).roundToInt();
        EXPECT_TRUE (peer->handleDragMove (drag)) << "the canvas wants the file";
        EXPECT_TRUE (peer->handleDragDrop (drag));
    }

    nodewharf::test::TemporaryFolder folder;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};

TEST_F (FileDropWindowTest, AWavFileDroppedOnTheSamplePlayerLoadsIntoItUntilUndone)
{
    const auto file = folder.get().getChildFile ("Hit.wav");
    const auto wav = nodewharf::test::makeFloatWav (nodewharf::test::sineCycles (4410, 10));
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));

    dropOnPlayer (file);
    // The drop returns before the sample is there, so the test waits for the record to hold one.
    ASSERT_TRUE (pumpUntil ([this] { return player().sample != nullptr; }));
    EXPECT_EQ (player().samplePath, file.getFullPathName());
    EXPECT_EQ (player().sample->audio.getNumSamples(), 4410);

    // A single undo must take the sample away again, so the load has to be one step.
    processor->getDocument().undo();
    EXPECT_EQ (player().sample, nullptr);
}

TEST_F (FileDropWindowTest, FilesThePlayerCannotTakeAreRefusedWithTheirTextAndChangeNothing)
{
    const auto drums = folder.get().getChildFile ("Drums.wav");
    ASSERT_TRUE (drums.createDirectory());
    const auto table = folder.get().getChildFile ("Table.wt");
    ASSERT_TRUE (table.replaceWithText ("vawt"));
    const struct
    {
        const char* what;
        juce::File file;
        const char* text;
    } cases[] = {
        { "a folder named like a WAV", drums, "Sample file is missing. Load a replacement." },
        { "a WT file", table, "Drop WT files onto a Wavetable Oscillator or Wavetable Filter." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String said;
        canvas().onStatusText = [&said] (const juce::String& text) { said = text; };
        // The helper expects the drag to be accepted here as well: the refusal comes after the
        // drop, as status text.
        dropOnPlayer (c.file);
        ASSERT_TRUE (pumpUntil ([&said] { return said.isNotEmpty(); }));
        EXPECT_EQ (said, c.text);
        EXPECT_EQ (player().sample, nullptr);
        // SetUp's replaceState leaves nothing to undo, so a step found here would come from the
        // refused drop.
        EXPECT_FALSE (processor->getDocument().canUndo());
        // The warning box that shows the refusal would hold off the next drop.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages();
    }
}

TEST_F (FileDropWindowTest, APressOnTheDropZoneOpensTheSampleChooser)
{
    const auto* m = findModuleById (canvas().getState().patch, playerId);
    // The zone's centre is given in module units and passes through canvas units and canvas pixels
    // to reach the screen, where the real pointer moves.
    const auto zone = canvas().localPointToGlobal (
        canvas().canvasToScreen (modulePointToCanvas (getSampleDropZoneBounds().getCentre(), *m)));
    ASSERT_TRUE (nodewharf::test::moveTo (zone.roundToInt()));
    ASSERT_TRUE (nodewharf::test::click());

    // Without a desktop chooser program JUCE shows its own dialog inside the window that owns it.
    juce::FileChooserDialogBox* chooser = nullptr;
    auto& top = *canvas().getTopLevelComponent();
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            for (auto* child : top.getChildren())
                if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
                    chooser = box;
            return chooser != nullptr;
        }));
    EXPECT_EQ (chooser->getName(), "Load an audio sample");
    // Zero is the result of a dismissed dialog, so the chooser reports no file.
    chooser->exitModalState (0);
    // Its callback runs at a posted message.
    pumpMessages();
    EXPECT_EQ (player().sample, nullptr) << "nothing chosen, nothing loaded";
}
} // namespace
