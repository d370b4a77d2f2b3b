/*
 * Places, colours and paints the panel, and draws its table cells, folder rows and icon buttons.
 * resized() cuts the local bounds into bands and hands them to the three layOut methods. On the
 * way it stores `statusBox` and `separatorY`, which paint() reads, so a change of `scanning`
 * reaches the layout only with the next resized(). The panel paints both list frames behind its
 * children, 4 px outside the lists' bounds, and the layout leaves that margin free. Cells read
 * `visibleRows` and folder rows read `extraFolders` at paint time.
 */
#include "hosting/panels/PluginListPanel.h"
#include "hosting/panels/PluginListStyle.h"

namespace nodewharf
{
namespace colours = ui::palette::pluginList;

namespace
{
// The explicit UTF-8 pointer matters: juce::String's plain `const char*` constructor expects
// ASCII, which these bytes are not.
const juce::String emDash = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
// Typed as a byte so that Colour::withAlpha picks its 0 to 255 overload; the float overload takes
// 0 to 1. 178 is about 70 % opacity.
constexpr juce::uint8 failedTextAlpha = 178;

void styleLabel (juce::Label& label, float size, bool bold, juce::Colour colour,
                 juce::Justification justification = juce::Justification::centredLeft)
{
    label.setFont (juce::Font (size, bold ? juce::Font::bold : juce::Font::plain));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}

// Sets the off-state colours only, so it suits buttons that are not toggled on.
void styleAccentButton (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, colours::accent);
    button.setColour (juce::TextButton::textColourOffId, colours::darkText);
}
} // namespace

void PluginListPanel::applyPluginListLook()
{
    styleLabel (titleLabel, 16.0f, true, colours::primaryText);
    styleLabel (summaryLabel, 13.0f, false, colours::secondaryText);
    styleLabel (statusTitle, 14.0f, true, colours::primaryText);
    styleLabel (foundLabel, 12.5f, false, colours::secondaryText);
    styleLabel (percentLabel, 14.0f, true, colours::primaryText, juce::Justification::centred);
    styleLabel (elapsedLabel, 12.0f, false, colours::secondaryText, juce::Justification::centredRight);
    styleLabel (foldersTitle, 14.0f, true, colours::primaryText);
    styleLabel (foldersHint, 12.0f, false, colours::secondaryText);

    // The bar draws no text of its own, as `percentLabel` stands beside it.
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, colours::controlBackground);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, colours::accent);

    searchField.setTextToShowWhenEmpty ("Search", colours::secondaryText);
    searchField.setJustification (juce::Justification::centredLeft);
    searchField.setIndents (12, 1);
    searchField.setColour (juce::TextEditor::backgroundColourId, colours::darkText);
    searchField.setColour (juce::TextEditor::textColourId, colours::primaryText);
    searchField.setColour (juce::TextEditor::outlineColourId, colours::border);
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, colours::accent);

    // The "on" colours apply while a button's toggle state is set, which turns a chosen filter
    // button to the accent colour with dark text.
    for (auto* b :
         { &allTypesButton, &instrumentsButton, &effectsButton, &allFormatsButton, &vst2Button, &vst3Button })
    {
        b->setColour (juce::TextButton::buttonColourId, colours::controlBackground);
        b->setColour (juce::TextButton::buttonOnColourId, colours::accent);
        b->setColour (juce::TextButton::textColourOffId, colours::primaryText);
        b->setColour (juce::TextButton::textColourOnId, colours::darkText);
    }
    styleAccentButton (loadSelectedButton);
    styleAccentButton (rescanAllButton);

    styleListTable (table);
    // The fill matches the one in paintListFrame and there is no outline, so the list's square
    // corners merge into the rounded frame around it.
    folderList.setColour (juce::ListBox::backgroundColourId, colours::fieldBackground);
    folderList.setOutlineThickness (0);
}

void PluginListPanel::paint (juce::Graphics& g)
{
    paintListFrame (g, table.getBounds());
    paintListFrame (g, folderList.getBounds());
    // Zero means that no layout has run yet, so there is no line to draw.
    if (separatorY > 0)
    {
        g.setColour (colours::border);
        g.fillRect (0, separatorY, getWidth(), 1);
    }
    // resized() empties the box when no scan runs, and that alone removes this background. The
    // half-pixel inset keeps the 1 px outline inside the box.
    if (! statusBox.isEmpty())
    {
        const auto box = statusBox.toFloat().reduced (0.5f);
        g.setColour (colours::fieldBackground);
        g.fillRoundedRectangle (box, 10.0f);
        g.setColour (colours::border);
        g.drawRoundedRectangle (box, 10.0f, 1.0f);
    }
}

