/*
 * Drives a canvas through copy, cut, paste, duplicate, delete, grouping, fragment insertion and
 * their shortcuts, with the clipboard held in memory. A test loads a patch into the rig's
 * document, calls the canvas, and reads the result back from a copy of the document's state, from
 * the canvas's selection and from the messages it announced. Many tests start from the same
 * three-filter chain and rely on its ids 1 to 3, so duplicates made from it get ids from 4 up.
 * Undo steps are counted on the document, which is why loading and editing must stay apart in a
 * test.
 */
#include "CanvasEditingRig.h"

#include "../../assets/AssetTestFiles.h"
#include "canvas/editing/CablePicker.h"
#include "document/PatchXml.h"
#include "framework/platform/TextClipboard.h"

#include <sys/stat.h>

namespace nodewharf
{
namespace
{
/** Keeps the clipboard's text in memory while it exists; `dropWrites` makes it lose what is written. */
struct MemoryClipboard : torvel::TextClipboard
{
    // The object registers itself as the program's clipboard for as long as it lives, so two of
    // them must not overlap: the one destroyed first would also unregister the other.
    MemoryClipboard() { torvel::setTextClipboard (this); }
    ~MemoryClipboard() override { torvel::setTextClipboard (nullptr); }
    void copyText (const juce::String& t) override
    {
        // A dropped write leaves the earlier text in place. copyText() returns nothing, so a
        // caller can notice the loss only by reading the clipboard back.
        if (! dropWrites)
            text = t;
    }
    juce::String getText() override { return text; }
    juce::String text;
    bool dropWrites = false;
};

// The clipboard is a member of this derived fixture, so it is installed after the rig was built
// and removed before the rig is destroyed.
class Clipboard : public test::CanvasEditingRig
{
protected:
    /** Filters 1 -> 2 -> 3 in a row, 1 and 2 in group 1, at zoom 1 with no pan. */
    void loadChain()
    {
        Patch patch;
        // The filters land at x 0, 400 and 800.
        for (int id = 1; id <= 3; ++id)
            addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
        connect (patch, 1, 0, 2, 0);
        connect (patch, 2, 0, 3, 0);
        // The frame spans x -24 to 776, so filter 3 at x 800 lies outside it as well as outside
        // the member list.
        addGroup (patch, 1, { 1, 2 }, { -24.0f, -24.0f, 800.0f, 420.0f }, "Pair");
        load (patch);
    }

    // Takes a fresh copy on each call, so a value read before an edit does not follow the edit.
    Patch livePatch() const { return document.copyState().patch; }
    std::vector<int32_t> liveIds() const
    {
        // The ids keep the order of the patch's module list, so comparisons with this result check
        // the order too.
        std::vector<int32_t> ids;
        for (const auto& m : livePatch().modules)
            ids.push_back (m.id);
        return ids;
    }
    /** How far the primary selected module lies from module 1. */
    juce::Point<float> movedBy() const
    {
        // After a paste of modules 1 and 2 the primary selection has to be the copy of module 1.
        // Were it the copy of module 2, the result would be 400 too large in x.
        const auto pasted = module (canvas->getPrimarySelection()), original = module (1);
        return { pasted.x - original.x, pasted.y - original.y };
    }
    static juce::KeyPress ctrlKey (int code, bool shift = false)
    {
        // The text character is left at 0, which a JUCE KeyPress comparison treats as matching any
        // character. Key code and modifiers decide.
        return juce::KeyPress (code, juce::ModifierKeys (ctrl | (shift ? Mods::shiftModifier : 0)), 0);
    }
    static juce::KeyPress plainKey (int code) { return juce::KeyPress (code); }

