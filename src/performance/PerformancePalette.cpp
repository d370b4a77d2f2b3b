/*
 * Builds the element browser once from the palette table and then only shows, hides and places
 * what it built. Typing, clearing, folding a section and resizing all end in `applySearchFilter`,
 * the one place that lays out the list. Sections and tiles are siblings in the list content, tied
 * together by the section name alone. The constructor leaves them all hidden, so the list appears
 * with the first `resized` call.
 */
#include "performance/PerformancePalette.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "performance/PerformancePaletteParts.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr int sectionHeight = 38, tileHeight = 64, scrollBarThickness = 8, magnifierSlot = 24;
constexpr float searchFontHeight = 11.5f;
const auto* const placeholderText = "Search elements...";
const auto* const dragDescriptionPrefix = "nodewharf-ui:";

// Splits at spaces and tabs and lowers the case, so "  LED Round " gives "led" and "round"; blank
// text gives no words and so counts as no search.
juce::StringArray searchWords (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (text.trim().toLowerCase(), " \t", "");
    words.removeEmptyStrings();
    return words;
}

// Each word must occur somewhere in the name, section or keywords, in any order and also inside a
// longer word: "pan" finds every row of the section "Panels". Without words every row matches. The
// words must already be in lower case, as the text they are sought in is.
bool rowMatches (const PerformancePaletteRow& row, const juce::StringArray& words)
{
    const auto haystack =
        (juce::String (row.displayName) + " " + row.section + " " + row.keywords).toLowerCase();
    for (const auto& word : words)
        if (! haystack.contains (word))
            return false;
    return true;
}
} // namespace

juce::String performanceTileDragDescription (PerformanceElementKind kind)
{
    return dragDescriptionPrefix + performanceElementKindName (kind);
}

void startTileDrag (PerformancePalette::Tile& tile, const juce::MouseEvent& event)
{
    // With an empty image JUCE drags a snapshot of the tile. Passing the event's input source ties
    // the drag to the finger or mouse that began it, which matters when several are down.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&tile))
        container->startDragging (performanceTileDragDescription (tile.kind), &tile, juce::ScaledImage(),
                                  true, nullptr, &event.source);
}

PerformancePalette::PerformancePalette (PatchDocument* servedDocument, int paletteMode)
    : document (servedDocument)
    , searchEditor (std::make_unique<SearchEditor>())
    , clearButton ("Clear search", ui::palette::dimText, ui::palette::brightText, ui::palette::accent)
    , mode (paletteMode)
{
    setComponentID ("performanceElementBrowser");
    setTitle ("Interface browser");

    auto& search = *searchEditor;
    search.setComponentID ("performanceElementSearch");
    search.setTitle (placeholderText);
    search.setFont (juce::Font (searchFontHeight, juce::Font::bold));
    search.setTextToShowWhenEmpty (placeholderText, ui::palette::dimText);
    search.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::textColourId, ui::palette::white.withAlpha ((juce::uint8) 224));
    search.setColour (juce::TextEditor::highlightColourId, ui::palette::accent.withAlpha ((juce::uint8) 64));
    search.setBorder ({});
    search.setIndents (0, 0);
    search.setJustification (juce::Justification::centredLeft);
    // Runs on edits by the user; code that calls `setText` without notification has to apply the
    // filter itself.
    search.onTextChange = [this] { applySearchFilter (true); };
    search.onEscapeKey = [this] { searchEscaped(); };
    // The text editor has child components that receive the pointer, so nested events are asked
    // for too; otherwise the frame would miss them.
    search.addMouseListener (this, true);
    addAndMakeVisible (search);

    clearButton.setComponentID ("performanceElementSearchClear");
    clearButton.setTitle ("Clear search");
    // Its own shadow: black at half alpha, radius 3, no offset.
    clearButton.setShape (ui::makeSearchClearCross(), false, true, true);
    // Inside the 24 px button this leaves 10 px for the cross, while the whole square stays
    // clickable.
    clearButton.setBorderSize (juce::BorderSize<int> (7));
    clearButton.setWantsKeyboardFocus (false);
    clearButton.setMouseClickGrabsKeyboardFocus (false);
    clearButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearButton.onClick = [this] { clearSearch(); };
    clearButton.addMouseListener (this, false);
    addChildComponent (clearButton);

    // The viewport must not delete the content, which is a member of the palette.
    viewport.setViewedComponent (&listContent, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    // Only input that cannot hover, such as touch, scrolls by dragging; a mouse drag is left to
    // the tiles.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (viewport);

    // All sections come before the first tile. A section is added when its name is first met, so
    // rows of one section need not be adjacent in the table.
    for (const auto& row : performancePaletteRows())
    {
        const auto known = std::any_of (sections.begin(), sections.end(),
                                        [&row] (const auto& s) { return s->getName() == row.section; });
        if (! known)
        {
            sections.push_back (std::make_unique<Section> (*this, row.section));
            listContent.addChildComponent (*sections.back());
        }
    }
    for (const auto& row : performancePaletteRows())
    {
        tiles.push_back (std::make_unique<Tile> (*this, row));
        listContent.addChildComponent (*tiles.back());
    }
}

PerformancePalette::~PerformancePalette()
{
    searchEditor->removeMouseListener (this);
    clearButton.removeMouseListener (this);
}

