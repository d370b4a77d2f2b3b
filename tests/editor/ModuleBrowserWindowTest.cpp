/*
 * Drives the module browser, its tiles and the picker popup as a user would, and checks what
 * reaches the document and the canvas. Searches go in through the text editor, tile clicks and
 * drags as pointer input on an editor held on the desktop, and the picker's keys straight to its
 * browser. Such input takes effect through the message loop, so it is followed by pumping until
 * the expected state shows. The document is read through copies of its state, the canvas for
 * selection and position. One more test paints the catalogue's icons without a window.
 */
#include "../canvas/CanvasTestPatches.h"
#include "browser/ModuleIcons.h"
#include "browser/ModulePicker.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "document/PatchLimits.h"
#include "editor/WindowFixture.h"
#include "editor/widgets/FennickMidiKeyboard.h"
#include "support/PixelProbes.h"

#include <vector>

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
using BrowserWindowTest = nodewharf::test::WindowFixture;

// Looks at the window's direct children and no deeper, so a browser inside the picker's box is not
// reached. It throws instead of returning null, which lets callers bind a reference; GoogleTest
// reports the exception as a failure of the running test.
ModuleBrowser& browserOf (NodewharfPluginWindow& window)
{
    for (auto* child : window.getChildren())
        if (auto* browser = dynamic_cast<ModuleBrowser*> (child))
            return *browser;
    throw std::runtime_error ("no module browser");
}

// Matches on the descriptor's id, not on a displayed name. The caller gets a reference to one of
// the browser's own tiles, which is good only as long as that tile exists.
ModuleBrowser::Tile& tileOf (ModuleBrowser& browser, const juce::String& id)
{
    for (auto* tile : browser.getTiles())
        if (tile->getDescriptor().id == id)
            return *tile;
    throw std::runtime_error (("no tile " + id).toStdString());
}

/** Sets the search text and waits for the editor's change message, on which the browser filters. */
void type (ModuleBrowser& browser, const juce::String& text)
{
    // This listener lives on the stack, so it has to be taken off the editor again before the
    // function returns. The failed expectation above the removal does not end the function, so the
    // removal runs on a timeout too.
    struct Changed : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { seen = true; }
        bool seen = false;
    } changed;
    auto& editor = browser.getSearchEditor();
    editor.addListener (&changed);
    // JUCE sends the change message only if the text really differs from the present one. Typing
    // the same text twice in a row would therefore run into the timeout.
    editor.setText (text, true);
    EXPECT_TRUE (pumpUntil ([&changed] { return changed.seen; }))
        << "the search never told of \"" << text << "\"";
    editor.removeListener (&changed);
}

juce::Rectangle<int> screenArea (juce::Component& component)
{
    return component.getScreenBounds();
}

// Searches depth first: a child is compared before its own children, and its whole subtree before
// the next sibling. The parent itself is not compared. The result is null when no descendant has
// the id.
juce::Component* findIn (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findIn (*child, id))
            return found;
    }
    return nullptr;
}

/** A key as the picker's search field hands it to the browser. */
void pressKey (juce::Component& picker, int keyCode)
{
    auto* browser = dynamic_cast<ModuleBrowser*> (findIn (picker, "moduleBrowser"));
    // A fatal assertion ends only this helper, not the test that called it; here it keeps the null
    // pointer from being used below.
    ASSERT_NE (browser, nullptr);
    // The browser must report the key as used. A key that it passes on returns false and fails
    // here, even if the picker then reacts in some other way.
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (keyCode), &browser->getSearchEditor()));
}

// Counts in a copy of the document's state, not in the canvas, so it shows what the document
// accepted whether or not the view has caught up.
size_t moduleCount (NodewharfAudioProcessor& processor)
{
    return processor.getDocument().copyState().patch.modules.size();
}
} // namespace

