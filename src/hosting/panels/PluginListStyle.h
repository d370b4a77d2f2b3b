#pragma once

#include "kit/painting/EditorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Row height 34, header height 30, the list colours, header stretched to fit. */
void styleListTable (juce::TableListBox& table);

/** The frame drawn around a list: `bounds` grown by 4 px, filled and outlined with corner radius 11. */
void paintListFrame (juce::Graphics& g, juce::Rectangle<int> bounds);

/** A row's rounded background; an unselected row also gets a faint line at its bottom. */
void paintListRowBackground (juce::Graphics& g, int width, int height, bool selected, bool failed);

/** One line of cell text at x 8, ellipsised. */
void paintCellText (juce::Graphics& g, const juce::String& text, int width, int height, juce::Colour colour,
                    bool bold);

/** A rounded badge at x 8, at most the cell width less 12, vertically centred. */
void paintBadge (juce::Graphics& g, const juce::String& text, juce::Colour colour, int width, int height);

/** The badge colour of a format column text. */
juce::Colour formatBadgeColour (const juce::String& format);

/** `colour` with its alpha multiplied by `factor`, rounded and at most 255. */
juce::Colour scaledAlpha (juce::Colour colour, float factor);
} // namespace nodewharf
