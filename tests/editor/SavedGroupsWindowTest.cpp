/*
 * Drives the saved groups feature through an editor window, with pointer and key input sent by
 * xdotool where the input itself matters and direct calls elsewhere. Saving a selection writes a
 * file into the library folder, a scan turns the folder's files into rows, and rows can then be
 * searched, exported, renamed, deleted or dragged onto the canvas. Much of this finishes at posted
 * messages or in the scan, so the tests wait on a condition before they read rows, boxes or files.
 * Rows are read after waitForScan(). The last test closes the circle by comparing the sound of a
 * re-inserted group with that of a new processor.
 */
#include "browser/ModuleBrowser.h"
#include "editor/WindowFixture.h"
#include "performance/TextEntryDialog.h"
#include "presets/PresetFiles.h"

#include <vector>

using namespace nodewharf;
using nodewharf::test::captureScreen;
using nodewharf::test::clickAt;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
struct SavedGroupsWindowTest : nodewharf::test::WindowFixture
{
    // The library lies at a fixed place under the presets folder and could still hold groups from
    // an earlier run, so it is removed first. It is not created again here: a test that writes
    // into it directly has to create it.
    void SetUp() override
    {
        library = torvel::getSavedGroupsFolder (processor->getPresetsFolder());
        library.deleteRecursively();
        exports.createDirectory();
    }

    // library and exports are plain path values, so they can still be used after the base class
    // has torn down its part.
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.deleteRecursively();
        exports.deleteRecursively();
    }

    // Looked up among the window's direct children on each call, so no pointer is kept between
    // calls. It returns a reference and so has no null to give back; a missing browser throws,
    // which gtest reports as a failure of the test.
    ModuleBrowser& browser()
    {
        for (auto* child : window().getChildren())
            if (auto* found = dynamic_cast<ModuleBrowser*> (child))
                return *found;
        throw std::runtime_error ("no module browser");
    }

    // The first module of that kind in the patch's order, or 0 when the patch has none.
    int32_t moduleOfKind (Kind kind)
    {
        for (const auto& module : processor->getDocument().copyState().patch.modules)
            if (module.kind == kind)
                return module.id;
        return 0;
    }

    /** Ctrl-clicks the header of each module, as a person adds modules to the selection. */
    void selectWithCtrl (const std::vector<int32_t>& ids)
    {
        auto& canvas = window().getCanvas();
        // The whole patch in view and clear of the navigation panel; a plain click on the empty canvas first,
        // so the window takes the focus and the selection is empty.
        canvas.zoomToFit (false);
        // An ASSERT in a helper like this returns from the helper and not from the test, so the
        // caller goes on and has to check the outcome itself, as the wait on the selection does.
        ASSERT_TRUE (canvasShowsDocument());
        ASSERT_TRUE (clickAt (
            canvas.localPointToGlobal (juce::Point<int> (canvas.getWidth() - 30, canvas.getHeight() - 30))));
        // Ctrl stays down over all the clicks, so each click adds to the selection where a plain
        // one would replace it.
        ASSERT_TRUE (xdotool ({ "keydown", "ctrl" }));
        for (const auto id : ids)
        {
            // The module's rectangle is in canvas coordinates and the pointer needs screen ones.
            // The click lands a third of the way across and 6 px below the top edge, which is in
            // the header.
            const auto header = canvas.localAreaToGlobal (canvas.moduleScreenBounds (id)).toNearestInt();
            ASSERT_TRUE (clickAt (header.getTopLeft() + juce::Point<int> (header.getWidth() / 3, 6)));
        }
        ASSERT_TRUE (xdotool ({ "keyup", "ctrl" }));
        nodewharf::test::wakeEventQueue();
    }

    /** Runs the item of a module's menu that reads `text`. */
    bool runModuleMenuItem (int32_t moduleId, const juce::String& text)
    {
        // The iterator also descends into submenus. The item's action is called directly, so it
        // has run by the time this returns true; an item with the right text but no action is
        // passed over, and false means nothing ran.
        auto menu = window().getCanvas().showModuleMenu (moduleId);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text && it.getItem().action)
            {
                it.getItem().action();
                return true;
            }
        return false;
    }

    // Null when no name prompt is open, which the tests use as the sign that saving has finished.
    // Ask again after each wait instead of keeping the pointer, since the prompt goes away when it
    // closes.
    ui::TextEntryDialog* prompt() { return dynamic_cast<ui::TextEntryDialog*> (browser().getNamePrompt()); }

    void typeText (const juce::String& text)
    {
        // Keys go to whichever window has the focus, so this is checked before any are sent. They
        // are handled later than xdotool returns, so callers wait for the text to appear.
        ASSERT_TRUE (nodewharf::test::keysReachFocusedWindow());
        ASSERT_TRUE (xdotool ({ "type", "--delay", "30", text }));
        // Keys that Xlib read in during a round trip of JUCE's wait for the next event.
        nodewharf::test::wakeEventQueue();
    }

    // Names in row order, limited to rows on show. A row that the search leaves out stays in
    // getSavedGroupRows() and is merely hidden, so indices into that list do not match indices
    // into this one.
    std::vector<juce::String> listedRows()
    {
        std::vector<juce::String> names;
        for (auto* row : browser().getSavedGroupRows())
            if (row->isShowing())
                names.push_back (row->getName());
        return names;
    }

    // The condition already holds when no scan has begun, so call this after the step that starts
    // one.
    void waitForScan()
    {
        ASSERT_TRUE (pumpUntil ([this] { return ! browser().isSavedGroupScanRunning(); }));
        // The scan's rows are in place as it ends; what they post on the way is delivered.
        pumpMessages();
    }

    // Index 0 is the frontmost modal component. The result is null when nothing is modal or when
    // that component is not an AlertWindow.
    juce::AlertWindow* openBox()
    {
        return dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    juce::File library;
    // Supplies a unique name for the export folder, which SetUp() creates as a directory. It must
    // stay above exports, whose initialiser reads it.
    juce::TemporaryFile exportsName;
    juce::File exports = exportsName.getFile();
};
} // namespace

