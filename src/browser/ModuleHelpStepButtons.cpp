/*
 * Measures and paints the panel's wrapped labels and step buttons. A button builds its source and
 * target chips once, on construction, from the module catalogue; layoutForWidth then arranges
 * title, chips and arrow for a width, and heightForWidth and paintButton both work from that
 * arrangement. Labels and buttons remember the last width they were laid out for, so the panel can
 * measure repeatedly at little cost. Measuring and painting share their paddings, so a change to
 * one has to be made in the other.
 */
#include "browser/ModuleHelpPanel.h"
#include "browser/model/ModuleTexts.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "faces/model/SocketLabels.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr int chipHeight = 24;
// Chip height plus a gap of 4: the distance from a name pill to a port pill wrapped beneath it.
constexpr int chipLineStep = 28;
constexpr int arrowWidth = 14;
constexpr int arrowHeight = 24;
constexpr int buttonPadding = 11;
constexpr float titleFontHeight = 15.0f;
constexpr float chipFontHeight = 12.0f;

juce::Font chipNameFont()
{
    return { chipFontHeight, juce::Font::bold };
}

juce::Font chipPortFont()
{
    return { chipFontHeight, juce::Font::plain };
}

// Any signal that is neither audio nor control gets the gate colour.
juce::Colour signalChipColour (int signal)
{
    if (signal == Signal::audio)
        return palette::audioSignal;
    if (signal == Signal::control)
        return palette::controlSignal;
    return palette::gateSignal;
}

// Null gives an empty string, so optional texts can be passed without a check.
juce::String utf8 (const char* text)
{
    return text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
}

// One side's chip: its module's name and its socket captions, the second joined by " + ".
ModuleHelpPanel::ConnectionButton::EndpointChip makeChip (Kind k, bool outputs, const char* port,
                                                          const char* port2, int labelsStyle)
{
    ModuleHelpPanel::ConnectionButton::EndpointChip chip;
    const auto& descriptor = *findModuleDescriptor (k, 8, true);
    // The same port name can exist on both sides of a module, so the lookup is limited to the side
    // this chip stands for.
    const auto& ports = outputs ? descriptor.outputs : descriptor.inputs;

    chip.moduleName = getModuleDisplayName (descriptor, labelsStyle);
    // The dim colour remains only if the port is not found; a known port replaces it with its
    // signal colour below.
    chip.colour = palette::dimText;

    const int first = indexOfNamedEntry (ports, utf8 (port));
    if (first >= 0)
    {
        chip.portText = getShortSocketLabel (descriptor, ports[(size_t) first], labelsStyle);
        chip.colour = signalChipColour (ports[(size_t) first].signal);
    }
    else
    {
        // A name the descriptor does not list is shown as it stands, so the chip still has a
        // caption.
        chip.portText = utf8 (port);
    }

    if (port2 != nullptr)
    {
        const int second = indexOfNamedEntry (ports, utf8 (port2));
        // A second port that is unknown or the same as the first adds nothing, which avoids
        // captions such as "L + L".
        if (second >= 0 && second != first)
            chip.portText << " + " << getShortSocketLabel (descriptor, ports[(size_t) second], labelsStyle);
    }

    // The widths include the text insets that paintChip takes off again: 7 on each side of the
    // name and 8 on each side of the port. A name measuring 40.3 is rounded up to 41 and gives 55.
    chip.nameWidth = (int) std::ceil (chipNameFont().getStringWidthFloat (chip.moduleName)) + 14;
    chip.portWidth = (int) std::ceil (chipPortFont().getStringWidthFloat (chip.portText)) + 16;
    return chip;
}

// The name pill at (x, y), the port pill after it on the same line when it fits before `right`, else below.
void placeChip (ModuleHelpPanel::ConnectionButton::EndpointChip& chip, int x, int y, int right)
{
    // Widths are cut to the room before right but stay at least 1. With x 0, name 90 and port 80,
    // a right edge of 200 puts the port at 90 on the same line; a right edge of 150 is less than
    // 170, so it goes to x 0, 28 lower.
    chip.nameArea = { x, y, std::max (std::min (chip.nameWidth, right - x), 1), chipHeight };
    const bool sameLine = right >= x + chip.nameArea.getWidth() + chip.portWidth;
    const int portX = sameLine ? x + chip.nameArea.getWidth() : x;
    const int portY = sameLine ? y : y + chipLineStep;
    chip.portArea = { portX, portY, std::max (std::min (right - portX, chip.portWidth), 1), chipHeight };
}

