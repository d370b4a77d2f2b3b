/*
 * Runs a real WavetableBrowser on a small temporary library and watches it through its callbacks,
 * its list of visible entries and the text it paints into a recording context. The browser does
 * not change the module itself: it reports a choice, and its current entry moves when a test
 * attaches the altered record, as the owner would. The fixture stores Glass in the root and Wide
 * in the bank Pads before the browser is built. Changes to text fields take effect once
 * deliverMessages has run.
 */
#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBankDialog.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "document/DefaultPatches.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::ui;
using Recorder = nodewharf::test::RecordingGraphicsContext;

namespace juce
{
// The test binaries build JUCE without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Text fields report their changes through the message queue. */
void deliverMessages()
{
    // With true the call returns false on an empty queue instead of waiting, which ends the loop.
    // Messages posted while others are handled are delivered in the same pass.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Frame n carries harmonic n + 1 at half amplitude; sample 4096, for instance, begins frame 2 with
// three cycles.
WavetablePtr makeTable (const juce::String& name, int frames)
{
    std::vector<float> samples ((size_t) frames * wavetableFrameSize);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f
                     * (float) std::sin (juce::MathConstants<double>::twoPi * (double) (i % 2048) / 2048.0
                                         * (double) (1 + i / 2048));
    return std::make_shared<const Wavetable> (name, std::move (samples));
}

struct WavetableBrowserTest : ::testing::Test
{
    juce::TemporaryFile temporary { "wavetables" };
    juce::File root = temporary.getFile();
    // Both tables have several frames, so the position control has something to move through. They
    // are kept as pointers so that a test can attach the very table whose file is in the library.
    WavetablePtr glass = makeTable ("Glass", 4), wide = makeTable ("Wide", 2);
    juce::File glassFile, wideFile;
    std::unique_ptr<WavetableBrowser> browser;

    void SetUp() override
    {
        root.getChildFile ("Pads").createDirectory();
        ASSERT_EQ (importWavetableToLibrary (root, *glass), "");
        ASSERT_EQ (importWavetableToLibrary (root.getChildFile ("Pads"), *wide), "");
        glassFile = makeLibraryWavetableFile (root, *glass);
        wideFile = makeLibraryWavetableFile (root.getChildFile ("Pads"), *wide);
        browser = std::make_unique<WavetableBrowser> (7, 42, root.getFullPathName());
        // At this size the card is 852 x 490 with a 24 px margin at the sides, so the point (2, 2)
        // used by later tests lies outside it.
        browser->setSize (900, 560);
        browser->setVisible (true);
    }

    void TearDown() override
    {
        // The browser goes first, so nothing is working on the library folder when it is deleted.
        browser.reset();
        root.deleteRecursively();
    }

    // Id 7 and token 42 repeat what the browser was constructed with, so the record counts as its
    // module. A null table means the factory table numbered builtin; values[0] is the position,
    // 0.25 being painted as "25%".
    ModuleRecord module (WavetablePtr table, int builtin = 0, float position = 0.5f) const
    {
        auto record = makeModuleRecord (kind::wavetableOscillator, 7, {});
        record.instanceToken = 42;
        record.wavetable = std::move (table);
        record.builtinWavetable = builtin;
        record.values[0] = position;
        return record;
    }

    // Rows depend on the selected bank and the search, so a row has to be looked up right before
    // it is used. Gives -1 for an entry that is filtered out.
    int rowOf (int32_t entry) const
    {
        const auto& visible = browser->getVisibleEntries();
        const auto found = std::find (visible.begin(), visible.end(), entry);
        return found == visible.end() ? -1 : (int) (found - visible.begin());
    }

    // The number is an index into the current listing plus firstLibraryEntry. A rescan can shift
    // it, so tests ask again instead of storing it. A file in another bank has an entry but may
    // have no row.
    int32_t entryOf (const juce::File& file) const
    {
        const auto& entries = browser->getLibrary().entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].file == file)
                return firstLibraryEntry + (int32_t) i;
        return -1;
    }