    MemoryClipboard board;
};

TEST_F (Clipboard, CopyPutsTheModulesWithTheirInnerCablesAndWholeGroupsAsMarkedPatchXml)
{
    // Filter 3 stays out of the copy, so the cable 2 -> 3 has one end outside and must be missing,
    // while 1 -> 2 and the group are complete.
    loadChain();
    ASSERT_TRUE (canvas->copyModules ({ 1, 2 }));
    EXPECT_TRUE (saidLast ("2 modules copied."));
    EXPECT_TRUE (board.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With all CRLF pairs taken out, a line feed that is left over would be a bare one.
    EXPECT_FALSE (board.text.replace ("\r\n", "").containsChar ('\n')) << "CRLF line ends";

    const auto root = juce::parseXML (board.text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Nodewharf");
    EXPECT_EQ (root->getStringAttribute ("moduleClipboard"), "1");
    DocumentState read;
    // readPatchXml() returns its error as text, so an empty string is success.
    ASSERT_EQ (readPatchXml (*root, read, false, {}), "");
    ASSERT_EQ (read.patch.modules.size(), 2u);
    EXPECT_EQ (read.patch.cables, std::vector<CableRecord> { cable (1, 0, 2, 0) });
    ASSERT_EQ (read.patch.groups.size(), 1u);
    EXPECT_EQ (read.patch.groups[0].title, "Pair");

    // One module keeps the plural; a group with a member left out stays behind.
    ASSERT_TRUE (canvas->copyModules ({ 2 }));
    EXPECT_TRUE (saidLast ("1 modules copied."));
    const auto single = juce::parseXML (board.text);
    // `read` still holds the group and the cable of the first copy. That both lists are empty
    // afterwards also shows that reading replaces what was there.
    ASSERT_EQ (readPatchXml (*single, read, false, {}), "");
    EXPECT_TRUE (read.patch.groups.empty());
    EXPECT_TRUE (read.patch.cables.empty());
}

TEST_F (Clipboard, ACopyThatTheClipboardDoesNotKeepFailsAndACutThenRemovesNothing)
{
    loadChain();
    // Cleared so that only what the next call announces is counted.
    announced.clear();
    // There is no module 99 in the chain.
    EXPECT_FALSE (canvas->copyModules ({ 99 }));
    EXPECT_TRUE (announced.isEmpty()) << "nothing to copy says nothing";

    board.dropWrites = true;
    EXPECT_FALSE (canvas->copyModules ({ 1 }));
    EXPECT_TRUE (saidLast ("Could not copy modules to the clipboard."));
    // The second argument asks for a cut. Modules go only after the copy is known to have worked,
    // otherwise they would be lost from both the patch and the clipboard.
    canvas->removeModules ({ 1 }, true);
    EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2, 3 }));
}

TEST_F (Clipboard, RepeatedPastesCascadeFromTheCentreBelowTheTopBarUntilTheNextCopy)
{
    loadChain();
    // With pan (-120, 40) and zoom 0.5, the screen point (800, 600) is the canvas point ((800 +
    // 120) / 0.5, (600 - 40) / 0.5) = (1840, 1120).
    document.setView (-120.0f, 40.0f, 0.5f, true);
    // The new view has to reach the canvas before screenToCanvas() is asked.
    test::pumpMessages();
    canvas->setReservedArea (200, 300);
    // The free area below the 200-pixel band of a 1600 x 1000 canvas is centred on (800, 600).
    const auto target = canvas->screenToCanvas ({ 800.0f, 600.0f });
    ASSERT_TRUE (canvas->copyModules ({ 1, 2 }));
    // The bounds take in the group's frame as well as the two modules, so the block is centred as
    // a whole and not by its modules alone.
    const auto copied = boundsOfModuleRecords (document.extractSubgraph ({ 1, 2 }, false));

    juce::Point<float> first;
    for (int paste = 0; paste < 3; ++paste)
    {
        SCOPED_TRACE (paste);
        canvas->pasteModules();
        ASSERT_EQ (canvas->getSelection().size(), 2u);
        const auto moved = movedBy();
        if (paste == 0)
        {
            first = moved;
            // Offsets are whole multiples of the 16-unit grid, so modules that were on the grid
            // stay on it.
            EXPECT_EQ (std::fmod (moved.x, 16.0f), 0.0f);
            EXPECT_EQ (std::fmod (moved.y, 16.0f), 0.0f);
            // Rounding to a 16-unit step moves the block at most 8 units off the target on each
            // axis.
            EXPECT_LE (std::abs ((copied.getCentre() + moved).x - target.x), 8.0f);
            EXPECT_LE (std::abs ((copied.getCentre() + moved).y - target.y), 8.0f);
        }
        // The three pastes lie at first, first + (32, 32) and first + (64, 64), so no copy hides
        // the one before it.
        EXPECT_EQ (moved, first + juce::Point (32.0f, 32.0f) * (float) paste);
    }
    // Three pastes of two modules on top of the chain's three: 3 + 3 * 2 = 9. The groups grow by
    // one a paste, from 1 to 4.
    EXPECT_EQ (livePatch().modules.size(), 9u);
    EXPECT_EQ (livePatch().cables.size(), 2u + 3u) << "each block brings its inner cable";
    EXPECT_EQ (livePatch().groups.size(), 4u);

    // The text copied is the same as before. It is the act of copying that starts the cascade
    // again.
    ASSERT_TRUE (canvas->copyModules ({ 1, 2 }));
    canvas->pasteModules();
    EXPECT_EQ (movedBy(), first) << "a new copy centres again";
}

TEST_F (Clipboard, ATextThatIsNoModuleClipboardPastesNothingAndChangesNothing)
{
    loadChain();
    ASSERT_TRUE (canvas->copyModules ({ 1 }));
    const auto good = board.text;
    // Module 3 is selected but was not copied, so a paste that touched the selection would show.
    canvas->setSelection ({ 3 }, 3);

    DocumentState empty;
    auto emptyRoot = writePatchXml (empty, {});
    // Marked by hand, so that the text gets past the check for the mark and is turned down for
    // having no modules.
    emptyRoot->setAttribute ("moduleClipboard", "1");
    struct Case
    {
        const char* what;
        juce::String text;
        juce::String said;
    };
    // Several cases change a single thing in a text that does paste, so the refusal can come from
    // that change alone. A text that is no module clipboard is passed over in silence; one that
    // carries the mark but fails in the reader is reported with the reader's message.
    const Case cases[] = {
        { "empty", {}, {} },
        { "not XML", "Filter", {} },
        { "not marked", good.replace (" moduleClipboard=\"1\"", ""), {} },
        { "marked false", good.replace ("moduleClipboard=\"1\"", "moduleClipboard=\"0\""), {} },
        { "over the size cap, unparsed",
          good + juce::String::repeatedString (" ", maxModuleClipboardBytes),
          {} },
        { "a patch without modules", emptyRoot->toString(), {} },
        { "refused by the reader", good.replace ("schema=\"1\"", "schema=\"7\""),
          "This is not a supported Nodewharf patch." },
    };
    // The patch is not loaded again between cases, because each of them has to leave it as it was.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        board.text = c.text;
        announced.clear();
        canvas->pasteModules();
        EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2, 3 }));
        EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 3 });
        // Joining the messages also catches a second one that should not have been said.
        EXPECT_EQ (announced.joinIntoString ("|"), c.said);
    }

    // Trailing spaces are legal after the root element, so this shows that the case over the cap
    // was refused for its length and not for its padding.
    board.text = good + juce::String::repeatedString (" ", 1000);
    canvas->pasteModules();
    EXPECT_EQ (livePatch().modules.size(), 4u) << "the same text under the cap pastes";
}

