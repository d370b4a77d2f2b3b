#pragma once

#include "framework/widgets/TorvelBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The about box: a light rounded panel centred in its owner's area with the maker's logo, the product name,
    the version, the credits and a footer notice. Clicking the logo again and again brings up a speech
    bubble; clicking elsewhere closes the window. The owner lays it over its area and calls `show`.
    Message thread. */
class AboutWindow : public juce::Component
{
public:
    /** The panel's width. */
    static constexpr int panelWidth = 240;

    struct CreditLine
    {
        juce::String role;
        juce::StringArray names;
    };

    AboutWindow();
    ~AboutWindow() override;

    void addCreditLine (const juce::String& role, const juce::StringArray& names);
    /** The panel's height for the current credits. */
    int getContentHeight() const;
    void refreshLogo();

    /** Lays out, fades in, resets the close counter and the bubble's text, and hides the bubble. */
    void show();
    /** Fades out over 300 ms and hides, unless already transparent. */
    void close();

    /** The panel's bounds, as last laid out. */
    juce::Rectangle<int> getPanelBounds() const noexcept
    {
        return { panelX, panelY, panelWidth, panelHeight };
    }
    TorvelBubble& getBubble() noexcept { return bubble; }
    const juce::Label& getFooterLabel() const noexcept { return footerLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onLogoClicked();

    std::unique_ptr<juce::Drawable> logo;
    juce::Label titleLabel, versionLabel, footerLabel;
    TorvelBubble bubble { 0.99f };
    juce::ComponentAnimator animator;
    std::vector<CreditLine> credits;
    juce::OwnedArray<juce::Label> creditLabels;
    int panelHeight = 0, panelX = 0, panelY = 0;
    int clickCount = 0, clicksToClose = 1, logoClicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
} // namespace torvel
