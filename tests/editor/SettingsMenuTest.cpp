/*
 * Checks the settings menu of the editor window in two ways: by reading the built menu as data,
 * and by clicking rows in the side panel and then looking at the state behind them. The small
 * lookup helpers turn a menu into texts or find an item by its path, while the test class adds a
 * freshly built menu and a click path on top of the window fixture. A menu shows the state at the
 * moment it was built, so the tests set the state first and build afterwards. Some settings live
 * longer than a single test, so tests that change them put them back at the end.
 */
#include "editor/WindowFixture.h"
#include "editor/settings/SettingsItemBehaviour.h"
#include "framework/platform/TextClipboard.h"
#include "framework/widgets/AboutWindow.h"
#include "support/RecordingOpener.h"

#include <optional>

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using Behaviour = torvel::SettingsSidePanelBehaviour;

namespace
{
/** A menu's top-level items as texts, "-" for a separator. */
juce::StringArray itemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    // The false argument keeps the iterator on the top level, so a sub-menu shows up as its own
    // title and not as its contents.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    return texts;
}

// Matches the exact text on this level and returns the first hit, or null. The pointer refers into
// the menu, so it must not be used after that menu is gone.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

/** The item at the end of `path` (sub-menu texts, then the item's), or null. */
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::StringArray& path)
{
    const auto* page = &menu;
    const juce::PopupMenu::Item* found = nullptr;
    // Each round looks up one text on the current page and then steps down into that item's
    // sub-menu. For { "Cables", "Opacity", "Very Low" } the pages are the root, Cables and
    // Opacity. An empty path skips the loop and gives null.
    for (const auto& text : path)
    {
        // The null test on the page has to come first: it catches a path that goes on below an
        // item without a sub-menu, before the page is dereferenced.
        if (page == nullptr || (found = findItem (*page, text)) == nullptr)
            return nullptr;
        page = found->subMenu.get();
    }
    return found;
}

// Keeps copied text in memory, so a test can read what was copied without touching the system
// clipboard.
struct MemoryClipboard : torvel::TextClipboard
{
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

class SettingsMenuTest : public nodewharf::test::WindowFixture
{
protected:
    // Rebuilds the window's menu and returns it by value. A test therefore owns its copy, and a
    // menu taken earlier keeps its old ticks when the window builds a new one.
    juce::PopupMenu builtMenu()
    {
        window().buildSettingsMenu();
        return window().getSettingsMenu();
    }

    /** Opens the panel when it is closed and clicks along `path`, as a user would. */
    void clickThrough (const juce::StringArray& path)
    {
        // A panel that is already open stays on its present page, so the path is then relative to
        // that page and not to the root.
        if (window().getSettingsPanel() == nullptr)
            window().toggleSettingsPanel();
        for (const auto& text : path)
        {
            // The panel is fetched again for each text because the previous click may have closed
            // it. A failed ASSERT leaves only this helper, and the calling test carries on.
            auto* panel = window().getSettingsPanel();
            ASSERT_NE (panel, nullptr) << "closed before " << text;
            auto* row = panel->findRow (text);
            ASSERT_NE (row, nullptr) << "no row " << text << " on "
                                     << panel->getPageTitles().joinIntoString (">");
            // The click is posted as a message, so the messages must be pumped before the next row
            // is looked up or the caller checks a result.
            row->triggerClick();
            pumpMessages();
        }
    }

    /** The first module id of the patch. */
    int32_t anyModule() { return processor->getDocument().copyState().patch.modules.front().id; }
};
} // namespace