TEST_F (Clipboard, APasteIntoAFullPatchIsRefusedAndKeepsTheSelection)
{
    // The patch already holds the largest number of modules allowed, so there is no room for even
    // one more.
    load (test::makeFilterGridPatch (maxModules));
    ASSERT_TRUE (canvas->copyModules ({ 1 }));
    canvas->setSelection ({ 5 }, 5);
    canvas->pasteModules();
    EXPECT_TRUE (saidLast ("Could not add modules. Check patch size and canvas limits."));
    EXPECT_EQ (livePatch().modules.size(), (size_t) maxModules);
    // A refused paste must not leave an empty undo step behind.
    EXPECT_FALSE (document.canUndo());
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 5 });

    // Duplicating meets the same limit and reports it in the same words.
    canvas->duplicateSelection();
    EXPECT_TRUE (saidLast ("Could not add modules. Check patch size and canvas limits."));
    EXPECT_EQ (livePatch().modules.size(), (size_t) maxModules);
}

TEST_F (Clipboard, PastedSamplesLoadOnlyFromRegularAudioFiles)
{
    test::TemporaryFolder folder;
    const auto wav = folder.get().getChildFile ("tone.wav");
    {
        // The scope ends the writer's life before the file is used: its destructor completes the
        // WAV header and closes the stream, which the writer took over from createWriterFor().
        juce::AudioBuffer<float> tone (1, 480);
        tone.clear();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, 480);
    }
    const auto fifo = folder.get().getChildFile ("pipe.wav");
    // Opening a FIFO for reading waits until something opens it for writing. Nothing does here, so
    // a loader that opened it would hang. The .wav ending means the name alone cannot tell it
    // apart.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    folder.get().getChildFile ("notes.wav").replaceWithText ("not audio");

    struct Case
    {
        const char* what;
        juce::String path;
        bool loads;
    };
    // The paths that must not load fail for different reasons: the kind of file, its content, or a
    // path that is not absolute. /dev/zero would deliver bytes without end.
    const Case cases[] = {
        { "a regular audio file", wav.getFullPathName(), true },
        { "a FIFO, which would block", fifo.getFullPathName(), false },
        { "a device", "/dev/zero", false },
        { "a folder", folder.get().getFullPathName(), false },
        { "not audio", folder.get().getChildFile ("notes.wav").getFullPathName(), false },
        { "a relative path, with no folder to join", "tone.wav", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starting from an empty patch makes the pasted module the only one, so pasted[0] is the
        // sample player.
        load ({});
        Patch fragment;
        addModule (fragment, kind::samplePlayer, 1).samplePath = c.path;
        // The text is put on the clipboard directly, as if it had been copied elsewhere, so the
        // path reaches the paste unchecked by this canvas.
        board.text = writeModuleClipboardText (fragment);
        canvas->pasteModules();
        const auto pasted = livePatch().modules;
        // The module arrives even when its sample is refused; only the sample pointer stays null.
        ASSERT_EQ (pasted.size(), 1u);
        EXPECT_EQ (pasted[0].sample != nullptr, c.loads);
    }
}

