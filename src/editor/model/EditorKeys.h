#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one key filter of the editor and its window: what a key press does, from the key and what is
    showing. Pure; message thread. */
namespace nodewharf::ui
{
enum class KeyRoute
{
    /** The key goes on to the host or the parent. */
    notUsed,
    /** Standalone F11: full screen on or off. */
    toggleFullScreen,
    /** Escape while the MPE response panel covers the window. */
    hideMpePanel,
    /** Standalone Ctrl+S or Ctrl+Shift+S: the top bar's "Save Preset", clicked asynchronously. */
    savePreset,
    /** Everything else: the canvas's key handler decides. */
    toCanvas
};

struct KeyContext
{
    bool standalone = false;
    /** The editor asks (it also owns full screen); false when the window asks. */
    bool atEditor = false;
    bool hasWindow = true;
    bool mpePanelShowing = false;
    /** A modal component other than the window's own blocks it. */
    bool blockedByModal = false;
    /** The keyboard focus is in a text field, which keeps its keys. */
    bool textEditorFocused = false;
};

KeyRoute routeKey (const juce::KeyPress& key, const KeyContext& context);
} // namespace nodewharf::ui
