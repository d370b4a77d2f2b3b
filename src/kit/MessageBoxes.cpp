#include "kit/MessageBoxes.h"

#include "framework/platform/ShownWindowBounds.h"
#include "kit/widgets/MessageBoxWindow.h"

namespace nodewharf::ui
{
namespace
{
constexpr int okResult = 1, cancelResult = 0;

/** Where JUCE's alert windows keep clear of the screen's edges. */
constexpr int screenMargin = 12;

/** Centres the box over the window `owner` belongs to, where the server shows that window: JUCE would centre
    it on the owner where JUCE believes it is, which lags behind the window manager's moves of a window it
    just framed, and puts a box of an owner without a window near the screen's corner. An owner without a
    window shown gets the active window. */
void placeOverWindow (MessageBoxWindow& box, juce::Component* owner)
{
    auto* window = owner != nullptr && owner->getPeer() != nullptr
                       ? owner
                       : juce::TopLevelWindow::getActiveTopLevelWindow();
    const auto shown = window != nullptr ? torvel::shownWindowBounds (*window) : std::nullopt;
    const auto* screen =
        shown ? juce::Desktop::getInstance().getDisplays().getDisplayForPoint (shown->getCentre()) : nullptr;
    if (screen == nullptr)
        return;
    // The box's own units: JUCE draws it at its owner's scale.
    const auto scale =
        owner != nullptr ? juce::Component::getApproximateScaleFactorForComponent (owner) : 1.0f;
    box.setBounds (
        box.getBounds()
            .withCentre ((shown->getCentre().toFloat() / scale).roundToInt())
            .constrainedWithin ((screen->userArea.toFloat() / scale).toNearestInt().reduced (screenMargin)));
}

/** Opens the box as JUCE's own message boxes do; it deletes itself once answered. */
void showBox (std::unique_ptr<MessageBoxWindow> box, juce::Component* owner,
              std::function<void (int)> onAnswer)
{
    placeOverWindow (*box, owner);
    box.release()->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onAnswer)), true);
}
} // namespace

void showMessageBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                          std::function<void (int)> callback)
{
    auto box =
        std::make_unique<MessageBoxWindow> (title, message, juce::MessageBoxIconType::WarningIcon, owner);
    box->addButton ("OK", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey),
                    juce::KeyPress (juce::KeyPress::returnKey));
    showBox (std::move (box), owner,
             [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
              callback = std::move (callback)] (int result)
             {
                 if (safeOwner != nullptr && callback)
                     callback (result);
             });
}

void showOkCancelBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                           std::function<void (int)> callback)
{
    auto box =
        std::make_unique<MessageBoxWindow> (title, message, juce::MessageBoxIconType::QuestionIcon, owner);
    box->addButton ("OK", okResult, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('o'));
    box->addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('c'));
    showBox (std::move (box), owner,
             [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
              callback = std::move (callback)] (int result)
             {
                 if (result == okResult && safeOwner != nullptr && callback)
                     callback (result);
             });
}
} // namespace nodewharf::ui
