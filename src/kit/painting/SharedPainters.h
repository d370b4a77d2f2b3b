#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Painters that the window, the side panels, the browser, the canvas and the module faces share. Each draws
    into the caller's graphics context and keeps no state. Message thread. */
namespace nodewharf::ui
{
/** A font of `height` and `styleFlags` (`juce::Font::bold` ...) in the typeface `lookAndFeel` gives such a
    font: the embedded Open Sans under the product's look-and-feel. */
juce::Font makeLookAndFeelFont (juce::LookAndFeel& lookAndFeel, float height, int styleFlags);

/** The fill of dialog and help buttons: control base tinted towards the accent while down, brightened while
    highlighted, slightly brightened at rest. */
juce::Colour actionButtonColour (bool down, bool highlighted);

/** The rounded well behind the side-bar tabs: `area` inset by 8 left and right and 3 top and bottom. */
void drawSidePanelBackground (juce::Graphics& g, juce::Rectangle<float> area);

/** A list row's background: `amount` (0..1, the caller's animated selection) fades the selected fill in and
    the outline from the focus colour towards `target`; a hovered row that is not fully selected gets the
    side-panel colour. */
void drawRowBackground (juce::Graphics& g, juce::Rectangle<float> area, float amount, bool hovered,
                        bool focused, juce::Colour target);

/** A row's title: bold 12.5 in bright text, centred-left, with an ellipsis when too long. */
void drawRowTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);

/** The dark rounded frame behind a value text; its outline is brighter when `highlighted`. */
void drawValueBoxFrame (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted);

/** `text` on one line in `area`, in a font of `fontHeight` and `styleFlags`, without an ellipsis. */
void drawLabelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    float fontHeight, juce::Colour colour, juce::Justification justification, int styleFlags);

/** `text` fitted on one line (squeezed to 0.75 at most) in a font 1.4 x `size` high; `area` grows about its
    vertical centre to at least the font's height. */
void drawFittedLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                      juce::Colour colour, juce::Justification justification, int styleFlags);

/** What `juce::Graphics::drawFittedText` draws, without JUCE's cache: JUCE keeps the last 128 arrangements in
    a map ordered by font first, which the thousands of labels of a canvas rebuild overflow, and each look-up
    pays a dozen font comparisons, several times what arranging the text costs. The arrangements come from
    `fittedTextArrangement`'s hashed cache instead. */
void drawFittedTextArranged (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                             juce::Justification justification, int maximumLines,
                             float minimumHorizontalScale);

/** Strokes four rounded corners of `area` (radius at most half its sides) and, on each straight part,
    dashes of `dash` between gaps of `gap`, starting and ending with a gap and stretched to fit exactly. A part
    too short for one dash shows none. Nothing for an empty area. */
void drawCornerBrackets (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float dash,
                         float gap, const juce::PathStrokeType& stroke);

/** The editor grip's rounded corner mark, at most 14 square, 5 inside the bottom-right corner of `area`. */
void drawResizeGripMark (juce::Graphics& g, juce::Rectangle<float> area);

/** Adds the arc of `radius` about `centre` from angle `from` to `to` (clockwise from twelve o'clock; either
    way round) to `path` as cubic curves, starting a new sub-path or joining the last point with a line. */
void addArcCurve (juce::Path& path, juce::Point<float> centre, float radius, float from, float to,
                  bool startNewSubPath);

/** Fills what `drawEllipse` strokes for a circle, `width` wide about its edge, as the ring between two
    circles: one fill of eight curves instead of the stroker's outline of the flattened circle. */
void fillCircleOutline (juce::Graphics& g, juce::Rectangle<float> circle, float width);

/** Fills what `drawRoundedRectangle` strokes, `width` wide about the edge of `area` with corners of
    `cornerSize`, as the ring between the outer and inner rounded rectangles. */
void fillRoundedRectangleOutline (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                  float width);

/** Fills what stroking the arc of `radius` about `centre` from angle `from` to `to` (clockwise from twelve
    o'clock, `from` <= `to`) `width` wide gives, with round or butt ends, built as the band's outline: the
    same shape without the stroker's work, which dominates small knobs drawn by the hundred. */
void fillArcStroke (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                    float width, bool roundEnds);

/** Adds the band `fillArcStroke` fills to `path`. */
void addArcStroke (juce::Path& path, juce::Point<float> centre, float radius, float from, float to,
                   float width, bool roundEnds);

/** A knob's modulation ring around `centre`: an arc of radius 27 from the base to the modulated value (both
    0..1, clamped; none when they are equal) and an indicator at the modulated value. */
void drawModulationRing (juce::Graphics& g, juce::Point<float> centre, float baseValue, float modulatedValue);

/** The clear button's cross of a search field: two 8-unit diagonals stroked 1.5 wide with round ends. */
juce::Path makeSearchClearCross();
} // namespace nodewharf::ui