TEST_F (SettingsMenuTest, TheRootPageForEachKindOfProgramAndLearnState)
{
    const juce::StringArray plugin { "CPU/GPU Quality",
                                     "-",
                                     "MIDI Channel",
                                     "MPE",
                                     "Tuning",
                                     "-",
                                     "Auto-Patch on Remove",
                                     "Feedback Connections",
                                     "Cables",
                                     "Patch Labels",
                                     "Wiring Suggestions",
                                     "Rearrange Patch",
                                     "-",
                                     "Text Size",
                                     "Toolbox Size",
                                     "Window Size",
                                     "-",
                                     "Preset Copy/Paste",
                                     "-",
                                     "About" };
    // The other two lists are edited copies of the plug-in list, so an entry common to all three
    // is changed in one place.
    auto standalone = plugin;
    standalone.insert (1, "Audio/MIDI Settings");
    // Both inserts go directly in front of "About", which moves down by one each time. The list
    // then ends with "-", "Full Screen (F11)", "-", "About".
    standalone.insert (standalone.indexOf ("About"), "Full Screen (F11)");
    standalone.insert (standalone.indexOf ("About"), "-");
    auto learning = plugin;
    learning.insert (0, "Clear MIDI Learn");

    struct Case
    {
        const char* name;
        bool standalone, learn;
        // A reference to one of the lists above, which outlive the table.
        const juce::StringArray& expected;
    };
    const Case cases[] = {
        { "plug-in", false, false, plugin },
        { "standalone", true, false, standalone },
        { "plug-in with a learn armed", false, true, learning },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The processor is kept between rounds but the window is not: the old editor goes, and
        // open() follows once the kind of program is set.
        editor.reset();
        // Declared inside the loop so that it ends with the round; the standalone case does not
        // carry over into the plug-in case after it.
        std::optional<nodewharf::test::AsStandalone> asStandalone;
        if (c.standalone)
            asStandalone.emplace();
        open();
        if (c.learn)
            processor->getMidiControl().startLearn (anyModule(), 0);
        const auto texts = itemTexts (builtMenu());
        EXPECT_EQ (texts, c.expected) << texts.joinIntoString (" | ");
        // EXPECT_EQ does not stop the test, so this also runs on a list that differs from the
        // expected one. It starts at 1 because each entry is compared with the one before it.
        for (int i = 1; i < texts.size(); ++i)
            EXPECT_FALSE (texts[i] == "-" && texts[i - 1] == "-") << "double separator at " << i;
        // The learn belongs to the processor, which serves all the cases. Cancelling it here keeps
        // the result independent of their order.
        processor->getMidiControl().cancelLearn();
    }
}

