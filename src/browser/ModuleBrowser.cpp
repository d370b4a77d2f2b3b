/*
 * Lists the catalogue's modules as tiles, either in a window as sections that open and close or in
 * a pop-up picker as ranked search results. The tiles are built once, sorted, and kept beside two
 * parallel arrays, their section numbers and search entries, which share the tiles' index. Typing,
 * resizing or a new label style leads to refresh, which chooses a layout, positions and shows the
 * tiles, restores or resets the scrolling and, in the picker, fits the height to the results.
 * Mouse and key handling then work on the visible results and on a highlight remembered by module
 * id.
 */
#include "browser/ModuleBrowser.h"

#include "browser/ModuleIcons.h"
#include "browser/ModulePicker.h"
#include "browser/model/ModuleTexts.h"
#include "catalogue/ModuleCatalogue.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
const juce::Colour& textColour = ui::palette::brightText;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& lineColour = ui::palette::outline;
const juce::Colour& panelFill = ui::palette::controlBase;

constexpr int headerHeight = 38;
// Serves as both height and pitch, so window rows touch without a gap.
constexpr int windowTileHeight = 56;
// The pitch is the tile height plus the gap: 94 + 8 = 102. The column width only decides how many
// columns fit; the tiles then share the actual width.
constexpr int pickerTileHeight = 94, pickerRowPitch = 102, pickerGap = 8, pickerColumnWidth = 170;
// 152 is the picker's height outside the viewport, 110 above and 42 below, and resized() uses the
// same figures, so they must change together. 44 is the 32-high search field with 6 on either
// side.
constexpr int pickerEmptyHeight = 44, pickerChromeHeight = 152, pickerMinimumHeight = 230;

/** Kinds the browser lists no tile for: the 16-pad and 8-pad forms, the stereo mixers and the audio
    input. */
bool isListed (Kind kind)
{
    // Applied before any tile exists, so these kinds are also missing from search results and
    // section counts. kind::pads4 stays listed.
    return kind != kind::pads && kind != kind::stereoMixer && kind != kind::stereoQuadMixer
           && kind != kind::audioInput && kind != kind::pads8;
}

/** The DAHD envelope sorts under the ADSR envelope's name and the multi-output under the output's. */
juce::String sortKey (const ModuleDescriptor& descriptor)
{
    // The result is dereferenced at once, so the catalogue must contain kind::adsr; the same goes
    // for kind::output below.
    if (descriptor.kind == kind::ahd)
        return findModuleDescriptor (kind::adsr)->name;
    if (descriptor.kind == kind::multiOut)
        return findModuleDescriptor (kind::output)->name;
    return descriptor.name;
}

// Compares by shared sort key, then puts the multi-output after whatever shares its key, then
// compares the real names. The output and multi-output have equal keys, so the second step places
// the output first; the two envelopes are settled by the third.
bool tileOrderLess (const ModuleDescriptor* a, const ModuleDescriptor* b)
{
    const auto byKey = sortKey (*a).compareIgnoreCase (sortKey (*b));
    if (byKey != 0)
        return byKey < 0;
    // Reached only on equal keys. When exactly one of the two is the multi-output, `a` comes first
    // if `b` is that one.
    if ((a->kind == kind::multiOut) != (b->kind == kind::multiOut))
        return b->kind == kind::multiOut;
    return a->name.compareIgnoreCase (b->name) < 0;
}

// Uses the descriptive name whatever label style is showing, so a module can be found by it even
// when its tile's title reads differently.
juce::String searchAlias (const ModuleDescriptor& descriptor)
{
    return getModuleDisplayName (descriptor, labelStyle::descriptive);
}
} // namespace

void ModuleBrowser::SearchEditor::setPlaceholder (const juce::String& text)
{
    // Kept as a copy because paintOverChildren draws it again while the editor has focus.
    placeholder = text;
    setTextToShowWhenEmpty (text, mutedText);
}