    // Translates the selected row through the visible entries, with -1 for no selection.
    int32_t selectedEntry() const
    {
        const auto row = browser->getWavetableList().getSelectedRow();
        return row < 0 ? -1 : browser->getVisibleEntries()[(size_t) row];
    }
};
} // namespace

TEST_F (WavetableBrowserTest, ChoosingARowSendsTheChoiceAndAFailedLibraryFilePutsTheSelectionBack)
{
    std::vector<WavetableBank> factory;
    std::vector<juce::File> files;
    auto accept = false;
    browser->onFactoryWavetableSelected = [&] (WavetableBank bank) { factory.push_back (bank); };
    browser->onLibraryFileSelected = [&] (const juce::File& file)
    {
        files.push_back (file);
        return accept;
    };

    browser->attachToModule (module (nullptr, (int) WavetableBank::reed));
    EXPECT_EQ (browser->getCurrentEntry(), (int32_t) WavetableBank::reed);
    EXPECT_EQ (selectedEntry(), (int32_t) WavetableBank::reed);

    browser->getWavetableList().selectRow (rowOf ((int32_t) WavetableBank::basic));
    EXPECT_EQ (factory, std::vector<WavetableBank> { WavetableBank::basic });
    // The browser follows only when the owner attaches the changed module.
    EXPECT_EQ (browser->getCurrentEntry(), (int32_t) WavetableBank::reed);

    browser->getWavetableList().selectRow (rowOf (entryOf (glassFile)));
    ASSERT_EQ (files.size(), 1u);
    EXPECT_EQ (files[0], glassFile);
    // The refused file puts the selection back on reed, the attached entry, and not on basic, the
    // row chosen just before.
    EXPECT_EQ (selectedEntry(), (int32_t) WavetableBank::reed);

    accept = true;
    browser->getWavetableList().selectRow (rowOf (entryOf (wideFile)));
    // An accepted file keeps its row selected straight away, while the current entry waits for the
    // module to be attached below.
    EXPECT_EQ (selectedEntry(), entryOf (wideFile));
    browser->attachToModule (module (wide));
    EXPECT_EQ (browser->getCurrentEntry(), entryOf (wideFile));
}

TEST_F (WavetableBrowserTest, TheRevealButtonShowsOnlyASelectedLibraryFile)
{
    // Created before the click, so that the request to show a file lands in its lists.
    nodewharf::test::RecordingOpener opener;
    browser->onLibraryFileSelected = [] (const juce::File&) { return true; };
    browser->attachToModule (module (nullptr, (int) WavetableBank::reed));
    auto* reveal = dynamic_cast<juce::Button*> (browser->findChildWithID ("wavetableRevealInFolder"));
    ASSERT_NE (reveal, nullptr);
    // A factory table has no file to show.
    EXPECT_FALSE (reveal->isEnabled());

    browser->getWavetableList().selectRow (rowOf (entryOf (wideFile)));
    ASSERT_TRUE (reveal->isEnabled());
    // triggerClick posts a message instead of calling the handler, so nothing happens until the
    // queue is run.
    reveal->triggerClick();
    deliverMessages();
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> (wideFile));
    EXPECT_TRUE (opener.opened.isEmpty());
}

