/*
 * Shows and edits the global MPE response: one sensitivity slider per dimension, and a choice of
 * incoming controller for strike and lift. The port holds the values; each edit reads the current
 * response, changes its own field and writes it back, and then saves the settings. A timer reads
 * the port again and updates the controls without notifications, so changes made elsewhere appear
 * here without being written back. Sliders that are being dragged or have the focus are left out
 * of that refresh. A click outside the card and the Escape key both close the panel through the
 * close button.
 */
#include "performance/MpeResponsePanel.h"

#include "engine/midi/MpeSettings.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <optional>

namespace nodewharf::ui
{
namespace
{
const juce::Colour shade = juce::Colours::black.withAlpha ((juce::uint8) 0x66);
const juce::Colour rowText = juce::Colours::white.withAlpha ((juce::uint8) 224);
constexpr float rowFontHeight = 11.5f;
constexpr float headerFontHeight = 10.5f;
constexpr int rowPitch = 48;
constexpr int firstRowY = 83;
constexpr int sliderX = 390;
constexpr int defaultSensitivity = 100;
constexpr int maximumSensitivity = 200;
/** Source box item ids: 1 the native velocity, controller c as c + 2. */
constexpr int nativeVelocityItem = 1;
constexpr int firstController = 2, lastController = 119;

// The position in this list is the dimension's index everywhere in the panel: for its slider, its
// entry in the response's sensitivities, its bit in draggedSliders and its row on the card.
const char* const dimensionNames[] = { "Strike (Velocity)", "Glide (X-Axis)", "Slide (Y-Axis)",
                                       "Press (Z-Axis)", "Lift (Release Velocity)" };
const char* const sourceNames[] = { "Note-on velocity", "Pitch Bend", "CC74", "Channel / Poly Pressure",
                                    "Note-off velocity" };
// These index the two source boxes, not the dimensions; lift is box 1 but sits in the fifth row.
constexpr int strikeBox = 0, liftBox = 1;

/** The number a value box's text starts with, or none when it does not start with one. */
std::optional<double> leadingNumber (const juce::String& text)
{
    // Accepts an optional sign, digits and one decimal point and ignores what follows: "85%" gives
    // 85, ".5" gives 0.5, and "%" or "-" gives none. The scan stops at the terminating null at the
    // latest, since that is neither a digit nor a point.
    const auto trimmed = text.trimStart();
    int end = 0;
    if (trimmed[end] == '+' || trimmed[end] == '-')
        ++end;
    bool digits = false;
    const auto skipDigits = [&]
    {
        for (; juce::CharacterFunctions::isDigit (trimmed[end]); ++end)
            digits = true;
    };
    skipDigits();
    if (trimmed[end] == '.')
        ++end;
    skipDigits();
    if (! digits)
        return std::nullopt;
    return trimmed.substring (0, end).getDoubleValue();
}

int controllerOf (const juce::ComboBox& box)
{
    // The native velocity item, id 1, comes out as -1, and itemOf turns a negative controller back
    // into that item. CC 11 is id 13 in both directions.
    return box.getSelectedId() - firstController;
}

int itemOf (int controller)
{
    return controller < 0 ? nativeVelocityItem : controller + firstController;
}

juce::Font panelFont (juce::Component& component, float height)
{
    return makeLookAndFeelFont (component.getLookAndFeel(), height, juce::Font::plain);
}
} // namespace

MpeResponsePanel::SliderLookAndFeel::SliderLookAndFeel (MpeResponsePanel& owner)
    : panel (owner)
{
}

void MpeResponsePanel::SliderLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                                    juce::TextEditor& editor)
{
    drawValueBoxFrame (g, juce::Rectangle<int> (width, height).toFloat(), editor.hasKeyboardFocus (true));
}

