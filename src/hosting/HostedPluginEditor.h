#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nodewharf
{
namespace hostNative
{
class Surface;
}

/** A hosted plug-in's editor inside the canvas: the plug-in's own editor embedded through a native surface,
    or JUCE's generic parameter editor, scaled as a picture, when it has none. Fits the editor into its bounds
    keeping its aspect ratio and reports the editor's natural size. Holds the instance, so the instance lives
    while its editor is open. Message thread. */
class HostedPluginEditor : public juce::Component, private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    using SizeCallback = std::function<void (juce::Point<int> size, bool flag)>;

    HostedPluginEditor (std::shared_ptr<juce::AudioPluginInstance> instance, SizeCallback onEditorSize);
    ~HostedPluginEditor() override;

    /** The area the editor really takes, in `ancestor`'s coordinates. */
    juce::Rectangle<int> getEditorAreaInAncestor (juce::Component& ancestor) const;
    /** Lets the native surface follow where the editor is now; nothing for the generic editor. */
    void syncNativeWindow();
    /** While the canvas pans or zooms: the native window is swapped for a still image of itself. False when
        there is no native window showing. */
    bool beginNavigationPreview();
    /** Shows the native window again; the image stays 50 ms longer. */
    void endNavigationPreview();

    hostNative::Surface* getSurface() const noexcept { return surface.get(); }
    juce::Component* getPluginEditor() const noexcept { return pluginEditor.get(); }
    juce::Point<int> getEditorSize() const noexcept { return editorSize; }
    bool isGeneric() const noexcept { return surface == nullptr; }

    void resized() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;
    void takeEditorSize();

    std::shared_ptr<juce::AudioPluginInstance> instance;
    SizeCallback onEditorSize;
    /** Reported with every size; nothing sets it. */
    const bool sizeFlag = false;
    std::unique_ptr<juce::Component> pluginEditor;
    juce::Component content;
    juce::Point<int> editorSize;
    std::unique_ptr<hostNative::Surface> surface;
};
} // namespace nodewharf