TEST_F (BrowserWindowTest, TheBrowserShowsItsSectionsAndRanksWhatIsTyped)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& browser = browserOf (window());
    ASSERT_TRUE (browser.isVisible());
    EXPECT_GT (browser.getWidth(), 200);
    EXPECT_TRUE (nodewharf::test::captureScreen (screenArea (browser), "module-browser").existsAsFile());

    type (browser, "osc");
    ASSERT_FALSE (browser.getResults().isEmpty());
    EXPECT_EQ (browser.getResults()[0]->getDescriptor().id, "oscillator");
    // Being in the result list is not enough: isShowing() also needs the tile and its parents
    // visible and a window on the desktop, which is why the editor was put there first.
    EXPECT_TRUE (browser.getResults()[0]->isShowing());
    EXPECT_TRUE (
        nodewharf::test::captureScreen (screenArea (browser), "module-browser-search").existsAsFile());

    // Text made only of blanks counts as no search: the results empty and the sections return.
    type (browser, "  ");
    EXPECT_TRUE (browser.getResults().isEmpty());
    EXPECT_TRUE (browser.getSections()[0]->isShowing());
}

TEST_F (BrowserWindowTest, ADoubleClickOnATileAddsTheModuleCentredAndSelectedAsOneUndoStep)
{
    // An empty patch: nothing takes the centre, where the module goes.
    processor->getDocument().replaceState ({}, true);
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& browser = browserOf (window());
    auto& canvas = window().getCanvas();
    auto& tile = tileOf (browser, "oscillator");
    ASSERT_TRUE (tile.isShowing());
    const auto before = moduleCount (*processor);

    // Real pointer input needs screen coordinates, hence the tile's screen bounds. The click
    // reaches JUCE as messages, so the count is awaited below instead of being read at once.
    ASSERT_TRUE (nodewharf::test::moveTo (tile.getScreenBounds().getCentre()));
    ASSERT_TRUE (nodewharf::test::click (2));
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return moduleCount (*processor) == before + 1; }));

    // The state is a local copy, so the reference to its last module stays good through the undo
    // further down. A new module is appended, which makes the last one the one just added.
    const auto state = processor->getDocument().copyState();
    const auto& added = state.patch.modules.back();
    EXPECT_EQ (added.kind, kind::oscillator);
    EXPECT_EQ (canvas.getSelection(), (std::set<int32_t> { added.id }));
    EXPECT_EQ (canvas.lastAddedModule, added.id);
    // Centred in the view below the navigation band, on the document's 16-unit grid.
    const auto size = scaledModuleSize (kind::oscillator);
    const auto top = (float) canvas.getReservedHeight();
    // Turns a canvas position back into document units by undoing the pan first and the zoom
    // second. With a width of 1000, a pan of 100 and a zoom of 0.5 the centre is (500 - 100) / 0.5
    // = 800.
    const auto centreX = ((float) canvas.getWidth() * 0.5f - state.panX) / state.zoom;
    const auto centreY = ((top + (float) canvas.getHeight()) * 0.5f - state.panY) / state.zoom;
    // The module's position is its top-left corner, so half its size comes off the centre before
    // snapping. Snapping the centre first could give another corner.
    EXPECT_EQ (juce::Point (added.x, added.y),
               snapToGrid16 ({ centreX - size.width * 0.5f, centreY - size.height * 0.5f }));

    // A single undo must bring back the old count. If adding, placing and selecting were separate
    // steps, the module would still be there after it.
    processor->getDocument().undo();
    EXPECT_EQ (moduleCount (*processor), before);
}