// Left empty because the background fill above already draws the frame.
void MpeResponsePanel::SliderLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void MpeResponsePanel::SliderLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // During editing the text editor draws its own frame and text in this place.
    if (label.isBeingEdited())
        return;
    drawValueBoxFrame (g, label.getLocalBounds().toFloat(), false);
    auto colour = label.findColour (juce::Label::textColourId);
    const auto* parent = label.getParentComponent();
    // The label is dimmed as well when the slider around it is disabled.
    if (! label.isEnabled() || (parent != nullptr && ! parent->isEnabled()))
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    g.setFont (getLabelFont (label));
    g.drawFittedText (label.getText(), { 4, 0, juce::jmax (0, label.getWidth() - 8), label.getHeight() },
                      label.getJustificationType(), 1, 1.0f);
}

juce::Font MpeResponsePanel::SliderLookAndFeel::getLabelFont (juce::Label&)
{
    return panelFont (panel, rowFontHeight);
}

MpeResponsePanel::MpeResponsePanel (EditorPort& editorPort, std::function<void()> onClose)
    : port (editorPort)
{
    setName ("MPE response panel");
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    // Set without a notification, since showing the state must not write it back to the port.
    mpeSwitch.setToggleState (port.getMpeZoneSettings().enabled, juce::dontSendNotification);
    mpeSwitch.onClick = [this] { setProcessorMpeEnabled (port, mpeSwitch.getToggleState()); };
    addAndMakeVisible (mpeSwitch);

    for (int i = 0; i < dimensionCount; ++i)
    {
        auto& slider = sensitivitySliders[(size_t) i];
        slider.setName (juce::String (dimensionNames[i]) + " sensitivity");
        slider.setLookAndFeel (&sliderLookAndFeel);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 58, 24);
        slider.setRange (0.0, maximumSensitivity, 1.0);
        slider.textFromValueFunction = [] (double value)
        { return juce::String (juce::roundToInt (value)) + "%"; };
        // Text that is not a number keeps the value: a typo must not silence a dimension for every instance.
        slider.valueFromTextFunction = [&slider] (const juce::String& text)
        { return leadingNumber (text).value_or (slider.getValue()); };
        slider.setDoubleClickReturnValue (true, defaultSensitivity);
        slider.setColour (juce::Slider::textBoxTextColourId, rowText);
        slider.setColour (juce::Slider::trackColourId, palette::mpeBlue);
        slider.setColour (juce::Slider::thumbColourId, palette::mpeBlue);
        slider.setTooltip ("Global sensitivity. 100% is the original response. Double-click to reset.");
        // The bit marks a drag in progress. It postpones saving to the end of the drag and keeps
        // the timer from pulling the thumb away from the pointer.
        slider.onDragStart = [this, i] { draggedSliders |= 1u << i; };
        slider.onDragEnd = [this, i]
        {
            // Cleared before saving, so the next refresh may update the slider again.
            draggedSliders &= ~(1u << i);
            save();
        };
        slider.onValueChange = [this, i] { storeSensitivity (i); };
        addAndMakeVisible (slider);
    }

    for (int which : { strikeBox, liftBox })
    {
        auto& box = sourceBoxes[(size_t) which];
        box.setName (which == strikeBox ? "Strike MIDI input" : "Lift MIDI input");
        box.addItem (which == strikeBox ? "Note-on velocity" : "Note-off velocity", nativeVelocityItem);
        // Controllers that isAssignableMpeCc rejects are left out, so the ids in the list have
        // gaps; the selection must go by id and not by position.
        for (int c = firstController; c <= lastController; ++c)
            if (isAssignableMpeCc (c))
                box.addItem ("CC " + juce::String (c), c + firstController);
        box.setColour (juce::ComboBox::textColourId, rowText);
        box.setTooltip ("Optional incoming CC, sampled at the note event. Native velocity is used until a CC "
                        "value arrives. Reserved MPE and protocol CCs are unavailable.");
        box.onChange = [this, which] { storeController (which); };
        addAndMakeVisible (box);
    }

    resetButton.setName ("Reset Sensitivities");
    resetButton.onClick = [this] { reset(); };
    addAndMakeVisible (resetButton);

    closeButton.setName ("Close MPE Response");
    closeButton.setTooltip ("Close MPE Response");
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.hoverColour = palette::switchTrackOff;
    closeButton.glyphColours = { palette::mpeCloseGlyph, juce::Colours::white };
    // The other ways to close trigger this button, so the callback is kept in one place.
    closeButton.onClick = std::move (onClose);
    addAndMakeVisible (closeButton);

    // Fills the sliders and boxes before the first timer tick, so the panel doesn't open with
    // default values.
    refreshFromSettings();
    startTimer (timerMilliseconds);
}