TEST_F (SettingsMenuTest, TicksEnabledStatesAndValueTextsFollowTheState)
{
    processor->setRenderQuality (2);
    processor->setMidiChannel (-1);
    processor->setFeedbackConnections (3);
    processor->setTextSize (2);
    processor->setWindowScale (0.99);
    processor->getSettings().setInt ("CableOpacity", 3, true);
    open();
    // The settings are read, changed in one field and written back, which leaves the other zone
    // values alone. This happens with the window already open, unlike the settings above.
    auto zones = processor->getMpeZoneSettings();
    zones.enabled = true;
    processor->setMpeZoneSettings (zones);

    const auto menu = builtMenu();
    struct Tick
    {
        juce::StringArray path;
        bool ticked, enabled;
    };
    // Cable thickness, patch labels, tuning and wiring suggestions are not set in this test, so
    // their rows rest on the starting values. A test that leaves one of these changed in the
    // shared settings can make this table fail.
    const Tick ticks[] = {
        { { "CPU/GPU Quality", "High" }, true, true },
        { { "CPU/GPU Quality", "Normal" }, false, true },
        { { "MIDI Channel", "All" }, true, true },
        { { "Feedback Connections", "Always Connect with Delayed Cable" }, true, true },
        { { "Feedback Connections", "Always Skip Connection" }, false, true },
        { { "Cables", "Opacity", "Very Low" }, true, true },
        { { "Cables", "Thickness", "Medium" }, true, true },
        { { "Text Size", "Largest (125%)" }, true, true },
        { { "Window Size", "Standard" }, true, true },
        { { "Patch Labels", "Descriptive labels" }, true, true },
        { { "MPE", "Enabled" }, true, true },
        { { "Tuning", "12-TET" }, true, true },
        { { "Tuning", "Scala" }, false, false }, // no scale loaded
        { { "Wiring Suggestions" }, true, true },
    };
    for (const auto& t : ticks)
    {
        SCOPED_TRACE (t.path.joinIntoString (" > "));
        const auto* item = findItem (menu, t.path);
        // Stops the test at a missing path, since the next lines dereference the item.
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->isTicked, t.ticked);
        EXPECT_EQ (item->isEnabled, t.enabled);
    }
    // An item with a sub-menu carries its current value in the shortcut text. For the text size
    // this is the short "125%", not the full row text "Largest (125%)".
    EXPECT_EQ (findItem (menu, "CPU/GPU Quality")->shortcutKeyDescription, "High");
    EXPECT_EQ (findItem (menu, "Text Size")->shortcutKeyDescription, "125%");
    EXPECT_EQ (findItem (menu, "Toolbox Size")->shortcutKeyDescription, "100%");
    // The row order is not the order of the stored numbers: 3 ticks "Always Connect with Delayed
    // Cable", the third row, while 2 belongs to "Always Skip Connection", the fourth.
    EXPECT_EQ (itemTexts (*findItem (menu, "Feedback Connections")->subMenu),
               juce::StringArray ({ "Ask", "Always Add Delay", "Always Connect with Delayed Cable",
                                    "Always Skip Connection" }));

    // The window size bands: 0.99 and 1.01 are still standard.
    const std::pair<double, const char*> scales[] = {
        { 0.989, "Small" }, { 0.99, "Standard" }, { 1.01, "Standard" }, { 1.011, "Big" }
    };
    // The values lie in pairs around the two limits, 0.989 against 0.99 and 1.01 against 1.011,
    // which shows that both limits belong to "Standard". Checking all three rows also proves that
    // no second size is ticked.
    for (const auto& [scale, ticked] : scales)
    {
        SCOPED_TRACE (scale);
        processor->setWindowScale (scale);
        const auto sized = builtMenu();
        for (const auto* size : { "Small", "Standard", "Big" })
            EXPECT_EQ (findItem (sized, { "Window Size", size })->isTicked, juce::String (size) == ticked)
                << size;
    }

    // One module is not enough to rearrange.
    const auto ids = [this]
    {
        std::vector<int32_t> all;
        for (const auto& module : processor->getDocument().copyState().patch.modules)
            all.push_back (module.id);
        return all;
    }();
    EXPECT_TRUE (findItem (menu, "Rearrange Patch")->isEnabled);
    // Removes everything from the second id on, so one module is left. The patch must hold at
    // least one module for begin() + 1 to be valid.
    processor->getDocument().removeModules (std::vector<int32_t> (ids.begin() + 1, ids.end()), false);
    // The menu is a temporary that lives to the end of the full expression, long enough for the
    // flag to be read through the pointer.
    EXPECT_FALSE (findItem (builtMenu(), "Rearrange Patch")->isEnabled);
}

