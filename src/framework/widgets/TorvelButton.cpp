/*
 * Turns presses, wheel moves and menu choices into toggle states, parameter changes and action
 * messages. A primary press goes on to the JUCE button and may raise the linked parameter to 1;
 * the release lowers it again in a later message. A secondary press builds the context menu from
 * the lock and learn state and shows it without blocking, and the choice comes back to
 * `handleMenuResult`. The lock is drawn by a badge that is a sibling of the button when there is a
 * parent, so the button passes its own visibility on to it.
 */
#include "framework/widgets/TorvelButton.h"

#include <framework/resources/BinaryData.h>

namespace torvel
{
namespace
{
constexpr int badgeSize = 13;
constexpr int placedSize = 50;
constexpr int attachedY = 12;
constexpr int titleLength = 50;
/** How long a plain press keeps showing the pressed image after the release. */
constexpr int releaseShowMs = 80;
constexpr float wheelThreshold = 0.01f;

// Black parts of the drawing take `colour`. Data that gives no drawable returns null, which leaves
// the menu entry without an icon.
std::unique_ptr<juce::Drawable> padlockIcon (const char* data, int size, juce::Colour colour)
{
    auto icon = juce::Drawable::createFromImageData (data, (size_t) size);
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, colour);
    return icon;
}
} // namespace

TorvelButton::TorvelButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    badge.setImagePlacement (juce::RectanglePlacement::centred);
    badge.setInterceptsMouseClicks (false, false);
    badge.setAlwaysOnTop (true);
    badge.setVisible (false);
}

TorvelButton::~TorvelButton()
{
    stopTimer();
}

void TorvelButton::setImages (const juce::Image& normal, const juce::Image& pressed, int x, int y)
{
    setBounds (x, y, placedSize, placedSize);
    // The second flag lets the images scale with the button; `setScaleFactor` relies on it, as it
    // changes nothing but the size.
    juce::ImageButton::setImages (true, true, true, normal, 1.0f, {}, {}, 1.0f, {}, pressed, 1.0f, {});
    setTriggeredOnMouseDown (true);
    imageWidth = normal.getWidth();
    imageHeight = normal.getHeight();
    if (normal.isValid())
        setSize (imageWidth, imageHeight);
}

void TorvelButton::attachParameter (juce::AudioProcessorParameter* linked, const juce::Image& normal,
                                    const juce::Image& pressed, int x)
{
    setImages (normal, pressed, x, attachedY);
    setClickingTogglesState (true);
    parameter = linked;
    if (parameter != nullptr)
    {
        // The badge is placed from the button's position, so this has to follow `setImages`.
        setBadgeEnabled (true);
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (parameter->getName (titleLength));
    }
    // `setImages` went back to the full image size, so the remembered factor is applied again.
    setScaleFactor (imageScale);
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

void TorvelButton::setScaleFactor (int factor)
{
    imageScale = factor >= 1 && factor <= 3 ? factor : 1;
    // Divides the stored image size, not the current one, so repeated calls do not shrink the
    // button further. The division drops fractions: 75 x 40 at factor 2 gives 37 x 20.
    setSize (imageWidth / imageScale, imageHeight / imageScale);
}

void TorvelButton::setBadgeEnabled (bool enabled)
{
    parameterLockEnabled = enabled;
    if (! enabled)
    {
        // This flag alone cannot bring the badge back, since `visibilityChanged` also asks for the
        // lock feature.
        locked = true;
        badge.setVisible (false);
        return;
    }

    // A sibling's bounds are in the parent's coordinates: a button at (100, 12) gets its badge at
    // (102, 14). They are worked out only in this method, so the button needs its parent and place
    // beforehand.
    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (badge);
        badge.setBounds (getX() + 2, getY() + 2, badgeSize, badgeSize);
    }
    else
    {
        addChildComponent (badge);
        badge.setBounds (2, 2, badgeSize, badgeSize);
    }
    const auto padlock = juce::ImageCache::getFromMemory (BinaryData::lock_png, BinaryData::lock_pngSize);
    if (padlock != badge.getImage())
        badge.setImage (padlock);
}

