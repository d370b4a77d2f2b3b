/*
 * Draws a recall row in two layers, the background lit by `morphLevel` first and the name over it.
 */
#include "kit/painting/SharedPainters.h"
#include "performance/SnapshotPanel.h"

namespace nodewharf
{
namespace
{
constexpr float titleLeft = 10.0f;
/** Room kept right of the title for the rename and delete buttons. */
constexpr float actionRoom = 58.0f;
} // namespace

SnapshotPanel::RecallButton::RecallButton()
{
    setToggleable (true);
    setClickingTogglesState (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SnapshotPanel::RecallButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto area = getLocalBounds().toFloat();
    ui::drawRowBackground (g, area, morphLevel, highlighted || down, hasKeyboardFocus (false),
                           ui::palette::accent);
    // Both clamps keep the width from going negative: a 200 px row leaves 200 - 10 - 58 = 132 px
    // for the title, a 60 px row leaves 0.
    const auto titleWidth = juce::jmax (0.0f, juce::jmax (0.0f, area.getWidth() - titleLeft) - actionRoom);
    ui::drawRowTitle (g, getButtonText(), { titleLeft, 0.0f, titleWidth, area.getHeight() });
}
} // namespace nodewharf
