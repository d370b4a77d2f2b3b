#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::ui
{
/** Message thread. Shows a warning box with one OK button for `owner` and returns at once. When the box is
    dismissed, `callback` (which may be empty) gets the box's result, but only while `owner` still exists.
    The box is a `MessageBoxWindow`, as on Linux the system has none of its own to offer. */
void showMessageBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                          std::function<void (int)> callback);

/** Message thread. Shows a question box with OK and Cancel for `owner` and returns at once. `callback` gets
    1 when the user chose OK and `owner` still exists; Cancel, closing the box or a deleted owner call
    nothing. */
void showOkCancelBoxAsync (juce::Component* owner, const juce::String& title, const juce::String& message,
                           std::function<void (int)> callback);
} // namespace nodewharf::ui