void TorvelButton::setBadgeVisible (bool shouldLock)
{
    locked = parameterLockEnabled ? shouldLock : true;
    if (! parameterLockEnabled)
        return;
    badge.setVisible (shouldLock);
    badge.toFront (false);
    // The badge was just shown or hidden without regard to the button; this hides it again if the
    // button itself is hidden.
    visibilityChanged();
}

// A sibling badge does not vanish with the button, so its visibility is derived again from all
// three conditions.
void TorvelButton::visibilityChanged()
{
    badge.setVisible (isVisible() && parameterLockEnabled && locked);
}

void TorvelButton::lookAndFeelChanged()
{
    juce::ImageButton::lookAndFeelChanged();
    // A menu is no component and inherits no look-and-feel, so a change is handed to it here.
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

// Only records the owner's report and sends no message; the next menu built shows it.
void TorvelButton::setLearnState (LearnState state, int controller)
{
    learnState = state;
    learnedController = controller;
}

juce::PopupMenu TorvelButton::makeLockEntries()
{
    juce::PopupMenu entries;
    const auto colour = findColour (juce::Label::textColourId);
    // Just one of the two entries is offered, so the id that comes back already tells the wanted
    // state.
    if (locked)
        entries.addItem (unlockItem, "Unlock", true, false,
                         padlockIcon (BinaryData::locksolid_svg, BinaryData::locksolid_svgSize, colour));
    else
        entries.addItem (lockItem, "Lock", true, false,
                         padlockIcon (BinaryData::unlocksolid_svg, BinaryData::unlocksolid_svgSize, colour));
    entries.addSeparator();
    entries.addItem (lockAllItem, "Lock All");
    entries.addItem (unlockAllItem, "Unlock All");
    return entries;
}

juce::PopupMenu TorvelButton::makeLearnEntries() const
{
    juce::PopupMenu entries;
    switch (learnState)
    {
        case learnIdle:
            entries.addItem (learnItem, "Learn...");
            break;
        case learning:
            // Disabled, so it only shows the status; the entry after it is the one to choose.
            entries.addItem (learnItem, "Learning...", false);
            entries.addItem (stopLearningItem, "Stop Learning");
            break;
        case learned:
            entries.addItem (removeLearnedItem, "Remove CC(" + juce::String (learnedController) + ")");
            break;
    }
    return entries;
}

const juce::PopupMenu& TorvelButton::buildContextMenu()
{
    contextMenu.clear();
    if (! midiLearnEnabled)
    {
        contextMenu = makeLockEntries();
        // The assignment above also replaced the menu's look-and-feel with that of the new
        // entries, so it is set again.
        contextMenu.setLookAndFeel (&getLookAndFeel());
        return contextMenu;
    }
    if (parameterLockEnabled)
    {
        contextMenu.addSubMenu ("Parameter Lock", makeLockEntries());
        contextMenu.addSeparator();
    }
    contextMenu.addSubMenu ("MIDI Learn", makeLearnEntries());
    contextMenu.addSeparator();
    return contextMenu;
}

// State changes come before the message, so a listener that asks the button gets the new state.
// "Lock All" and "Unlock All" leave this button's own lock as it is and only send their message.
void TorvelButton::handleMenuResult (int result)
{
    switch (result)
    {
        case lockItem:
        case unlockItem:
            setBadgeVisible (result == lockItem);
            sendActionMessage ("LockParameterUpdate");
            break;
        case lockAllItem:
            sendActionMessage ("LockParameterAll");
            break;
        case unlockAllItem:
            sendActionMessage ("unLockParameterAll");
            break;
        case learnItem:
            learnState = learning;
            sendActionMessage ("midiLearning");
            break;
        case stopLearningItem:
            learnState = learnIdle;
            sendActionMessage ("midiLearnCancel");
            break;
        case removeLearnedItem:
            learnState = learnIdle;
            learnRemoved = true;
            sendActionMessage ("removeMidiLearned");
            break;
        default:
            break;
    }
}

// The gesture calls tell the host where the touch starts and ends, which it needs to record
// automation. `value` is normalised, 0 to 1.
void TorvelButton::setLinkedParameter (float value)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

bool TorvelButton::isSecondary (const juce::ModifierKeys& modifiers) const
{
    // Swapped: the right button is the primary one, any other press the secondary one.
    if (swapMouseButtons)
        return ! modifiers.isRightButtonDown();
    return modifiers.isRightButtonDown() || modifiers.isCtrlDown();
}

void TorvelButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isSecondary (e.mods))
    {
        // A button that does not toggle shows its pressed image from the press until shortly after release.
        if (! getClickingTogglesState())
            setToggleState (true, juce::dontSendNotification);
        if (momentaryParameter)
        {
            setToggleState (true, juce::dontSendNotification);
            setLinkedParameter (1.0f);
        }
        // After `setImages` the base class clicks within this call, so listeners find the pressed
        // state and the parameter already set.
        juce::ImageButton::mouseDown (e);
        return;
    }
    if (! parameterLockEnabled && ! midiLearnEnabled)
        return;

    buildContextMenu();
    auto* target = menuOnGrandparent && getParentComponent() != nullptr
                           && getParentComponent()->getParentComponent() != nullptr
                       ? getParentComponent()->getParentComponent()
                       : static_cast<juce::Component*> (this);
    const auto at = juce::Desktop::getMousePosition();
    // `withTargetComponent` also sets the target area to that component's bounds, so the mouse
    // position has to come after it.
    contextMenu.showMenuAsync (juce::PopupMenu::Options()
                                   .withTargetComponent (target)
                                   .withTargetScreenArea ({ at.x, at.y, 0, 0 })
                                   .withStandardItemHeight (24),
                               [safeThis = juce::Component::SafePointer<TorvelButton> (this)] (int result)
                               {
                                   // The button may be deleted while the menu is open; the choice
                                   // is then dropped.
                                   if (safeThis != nullptr)
                                       safeThis->handleMenuResult (result);
                               });
}