// JUCE's editor shows its empty text only while unfocused. This override draws the same text in
// the focused, empty case, so the hint stays visible until the first character and is never drawn
// twice.
void ModuleBrowser::SearchEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    if (getTotalNumChars() > 0 || ! hasKeyboardFocus (false))
        return;
    g.setColour (mutedText);
    g.setFont (getFont());
    g.drawText (placeholder, juce::Rectangle<int> (2, 0, juce::jmax (0, getWidth() - 2), getHeight()),
                juce::Justification::centredLeft, true);
}

ModuleBrowser::ModuleBrowser (int browserMode)
    : mode (browserMode)
{
    setName ("moduleBrowser");
    setComponentID ("moduleBrowser");
    // Promises JUCE that paint covers the whole area, which its fillAll does.
    setOpaque (true);

    searchEditor.setName ("moduleSearch");
    searchEditor.setComponentID ("moduleSearch");
    searchEditor.setPlaceholder ("Search modules...");
    searchEditor.setFont (juce::Font (12.5f, juce::Font::bold));
    searchEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    searchEditor.setColour (juce::TextEditor::textColourId,
                            juce::Colours::white.withAlpha ((juce::uint8) 224));
    searchEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    searchEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    searchEditor.setBorder ({});
    searchEditor.setIndents (0, 0);
    searchEditor.setJustification (juce::Justification::centredLeft);
    searchEditor.onTextChange = [this] { refresh (true); };
    addAndMakeVisible (searchEditor);

    if (mode == pickerMode)
    {
        searchEditor.setPlaceholder ("Search by name, sound or category...");
        searchEditor.setFont (juce::Font (15.0f));
        searchEditor.setColour (juce::TextEditor::highlightColourId,
                                ui::palette::accent.withAlpha ((juce::uint8) 64));
        // JUCE asks key listeners before the component itself, so keyPressed gets the arrows,
        // Return and Escape before the editor can use them.
        searchEditor.addKeyListener (this);
        setFocusContainerType (FocusContainerType::keyboardFocusContainer);
        closeButton = std::make_unique<CloseButton>();
        closeButton->onClick = [this] { closePicker(); };
        addAndMakeVisible (*closeButton);
    }

    clearButton.setComponentID ("moduleSearchClear");
    // Keeps a click on the cross from taking the focus away from the search field.
    clearButton.setWantsKeyboardFocus (false);
    clearButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearButton.setShape (ui::makeSearchClearCross(), false, false, false);
    clearButton.setBorderSize (juce::BorderSize<int> (7));
    clearButton.onClick = [this]
    {
        // Sent without notification so that onTextChange does not refresh too; the explicit
        // refresh below does it once.
        searchEditor.setText ({}, juce::dontSendNotification);
        refresh (true);
        searchEditor.grabKeyboardFocus();
    };
    addChildComponent (clearButton);

    // A section's position here is the number stored in tileSections, so both must follow the
    // order of browserSectionNames().
    for (const auto& name : browserSectionNames())
        content.addChildComponent (sections.add (new Section (name, *this)));

    // The false leaves ownership of `content` with the browser rather than the viewport.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (mode == pickerMode ? 5 : 8);
    if (mode == pickerMode)
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, ui::palette::disabledText);
    addAndMakeVisible (viewport);

    // Tiles start hidden and without bounds; the refresh in resized() lays them out.
    buildTiles();
}

ModuleBrowser::~ModuleBrowser()
{
    stopTimer();
    searchEditor.removeKeyListener (this);
    // Makes the viewport let go of `content` before the members are destroyed.
    viewport.setViewedComponent (nullptr, false);
}

// Appends to tiles and tileSections without clearing them, so it is meant to run once, from the
// constructor.
void ModuleBrowser::buildTiles()
{
    std::vector<const ModuleDescriptor*> listed;
    for (const auto& descriptor : getModuleCatalogue())
        if (isListed (descriptor.kind))
            listed.push_back (&descriptor);
    // Stable, so modules that compare equal keep their catalogue order.
    std::stable_sort (listed.begin(), listed.end(), tileOrderLess);

    for (const auto* descriptor : listed)
    {
        auto* tile = tiles.add (new Tile (*descriptor, *this));
        tile->setMouseCursor (mode == pickerMode ? juce::MouseCursor::PointingHandCursor
                                                 : juce::MouseCursor::DraggingHandCursor);
        content.addChildComponent (tile);
        // indexOf gives -1 for an unknown section name. No section has that number, so such a tile
        // would appear in search results only.
        tileSections.push_back (browserSectionNames().indexOf (browserSectionForKind (descriptor->kind)));
    }
    updateSearchEntries();
}