// A tile's module goes to the view's centre; only a module lying there moves it, to the nearest free place
// in the view, and a view with none keeps it at the centre, whole in sight.
TEST_F (BrowserWindowTest, ATilesModuleMovesOnlyOffAModuleAtTheCentreAndStaysInAFullView)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& browser = browserOf (window());
    auto& canvas = window().getCanvas();
    auto& document = processor->getDocument();

    // The view at zoom 0.5 centred on (1600, 1200) below the navigation band.
    constexpr float zoom = 0.5f;
    const auto top = (float) canvas.getReservedHeight(), width = (float) canvas.getWidth(),
               height = (float) canvas.getHeight();
    // The pan is solved from screen = units * zoom + pan. With a width of 1000, panX is 500 - 800
    // = -300; the visible area then starts at 300 / 0.5 = 600 and is 2000 wide, which puts its
    // middle at 1600.
    const auto panX = width * 0.5f - 1600.0f * zoom, panY = (top + height) * 0.5f - 1200.0f * zoom;
    const juce::Rectangle<float> visible ((0.0f - panX) / zoom, (top - panY) / zoom, width / zoom,
                                          (height - top) / zoom);
    Patch covered;
    // A 304 x 520 oscillator centred on (1600, 1200) has its corner at (1448, 940), which snaps to
    // (1456, 944). The VCA takes exactly that corner.
    auto& taker = addModule (covered, kind::vca, 1); // where a centred oscillator would go
    taker.x = 1456.0f;
    taker.y = 944.0f;
    const auto full = nodewharf::test::makeVcaCoverPatch (visible, 0.0f);
    // At least one place must be left below the limit. With the patch at the limit the add would
    // be refused, and the case would say nothing about where a module goes.
    ASSERT_LT (full.modules.size(), (size_t) maxModules);

    // Top-left corners worked out from the centre less half the module's size, on the 16-unit grid.
    const struct
    {
        const char* what;
        const char* id;
        // Refers to one of the two patches above, which outlive the table. The full patch is
        // shared by three cases and is not changed by them, as each copies it into a state of its
        // own.
        const Patch& patch;
        juce::Point<float> expected;
    } cases[] = {
        // The 304 x 520 oscillator, wanted at (1456, 944), right of the 272-unit VCA and 16 clear: nearer than
        // left of it (320 away) or below it (416).
        { "the centre taken: beside the module there", "oscillator", covered, { 1744.0f, 944.0f } },
        { "the view full: Noise at the centre", "noise", full, { 1472.0f, 1008.0f } },
        { "the view full: Chorus at the centre", "chorus", full, { 1408.0f, 976.0f } },
        { "the view full: Sample Player at the centre", "sample-player", full, { 1376.0f, 976.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DocumentState state;
        state.patch = c.patch;
        state.panX = panX;
        state.panY = panY;
        state.zoom = zoom;
        document.replaceState (state, true);
        // The canvas has to show this case's patch before the click. The count tells it from the
        // case before even where both use the full patch, because that one ended with one module
        // more.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] { return canvas.getState().patch.modules.size() == c.patch.modules.size(); }));
        // The id serves as the search text with its hyphens made blanks, so "sample-player" is
        // typed as "sample player". The texts differ from case to case, which the change message
        // needs.
        type (browser, juce::String (c.id).replaceCharacter ('-', ' '));
        ModuleBrowser::Tile* tile = nullptr;
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                // A tile counts only once it is showing, since the pointer must be able to hit it.
                // Until then the pointer stays null and the pumping goes on.
                for (auto* result : browser.getResults())
                    if (result->getDescriptor().id == c.id && result->isShowing())
                        tile = result;
                return tile != nullptr;
            }));
        // Each tile lies where the one before lay. The press alternates between two points of it, 40 pixels
        // apart, so that its clicks never count on from the case before's as a triple click.
        const auto side = (&c - cases) % 2 == 0 ? -20 : 20;
        ASSERT_TRUE (nodewharf::test::moveTo (tile->getScreenBounds().getCentre() + juce::Point (side, 0)));
        ASSERT_TRUE (nodewharf::test::click (2));
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] { return canvas.getState().patch.modules.size() == c.patch.modules.size() + 1; }));

        const auto& added = canvas.getState().patch.modules.back();
        EXPECT_EQ (findModuleDescriptor (added.kind)->id, c.id);
        EXPECT_EQ (juce::Point (added.x, added.y), c.expected);
        // The navigation band lies over the top of the canvas, so that strip is taken off before
        // checking. The whole rectangle of the module must fit in the rest, not just its corner or
        // centre.
        const auto view = canvas.getLocalBounds().withTrimmedTop (canvas.getReservedHeight()).toFloat();
        EXPECT_TRUE (view.contains (canvas.moduleScreenBounds (added.id)))
            << "shown at " << canvas.moduleScreenBounds (added.id).toString() << " in the view "
            << view.toString();
        nodewharf::test::saveScreenshot (nodewharf::test::paintImage (canvas),
                                         juce::String ("module-browser-tile-") + c.id);
    }
}