TEST_F (SettingsMenuTest, EveryItemDoesWhatItsRowSaysThroughThePanel)
{
    MemoryClipboard clipboard;
    // This hands over a pointer to a local, so it must be set back to null before the test ends.
    // The body uses EXPECT and no ASSERT, so a failed row does not skip that step.
    torvel::setTextClipboard (&clipboard);
    // These start values differ from what the table expects later, so a row that does nothing
    // fails. "Wiring Suggestions" is a toggle and needs a known start: true here, false after the
    // click.
    processor->setFeedbackConnections (0);
    processor->setAutoPatchOnRemove (0);
    processor->setWiringSuggestions (true);
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& w = window();
    auto& document = processor->getDocument();

    struct Case
    {
        juce::StringArray path;
        std::function<bool()> done;
    };
    // The order of the rows matters. "All" proves something because channel 5 was chosen just
    // before it, and the same goes for "12-TET" after "MTS-ESP" and "Standard" after "Small".
    const Case cases[] = {
        { { "CPU/GPU Quality", "Low" },
          [&] { return processor->getRenderQuality() == 0 && w.getCanvas().getRenderQuality() == 0; } },
        { { "MIDI Channel", "5" }, [&] { return processor->getMidiChannel() == 5; } },
        { { "MIDI Channel", "All" }, [&] { return processor->getMidiChannel() == -1; } },
        { { "MPE", "Enabled" }, [&] { return processor->getMpeZoneSettings().enabled; } },
        { { "MPE", "Enable for New Instances" }, [&] { return processor->getMpeEnabledByDefault(); } },
        { { "MPE", "Upper Zone", "Member Channels", "3" },
          [&] { return processor->getMpeZoneSettings().upperMembers == 3; } },
        { { "MPE", "Lower Zone", "Note Bend Range", "Other Bend Ranges", "6 semitones" },
          [&] { return processor->getMpeZoneSettings().lowerNoteBend == 6; } },
        { { "Tuning", "MTS-ESP" }, [&] { return document.copyState().patch.tuning.mtsEsp; } },
        { { "Tuning", "Lock MTS-ESP" }, [&] { return document.isMtsEspLocked(); } },
        { { "Tuning", "12-TET" }, [&] { return ! document.copyState().patch.tuning.mtsEsp; } },
        { { "Auto-Patch on Remove", "Always Leave Disconnected" },
          [&] { return processor->getAutoPatchOnRemove() == 2; } },
        { { "Feedback Connections", "Always Skip Connection" },
          [&] { return processor->getFeedbackConnections() == 2; } },
        { { "Cables", "Slack", "Straight" },
          [&]
          {
              // The fallback of -1 tells a setting that was never stored from the 0 that
              // "Straight" stores.
              return processor->getSettings().getInt ("CableSlack", -1) == 0
                     && w.getCanvas().getCableStyle().slack == 0.0f;
          } },
        { { "Cables", "Cable Picker", "Strip" },
          [&] { return w.getCanvas().getCableStyle().pickerMode == 2; } },
        { { "Patch Labels", "Hardware convention" },
          [&] { return w.getPatchLabelStyle() == 2 && processor->getPatchLabelsMode() == 2; } },
        { { "Wiring Suggestions" },
          [&]
          { return ! processor->getWiringSuggestions() && ! w.getCanvas().areWiringSuggestionsEnabled(); } },
        { { "Text Size", "Larger (110%)" }, [&] { return processor->getTextSize() == 1; } },
        { { "Toolbox Size", "Bigger (175%)" }, [&] { return processor->getToolboxSize() == 2; } },
        { { "Window Size", "Small" }, [&] { return processor->getWindowScale() == 0.75; } },
        { { "Window Size", "Standard" }, [&] { return processor->getWindowScale() == 1.0; } },
        { { "Rearrange Patch" }, [&] { return document.canUndo(); } },
        { { "MPE", "Response Sensitivities..." },
          [&]
          {
              // The answer is read before the panel is hidden; hiding it keeps it from staying
              // over the window during the cases that follow.
              const auto showing = w.isMpeResponsePanelShowing();
              w.hideMpeResponsePanel();
              return showing;
          } },
        { { "Preset Copy/Paste", "Copy" }, [&] { return clipboard.text.contains ("<"); } },
        { { "About" },
          [&]
          {
              // The about window is not held by a getter here but searched for among the window's
              // children by type; without one the result is false.
              for (auto* child : w.getChildren())
                  if (auto* about = dynamic_cast<torvel::AboutWindow*> (child))
                      return about->isVisible();
              return false;
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.joinIntoString (" > "));
        clickThrough (c.path);
        EXPECT_TRUE (c.done());

        // The panel stays open exactly when the item's behaviour keeps it.
        auto pagePath = c.path;
        // What remains is the page that holds the item: { "Cables", "Slack", "Straight" } becomes
        // { "Cables", "Slack" }, and a path of one text becomes the empty root path.
        pagePath.remove (pagePath.size() - 1);
        juce::PopupMenu::Item clicked (c.path[c.path.size() - 1]);
        // The expectation comes from the behaviour function itself, so this checks that the panel
        // agrees with it, not which answer is right for an item.
        const auto keepsOpen =
            ui::getSettingsItemBehaviour (pagePath, clicked) != Behaviour::closeAfterAction;
        auto* panel = w.getSettingsPanel();
        EXPECT_EQ (panel != nullptr, keepsOpen);
        if (panel != nullptr)
        {
            EXPECT_EQ (panel->getPageTitles(), pagePath);
            button ("moreButton").triggerClick(); // a second Settings click closes it
            pumpMessages();
            // The next case relies on this, because its path starts at the root page.
            EXPECT_EQ (w.getSettingsPanel(), nullptr);
        }
    }
    // The settings outlive the test: back to the defaults that other tests in this process expect.
    torvel::setTextClipboard (nullptr);
    // At this point the table has left new MPE instances enabled, text size 1, toolbox size 2,
    // quality 0 and the suggestions off.
    processor->setMpeEnabledByDefault (false);
    processor->setTextSize (0);
    processor->saveMidiChannelAndTextSize();
    processor->setToolboxSize (0);
    processor->setRenderQuality (1);
    processor->setWiringSuggestions (true);
}

TEST_F (SettingsMenuTest, ClearMidiLearnCancelsTheLearnAndEveryAssignmentInOneStep)
{
    open();
    auto& document = processor->getDocument();
    const auto module = anyModule();
    // Parameter 0 gets a finished assignment and parameter 1 a pending learn, so the one click has
    // both kinds to clear.
    document.setParameterMidiCC (module, 0, 20);
    processor->getMidiControl().startLearn (module, 1);
    window().toggleSettingsPanel();
    ASSERT_NE (window().getSettingsPanel()->findRow ("Clear MIDI Learn"), nullptr);

    clickThrough ({ "Clear MIDI Learn" });
    EXPECT_FALSE (window().isMidiLearnArmed());
    // Reads a fresh copy of the state on each call. The -2 for a module that is gone cannot be
    // mistaken for the -1 of a parameter without an assignment.
    const auto assignment = [&]
    {
        for (const auto& m : document.copyState().patch.modules)
            if (m.id == module)
                return m.midiCC[0];
        return -2;
    };
    EXPECT_EQ (assignment(), -1);
    // A single undo has to bring controller 20 back, which shows that the clearing was recorded as
    // one step.
    document.undo();
    EXPECT_EQ (assignment(), 20);
}

TEST_F (SettingsMenuTest, AnOpenRootPageFollowsTheLearnStateOnTheTimer)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    window().toggleSettingsPanel();
    auto* panel = window().getSettingsPanel();
    // The row must be absent first, so that its later appearance can come only from the open panel
    // refreshing itself.
    ASSERT_EQ (panel->findRow ("Clear MIDI Learn"), nullptr);

    processor->getMidiControl().startLearn (anyModule(), 0);
    // The row is looked up anew on each poll and no row pointer is kept. The panel pointer stays
    // usable because nothing here closes the panel.
    EXPECT_TRUE (pumpUntil ([panel] { return panel->findRow ("Clear MIDI Learn") != nullptr; }));
    EXPECT_EQ (panel->getRow (0).getName(), "Clear MIDI Learn");
    processor->getMidiControl().cancelLearn();
    EXPECT_TRUE (pumpUntil ([panel] { return panel->findRow ("Clear MIDI Learn") == nullptr; }));
}

