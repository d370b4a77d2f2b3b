/*
 * Paints the browser's backdrop, card, column frames and preview, and the rows of its two lists.
 * Positions of the fixed parts come from layout, which must be current before a repaint. A repaint
 * confined to the preview takes a short path that draws only that column. A wavetable row is
 * turned into an entry number through visibleEntries, and the range of that number decides where
 * its thumbnail comes from. Library thumbnails are read when their row is first painted with room
 * for one, then kept in library.entries.
 */
#include "browser/wavetables/WavetableBrowser.h"

#include "browser/wavetables/WavetableBrowserPalette.h"
#include "catalogue/ValueTexts.h"
#include "faces/FaceDrawingKit.h"

namespace nodewharf::ui
{
namespace colours = wavetableBrowserPalette;

namespace
{
// Text widths in pixels below which a row gives up its extra to leave room for the name. After the
// margins, a wavetable row needs a width of 156 for its thumbnail (156 - 2 - 18 = 136), and a bank
// row needs 90 for its count (90 - 2 - 16 = 72, more than 71).
constexpr int thumbnailMinimumTextWidth = 136;
constexpr int bankCountMinimumTextWidth = 71;

// Scales the curve to its own peak, so quiet and loud tables look equally tall: the largest value
// reaches 37 % of the height from the middle. With a height of 28 and a peak of 0.5, a value of
// 0.25 lies about 5.2 pixels off the middle.
void drawThumbnail (juce::Graphics& g, const WavetableThumbnail& values, juce::Rectangle<float> area,
                    juce::Colour colour)
{
    // The floor keeps the division below defined for a silent table, which is drawn as a flat
    // line.
    auto peak = 0.001f;
    for (auto v : values)
        peak = std::max (peak, std::abs (v));
    const auto middle = area.getCentreY();
    g.setColour (colour.withMultipliedAlpha (0.19f));
    g.drawHorizontalLine ((int) middle, area.getX(), area.getRight());

    juce::Path path;
    // One step more than there are points: the last one wraps to the first value at the right
    // edge, so the curve shows a closed cycle.
    for (int k = 0; k <= thumbnailPoints; ++k)
    {
        const auto x = area.getX() + (float) k / thumbnailPoints * area.getWidth();
        const auto y = middle - values[(size_t) (k % thumbnailPoints)] / peak * area.getHeight() * 0.37f;
        if (k == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved));
}

void strokeColumn (juce::Graphics& g, juce::Rectangle<int> column)
{
    g.setColour (colours::panelFill);
    g.fillRoundedRectangle (column.toFloat(), 8.0f);
    g.setColour (colours::border.withAlpha ((juce::uint8) 0xcc));
    // Inset by half a pixel so the outline stays within the column.
    g.drawRoundedRectangle (column.toFloat().reduced (0.5f), 8.0f, 1.0f);
}
} // namespace

void WavetableBrowser::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // Only the preview needs redrawing, so backdrop, shadow, card and texts are skipped;
    // paintPreview fills its own column first. The empty test keeps a layout that has not been set
    // from matching an empty clip.
    if (! layout.previewArea.isEmpty() && layout.previewArea.contains (clip))
    {
        paintPreview (g);
        return;
    }

    const auto accent = getBrowserAccentColour();
    g.fillAll (colours::backdrop.withAlpha ((juce::uint8) 0xb8));

    const auto card = layout.card.toFloat();
    // The blur is costly and the opaque card is painted over it, so it is left out when the clip
    // lies within the card.
    if (! layout.card.contains (clip))
    {
        juce::Path shape;
        shape.addRoundedRectangle (card, 12.0f);
        juce::DropShadow (colours::backdrop.withAlpha ((juce::uint8) 0x99), 21, { 0, 8 })
            .drawForPath (g, shape);
    }
    g.setColour (colours::card);
    g.fillRoundedRectangle (card, 12.0f);
    g.setColour (colours::border.brighter (0.18f));
    g.drawRoundedRectangle (card, 12.0f, 1.0f);

