#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look-and-feel's colours and those of the framework's widgets: each named once here. */
namespace torvel
{
// The light menus, tooltips, bubbles and text fields the look-and-feel draws.
/** Text on the light menus and dialogs. */
inline const juce::Colour lightText { 0xff202020 };
/** The light menus' and tooltips' fill; the combo boxes' text on the dark panels. */
inline const juce::Colour lightMenuFill { 0xffd2d2d2 };
inline const juce::Colour lightMenuHighlightedText { 0xff151515 };
/** The outline of menus, bubbles, the about panel and the light panels. */
inline const juce::Colour lightPanelOutline { 0x73969696 };
/** Bubbles and the about panel. */
inline const juce::Colour lightBubbleFill { 0xf2d2d2d2 };
inline const juce::Colour textButtonFill { 0x80d2d2d2 };
inline const juce::Colour buttonOnFill { 0xff3b3b3b };
inline const juce::Colour buttonOffText { 0xff000000 };
inline const juce::Colour textHighlight { 0xffa1a1a1 };
inline const juce::Colour highlightedText { 0xff181818 };
inline const juce::Colour caret { 0xff535353 };
inline const juce::Colour sliderThumb { 0xff788593 };
inline const juce::Colour sliderTrack { 0xff35495e };
inline const juce::Colour sliderBackground { 0xff18191a };
/** The resizer corner's glyph. */
inline const juce::Colour cornerGrey { 0xffd3d3d3 };

/** Frames of the editor's draggable dialogs and workspace panels. */
inline const juce::Colour dialogFrameColour { 0xa860656d };
/** Outline of the settings side panel and of its rows. */
inline const juce::Colour panelLineColour { 0x1cffffff };
/** Row labels and pressed header-button symbols of the settings side panel. */
inline const juce::Colour panelTextColour { 0xdbffffff };
/** The side panel's scroll-bar thumb, row values and chevrons, header-button symbols at rest. */
inline const juce::Colour panelDimTextColour { 0x7affffff };
/** The side panel's switch track when on, ticks and focus marks. */
inline const juce::Colour accentColour { 0xeb62bfdc };
/** Hover and pressed overlay of the side panel's rows and header buttons. */
inline const juce::Colour accentHighlightColour { 0x3862bfdc };
/** The dimming fill behind the settings side panel. */
inline const juce::Colour panelBackdropColour { 0xb8000000 };
/** The settings side panel's fill, its rows and its switches. */
inline const juce::Colour panelFill { 0xff17191e };
inline const juce::Colour panelRowFill { 0xff202329 };
inline const juce::Colour switchOffTrack { 0xff59595d };

/** The light dialogs' and preset browser's hover, captions and glyphs, and field outlines. */
inline const juce::Colour lightHighlight { 0xffd8ded8 };
inline const juce::Colour lightCaption { 0xff74746f };
inline const juce::Colour lightOutline { 0xffa8aca8 };
inline const juce::Colour lightFocusOutline { 0xff777d77 };

/** The top bar's boxes. */
inline const juce::Colour topBoxFill { 0xff1f2020 };
inline const juce::Colour topBoxEdge { 0xff1f2122 };

/** The greys of the top bar's button images (drawn at build time), and the header button image's colour. */
inline const juce::Colour buttonImagePressed { 0xffe8e8e8 };
inline const juce::Colour buttonImagePreset { 0xffc7c7c7 };
inline const juce::Colour buttonImageRest { 0xffbababa };
inline const juce::Colour buttonImageBypass { 0xff686868 };
inline const juce::Colour buttonImageHistory { 0xff838383 };
inline const juce::Colour headerImage { 0xffe8eaee };

/** The notices: the dimming behind their window and the badge with the number of new ones. */
inline const juce::Colour noticeBackdrop { 0x73000000 };
inline const juce::Colour noticeBadgeFill { 0xffe74f47 };
inline const juce::Colour noticeBadgeText { 0xfff2f2f2 };
} // namespace torvel