TEST_F (Clipboard, DuplicateAndDeleteAreOneUndoStepEach)
{
    loadChain();
    canvas->setSelection ({ 1, 2 }, 1);
    canvas->duplicateSelection();
    // The copies take the next ids and the selection moves to them. The primary one, 4, is the
    // copy of the old primary, 1.
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 4, 5 }));
    EXPECT_EQ (canvas->getPrimarySelection(), 4);
    EXPECT_EQ (module (4).x, module (1).x + 32.0f);
    // Two cables of the chain and the copy of the inner one. The cable 2 -> 3 is not repeated from
    // the new module 5.
    EXPECT_EQ (livePatch().cables.size(), 3u);

    canvas->deleteSelection();
    EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2, 3 }));
    EXPECT_TRUE (canvas->getSelection().empty());
    // The first undo brings back both deleted modules, the second takes both duplicates away.
    // Nothing is left to undo after that, so selecting made no steps of its own.
    document.undo();
    EXPECT_EQ (livePatch().modules.size(), 5u);
    document.undo();
    EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2, 3 }));
    EXPECT_FALSE (document.canUndo());
}

TEST_F (Clipboard, DeleteRemovesTheSelectedCableUnlessCablesAreLocked)
{
    loadChain();
    // The cable is chosen by its place in the patch's list: 1 is the second cable, 2 -> 3, as what
    // is left below shows.
    canvas->setSelectedCable (1);
    canvas->setCablesLocked (true, false);
    canvas->deleteSelection();
    EXPECT_EQ (livePatch().cables.size(), 2u);
    EXPECT_EQ (canvas->getSelectedCable(), 1) << "not even the selection changes";

    canvas->setCablesLocked (false, false);
    canvas->deleteSelection();
    EXPECT_EQ (livePatch().cables, std::vector<CableRecord> { cable (1, 0, 2, 0) });
    // -1 stands for no cable selected. The old index would point past the end of the shortened
    // list.
    EXPECT_EQ (canvas->getSelectedCable(), -1);
}

