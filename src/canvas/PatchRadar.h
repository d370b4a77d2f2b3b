#pragma once

#include "canvas/PatchCanvas.h"
#include "kit/widgets/WorkspacePanel.h"

#include <map>
#include <vector>

namespace nodewharf
{
/** A small map of the whole patch in a corner of the canvas: groups, cables and modules to scale, with the
    visible area marked. A press or drag inside moves the view so that the point grabbed stays under the
    pointer; a drag on its frame moves the panel. Message thread. */
class PatchCanvas::Radar : public ui::WorkspacePanel, public juce::SettableTooltipClient
{
public:
    static constexpr int panelMargin = 12, contentInset = 10, clipInset = 6;

    explicit Radar (PatchCanvas& canvas);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** World (canvas units) to the panel's own pixels: the union of the visible area, the groups and the
        modules, scaled to fit and centred in the content box. */
    juce::AffineTransform worldToRadar() const;
    /** Pans the view so that the grabbed world point lies at the panel point (kept inside the content box)
        under the transform frozen at the press. */
    void navigateTo (juce::Point<float> radarPoint);

    /** Where the map is drawn, in the panel's own pixels. */
    juce::Rectangle<float> getContentBox() const;
    bool isNavigating() const noexcept { return navigating; }
    bool wasMovedByUser() const noexcept { return movedByUser; }

private:
    /** What the panel shows but the view marker, in its own pixels. */
    struct Scene
    {
        struct Box
        {
            juce::Rectangle<float> area;
            float corner, line;
            juce::Colour fill, stripe, outline;

            bool operator== (const Box& other) const
            {
                return area == other.area && corner == other.corner && line == other.line
                       && fill == other.fill && stripe == other.stripe && outline == other.outline;
            }
        };

        bool operator== (const Scene& other) const
        {
            return groups == other.groups && modules == other.modules && cables == other.cables;
        }

        std::vector<Box> groups, modules;
        /** One path of lines per signal colour. */
        std::map<juce::uint32, juce::Path> cables;
    };

    Scene sceneThrough (const juce::AffineTransform& worldToPanel) const;
    void paintPanelAndScene (juce::Graphics&, const Scene&);
    void paintViewMarker (juce::Graphics&, const juce::AffineTransform& worldToPanel);

    PatchCanvas& canvas;
    /** The panel and its scene as last drawn, at `picturedScale` device pixels per pixel: its shadow's blur
        and the scene's strokes cost more than the frames that only move the view marker or repaint over the
        panel. */
    juce::Image picture;
    Scene pictured;
    float picturedScale = 0.0f;
    juce::Rectangle<int> picturedBounds;
    juce::AffineTransform frozenTransform;
    juce::Point<float> grabOffset;
    bool navigating = false, movedByUser = false;
};
} // namespace nodewharf
