/*
 * Checks the element palette without putting it on a screen. A rig builds a 300 x 600 palette in a
 * chosen mode. The tests act on it by setting the search text, triggering buttons or calling mouse
 * handlers with made-up events, then read back its tiles, sections, bounds and callbacks. Searches
 * and button clicks take effect through posted messages, so pumpMessages has to run between such
 * an action and the check; the mouse handlers are checked at once. Painting is checked through a
 * context that records the text drawn.
 */
#include "performance/PerformancePalette.h"

#include "document/PerformanceElements.h"
#include "performance/PerformanceElementPainters.h"
#include "performance/PerformancePaletteParts.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nodewharf::test
{
namespace
{
// Holds one palette and reaches into its members directly. Each test, and each case of a table,
// builds its own rig, so open sections and search text don't carry over from one to the next.
struct PaletteRig
{
    explicit PaletteRig (int mode = PerformancePalette::pickerMode)
        : palette (nullptr, mode)
    {
        // At 600 high the palette can't show its starting list, which is 766 high (five 38-pixel
        // headers and nine 64-pixel tiles). The layout test relies on that overflow to get a
        // scroll bar.
        palette.setSize (300, 600);
    }

    // The true argument makes the editor announce the change as typing would; without it the
    // palette would not hear of the new text. The pump delivers what that posts.
    void search (const juce::String& text)
    {
        palette.searchEditor->setText (text, true);
        pumpMessages();
    }

    // Reads each tile's own visibility flag, which JUCE keeps apart from its parents and from
    // scrolling. A tile scrolled out of view therefore still counts. The pointers belong to the
    // palette and die with the rig.
    std::vector<PerformancePalette::Tile*> visibleTiles() const
    {
        std::vector<PerformancePalette::Tile*> shown;
        for (auto& tile : palette.tiles)
            if (tile->isVisible())
                shown.push_back (tile.get());
        return shown;
    }

    juce::StringArray visibleSections() const
    {
        juce::StringArray shown;
        for (auto& section : palette.sections)
            if (section->isVisible())
                shown.add (section->getName());
        return shown;
    }

    // Throws on an unknown name, which googletest reports as a failure of the test, so callers can
    // use the reference without a check.
    PerformancePalette::Section& section (const juce::String& name)
    {
        for (auto& s : palette.sections)
            if (s->getName() == name)
                return *s;
        throw std::runtime_error ("no section " + name.toStdString());
    }

    // Finds tiles in closed sections too, since visibility isn't looked at.
    PerformancePalette::Tile& tileOf (PerformanceElementKind kind)
    {
        for (auto& tile : palette.tiles)
            if (tile->kind == kind)
                return *tile;
        throw std::runtime_error ("no tile");
    }

    PerformancePalette palette;
};

// Calls the handlers directly, so neither hit testing nor the desktop's mouse state takes part.
// Both points are relative to the component. Differing points add a drag event and mark the
// release as moved; equal points give a plain press and release.
void click (juce::Component& component, juce::Point<float> at, juce::Point<float> releasedAt)
{
    const auto moved = at != releasedAt;
    component.mouseDown (mouseEventFor (component, at, juce::ModifierKeys::leftButtonModifier, at));
    if (moved)
        component.mouseDrag (
            mouseEventFor (component, releasedAt, juce::ModifierKeys::leftButtonModifier, at, true));
    component.mouseUp (
        mouseEventFor (component, releasedAt, juce::ModifierKeys::leftButtonModifier, at, moved));
}
} // namespace

TEST (PerformancePaletteTest, TheTableOffersEveryKindButTheRubberSideOnce)
{
    const auto& rows = performancePaletteRows();
    // The total backs up the loop below, which looks at kinds from 0 to count - 1 and would miss
    // an extra row whose kind lies outside that range.
    ASSERT_EQ (rows.size(), 44u);
    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
    {
        // Counting rather than finding makes a kind listed twice fail just as a missing one does.
        const auto offered =
            std::count_if (rows.begin(), rows.end(), [kind] (const auto& r) { return r.kind == kind; });
        EXPECT_EQ (offered, kind == elementKind::rubberSide ? 0 : 1) << kind;
    }

    PaletteRig rig;
    juce::StringArray names;
    for (auto& s : rig.palette.sections)
        names.add (s->getName());
    EXPECT_EQ (names, juce::StringArray ({ "Panels", "Sides", "Meters", "Lights", "Text" }));
    // The component ID is built on the kind's identifier, "vu-meter", while the title carries the
    // display name, "Stereo VU". The two can differ, so neither can stand in for the other.
    EXPECT_EQ (rig.tileOf (elementKind::vuMeter).getComponentID(), "performancePalette-vu-meter");
    EXPECT_EQ (rig.tileOf (elementKind::vuMeter).getTitle(), "Stereo VU");
    EXPECT_EQ (rig.section ("Meters").getComponentID(), "performanceCategory-Meters");
}

TEST (PerformancePaletteTest, OnlyThePanelsStartOpenAndTheListIsLaidOutInRows)
{
    PaletteRig rig;
    EXPECT_EQ (rig.visibleSections(), juce::StringArray ({ "Panels", "Sides", "Meters", "Lights", "Text" }));
    const auto tiles = rig.visibleTiles();
    // Has to stop the test on a mismatch, because front(), back() and tiles[1] below need a filled
    // vector.
    ASSERT_EQ (tiles.size(), 9u);
    EXPECT_EQ (tiles.front()->kind, elementKind::panel);
    EXPECT_EQ (tiles.back()->kind, elementKind::plainBlackPanel);

    // Panels header, nine tiles, then four closed headers.
    const auto width = rig.palette.listContent.getWidth();
    EXPECT_EQ (rig.section ("Panels").getBounds(), juce::Rectangle<int> (0, 0, width, 38));
    // The second tile starts below the header and one tile: 38 + 64 = 102.
    EXPECT_EQ (tiles[1]->getBounds(), juce::Rectangle<int> (0, 38 + 64, width, 64));
    // The Sides header follows the nine open tiles at 38 + 576 = 614. Meters and Lights come next
    // at 652 and 690, which puts Text at 728.
    EXPECT_EQ (rig.section ("Sides").getY(), 38 + 9 * 64);
    EXPECT_EQ (rig.section ("Text").getY(), 38 + 9 * 64 + 3 * 38);
    EXPECT_EQ (rig.palette.listContent.getHeight(), 5 * 38 + 9 * 64);
    // The list is taller than the view: room for the scroll bar.
    EXPECT_EQ (width, rig.palette.viewport.getWidth() - 8);
    // The count covers the section's tiles even while it is closed and shows none of them.
    EXPECT_EQ (rig.section ("Sides").count, 7);
    EXPECT_EQ (rig.section ("Meters").count, 20);
}

TEST (PerformancePaletteTest, SearchWordsMustAllMatchNameSectionOrKeywords)
{
    struct Case
    {
        const char* what;
        const char* query;
        size_t tiles;
        juce::StringArray sections;
    };
    // A tile must match every word, but the words may match in different places. Blanks around the
    // query and letter case don't matter. A query of blanks leaves the starting state, with nine
    // open tiles and all five headers, instead of matching everything.
    const Case cases[] = {
        { "two words", "rms stereo", 10, { "Meters" } },
        { "capitals between blanks", "  SIDE\t", 7, { "Sides" } },
        { "a section name", "lights", 4, { "Lights" } },
        { "a word of one name", "bench digital", 2, { "Meters" } },
        { "words across rows", "vintage", 6, { "Panels", "Sides", "Meters" } },
        { "nothing", "trombone", 0, {} },
        { "blank is no search", "   ", 9, { "Panels", "Sides", "Meters", "Lights", "Text" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PaletteRig rig;
        rig.search (c.query);
        EXPECT_EQ (rig.visibleTiles().size(), c.tiles);
        // Headers without a matching tile disappear during a search, so "rms stereo" leaves Meters
        // alone.
        EXPECT_EQ (rig.visibleSections(), c.sections);
        EXPECT_EQ (rig.palette.hasResults, c.tiles > 0);
        // The clear button follows the trimmed text: three blanks keep it hidden although the
        // editor isn't empty.
        EXPECT_EQ (rig.palette.clearButton.isVisible(), juce::String (c.query).trim().isNotEmpty());
    }
}

TEST (PerformancePaletteTest, NoResultsSaysSo)
{
    PaletteRig rig;
    rig.search ("trombone");
    RecordingGraphicsContext context (300, 600);
    juce::Graphics g (context);
    // Calls the palette's own paint, which doesn't draw child components, so the message must come
    // from the palette itself.
    rig.palette.paint (g);
    EXPECT_NE (context.findText ("No elements found"), nullptr) << context.describe();
    rig.search ("");
    // Without this the message recorded by the first paint would still be found.
    context.clear();
    rig.palette.paint (g);
    EXPECT_EQ (context.findText ("No elements found"), nullptr);
}

TEST (PerformancePaletteTest, ASearchOpensEverySectionAndClearingRestoresTheToggles)
{
    PaletteRig rig;
    rig.search ("mono");
    // Kept as the baseline for the header click below, which must leave this number unchanged.
    const auto searched = rig.visibleTiles().size();
    EXPECT_EQ (searched, 10u);

    // Toggling a header while searching changes nothing visible.
    rig.section ("Meters").triggerClick();
    pumpMessages();
    EXPECT_EQ (rig.visibleTiles().size(), searched);

    // Clearing goes through the button, so the editor's text, the button's visibility and the list
    // must all follow from one click.
    rig.palette.clearButton.triggerClick();
    pumpMessages();
    EXPECT_TRUE (rig.palette.searchEditor->getText().isEmpty());
    EXPECT_FALSE (rig.palette.clearButton.isVisible());
    // Panels and, toggled during the search, the meters.
    EXPECT_EQ (rig.visibleTiles().size(), 9u + 20u);

    // Closing Panels takes its nine tiles away and leaves the 20 meters, so each section toggles
    // on its own.
    rig.section ("Panels").triggerClick();
    pumpMessages();
    EXPECT_EQ (rig.visibleTiles().size(), 20u);
}

TEST (PerformancePaletteTest, EscapeOutsideACallOutClearsTheSearch)
{
    PaletteRig rig;
    rig.search ("lamp");
    // The key goes straight to the editor because nothing here has keyboard focus. The palette has
    // no call-out around it, so Escape empties the field; inside a call-out it closes the picker
    // instead.
    rig.palette.searchEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    EXPECT_TRUE (rig.palette.searchEditor->getText().isEmpty());
    EXPECT_EQ (rig.visibleTiles().size(), 9u);
}

TEST (PerformancePaletteTest, APickerClickChoosesTheTileAndAMovedPressDoesNot)
{
    struct Case
    {
        const char* what;
        int mode;
        juce::Point<float> releasedAt;
        bool chosen;
    };
    // Moving from (40, 30) to (43, 31) is about three pixels and stays on the tile, yet the press
    // no longer counts as a click. The release at y = 90 lies below the 64-pixel tile.
    const Case cases[] = {
        { "a click in picker mode", PerformancePalette::pickerMode, { 40, 30 }, true },
        { "a press that moved", PerformancePalette::pickerMode, { 43, 31 }, false },
        { "a release outside the tile", PerformancePalette::pickerMode, { 40, 90 }, false },
        { "a click in drag mode", PerformancePalette::dragMode, { 40, 30 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PaletteRig rig (c.mode);
        std::vector<PerformanceElementKind> chosen;
        rig.palette.onElementChosen = [&chosen] (PerformanceElementKind kind) { chosen.push_back (kind); };
        click (rig.tileOf (elementKind::brushedPanel), { 40, 30 }, c.releasedAt);
        EXPECT_EQ (chosen, c.chosen ? std::vector<PerformanceElementKind> { elementKind::brushedPanel }
                                    : std::vector<PerformanceElementKind> {});
    }

    PaletteRig disabled;
    std::vector<PerformanceElementKind> chosen;
    disabled.palette.onElementChosen = [&chosen] (PerformanceElementKind kind) { chosen.push_back (kind); };
    // Disabling the palette also makes its tiles report themselves disabled, as JUCE's isEnabled
    // takes parents into account. The events bypass JUCE's dispatch, so the tile's own handlers
    // have to honour that.
    disabled.palette.setEnabled (false);
    click (disabled.tileOf (elementKind::panel), { 40, 30 }, { 40, 30 });
    EXPECT_TRUE (chosen.empty());
}

TEST (PerformancePaletteTest, AMouseDragOutOfADragModeTileStartsPastSixPixels)
{
    PaletteRig rig (PerformancePalette::dragMode);
    std::vector<PerformanceElementKind> dragged;
    rig.palette.onTileDrag = [&dragged] (PerformancePalette::Tile& tile, const juce::MouseEvent&)
    { dragged.push_back (tile.kind); };
    auto& tile = rig.tileOf (elementKind::modernPanel);
    const juce::Point<float> from (40, 30);
    tile.mouseDown (mouseEventFor (tile, from, juce::ModifierKeys::leftButtonModifier, from));
    // Five pixels from the press is too little. The next event, at six pixels, starts the drag,
    // and the callback must have run exactly once by then.
    tile.mouseDrag (mouseEventFor (tile, { 45, 30 }, juce::ModifierKeys::leftButtonModifier, from, true));
    EXPECT_TRUE (dragged.empty());
    tile.mouseDrag (mouseEventFor (tile, { 46, 30 }, juce::ModifierKeys::leftButtonModifier, from, true));
    EXPECT_EQ (dragged, std::vector<PerformanceElementKind> { elementKind::modernPanel });

    EXPECT_EQ (performanceTileDragDescription (elementKind::vuMeter), "nodewharf-ui:vu-meter");
}

TEST (PerformancePaletteTest, ATouchPullScrollsWhenMostlyVerticalAndDragsOutWhenMostlyAcross)
{
    using Tile = PerformancePalette::Tile;
    struct Case
    {
        const char* what;
        juce::Point<int> offset;
        bool listScrolling;
        Tile::Gesture gesture;
    };
    // The slop is a straight-line distance: (5, 6) is about 7.8 and stays undecided, while (7, 7)
    // is about 9.9 and decides although neither axis passes 8. Past the slop the larger axis wins,
    // whatever its sign, and a tie scrolls. A list that is already scrolling keeps the gesture
    // even when the pull is fully across.
    const Case cases[] = {
        { "within the slop", { 8, 0 }, false, Tile::undecided },
        { "within the slop diagonally", { 5, 6 }, false, Tile::undecided },
        { "across", { 9, 3 }, false, Tile::dragOut },
        { "down", { 2, 9 }, false, Tile::scroll },
        { "diagonal is a scroll", { 7, 7 }, false, Tile::scroll },
        { "across while the list scrolls", { 12, 0 }, true, Tile::scroll },
        { "up", { 0, -10 }, false, Tile::scroll },
        { "left", { -10, 1 }, false, Tile::dragOut },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Tile::decideTouchGesture (c.offset, c.listScrolling), c.gesture) << c.what;
}

TEST (PerformancePaletteTest, TilesPreviewTheirKindAndNameIt)
{
    struct Case
    {
        PerformanceElementKind kind;
        juce::Rectangle<float> preview;
    };
    // A 300 x 64 tile: the box is 76 x 46 at (9, 9).
    const Case cases[] = {
        { elementKind::oakSide, { 9.0f + 27.0f, 9.0f, 22.0f, 46.0f } },
        { elementKind::rubberSide, { 9.0f + 27.0f, 9.0f, 22.0f, 46.0f } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PerformancePalette::Tile::previewBounds (c.kind, 300, 64), c.preview) << c.kind;

    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
    {
        const auto preview = PerformancePalette::Tile::previewBounds (kind, 300, 64);
        const auto size = getPerformanceElementDefaultSize (kind);
        // The hundredth of a pixel allows for float rounding at the edges of the box.
        EXPECT_TRUE (juce::Rectangle<float> (9.0f, 9.0f, 76.0f, 46.0f).expanded (0.01f).contains (preview))
            << kind;
        // Other kinds keep the proportions of their default size. Sides are left out because their
        // preview has the fixed shape checked above.
        if (! ui::isPerformanceSideKind (kind))
        {
            EXPECT_NEAR (preview.getWidth() / preview.getHeight(), size.width / size.height, 1.0e-3f) << kind;
        }
    }

    PaletteRig rig;
    auto& tile = rig.tileOf (elementKind::label);
    // Sets the size outright to match the recording context, so the paint doesn't depend on
    // whether the tile's section is open.
    tile.setBounds (0, 0, 300, 64);
    RecordingGraphicsContext context (300, 64);
    juce::Graphics g (context);
    tile.paint (g);
    EXPECT_NE (context.findText ("Label"), nullptr) << context.describe();
    EXPECT_NE (context.findText ("Aa"), nullptr);
}
} // namespace nodewharf::test
