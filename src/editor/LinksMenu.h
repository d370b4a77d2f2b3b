#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace nodewharf::ui
{
/** One item of the top bar's links menu. */
struct WebLink
{
    const char* text;
    const char* address;
};

/** The links menu's six items, in menu order: the maker's site, then its pages on five services. */
extern const std::array<WebLink, 6> webLinks;

/** Message thread. The links menu: each item with its service's icon (black drawn as `palette::lightText`) opens its
    address in the browser. */
juce::PopupMenu makeLinksMenu();
} // namespace nodewharf::ui