TEST_F (SavedGroupsWindowTest, ASelectionSavedAsVoiceIsFoundInTheSavedGroupsTabBySearch)
{
    open();
    // Lives until the end of the test, so the editor stays on the desktop for all the input and
    // screenshots below.
    nodewharf::test::OnDesktop shown (*editor);
    ASSERT_TRUE (browser().isShowing());
    EXPECT_TRUE (browser().getSavedGroupsTab().isShowing());
    EXPECT_EQ (browser().getSavedGroupsFolder(), library);

    const std::vector<int32_t> voice { moduleOfKind (kind::oscillator), moduleOfKind (kind::filter),
                                       moduleOfKind (kind::adsr) };
    selectWithCtrl (voice);
    // Compared as a set, because the order of the clicks does not matter for the selection.
    ASSERT_TRUE (pumpUntil (
        [&]
        { return window().getCanvas().getSelection() == std::set<int32_t> (voice.begin(), voice.end()); }))
        << "the ctrl-clicks selected " << window().getCanvas().getSelection().size() << " modules";
    ASSERT_TRUE (runModuleMenuItem (voice.front(), "Save Selection..."));
    // Waits for the focus as well as for the prompt, since the keys that follow would otherwise go
    // elsewhere.
    ASSERT_TRUE (pumpUntil (
        [this] {
            return prompt() != nullptr && prompt()->isShowing()
                   && prompt()->textField.hasKeyboardFocus (true);
        }))
        << "the name prompt never showed with the focus in its field";
    EXPECT_EQ (prompt()->textField.getText(), "New Group");
    EXPECT_TRUE (prompt()->textField.hasKeyboardFocus (true));
    // Selects the suggested "New Group" so that typing replaces it; without this the name would be
    // added to that text.
    ASSERT_TRUE (xdotool ({ "key", "ctrl+a" }));
    typeText ("Voice");
    ASSERT_TRUE (pumpUntil ([this] { return prompt()->textField.getText() == "Voice"; }))
        << "the field reads " << prompt()->textField.getText();
    EXPECT_TRUE (captureScreen (window().getScreenBounds(), "saved-group-name-prompt").existsAsFile());
    ASSERT_TRUE (clickAt (prompt()->saveButton.getScreenBounds().getCentre()));
    EXPECT_TRUE (pumpUntil ([this] { return prompt() == nullptr; })) << "Save left the prompt open";
    EXPECT_TRUE (library.getChildFile ("Voice.nodewharf-group").existsAsFile());

    EXPECT_TRUE (browser().isSavedGroupsTabActive());
    EXPECT_NE (processor->getUiFlags() & EditorPort::savedGroupsSelected, 0) << "the layout keeps the tab";
    waitForScan();
    // Lays the window out once more: the tab that saving opened must survive a layout and not fall
    // back to Modules.
    window().resized();
    EXPECT_TRUE (browser().isSavedGroupsTabActive());

    // Another group, so that the search has something to leave out.
    ASSERT_TRUE (runModuleMenuItem (voice.front(), "Save Selection..."));
    ASSERT_NE (prompt(), nullptr);
    // This second save skips real input: the text is set with a change notification and the click
    // is posted, so the wait below is what lets it happen.
    prompt()->textField.setText ("Drones", true);
    prompt()->saveButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return prompt() == nullptr; })) << "the posted click never saved";
    waitForScan();
    EXPECT_TRUE (pumpUntil (
        [this] {
            // Drones was saved last and still comes first, so the rows are not in the order of
            // saving.
            return listedRows() == std::vector<juce::String> { "Drones", "Voice" };
        }))
        << listedRows().size() << " rows listed";

    ASSERT_TRUE (clickAt (browser().getSearchEditor().getScreenBounds().getCentre()));
    // Three lower-case letters are enough to find "Voice", so the match ignores case and accepts
    // part of a name.
    typeText ("voi");
    EXPECT_TRUE (pumpUntil ([this] { return listedRows() == std::vector<juce::String> { "Voice" }; }))
        << "the search reads " << browser().getSearchEditor().getText() << ", " << listedRows().size()
        << " rows listed";
    // Index 1 although one row is showing: the hidden Drones row still holds index 0.
    auto* row = browser().getSavedGroupRows()[1];
    ASSERT_EQ (row->getName(), "Voice");
    EXPECT_TRUE (row->thumbnail.isValid()) << "the row shows the group's preview";
    EXPECT_TRUE (nodewharf::test::screenSettles (browser().getScreenBounds()));
    EXPECT_TRUE (captureScreen (browser().getScreenBounds(), "saved-groups-search").existsAsFile());

    // The tab's tooltip window speaks for the tab's buttons and rows only.
    ModuleBrowser::SavedGroupTooltips tips (browser());
    EXPECT_EQ (tips.getTipFor (browser().getSortButton()), "Sort Saved Groups");
    EXPECT_EQ (tips.getTipFor (row->deleteButton), "");
    EXPECT_EQ (tips.getTipFor (window().getCanvas()), "");

    // Export depends on a selected row, so the click is judged by both the row's flag and the
    // button.
    ASSERT_TRUE (clickAt (row->getScreenBounds().getCentre()));
    EXPECT_TRUE (pumpUntil ([&] { return row->selected && browser().getExportButton().isEnabled(); }))
        << "selected " << (int) row->selected << ", Export enabled "
        << (int) browser().getExportButton().isEnabled();

    // Back to the Modules tab and again: each tab keeps its own search.
    ASSERT_TRUE (clickAt (browser().getModulesTab().getScreenBounds().getCentre()));
    EXPECT_TRUE (
        pumpUntil ([this] { return (processor->getUiFlags() & EditorPort::savedGroupsSelected) == 0; }))
        << "the layout still marks the Saved Groups tab";
    // The Modules tab had no search of its own, so "voi" must not carry over; it returns with the
    // Saved Groups tab below.
    EXPECT_EQ (browser().getSearchEditor().getText(), "");
    ASSERT_TRUE (clickAt (browser().getSavedGroupsTab().getScreenBounds().getCentre()));
    EXPECT_TRUE (pumpUntil ([this] { return browser().getSearchEditor().getText() == "voi"; }))
        << "the search reads " << browser().getSearchEditor().getText();
}