// Works in two phases on the same tile: a press and release that may only highlight, then a press
// with a pull that must carry the module to the canvas.
TEST_F (BrowserWindowTest, DraggingATileStartsAModuleDragAndAClickOnlyHighlights)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& browser = browserOf (window());
    auto& tile = tileOf (browser, "noise");
    const auto start = tile.getScreenBounds().getCentre();
    const auto before = moduleCount (*processor);

    ASSERT_TRUE (nodewharf::test::moveTo (start));
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (pumpUntil ([&browser] { return browser.getHighlightedModuleId() == "noise"; }))
        << "the click highlighted " << browser.getHighlightedModuleId();
    EXPECT_FALSE (window().isDragAndDropActive());

    // The press that starts the drag is no second click on the tile.
    nodewharf::test::waitOutClickSeries();
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // The pointer may move only after JUCE has taken the press; moves that arrive earlier are
    // plain moves and start no drag.
    ASSERT_TRUE (pumpUntil ([] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
        << "JUCE never took the press";
    // The offsets are all measured from the starting point, so the pull ends 120 pixels to the
    // right, not at the sum of the steps. Growing steps give JUCE several drag events instead of
    // one jump.
    for (const auto step : { 3, 8, 40, 120 })
    {
        ASSERT_TRUE (nodewharf::test::moveTo (start + juce::Point<int> (step, 0)));
    }
    EXPECT_TRUE (pumpUntil ([this] { return window().isDragAndDropActive(); })) << "the pull dragged nothing";
    EXPECT_EQ (window().getCurrentDragDescription().toString(), "noise");
    // The release point must lie over the canvas, or the drop would have no target there and the
    // count below could not rise.
    ASSERT_TRUE (window().getCanvas().getScreenBounds().contains (start + juce::Point<int> (120, 0)));
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    // The drop adds a module and compiles the patch, which a sanitizer build takes its time over.
    EXPECT_TRUE (pumpUntil ([this] { return ! window().isDragAndDropActive(); })) << "the drag never ended";
    // Released over the canvas, the tile's module is added there.
    EXPECT_TRUE (pumpUntil ([&] { return moduleCount (*processor) == before + 1; }))
        << moduleCount (*processor) - before << " modules added";
}

TEST_F (BrowserWindowTest, AnAddTheDocumentRefusesLeavesNoSelection)
{
    open();
    auto& canvas = window().getCanvas();
    // An accepted add comes first so that something is selected. Only then does the empty
    // selection after the refused add show that the refusal cleared it.
    window().addModuleFromBrowser (kind::lfo);
    ASSERT_EQ (canvas.getSelection().size(), 1u);
    const auto before = moduleCount (*processor);
    window().addModuleFromBrowser (kind::externalModule);
    EXPECT_TRUE (canvas.getSelection().empty());
    EXPECT_EQ (moduleCount (*processor), before);

    // The patch full: the 129th module is refused too.
    while (moduleCount (*processor) < 128)
        window().addModuleFromBrowser (kind::lfo);
    // The last accepted add has left its module selected again, so the refusal at the limit also
    // has a selection to clear.
    ASSERT_EQ (canvas.getSelection().size(), 1u);
    window().addModuleFromBrowser (kind::lfo);
    EXPECT_TRUE (canvas.getSelection().empty());
    EXPECT_EQ (moduleCount (*processor), 128u);
}

TEST_F (BrowserWindowTest, TheKeyboardFlagShowsTheKeyboardAndWheels)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto* bar = findById (window(), "performanceBar");
    ASSERT_NE (bar, nullptr);
    EXPECT_FALSE (bar->isVisible());
    // triggerClick() only posts the click, so the bar cannot be expected to show until messages
    // have been pumped.
    button ("toggleWorkspaceKeyboard").triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return bar->isShowing(); })) << "the posted click never showed the bar";
    EXPECT_TRUE (findById (*bar, "fennickKeyboard")->isShowing());
    EXPECT_TRUE (nodewharf::test::captureScreen (screenArea (*bar), "performance-bar").existsAsFile());

    // MIDI from the processor lights a key at the next repaint.
    processor->getKeyboardState().noteOn (3, 60, 0.8f);
    auto* keyboard = dynamic_cast<FennickMidiKeyboard*> (findById (*bar, "fennickKeyboard"));
    ASSERT_NE (keyboard, nullptr);
    // Takes the middle of the key across and 70 pixels down the keyboard, then converts the point
    // to the bar's coordinates, because the picture below is of the bar.
    const auto key = bar->getLocalPoint (keyboard, keyboard->whiteKeyBounds (60).getCentre().withY (70.0f));
    juce::Colour seen;
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            const auto image = juce::ImageFileFormat::loadFrom (
                nodewharf::test::captureScreen (screenArea (*bar), "performance-bar-note"));
            // A picture that could not be loaded counts as "not yet", so the capture is simply
            // repeated until the time runs out.
            if (! image.isValid())
                return false;
            // The picture can have more pixels than the bar has units. If a bar 1000 wide gives a
            // picture 2000 wide, the scale is 2 and a key at x = 150 is read at pixel 300.
            const auto scale = (float) image.getWidth() / (float) bar->getWidth();
            seen = image.getPixelAt (juce::roundToInt (key.x * scale), juce::roundToInt (key.y * scale));
            return seen == juce::Colour (0xffffa500);
        }))
        << "the key shows " << seen.toDisplayString (true);
    // The keyboard state belongs to the processor, so the note is released on the same channel and
    // number that started it.
    processor->getKeyboardState().noteOff (3, 60, 0.0f);
}