TEST_F (Clipboard, RemovingOneModuleAsksAboutReconnectingOnlyWhenItsNeighboursCouldBeJoined)
{
    struct Case
    {
        const char* what;
        int32_t removed;
        // Without a value the question is asked and left open.
        std::optional<bool> answer;
        bool asked;
        std::vector<CableRecord> cables;
    };
    // Filter 2 has a cable on both sides, so 1 and 3 could be joined once it goes. Filter 3 has a
    // neighbour on one side, so nothing is asked and the `true` given there is not used.
    const Case cases[] = {
        { "reconnect", 2, true, true, { cable (1, 0, 3, 0) } },
        { "leave disconnected", 2, false, true, {} },
        { "not answered", 2, std::nullopt, true, { cable (1, 0, 2, 0), cable (2, 0, 3, 0) } },
        { "an end of the chain", 3, true, false, { cable (1, 0, 2, 0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Loaded for each case, since the cases remove modules.
        loadChain();
        bool asked = false;
        // The handler refers to locals of this round, so it has to be replaced before the canvas
        // asks again in the next one.
        canvas->onAskRemovalReconnect = [&] (std::function<void (bool)> answer)
        {
            asked = true;
            if (c.answer)
                answer (*c.answer);
        };
        canvas->removeModules ({ c.removed }, false);
        EXPECT_EQ (asked, c.asked);
        // In the unanswered case both cables are still there: the removal itself waits for the
        // answer.
        EXPECT_EQ (livePatch().cables, c.cables);
    }

    // An answer that comes after the patch was replaced does nothing.
    loadChain();
    std::function<void (bool)> late;
    canvas->onAskRemovalReconnect = [&] (std::function<void (bool)> answer) { late = std::move (answer); };
    canvas->removeModules ({ 2 }, false);
    // The new patch has the same ids as the old one, so looking for module 2 would not reveal the
    // replacement. The late answer must be recognised as belonging to a patch that is gone.
    loadChain();
    late (true);
    EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2, 3 }));

    canvas->onAskRemovalReconnect = nullptr;
    canvas->removeModules ({ 2 }, false);
    EXPECT_TRUE (livePatch().cables.empty()) << "without the window's question nothing is rejoined";
}

TEST_F (Clipboard, ClipboardMenuItemsFollowTheSelectionAndALateActionDoesNothing)
{
    loadChain();
    // Builds the menu anew on each call, because the enabled states are those of the moment it is
    // built. The items are copied out, since the menu ends with the lambda.
    const auto items = [this]
    {
        juce::PopupMenu menu;
        canvas->addClipboardItems (menu);
        std::vector<juce::PopupMenu::Item> found;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            found.push_back (it.getItem());
        return found;
    };
    auto menu = items();
    ASSERT_EQ (menu.size(), 3u);
    EXPECT_EQ (menu[0].text, "Cut");
    EXPECT_EQ (menu[1].text, "Copy");
    EXPECT_EQ (menu[2].text, "Paste");
    EXPECT_FALSE (menu[0].isEnabled);
    EXPECT_FALSE (menu[1].isEnabled);
    // Paste is offered although nothing was copied yet: its state does not depend on what the
    // clipboard holds.
    EXPECT_TRUE (menu[2].isEnabled);

    canvas->setSelection ({ 3 }, 3);
    menu = items();
    EXPECT_TRUE (menu[0].isEnabled);
    // Calling the action does what a click on the item would do, without showing a menu.
    menu[0].action();
    EXPECT_EQ (liveIds(), (std::vector<int32_t> { 1, 2 })) << "Cut removes";
    menu[2].action();
    EXPECT_EQ (livePatch().modules.size(), 3u) << "and Paste brings it back";

    canvas->setSelection ({ 1 }, 1);
    menu = items();
    // The menu was built while module 1 was there, and its Cut is run after the module went. The
    // count is 2 before the action and has to be 2 after it.
    document.removeModules ({ 1 }, false);
    menu[0].action();
    EXPECT_EQ (livePatch().modules.size(), 2u) << "a cut of a module removed since does nothing";
}

