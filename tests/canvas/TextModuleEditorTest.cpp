/*
 * Checks the editors that a canvas lays over the pages of its Text modules, and the buttons that
 * change their text size. Most tests load a patch through the rig, fetch the editor by module id
 * and compare its bounds, text or painted pixels. An editor keeps its notes apart from JUCE's own
 * text and draws them itself until focus or a scrolling wheel makes it take them in. Document
 * changes reach the canvas only when messages are pumped, so the pump between a change and its
 * check matters.
 */
#include "canvas/TextModuleEditor.h"
#include "canvas/TextSizeButtons.h"
#include "catalogue/KindTraits.h"
#include "faces/model/PanelGeometry.h"
#include "support/MouseEvents.h"
#include "support/PixelProbes.h"

#include "editing/CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
class NotesEditor : public test::CanvasEditingRig
{
protected:
    /** A Text module at the origin and a VCA beside it. */
    void loadNote (const juce::String& notes = {})
    {
        Patch patch;
        // The reference is used up before the next module is added, which may move the list.
        auto& text = addModule (patch, kind::text, 1);
        text.notes = notes;
        addModule (patch, kind::vca, 2).x = 800.0f;
        load (patch);
    }
    // Looked up anew on each call, because a reloaded patch replaces its editors and an older
    // pointer may then dangle.
    PatchCanvas::TextModuleEditor* editor (int32_t id = 1) const { return canvas->getTextModuleEditor (id); }
    juce::String notes (int32_t id = 1) const { return module (id).notes; }
    /** Pixels of a page bright enough to be its text. */
    static int inkPixels (const juce::Image& page)
    {
        return test::countPixels (page, page.getBounds(),
                                  [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.5f; });
    }
    void type (const juce::String& text)
    {
        for (const auto c : text)
        {
            // Letters come 100 ms apart, close enough to join one undo step; a test makes a pause
            // by moving clockMs itself.
            clockMs += 100.0;
            editor()->insertTextAtCaret (juce::String::charToString (c));
        }
        test::pumpMessages();
    }
};

