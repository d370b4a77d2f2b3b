#pragma once

#include "editor/NodewharfPluginWindow.h"
#include "editor/RoundedResizeGrip.h"
#include "editor/WindowTooltips.h"
#include "engine/processor/EditorPort.h"
#include "kit/NodewharfLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace nodewharf
{
/** The processor's editor: a thin shell around one `NodewharfPluginWindow`, shown at one uniform scale, with
    a resize grip in its bottom-right corner. It decides its own size from the stored window scale (or, in a
    plug-in, the stored hosted size), stores the user's size choices, owns full screen in the standalone
    program, a few keys, and the optional OpenGL context. Standalone program or plug-in is decided at run
    time. Message thread. */
class NodewharfAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** `owner` is the processor as the host knows it; `port` is all of it that the window and its panels
        use. Both outlive the editor. */
    NodewharfAudioProcessorEditor (juce::AudioProcessor& owner, EditorPort& port);
    ~NodewharfAudioProcessorEditor() override;

    /** What the window and its panels use of the processor. */
    EditorPort& getPort() noexcept { return port; }
    NodewharfPluginWindow* getWindow() noexcept { return window.get(); }
    RoundedResizeGrip* getResizeGrip() noexcept { return resizeGrip.get(); }
    juce::TooltipWindow* getTooltips() noexcept { return tooltips.get(); }
    juce::OpenGLContext* getOpenGLContext() noexcept { return openGLContext.get(); }

    /** Applies the size rules for the stored scale or hosted size (unless full screen) and lays out. */
    void updateSize();
    /** Stores `scale` as the window scale, then `updateSize`. */
    void setWindowScaleAndResize (double scale);
    /** Stores the text size (0..2), lays out, repaints and saves "MIDIchannel" and "TextSize". */
    void setTextSize (int index);
    /** Shows (false) or hides (true) the on-screen keyboard. */
    void setKeyboardHidden (bool hidden);

    /** Standalone program only: whether the enclosing window is in kiosk mode or full screen. */
    bool isFullScreen() const;
    /** Standalone program only: kiosk mode on or off for the enclosing window (without its native title
        bar while on). Nothing in a plug-in. */
    void setFullScreen (bool on);

    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    void applyResizeLimits();
    juce::DocumentWindow* findDocumentWindow() const;
    void setKioskMode (juce::DocumentWindow& documentWindow, bool on);

    bool titleBarConfigured = false;
    bool closing = false;
    const bool standalone;
    EditorPort& port;
    std::unique_ptr<NodewharfPluginWindow> window;
    std::unique_ptr<RoundedResizeGrip> resizeGrip;
    std::unique_ptr<WindowTooltips> tooltips;
    std::unique_ptr<juce::OpenGLContext> openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodewharfAudioProcessorEditor)
};
} // namespace nodewharf