TEST_F (Clipboard, GroupingSelectsTheGroupAndSaveItemsNeedTheLibrary)
{
    loadChain();
    // Module 2 belongs to the group of 1 and 2, so grouping it with 3 draws in module 1 and leaves
    // one group of three in place of the old one.
    canvas->setSelection ({ 2, 3 }, 2);
    canvas->groupSelectedModules();
    ASSERT_EQ (livePatch().groups.size(), 1u);
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 1, 2, 3 })) << "the old group joins in";
    EXPECT_EQ (canvas->getPrimarySelection(), livePatch().groups[0].members.front());

    canvas->setSelection ({}, 0);
    canvas->groupSelectedModules();
    EXPECT_TRUE (canvas->getSelection().empty()) << "no group made, the selection stays";

    // The chain is loaded again to get back the group named "Pair" that the grouping above
    // replaced.
    loadChain();
    std::vector<std::pair<size_t, juce::String>> saved;
    // Runs each item's action while the menu is still alive and returns the item texts, so a
    // single call checks both what is offered and what it saves.
    const auto saveItems = [&] (std::vector<int32_t> ids, bool isGroup)
    {
        juce::PopupMenu menu;
        canvas->addSaveGroupItem (menu, ids, isGroup);
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            texts.add (it.getItem().text);
            it.getItem().action();
        }
        return texts.joinIntoString ("|");
    };
    EXPECT_EQ (saveItems ({ 1, 2 }, true), "") << "not offered while the window takes no saved group";

    // Keeps the fragment's module count and the suggested name, which is enough to tell the cases
    // apart.
    canvas->onSaveGroup = [&] (const Patch& fragment, const juce::String& name)
    { saved.emplace_back (fragment.modules.size(), name); };
    struct Case
    {
        const char* what;
        std::vector<int32_t> ids;
        bool isGroup;
        const char* item;
        const char* name;
    };
    // A whole group suggests its title as the name, a looser selection has none to suggest. Fewer
    // than two modules are not offered for saving. A null `name` means that nothing may be saved.
    const Case cases[] = {
        { "a group", { 1, 2 }, true, "Save Group...", "Pair" },
        { "a group and a module more", { 1, 2, 3 }, false, "Save Selection...", "" },
        { "one module", { 3 }, false, "", nullptr },
        { "nothing", {}, true, "", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        saved.clear();
        EXPECT_EQ (saveItems (c.ids, c.isGroup), c.item);
        if (c.name == nullptr)
            EXPECT_TRUE (saved.empty());
        else
        {
            ASSERT_EQ (saved.size(), 1u);
            EXPECT_EQ (saved[0].first, c.ids.size());
            EXPECT_EQ (saved[0].second, c.name);
        }
    }
}

TEST_F (Clipboard, BoundsOfModuleRecordsSkipEmptyRectangles)
{
    Patch patch;
    EXPECT_EQ (boundsOfModuleRecords (patch), juce::Rectangle<float>());
    // A frame of height 50 but width 0. If it counted, it would pull the top edge from 40 up to 0.
    addGroup (patch, 1, {}, { 0.0f, 0.0f, 0.0f, 50.0f });
    addGroup (patch, 2, {}, { -100.0f, 40.0f, 60.0f, 30.0f });
    EXPECT_EQ (boundsOfModuleRecords (patch), juce::Rectangle<float> (-100.0f, 40.0f, 60.0f, 30.0f))
        << "a frame alone; one without width is skipped";
    auto& m = addModule (patch, kind::filter, 1);
    m.x = 200.0f;
    m.y = 500.0f;
    // The scaled size is what the module takes up on the canvas. The frame gives the left and top
    // edges, -100 and 40, and the module the right and bottom ones.
    const auto size = getModuleScaledSize (m);
    EXPECT_EQ (boundsOfModuleRecords (patch), juce::Rectangle<float>::leftTopRightBottom (
                                                  -100.0f, 40.0f, 200.0f + size.width, 500.0f + size.height));
}