void PerformancePalette::resized()
{
    // The search row shares out what is left of the width: the cross first, then the magnifier,
    // then the field. At a width of 300, w is 268, the cross sits at 260 and the field runs from
    // 40 to 260. At 60, w is 28, the cross takes 24 and the field shrinks to nothing.
    const auto w = juce::jmax (0, juce::jmax (0, getWidth() - 28) - 4);
    const auto clearWidth = juce::jmin (w, 24);
    clearButton.setBounds (16 + w - clearWidth, 12, clearWidth, 24);
    const auto r = w - clearWidth;
    searchEditor->setBounds (16 + juce::jmin (r, magnifierSlot), 12, r - juce::jmin (r, magnifierSlot), 24);
    viewport.setBounds (6, 46, juce::jmax (0, getWidth() - 12), juce::jmax (0, getHeight() - 54));
    applySearchFilter (false);
}

// Works in two passes. The first counts matches and adds up the height, which decides whether a
// scroll bar takes some of the width; the second places sections and tiles at that width.
void PerformancePalette::applySearchFilter (bool scrollToTop)
{
    // Read before the content is resized, since a shorter list can move the view.
    const auto positionBefore = viewport.getViewPosition();
    const auto words = searchWords (searchEditor->getText());
    const auto searching = ! words.isEmpty();

    // Runs parallel to `tiles`: both passes below use the same index for the two.
    std::vector<bool> matches;
    for (const auto& tile : tiles)
        matches.push_back (rowMatches (tile->row, words));

    auto height = 0;
    for (auto& section : sections)
    {
        // A search opens every section with matches without touching its toggle state, so the
        // folding set by the user is back once the search is cleared.
        section->forceExpanded = searching;
        section->count = 0;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (matches[i] && section->getName() == tiles[i]->row.section)
                ++section->count;
        // An open section with three matches takes 38 + 3 * 64 = 230 px, a folded one only 38, and
        // one without matches nothing.
        if (section->count > 0)
            height +=
                sectionHeight
                + (section->forceExpanded || section->getToggleState() ? tileHeight * section->count : 0);
    }
    // Folded sections count through their headers, so this is false only when no row matches at
    // all.
    hasResults = height > 0;
    const auto width =
        juce::jmax (0, viewport.getWidth() - (viewport.getHeight() < height ? scrollBarThickness : 0));
    listContent.setSize (width, height);

    // Hiding all tiles first means the pass below need only show those it places; tiles that do
    // not match or lie in a folded section stay hidden.
    for (auto& tile : tiles)
        tile->setVisible (false);
    auto y = 0;
    for (auto& section : sections)
    {
        section->setVisible (section->count > 0);
        if (section->count == 0)
            continue;
        // The count or the triangle may have changed while the bounds stay the same, and setting
        // equal bounds repaints nothing.
        section->repaint();
        section->setBounds (0, y, width, sectionHeight);
        y += sectionHeight;
        if (! (section->forceExpanded || section->getToggleState()))
            continue;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (matches[i] && section->getName() == tiles[i]->row.section)
            {
                tiles[i]->setBounds (0, y, width, tileHeight);
                tiles[i]->setVisible (true);
                y += tileHeight;
            }
    }
    clearButton.setVisible (searching);

    // Must follow the resize of the content, because the viewport limits the position to the
    // content's present size.
    viewport.setViewPosition (scrollToTop ? juce::Point<int>() : positionBefore);
    repaint();
}

void PerformancePalette::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::controlBase);
    g.setColour (ui::palette::outline);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());

    const auto highlighted = searchEditor->hasKeyboardFocus (true)
                             || searchEditor->isMouseOverOrDragging (true)
                             || clearButton.isMouseOverOrDragging();
    ui::drawValueBoxFrame (g, { 14.0f, 10.0f, (float) juce::jmax (0, getWidth() - 28), 28.0f }, highlighted);

    juce::Path magnifier;
    // The ring is centred at 27.5, 22.5 with a radius of 4.5; the handle starts on its rim at the
    // lower right. Both lie in the slot that `resized` keeps free left of the field.
    magnifier.addEllipse (23.0f, 18.0f, 9.0f, 9.0f);
    magnifier.startNewSubPath (30.7f, 25.7f);
    magnifier.lineTo (34.5f, 29.5f);
    g.setColour (ui::palette::dimText);
    g.strokePath (magnifier,
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (! hasResults)
    {
        g.setColour (ui::palette::brightText);
        g.setFont (juce::Font (13.0f));
        g.drawText ("No elements found",
                    juce::Rectangle<float> (14.0f, 60.0f, (float) getWidth() - 28.0f, 26.0f),
                    juce::Justification::centred, true);
    }
}

// The palette listens to the search field and the clear button to light the search frame under the pointer.
void PerformancePalette::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void PerformancePalette::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void PerformancePalette::mouseDown (const juce::MouseEvent&)
{
    repaint();
}

void PerformancePalette::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

// Setting the text without notification avoids a second run of the filter, which is called
// directly. The focus returns to the field so that typing can go on.
void PerformancePalette::clearSearch()
{
    searchEditor->setText ({}, false);
    applySearchFilter (true);
    searchEditor->grabKeyboardFocus();
}

// In a call-out Escape closes the call-out and leaves the text alone; elsewhere it empties the
// search and shows the whole list from the top.
void PerformancePalette::searchEscaped()
{
    if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
    {
        callOut->dismiss();
        return;
    }
    searchEditor->setText ({}, false);
    applySearchFilter (true);
}

// Follows the viewport's own rule for drag scrolling, so sections and tiles know whether a drag
// from this source may belong to the list. With the mode set in the constructor that is true for
// touch and false for a mouse.
bool PerformancePalette::viewportScrollsFor (const juce::MouseInputSource& source) const
{
    const auto scrollMode = viewport.getScrollOnDragMode();
    return scrollMode == juce::Viewport::ScrollOnDragMode::all
           || (scrollMode == juce::Viewport::ScrollOnDragMode::nonHover && ! source.canHover());
}
} // namespace nodewharf