TEST_F (SettingsMenuTest, ACableStyleOrLabelStyleChosenInOneWindowReachesTheOther)
{
    // Stored before either window opens, so both start at thickness 1 and the 2.8 below is a real
    // change.
    processor->getSettings().setInt ("CableThickness", 1, true);
    open();
    auto secondProcessor = std::make_unique<NodewharfAudioProcessor>();
    // createEditor hands ownership to the caller, and the smart pointer takes it over at once.
    std::unique_ptr<NodewharfAudioProcessorEditor> second (
        dynamic_cast<NodewharfAudioProcessorEditor*> (secondProcessor->createEditor()));
    auto& otherCanvas = second->getWindow()->getCanvas();
    ASSERT_EQ (otherCanvas.getCableStyle().thickness, 1.0f);

    clickThrough ({ "Cables", "Thickness", "Extra Thick" });
    EXPECT_EQ (window().getCanvas().getCableStyle().thickness, 2.8f);
    // The other canvas takes it from the broadcaster's message.
    EXPECT_TRUE (pumpUntil ([&otherCanvas] { return otherCanvas.getCableStyle().thickness == 2.8f; }))
        << "the other canvas draws " << otherCanvas.getCableStyle().thickness;

    // The label style travels the same way.
    ASSERT_EQ (second->getWindow()->getPatchLabelStyle(), ui::patchLabelsDescriptive);
    window().toggleSettingsPanel(); // closed: the next clicks start on the first page
    clickThrough ({ "Patch Labels", "Hardware convention" });
    EXPECT_TRUE (
        pumpUntil ([&] { return second->getWindow()->getPatchLabelStyle() == ui::patchLabelsHardware; }))
        << "the other window's style " << second->getWindow()->getPatchLabelStyle();

    // The editor goes before the processor that created it. The canvas reference taken above is
    // not used after this.
    second.reset();
    secondProcessor.reset();
    // The tick table of the menu test expects thickness "Medium" and descriptive labels without
    // setting them, so both values are put back.
    processor->getSettings().setInt ("CableThickness", 1, true);
    processor->setPatchLabelsMode (ui::patchLabelsDescriptive);
}

