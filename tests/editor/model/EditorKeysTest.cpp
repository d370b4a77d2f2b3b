/*
 * Feeds routeKey a table of key presses, each with the context it arrives in, and compares the
 * KeyRoute it returns. A key can be offered first at the editor and then at its window, so the
 * same press may have two answers: F11 with atEditor and standalone set toggles full screen, while
 * F11 at the standalone window goes to the canvas. Each context is a small change to a plainer
 * one, so a row that fails points at the flag that was misread.
 */
#include "editor/model/EditorKeys.h"

#include <gtest/gtest.h>

using nodewharf::ui::KeyContext;
using nodewharf::ui::KeyRoute;
using nodewharf::ui::routeKey;

TEST (EditorKeys, OneFilterForTheEditorAndItsWindow)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;
    const juce::KeyPress f11 (juce::KeyPress::F11Key);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // Ctrl+S is built with a small letter and Ctrl+Shift+S with a capital one; both must save, so
    // the route may not depend on the letter's case.
    const juce::KeyPress save ('s', ctrl, 's');
    const juce::KeyPress saveAs ('S', juce::ModifierKeys (ctrl | shift), 'S');
    const juce::KeyPress deleteKey (juce::KeyPress::deleteKey);

    KeyContext standaloneEditor;
    standaloneEditor.standalone = standaloneEditor.atEditor = true;
    KeyContext pluginEditor;
    pluginEditor.atEditor = true;
    KeyContext standaloneWindow;
    standaloneWindow.standalone = true;
    // Copied from the standalone editor, where F11 has a use: F11 must still toggle full screen
    // while Delete is not used, so the full-screen rule has to come before the test for a window.
    auto noWindow = standaloneEditor;
    noWindow.hasWindow = false;
    auto mpePanel = standaloneWindow;
    mpePanel.mpePanelShowing = true;
    auto textField = standaloneEditor;
    textField.textEditorFocused = true;
    auto modal = standaloneWindow;
    modal.blockedByModal = true;

    struct Case
    {
        const char* what;
        juce::KeyPress key;
        KeyContext context;
        KeyRoute route;
    };
    // The rows fix the precedence as well as the routes. With the MPE panel showing, Escape hides
    // it but Delete is not used, though the same Delete at the plain window goes to the canvas.
    const Case cases[] = {
        { "F11 in the standalone editor", f11, standaloneEditor, KeyRoute::toggleFullScreen },
        { "F11 even without a window", f11, noWindow, KeyRoute::toggleFullScreen },
        { "Shift+F11 goes on", juce::KeyPress (juce::KeyPress::F11Key, shift, 0), standaloneEditor,
          KeyRoute::toCanvas },
        { "F11 in a plug-in goes to the canvas", f11, pluginEditor, KeyRoute::toCanvas },
        { "F11 reaching the window is the canvas's", f11, standaloneWindow, KeyRoute::toCanvas },
        { "no window, no use", deleteKey, noWindow, KeyRoute::notUsed },
        { "Escape closes the MPE panel", escape, mpePanel, KeyRoute::hideMpePanel },
        { "Alt+Escape does not", juce::KeyPress (juce::KeyPress::escapeKey, alt, 0), mpePanel,
          KeyRoute::notUsed },
        { "other keys are not used under the MPE panel", deleteKey, mpePanel, KeyRoute::notUsed },
        { "a text field keeps Delete", deleteKey, textField, KeyRoute::notUsed },
        { "a text field keeps Ctrl+S", save, textField, KeyRoute::notUsed },
        { "a modal component blocks", deleteKey, modal, KeyRoute::notUsed },
        { "Ctrl+S saves in the standalone program", save, standaloneWindow, KeyRoute::savePreset },
        { "Ctrl+Shift+S too", saveAs, standaloneWindow, KeyRoute::savePreset },
        { "Ctrl+Alt+S does not", juce::KeyPress ('s', juce::ModifierKeys (ctrl | alt), 's'), standaloneWindow,
          KeyRoute::toCanvas },
        { "plain S is the canvas's", juce::KeyPress ('s'), standaloneWindow, KeyRoute::toCanvas },
        { "Ctrl+S in a plug-in goes to the canvas", save, pluginEditor, KeyRoute::toCanvas },
        { "Delete goes to the canvas", deleteKey, standaloneWindow, KeyRoute::toCanvas },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (routeKey (c.key, c.context), c.route);
    }
}
