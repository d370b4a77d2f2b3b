/*
 * Paints a tab as a rounded fill with its text centred inside. The fill appears while the tab is
 * selected, focused, hovered or pressed; otherwise there is only dim text. Fill and text share one
 * inner rectangle, worked out first from the tab's side and size.
 */
#include "kit/widgets/SidebarTab.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
constexpr int outerInset = 14, innerInset = 4, fillTop = 9, fillBottomMargin = 18;
} // namespace

SidebarTab::SidebarTab (const juce::String& tabText, bool leftTab)
    : juce::Button (tabText)
    , isLeftTab (leftTab)
{
    setToggleable (true);
    setTitle (tabText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SidebarTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto width = juce::jmax (getWidth(), 0);
    // The left inset is limited first and the right one to what remains, so the inner width can't
    // go negative. A left tab 100 wide is filled from 14 to 96; one 10 wide gets left 10, right 0
    // and no fill.
    const auto left = juce::jmin (width, isLeftTab ? outerInset : innerInset);
    const auto right = juce::jmin (width - left, isLeftTab ? innerInset : outerInset);
    const auto innerWidth = width - left - right;
    // The 18 covers the 9 above the fill as well: a tab 40 high is filled from 9 to 31.
    const auto innerHeight = juce::jmax (getHeight() - fillBottomMargin, 0);

    const auto selected = getToggleState();
    const auto focused = hasKeyboardFocus (false);
    auto textColour = palette::dimText;
    if (selected || focused || highlighted || down)
    {
        // Selection outranks the press, so pressing the selected tab doesn't fade its fill.
        auto fill = palette::tabFill.withAlpha (selected ? 1.0f : down ? 0.7f : 0.4f);
        if (focused)
            fill = fill.interpolatedWith (palette::brightText, 0.16f);
        if (innerWidth > 0 && innerHeight > 0)
        {
            g.setColour (fill);
            g.fillRoundedRectangle ((float) left, (float) fillTop, (float) innerWidth, (float) innerHeight,
                                    4.5f);
        }
        textColour = palette::brightText;
    }

    const juce::Rectangle<int> textArea (left + 2, fillTop, juce::jmax (innerWidth - 4, 0), innerHeight);
    if (textArea.isEmpty())
        return;
    g.setColour (textColour);
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), 14.5f, juce::Font::bold));
    g.drawFittedText (getButtonText(), textArea, juce::Justification::centred, 1, 0.9f);
}
} // namespace nodewharf::ui