    // Placed relative to the title: it starts 48 pixels to the left and is 37 wide, which leaves a
    // gap of 11.
    const auto icon = juce::Rectangle<float> ((float) layout.title.getX() - 48.0f,
                                              (float) layout.title.getCentreY() - 17.0f, 37.0f, 34.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x1f));
    g.fillRoundedRectangle (icon, 7.0f);
    paintWavetableIcon (g, { icon.getX() + 6.5f, icon.getY() + 5.0f, 24.0f, 24.0f }, accent);

    g.setColour (colours::text);
    g.setFont (makeBrowserFont (24.0f, true));
    g.drawFittedText ("Wavetable Browser", layout.title, juce::Justification::centredLeft, 1);

    g.setColour (colours::mutedText);
    g.setFont (makeBrowserFont (12.0f, true));
    g.drawText ("BANKS", layout.bankHeader.withTrimmedLeft (8), juce::Justification::centredLeft, true);
    g.drawText ("WAVETABLES", layout.wavetableHeader.withTrimmedLeft (8), juce::Justification::centredLeft,
                true);

    strokeColumn (g, layout.bankColumn);
    strokeColumn (g, layout.wavetableColumn);

    if (visibleEntries.empty())
    {
        g.setColour (colours::mutedText);
        g.setFont (makeBrowserFont (13.0f, false));
        const auto area = layout.wavetableColumn.reduced (9);
        // An empty list has two causes. With a search text, or in a bank numbered below imported,
        // nothing matched; in the other banks the hint to import is more useful.
        if (selectedBank < wavetableBank::imported || searchField->getText().isNotEmpty())
            g.drawFittedText ("No matching wavetables", area, juce::Justification::centred, 3);
        else
        {
            // The two lines take 18 pixels each, directly above and below the middle.
            const auto middle = area.getCentreY();
            g.drawText ("No wavetables in this bank.", area.withTop (middle - 18).withBottom (middle),
                        juce::Justification::centred, true);
            g.drawText ("Use Import WAV / WT to add one.", area.withTop (middle).withBottom (middle + 18),
                        juce::Justification::centred, true);
        }
    }

    paintPreview (g);

    g.setColour (colours::border);
    g.fillRect (layout.footer.withHeight (1));

    g.setColour (colours::mutedText);
    g.setFont (makeBrowserFont (13.0f, false));
    // A size box that starts above the label's bottom edge shares its line, so the label is pushed
    // right, towards it. With a label from 500 to 520, a box at 498 is beside it and one at 524 is
    // below it.
    const auto besideBox = layout.frameSizeBox.getY() < layout.importLabel.getBottom();
    g.drawText ("WAV import", layout.importLabel,
                besideBox ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
    if (statusText.isNotEmpty())
        g.drawFittedText (statusText, layout.statusLine, juce::Justification::centredLeft, 1, 0.85f);
}

// Reached from the full paint and from its short path, so it must not rely on anything the full
// paint set in the graphics context. The empty column is drawn even without a wavetable.
void WavetableBrowser::paintPreview (juce::Graphics& g)
{
    const auto accent = getBrowserAccentColour();
    const auto column = layout.previewColumn.toFloat();
    g.setGradientFill (juce::ColourGradient (colours::row.interpolatedWith (accent, 0.035f),
                                             column.getTopLeft(), colours::panelFill, column.getBottomRight(),
                                             false));
    g.fillRoundedRectangle (column, 8.0f);
    g.setColour (colours::border.brighter (0.13f));
    g.drawRoundedRectangle (column, 8.0f, 1.0f);

    if (previewedWavetable == nullptr)
        return;
    // The picture and the percentage below read the same shownPosition, a fraction that is
    // multiplied by 100 for the text: 0.25 becomes 25.
    previewCache.paint (g, previewedWavetable, layout.previewArea.toFloat(), shownPosition(), accent);

    const auto row = layout.positionRow;
    g.setColour (colours::mutedText);
    g.setFont (makeBrowserFont (14.0f, true));
    g.drawText ("Position", row.withWidth (60), juce::Justification::centredLeft, true);
    g.setColour (accent);
    g.drawText (formatCompactNumber (shownPosition() * 100.0) + "%", row.withLeft (row.getRight() - 59),
                juce::Justification::centredRight, true);
}

void WavetableBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A ListBox may also ask for rows past the end of the list, to fill its empty space.
    if (row < 0 || (size_t) row >= visibleEntries.size())
        return;
    const auto entry = visibleEntries[(size_t) row];
    const auto accent = getBrowserAccentColour();
    // A row of 200 by 32 gives a box of 198 by 28, which leaves gaps between rows; the limits stop
    // tiny rows from giving negative sizes.
    const auto w = std::max (0, width - 2), h = std::max (0, height - 4);
    const auto box = juce::Rectangle<float> (1.0f, 2.0f, (float) w, (float) h);

    if (selected)
    {
        g.setColour (colours::row.interpolatedWith (accent, 0.16f));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (accent.withAlpha ((juce::uint8) 0xa1));
        g.drawRoundedRectangle (
            box.translated (0.5f, 0.5f).withSizeKeepingCentre (box.getWidth() - 1.0f, box.getHeight() - 1.0f),
            5.0f, 1.0f);
    }
    else if (row % 2 == 0)
    {
        // The stripes follow the row's place in the visible list, so they stay regular when a
        // filter removes entries.
        g.setColour (colours::row.withAlpha ((juce::uint8) 0x82));
        g.fillRoundedRectangle (box, 5.0f);
    }

    auto text = juce::Rectangle<int> (10, 2, std::max (0, w - 18), h);
    if (text.getWidth() >= thumbnailMinimumTextWidth)
    {
        const WavetableThumbnail* values = nullptr;
        // Factory numbers come first and index their thumbnails directly; library numbers are
        // offset by firstLibraryEntry. A number below that offset turns into a huge size_t and
        // fails the bounds check, so the row is drawn without a thumbnail.
        if (entry < factoryWavetableCount)
            values = &factoryWavetableThumbnails()[(size_t) entry];
        else if (entry == moduleOnlyEntry)
            values = &moduleOnlyThumbnail;
        else if ((size_t) (entry - firstLibraryEntry) < library.entries.size())
        {
            auto& item = library.entries[(size_t) (entry - firstLibraryEntry)];
            // The file is read here, on the first paint that needs it, and the flag is set
            // whatever the read returned, so later paints do not read it again.
            if (! item.thumbnailReady)
            {
                item.thumbnail = readLibraryThumbnail (item.file);
                item.thumbnailReady = true;
            }
            values = &item.thumbnail;
        }
        if (values != nullptr)
            drawThumbnail (g, *values, { 14.0f, 9.0f, 43.0f, (float) std::max (0, h - 14) },
                           accent.withAlpha (selected ? 0.9f : 0.59f));
        // The thumbnail ends at 57, so the text moves from 10 to 68 and loses the same 58 pixels
        // of width; its right edge stays put.
        text = text.withX (68).withWidth (text.getWidth() - 58);
    }

    g.setColour (selected ? accent.interpolatedWith (colours::text, 0.45f) : colours::text);
    g.setFont (makeBrowserFont (16.0f, selected));
    g.drawFittedText (getEntryName (entry), text, juce::Justification::centredLeft, 1, 0.8f);
}

void WavetableBrowser::paintBankRow (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= library.bankNames.size())
        return;
    const auto accent = getBrowserAccentColour();
    const auto w = std::max (0, width - 2), h = std::max (0, height - 4);
    if (selected)
    {
        g.setColour (colours::row.interpolatedWith (accent, 0.2f));
        g.fillRoundedRectangle ({ 1.0f, 2.0f, (float) w, (float) h }, 5.0f);
    }

    auto text = juce::Rectangle<int> (9, 2, std::max (0, w - 16), h);
    if (text.getWidth() > bankCountMinimumTextWidth)
    {
        // A bank without a stored count shows 0 instead of reading past the end.
        auto count = (size_t) row < library.bankCounts.size() ? library.bankCounts[(size_t) row] : 0;
        // The module-only wavetable is counted on top of the library's numbers, in the two banks
        // where it can be listed.
        if ((row == wavetableBank::all || row == wavetableBank::imported) && isModuleOnlyVisible())
            ++count;
        g.setColour (colours::mutedText);
        g.setFont (makeBrowserFont (11.0f, false));
        g.drawText (juce::String (count), text.withLeft (text.getRight() - 24),
                    juce::Justification::centredRight, false);
        // The number uses the last 24 pixels; taking 27 from the name keeps 3 between them.
        text.setWidth (text.getWidth() - 27);
    }
    g.setColour (selected ? accent.interpolatedWith (colours::text, 0.4f) : colours::text);
    g.setFont (makeBrowserFont (14.0f, selected));
    g.drawFittedText (library.bankNames[row], text, juce::Justification::centredLeft, 1, 0.75f);
}
} // namespace nodewharf::ui