// Takes the search field and title first, then the format buttons, and gives the type buttons what
// is left. Rectangle's removeFrom calls shrink `row` in place, so their order decides who gets
// space in a narrow panel.
void PluginListPanel::layOutTopRow (juce::Rectangle<int> row)
{
    searchField.setBounds (row.removeFromRight (std::min (170, row.getWidth())));
    titleLabel.setBounds (row.removeFromLeft (std::min (60, row.getWidth())));
    row.removeFromLeft (std::min (10, row.getWidth()));
    row.removeFromRight (std::min (10, row.getWidth()));

    // Search field, title and gaps use 170 + 60 + 10 + 10 = 250 px, so the format buttons
    // disappear once the panel is 522 px wide or less.
    const bool formatsFit = row.getWidth() > 272;
    allFormatsButton.setVisible (formatsFit);
    vst2Button.setVisible (formatsFit);
    vst3Button.setVisible (formatsFit);
    if (formatsFit)
    {
        auto group = row.removeFromRight (std::min (224, row.getWidth()));
        // With the full 224 px, 8 px go to the two gaps and "All Formats" gets 216 * 100 / 216 =
        // 100. The other two then share 120 - 4 as 58 each.
        const auto allWidth = juce::roundToInt ((group.getWidth() - 8) * 100.0 / 216.0);
        allFormatsButton.setBounds (group.removeFromLeft (allWidth));
        group.removeFromLeft (4);
        const auto half = (group.getWidth() - 4) / 2;
        vst2Button.setBounds (group.removeFromLeft (half));
        group.removeFromLeft (4);
        vst3Button.setBounds (group);
        row.removeFromRight (std::min (28, row.getWidth()));
    }
    // At the full 244 px the buttons get 78, 94 and the remaining 64, with two gaps of 4.
    auto group = row.removeFromRight (std::min (244, row.getWidth()));
    allTypesButton.setBounds (group.removeFromLeft (std::min (78, group.getWidth())));
    group.removeFromLeft (std::min (4, group.getWidth()));
    instrumentsButton.setBounds (group.removeFromLeft (std::min (94, group.getWidth())));
    group.removeFromLeft (std::min (4, group.getWidth()));
    effectsButton.setBounds (group);
}

// Works inwards from both ends: the labels on the left, then time, Stop, Skip and percentage from
// the right, and the progress bar takes the rest. In a box 800 px wide, 772 remain inside the
// margins; less 230, 105, 12, 92, 128, 44 and 8, the bar gets 153.
void PluginListPanel::layOutStatusBox (juce::Rectangle<int> box)
{
    auto inner = box.reduced (14, 8);
    // A third of the inner width, capped at 230 px from a panel width of 718 upwards.
    auto column = inner.removeFromLeft (std::min ((getWidth() - 28) / 3, 230));
    statusTitle.setBounds (column.removeFromTop (23));
    foundLabel.setBounds (column);
    elapsedLabel.setBounds (inner.removeFromRight (std::min (105, inner.getWidth())));
    inner.removeFromRight (12);
    const auto centreY = inner.getCentreY();
    // withCentre takes the middle of the button, so half its width (41 of 82) is subtracted to end
    // it at the right edge of `inner`. The skip button does the same with 56 of 112.
    stopButton.setBounds (juce::Rectangle<int> (82, 34).withCentre ({ inner.getRight() - 41, centreY }));
    inner.removeFromRight (82 + 10);
    skipButton.setBounds (juce::Rectangle<int> (112, 34).withCentre ({ inner.getRight() - 56, centreY }));
    inner.removeFromRight (112 + 16);
    percentLabel.setBounds (inner.removeFromRight (std::min (44, inner.getWidth())));
    inner.removeFromRight (std::min (8, inner.getWidth()));
    progressBar.setBounds (inner.withSizeKeepingCentre (inner.getWidth(), 10));
}