void paintChip (juce::Graphics& g, const ModuleHelpPanel::ConnectionButton::EndpointChip& chip)
{
    // Equal tops mean that placeChip kept both parts on one line; a single pill then encloses
    // them. Otherwise only the name is outlined and the port pill stands alone below.
    const bool sameLine = chip.nameArea.getY() == chip.portArea.getY();
    const auto pill =
        (sameLine ? chip.nameArea.getUnion (chip.portArea) : chip.nameArea).toFloat().reduced (0.5f);
    const float radius = pill.getHeight() * 0.5f;
    g.setColour (palette::sidePanelBackground.withAlpha ((juce::uint8) 0xA6));
    g.fillRoundedRectangle (pill, radius);
    g.setColour (palette::accent.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (pill, radius, 1.0f);

    const auto nameText = chip.nameArea.withTrimmedLeft (7).withWidth (std::max (chip.nameWidth - 14, 0));
    g.setColour (palette::accent);
    g.setFont (chipNameFont());
    g.drawFittedText (chip.moduleName, nameText, juce::Justification::centred, 1);

    // The port pill is 16 high with 4 above it, which centres it in the chip height of 24.
    const juce::Rectangle<float> portPill ((float) chip.portArea.getX() + 3.0f,
                                           (float) chip.portArea.getY() + 4.0f,
                                           (float) std::max (chip.portWidth - 6, 0), 16.0f);
    g.setColour (chip.colour.withAlpha ((juce::uint8) 0x38));
    g.fillRoundedRectangle (portPill, portPill.getHeight() * 0.5f);

    const juce::Rectangle<int> portText (chip.portArea.getX() + 8, chip.portArea.getY(),
                                         std::max (chip.portWidth - 16, 0), chipHeight);
    g.setColour (palette::brightText.interpolatedWith (chip.colour, 0.52f));
    g.setFont (chipPortFont());
    g.drawFittedText (chip.portText, portText, juce::Justification::centred, 1);
}

juce::TextLayout layoutWrapped (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                juce::Justification justification, int width)
{
    juce::AttributedString attributed (text);
    attributed.setFont (font);
    attributed.setColour (colour);
    attributed.setJustification (justification);
    attributed.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    // Laid out at a width of at least 1, so a collapsed panel still yields a usable layout.
    layout.createLayout (attributed, (float) std::max (width, 1));
    return layout;
}
} // namespace

ModuleHelpPanel::WrappedLabel::WrappedLabel (float fontHeight, juce::Colour textColour, bool bold)
{
    setFont (juce::Font (fontHeight, bold ? juce::Font::bold : juce::Font::plain));
    setColour (juce::Label::textColourId, textColour);
    setJustificationType (juce::Justification::topLeft);
    setInterceptsMouseClicks (false, false);
}

int ModuleHelpPanel::WrappedLabel::heightForWidth (int width)
{
    // Width and text are the whole cache key. Font, colour and justification are not compared, so
    // they belong before the first measurement; a later change shows only after the width or text
    // changes too.
    if (width != layoutWidth || getText() != layoutText)
    {
        layout = layoutWrapped (getText(), getFont(), findColour (juce::Label::textColourId),
                                getJustificationType(), width);
        layoutWidth = width;
        layoutText = getText();
        ++layoutCount;
    }
    return (int) std::ceil (layout.getHeight());
}

void ModuleHelpPanel::WrappedLabel::paint (juce::Graphics& g)
{
    // The last measurement may have been for another width, so the layout is brought in line with
    // the actual bounds before drawing. If it already matches, this costs just the comparison.
    heightForWidth (getWidth());
    layout.draw (g, { 0.0f, 0.0f, (float) getWidth(), layout.getHeight() });
}

