/*
 * Keeps a list of rectangles free of overlaps while a new one is added: the listed ones shrink or
 * go first, and only the overlap that remains cuts the new one into pieces.
 */
#include "canvas/HostEditorCoverage.h"

namespace nodewharf
{
void addCoverageRectangle (std::vector<juce::Rectangle<float>>& coverage, juce::Rectangle<float> area)
{
    if (area.isEmpty())
        return;
    bool complex = false;
    // Backwards, so that an erase moves only entries already visited.
    for (auto i = coverage.size(); i-- > 0;)
    {
        auto& listed = coverage[i];
        if (area.contains (listed))
        {
            coverage.erase (coverage.begin() + (long) i);
            continue;
        }
        if (! area.intersects (listed))
            continue;
        // With `listed` at x 0 to 10 and `area` at x 4 to 20 reaching past it above and below,
        // only `left` is false, so `listed` keeps x 0 to 4.
        const bool left = area.getX() <= listed.getX(), top = area.getY() <= listed.getY(),
                   right = area.getRight() >= listed.getRight(),
                   bottom = area.getBottom() >= listed.getBottom();
        if (left + top + right + bottom != 3)
        {
            complex = true;
            continue;
        }
        // Three sides covered: what the new rectangle leaves is one rectangle on the fourth side.
        if (! left)
            listed.setRight (area.getX());
        else if (! top)
            listed.setBottom (area.getY());
        else if (! right)
            listed.setLeft (area.getRight());
        else
            listed.setTop (area.getBottom());
    }
    if (! complex)
    {
        coverage.push_back (area);
        return;
    }
    juce::RectangleList<float> pieces (area);
    for (const auto& listed : coverage)
        if (listed.intersects (area))
            pieces.subtract (listed);
    for (const auto& piece : pieces)
        if (! piece.isEmpty())
            coverage.push_back (piece);
}
} // namespace nodewharf