TEST (BrowserIcons, ContactSheetOfEveryKind)
{
    constexpr int columns = 12, cell = 44;
    const auto& catalogue = getModuleCatalogue();
    // Rounds up, so that a part-filled last row gets its space: 24 modules give 35 / 12 = 2 rows,
    // 25 give 36 / 12 = 3.
    const auto rows = ((int) catalogue.size() + columns - 1) / columns;
    const auto sheet = nodewharf::test::paintImage (
        columns * cell, rows * cell,
        [&catalogue] (juce::Graphics& g)
        {
            for (size_t i = 0; i < catalogue.size(); ++i)
            {
                // Column and row come from the remainder and the quotient of the index. Index 13
                // is column 1, row 1, so its box starts at (48, 48); 4 pixels of margin on each
                // side leave 36 of the 44.
                const juce::Rectangle<float> box ((float) ((int) i % columns * cell + 4),
                                                  (float) ((int) i / columns * cell + 4), 36.0f, 36.0f);
                const auto colour = juce::Colour (catalogue[i].colour);
                g.setColour (colour.withAlpha ((juce::uint8) 23));
                g.fillRoundedRectangle (box, 4.0f);
                ui::drawTileIcon (g, box, catalogue[i]);
            }
        },
        juce::Colour (0xff1d232b));
    // The expectation is only that the sheet is written. It is saved at twice its size, which
    // makes the small icons easier to judge by eye.
    EXPECT_TRUE (nodewharf::test::saveScreenshot (
        sheet.rescaled (sheet.getWidth() * 2, sheet.getHeight() * 2), "module-icons"));
}