TEST_F (SavedGroupsWindowTest, AGroupIsExportedAndImportedBackUnderItsFileName)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto fragment = processor->getDocument().extractSubgraph (
        { moduleOfKind (kind::oscillator), moduleOfKind (kind::filter) }, true);
    // Saves without the name prompt, which the test above covers.
    browser().saveSelectionAsGroup (fragment, "Voice");
    waitForScan();
    ASSERT_EQ (listedRows(), (std::vector<juce::String> { "Voice" }));

    const auto voice = library.getChildFile ("Voice.nodewharf-group");
    // Kept as the baseline that shows the library's file unchanged after the export.
    const auto original = voice.loadFileAsString();
    // The export of one selected group writes where the save dialog points, with the extension added.
    auto* row = browser().getSavedGroupRows()[0];
    browser().selectSavedGroup (row->getFile(), false);
    // parseXML() returns null for a file it cannot parse, and the document is dereferenced below.
    const auto document = juce::parseXML (voice);
    ASSERT_NE (document, nullptr);
    browser().exportSavedGroupTo (*document, exports.getChildFile ("Lead"));
    const auto exported = exports.getChildFile ("Lead.nodewharf-group");
    ASSERT_TRUE (exported.existsAsFile());
    EXPECT_EQ (voice.loadFileAsString(), original) << "an export never touches the library's file";

    // Exporting again under the same short name asks before it replaces the file.
    exported.replaceWithText ("older");
    browser().exportSavedGroupTo (*document, exports.getChildFile ("Lead"));
    ASSERT_TRUE (pumpUntil ([this] { return openBox() != nullptr; })) << "no box asked before replacing";
    auto* box = openBox();
    // The description holds the box's title, a full stop and the message, so one comparison covers
    // both texts.
    EXPECT_EQ (box->getDescription(), "Replace Export. Replace Lead.nodewharf-group?");
    box->exitModalState (0);
    // The box's callback runs at a posted message.
    pumpMessages();
    EXPECT_EQ (exported.loadFileAsString(), "older") << "Cancel writes nothing";
    browser().exportSavedGroupTo (*document, exports.getChildFile ("Lead"));
    ASSERT_TRUE (pumpUntil ([this] { return openBox() != nullptr; })) << "no box asked the second time";
    // Fetched anew because the second export opens its own box; the earlier pointer must not be
    // used again.
    box = openBox();
    // Result 1 confirms and 0 cancels, in this box and in the delete question alike.
    box->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([&] { return exported.loadFileAsString() != "older"; }))
        << "Replace left the older file";

    // Two selected groups go to a folder, a taken name numbered.
    browser().saveSelectionAsGroup (fragment, "Pad");
    waitForScan();
    browser().exportSavedGroupsToFolder (
        exports, { voice.getFullPathName(), library.getChildFile ("Pad.nodewharf-group").getFullPathName() });
    EXPECT_TRUE (exports.getChildFile ("Voice.nodewharf-group").existsAsFile());
    EXPECT_TRUE (exports.getChildFile ("Pad.nodewharf-group").existsAsFile());

    // Import: the good files join the library, one box names the bad one.
    const auto bad = exports.getChildFile ("Broken.NODEWHARF-GROUP");
    bad.replaceWithText ("<NOT_A_GROUP/>");
    // The bad file stands between two good ones, so the test also shows that a failure does not
    // stop the files after it.
    browser().importSavedGroups ({ juce::URL (exported), juce::URL (bad),
                                   juce::URL (exports.getChildFile ("Voice.nodewharf-group")) });
    ASSERT_TRUE (pumpUntil ([this] { return openBox() != nullptr; })) << "no box named the bad file";
    box = openBox();
    EXPECT_TRUE (box->getDescription().startsWith ("Saved Groups. Broken.NODEWHARF-GROUP - "))
        << box->getDescription();
    EXPECT_FALSE (box->getDescription().contains ("\n")) << "one line per failed file";
    EXPECT_TRUE (captureScreen (window().getScreenBounds(), "saved-groups-import-error").existsAsFile());
    box->exitModalState (0);
    waitForScan();
    // "Lead" was exported from Voice yet joins under its file name. The imported Voice meets the
    // one already in the library and becomes Voice2, so neither is lost. Pad is the group saved
    // above.
    EXPECT_EQ (listedRows(), (std::vector<juce::String> { "Lead", "Pad", "Voice", "Voice2" }));
}