void TorvelButton::mouseUp (const juce::MouseEvent& e)
{
    // The release reads the buttons as the press did, so a swapped primary press also ends its momentary hold.
    if (! isSecondary (e.mods))
    {
        if (! getClickingTogglesState())
            startTimer (releaseShowMs);
        // Posted, so that the base class finishes the release below before the state and the
        // parameter fall back.
        if (momentaryParameter)
            juce::MessageManager::callAsync (
                [safeThis = juce::Component::SafePointer<TorvelButton> (this)]
                {
                    if (safeThis == nullptr)
                        return;
                    // Notifies, unlike the timer's quiet reset: if this runs first, listeners hear
                    // of the release.
                    safeThis->setToggleState (false, juce::sendNotification);
                    safeThis->setLinkedParameter (0.0f);
                });
    }
    juce::ImageButton::mouseUp (e);
}

// The first match wins: `deltaY` 0.2 with `deltaX` 0.5 switches on. Deltas within 0.01 of zero do
// nothing, and a state already set is not announced again. The base class is not called, so the
// parents do not get the wheel move.
void TorvelButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > wheelThreshold || wheel.deltaX < -wheelThreshold)
        setToggleState (true, juce::sendNotification);
    else if (wheel.deltaY < -wheelThreshold || wheel.deltaX > wheelThreshold)
        setToggleState (false, juce::sendNotification);
}

// Runs once per release and stays silent, because the click was already sent on the press.
void TorvelButton::timerCallback()
{
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}
} // namespace torvel
