/*
 * Builds a `MessageBoxWindow`, gives it buttons and hands it to `showBox`, which starts it modally
 * without blocking the caller. The answer arrives later in a lambda that holds the owner weakly,
 * so a box that outlives its owner ends without a callback.
 */
#include "kit/MessageBoxes.h"

#include "kit/widgets/MessageBoxWindow.h"

namespace nodewharf::ui
{
namespace
{
constexpr int okResult = 1, cancelResult = 0;

/** Opens the box as JUCE's own message boxes do; it deletes itself once answered. */
void showBox (std::unique_ptr<MessageBoxWindow> box, std::function<void (int)> onAnswer)
{
    // The last `true` makes JUCE delete the box on dismissal, so the unique_ptr must let go here
    // or the box would be deleted twice.
    box.release()->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onAnswer)), true);
}
} // namespace

void showMessageBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                          std::function<void (int)> callback)
{
    auto box =
        std::make_unique<MessageBoxWindow> (title, message, juce::MessageBoxIconType::WarningIcon, owner);
    // This OK returns 0, not 1, so a callback must not read 0 from this box as a refusal.
    box->addButton ("OK", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey),
                    juce::KeyPress (juce::KeyPress::returnKey));
    showBox (std::move (box),
             [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
              callback = std::move (callback)] (int result)
             {
                 // A null `owner` fails this test too, so the callback then never runs.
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
    showBox (std::move (box),
             [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
              callback = std::move (callback)] (int result)
             {
                 if (result == okResult && safeOwner != nullptr && callback)
                     callback (result);
             });
}
} // namespace nodewharf::ui