TEST_F (SavedGroupsWindowTest, AFileThatIsNoGroupIsListedWithItsMarkAndCanStillBeDeleted)
{
    // SetUp() has removed the folder, and the files must be in place before the window opens and
    // scans.
    library.createDirectory();
    // Four ways to be no group: no content, text that is not XML, well-formed XML with another
    // root element, and the right root element cut off in the middle of a tag.
    const struct
    {
        const char* name;
        const char* text;
    } malformed[] = {
        { "Empty", "" },
        { "Not XML", "this is not a saved group" },
        { "Other Element", "<PRESET/>" },
        { "Cut Short", "<NODEWHARF_GROUP><GRAPH><MODULE" },
    };
    for (const auto& c : malformed)
        library.getChildFile (juce::String (c.name) + ".nodewharf-group").replaceWithText (c.text);

    open();
    nodewharf::test::OnDesktop shown (*editor);
    // Nothing is saved in this test, so the tab has to be opened explicitly; isShowing() below
    // would be false for rows on a hidden tab.
    browser().setActiveTab (true);
    waitForScan();
    ASSERT_EQ (browser().getSavedGroupRows().size(), 4);
    for (auto* row : browser().getSavedGroupRows())
    {
        SCOPED_TRACE (row->getName());
        EXPECT_TRUE (row->isShowing());
        // A malformed file has no preview, and its row carries the reason in problem instead.
        EXPECT_FALSE (row->thumbnail.isValid());
        EXPECT_TRUE (row->problem.isNotEmpty());
    }
    EXPECT_TRUE (nodewharf::test::screenSettles (browser().getScreenBounds()));
    const auto shot = captureScreen (browser().getScreenBounds(), "saved-groups-malformed");
    EXPECT_TRUE (shot.existsAsFile());

    auto* row = browser().getSavedGroupRows()[0];
    // Copied before the deletion, because the row may be gone once the list is rebuilt. For the
    // same reason the row's name is read before the box is confirmed.
    const auto file = row->getFile();
    ASSERT_TRUE (clickAt (row->deleteButton.getScreenBounds().getCentre()));
    ASSERT_TRUE (pumpUntil ([this] { return openBox() != nullptr; })) << "Delete asked nothing";
    auto* box = openBox();
    EXPECT_EQ (box->getDescription(), "Delete Saved Group. Delete saved group \"" + row->getName() + "\"?");
    box->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([&] { return ! file.exists(); })) << "the confirmed file is still there";
    waitForScan();
    // Waits on the row count too, which covers a scan that starts only after waitForScan() has
    // returned.
    EXPECT_TRUE (pumpUntil ([this] { return browser().getSavedGroupRows().size() == 3; }))
        << browser().getSavedGroupRows().size() << " rows";
}

