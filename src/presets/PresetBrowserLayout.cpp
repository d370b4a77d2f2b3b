/*
 * Places the browser's children in pixels inside panelBounds, colours them from the theme and
 * turns mouse and key events into column changes or closing. resized() fits the panel, places the
 * children, then fits the columns and places the folder rename field, since both read bounds that
 * have just been set. columnWidths is the shared state: columnLeft() sums it for hit testing,
 * dragging and painting alike, so titles, borders and row text move together. A drag starts in
 * mouseDown(), trades width between two neighbours in mouseDrag() and ends in mouseUp().
 */
#include "presets/PresetBrowserRows.h"

// Where every child of the browser lies, the two themes, the preset list's column model (fitting, dragging a
// border, sorting by a click on a title) and the browser's own mouse and keys.

namespace torvel
{
namespace
{
constexpr int panelInset = 14;
constexpr int titleAreaHeight = 44, sectionRowHeight = 24, footerHeight = 24;
constexpr int bankColumnWidth = 131, bankCategoryGap = 19, categoryColumnWidth = 148, categoryPresetGap = 18;
constexpr int iconSize = 20, iconStep = 22;
constexpr int headerRowHeight = 24;
constexpr int borderGrabDistance = 5;
// On a scale from 0 to 255. The cast to uint8 where it is used selects that overload of
// withAlpha(); the other takes a float from 0 to 1.
constexpr int placeholderAlpha = 0xbf;
constexpr int statusLeft = 160, statusGap = 8;
constexpr int renameInset = 9, renameRowRightInset = 44, renamePhotoRowRightInset = 18;
constexpr int renameFieldHeight = 22, photoRowTextTop = 30;
const juce::Colour photoRenameOutline = juce::Colours::white.withAlpha ((juce::uint8) 0x99);
} // namespace

void PresetBrowser::styleTextEditor (PresetBrowserMetadataEditor& field)
{
    field.backgroundColour = theme.field;
    field.outlineColour = theme.fieldOutline;
    field.focusedOutlineColour = theme.fieldFocus;
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        field.setColour (id, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::textColourId, theme.text);
    field.setColour (juce::TextEditor::highlightColourId, theme.selection);
    field.setColour (juce::TextEditor::highlightedTextColourId, theme.text);
    field.setColour (juce::CaretComponent::caretColourId, theme.text);
    // textColourId reaches text inserted later; what already stands in the field has to be
    // recoloured explicitly.
    field.applyColourToAllText (theme.text);
}

void PresetBrowser::applyTheme()
{
    theme = presetBrowserTheme (darkMode);
    title.setColour (juce::Label::textColourId, theme.title);
    statusLabel.setColour (juce::Label::textColourId, theme.dimText);
    for (auto* label : { &banksLabel, &categoriesLabel, &presetsLabel })
        label->setColour (juce::Label::textColourId, theme.text);

    const auto placeholder = theme.dimText.withAlpha ((juce::uint8) placeholderAlpha);
    searchField.setPlaceholder ("Search", placeholder);
    if (newFolderKind != noNewFolder)
        newFolderField.setPlaceholder (newFolderKind == newBank ? "New Bank" : "New Category", placeholder);
    for (auto* field : { &searchField, &newFolderField, &presetRowField, &folderRenameField })
        styleTextEditor (*field);

    darkModeButton.setToggleState (darkMode, juce::dontSendNotification);
    for (auto* button : { &darkModeButton, &addBankButton, &removeBankButton, &bankPhotoButton, &importButton,
                          &exportButton, &addCategoryButton, &removeCategoryButton, &assignCategoryButton,
                          &deletePresetButton, &showInFolderButton })
        button->setColours (theme.selection, theme.dimText, theme.text);
    closeButton.hoverColour = theme.selection;
    closeButton.glyphColours = { theme.dimText, theme.text };
    repaint();
    bankList.repaint();
    categoryList.repaint();
    presetList->repaint();
}

void PresetBrowser::resized()
{
    // Nothing to lay out before the browser covers a window; the panel then follows it as opening placed it.
    if (getLocalBounds().isEmpty())
        return;
    fitPanel();
    const auto panel = panelBounds;
    const auto x = panel.getX(), y = panel.getY(), w = panel.getWidth();
    title.setBounds (x + panelInset, y + 9, 240, 24);
    // This row is filled from the right. In a panel 700 wide at x 0 the close button starts at
    // 668, the dark mode button at 640 and the search field at 502, so the status text gets 502 -
    // 8 - 160 = 334 pixels from x 160.
    closeButton.setBounds (x + w - 32, y + 10, 22, 22);
    darkModeButton.setBounds (closeButton.getBounds().translated (-28, 0));
    searchField.setBounds (darkModeButton.getX() - 138, y + 11, 130, 20);
    statusLabel.setBounds (x + statusLeft, y + 9,
                           juce::jmax (0, searchField.getX() - statusGap - x - statusLeft), 24);

    const auto inner = panel.reduced (panelInset);
    const auto sectionTop = inner.getY() + titleAreaHeight;
    const auto listTop = sectionTop + sectionRowHeight;
    const auto listHeight = juce::jmax (0, inner.getBottom() - listTop);
    const auto bankX = inner.getX();
    const auto categoryX = bankX + bankColumnWidth + bankCategoryGap;
    const auto presetX = categoryX + categoryColumnWidth + categoryPresetGap;
    const auto presetWidth = juce::jmax (0, inner.getRight() - presetX);

    // Two icons take 42 pixels and three take 64, so subtracting 46 and 68 leaves four pixels
    // between a label and its icons.
    banksLabel.setBounds (bankX, sectionTop, bankColumnWidth - 46, sectionRowHeight);
    categoriesLabel.setBounds (categoryX, sectionTop, categoryColumnWidth - 46, sectionRowHeight);
    presetsLabel.setBounds (presetX, sectionTop, juce::jmax (0, presetWidth - 68), sectionRowHeight);

    const auto placeIcons = [sectionTop] (int right, std::initializer_list<juce::Component*> rightToLeft)
    {
        auto at = right - iconSize;
        for (auto* button : rightToLeft)
        {
            button->setBounds (at, sectionTop + 1, iconSize, iconSize);
            at -= iconStep;
        }
    };
    placeIcons (bankX + bankColumnWidth, { &removeBankButton, &addBankButton });
    placeIcons (categoryX + categoryColumnWidth, { &removeCategoryButton, &addCategoryButton });
    placeIcons (presetX + presetWidth, { &deletePresetButton, &assignCategoryButton, &showInFolderButton });

    const auto footerTop = inner.getBottom() - footerHeight;
    bankPhotoButton.setBounds (bankX, footerTop + 2, iconSize, iconSize);
    // Import and export line up with the add and remove buttons of the banks, so placeIcons() must
    // have run before.
    importButton.setBounds (addBankButton.getX(), footerTop + 2, iconSize, iconSize);
    exportButton.setBounds (removeBankButton.getX(), footerTop + 2, iconSize, iconSize);

    bankList.setBounds (bankX, listTop, bankColumnWidth + 6, juce::jmax (0, listHeight - footerHeight - 4));
    categoryList.setBounds (categoryX, listTop, categoryColumnWidth, listHeight);
    presetList->setBounds (presetX, listTop + headerRowHeight, presetWidth,
                           juce::jmax (0, listHeight - headerRowHeight));
    fitColumns();
    placeFolderRenameField();
}

int PresetBrowser::columnLeft (int column) const
{
    auto left = favoriteColumnWidth;
    for (int c = 0; c < column && c < columnCount; ++c)
        left += columnWidths[(size_t) c];
    return left;
}

int PresetBrowser::columnAt (int x) const
{
    // The left edge counts as inside and the right edge as outside. The star column and the space
    // behind the last column give -1.
    for (int c = 0; c < columnCount; ++c)
        if (x >= columnLeft (c) && x < columnLeft (c) + columnWidths[(size_t) c])
            return c;
    return -1;
}

juce::Rectangle<int> PresetBrowser::getColumnHeaderBounds() const
{
    return { presetList->getX(), presetsLabel.getBottom(), presetList->getWidth(), headerRowHeight };
}

int PresetBrowser::columnBorderAt (juce::Point<int> point) const
{
    if (! getColumnHeaderBounds().contains (point))
        return -1;
    const auto x = point.x - presetList->getX();
    // Border n separates columns n and n + 1; the last column's right edge cannot be grabbed. A
    // border at 200 reacts from 196 to 204.
    for (int border = 0; border < columnCount - 1; ++border)
        if (std::abs (x - columnLeft (border + 1)) < borderGrabDistance)
            return border;
    return -1;
}

// Makes the widths add up to the list's width less the star column. Spare pixels go to Tags up to
// preferredTagsWidth, then to Name. If not even the minimums fit, the columns take their minimums
// and run past the list's edge.
void PresetBrowser::fitColumns()
{
    const auto available = presetList->getWidth() - favoriteColumnWidth;
    if (available <= 0)
        return;
    auto minimums = 0, total = 0;
    for (int c = 0; c < columnCount; ++c)
    {
        minimums += columnMinimums[(size_t) c];
        total += columnWidths[(size_t) c];
    }
    if (available < minimums)
    {
        columnWidths = columnMinimums;
        return;
    }
    if (total < available)
    {
        auto surplus = available - total;
        const auto tagsRoom = juce::jmax (0, preferredTagsWidth - columnWidths[tagsColumn]);
        const auto toTags = juce::jmin (surplus, tagsRoom);
        columnWidths[tagsColumn] += toTags;
        columnWidths[nameColumn] += surplus - toTags;
        return;
    }
    // Too wide: one pixel at a time from Name, Tags, Author and Rating in turn.
    const int order[] = { nameColumn, tagsColumn, authorColumn, ratingColumn };
    // The minimums fit at this point, so while total is too large some column can still give.
    // Three pixels too many, with all columns above their minimums, cost Name, Tags and Author one
    // each and Rating nothing.
    while (total > available)
    {
        auto gave = false;
        for (const auto c : order)
            if (total > available && columnWidths[(size_t) c] > columnMinimums[(size_t) c])
            {
                --columnWidths[(size_t) c];
                --total;
                gave = true;
            }
        if (! gave)
            break;
    }
}

// Follows the renamed row after a layout or refresh. The row is looked up by name each time, as
// its index may have changed, and the rename ends when the row has no area.
void PresetBrowser::placeFolderRenameField()
{
    if (! folderRenameField.isVisible())
        return;
    juce::Rectangle<int> row;
    auto photo = false;
    if (renamingBank)
    {
        const auto index = rowIndexOf (bankItems, renameTarget.bank);
        row = bankList.getRowPosition (index) + bankList.getPosition();
        photo = index >= 0 && bankItems[(size_t) index].photo.isValid();
    }
    else if (const auto index = rowIndexOf (categoryItems, renameTarget.category); index >= 0)
        row = categoryList.getRowPosition (index, true) + categoryList.getPosition();
    if (row.isEmpty())
    {
        endFolderRename (false);
        return;
    }
    // A photo row keeps its name below the first 30 pixels: of a height of 70, 40 remain, centred
    // on 50, and the field runs from 39 to 61.
    const auto textArea = photo ? row.withTrimmedTop (photoRowTextTop) : row;
    const auto height = juce::jmin (renameFieldHeight, textArea.getHeight());
    // Left inset and width equal those of the name in paintBankPhotoRow() and, for rows without an
    // icon, in paintSidebarRow().
    folderRenameField.setBounds (row.getX() + renameInset, textArea.getCentreY() - height / 2,
                                 row.getWidth() - (photo ? renamePhotoRowRightInset : renameRowRightInset),
                                 height);
    if (photo)
    {
        folderRenameField.backgroundColour = juce::Colours::transparentBlack;
        folderRenameField.outlineColour = juce::Colours::transparentBlack;
        folderRenameField.focusedOutlineColour = photoRenameOutline;
        folderRenameField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
        folderRenameField.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
        folderRenameField.applyColourToAllText (juce::Colours::white);
    }
}

void PresetBrowser::mouseDown (const juce::MouseEvent& event)
{
    const auto at = event.getEventRelativeTo (this).getPosition();
    // A press outside an open field commits it and then carries on, so the same press can also
    // sort, start a drag or close the browser.
    if (presetRowField.isVisible() && ! presetRowField.getBounds().contains (at))
        commitInlineEdit (true);
    if (newFolderField.isVisible() && ! newFolderField.getBounds().contains (at))
        commitNewFolder (true);

    // Tested before the header, because the grab zones lie inside it and would otherwise sort.
    if (const auto border = columnBorderAt (at); border >= 0)
    {
        commitInlineEdit (true);
        draggedBorder = border;
        dragStartX = at.x;
        // mouseDrag() measures from these widths and not from the latest ones, so a pointer that
        // overshoots a limit and comes back meets the border again.
        dragStartWidths = { columnWidths[(size_t) border], columnWidths[(size_t) border + 1] };
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        return;
    }
    if (getColumnHeaderBounds().contains (at))
    {
        if (const auto column = columnAt (at.x - presetList->getX()); column >= 0)
            clickColumnHeader (column);
        return;
    }
    if (! panelBounds.contains (at))
        close();
}

void PresetBrowser::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedBorder < 0)
        return;
    const auto left = (size_t) draggedBorder, right = left + 1;
    // The pair keeps its sum, so the other columns stay put. From 200 and 100 with minimums of 80
    // and 60, a move of 60 asks for 260, is limited to 300 - 60 = 240 and leaves 60 on the right.
    const auto sum = dragStartWidths[0] + dragStartWidths[1];
    const auto moved = event.getEventRelativeTo (this).getPosition().x - dragStartX;
    columnWidths[left] =
        juce::jlimit (columnMinimums[left], juce::jmax (columnMinimums[left], sum - columnMinimums[right]),
                      dragStartWidths[0] + moved);
    columnWidths[right] = sum - columnWidths[left];
    resized();
    // Child bounds that stay the same cause no painting, so the header, drawn by the browser, and
    // the list's rows are repainted explicitly.
    repaint();
    presetList->repaint();
}

void PresetBrowser::mouseUp (const juce::MouseEvent&)
{
    draggedBorder = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void PresetBrowser::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (columnBorderAt (event.getPosition()) >= 0 ? juce::MouseCursor::LeftRightResizeCursor
                                                              : juce::MouseCursor::NormalCursor);
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape with Shift, Ctrl or Alt held is not taken; returning false passes a key on to the
    // parent component.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
        && ! mods.isAltDown())
    {
        close();
        return true;
    }
    return false;
}
} // namespace torvel