// Uses 20 + 18 + 4 + 62 + 9 + 1 + 9 + 34 = 157 px of height. resized() reserves 158 for it, so a
// taller band here needs a larger reserve there.
void PluginListPanel::layOutFolders (juce::Rectangle<int> area)
{
    foldersTitle.setBounds (area.removeFromTop (20));
    foldersHint.setBounds (area.removeFromTop (18));
    area.removeFromTop (4);
    auto listArea = area.removeFromTop (62);
    auto rightColumn = listArea.removeFromRight (std::min (378, listArea.getWidth()));
    // The 4 px inset leaves room for the painted frame, which then fills the 62 px band and ends 8
    // px before the buttons. 378 is the buttons' total: 128 + 8 + 106 + 8 + 128.
    folderList.setBounds (listArea.getX() + 4, listArea.getY() + 4, std::max (0, getWidth() - 378 - 16),
                          std::max (0, listArea.getHeight() - 8));
    auto buttons = rightColumn.withSizeKeepingCentre (rightColumn.getWidth(), 32);
    addFolderButton.setBounds (buttons.removeFromLeft (128));
    buttons.removeFromLeft (8);
    removeFolderButton.setBounds (buttons.removeFromLeft (106));
    buttons.removeFromLeft (8);
    resetFoldersButton.setBounds (buttons.removeFromLeft (128));
    area.removeFromTop (9);
    // Remembered for paint(), which draws the line; the next cut reserves its 1 px and the 9 px
    // below.
    separatorY = area.getY();
    area.removeFromTop (1 + 9);
    auto bottom = area.removeFromTop (34);
    loadSelectedButton.setBounds (bottom.removeFromLeft (118));
    bottom.removeFromLeft (8);
    loadFileButton.setBounds (bottom.removeFromLeft (std::min (150, bottom.getWidth())));
}

// The fixed bands are cut from the top and bottom first, so the table absorbs every change in
// height. The summary line and the status box take turns in the same place, depending on
// `scanning`.
void PluginListPanel::resized()
{
    auto area = getLocalBounds();
    layOutTopRow (area.removeFromTop (30));
    area.removeFromTop (8);
    if (scanning)
    {
        statusBox = area.removeFromTop (std::min (64, area.getHeight()));
        layOutStatusBox (statusBox);
        area.removeFromTop (8);
    }
    else
    {
        statusBox = {};
        summaryLabel.setBounds (area.removeFromTop (20));
        area.removeFromTop (4);
    }

    layOutFolders (area.removeFromBottom (std::min (158, area.getHeight())));

    // Cuts 44 px but uses the upper 34, which leaves a 10 px gap above the folder section.
    auto actions = area.removeFromBottom (std::min (34 + 10, area.getHeight())).removeFromTop (34);
    clearListButton.setBounds (actions.removeFromLeft (118));
    rescanAllButton.setBounds (actions.removeFromRight (118));
    actions.removeFromRight (8);
    scanNewButton.setBounds (actions.removeFromRight (100));
    actions.removeFromRight (8);
    rescanSelectedButton.setBounds (actions.removeFromRight (140));
    // 4 px on each side are for the frame. The 12 below are those 4 plus a gap of 8 to the action
    // buttons.
    table.setBounds (4, area.getY() + 4, getWidth() - 8, std::max (0, area.getHeight() - 4 - 12));
}

void PluginListPanel::InstrumentTableModel::paintRowBackground (juce::Graphics& g, int row, int width,
                                                                int height, bool selected)
{
    // JUCE may ask for backgrounds of rows past the end of the list, so the index is checked
    // before `visibleRows` is read.
    const bool failed = row >= 0 && row < getNumRows() && panel.visibleRows[(size_t) row].failed;
    paintListRowBackground (g, width, height, selected, failed);
}

void PluginListPanel::InstrumentTableModel::paintCell (juce::Graphics& g, int rowIndex, int columnId,
                                                       int width, int height, bool)
{
    // The row list can shrink between a repaint request and the paint itself, so a stale index
    // draws nothing.
    if (rowIndex < 0 || rowIndex >= getNumRows())
        return;
    const auto& row = panel.visibleRows[(size_t) rowIndex];
    const auto dimmed = colours::secondaryText.withAlpha (failedTextAlpha);
    const auto text = row.failed ? dimmed : colours::primaryText;
    switch (columnId)
    {
        case nameColumn:
            paintCellText (g, row.name, width, height, text, true);
            break;
        case companyColumn:
            paintCellText (g, row.company, width, height, text, false);
            break;
        case versionColumn:
            paintCellText (g, row.version.isEmpty() ? emDash : row.version, width, height, text, false);
            break;
        case typeColumn:
            // A failed row gets a dash instead of a badge, and its `description` is not consulted.
            if (row.failed)
                paintCellText (g, emDash, width, height, dimmed, false);
            else
                paintBadge (g, row.typeText,
                            row.description.isInstrument ? colours::instrumentBadge : colours::effectBadge,
                            width, height);
            break;
        case formatColumn:
        {
            const auto colour = formatBadgeColour (row.format);
            paintBadge (g, row.format, row.failed ? scaledAlpha (colour, 0.7f) : colour, width, height);
            break;
        }
        case statusColumn:
            g.setColour (row.failed ? colours::failed.withAlpha (failedTextAlpha) : colours::found);
            // The 8 px dot is centred vertically: in a 34 px row it starts at 34 / 2 - 4 = 13. The
            // text begins at 23, 7 px after the dot.
            g.fillEllipse (8.0f, (float) (height / 2 - 4), 8.0f, 8.0f);
            g.setColour (text);
            g.setFont (juce::Font (13.0f));
            g.drawText (row.failed ? "Failed" : "Found", 23, 0, width - 27, height,
                        juce::Justification::centredLeft, true);
            break;
        default:
            break;
    }
}