// Rebuilds the entries in tile order, because layoutResults uses a ranked entry's index directly
// as a tile index.
void ModuleBrowser::updateSearchEntries()
{
    searchEntries.clear();
    for (auto* tile : tiles)
    {
        const auto& descriptor = tile->getDescriptor();
        ModuleSearchEntry entry { tile->getTitleText(), descriptor.name, searchAlias (descriptor), {} };
        // Joins every searchable text, including the blurbs of both label styles, so a match does
        // not depend on the style in use.
        entry.everything = juce::StringArray { entry.title,
                                               entry.name,
                                               entry.alias,
                                               descriptor.category,
                                               browserSectionForKind (descriptor.kind),
                                               moduleBlurb (descriptor.kind, labelStyle::hardware),
                                               moduleBlurb (descriptor.kind, labelStyle::descriptive) }
                               .joinIntoString (" ");
        searchEntries.push_back (std::move (entry));
    }
}

void ModuleBrowser::setPatchLabelStyle (int style)
{
    if (style == labelStyle)
        return;
    labelStyle = style;
    // Titles must change before the entries are rebuilt, since the entries copy each tile's title.
    // The tiles need no new sorting, because the sort uses descriptor names.
    for (auto* tile : tiles)
        tile->updateTitle();
    updateSearchEntries();
    refresh (false);
    repaint();
}

bool ModuleBrowser::hasSearchText() const
{
    // Spaces alone do not count as a search.
    return searchEditor.getText().trim().isNotEmpty();
}

void ModuleBrowser::refresh (bool resetScroll)
{
    // Counts untrimmed characters, so a field holding only spaces can still be cleared.
    clearButton.setVisible (searchEditor.getTotalNumChars() > 0);
    // Read before the layout, because resizing the content can move the view.
    const auto previousPosition = viewport.getViewPosition();

    if (savedGroupsTabActive)
        layoutSavedGroupRows();
    else if (mode == pickerMode || hasSearchText())
        layoutResults();
    else
        layoutSections();

    viewport.setViewPosition (resetScroll ? juce::Point<int>() : previousPosition);

    if (mode == pickerMode)
    {
        const auto searching = hasSearchText();
        viewport.setVisible (searching);
        const auto highlightListed =
            std::any_of (results.begin(), results.end(),
                         [this] (Tile* tile) { return tile->getDescriptor().id == highlightedModuleId; });
        // A new search highlights the first result. Other refreshes keep the highlight by id,
        // wherever its tile has moved, and fall back to the first result when it is no longer
        // listed.
        if (resetScroll || ! highlightListed)
            highlightedModuleId = results.isEmpty() ? juce::String() : results.getFirst()->getDescriptor().id;
        // Content 298 high gives 298 + 152 = 450. No results would give 152, which is raised to
        // 230. maxPickerHeight is applied last and so wins over the minimum.
        const auto height =
            searching ? juce::jmin (
                maxPickerHeight, juce::jmax (pickerMinimumHeight, content.getHeight() + pickerChromeHeight))
                      : pickerEmptyHeight;
        // A changed size calls resized(), which refreshes again. The second pass computes the same
        // height from the same width, and setting an unchanged size does not call resized(), so it
        // ends there.
        setSize (getWidth(), height);
    }
    content.repaint();
    repaint();
}

