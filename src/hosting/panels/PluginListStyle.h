#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Colours of the plug-in list and of the Host panels' list tables. */
namespace pluginListColours
{
const juce::Colour fieldBackground { 0xff1c1f26 };
const juce::Colour border { 0xff2f333d };
const juce::Colour secondaryText { 0xff9198a3 };
const juce::Colour accent { 0xffbca5eb };
const juce::Colour controlBackground { 0xff262a33 };
const juce::Colour primaryText { 0xfff2f2f0 };
const juce::Colour failed { 0xffff5c5c };
const juce::Colour found { 0xff54d18a };
const juce::Colour darkText { 0xff15171c };
const juce::Colour auBadge { 0xff9dc8f6 };
const juce::Colour vst3Badge { 0xff93dfad };
const juce::Colour vst2Badge { 0xffdbb0ef };
const juce::Colour instrumentBadge { 0xffb7d1ff };
const juce::Colour effectBadge { 0xfff0cc91 };
} // namespace pluginListColours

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