TEST_F (WavetableBrowserTest, ReturnClosesOnlyWhenTheRowStaysChosen)
{
    auto closed = 0;
    browser->onClosed = [&] { ++closed; };
    browser->onLibraryFileSelected = [] (const juce::File&) { return false; };
    browser->attachToModule (module (nullptr, 3));

    // The callback refuses the file, the selection goes back, and the panel stays open so that the
    // user can choose again.
    browser->returnKeyPressed (rowOf (entryOf (glassFile)));
    EXPECT_EQ (closed, 0);
    EXPECT_TRUE (browser->isVisible());
    // Entry 5 is a factory table. Such a choice has no result that could refuse it, so the panel
    // closes.
    browser->returnKeyPressed (rowOf (5));
    EXPECT_EQ (closed, 1);
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (WavetableBrowserTest, AModuleTableOutsideTheLibraryIsListedFirstUntilTheLibraryHoldsIt)
{
    // The table has no name, which is why its entry shows the fallback name checked below.
    const auto own = makeTable ("", 2);
    browser->attachToModule (module (own));
    EXPECT_EQ (browser->getCurrentEntry(), moduleOnlyEntry);
    ASSERT_FALSE (browser->getVisibleEntries().empty());
    EXPECT_EQ (browser->getVisibleEntries().front(), moduleOnlyEntry);
    EXPECT_EQ (browser->getEntryName (moduleOnlyEntry), "Imported Wavetable");

    // Imported holds Glass and, in the list's count only, the module's table.
    Recorder bankRow (160, 30);
    {
        // The inner scope ends the Graphics object before the recorded text is examined.
        juce::Graphics g (bankRow);
        browser->paintBankRow (wavetableBank::imported, g, 160, 30, false);
    }
    EXPECT_NE (bankRow.findText ("2"), nullptr) << bankRow.describe();
    // The scan knows one file, Glass. The painted 2 is this count plus the module's table, which
    // is added while drawing and never stored in the listing.
    EXPECT_EQ (browser->getLibrary().bankCounts[wavetableBank::imported], 1);

    browser->selectBank (wavetableBank::classic);
    EXPECT_EQ (rowOf (moduleOnlyEntry), -1);

    ASSERT_EQ (importWavetableToLibrary (root, *own), "");
    browser->selectBank (wavetableBank::all);
    // The rescan has to come before the rebuild: the list is made from the listing, and only the
    // new listing contains the file that matches the module's table.
    browser->refreshLibrary();
    browser->rebuildWavetableList();
    EXPECT_EQ (browser->getCurrentEntry(), entryOf (makeLibraryWavetableFile (root, *own)));
    EXPECT_EQ (rowOf (moduleOnlyEntry), -1);
}

TEST_F (WavetableBrowserTest, DeletingTheModulesLibraryFileKeepsItOutOfTheList)
{
    browser->attachToModule (module (glass));
    ASSERT_EQ (browser->getCurrentEntry(), entryOf (glassFile));

    // A sibling of the root, so it is a real file that the library does not own. The request must
    // leave it in place and set no status text.
    const auto outside = root.getSiblingFile (root.getFileName() + "-outside.wav");
    outside.replaceWithText ("keep");
    browser->removeLibraryFile (outside.getFullPathName());
    EXPECT_TRUE (outside.existsAsFile());
    outside.deleteFile();
    EXPECT_EQ (browser->getStatusText(), "");

    browser->removeLibraryFile (glassFile.getFullPathName());
    EXPECT_FALSE (glassFile.exists());
    EXPECT_EQ (entryOf (glassFile), -1);
    // The module still carries the table, which would normally bring up its own entry as soon as
    // no library file matches. After a deletion the table must not reappear in the list the user
    // just removed it from.
    EXPECT_EQ (rowOf (moduleOnlyEntry), -1);
    EXPECT_EQ (browser->getStatusText(), "Wavetable removed from the library.");
    // The preview uses the module's table in memory and therefore survives the loss of the file.
    EXPECT_EQ (browser->getPreviewedWavetable(), glass);
}

TEST_F (WavetableBrowserTest, ANewBankIsCreatedSelectedAndEmptyAndEscapeDropsAnOpenName)
{
    browser->attachToModule (module (nullptr, 0));
    auto& editor = *dynamic_cast<juce::TextEditor*> (browser->findChildWithID ("wavetableInlineBankName"));

    browser->beginNewBank();
    editor.setText ("Never");
    // Escape works from the inside out: with a name field open it drops the name and keeps the
    // panel; without one, as at the end of this test, it closes the panel.
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor.isVisible());
    EXPECT_TRUE (browser->isVisible());
    EXPECT_FALSE (root.getChildFile ("Never").exists());

    // The search is left active on purpose, to see what creating a bank does to it.
    browser->getSearchField().setText ("glass");
    deliverMessages();
    ASSERT_EQ (browser->getVisibleEntries().size(), 2u) << "Glass and Glass Vowels";
    browser->beginNewBank();
    editor.setText ("  Leads ");
    browser->commitBankName (true);
    EXPECT_TRUE (root.getChildFile ("Leads").isDirectory());
    EXPECT_EQ (browser->getLibrary().bankNames[browser->getSelectedBank()], "Leads");
    // Had the search stayed, the empty bank would report that nothing matches instead of
    // explaining how to add a table.
    EXPECT_EQ (browser->getSearchField().getText(), "");
    EXPECT_TRUE (browser->getVisibleEntries().empty());

    auto painted = Recorder::record (*browser);
    EXPECT_NE (painted->findText ("No wavetables in this bank."), nullptr) << painted->describe();
    EXPECT_NE (painted->findText ("Use Import WAV / WT to add one."), nullptr);

    browser->getSearchField().setText ("zzz", true);
    deliverMessages();
    painted = Recorder::record (*browser);
    EXPECT_NE (painted->findText ("No matching wavetables"), nullptr);

    juce::File created;
    // The name differs from Leads in case alone and is refused, so two banks never differ by case.
    EXPECT_EQ (browser->createBank ("LEADS", created), "A bank with this name already exists.");
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (WavetableBrowserTest, TheBankDialogPreselectsTheBankAndHandsOnTheChosenFolder)
{
    browser->attachToModule (module (nullptr, 0));
    std::vector<juce::File> chosen;
    const auto collect = [&chosen] (const juce::File& folder) { chosen.push_back (folder); };

    browser->selectBank (wavetableBank::classic);
    browser->showBankDialog ("drop.wav", collect);
    auto* dialog = browser->getBankDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isVisible());
    // Classic is a factory bank and cannot take a file, so the dialog falls back to Imported. Box
    // ids are the bank's index plus 2: Imported is 4 and gets 6, Pads is 5 and gets 7.
    EXPECT_EQ (dialog->getBankBox().getSelectedId(), wavetableBank::imported + 2);
    // The panel grows by 37 px, to 204, when the name field for a new bank is shown.
    EXPECT_EQ (dialog->getPanelBounds().getHeight(), 167);
    dialog->confirm();
    EXPECT_EQ (chosen, std::vector<juce::File> { root });
    EXPECT_FALSE (dialog->isVisible());

    const auto pads = browser->getLibrary().bankNames.indexOf ("Pads");
    browser->selectBank (pads);
    browser->showBankDialog ("drop.wav", collect);
    EXPECT_EQ (dialog->getBankBox().getSelectedId(), pads + 2);

    // The synchronous notification lets the dialog react within the call, so the field can be
    // checked without running the queue.
    dialog->getBankBox().setSelectedId (WavetableBrowser::BankDialog::newBankId, juce::sendNotificationSync);
    EXPECT_TRUE (dialog->getNameField().isVisible());
    EXPECT_EQ (dialog->getPanelBounds().getHeight(), 204);
    EXPECT_FALSE (dialog->getImportButton().isEnabled());
    dialog->getNameField().setText ("   ", true);
    deliverMessages();
    EXPECT_FALSE (dialog->getImportButton().isEnabled());
    // confirm applies the same rule as the disabled button: a blank name keeps the dialog open and
    // hands on no folder.
    dialog->confirm();
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (chosen.size(), 1u);

    // Return with a modifier is not the dialog's.
    EXPECT_FALSE (dialog->keyPressed (
        juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    dialog->getNameField().setText ("Basses", true);
    deliverMessages();
    EXPECT_TRUE (dialog->getImportButton().isEnabled());
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_EQ (chosen.size(), 2u);
    // The folder already exists when the callback receives it, so the receiver can import into it
    // directly.
    EXPECT_EQ (chosen[1], root.getChildFile ("Basses"));
    EXPECT_TRUE (chosen[1].isDirectory());

    browser->showBankDialog ("x.wav", collect);
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog->isVisible());
    // Confirming a dismissed dialog must do nothing, or a late call would import a file the user
    // had cancelled.
    dialog->confirm();
    EXPECT_EQ (chosen.size(), 2u);

    // A small browser shrinks the panel instead of overflowing.
    browser->setSize (300, 150);
    browser->showBankDialog ("x.wav", collect);
    EXPECT_TRUE (dialog->getLocalBounds().contains (dialog->getPanelBounds()));
    // 300 - 276 leaves 12 px on either side.
    EXPECT_EQ (dialog->getPanelBounds().getWidth(), 276);
}

TEST_F (WavetableBrowserTest, OnlyOneWavOrWtFileDroppedOnTheCardIsTaken)
{
    std::vector<std::pair<juce::String, int>> drops;
    browser->onFileDropped = [&] (const juce::File& file, int mode)
    { drops.emplace_back (file.getFileName(), mode); };
    // Neither file is ever created: a drag is judged by the number of paths and their extension,
    // not by content.
    const auto a = root.getChildFile ("a.WAV").getFullPathName(),
               b = root.getChildFile ("b.wt").getFullPathName();

    struct Case
    {
        const char* what;
        juce::StringArray files;
        bool interested;
    };
    const Case cases[] = {
        { "a wav, any case", { a }, true },
        { "a wt", { b }, true },
        { "two files", { a, b }, false },
        { "another extension", { root.getChildFile ("c.aiff").getFullPathName() }, false },
        { "no extension", { root.getChildFile ("wav").getFullPathName() }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (browser->isInterestedInFileDrag (c.files), c.interested) << c.what;

    auto* box = dynamic_cast<juce::ComboBox*> (browser->findChildWithID ("wavetableBrowserFrameSize"));
    ASSERT_NE (box, nullptr);
    // Item 4 stands for frames of 1024 samples, the number that must arrive with the drop.
    box->setSelectedId (4);
    const auto inside = browser->getLayout().card.getCentre();
    browser->filesDropped ({ a }, inside.x, inside.y);
    // The drop handler repeats the check for a single file and does not rely on the earlier
    // question about interest. The next drop has a valid file but misses the card at (2, 2).
    browser->filesDropped ({ a, b }, inside.x, inside.y);
    browser->filesDropped ({ b }, 2, 2);
    ASSERT_EQ (drops.size(), 1u);
    EXPECT_EQ (drops[0], std::make_pair (juce::String ("a.WAV"), 1024));
}

TEST_F (WavetableBrowserTest, ThePreviewShowsThePositionAndScrubbingMovesIt)
{
    std::vector<float> positions;
    std::vector<bool> gestures;
    browser->onPositionChanged = [&] (float p) { positions.push_back (p); };
    browser->onPositionGesture = [&] (bool begin) { gestures.push_back (begin); };
    browser->attachToModule (module (glass, 0, 0.25f));

    auto painted = Recorder::record (*browser);
    for (const auto* text : { "Wavetable Browser", "BANKS", "WAVETABLES", "Position", "25%", "WAV import" })
        EXPECT_NE (painted->findText (text), nullptr) << text << "\n" << painted->describe();

    // An override changes what is shown and is not reported as a change: after the drag below,
    // positions holds one value.
    browser->setPositionOverride (0.75f);
    painted = Recorder::record (*browser);
    EXPECT_NE (painted->findText ("75%"), nullptr);
    browser->setPositionOverride (std::nullopt);

    const auto area = browser->getLayout().previewArea.toFloat();
    const auto from = area.getCentre();
    // The full width of the preview is the whole range, so a quarter of it adds 0.25. The result
    // 0.5 also shows that the cleared override left 0.25, the module's value, as the starting
    // point.
    nodewharf::test::dragWithMouse (*browser, from, from.translated (area.getWidth() * 0.25f, 0.0f));
    ASSERT_EQ (positions.size(), 1u);
    EXPECT_NEAR (positions[0], 0.5f, 1.0e-4f);
    EXPECT_EQ (gestures, (std::vector<bool> { true, false }));

    nodewharf::test::dragWithMouse (
        *browser, from, from.translated (area.getWidth() * 0.5f, 0.0f),
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    // Shift makes the drag ten times finer: half the width adds 0.05 instead of 0.5. It starts
    // from the 0.5 reached before, though no module was attached in between.
    EXPECT_NEAR (positions.back(), 0.55f, 1.0e-4f);

    // One frame: nothing to scrub.
    browser->attachToModule (module (makeTable ("Single", 1)));
    EXPECT_FALSE (browser->getPositionControl().isEnabled());
    // Cleared after attaching, so the check below sees nothing but the drag on the single frame.
    positions.clear();
    nodewharf::test::dragWithMouse (*browser, from, from.translated (40.0f, 0.0f));
    EXPECT_TRUE (positions.empty());
}

TEST_F (WavetableBrowserTest, RowsDrawTheirThumbnailOnlyWhenWideEnough)
{
    browser->attachToModule (module (nullptr, 0));
    // Compares colours with the alpha set to 1, so a translucent accent fill counts too. In an
    // unselected row such a fill is the sign of a thumbnail.
    const auto accentFills = [] (const Recorder& r)
    {
        int count = 0;
        for (const auto* fill : r.fills())
            if (fill->colour.withAlpha (1.0f) == getBrowserAccentColour())
                ++count;
        return count;
    };
    for (const auto& [width, thumbnail] : { std::pair { 300, true }, std::pair { 150, false } })
    {
        Recorder row (width, 44);
        {
            juce::Graphics g (row);
            browser->paintListBoxItem (rowOf (entryOf (glassFile)), g, width, 44, false);
        }
        EXPECT_EQ (accentFills (row) > 0, thumbnail) << width << "\n" << row.describe();
        const auto* name = row.findText ("Glass");
        ASSERT_NE (name, nullptr) << row.describe();
        // With a thumbnail the name starts at 68 px or later to make room for it; without one it
        // may start at 10 px.
        EXPECT_GE (name->bounds.getX(), thumbnail ? 68.0f : 10.0f);
    }
    EXPECT_TRUE (
        browser->getLibrary().entries[(size_t) (entryOf (glassFile) - firstLibraryEntry)].thumbnailReady);
}

TEST_F (WavetableBrowserTest, APressOnTheCardCommitsAnOpenBankNameAndReturnInTheSearchPicksTheOneMatch)
{
    std::vector<WavetableBank> factory;
    browser->onFactoryWavetableSelected = [&] (WavetableBank bank) { factory.push_back (bank); };
    browser->attachToModule (module (nullptr, 0));

    auto& editor = *dynamic_cast<juce::TextEditor*> (browser->findChildWithID ("wavetableInlineBankName"));
    browser->beginNewBank();
    editor.setText ("Keys");
    // 4 px in from the corner lies within the card's padding, so the press meets the card and no
    // control.
    const auto background =
        browser->getLayout().card.getTopLeft().toFloat() + juce::Point<float> (4.0f, 4.0f);
    browser->mouseDown (nodewharf::test::mouseEventFor (*browser, background));
    browser->mouseUp (nodewharf::test::mouseEventFor (*browser, background));
    EXPECT_TRUE (root.getChildFile ("Keys").isDirectory());
    EXPECT_FALSE (editor.isVisible());
    EXPECT_TRUE (browser->isVisible());

    // Committing the name selected the new, empty bank, so the search needs All again to find a
    // factory table.
    browser->selectBank (wavetableBank::all);
    browser->getSearchField().setText ("soft reed", true);
    deliverMessages();
    ASSERT_EQ (browser->getVisibleEntries(), std::vector<int32_t> { (int32_t) WavetableBank::reed });
    // Return picks a table because exactly one entry is visible. The module is on factory table 0,
    // so choosing reed is a real change.
    browser->getSearchField().onReturnKey();
    EXPECT_EQ (factory, std::vector<WavetableBank> { WavetableBank::reed });

    // A press outside the card closes the panel.
    browser->mouseDown (nodewharf::test::mouseEventFor (*browser, { 2.0f, 2.0f }));
    EXPECT_FALSE (browser->isVisible());
}