void ModuleBrowser::layoutResults()
{
    for (auto* row : savedGroupRows)
        row->setVisible (false);
    for (auto* section : sections)
        section->setVisible (false);
    const ModuleSearchQuery query (searchEditor.getText());
    const auto ranked = rankModules (searchEntries, query);

    for (auto* tile : tiles)
        tile->setVisible (false);
    results.clearQuick();
    for (const auto index : ranked)
        results.add (tiles[index]);

    // Room for the scroll bar is always set aside, so tiles keep their width when it appears. A
    // picker viewport 540 wide leaves 540 - 5 - 2 = 533.
    const auto width = juce::jmax (1, viewport.getWidth() - viewport.getScrollBarThickness() - 2);
    const auto picker = mode == pickerMode;
    // 533 / 170 gives 3 columns, and each tile is then (533 - 16) / 3 = 172 wide. keyPressed
    // reuses `columns` as its step between rows.
    columns = picker ? juce::jlimit (1, 3, width / pickerColumnWidth) : 1;
    const auto gap = picker ? pickerGap : 0;
    const auto tileHeight = picker ? pickerTileHeight : windowTileHeight;
    const auto pitch = picker ? pickerRowPitch : windowTileHeight;
    const auto tileWidth = (width - (columns - 1) * gap) / columns;
    for (int i = 0; i < results.size(); ++i)
    {
        // Fills row by row: with three columns of 172, result 4 sits in column 1, row 1, at x =
        // 180, y = 102.
        results[i]->setBounds ((i % columns) * (tileWidth + gap), (i / columns) * pitch, tileWidth,
                               tileHeight);
        results[i]->setVisible (true);
    }
    // Rounds up, so 7 results in 3 columns need 3 rows. The gap after the last row is dropped from
    // the height: 3 * 102 - 8 = 298.
    const auto rows = (results.size() + columns - 1) / columns;
    content.setSize (width, rows * pitch - (results.isEmpty() ? 0 : gap));
    hasVisibleItems = ! results.isEmpty();
}

// Stacks headers and the tiles of open sections with a running y. An open section with three tiles
// puts its header at 0, the tiles at 38, 94 and 150, and the next header at 206.
void ModuleBrowser::layoutSections()
{
    for (auto* row : savedGroupRows)
        row->setVisible (false);
    results.clearQuick();
    for (auto* tile : tiles)
        tile->setVisible (false);
    const auto width = juce::jmax (1, viewport.getWidth() - viewport.getScrollBarThickness() - 2);
    int y = 0;
    hasVisibleItems = false;
    for (int s = 0; s < sections.size(); ++s)
    {
        auto* section = sections[s];
        section->moduleCount = (int) std::count (tileSections.begin(), tileSections.end(), s);
        section->setVisible (section->moduleCount > 0);
        // An empty section is hidden and takes no height.
        if (section->moduleCount == 0)
            continue;
        hasVisibleItems = true;
        section->setBounds (0, y, width, headerHeight);
        y += headerHeight;
        if (! section->getToggleState())
            continue;
        for (int t = 0; t < tiles.size(); ++t)
        {
            if (tileSections[(size_t) t] != s)
                continue;
            tiles[t]->setBounds (0, y, width, windowTileHeight);
            tiles[t]->setVisible (true);
            y += windowTileHeight;
        }
    }
    content.setSize (width, y);
}

void ModuleBrowser::highlightTile (Tile* tile, bool scrollIntoView)
{
    if (tile == nullptr)
        return;
    highlightedModuleId = tile->getDescriptor().id;
    if (scrollIntoView)
    {
        // Scrolls just far enough. In a view 200 high at the top, a tile from 204 to 298 moves the
        // view to 298 - 200 = 98; a tile already in full view moves nothing.
        const auto view = viewport.getViewArea();
        if (tile->getY() < view.getY())
            viewport.setViewPosition (view.getX(), tile->getY());
        else if (tile->getBottom() > view.getBottom())
            viewport.setViewPosition (view.getX(), tile->getBottom() - view.getHeight());
    }
    // Both are needed: the tiles live in `content`, while the blurb of the highlighted module is
    // painted by the browser itself.
    content.repaint();
    repaint();
}

void ModuleBrowser::chooseModule (Kind kind)
{
    if (mode == pickerMode)
        closePicker();
    // Calls a copy, so the function stays alive even if the call replaces onAddModule or destroys
    // this browser. Nothing here may touch members afterwards.
    if (auto callback = onAddModule)
        callback (kind);
}