TEST_F (BrowserWindowTest, ThePickerStaysInsideTheCanvasGrowsDownwardAndAddsOneChoice)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& canvas = window().getCanvas();
    // Collects the choices of every picker in this test, so the expected size runs on from phase
    // to phase: none after Escape, one after Return, and still one at the end. The callbacks hold
    // a reference to it, so it has to outlive the pickers.
    std::vector<Kind> chosen;
    // Searches anew on each call, because every opening makes another box and a pointer kept from
    // before may refer to one already gone.
    const auto findPicker = [this]() -> juce::Component* { return findById (window(), "modulePickerPopup"); };
    // The canvas area is expressed in the window's coordinates so that it can be compared with the
    // picker's bounds.
    const auto canvasArea = window().getLocalArea (&canvas, canvas.getLocalBounds());

    // Near every edge the box opens inside the canvas area.
    const juce::Point<int> corners[] = { { 2, 2 },
                                         { canvas.getWidth() - 3, 2 },
                                         { 2, canvas.getHeight() - 3 },
                                         { canvas.getWidth() - 3, canvas.getHeight() - 3 } };
    for (const auto corner : corners)
    {
        showModulePicker (
            canvas, corner, [&chosen] (Kind kind) { chosen.push_back (kind); }, 2);
        ASSERT_TRUE (pumpUntil ([&] { return findPicker() != nullptr; })) << "no picker opened";
        auto* picker = findPicker();
        EXPECT_TRUE (canvasArea.contains (picker->getBounds())) << picker->getBounds().toString();
        pressKey (*picker, juce::KeyPress::escapeKey);
        EXPECT_TRUE (pumpUntil ([&] { return findPicker() == nullptr; })) << "Escape left the picker open";
    }
    EXPECT_TRUE (chosen.empty());

    showModulePicker (
        canvas, { 300, 200 }, [&chosen] (Kind kind) { chosen.push_back (kind); }, 2);
    ASSERT_TRUE (pumpUntil ([&] { return findPicker() != nullptr; })) << "no picker opened";
    auto* picker = dynamic_cast<juce::CallOutBox*> (findPicker());
    ASSERT_NE (picker, nullptr);
    // The bounds are taken while the search is still empty; the growth and the fixed corner are
    // both measured against them.
    const auto empty = picker->getBounds();
    auto* browser = dynamic_cast<ModuleBrowser*> (findById (*picker, "moduleBrowser"));
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getHeight(), 44);
    type (*browser, "reverb");
    EXPECT_TRUE (pumpUntil ([&] { return picker->getHeight() > empty.getHeight(); }))
        << "the picker stayed " << picker->getHeight() << " px high";
    // An unmoved top-left corner together with the greater height means that the box grew
    // downward. Growing upward would have changed its y.
    EXPECT_EQ (picker->getPosition(), empty.getPosition());
    EXPECT_TRUE (nodewharf::test::captureScreen (screenArea (*picker), "module-picker").existsAsFile());

    // Dragged far away by its background, it stays inside the canvas.
    moveModulePicker (*picker, { 100000, 100000 });
    EXPECT_TRUE (canvasArea.contains (picker->getBounds()));
    pressKey (*picker, juce::KeyPress::returnKey);
    // Waits for both effects, whichever comes first: the box gone and the callback called. The
    // picker pointer must not be used from here on, which is why the message asks findPicker()
    // again.
    EXPECT_TRUE (pumpUntil ([&] { return findPicker() == nullptr && ! chosen.empty(); }))
        << "Return left the picker " << (findPicker() != nullptr ? "open" : "closed") << " with "
        << chosen.size() << " choices";
    ASSERT_EQ (chosen.size(), 1u);
    EXPECT_EQ (chosen[0], kind::hallReverb);

    // The close button closes without a choice.
    showModulePicker (
        canvas, { 300, 200 }, [&chosen] (Kind kind) { chosen.push_back (kind); }, 2);
    ASSERT_TRUE (pumpUntil ([&] { return findPicker() != nullptr; })) << "no picker opened";
    auto* close = findById (*findPicker(), "modulePickerClose");
    ASSERT_NE (close, nullptr);
    ASSERT_TRUE (nodewharf::test::moveTo (close->getScreenBounds().getCentre()));
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (pumpUntil ([&] { return findPicker() == nullptr; })) << "the close button left it open";
    EXPECT_EQ (chosen.size(), 1u);

    // A click beside the box closes it only after 200 ms. Whether a click reached the program that early is
    // known only once it did: a late one closes the box, and the test opens it again, each time at another
    // spot, so that no click waits out the one before as a double click.
    bool sawEarlyClick = false;
    const auto until = juce::Time::getMillisecondCounter() + 15000;
    for (int spot = 0; ! sawEarlyClick && juce::Time::getMillisecondCounter() < until; ++spot)
    {
        // The spot moves left in steps of 10 pixels, from 20 to 210 in from the right edge, and
        // starts over after twenty rounds. Neighbouring rounds thus never click at the same place.
        const auto beside =
            canvas.getScreenBounds().getBottomRight() - juce::Point<int> (20 + 10 * (spot % 20), 20);
        ASSERT_TRUE (nodewharf::test::moveTo (beside));
        // Before the box exists: an upper bound of its age when JUCE takes the click.
        const auto opening = juce::Time::getMillisecondCounter();
        showModulePicker (
            canvas, { 300, 200 }, [&chosen] (Kind kind) { chosen.push_back (kind); }, 2);
        ASSERT_TRUE (pumpUntil ([&] { return findPicker() != nullptr; })) << "no picker opened";
        // Read once the box exists, so waiting 250 ms from here means that the box is at least
        // that old. The reading before the opening serves the opposite bound.
        const auto opened = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (nodewharf::test::click());
        // The time runs from before the box existed to after the click, so the box can only be
        // younger than this says. The limit of 190 keeps 10 ms clear of the 200.
        sawEarlyClick = juce::Time::getMillisecondCounter() - opening < 190;
        // The box closes at a message that the click posts.
        pumpMessages();
        if (sawEarlyClick)
        {
            EXPECT_NE (findPicker(), nullptr) << "a click beside within 200 ms closed it";
        }
        // A late first click has already closed the box, and then nothing is left to do. Otherwise
        // the box is allowed to age and is clicked once more, which must close it.
        if (findPicker() != nullptr)
        {
            ASSERT_TRUE (pumpUntil ([&] { return juce::Time::getMillisecondCounter() > opened + 250; }));
            ASSERT_TRUE (nodewharf::test::click());
        }
        EXPECT_TRUE (pumpUntil ([&] { return findPicker() == nullptr; }))
            << "a late click beside left it open";
    }
    // A machine too busy to bring a real click within 200 ms (under the sanitizers): the box is given the
    // click beside it directly, as JUCE gives it one that comes while it is modal.
    if (! sawEarlyClick)
        ASSERT_TRUE (
            nodewharf::test::moveTo (canvas.getScreenBounds().getBottomRight() - juce::Point<int> (20, 20)));
    for (int attempt = 0; ! sawEarlyClick && attempt < 100; ++attempt)
    {
        const auto opening = juce::Time::getMillisecondCounter();
        showModulePicker (
            canvas, { 300, 200 }, [&chosen] (Kind kind) { chosen.push_back (kind); }, 2);
        auto* box = dynamic_cast<juce::CallOutBox*> (findPicker());
        ASSERT_NE (box, nullptr) << "no picker opened";
        // inputAttemptWhenModal() carries no position, so the pointer itself has to lie outside
        // the box for the call to stand for a click beside it.
        ASSERT_FALSE (box->getScreenBounds().contains (
            juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt()));
        box->inputAttemptWhenModal();
        sawEarlyClick = juce::Time::getMillisecondCounter() - opening < 190;
        pumpMessages();
        if (sawEarlyClick)
        {
            EXPECT_NE (findPicker(), nullptr) << "a click beside within 200 ms closed it";
        }
        if (findPicker() != nullptr)
        {
            // The box can be deleted while messages are pumped for the waiting time. The safe
            // pointer then turns null and the second attempt is left out.
            const juce::Component::SafePointer<juce::Component> open (findPicker());
            ASSERT_TRUE (pumpUntil ([&] { return juce::Time::getMillisecondCounter() > opening + 250; }));
            if (open != nullptr)
                dynamic_cast<juce::CallOutBox*> (open.getComponent())->inputAttemptWhenModal();
        }
        EXPECT_TRUE (pumpUntil ([&] { return findPicker() == nullptr; }))
            << "a late click beside left it open";
    }
    EXPECT_TRUE (sawEarlyClick) << "the picker never took a click beside it within 200 ms of opening";
    // None of the clicks beside the box, early or late, may have counted as a choice.
    EXPECT_EQ (chosen.size(), 1u);
}