TEST_F (SavedGroupsWindowTest, ARenameOntoAnotherGroupIsRefusedAndKeepsBothFiles)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto fragment = processor->getDocument().extractSubgraph ({ moduleOfKind (kind::oscillator) }, true);
    browser().saveSelectionAsGroup (fragment, "Bass");
    browser().saveSelectionAsGroup (fragment, "Lead");
    waitForScan();
    const auto bass = library.getChildFile ("Bass.nodewharf-group");
    const auto lead = library.getChildFile ("Lead.nodewharf-group");
    // The text of the file that the refused rename must not overwrite.
    const auto leadText = lead.loadFileAsString();

    // Takes the file, its present name and the new one; "Lead" is taken, so the rename must end in
    // a box and leave both files alone.
    browser().renameSavedGroup (bass, "Bass", "Lead");
    ASSERT_TRUE (pumpUntil ([this] { return openBox() != nullptr; })) << "the clash was not reported";
    auto* box = openBox();
    EXPECT_EQ (box->getDescription(), "Saved Groups. A saved group with that name already exists.");
    box->exitModalState (0);
    pumpMessages();
    EXPECT_TRUE (bass.existsAsFile());
    EXPECT_EQ (lead.loadFileAsString(), leadText);

    // On a case-sensitive file system "lead" is another name: a rename that replaces nothing.
    browser().renameSavedGroup (bass, "Bass", "lead");
    // A refusal opens its box at once.
    pumpMessages();
    // One pass over the queue is enough to rule out a refusal. The check for the new file needs a
    // longer wait, as the rename may finish later.
    EXPECT_EQ (openBox(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return library.getChildFile ("lead.nodewharf-group").existsAsFile(); }))
        << "the rename to lead wrote no file";
    EXPECT_EQ (lead.loadFileAsString(), leadText);
    waitForScan();
}

