#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvel
{
/** The framework's look-and-feel: its colour table, the embedded Open Sans typefaces, a fallback typeface for
    Japanese, Korean and Chinese label text, and its own drawing of pop-up menus, buttons, toggle buttons,
    combo boxes, tooltips and the window's corner resizer. One rule is keyed on a component name: the label
    named "pluginName" (the product name in the top bar). Message thread. */
class TorvelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Sets the colour table and asks for the system's own alert windows (on Linux JUCE draws its own). */
    TorvelLookAndFeel();
    ~TorvelLookAndFeel() override;

    /** Darkening of the highlighted menu item's fill. */
    float menuHighlightDarkening = 0.06f;
    /** Alpha of the menu body and of the highlighted item's fill; also the horizontal scale of shortcut
        texts. */
    float menuOpacity = 1.0f;
    /** Added to the vertical position of the tick dot of ticked menu items. */
    float tickOffsetY = 0.0f;

    /** The tooltip text centred in the menu font and `colour`, with balanced lines at most 400 wide. */
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    // scroll bars
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;

    // look-and-feel
    /** The embedded typefaces for the default sans-serif name and for "TorvelKnob" (bold only when the style
        is exactly bold); the system's for any other name. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    // pop-up menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    int getDefaultMenuBarHeight() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    // combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    /** 16 for the preset box ("presetBox"), 14 for any other. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // labels
    juce::Font getLabelFont (juce::Label&) override;

    // sliders
    juce::Font getSliderPopupFont (juce::Slider&) override;

    // resizable windows
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    // tooltips
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    /** The embedded corner grip, parsed at its first drawing. */
    std::unique_ptr<juce::Drawable> cornerGlyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelLookAndFeel)
};
} // namespace torvel
