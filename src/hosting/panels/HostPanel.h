#pragma once

#include "framework/widgets/PresetBrowserCloseButton.h"
#include "hosting/panels/HostPanelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** The frame of a Host module's panels: a translucent backdrop over the whole parent and, centred on it, a
    card with the Host icon, a title and subtitle, a close button, an optional header accessory, one content
    component and a resize grip. Closed by hiding. Message thread. */
class HostPanel : public juce::Component
{
public:
    HostPanel (juce::String title, juce::String subtitle);
    ~HostPanel() override;

    /** Replaces the content (not owned); below `minimumSize` the content shrinks as a picture. A null
        component only removes the previous one. */
    void setContent (juce::Component* component, juce::Point<int> minimumSize);
    /** A component (not owned) placed in the header left of the close button; the subclass adds it. */
    void setHeaderAccessory (juce::Component* component, juce::Point<int> size);
    void setPreferredSize (juce::Point<int> size) { preferredSize = size; }
    juce::Point<int> getPreferredSize() const noexcept { return preferredSize; }

    /** Hides the panel and hands the keyboard focus to a showing parent. */
    void closePanel();

    juce::Rectangle<float> getCardBounds() const noexcept { return card; }
    juce::Rectangle<float> getGripBounds() const noexcept { return grip; }
    juce::Button& getCloseButton() noexcept { return closeButton; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    void fillParent();
    void paintCardShadow (juce::Graphics& g);

    HostPanelLookAndFeel lookAndFeel;
    juce::String title, subtitle;
    torvel::PresetBrowserCloseButton closeButton;
    juce::Component* content = nullptr;
    juce::Component::SafePointer<juce::Component> headerAccessory;
    juce::Point<int> preferredSize { 1080, 680 };
    juce::Point<int> contentMinimumSize;
    juce::Point<int> accessorySize;
    juce::Rectangle<float> card, grip;
    /** The card's shadow, drawn for `shadowCard`: the card in the image's pixels. */
    juce::Image shadowImage;
    juce::Rectangle<float> shadowCard;
    juce::Point<float> dragStartSize;
    bool resizing = false;
};
} // namespace nodewharf
