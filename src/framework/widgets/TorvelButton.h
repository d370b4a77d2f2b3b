#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The framework's image button of the top bar: a normal and a pressed image drawn at a fraction of their
    size (the pressed one while held down, while toggled on, and for 80 ms after a plain press of a button
    that does not toggle). It clicks on the press, toggles with the mouse wheel, can be linked to a host
    parameter, and offers optional features, all off at first: a parameter lock (a padlock badge over its
    top-left corner), MIDI-learn entries, a momentary mode that holds the linked parameter at 1 while pressed,
    swapped mouse buttons and a menu anchored on its grandparent. The lock and learn entries form a context
    menu (right button or Ctrl) whose choices go out as action messages. The pointing-hand cursor; no name;
    it never takes keys, so they reach its parents. Message thread. */
class TorvelButton : public juce::ImageButton, public juce::ActionBroadcaster, private juce::Timer
{
public:
    /** Menu item ids of the lock menu. */
    enum MenuItem
    {
        lockItem = 1,
        unlockItem = 2,
        lockAllItem = 3,
        unlockAllItem = 4,
        learnItem = 5,
        stopLearningItem = 6,
        removeLearnedItem = 7
    };
    /** Where MIDI learn stands. */
    enum LearnState
    {
        learnIdle = 0,
        learning = 1,
        learned = 2
    };

    TorvelButton();
    ~TorvelButton() override;

    /** Places the button at (x, y) as 50 x 50, sets both images (the normal one also shows while hovered),
        clicks on the press, and takes the normal image's size when it is valid, remembered for
        `setScaleFactor`. */
    void setImages (const juce::Image& normal, const juce::Image& pressed, int x, int y);

    /** `setImages` at (x, 12), then a toggle button linked to `parameter` (not owned; may be null): the lock
        feature on, toggled on while the value is above 0.5 (without notification) and titled with the
        parameter's name cut to 50 characters; then sized by the scale factor. */
    void attachParameter (juce::AudioProcessorParameter* parameter, const juce::Image& normal,
                          const juce::Image& pressed, int x);
    /** The linked parameter, or null. */
    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }

    /** Sizes the button to the remembered image size divided by `factor` (1..3; anything else counts as 1),
        keeping its position. Images are stored at twice their drawn size, so the top bar passes 2. */
    void setScaleFactor (int factor);
    int getScaleFactor() const noexcept { return imageScale; }

    /** The lock feature on or off. On: the 13 x 13 padlock badge goes, hidden, into the button's parent at
        (x + 2, y + 2), or into the button at (2, 2) without a parent, ignoring clicks and on top. Off: the
        badge hides and the button counts as locked. */
    void setBadgeEnabled (bool enabled);
    /** With the lock feature on, locks or unlocks (showing or hiding the badge); off, the button stays
        locked. */
    void setBadgeVisible (bool locked);
    bool isBadgeEnabled() const noexcept { return parameterLockEnabled; }
    bool isLocked() const noexcept { return locked; }
    /** The padlock, wherever it was added; visible only while the button is and it is locked. */
    const juce::ImageComponent& getBadge() const noexcept { return badge; }

    /** The context menu offers "Learn...", "Stop Learning" or "Remove CC(n)" by the learn state. */
    void setMidiLearnEnabled (bool enabled) { midiLearnEnabled = enabled; }
    /** The owner's word on MIDI learn: idle, learning, or learned to `controller` (shown by the remove
        entry). */
    void setLearnState (LearnState state, int controller = -1);
    LearnState getLearnState() const noexcept { return learnState; }
    /** Set once the user chose to remove the learned controller. */
    bool wasLearnRemoved() const noexcept { return learnRemoved; }
    /** While pressed the linked parameter is held at 1, and set back to 0 on the release. */
    void setMomentaryParameter (bool momentary) { momentaryParameter = momentary; }
    /** The right button acts as the primary one and the left as the secondary one. */
    void setSwapMouseButtons (bool swap) { swapMouseButtons = swap; }
    /** The context menu shows with the button's grandparent as its target component. */
    void setMenuOnGrandparent (bool onGrandparent) { menuOnGrandparent = onGrandparent; }

    /** Refills and returns the context menu: the lock entries ("Lock" or "Unlock" with its padlock icon, a
        separator, "Lock All", "Unlock All"); with MIDI learn on, a "Parameter Lock" sub-menu of them (when the
        lock is on too), a separator, a "MIDI Learn" sub-menu of the learn entries and a separator. */
    const juce::PopupMenu& buildContextMenu();
    /** Applies a menu choice and sends its action message: 1 and 2 lock and unlock ("LockParameterUpdate"),
        3 "LockParameterAll", 4 "unLockParameterAll", 5 "midiLearning", 6 "midiLearnCancel", 7
        "removeMidiLearned"; 0 and anything else do nothing. */
    void handleMenuResult (int result);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    void timerCallback() override;
    bool isSecondary (const juce::ModifierKeys& modifiers) const;
    void setLinkedParameter (float value);
    juce::PopupMenu makeLockEntries();
    juce::PopupMenu makeLearnEntries() const;

    int imageScale = 1;
    int imageWidth = 1, imageHeight = 1;
    bool midiLearnEnabled = false;
    LearnState learnState = learnIdle;
    bool learnRemoved = false;
    int learnedController = -1;
    bool momentaryParameter = false;
    juce::ImageComponent badge;
    juce::PopupMenu contextMenu;
    bool parameterLockEnabled = false;
    bool locked = false;
    bool menuOnGrandparent = false;
    bool swapMouseButtons = false;
    juce::AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelButton)
};
} // namespace torvel
