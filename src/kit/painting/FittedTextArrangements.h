#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace nodewharf::ui
{
/** The arrangement `juce::GlyphArrangement::addFittedText` makes of `text` in `font` fitted to `area`, kept
    in a hashed cache of a few thousand: labels are laid out in their module's units, so a zoom change or a
    redrawn module image finds the arrangement of every label it drew before. */
std::shared_ptr<const juce::GlyphArrangement> fittedTextArrangement (
    const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
    juce::Justification justification, int maximumLines, float minimumHorizontalScale);
} // namespace nodewharf::ui
