#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
/** The preset browser's colours in one theme. */
struct PresetBrowserTheme
{
    juce::Colour panel, line, border, selection, text, title, dimText, field, fieldOutline, fieldFocus,
        header, stripe, backdrop;
};

/** The dark or the light theme. */
PresetBrowserTheme presetBrowserTheme (bool dark);

/** Any thread. The favourite star in `box`: ten points on alternating radii from straight up, the outer half
    the box's width and the inner 0.45 of that. */
juce::Path makeFavoriteStar (juce::Rectangle<float> box);
} // namespace torvel
