#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** The look of the message boxes: JUCE's, with the icon drawn inside the box's left column. JUCE's own
    drawing makes the icon larger than that column and starts it above and left of the box, where the box
    cuts it off. Message thread. */
class MessageBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    /** The width JUCE's alert window leaves for the icon at the box's left, in pixels. */
    static constexpr int iconColumnWidth = 80;
    /** Where the icon goes in a box of `size`: a square of at most 48 in the icon column, level with the
        title, clear of the box's edges and of its buttons. Empty when the box is too small for one. */
    static juce::Rectangle<int> iconBounds (juce::Rectangle<int> box, int buttonHeight);
};

/** A message box: JUCE's alert window with the look above, which it shares with every other box. It opens
    centred over the window its associated component belongs to (the active window without one), where the
    X server shows that window: JUCE centres it on the component where JUCE believes it is, which lags behind
    a window manager's move of a window it just framed, and puts the box of a component without a window
    near the screen's corner. Message thread. */
class MessageBoxWindow : public juce::AlertWindow
{
public:
    MessageBoxWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                      juce::Component* associatedComponent);
    ~MessageBoxWindow() override;

    void setVisible (bool shouldBeVisible) override;

private:
    void placeOverWindow();

    juce::SharedResourcePointer<MessageBoxLookAndFeel> look;
    juce::Component::SafePointer<juce::Component> owner;
};
} // namespace nodewharf::ui
