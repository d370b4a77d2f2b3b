#pragma once

#include "standalone/TorvelStandalonePluginHolder.h"

namespace torvel
{
/** The standalone program's only top-level window: it owns the plug-in holder, shows the processor's editor,
    offers the "Options" menu (audio settings and state files), remembers its position and asks the
    application to quit when closed. It uses the native title bar, which has no room for the Options button:
    the editor's settings menu carries the same menu. Message thread. */
class TorvelStandaloneFilterWindow : public juce::DocumentWindow, private juce::Button::Listener
{
public:
    /** Settings keys of the window: its own last top-left screen position (never full screen's); -100
        counts as none. */
    static constexpr const char* windowXKey = "windowX";
    static constexpr const char* windowYKey = "windowY";
    static constexpr int noPosition = -100;

    /** Menu item ids of the Options menu. */
    enum MenuItem
    {
        audioSettingsItem = 1,
        saveStateItem,
        loadStateItem,
        resetItem
    };

    /** Creates the holder (the processor and the audio device) and the content, then places the window at
        its stored position, pulled onto a display's work area, or centres it there; once the window manager
        has framed it, the window is made smaller where its whole frame, title bar included, would not fit
        the work area, and the frame is pulled onto it. */
    TorvelStandaloneFilterWindow (
        const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settingsToUse,
        bool takeOwnershipOfSettings, const juce::String& preferredDefaultDeviceName = {},
        const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup = nullptr,
        const juce::Array<TorvelStandalonePluginHolder::PluginInOuts>& channels = {});
    /** Stores the window's own position, stops playing, deletes the content and then the holder. */
    ~TorvelStandaloneFilterWindow() override;

    void resized() override;
    /** Keeps the window's own position, the one out of full screen and not minimised. */
    void moved() override;
    /** A new native window with the native title bar (leaving full screen makes one) keeps its content
        where the window was, not a frame lower. */
    void parentHierarchyChanged() override;
    /** Hands the editor the keys that reach the window itself while no part of the editor has the focus. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Stores the processor state, then asks the application to quit. */
    void closeButtonPressed() override;

    virtual TorvelStandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }
    juce::AudioProcessor* getAudioProcessor() const noexcept { return pluginHolder->processor.get(); }

    /** Replaces the processor by a new default one and forgets the stored state. */
    void resetToDefaultState();
    /** What a chosen item of the Options menu does; other ids (0: dismissed) do nothing. */
    void handleMenuResult (int result);
    /** The Options menu, each item with its id and an action that runs `handleMenuResult` later (so a reset
        may delete the editor that offered it) and not once the window is gone: the Options button's menu
        and the editor's settings page "Options", since the button shows only in a drawn title bar. */
    juce::PopupMenu createOptionsMenu();

    juce::TextButton& getOptionsButton() noexcept { return optionsButton; }

    /** Where a window of `size` goes for a stored position (`std::nullopt`: none stored): onto the work area
        of the display that holds it, else centred on the primary display's. */
    static juce::Point<int> placementFor (std::optional<juce::Point<int>> stored, juce::Point<int> size);

private:
    class MainContentComponent;

    /** Applies the editor's constrainer to the content inside the window's frame. */
    class DecoratorConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit DecoratorConstrainer (TorvelStandaloneFilterWindow& window)
            : owner (window)
        {
        }

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

        MainContentComponent* contentComponent = nullptr;

    private:
        TorvelStandaloneFilterWindow& owner;
    };

    void buttonClicked (juce::Button*) override;
    void updateContent();

    std::unique_ptr<TorvelStandalonePluginHolder> pluginHolder;
    juce::TextButton optionsButton { "Options" };
    DecoratorConstrainer decoratorConstrainer { *this };
    std::unique_ptr<NativeFramePlacement> placement;
    /** Where the window last was while neither full screen nor minimised: what the settings keep. */
    juce::Point<int> ownPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelStandaloneFilterWindow)
};
} // namespace torvel