// The block's centre at canvas x 0 is at screen x 0 * 0.5 + 100 = 100. A target of 104 is 4 pixels
// away, or 8 canvas units, which is half a step and rounds up to 16; 96 gives -8 and so -16. 103
// gives 6 units and rounds to 0, and 140 gives 80, exactly five steps.
TEST (GridOffsetCentring, MovesByWholeGridStepsRoundingHalvesAwayFromZero)
{
    struct Case
    {
        float targetX;
        float offsetX;
    };
    // A block centred on x 0 under a view of zoom 0.5 panned 100 pixels right.
    const Case cases[] = { { 104.0f, 16.0f }, { 96.0f, -16.0f }, { 103.0f, 0.0f }, { 140.0f, 80.0f } };
    const ViewTransform view { 100.0f, 0.0f, 0.5f };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.targetX);
        const auto offset = gridOffsetCentring ({ -10.0f, -10.0f, 20.0f, 20.0f }, { c.targetX, 0.0f }, view);
        EXPECT_EQ (offset, juce::Point (c.offsetX, 0.0f));
    }
}

TEST_F (Clipboard, FragmentsInsertWithTheirMacrosAndReportTheSlots)
{
    // The fragment's two macros target its one filter.
    Patch fragment;
    addModule (fragment, kind::filter, 1);
    for (const int slot : { 0, 1 })
        fragment.macros[(size_t) slot].targets.push_back (macroTarget (1, 0));
    Patch target;
    addModule (target, kind::filter, 1);
    // Slots 0 and 2 are taken, so the fragment's two macros go to the free slots 1 and 3. The
    // message counts from one and says 2 and 4.
    for (const int slot : { 0, 2 })
        target.macros[(size_t) slot].targets.push_back (macroTarget (1, 0));

    struct Case
    {
        const char* what;
        bool includeMacros;
        const char* revealed;
        bool macroPanel;
    };
    const Case cases[] = {
        { "with macros", true, "Macro slots 2, 4.", true },
        { "without macros", false, "Inserted Bass.", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the target again, so the inserted filter gets id 2 both times.
        load (target);
        juce::StringArray revealed;
        bool macroPanel = false;
        canvas->onRevealInBrowser = [&] (const juce::String& text) { revealed.add (text); };
        canvas->onShowMacroPanel = [&] { macroPanel = true; };
        canvas->insertGroupCheckingMacroSlots (fragment, { 32.0f, 0.0f }, "Bass", c.includeMacros);
        EXPECT_EQ (revealed.joinIntoString ("|"), c.revealed);
        EXPECT_EQ (macroPanel, c.macroPanel);
        EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 2 });
        EXPECT_EQ (module (2).x, 32.0f);
    }
    // One slot takes the singular, and slot 5 is shown as 6.
    EXPECT_EQ (insertedFragmentMessage ("Bass", { 5 }), "Macro slot 6");
}

