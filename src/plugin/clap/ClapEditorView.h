#pragma once

#include "plugin/clap/ClapHostAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nodewharf::clap
{
/** The gui extension: the processor's editor embedded in the X11 window the host gives, resizable as the editor
    is. A size the editor takes by itself (its own corner, a change of scale in its settings) is asked of the
    host. Sizes are the host window's pixels: the editor's size times JUCE's scale for the display. Main
    thread throughout. */
class ClapEditorView : private juce::ComponentListener
{
public:
    ClapEditorView (juce::AudioProcessor& processor, const ClapHostAccess& host);
    ~ClapEditorView() override;

    bool isApiSupported (const char* api, bool isFloating) const;
    bool create (const char* api, bool isFloating);
    void destroy();
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window& window);
    bool show();
    bool hide();

    bool isOpen() const noexcept { return editor != nullptr; }

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    double scale() const;
    /** The editor's bounds for a host size, within its limits. */
    juce::Rectangle<int> constrained (uint32_t width, uint32_t height) const;

    juce::AudioProcessor& processor;
    const ClapHostAccess& host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingForHost = false;
};
} // namespace nodewharf::clap
