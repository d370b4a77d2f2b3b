/*
 * Routes a key press through a fixed order of checks in which the first match wins, so moving a
 * check changes which state takes priority. It keeps no state; the caller describes the situation
 * in KeyContext.
 */
#include "editor/model/EditorKeys.h"

namespace nodewharf::ui
{
namespace
{
bool withoutShiftCtrlAlt (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}

bool isSaveShortcut (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Lower-cased so that a key code of either 'S' or 's' matches.
    const auto letter = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());
    return letter == 's' && mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

KeyRoute routeKey (const juce::KeyPress& key, const KeyContext& context)
{
    if (context.atEditor)
    {
        // Comes before the window check, so F11 works even when the editor has no window.
        if (context.standalone && key.getKeyCode() == juce::KeyPress::F11Key && withoutShiftCtrlAlt (key))
            return KeyRoute::toggleFullScreen;
        if (! context.hasWindow)
            return KeyRoute::notUsed;
    }

    // While the panel shows, keys other than a plain Escape stop here, the save shortcut included.
    if (context.mpePanelShowing)
        return key.getKeyCode() == juce::KeyPress::escapeKey && withoutShiftCtrlAlt (key)
                   ? KeyRoute::hideMpePanel
                   : KeyRoute::notUsed;
    // Tested before the save shortcut, so Ctrl+S isn't taken from a text field or a modal
    // component.
    if (context.blockedByModal || context.textEditorFocused)
        return KeyRoute::notUsed;
    if (context.standalone && isSaveShortcut (key))
        return KeyRoute::savePreset;
    return KeyRoute::toCanvas;
}
} // namespace nodewharf::ui
