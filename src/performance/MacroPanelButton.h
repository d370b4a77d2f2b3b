#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** The small buttons of the macro panel, its macro strips, target rows and value-list picker. A button shows
    its focus highlight only after the keyboard brought the focus (Tab) or a Return click, never after a
    mouse press. Message thread. */
template <typename ButtonType>
class MacroPanelButton : public ButtonType
{
public:
    using ButtonType::ButtonType;

    /** Set by a Tab focus or a Return key, cleared by a mouse press; see `isFocusHighlighted`. */
    bool focusVisible = false;

    /** Draw the focus look: the keyboard brought the focus and the button still holds it. */
    bool isFocusHighlighted() const { return focusVisible && this->hasKeyboardFocus (false); }

    void mouseDown (const juce::MouseEvent& event) override
    {
        focusVisible = false;
        this->repaint();
        ButtonType::mouseDown (event);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::returnKey)
            return false;
        focusVisible = true;
        this->repaint();
        auto* parent = this->getParentComponent();
        if (! this->isEnabled() || (parent != nullptr && ! parent->isEnabled()))
            return false;
        this->triggerClick();
        return true;
    }

protected:
    void focusGained (juce::Component::FocusChangeType cause) override
    {
        if (cause != juce::Component::focusChangedDirectly)
            focusVisible = cause == juce::Component::focusChangedByTabKey;
        ButtonType::focusGained (cause);
        this->repaint();
    }
};
} // namespace nodewharf