MpeResponsePanel::~MpeResponsePanel()
{
    stopTimer();
    // JUCE requires a look and feel to outlive its use by components, so the sliders let go of the
    // panel's own one before the members are destroyed.
    for (auto& slider : sensitivitySliders)
        slider.setLookAndFeel (nullptr);
}

void MpeResponsePanel::refreshFromSettings()
{
    mpeSwitch.setToggleState (port.getMpeZoneSettings().enabled, juce::dontSendNotification);
    const auto response = port.getMpeResponse();
    sourceBoxes[strikeBox].setSelectedId (itemOf (response.strikeCc), juce::dontSendNotification);
    sourceBoxes[liftBox].setSelectedId (itemOf (response.liftCc), juce::dontSendNotification);
    for (int i = 0; i < dimensionCount; ++i)
    {
        auto& slider = sensitivitySliders[(size_t) i];
        // A refresh would overwrite a number that is being typed or a thumb that is being dragged.
        // The slider catches up on the first tick after that ends.
        if (slider.hasKeyboardFocus (true) || (draggedSliders & (1u << i)) != 0)
            continue;
        slider.setValue (response.sensitivities[(size_t) i], juce::dontSendNotification);
    }
}

void MpeResponsePanel::storeSensitivity (int dimension)
{
    // Starts from the port's present response and not from the controls, so a change made
    // elsewhere to another field isn't lost.
    auto response = port.getMpeResponse();
    response.sensitivities[(size_t) dimension] =
        juce::roundToInt (sensitivitySliders[(size_t) dimension].getValue());
    port.setMpeResponse (response);
    // During a drag the value reaches the port at once, but the settings are saved a single time
    // at the end. A change outside a drag has no such end and is saved here.
    if ((draggedSliders & (1u << dimension)) == 0)
        save();
}

void MpeResponsePanel::storeController (int which)
{
    auto response = port.getMpeResponse();
    (which == strikeBox ? response.strikeCc : response.liftCc) = controllerOf (sourceBoxes[(size_t) which]);
    port.setMpeResponse (response);
    save();
}

void MpeResponsePanel::reset()
{
    // Only the sensitivities are reset; the strike and lift controllers stay as chosen.
    auto response = port.getMpeResponse();
    response.sensitivities.fill (defaultSensitivity);
    port.setMpeResponse (response);
    save();
    // Set directly because refreshFromSettings skips a slider that has the focus or is being
    // dragged, which would then still show its old value.
    for (auto& slider : sensitivitySliders)
        slider.setValue (defaultSensitivity, juce::dontSendNotification);
    refreshFromSettings();
}

void MpeResponsePanel::save()
{
    port.saveMpeResponseSettings();
}

juce::Font MpeResponsePanel::makeTitleFont (juce::LookAndFeel& lookAndFeel)
{
    return makeLookAndFeelFont (lookAndFeel, 16.0f, juce::Font::bold);
}

void MpeResponsePanel::mouseDown (const juce::MouseEvent& e)
{
    // Positions outside the card are on the shaded area, so a click there closes the panel.
    if (! card.contains (e.getPosition()))
        closeButton.triggerClick();
}

bool MpeResponsePanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape counts only without modifiers. Other keys return false, so that JUCE can offer them
    // to the parent components.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown()
        || mods.isCommandDown() || mods.isAltDown())
        return false;
    closeButton.triggerClick();
    return true;
}

void MpeResponsePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The card needs 16 pixels of margin on both sides, so at a width of 32 or less nothing would
    // be left for it.
    if (w <= 32 || h <= 0)
        return;

    const int cw = std::min (w - 32, maximumCardWidth);
    const int x = (w - cw) / 2, y = (h - cardHeight) / 2;
    card = { x, y, cw, cardHeight };
    // Rounded up so that the title isn't cut off; the MPE switch is placed from this width and
    // moves along with the font.
    const auto titleWidth =
        (int) std::ceil (makeTitleFont (getLookAndFeel()).getStringWidthFloat ("MPE Response"));
    titleArea = { x + 18, y + 12, titleWidth, 24 };

    mpeSwitch.setBounds (titleArea.getRight() + 6, y + 12, 36, 24);
    resetButton.setBounds (x + cw - 128, y + 12, 80, 24);
    closeButton.setBounds (x + cw - 34, y + 12, 22, 22);

    sourceBoxes[strikeBox].setBounds (x + 200, y + firstRowY, 184, 24);
    // The lift box belongs to the fifth row: 83 + 48 * 4 = 275 below the card's top.
    sourceBoxes[liftBox].setBounds (x + 200, y + firstRowY + rowPitch * 4, 184, 24);
    for (auto& box : sourceBoxes)
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                label->setFont (panelFont (*this, rowFontHeight));
                label->setBorderSize ({});
            }

    for (int i = 0; i < dimensionCount; ++i)
        sensitivitySliders[(size_t) i].setBounds (x + sliderX, y + firstRowY + rowPitch * i, cw - 408, 24);
}

void MpeResponsePanel::paint (juce::Graphics& g)
{
    g.fillAll (shade);
    // Until a layout has set the card, only the shade is drawn.
    if (card.isEmpty())
        return;

    const auto x = card.getX(), y = card.getY(), cw = card.getWidth();
    g.setColour (palette::darkCardFill);
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (palette::mpeCardOutline);
    g.drawRoundedRectangle (card.toFloat(), 8.0f, 1.0f);

    g.setColour (palette::mpeTitle);
    g.setFont (makeTitleFont (getLookAndFeel()));
    g.drawText ("MPE Response", titleArea, juce::Justification::centredLeft, false);

    if (cw > 2)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRect (x + 1, y + 47, cw - 2, 1);
    }

    g.setColour (palette::mpeHeader);
    g.setFont (panelFont (*this, headerFontHeight));
    g.drawText ("DIMENSION", x + 18, y + 53, 180, 24, juce::Justification::centredLeft, false);
    g.drawText ("MIDI INPUT", x + 206, y + 53, 180, 24, juce::Justification::centredLeft, false);
    g.drawText ("SENSITIVITY", x + 398, y + 53, 180, 24, juce::Justification::centredLeft, false);

    g.setFont (panelFont (*this, rowFontHeight));
    for (int i = 0; i < dimensionCount; ++i)
    {
        const int rowY = y + firstRowY + rowPitch * i;
        // Stripes rows 0, 2 and 4. A stripe starts 7 above the row and is 38 high, which leaves 7
        // above and below the 24 pixel controls.
        if (i % 2 == 0)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 6));
            g.fillRoundedRectangle (juce::Rectangle<int> (x + 10, rowY - 7, cw - 20, 38).toFloat(), 4.0f);
        }
        g.setColour (rowText);
        g.drawText (dimensionNames[i], x + 18, rowY, 180, 24, juce::Justification::centredLeft, false);
        // The first and last rows have a source box in this column, so the fixed source text is
        // drawn just for the three between them.
        if (i != 0 && i != dimensionCount - 1)
            g.drawText (sourceNames[i], x + 206, rowY, 178, 24, juce::Justification::centredLeft, false);
    }
}

void MpeResponsePanel::timerCallback()
{
    // Polling is how changes made outside the panel reach its controls; a hidden panel skips the
    // work.
    if (isVisible())
        refreshFromSettings();
}
} // namespace nodewharf::ui
