/*
 * Turns a panel size into rectangles for the wavetable browser, with no state beyond the struct
 * being filled. The steps run in a fixed order: the card comes first, its width decides `narrow`,
 * and the header and footer then bound the content between them. That content holds the lists and
 * the preview, side by side or stacked. The helpers read fields set earlier, so `narrow` and
 * `footer` must exist before layoutFooter, and `previewColumn` before layoutPreview.
 */
#include "browser/model/WavetableBrowserLayout.h"

#include <algorithm>

namespace nodewharf::ui
{
namespace
{
using Rect = juce::Rectangle<int>;

constexpr int maxCardWidth = 936, maxCardHeight = 490;
constexpr int headerHeight = 38, iconSlotWidth = 40, closeSlotWidth = 31, closeSize = 28;
constexpr int searchHeight = 32, searchMaxWidth = 130;
constexpr int columnHeaderHeight = 27, headerButtonSize = 23;
constexpr int stackedContentMinimum = 247;

void layoutFooter (WavetableBrowserLayout& l, Rect inner)
{
    // The footer heights chosen by the caller fit these rows exactly: 9 + 34 = 43 in one row, 9 +
    // 30 + 7 + 30 = 76 in two.
    const auto top = l.footer.getY() + 9;
    if (! l.narrow)
    {
        // Items are cut from the right, so the status line takes what is left: 896 px less 485 px
        // of items and gaps leaves 411.
        auto row = Rect (inner.getX(), top, inner.getWidth(), 34);
        l.exportButton = row.removeFromRight (132);
        row.removeFromRight (8);
        l.importButton = row.removeFromRight (132);
        row.removeFromRight (8);
        l.frameSizeBox = row.removeFromRight (112);
        row.removeFromRight (5);
        l.importLabel = row.removeFromRight (76);
        row.removeFromRight (12);
        l.statusLine = row;
        return;
    }

    const auto first = Rect (inner.getX(), top, inner.getWidth(), 30);
    auto second = Rect (inner.getX(), first.getBottom() + 7, inner.getWidth(), 30);
    const auto boxWidth = std::min (inner.getWidth() / 3, 112);
    // The 16 is the two 8 px gaps. An inner width of 360 gives a box of 112 and two buttons of
    // 116.
    const auto buttonWidth = std::max (0, (inner.getWidth() - boxWidth - 16) / 2);
    l.exportButton = second.removeFromRight (buttonWidth);
    second.removeFromRight (8);
    l.importButton = second.removeFromRight (buttonWidth);
    second.removeFromRight (8);
    l.frameSizeBox = second.removeFromRight (boxWidth);
    // The label stands above its box and so reaches into the first row; the status line therefore
    // starts to the right of it.
    l.importLabel = Rect (l.frameSizeBox.getX(), l.frameSizeBox.getY() - 21, boxWidth, 18);
    const auto statusX = l.importLabel.getRight() + 8;
    l.statusLine = Rect (statusX, first.getY(), std::max (0, inner.getRight() - statusX), 30);
}

void layoutPreview (WavetableBrowserLayout& l)
{
    const auto inner = l.previewColumn.reduced (l.narrow ? 12 : 18);
    auto rest = inner;
    l.positionRow = rest.removeFromBottom (std::min (28, inner.getHeight()));
    // Keeps 69 px free on the left of the control and 60 on the right.
    l.positionControl = Rect (l.positionRow.getX() + 69, l.positionRow.getY(),
                              std::max (0, l.positionRow.getWidth() - 129), l.positionRow.getHeight());
    // Aims for a 3:2 picture but gives way to the height. An inner area of 394 by 284 allows 262
    // by width but only 246 above the position row, so 246 wins.
    const auto height =
        std::max (0, std::min (2 * inner.getWidth() / 3, inner.getHeight() - l.positionRow.getHeight() - 10));
    const auto space = Rect (inner.getX(), inner.getY() + 5, inner.getWidth(),
                             std::max (0, l.positionRow.getY() - 5 - (inner.getY() + 5)));
    l.previewArea = Rect (inner.getX(), space.getCentreY() - height / 2, inner.getWidth(), height);
}

void layoutColumns (WavetableBrowserLayout& l, Rect lists)
{
    // A share of the lists' width with a ceiling: 456 px side by side gives 152, and from 498 px
    // on it stays at 166.
    const auto bankWidth =
        l.narrow ? std::min (2 * lists.getWidth() / 5, 116) : std::min (lists.getWidth() / 3, 166);
    l.bankColumn = lists.removeFromLeft (bankWidth);
    lists.removeFromLeft (10);
    l.wavetableColumn = lists;

    auto bankBody = l.bankColumn;
    l.bankHeader = bankBody.removeFromTop (columnHeaderHeight);
    auto tableBody = l.wavetableColumn;
    l.wavetableHeader = tableBody.removeFromTop (columnHeaderHeight);

    const auto buttonY = l.bankHeader.getY() + (columnHeaderHeight - headerButtonSize) / 2;
    l.addBankButton =
        Rect (l.bankColumn.getRight() - 8 - headerButtonSize, buttonY, headerButtonSize, headerButtonSize);
    const auto editorX = l.bankHeader.getX() + 8;
    // Lies inside the bank header and ends 4 px before the add button, so both can show together.
    l.bankNameEditor = Rect (editorX, l.bankHeader.getY() + 1,
                             std::max (0, l.addBankButton.getX() - editorX - 4), columnHeaderHeight - 2);
    l.deleteButton = Rect (l.wavetableColumn.getRight() - 8 - headerButtonSize, buttonY, headerButtonSize,
                           headerButtonSize);
    l.revealButton = l.deleteButton.withX (l.deleteButton.getX() - headerButtonSize);
    l.bankList = bankBody.reduced (4);
    l.wavetableList = tableBody.reduced (5);
}
} // namespace

WavetableBrowserLayout layoutWavetableBrowser (int width, int height)
{
    WavetableBrowserLayout l;
    // The margin depends on the panel, while the breakpoints below depend on the card. A panel 643
    // wide has a card of 619 and is narrow; at 644 the card is 620 and is not.
    const auto margin = (width < 680 || height < 480) ? 12 : 24;
    const auto area = Rect (0, 0, width, height).reduced (margin);
    l.card = Rect (std::min (area.getWidth(), maxCardWidth), std::min (area.getHeight(), maxCardHeight))
                 .withCentre (area.getCentre());
    // A panel no larger than its margins, such as 20 by 20, leaves an empty area, which the card
    // takes over as it is.
    if (area.isEmpty())
        l.card = area;

    const auto compact = l.card.getWidth() < 650;
    l.narrow = l.card.getWidth() < 620;
    const auto inner = l.card.reduced (compact ? 14 : 20);

    auto header = inner.withHeight (std::min (headerHeight, inner.getHeight()));
    l.iconSlot = header.withWidth (iconSlotWidth);
    const auto closeSlot = header.withLeft (header.getRight() - closeSlotWidth);
    l.closeButton = Rect (closeSize, closeSize).withCentre (closeSlot.getCentre());

    const auto titleX = l.iconSlot.getRight() + 8;
    auto below = header.getBottom();
    // Only a card at least 480 high can spare a second header row for the search field. The title
    // then runs up to the close slot, and `below` moves down so that the content clears the field.
    if (l.narrow && l.card.getHeight() >= 480)
    {
        const auto searchWidth = std::min (searchMaxWidth, inner.getWidth());
        l.searchField =
            Rect (inner.getRight() - searchWidth, header.getBottom() + 6, searchWidth, searchHeight);
        l.title =
            Rect (titleX, header.getY(), std::max (0, closeSlot.getX() - 10 - titleX), header.getHeight());
        below = l.searchField.getBottom();
    }
    else
    {
        const auto right = closeSlot.getX() - 10;
        const auto searchWidth = std::min (searchMaxWidth, std::max (0, right - l.iconSlot.getRight()));
        l.searchField =
            Rect (right - searchWidth, header.getCentreY() - searchHeight / 2, searchWidth, searchHeight);
        l.title = Rect (titleX, header.getY(), std::max (0, l.searchField.getX() - 12 - titleX),
                        header.getHeight());
    }
    below += 12;

    // Clamped to the top of the inner area, so a very low card gets a shorter footer rather than
    // one above the card.
    l.footer = inner.withTop (std::max (inner.getY(), inner.getBottom() - (l.narrow ? 76 : 43)));
    layoutFooter (l, inner);

    const auto content =
        Rect (inner.getX(), below, inner.getWidth(), std::max (0, l.footer.getY() - 10 - below));
    if (l.narrow && content.getHeight() > stackedContentMinimum)
    {
        // The 37 is the 10 px gap plus the 27 px column header, so list bodies and preview get
        // equal heights. Content 337 high gives 150 each: lists 177, gap 10, preview 150.
        const auto half = (content.getHeight() - 37) / 2;
        const auto lists = content.withHeight (std::min (content.getHeight(), half + 27));
        const auto top = lists.getBottom() + 10;
        l.previewColumn = Rect (content.getX(), top, content.getWidth(),
                                std::max (0, std::min (content.getBottom() - top, half)));
        layoutColumns (l, lists);
    }
    else
    {
        const auto previewWidth = (int) ((float) inner.getWidth() * (l.narrow ? 0.44f : 0.48f));
        auto lists = content;
        // Trimmed by the header height so that the preview starts level with the list bodies.
        l.previewColumn = lists.removeFromRight (previewWidth).withTrimmedTop (columnHeaderHeight);
        lists.removeFromRight (10);
        layoutColumns (l, lists);
    }
    layoutPreview (l);
    return l;
}
} // namespace nodewharf::ui