TEST_F (SavedGroupsWindowTest, PullingARowFiveOrMorePixelsDragsItsFileAndAScanWaitsForTheDrop)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto fragment = processor->getDocument().extractSubgraph ({ moduleOfKind (kind::oscillator) }, true);
    browser().saveSelectionAsGroup (fragment, "Voice");
    waitForScan();
    ASSERT_EQ (listedRows(), (std::vector<juce::String> { "Voice" }));
    auto* row = browser().getSavedGroupRows()[0];
    const auto start = row->getScreenBounds().getCentre().translated (-40, 0);

    // What the row has been told of the pointer: the drag starts, or not, in the row's own handler of it.
    struct Seen : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override { pressed = true; }
        void mouseDrag (const juce::MouseEvent& event) override { at = event.getScreenPosition(); }
        bool pressed = false;
        juce::Point<int> at;
    } seen;
    // False leaves out events of the row's child components.
    row->addMouseListener (&seen, false);
    // Moves the pointer to a point the given number of pixels below the start and waits until the
    // row has seen exactly that position. Without the wait, quick moves could be merged and the 3
    // px step might never reach the row.
    const auto pullTo = [&] (int down)
    {
        const auto point = start + juce::Point<int> (0, down);
        return nodewharf::test::moveTo (point)
               && nodewharf::test::pumpUntilEventTaken ([&] { return seen.at == point; });
    };
    ASSERT_TRUE (nodewharf::test::moveTo (start));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    ASSERT_TRUE (nodewharf::test::pumpUntilEventTaken ([&] { return seen.pressed; }))
        << "the row never had the press";
    ASSERT_TRUE (pullTo (3)) << "the row never had the pull";
    EXPECT_FALSE (window().isDragAndDropActive()) << "3 px is not yet a drag";
    // 6 px is the first step past the limit of five; the later ones keep the pull going as a hand
    // would.
    for (const auto step : { 6, 20, 40 })
        ASSERT_TRUE (pullTo (step)) << "the row never had the pull to " << step << " px";
    // seen is a local object, so it is detached while the row certainly still exists; the list may
    // be rebuilt after the drop.
    row->removeMouseListener (&seen);
    ASSERT_TRUE (pumpUntil ([this] { return window().isDragAndDropActive(); })) << "40 px pulled no drag";
    // The description is a fixed prefix followed by the file's full path.
    EXPECT_EQ (window().getCurrentDragDescription().toString(),
               "nodewharf-saved-group:" + library.getChildFile ("Voice.nodewharf-group").getFullPathName());

    // A change in the folder while the row is dragged waits until the drop.
    browser().saveSelectionAsGroup (fragment, "Bass");
    waitForScan();
    // Bass is already on disk, but the list still has its one row, and the same object: replacing
    // it now would destroy the source of the running drag.
    EXPECT_EQ (browser().getSavedGroupRows().size(), 1);
    EXPECT_EQ (browser().getSavedGroupRows()[0], row);

    // The release is over the sort button and so not over the canvas; this test is about the end
    // of the drag, not about inserting a group.
    ASSERT_TRUE (nodewharf::test::moveTo (browser().getSortButton().getScreenBounds().getCentre()));
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isDragAndDropActive(); }));
    // Started by hand, so the check does not depend on when the postponed scan would run.
    browser().startSavedGroupScan();
    waitForScan();
    EXPECT_EQ (listedRows(), (std::vector<juce::String> { "Bass", "Voice" }));
}