void PluginListPanel::PathsModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                    bool selected)
{
    if (row < 0 || row >= getNumRows())
        return;
    // An unselected row is filled with the list's own background colour, so its rounded shape
    // shows only when selected.
    g.setColour (selected ? colours::accent.withAlpha ((juce::uint8) 0x52) : colours::fieldBackground);
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).reduced (2).toFloat(), 8.0f);
    g.setColour (colours::primaryText);
    g.setFont (juce::Font (13.0f));
    g.drawText (panel.extraFolders[row].getFullPathName(), 8, 0, width - 12, height,
                juce::Justification::centredLeft, true);
}

// Replaces TextButton's own drawing, so the label is drawn here too, with the look-and-feel's font
// and background to match the other buttons. Icon, 9 px gap and text are centred as one group.
void PluginListPanel::PathActionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto& lf = getLookAndFeel();
    lf.drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    const bool enabled =
        isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    auto colour = findColour (juce::TextButton::textColourOffId);
    if (! enabled)
        colour = colour.withAlpha ((juce::uint8) 128);
    const float iconSize = icon == Icon::trash ? 24.0f : 18.0f;
    const auto font = lf.getTextButtonFont (*this, getHeight());
    // The text is capped so that 14 px stay free in total, but never below 20 px. For "Remove" at
    // 106 px the cap is 106 - 24 - 9 - 14 = 59. A 51 px text gives left = (106 - 84) / 2 = 11, the
    // icon's centre at 23 and the text at 44.
    const float textWidth = std::min ((float) font.getStringWidth (getButtonText()),
                                      std::max ((float) getWidth() - iconSize - 9.0f - 14.0f, 20.0f));
    const float left = ((float) getWidth() - (iconSize + 9.0f + textWidth)) / 2.0f;
    const float cx = left + iconSize / 2.0f;
    const float cy = (float) getHeight() / 2.0f;

    g.setColour (colour);
    if (icon == Icon::trash)
    {
        const auto square = juce::Rectangle<float> (24.0f, 24.0f).withCentre ({ cx, cy });
        // Maps fractions of the 24 px square to pixels, so the body, lid and handle below keep
        // their proportions.
        const auto part = [&square] (float x, float y, float w, float h)
        {
            return juce::Rectangle<float> (square.getX() + x * 24.0f, square.getY() + y * 24.0f, w * 24.0f,
                                           h * 24.0f);
        };
        g.fillRoundedRectangle (part (0.18f, 0.28f, 0.64f, 0.62f), 0.12f * 24.0f);
        g.fillRoundedRectangle (part (0.12f, 0.16f, 0.76f, 0.14f), 0.08f * 24.0f);
        g.fillRoundedRectangle (part (0.38f, 0.06f, 0.24f, 0.10f), 0.08f * 24.0f);
    }
    else
    {
        // The tab rises 3 px above the body's top edge. Both go into one path and are filled in a
        // single call.
        juce::Path folder;
        folder.addRoundedRectangle (cx - 9.0f, cy - 4.5f, 18.0f, 13.0f, 3.0f);
        juce::Path tab;
        tab.startNewSubPath (cx - 9.0f, cy - 4.5f);
        tab.lineTo (cx - 9.0f, cy - 5.5f);
        tab.quadraticTo (cx - 9.0f, cy - 7.5f, cx - 7.0f, cy - 7.5f);
        tab.lineTo (cx - 2.0f, cy - 7.5f);
        tab.quadraticTo (cx - 1.0f, cy - 7.5f, cx - 0.4f, cy - 6.5f);
        tab.lineTo (cx + 1.4f, cy - 4.5f);
        tab.closeSubPath();
        folder.addPath (tab);
        g.fillPath (folder);
    }
    g.setFont (font);
    // Keeps to one line and may squeeze the text to 80 % of its width before shortening it.
    g.drawFittedText (getButtonText(), juce::roundToInt (left + iconSize + 9.0f), 0,
                      juce::roundToInt (textWidth), getHeight(), juce::Justification::centredLeft, 1, 0.8f);
}
} // namespace nodewharf