TEST_F (Clipboard, ShortcutsInTheStandaloneProgramAndInAHost)
{
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool standaloneTakes, hostTakes;
    };
    // The expected values are what keyPressed() returns: true keeps the key, false leaves it to
    // the host. With nothing to act on, the standalone program still takes its editing keys, while
    // a host gets them. Select all has work to do in both.
    const Case cases[] = {
        { "Ctrl+Z", ctrlKey ('z'), true, false },
        { "Ctrl+D with nothing selected", ctrlKey ('d'), true, false },
        { "Ctrl+X with nothing selected", ctrlKey ('x'), true, false },
        { "Delete with nothing selected", plainKey (juce::KeyPress::deleteKey), true, false },
        { "Escape with nothing under way", plainKey (juce::KeyPress::escapeKey), true, false },
        { "Ctrl+A", ctrlKey ('a'), true, true },
        { "Q", plainKey ('q'), false, false },
        { "Alt+Z", juce::KeyPress ('z', juce::ModifierKeys (ctrl | alt), 0), false, false },
    };
    for (const auto standalone : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (standalone ? " standalone" : " in a host"));
            loadChain();
            // Gives Ctrl+Z a step to undo: 2 modules become 3 again if the key is acted on.
            document.removeModules ({ 3 }, false);
            canvas->isStandaloneHost = standalone;
            canvas->setSelection ({}, 0);
            EXPECT_EQ (canvas->keyPressed (c.key), standalone ? c.standaloneTakes : c.hostTakes);
            // Any other key in the table must leave the count at 2, whether it was taken or not.
            const auto undone = c.key == ctrlKey ('z') && standalone;
            EXPECT_EQ (livePatch().modules.size(), undone ? 3u : 2u);
        }

    loadChain();
    canvas->isStandaloneHost = true;
    canvas->setSelection ({ 1, 2 }, 1);
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('d')));
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 4, 5 }));
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('c')));
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('v')));
    // 3 modules, 2 more from Ctrl+D, and 2 more from pasting the copied duplicates. The undo below
    // goes to 5 and the redo back to 7.
    EXPECT_EQ (livePatch().modules.size(), 7u);
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('z')));
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('z', true)));
    EXPECT_EQ (livePatch().modules.size(), 7u) << "Ctrl+Shift+Z redoes";
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('a')));
    EXPECT_EQ (canvas->getSelection().size(), 7u);
    EXPECT_TRUE (saidLast ("7 selected. Delete/Backspace removes the selection. Escape clears it."));
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('a', true)));
    EXPECT_TRUE (canvas->getSelection().empty());
    // A single zoom step multiplies by 1.2, starting from the 1.0 of the loaded chain.
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('=', true)));
    EXPECT_FLOAT_EQ (canvas->getZoom(), 1.2f);
    ASSERT_TRUE (canvas->keyPressed (ctrlKey ('0')));
    EXPECT_FLOAT_EQ (canvas->getZoom(), 1.0f);
}

TEST_F (Clipboard, EscapeClosesThePickerFirstAndRestoresTheSelectionOfALasso)
{
    Patch patch;
    addModule (patch, kind::oscillator, 1).y = 96.0f;
    auto& filter = addModule (patch, kind::filter, 2);
    filter.x = 700.0f;
    filter.y = 96.0f;
    connect (patch, 1, 0, 2, 0);
    // Two cables leave the same oscillator socket, so there is a choice for the cable picker to
    // offer.
    connect (patch, 1, 0, 2, 1);
    load (patch);
    const auto escape = plainKey (juce::KeyPress::escapeKey);

    for (const auto standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "in a host");
        canvas->isStandaloneHost = standalone;
        canvas->setSelection ({ 2 }, 2);
        ASSERT_TRUE (canvas->getCablePicker().openForSocket ({ 1, 0, true }, false));
        EXPECT_TRUE (canvas->keyPressed (escape));
        // Escape starts the closing, which is not finished yet. close() below gets the picker out
        // of the way before the lasso begins.
        EXPECT_TRUE (canvas->getCablePicker().isClosing());
        EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 2 }) << "only the picker closes";
        canvas->getCablePicker().close();

        // A lasso from the empty space below the modules, Escape before the release.
        canvas->setWorkspaceTool (1);
        // The drag spans x 20 to 500 and y 100 to 900. That reaches the oscillator placed at (0,
        // 96) but not the filter at x 700, so the lasso works against the selection of 2 that
        // Escape has to bring back.
        press ({ 500.0f, 900.0f });
        drag ({ 20.0f, 100.0f });
        ASSERT_TRUE (canvas->getInteraction().lassoActive);
        EXPECT_TRUE (canvas->keyPressed (escape));
        EXPECT_FALSE (canvas->getInteraction().lassoActive);
        EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 2 });
        // The button is let go after the cancel, which must not bring the lasso's result back.
        release ({ 20.0f, 100.0f });
        canvas->setWorkspaceTool (0);

        // With no picker and no lasso left, Escape is used in the standalone program and passed on
        // in a host, where the selection stays.
        EXPECT_EQ (canvas->keyPressed (escape), standalone) << "then Escape clears the selection";
        EXPECT_EQ (canvas->getSelection().empty(), standalone);
    }
}
} // namespace
} // namespace nodewharf