namespace
{
/** A second of the processor's left and right output, a note struck after a silent start. */
std::vector<float> renderNote (NodewharfAudioProcessor& processor)
{
    // 94 blocks of 512 make 48128 samples, just over a second at 48 kHz. The 8 blocks before them,
    // 4096 samples, give the processor time to settle and are left out of the result.
    constexpr int block = 512, silentBlocks = 8, blocks = 94;
    processor.prepareToPlay (48000.0, block);
    std::vector<float> sound;
    // processBlock() reads its input from and writes its output to the same buffer, so that needs
    // the larger of the two channel counts.
    juce::AudioBuffer<float> buffer (
        std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), block);
    for (int b = 0; b < silentBlocks + blocks; ++b)
    {
        // Cleared for each block, as it still holds the output of the one before, which would be
        // taken as input.
        buffer.clear();
        juce::MidiBuffer midi;
        // The note starts at the first sample that is kept and is released at block 8 + 47 = 55,
        // halfway, so the result holds both the held note and its release.
        if (b == silentBlocks)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
        if (b == silentBlocks + blocks / 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
        processor.processBlock (buffer, midi);
        // Appends 512 left samples and then 512 right ones per block. Two renders can be compared
        // index by index because both have this layout.
        if (b >= silentBlocks)
            for (int channel = 0; channel < 2; ++channel)
                sound.insert (sound.end(), buffer.getReadPointer (channel),
                              buffer.getReadPointer (channel) + block);
    }
    processor.releaseResources();
    return sound;
}

// Mean power in decibels: a constant 0.1 has a mean square of 0.01 and gives -20 dB.
double levelDb (const std::vector<float>& signal)
{
    double sum = 0.0;
    for (const auto v : signal)
        sum += (double) v * v;
    // The tiny addend keeps the logarithm finite, so silence reads -300 dB, and the lower bound of
    // 1 avoids a division by zero for an empty signal.
    return 10.0 * std::log10 (sum / (double) juce::jmax<size_t> (1, signal.size()) + 1.0e-30);
}
} // namespace

