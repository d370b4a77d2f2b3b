#pragma once

#include "canvas/CanvasView.h"

#include <functional>
#include <set>

namespace nodewharf
{
/** The canvas background with its dot grid and group frames, kept as an image while the view, the groups and
    the selection stay as they were. The image is made on the second frame of an unchanged key, so a view in
    motion never pays for it, and never for a patch without groups or above 0x400000 physical pixels. Message
    thread. */
class BackgroundLayer
{
public:
    /** What the image was drawn from. */
    struct Key
    {
        float scale = 1.0f;
        juce::Rectangle<int> bounds;
        ViewTransform view;
        std::vector<ModuleGroup> groups;
        std::set<int32_t> selection;

        bool operator== (const Key& o) const;
    };

    static constexpr int maximumPixels = 0x400000;

    /** Draws the layer into `g`, from the image when the key still holds; `paintContents` draws it anew. */
    void paint (juce::Graphics& g, Key key, const std::function<void (juce::Graphics&)>& paintContents);

    bool hasImage() const noexcept { return image.isValid(); }

private:
    juce::Image image;
    Key key;
};
} // namespace nodewharf
