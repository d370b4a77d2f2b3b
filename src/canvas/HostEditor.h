#pragma once

#include "canvas/PatchCanvas.h"
#include "hosting/HostNativeSurface.h"
#include "hosting/HostedPluginEditor.h"

namespace nodewharf
{
/** The editor of a Host module's plug-in over the module's face: made when an instance is published and
    made again when the instance changes, a status line while there is none, and the canvas's sockets and
    cables drawn again over it. It shows and takes clicks only inside the visible region the canvas gives it,
    and hands that region to the native window layer as its clip. Message thread. */
class PatchCanvas::HostEditor : public juce::Component, private juce::Timer, public hostNative::ClipProvider
{
public:
    static constexpr int tickMs = 50;

    HostEditor (PatchCanvas& canvas, std::shared_ptr<HostedPlugin> plugin);
    ~HostEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;

    juce::RectangleList<int> getClipRegion (juce::Component& target) override;
    /** The part of the editor's area visible at `canvasPoint` in canvas coordinates, empty when the point
        is not on it. */
    juce::RectangleList<int> visibleEditorRegionAt (juce::Point<int> canvasPoint);
    /** After navigation: the native window shows again where the editor is now. */
    void refreshNativeSurface();

    /** Stores the region (own coordinates); true when it changed. */
    bool setVisibleRegion (juce::RectangleList<int> region);
    const juce::RectangleList<int>& getVisibleRegion() const noexcept { return visibleRegion; }

    /** One tick of the 50 ms timer: bus check, instance check, editor creation, status. */
    void tick();

    const std::shared_ptr<HostedPlugin>& getPlugin() const noexcept { return plugin; }
    HostedPluginEditor* getEditor() const noexcept { return editor.get(); }
    const juce::String& getStatusText() const noexcept { return statusText; }

private:
    void timerCallback() override { tick(); }

    std::shared_ptr<HostedPlugin> plugin;
    PatchCanvas* canvas;
    std::unique_ptr<HostedPluginEditor> editor;
    const juce::AudioPluginInstance* instanceInUse = nullptr;
    bool creating = false;
    juce::String statusText;
    juce::RectangleList<int> visibleRegion;
    bool hadSidechain = false;
};
} // namespace nodewharf