TEST_F (NotesEditor, TheVisibleRegionLeavesOutModulesDrawnAboveWithoutTheirRoundedCorners)
{
    // Drawn in list order: a VCA under the Text module, the Text module, a VCA over it. Each is placed
    // before the next is added, which may move the list.
    Patch patch;
    auto& below = addModule (patch, kind::vca, 2);
    below.x = 200.0f; // its screen box starts at x 100: under the whole area
    below.y = 200.0f;
    addModule (patch, kind::text, 1);
    auto& above = addModule (patch, kind::vca, 3);
    above.x = 600.0f; // from screen x 300 on, over the area's right third
    above.y = 200.0f;
    const ViewTransform view { 0.0f, 0.0f, 0.5f };
    // Screen x 100 to 400 and y 100 to 300. The region counts from this area's corner, so the
    // module above, at canvas (600, 200) and zoom 0.5, starts at screen (300, 100), which is (200,
    // 0) in the region.
    const juce::Rectangle<int> area (100, 100, 300, 200);
    constexpr int textIndex = 1;
    const auto region = PatchCanvas::editorVisibleRegion (patch, textIndex, area, view, 0.5f);
    // A corner radius of 8 units, times the kind's module scale, times the zoom of 0.5.
    const auto corner = 8.0f * moduleScaleForKind (kind::vca) * 0.5f;

    // The last two points both lie near the upper edge of the module above. At x 200, half a
    // radius down, the point falls outside the rounded corner and stays visible; one pixel past
    // the radius the edge is straight and covers it.
    const struct
    {
        const char* what;
        juce::Point<int> point;
        bool visible;
    } cases[] = {
        { "over the module below", { 50, 50 }, true },
        { "inside the module above", { 250, 100 }, false },
        { "just left of the module above", { 199, 100 }, true },
        { "in the rounded corner of the module above", { 200, (int) std::floor (corner / 2.0f) }, true },
        { "on its top edge past the corner", { 200 + (int) std::ceil (corner) + 1, 1 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (region.containsPoint (c.point), c.visible) << c.what;
    EXPECT_TRUE (PatchCanvas::editorVisibleRegion (patch, 2, area, view, 0.5f).containsPoint ({ 250, 100 }))
        << "nothing lies above the last module";
    // An area without width gives an empty region.
    EXPECT_TRUE (
        PatchCanvas::editorVisibleRegion (patch, textIndex, { 100, 100, 0, 50 }, view, 0.5f).isEmpty());
}

TEST_F (NotesEditor, OneEditorPerTextModuleOverItsPageRecreatedForANewGeneration)
{
    loadNote ("Intro");
    auto* first = editor();
    ASSERT_NE (first, nullptr);
    // Copied out now, because the editor it comes from is replaced by the second load below.
    const auto firstGeneration = first->getGeneration();
    EXPECT_EQ (editor (2), nullptr);
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getNotes(), "Intro");
    EXPECT_FALSE (first->holdsNotes()) << "notes nobody edits are drawn, not laid out by the editor";
    const auto size = getModuleSize (module (1));
    // The page leaves 12 units at the left and right, 43 at the top for the header and 20 at the
    // bottom: 12 + 12 = 24 and 43 + 20 = 63.
    EXPECT_EQ (first->getBounds(),
               juce::Rectangle<int> (12, 43, (int) size.width - 24, (int) size.height - 63));
    EXPECT_FLOAT_EQ (first->getFont().getHeight(), (float) module (1).notesFontSize);

    canvas->setZoomAround (0.5f, {});
    // The same box is scaled and rounded outwards: its top edge of 43 becomes 21.5 and then 21.
    EXPECT_EQ (editor()->getBounds(),
               (juce::Rectangle<float> (12.0f, 43.0f, size.width - 24.0f, size.height - 63.0f) * 0.5f)
                   .getSmallestIntegerContainer());
    EXPECT_FLOAT_EQ (editor()->getFont().getHeight(), (float) module (1).notesFontSize * 0.5f);

    document.setNotesFontSize (1, 30);
    test::pumpMessages();
    // The size of 30 times the zoom of 0.5.
    EXPECT_FLOAT_EQ (editor()->getFont().getHeight(), 15.0f);

    document.setModuleMinimized (1, true);
    test::pumpMessages();
    // Minimising hides the editor but does not destroy it, which the pointer comparison below
    // relies on.
    EXPECT_FALSE (editor()->isVisible());
    document.setModuleMinimized (1, false);
    test::pumpMessages();
    EXPECT_TRUE (editor()->isVisible());
    EXPECT_EQ (editor(), first) << "the same instance in the same generation keeps its editor";

    loadNote ("Outro");
    EXPECT_NE (editor(), nullptr);
    // Generations are compared instead of pointers, since a new editor may be given the address of
    // the old one.
    EXPECT_NE (editor()->getGeneration(), firstGeneration);
    EXPECT_EQ (editor()->getNotes(), "Outro");

    document.removeModules ({ 1 }, false);
    test::pumpMessages();
    EXPECT_EQ (editor(), nullptr);
}

TEST_F (NotesEditor, TypingIsOneUndoStepPerPauseAndRespectsTheLimit)
{
    loadNote();
    type ("word");
    EXPECT_EQ (notes(), "word");
    // With the 100 ms before the next letter the gap is 1100 ms, so the letters that follow start
    // a second undo step.
    clockMs += 1000.0;
    type (" two");
    EXPECT_EQ (notes(), "word two");

    document.undo();
    test::pumpMessages();
    EXPECT_EQ (notes(), "word") << "the second word was one step";
    EXPECT_EQ (editor()->getNotes(), "word") << "the page follows the undo";
    // The four letters of the first word go in one undo too, which leaves the notes empty.
    document.undo();
    test::pumpMessages();
    EXPECT_EQ (notes(), "");

    const auto full = juce::String::repeatedString ("x", nodewharf::maxNotesLength);
    editor()->insertTextAtCaret (full);
    test::pumpMessages();
    EXPECT_EQ (notes().length(), nodewharf::maxNotesLength) << "exactly the limit is kept";
    // The notes are already full, so nothing of this text fits and they must stay equal to what
    // was pasted before.
    editor()->insertTextAtCaret ("more");
    test::pumpMessages();
    EXPECT_EQ (notes(), full) << "a longer paste is cut by the editor";
}

// JUCE's editor lays a word longer than a line out anew for every line it breaks off, and again at each
// layout: a patch of 120 such notes kept the message thread busy for 20 s before the window showed.
TEST_F (NotesEditor, NotesOfLongWordsStayOutOfTheEditorsUntilOneIsEdited)
{
    const auto word = juce::String::repeatedString ("w", maxNotesLength);
    const auto escaped = juce::String::repeatedString ("<", maxNotesLength);
    // This constant hides the fixture's notes() in here. 120 modules in 12 columns make 10 rows.
    constexpr int notes = 120, columns = 12;
    Patch patch;
    for (int32_t id = 1; id <= notes; ++id)
    {
        auto& text = addModule (patch, kind::text, id);
        text.notes = id % 2 == 0 ? word : escaped;
        text.x = (float) ((id - 1) % columns) * 400.0f;
        // Integer division picks the row: id 14 gives 13 / 12 = 1 and 13 % 12 = 1, so it sits at
        // (400, 240).
        text.y = (float) ((id - 1) / columns) * 240.0f;
    }
    load (patch, 0.3f);
    for (int32_t id = 1; id <= notes; ++id)
    {
        ASSERT_NE (editor (id), nullptr);
        EXPECT_EQ (editor (id)->getNotes().length(), maxNotesLength);
        // getNotes() has the full text while JUCE's editor has no characters, which shows that
        // nothing was laid out.
        EXPECT_EQ (editor (id)->getTotalNumChars(), 0)
            << "the editor of module " << id << " laid its notes out";
    }

    auto& edited = *editor (2);
    const auto drawn = test::paintImage (edited);
    // At least a twentieth of the page must be bright; an empty page would fail here.
    EXPECT_GT (inkPixels (drawn), drawn.getWidth() * drawn.getHeight() / 20) << "the page shows the word";
    // Called directly, so the editor takes its notes in without a real click or a focused window.
    edited.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE (edited.holdsNotes());
    EXPECT_EQ (edited.getText(), word) << "the notes are there to edit";
    EXPECT_EQ (editor (3)->getTotalNumChars(), 0) << "the others stay drawn";
}

// A page shows its notes where the editor would, wrapped the same way, with the same scroll bar, so that
// nothing moves when it is clicked.
TEST_F (NotesEditor, DrawnNotesLookAsTheEditorDrawsThem)
{
    // Each case sets the two ways of drawing against each other: the page's own, before focus, and
    // JUCE's, after it. The texts cover word wrap, mixed line ends, a broken word, overflow and a
    // small zoom.
    const struct
    {
        const char* what;
        juce::String notes;
        float zoom;
    } cases[] = {
        { "words wrapped onto lines",
          "Bass into the filter, the filter into the echo and the echo back again", 1.0f },
        { "line breaks, an empty line and one at the end", "First line\nsecond\n\r\nlast\n", 1.0f },
        { "a word longer than a line after a short one",
          "Long " + juce::String::repeatedString ("abcdefghij", 12) + " end", 1.0f },
        { "notes longer than the page, with the scroll bar",
          juce::String::repeatedString ("Twenty characters.. ", 60), 1.0f },
        { "one long word at a small zoom", juce::String::repeatedString ("<", maxNotesLength), 0.35f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        addModule (patch, kind::text, 1).notes = c.notes;
        load (patch, c.zoom);
        auto& e = *editor();
        // The first picture must come from the page's own drawing; if the editor held the notes
        // already, the two pictures would show the same thing by themselves.
        ASSERT_FALSE (e.holdsNotes());
        const auto drawn = test::paintImage (e);
        e.focusGained (juce::Component::focusChangedDirectly);
        ASSERT_TRUE (e.holdsNotes());
        const auto edited = test::paintImage (e);
        // Without this, two blank pictures would count as a match.
        EXPECT_GT (inkPixels (edited), 20) << "the editor shows text";
        // Glyphs may land a fraction of a pixel apart, which shades an edge by a step or two.
        int differing = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                differing += test::isNear (drawn.getPixelAt (x, y), edited.getPixelAt (x, y), 8) ? 0 : 1;
        EXPECT_EQ (differing, 0);
    }
}

TEST_F (NotesEditor, APlainWheelScrollsNotesLongerThanThePage)
{
    // 60 times 20 characters, 1200 in all.
    const auto longNotes = juce::String::repeatedString ("Twenty characters.. ", 60);
    const struct
    {
        const char* what;
        juce::String notes;
        juce::ModifierKeys mods;
        bool scrolls;
    } cases[] = {
        { "notes longer than the page", longNotes, {}, true },
        { "with Ctrl, which is the canvas's", longNotes, juce::ModifierKeys::ctrlModifier, false },
        { "notes that fit", "Bass into the filter", {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadNote (c.notes);
        auto& e = *editor();
        const auto before = test::paintImage (e);
        // The braces zero the remaining fields, so deltaY alone describes the wheel.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -0.5f;
        e.mouseWheelMove (test::mouseEventFor (e, { 40.0f, 40.0f }, c.mods), wheel);
        // A wheel that scrolls makes the editor take its notes in, since the scrolling is done by
        // JUCE's editor. With Ctrl, or with notes that fit, they stay drawn.
        EXPECT_EQ (e.holdsNotes(), c.scrolls);
        if (c.scrolls)
        {
            EXPECT_GT (test::differingPixels (before, test::paintImage (e)), 100) << "the lines moved up";
        }
    }
}

// Both patches have a Text module with id 1, so the id cannot show that the old editor's notes are
// gone; the generation does. If the late text were written, the new notes would be overwritten
// with "Older".
TEST_F (NotesEditor, TypingAfterThePatchWasReplacedChangesNothing)
{
    loadNote ("Old");
    auto* old = editor();
    // Kept as a value, because the pump at the end destroys the old editor.
    const auto oldGeneration = old->getGeneration();
    old->moveCaretToEnd();
    Patch replacement;
    auto& text = addModule (replacement, kind::text, 1);
    text.notes = "New";
    DocumentState state;
    state.patch = replacement;
    document.replaceState (state, true);
    // The canvas has not taken its copy yet: the old editor is still there for a moment.
    old->insertTextAtCaret ("er");
    // Read from the document, because the canvas still has the earlier patch at this point.
    EXPECT_EQ (document.copyState().patch.modules[0].notes, "New");
    test::pumpMessages();
    EXPECT_NE (editor()->getGeneration(), oldGeneration);
}

TEST_F (NotesEditor, TakesPressesOnlyWithTheHandToolWhereNothingCoversIt)
{
    Patch patch;
    addModule (patch, kind::text, 1);
    // Added after the Text module, so it is drawn above it, and placed so that it covers part of
    // the page.
    auto& above = addModule (patch, kind::vca, 2);
    above.x = 160.0f;
    above.y = 100.0f;
    load (patch);
    auto& e = *editor();
    const auto overlap = canvas->moduleScreenBounds (2).getIntersection (e.getBounds().toFloat());
    // hitTest takes points relative to the editor, so its position is subtracted from the
    // overlap's centre.
    const auto covered = (overlap.getCentre() - e.getPosition().toFloat()).toInt();
    const juce::Point<int> free (20, 20);
    // Makes sure that the covered point lies on the page; outside it, a false hit would prove
    // nothing about the covering module.
    ASSERT_TRUE (e.getLocalBounds().contains (covered));

    EXPECT_TRUE (e.hitTest (free.x, free.y));
    EXPECT_FALSE (e.hitTest (covered.x, covered.y)) << "a module drawn above takes its own presses";
    canvas->setWorkspaceTool (1);
    EXPECT_FALSE (e.hitTest (free.x, free.y)) << "the selection tool selects instead";
    canvas->setWorkspaceTool (0);
    // The hand tool is chosen again, and the temporary selection tool alone must turn the presses
    // away.
    canvas->setTemporarySelectionTool (true);
    EXPECT_FALSE (e.hitTest (free.x, free.y));
    canvas->setTemporarySelectionTool (false);
    press (header (2));
    // The drag is left unfinished while hitTest is asked; the release follows after the check.
    drag (header (2) + juce::Point (40.0f, 0.0f));
    EXPECT_FALSE (e.hitTest (free.x, free.y)) << "not while a module is moved";
    release (header (2) + juce::Point (40.0f, 0.0f));
}

TEST_F (NotesEditor, APagePartlyCoveredDrawsOnlyItsUncoveredPart)
{
    Patch patch;
    // Twenty lines of wide letters fill the page, so text would reach under the module above if it
    // were not cut.
    addModule (patch, kind::text, 1).notes = juce::String::repeatedString ("MMMMMMMMMMMMMMMMMMMM\n", 20);
    auto& above = addModule (patch, kind::vca, 2);
    above.x = 160.0f;
    above.y = 100.0f;
    load (patch);
    auto& e = *editor();
    const auto overlap =
        canvas->moduleScreenBounds (2).getIntersection (e.getBounds().toFloat()).toNearestInt();
    // The strip of the page left of the covering module, over the page's full height.
    const auto free = e.getBounds().withRight (overlap.getX());
    ASSERT_FALSE (overlap.isEmpty());

    // What the editor adds to the frame: the canvas painted with it, and without it.
    const auto with = test::paintImage (*canvas);
    e.setVisible (false);
    const auto without = test::paintImage (*canvas);
    // Counts the pixels that differ at all between the two pictures. The editor is the only thing
    // switched off, so a difference is something it drew.
    const auto changed = [&] (juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += with.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    // At least one pixel in fifty must change, so a page that draws nothing cannot pass.
    EXPECT_GT (changed (free), free.getWidth() * free.getHeight() / 50)
        << "the uncovered part shows the notes";
    // The module above keeps its own rounded corner (8 units) out of the cut, so the page shows there.
    const auto corner = (int) std::ceil (8.0f * moduleScaleForKind (kind::vca)) + 1;
    // This area and the next, with the left and the top strip trimmed off in turn, cover the whole
    // overlap except for the square at its top left corner.
    EXPECT_EQ (changed (overlap.withTrimmedLeft (corner)), 0) << "the module above stays on top of the page";
    EXPECT_EQ (changed (overlap.withTrimmedTop (corner)), 0);
}

TEST (TextSizeButtons, ShrinkAndGrowButtonsLeftOfTheMinimiseButton)
{
    auto text = makeModuleRecord (kind::text, 1, {});
    const auto minimise = getHeaderButtonBounds (text);
    const auto vca = makeModuleRecord (kind::vca, 2, {});
    auto minimised = text;
    minimised.minimized = true;
    const struct
    {
        const char* what;
        // A reference, so the records above must outlive the table.
        const ModuleRecord& module;
        juce::Point<float> point;
        // Buttons sit 26 units apart: grow is 26 left of the minimise button's centre, shrink is
        // 52. The result is the change in text size, and 0 means that no size button was hit.
        int step;
    } cases[] = {
        { "A-", text, minimise.getCentre() - juce::Point (52.0f, 0.0f), -2 },
        { "A+", text, minimise.getCentre() - juce::Point (26.0f, 0.0f), 2 },
        { "the minimise button", text, minimise.getCentre(), 0 },
        { "a minimised Text module", minimised, minimise.getCentre() - juce::Point (26.0f, 0.0f), 0 },
        { "another kind", vca, getHeaderButtonBounds (vca).getCentre() - juce::Point (26.0f, 0.0f), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textSizeButtonAt (c.module, c.point), c.step) << c.what;
    EXPECT_EQ (textSizeButtonBounds (text, true), minimise.translated (-26.0f, 0.0f));
    // A minimised module has no size buttons, so the bounds are empty and no point can hit them.
    EXPECT_TRUE (textSizeButtonBounds (minimised, false).isEmpty());
}
} // namespace
} // namespace nodewharf
