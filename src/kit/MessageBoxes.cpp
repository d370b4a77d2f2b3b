#include "kit/MessageBoxes.h"

namespace nodewharf::ui
{
namespace
{
constexpr int okResult = 1;
} // namespace

void showMessageBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                          std::function<void (int)> callback)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton ("OK")
                             .withAssociatedComponent (owner);
    juce::NativeMessageBox::showAsync (options,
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
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton ("OK")
                             .withButton ("Cancel")
                             .withAssociatedComponent (owner);
    juce::NativeMessageBox::showAsync (options,
                                       [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
                                        callback = std::move (callback)] (int result)
                                       {
                                           if (result == okResult && safeOwner != nullptr && callback)
                                               callback (result);
                                       });
}
} // namespace nodewharf::ui