// The button's name doubles as the title that layoutForWidth wraps. Chip captions are fixed here,
// so a new label style needs new buttons, which showModuleHelp creates.
ModuleHelpPanel::ConnectionButton::ConnectionButton (const ModuleHelpStep& step, int labelsStyle)
    : juce::Button (utf8 (step.title))
    , connection (step.connection)
    , sourceChip (makeChip (step.connection.sourceKind, true, step.connection.sourcePort,
                            step.connection.sourcePort2, labelsStyle))
    , targetChip (makeChip (step.connection.targetKind, false, step.connection.targetPort,
                            step.connection.targetPort2, labelsStyle))
{
    const juce::String dot (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    // Accessible title that spells out what the chips show, in the form "Title. Module · port to
    // Module · port".
    setTitle (utf8 (step.title) + ". " + sourceChip.moduleName + dot + sourceChip.portText + " to "
              + targetChip.moduleName + dot + targetChip.portText);
    setDescription (utf8 (step.hint)
                    + (connection.wholeVoice ? " Select to preview the complete voice."
                                             : " Select to preview this connection."));
    setTooltip (connection.wholeVoice ? "Preview the complete voice" : "Preview this connection");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Clicking a step leaves keyboard focus where it was, so the panel can go on receiving Escape.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void ModuleHelpPanel::ConnectionButton::layoutForWidth (int width)
{
    // Width alone decides, as title and chips do not change after construction.
    if (width == layoutWidth)
        return;
    layoutWidth = width;
    ++layoutCount;

    const int t = std::max (width - 2 * buttonPadding, 1);
    titleLayout = layoutWrapped (getName(), juce::Font (titleFontHeight, juce::Font::bold),
                                 palette::brightText, juce::Justification::topLeft, t);

    // The order is fixed: the arrow is placed from the source chip's areas, and the target chip
    // from the arrow.
    placeChip (sourceChip, 0, 0, t);
    // The 24 is the gap of 5 before the arrow plus the 19 from the arrow's left edge to the target
    // chip, which is its width of 14 and another 5.
    const int allOnOneLine =
        sourceChip.nameWidth + sourceChip.portWidth + targetChip.nameWidth + targetChip.portWidth + 24;
    // With a width of 272, t is 250. Chips of 90 + 50 and 80 + 60 need 304 with the arrow, so the
    // arrow drops to y 28 and the target starts at x 19 beside it. If the source port had wrapped
    // to y 28, the arrow would go to 56.
    if (t < allOnOneLine)
        arrowArea = { 0, sourceChip.portArea.getY() + chipHeight + 4, arrowWidth, arrowHeight };
    else
        arrowArea = { sourceChip.portArea.getX() + sourceChip.portWidth + 5, 0, arrowWidth, arrowHeight };
    placeChip (targetChip, arrowArea.getX() + 19, arrowArea.getY(), t);
}

int ModuleHelpPanel::ConnectionButton::heightForWidth (int width)
{
    layoutForWidth (width);
    // The 29 is the padding of 11 above and below plus the gap of 7 under the title, matching
    // paintButton. A title of 18 with all chips on one line gives 18 + 0 + 24 + 29 = 71.
    return (int) std::ceil (titleLayout.getHeight()) + targetChip.portArea.getY() + chipHeight + 29;
}

void ModuleHelpPanel::ConnectionButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const bool toggled = getToggleState();
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (actionButtonColour (toggled || isDown, isHighlighted));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (toggled || hasKeyboardFocus (false) ? palette::accent
                 : isHighlighted                     ? palette::dimText
                                                     : palette::outline);
    g.drawRoundedRectangle (area, 6.0f, toggled ? 1.5f : 1.0f);

    // The panel may have measured this button at another width since it was placed, so the layout
    // is refreshed for the real one.
    layoutForWidth (getWidth());
    const int inner = std::max (getHeight() - 2 * buttonPadding, 0);
    const float th = std::min ((float) inner, titleLayout.getHeight());
    titleLayout.draw (g, { (float) buttonPadding, (float) buttonPadding,
                           (float) std::max (getWidth() - 2 * buttonPadding, 0), th });

    // The gap under the title shrinks from 7 towards 0 when the button is too short. At a height
    // of 71, inner is 49, and a title of 18 puts the chips at 11 + 18 + 7 = 36.
    const int chipY = juce::roundToInt ((float) buttonPadding + th + std::min ((float) inner - th, 7.0f));
    juce::Graphics::ScopedSaveState saved (g);
    // Chip and arrow areas are relative to this origin; the saved state restores the old one on
    // return.
    g.setOrigin (buttonPadding, chipY);
    paintChip (g, sourceChip);
    g.setColour (palette::dimText);
    // Half the arrow area's height of 24, so the line runs through the middle of the chips beside
    // it.
    const auto y = (float) arrowArea.getY() + 12.0f;
    g.drawArrow ({ (float) arrowArea.getX() + 1.0f, y, (float) arrowArea.getX() + 13.0f, y }, 1.2f, 5.0f,
                 4.0f);
    paintChip (g, targetChip);
}

void ModuleHelpPanel::ConnectionButton::mouseUp (const juce::MouseEvent& e)
{
    // A drag (the panel scrolls on touch) or a right click only returns the button to rest.
    if (e.mouseWasDraggedSinceMouseDown() || e.mods.isRightButtonDown() || e.mods.isPopupMenu())
    {
        // The base mouseUp is skipped because it would raise the click; the pressed look therefore
        // has to be reset by hand.
        setState (juce::Button::buttonNormal);
        return;
    }
    juce::Button::mouseUp (e);
}
} // namespace nodewharf::ui