void ModuleBrowser::closePicker()
{
    // JUCE's dismiss only posts a message, so the box and this browser outlive the click or key
    // press that asked for it. Outside a CallOutBox nothing happens.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Used by both resized and paint, so the editor and its painted frame stay aligned. The empty
// picker leaves 44 on the right for the close button; once a search starts, the field moves below
// the title and takes that width back.
juce::Rectangle<int> ModuleBrowser::getSearchBounds() const
{
    if (mode == windowMode)
        return { 14, 10, getWidth() - 28, 28 };
    if (! hasSearchText())
        return { 12, 6, getWidth() - 56, 32 };
    return { 12, 36, getWidth() - 24, 40 };
}

void ModuleBrowser::resized()
{
    const auto searching = hasSearchText();
    if (closeButton != nullptr)
        closeButton->setBounds (getWidth() - 34, searching ? 5 : 11, 22, 22);

    // A narrow browser can make this rectangle negative, so its size is held at zero or more
    // before it is divided up.
    auto inner = getSearchBounds().reduced (2);
    inner.setSize (juce::jmax (0, inner.getWidth()), juce::jmax (0, inner.getHeight()));
    clearButton.setBounds (inner.removeFromRight (juce::jmin (24, inner.getWidth())));
    // Keeps the left end free for the search glyph, which paint centres 15 in from the field's
    // edge.
    inner.removeFromLeft (juce::jmin (24, inner.getWidth()));
    searchEditor.setBounds (inner);

    if (mode == pickerMode)
        viewport.setBounds (12, 110, getWidth() - 24, juce::jmax (0, getHeight() - 152));
    else
        layoutWindowList();
    refresh (false);
}

void ModuleBrowser::paint (juce::Graphics& g)
{
    g.fillAll (panelFill);
    const auto searching = hasSearchText();
    if (mode == windowMode)
    {
        g.setColour (lineColour);
        g.fillRect (getWidth() - 1, 0, 1, getHeight());
        if (modulesTab.isVisible() && ! modulesTab.getBounds().isEmpty())
            ui::drawSidePanelBackground (
                g, modulesTab.getBounds().getUnion (savedGroupsTab.getBounds()).toFloat());
    }
    else if (searching)
        paintPickerHeader (g);

    if (mode == windowMode || searching)
    {
        // Pressing the field or the cross also counts as focus, so the frame stays lit during a
        // click.
        const auto focused = searchEditor.hasKeyboardFocus (true) || searchEditor.isMouseButtonDown()
                             || clearButton.isMouseButtonDown();
        ui::drawValueBoxFrame (g, getSearchBounds().toFloat(), focused);
        const auto search = getSearchBounds();
        ui::drawSearchGlyph (g, { (float) search.getX() + 15.0f, (float) search.getCentreY() });
    }
    paintEmptyState (g);
}

void ModuleBrowser::paintPickerHeader (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (mutedText);
    g.setFont (juce::Font (13.5f, juce::Font::bold));
    g.drawText ("Add module", juce::Rectangle<int> (12, 2, w - 60, 28), juce::Justification::centredLeft,
                true);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText ("SEARCH RESULTS", juce::Rectangle<int> (12, 84, w - 110, 18),
                juce::Justification::centredLeft, true);
    g.setFont (juce::Font (11.0f));
    g.drawText (juce::String (results.size()) + (results.size() == 1 ? " module" : " modules"),
                juce::Rectangle<int> (w - 102, 84, 90, 18), juce::Justification::centredRight, true);
    if (w - 18 > 18)
    {
        g.setColour (lineColour.withAlpha ((juce::uint8) 178));
        g.fillRect (18, h - 30, w - 36, 1);
    }
    // Stays as it is when no result carries the highlighted id, for instance when the search finds
    // nothing.
    juce::String line = "Type to explore the module collection";
    for (auto* tile : results)
        if (tile->getDescriptor().id == highlightedModuleId)
            line = moduleBlurb (tile->getDescriptor().kind, labelStyle);
    g.setColour (textColour);
    g.setFont (juce::Font (12.0f));
    g.drawText (line, juce::Rectangle<int> (18, h - 25, w - 36, 20), juce::Justification::centredLeft, true);
}

void ModuleBrowser::paintEmptyState (juce::Graphics& g)
{
    // A picker without search text hides its list, so an empty result is no news there.
    if (hasVisibleItems || (mode == pickerMode && ! hasSearchText()))
        return;
    if (savedGroupsTabActive)
    {
        paintSavedGroupsEmptyState (g);
        return;
    }
    const auto y = mode == pickerMode ? 126 : 60;
    g.setColour (textColour);
    g.setFont (juce::Font (14.0f));
    g.drawText ("No modules found", juce::Rectangle<int> (14, y, getWidth() - 28, 26),
                juce::Justification::centred, true);
    if (mode == pickerMode)
    {
        g.setColour (mutedText);
        g.setFont (juce::Font (12.0f));
        g.drawText ("Try a different name or category.",
                    juce::Rectangle<int> (14, y + 28, getWidth() - 28, 22), juce::Justification::centred,
                    true);
    }
}

void ModuleBrowser::mouseMove (const juce::MouseEvent&)
{
    if (mode == pickerMode)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ModuleBrowser::mouseDown (const juce::MouseEvent& event)
{
    auto* popup = findParentComponentOfClass<juce::CallOutBox>();
    // Dragging needs the left button and a box with a parent to move within; otherwise
    // draggingPicker stays false and mouseDrag does nothing.
    if (mode != pickerMode || ! event.mods.isLeftButtonDown() || popup == nullptr
        || popup->getParentComponent() == nullptr)
        return;
    // Measured in the parent's coordinates, because the browser moves along with the box and its
    // own coordinates would shift during the drag.
    const auto pointer = event.getEventRelativeTo (popup->getParentComponent()).getPosition();
    // Remembers where the box was gripped. Pointer (300, 200) on a box at (250, 180) gives (50,
    // 20); dragging to (310, 205) then asks for (260, 185).
    pickerDragOffset = pointer - popup->getPosition();
    draggingPicker = true;
}

void ModuleBrowser::mouseDrag (const juce::MouseEvent& event)
{
    auto* popup = findParentComponentOfClass<juce::CallOutBox>();
    if (! draggingPicker || popup == nullptr || popup->getParentComponent() == nullptr)
        return;
    const auto pointer = event.getEventRelativeTo (popup->getParentComponent()).getPosition();
    moveModulePicker (*popup, pointer - pickerDragOffset);
}

void ModuleBrowser::mouseUp (const juce::MouseEvent&)
{
    draggingPicker = false;
}

// Returning true consumes the key; false lets it go on to the editor, so ordinary typing is
// unaffected. With a modifier held, none of the keys below is taken.
bool ModuleBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (mode != pickerMode)
        return false;
    const auto plain = ! key.getModifiers().isAnyModifierKeyDown();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && plain)
    {
        closePicker();
        return true;
    }
    // Falls back to the first result if the highlighted id is not listed.
    int index = 0;
    for (int i = 0; i < results.size(); ++i)
        if (results[i]->getDescriptor().id == highlightedModuleId)
            index = i;
    if (key.getKeyCode() == juce::KeyPress::returnKey && plain)
    {
        // Return is consumed even with no results, and then adds nothing.
        if (! results.isEmpty())
            chooseModule (results[index]->getDescriptor().kind);
        return true;
    }
    const auto down = key.getKeyCode() == juce::KeyPress::downKey;
    if ((down || key.getKeyCode() == juce::KeyPress::upKey) && plain)
    {
        // Moves by a whole row and clamps at the ends. With 7 results in 3 columns, Down from 1
        // reaches 4, Down from 5 stops at 6, and Up from 1 stops at 0.
        if (! results.isEmpty())
            highlightTile (results[juce::jlimit (0, results.size() - 1, index + (down ? columns : -columns))],
                           true);
        return true;
    }
    return false;
}

// Passes on the viewport's drag mode and whether the pointer is a touch; TileGesture makes the
// decision.
bool ModuleBrowser::listScrollsOnDrag (const juce::MouseEvent& event) const
{
    return TileGesture::listScrollsOnDrag ((int) viewport.getScrollOnDragMode(), event.source.isTouch());
}
} // namespace nodewharf
