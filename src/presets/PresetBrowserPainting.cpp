/*
 * Draws the browser from theme, panelBounds and the column model. paint() fills the backdrop and
 * panel, then the separators and the column header, which belongs to the browser and not to the
 * list. The row painters work in coordinates that start at the row's own top left corner. Header
 * and preset rows both take their positions from columnLeft() and columnWidths, so an inset
 * changed in one has to be changed in the other to keep titles above their text.
 */
#include "presets/PresetBrowser.h"

#include "kit/painting/EditorPalette.h"
#include "presets/PresetNames.h"

// The panel on its backdrop, the column header and the rows of the three lists.

namespace torvel
{
namespace palette = nodewharf::ui::palette;

namespace
{
constexpr float panelCorner = 9.0f;
constexpr float rowCorner = 5.0f;
constexpr float headerCorner = 4.0f;
constexpr int titleSeparatorY = 42;
constexpr int columnTextInset = 6;
constexpr int sortChevronRoom = 14;
constexpr float chevronWidth = 6.4f, chevronHeight = 4.2f, chevronStroke = 1.2f;
constexpr juce::uint8 chevronAlpha = 0xb8;
constexpr float headerTitleFont = 10.0f, rowNameFont = 13.0f, rowTextFont = 12.0f, countFont = 11.0f;
constexpr float starStroke = 1.3f;
constexpr int dotSize = 5, dotStep = 10;
constexpr juce::uint8 emptyDotAlpha = 0x73;
constexpr juce::uint8 photoShadeTop = 0x0d, photoShadeBottom = 0xd9, photoOutlineAlpha = 0x38;
constexpr juce::uint8 badgeAlpha = 0x99, badgeTextAlpha = 0xe6;
const char* const unreadableMarker = " (cannot be read)";

juce::Path chevron (juce::Rectangle<float> box, bool up)
{
    const auto c = box.getCentre();
    // y grows downwards: with the centre at 12, an upward chevron has its ends at 14.1 and its tip
    // at 9.9.
    const auto dy = up ? chevronHeight * 0.5f : -chevronHeight * 0.5f;
    juce::Path path;
    path.startNewSubPath (c.x - chevronWidth * 0.5f, c.y + dy);
    path.lineTo (c.x, c.y - dy);
    path.lineTo (c.x + chevronWidth * 0.5f, c.y + dy);
    return path;
}

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float fontHeight,
                  bool bold, juce::Colour colour)
{
    // Callers subtract insets without a check, so a narrow column can arrive here with a zero or
    // negative width.
    if (area.getWidth() <= 0)
        return;
    g.setColour (colour);
    g.setFont (juce::Font (fontHeight, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (theme.backdrop);
    const auto panel = panelBounds.toFloat();
    g.setColour (theme.panel);
    g.fillRoundedRectangle (panel, panelCorner);
    g.setColour (theme.border);
    g.drawRoundedRectangle (panel, panelCorner, 1.0f);

    const auto x = panelBounds.getX(), y = panelBounds.getY(), w = panelBounds.getWidth(),
               h = panelBounds.getHeight();
    g.setColour (theme.line);
    g.fillRect (x + 1, y + titleSeparatorY, juce::jmax (0, w - 2), 1);
    const auto bottom = y + h - 14;
    // Both lines run in the gaps between the lists. With the panel at x 0 the bank list ends at
    // 151 and its line lies at 157, before the categories at 164; the other lies at 318, before
    // the presets at 330.
    g.fillRect (bankList.getRight() + 6, banksLabel.getY(), 1, juce::jmax (0, bottom - banksLabel.getY()));
    g.fillRect (categoryList.getRight() + 6, categoryList.getY(), 1,
                juce::jmax (0, bottom - categoryList.getY()));
    paintColumnHeader (g);
}

void PresetBrowser::paintColumnHeader (juce::Graphics& g)
{
    const auto header = getColumnHeaderBounds();
    const auto listX = header.getX();
    g.setColour (theme.header);
    g.fillRoundedRectangle (header.toFloat().withTrimmedTop (1.0f).withHeight (22.0f), headerCorner);

    // Indexed by column number, so the order must match the column constants and there must be a
    // title for each of columnCount.
    static const char* const titles[] = { "NAME", "RATING", "TAGS", "AUTHOR" };
    for (int c = 0; c < columnCount; ++c)
    {
        const auto left = listX + columnLeft (c);
        const auto width = columnWidths[(size_t) c];
        const auto sorted = sortOrder.column == c;
        auto textLeft = left + columnTextInset;
        auto textWidth = width - 2 * columnTextInset;
        if (c == nameColumn && previewSize > 0)
        {
            // Moves the title past the preview tile, by the same amount as nameLeft in
            // paintPresetRow().
            textLeft = left + previewSize + 6 + columnTextInset;
            textWidth -= previewSize + 6;
        }
        if (sorted)
            textWidth -= sortChevronRoom;
        drawRowText (g, titles[c],
                     { textLeft, header.getY(), juce::jmin (width, textWidth), header.getHeight() },
                     headerTitleFont, true, theme.dimText);
        if (sorted)
        {
            // In a sorted column 100 wide the title ends at 80 and the chevron's box runs from 85
            // to 91. Below a width of 19 the box moves with the column's width instead of keeping
            // its 14 pixels.
            const auto m = juce::jmin (width - 5, sortChevronRoom);
            const juce::Rectangle<float> box ((float) (left + width - m - 1), (float) header.getY(),
                                              (float) (m - 8), (float) header.getHeight());
            g.setColour (theme.text.withAlpha (chevronAlpha));
            g.strokePath (chevron (box, sortOrder.ascending),
                          juce::PathStrokeType (chevronStroke, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
        }
    }
    g.setColour (theme.line);
    // Starts at 1 because the first column's left edge gets no line. These are the same x
    // positions that columnBorderAt() lets the user grab.
    for (int border = 1; border < columnCount; ++border)
        g.fillRect (listX + columnLeft (border), header.getY() + 4, 1,
                    juce::jmax (0, header.getHeight() - 9));
}

juce::Rectangle<int> PresetBrowser::previewTileInRow (int rowHeight) const
{
    // In row coordinates, centred vertically: a tile of 32 in a row of 40 starts at y 4.
    return { favoriteColumnWidth + 1, (rowHeight - previewSize) / 2, previewSize, previewSize };
}

void PresetBrowser::paintPresetRow (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // A JUCE list box may ask for row numbers beyond the end of the list, so the index is checked
    // before it is used.
    if (row < 0 || row >= (int) visiblePresets.size())
        return;
    const auto& preset = presets[(size_t) visiblePresets[(size_t) row]];
    const auto rowBox = juce::Rectangle<float> (1.0f, 2.0f, (float) width - 2.0f, (float) height - 4.0f);
    // Odd rows get a stripe and selection takes precedence over it. The box stays two pixels short
    // of the row's top and bottom, which leaves a gap of four between neighbours.
    if (selected || row % 2 == 1)
    {
        g.setColour (selected ? theme.selection : theme.stripe);
        g.fillRoundedRectangle (rowBox, rowCorner);
    }

    const auto star = makeFavoriteStar ({ 8.0f, (float) ((height - 30) / 2 + 8), 12.0f, 12.0f });
    if (preset.isFavorite)
    {
        g.setColour (palette::favouriteGold);
        g.fillPath (star);
    }
    else
    {
        g.setColour (theme.dimText);
        g.strokePath (star, juce::PathStrokeType (starStroke));
    }

    if (previewSize > 0)
    {
        const auto tile = previewTileInRow (height);
        // Rows whose tile lies outside the area being repainted skip the preview. The saved state
        // ends with this block, so the narrowed clip does not cut off the name and columns drawn
        // after it.
        if (g.clipRegionIntersects (tile))
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (tile);
            paintPresetPreview (g, preset.file, preset.modificationTime, preset.fileSize, tile);
        }
    }

    const auto nameLeft = columnLeft (nameColumn) + (previewSize > 0 ? previewSize + 6 : 0) + columnTextInset;
    const auto nameRight = columnLeft (nameColumn) + columnWidths[nameColumn] - columnTextInset;
    const auto name = preset.unreadable ? preset.name + unreadableMarker : preset.name;
    drawRowText (g, name, { nameLeft, 0, nameRight - nameLeft, height }, rowNameFont, selected,
                 preset.unreadable ? theme.dimText : theme.text);

    // Five dots at a step of 10 span 45 pixels. A column 60 wide has 48 inside its insets, so the
    // dots start at 7; at 57 there are exactly 45 and they start at 6.
    auto dotX = (float) (columnLeft (ratingColumn) + 6 + (columnWidths[ratingColumn] - 12 > 45 ? 1 : 0));
    for (int dot = 1; dot <= 5; ++dot, dotX += (float) dotStep)
    {
        const juce::Rectangle<float> box (dotX, (float) height / 2.0f - 2.5f, (float) dotSize,
                                          (float) dotSize);
        // A rating of 3 fills the first three dots and outlines two; 0 outlines them all, and
        // anything above 5 looks like 5.
        if (dot <= preset.metadata.rating)
        {
            g.setColour (theme.text);
            g.fillEllipse (box);
        }
        else
        {
            g.setColour (theme.dimText.withAlpha (emptyDotAlpha));
            g.drawEllipse (box, 1.0f);
        }
    }

    for (const auto& [column, text] :
         { std::pair (tagsColumn, &preset.metadata.tags), std::pair (authorColumn, &preset.metadata.author) })
        drawRowText (g, *text,
                     { columnLeft (column) + columnTextInset, 0,
                       columnWidths[(size_t) column] - 2 * columnTextInset, height },
                     rowTextFont, false, theme.text);
}

void PresetBrowser::paintSidebarRow (juce::Graphics& g, const SidebarItem& item, int width, int height,
                                     bool selected, bool special, bool renaming)
{
    if (selected)
    {
        g.setColour (theme.selection);
        g.fillRoundedRectangle ({ 1.0f, 2.0f, (float) width - 2.0f, (float) height - 4.0f }, rowCorner);
    }
    auto textLeft = 9;
    if (special)
    {
        textLeft = 27;
        // Reached for special rows only, so an ordinary folder that happens to bear this name gets
        // no star. Other special rows show a grid of two by two squares.
        if (item.name == favoritesName)
        {
            g.setColour (palette::favouriteGold);
            g.fillPath (makeFavoriteStar ({ 8.0f, (float) (height - 12) / 2.0f, 12.0f, 12.0f }));
        }
        else
        {
            g.setColour (selected ? theme.text : theme.fieldFocus);
            const auto top = (float) ((height - 12) / 2 + 1);
            for (const auto dx : { 9.0f, 15.0f })
                for (const auto dy : { 0.0f, 6.0f })
                    g.fillRoundedRectangle (dx, top + dy, 4.0f, 4.0f, 1.0f);
        }
    }
    // While the row is being renamed the edit field lies where the name would be, so the name is
    // left out; the count is still drawn.
    if (! renaming)
        drawRowText (g, item.name, { textLeft, 0, width - textLeft - 35, height }, rowNameFont, selected,
                     theme.text);
    g.setColour (theme.dimText);
    g.setFont (juce::Font (countFont));
    g.drawText (juce::String (item.presetCount), width - 42, 0, 32, height, juce::Justification::centredRight,
                false);
}

void PresetBrowser::paintBankPhotoRow (juce::Graphics& g, const SidebarItem& item, int width, int height,
                                       bool selected, bool renaming)
{
    const juce::Rectangle<float> box (1.0f, 2.0f, (float) width - 2.0f, (float) height - 4.0f);
    {
        // Limits the rounded clip and the resampling quality to the photo and its shade; the
        // outline and badge below are drawn without them.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (box, rowCorner);
        g.reduceClipRegion (clip);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // fillDestination scales the photo until it covers the box and crops the overhang, so its
        // proportions are kept.
        g.drawImage (item.photo, box,
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);
        // The shade darkens from y 8 to the bottom edge, which keeps the white name readable on a
        // bright photo.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (photoShadeTop), 0.0f, 8.0f,
                                                 juce::Colours::black.withAlpha (photoShadeBottom), 0.0f,
                                                 (float) height, false));
        g.fillRect (box);
    }
    if (selected)
    {
        g.setColour (darkMode ? juce::Colours::white : theme.text);
        // A stroke is centred on its path, so shrinking the box by half the line width, 1 for this
        // one and 0.5 for the thin outline, keeps it inside the box.
        g.drawRoundedRectangle (box.reduced (1.0f), rowCorner, 2.0f);
    }
    else
    {
        g.setColour (juce::Colours::black.withAlpha (photoOutlineAlpha));
        g.drawRoundedRectangle (box.reduced (0.5f), rowCorner, 1.0f);
    }
    if (! renaming)
        drawRowText (g, item.name, { 9, 31, width - 18, height - 30 }, rowNameFont, selected,
                     juce::Colours::white);

    // Ends 10 pixels before the right edge, like the count in paintSidebarRow(), and at y 25,
    // above the name that starts at 31.
    const juce::Rectangle<float> badge ((float) width - 38.0f, 7.0f, 28.0f, 18.0f);
    g.setColour (juce::Colours::black.withAlpha (badgeAlpha));
    g.fillRoundedRectangle (badge, headerCorner);
    g.setColour (juce::Colours::white.withAlpha (badgeTextAlpha));
    g.setFont (juce::Font (countFont));
    g.drawText (juce::String (item.presetCount), badge, juce::Justification::centred, false);
}
} // namespace torvel