TEST_F (SettingsMenuTest, TheTuningPageLoadsListedAndImportedFilesIntoThePatch)
{
    nodewharf::test::RecordingOpener opener;
    open();
    auto& w = window();
    auto& document = processor->getDocument();
    // Returns the tuning as it is at the time of the call, so each check sees the result of the
    // latest click or load.
    const auto tuning = [&] { return document.copyState().patch.tuning; };
    const auto scalaFolder = processor->getScalaFolder();

    // A listed file loads without a copy and is ticked; the reference pitch items follow.
    clickThrough ({ "Tuning", "15edo.scl" });
    EXPECT_TRUE (tuning().enabled);
    EXPECT_EQ (tuning().scaleName, "15edo.scl");
    auto* panel = w.getSettingsPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->findRow ("15edo.scl")->isTicked);
    EXPECT_TRUE (panel->findRow ("Scala")->isTicked);
    ASSERT_NE (panel->findRow ("C4 = 261.63 Hz"), nullptr);
    // One text is enough here, because the panel is still open on the Tuning page.
    clickThrough ({ "C4 = 261.63 Hz" });
    EXPECT_EQ (tuning().referenceNote, 1);
    clickThrough ({ "Open Scala Folder" });
    // Comparing the whole list also proves that the folder was revealed exactly once.
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> (scalaFolder));
    w.toggleSettingsPanel();

    // Import copies a scale under its own name; every refusal leaves the tuning as it was.
    const juce::TemporaryFile folder;
    // TemporaryFile only picks an unused name, so the directory has to exist before files are
    // written into it.
    folder.getFile().createDirectory();
    const auto write = [&] (const char* name, const juce::String& text)
    {
        const auto file = folder.getFile().getChildFile (name);
        file.replaceWithText (text);
        return juce::URL (file);
    };
    // After the "!" comment line come the description, the number of notes (2) and then one pitch
    // per line, ending with the octave 2/1.
    const auto scale = write ("My Scale.scl", "! My Scale.scl\nfive\n 2\n 3/2\n 2/1\n");
    // An empty message means that the file was loaded.
    EXPECT_EQ (w.loadTuningFile (scale, true), "");
    EXPECT_EQ (tuning().scaleName, "My Scale.scl");
    EXPECT_TRUE (scalaFolder.getChildFile ("My Scale.scl").existsAsFile());
    // The Scala folder outlives the test, so the imported copy is removed again.
    scalaFolder.getChildFile ("My Scale.scl").deleteFile();

    // Taken after the import, so the refusals are compared with a loaded scale and not with the
    // default tuning.
    const auto before = tuning();
    struct Refusal
    {
        juce::URL url;
        const char* message;
    };
    // Each entry has one cause of its own: a wrong extension with content, a right extension
    // without content, and a URL that is not a local file.
    const Refusal refusals[] = {
        { write ("notes.txt", "text"), "Choose a Scala .scl or .kbm file." },
        { write ("empty.scl", ""), "The tuning file is empty." },
        { juce::URL ("https://example.com/a.scl"), "Could not read the tuning file." },
    };
    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.message);
        EXPECT_EQ (w.loadTuningFile (r.url, true), r.message);
        EXPECT_EQ (tuning(), before);
    }
}
