#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours every editor painter shares. */
namespace nodewharf::ui::palette
{
inline const juce::Colour text { 0xFFD2D2D2 };
inline const juce::Colour dimText { 0xFFA2AAB3 };
inline const juce::Colour accent { 0xFFF2CE7C };
inline const juce::Colour brightText { 0xFFECE8DF };
inline const juce::Colour toggleOn { 0xFF9ED39A };
inline const juce::Colour tabFill { 0xFF343F4B };
inline const juce::Colour controlBase { 0xFF1D232B };
inline const juce::Colour sidePanelBackground { 0xFF15191F };
inline const juce::Colour disabledCross { 0xFF6E7884 };
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour black { 0xFF000000 };

// The canvas and the module faces.
/** A module whose type is unknown. */
inline const juce::Colour unknownModule { 0xFF808080 };
inline const juce::Colour panelBase { 0xFF20242B };
inline const juce::Colour displayFill { 0xFF141A22 };
inline const juce::Colour filterDisplayFill { 0xFF181A1F };
inline const juce::Colour textPage { 0xFF171C21 };
inline const juce::Colour textPageOutline { 0xFF535C58 };
inline const juce::Colour resizeMark { 0xFFE9A16B };
inline const juce::Colour sensorBackground { 0xFF151D24 };
inline const juce::Colour silhouetteEdge { 0xFFAABCB8 };
inline const juce::Colour silhouetteFace { 0xFF202A32 };
inline const juce::Colour markerCore { 0xFFFFF4DF };
inline const juce::Colour faceButtonFill { 0xFF151A20 };
inline const juce::Colour faceButtonOutline { 0xFF3B444E };
inline const juce::Colour litSymbol { 0xFF071014 };
inline const juce::Colour unlitSymbol { 0xFFA5AFB9 };
inline const juce::Colour socketRim { 0xFF101216 };
inline const juce::Colour socketRing { 0xFFD9DCD5 };
inline const juce::Colour socketHole { 0xFF090C10 };
inline const juce::Colour plugTip { 0xFFBFC5CE };
inline const juce::Colour feedbackBadge { 0xFF222426 };
inline const juce::Colour valueBubble { 0xE6101318 };
inline const juce::Colour previewShadow { 0x40000000 };
inline const juce::Colour radarBackground { 0xF5171A1F };
/** The Noise module's white, pink and brown. */
inline const juce::Colour pinkNoise { 0xFFE0A5BF };
inline const juce::Colour brownNoise { 0xFFBB8E68 };
/** The Parametric EQ's four bands. */
inline const juce::Colour eqBands[] { juce::Colour (0xFF90D1BD), juce::Colour (0xFFB0BDE7),
                                      juce::Colour (0xFFE6BD91), juce::Colour (0xFFDC9CB8) };
} // namespace nodewharf::ui::palette