TEST_F (SavedGroupsWindowTest, AWholeVoiceSavedFoundAndDraggedIntoANewPatchSoundsAsTheOriginal)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& canvas = window().getCanvas();
    // Taken before the document is replaced, as it is the measure for the module and cable counts
    // at the end.
    const auto original = processor->getDocument().copyState().patch;
    ASSERT_FALSE (original.modules.empty());

    // Select everything with the keys and save it from a module's menu.
    ASSERT_TRUE (clickAt (
        canvas.localPointToGlobal (juce::Point<int> (canvas.getWidth() - 30, canvas.getHeight() - 30))));
    // Needs the click on the empty canvas before it: the keys go to the focused component.
    ASSERT_TRUE (xdotool ({ "key", "ctrl+a" }));
    ASSERT_TRUE (pumpUntil ([&] { return canvas.getSelection().size() == original.modules.size(); }))
        << "ctrl+a selected " << canvas.getSelection().size() << " modules";
    ASSERT_TRUE (runModuleMenuItem (original.modules.front().id, "Save Selection..."));
    ASSERT_TRUE (pumpUntil ([this] { return prompt() != nullptr && prompt()->isShowing(); }))
        << "the name prompt never showed";
    prompt()->textField.setText ("Voice", true);
    pumpMessages();
    ASSERT_TRUE (clickAt (prompt()->saveButton.getScreenBounds().getCentre()));
    ASSERT_TRUE (pumpUntil ([this] { return prompt() == nullptr; })) << "Save left the prompt open";
    waitForScan();

    // A new, empty patch; the group found by its name and dragged onto the canvas with the pointer.
    processor->getDocument().replaceState (DocumentState(), true);
    ASSERT_TRUE (canvasShowsDocument());
    ASSERT_TRUE (clickAt (browser().getSearchEditor().getScreenBounds().getCentre()));
    typeText ("voice");
    ASSERT_TRUE (pumpUntil ([this] { return listedRows() == std::vector<juce::String> { "Voice" }; }))
        << "the search reads " << browser().getSearchEditor().getText() << ", " << listedRows().size()
        << " rows listed";
    auto* row = browser().getSavedGroupRows()[0];
    const auto start = row->getScreenBounds().getCentre().translated (-40, 0);
    const auto target = canvas.localPointToGlobal (canvas.getLocalBounds().getCentre());
    ASSERT_TRUE (nodewharf::test::moveTo (start));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // Waits until JUCE has seen the button go down; a move that arrived earlier would be a hover
    // and not a pull.
    ASSERT_TRUE (pumpUntil ([] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
        << "JUCE never took the press";
    // Points along the straight line from row to canvas centre: with 400 px between them the stops
    // are at 20, 40, 200, 360 and 400 px. The short first stops start the drag near the row, and
    // the last lies exactly on the target.
    for (const auto share : { 0.05f, 0.1f, 0.5f, 0.9f, 1.0f })
    {
        ASSERT_TRUE (nodewharf::test::moveTo (start + ((target - start).toFloat() * share).roundToInt()));
    }
    ASSERT_TRUE (pumpUntil ([this] { return window().isDragAndDropActive(); })) << "the pull dragged nothing";
    // The preview has to be loaded before the button is released, so that the drop finds the
    // group's content ready.
    ASSERT_TRUE (pumpUntil ([&canvas] { return canvas.getSavedGroupPreview().loaded; }));
    EXPECT_TRUE (nodewharf::test::screenSettles (window().getScreenBounds()));
    EXPECT_TRUE (captureScreen (window().getScreenBounds(), "saved-group-voice-drag").existsAsFile());
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (pumpUntil ([this] { return ! window().isDragAndDropActive(); }));
    // The insertion may come after the end of the drag, so the module count is waited for
    // separately.
    ASSERT_TRUE (pumpUntil (
        [&] { return processor->getDocument().copyState().patch.modules.size() == original.modules.size(); }))
        << processor->getDocument().copyState().patch.modules.size() << " modules landed";
    // The canvas's notice of the insertion (here the macro slots the group's macros took) in the tab.
    EXPECT_TRUE (pumpUntil ([this] { return browser().getStatusLabel().isVisible(); }))
        << "no notice of the insertion";
    EXPECT_TRUE (nodewharf::test::screenSettles (window().getScreenBounds()));
    EXPECT_TRUE (captureScreen (window().getScreenBounds(), "saved-group-voice-dropped").existsAsFile());

    const auto landed = processor->getDocument().copyState().patch;
    EXPECT_EQ (landed.cables.size(), original.cables.size());
    EXPECT_TRUE (browser().getStatusLabel().getText().isNotEmpty());

    // A new processor stands for the original, which holds as long as the editor's first patch is
    // the one a processor starts with.
    NodewharfAudioProcessor reference;
    const auto expected = renderNote (reference);
    const auto played = renderNote (*processor);
    // Asserted because the loop below reads expected with indices of played.
    ASSERT_EQ (played.size(), expected.size());
    std::vector<float> difference (played.size());
    for (size_t i = 0; i < played.size(); ++i)
        difference[i] = played[i] - expected[i];
    // Without an audible reference the comparison below would say nothing about the voice.
    ASSERT_GT (levelDb (expected), -60.0) << "the original sounds";
    // Relative to the reference: if that is at -20 dB, the difference must stay below -140 dB, an
    // RMS less than a millionth of the original's. Identical renders give -300 dB for the
    // difference and pass easily.
    EXPECT_LT (levelDb (difference) - levelDb (expected), -120.0);
}
