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
        setBadgeEnabled (true);
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (parameter->getName (titleLength));
    }
    setScaleFactor (imageScale);
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

void TorvelButton::setScaleFactor (int factor)
{
    imageScale = factor >= 1 && factor <= 3 ? factor : 1;
    setSize (imageWidth / imageScale, imageHeight / imageScale);
}

void TorvelButton::setBadgeEnabled (bool enabled)
{
    parameterLockEnabled = enabled;
    if (! enabled)
    {
        locked = true;
        badge.setVisible (false);
        return;
    }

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
    visibilityChanged();
}

void TorvelButton::visibilityChanged()
{
    badge.setVisible (isVisible() && parameterLockEnabled && locked);
}

void TorvelButton::lookAndFeelChanged()
{
    juce::ImageButton::lookAndFeelChanged();
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

const juce::PopupMenu& TorvelButton::buildContextMenu()
{
    contextMenu.clear();
    const auto colour = findColour (juce::Label::textColourId);
    if (locked)
        contextMenu.addItem (unlockItem, "Unlock", true, false,
                             padlockIcon (BinaryData::locksolid_svg, BinaryData::locksolid_svgSize, colour));
    else
        contextMenu.addItem (
            lockItem, "Lock", true, false,
            padlockIcon (BinaryData::unlocksolid_svg, BinaryData::unlocksolid_svgSize, colour));
    contextMenu.addSeparator();
    contextMenu.addItem (lockAllItem, "Lock All");
    contextMenu.addItem (unlockAllItem, "Unlock All");
    return contextMenu;
}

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
        default:
            break;
    }
}

bool TorvelButton::isSecondaryPress (const juce::ModifierKeys& modifiers)
{
    return modifiers.isRightButtonDown() || modifiers.isCtrlDown();
}

void TorvelButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isSecondaryPress (e.mods))
    {
        // A button that does not toggle shows its pressed image from the press until shortly after release.
        if (! getClickingTogglesState())
            setToggleState (true, juce::dontSendNotification);
        juce::ImageButton::mouseDown (e);
        return;
    }
    if (! parameterLockEnabled)
        return;

    buildContextMenu();
    const auto at = juce::Desktop::getMousePosition();
    contextMenu.showMenuAsync (juce::PopupMenu::Options()
                                   .withTargetComponent (this)
                                   .withTargetScreenArea ({ at.x, at.y, 0, 0 })
                                   .withStandardItemHeight (24),
                               [safeThis = juce::Component::SafePointer<TorvelButton> (this)] (int result)
                               {
                                   if (safeThis != nullptr)
                                       safeThis->handleMenuResult (result);
                               });
}

void TorvelButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isSecondaryPress (e.mods) && ! getClickingTogglesState())
        startTimer (releaseShowMs);
    juce::ImageButton::mouseUp (e);
}

void TorvelButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > wheelThreshold || wheel.deltaX < -wheelThreshold)
        setToggleState (true, juce::sendNotification);
    else if (wheel.deltaY < -wheelThreshold || wheel.deltaX > wheelThreshold)
        setToggleState (false, juce::sendNotification);
}

void TorvelButton::timerCallback()
{
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}
} // namespace torvel
