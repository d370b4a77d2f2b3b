#include "canvas/CanvasColours.h"
#include "canvas/PatchCanvas.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float gridUnits = 16.0f, minimumGridSpacing = 8.0f;
constexpr float groupCorner = 14.0f, groupOutlineThickness = 1.5f, groupMargin = 6.0f;
constexpr float moduleCorner = 8.0f, moduleOutlineThickness = 1.5f;
} // namespace

void PatchCanvas::paint (juce::Graphics& g)
{
    paintBackgroundLayer (g);
    paintModules (g);
}

void PatchCanvas::paintBackgroundLayer (juce::Graphics& g)
{
    BackgroundLayer::Key key { g.getInternalContext().getPhysicalPixelScaleFactor(), getLocalBounds(),
                               getView(), state.patch.groups, selection };
    backgroundLayer.paint (g, std::move (key),
                           [this] (juce::Graphics& target) { paintBackgroundContents (target); });
}

void PatchCanvas::paintModules (juce::Graphics& g)
{
    const auto view = getView();
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (view.toScreen());
    const auto clip = g.getClipBounds().toFloat();
    const auto& modules = state.patch.modules;
    for (size_t i = 0; i < modules.size(); ++i)
    {
        const auto r = getModuleRectangle (modules[i]);
        const auto bounds = juce::Rectangle<float> (r.getX() - 3.0f / view.zoom, r.getY() - 3.0f / view.zoom,
                                                    r.getWidth() + 4.0f + 6.0f / view.zoom,
                                                    r.getHeight() + 6.0f + 6.0f / view.zoom);
        const auto shown = bounds.getIntersection (clip);
        if (shown.isEmpty())
            continue;
        const auto hidden =
            std::any_of (modules.begin() + static_cast<long> (i) + 1, modules.end(),
                         [&] (const ModuleRecord& above)
                         { return getModuleRectangle (above).expanded (2.0f / view.zoom).contains (shown); });
        if (! hidden)
            paintModuleOutline (g, modules[i]);
    }
}

void PatchCanvas::paintBackgroundContents (juce::Graphics& g)
{
    g.fillAll (juce::Colour (canvascolours::background));

    const auto view = getView();
    auto spacing = gridUnits * view.zoom;
    while (spacing < minimumGridSpacing)
        spacing *= 2.0f;

    const auto clip = g.getClipBounds();
    const auto bottom = static_cast<float> (juce::jmin (clip.getBottom(), getHeight()));
    const auto right = static_cast<float> (juce::jmin (clip.getRight(), getWidth()));
    g.setColour (juce::Colour (canvascolours::gridDots));
    for (auto y = std::fmod (view.panY, spacing); y < bottom; y += spacing)
    {
        if (y + 1.0f < static_cast<float> (clip.getY()))
            continue;
        for (auto x = std::fmod (view.panX, spacing); x < right; x += spacing)
            if (x + 1.0f >= static_cast<float> (clip.getX()))
                g.fillRect (static_cast<int> (std::floor (x)), static_cast<int> (std::floor (y)), 1, 1);
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (view.toScreen());
    const auto worldClip = g.getClipBounds().toFloat();
    for (const auto& group : state.patch.groups)
    {
        const juce::Rectangle<float> frame (group.x, group.y, group.width, group.height);
        if (frame.isEmpty() || ! frame.expanded (groupMargin).intersects (worldClip))
            continue;
        const auto selected = std::any_of (group.members.begin(), group.members.end(),
                                           [this] (int32_t id) { return selection.count (id) != 0; });
        paintGroupFrame (g, group, selected);
    }
}

void PatchCanvas::paintGroupFrame (juce::Graphics& g, const ModuleGroup& group, bool selected)
{
    const juce::Rectangle<float> r (group.x, group.y, group.width, group.height);
    g.setColour (juce::Colour (canvascolours::groupShadow));
    g.fillRoundedRectangle (r.translated (3.0f, 5.0f), groupCorner);
    g.setColour (canvascolours::groupBodyColour (group.colour));
    g.fillRoundedRectangle (r, groupCorner);

    const auto outline = canvascolours::groupOutlineColour (group.colour, selected);
    g.setColour (outline);
    const auto inset = groupOutlineThickness / 2.0f;
    g.drawRoundedRectangle (
        r.getX() + inset, r.getY() + inset, juce::jmax (0.0f, r.getWidth() - 2.0f * inset),
        juce::jmax (0.0f, r.getHeight() - 2.0f * inset), groupCorner, groupOutlineThickness);
    g.drawLine (r.getRight() - 8.0f, r.getBottom() - 5.0f, r.getRight() - 5.0f, r.getBottom() - 8.0f,
                groupOutlineThickness);
    g.drawLine (r.getRight() - 13.0f, r.getBottom() - 5.0f, r.getRight() - 5.0f, r.getBottom() - 13.0f,
                groupOutlineThickness);

    if (group.title.isNotEmpty())
    {
        g.setColour (juce::Colour (canvascolours::titleText));
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::bold));
        g.drawText (group.title,
                    juce::Rectangle<float> (r.getX() + 24.0f, r.getY() + 8.0f,
                                            juce::jmax (0.0f, r.getWidth() - 48.0f), 32.0f),
                    juce::Justification::centred, true);
    }
}

void PatchCanvas::paintModuleOutline (juce::Graphics& g, const ModuleRecord& module)
{
    // Until module faces are drawn here a module shows as its panel's outline.
    const auto r = getModuleRectangle (module);
    const auto corner = moduleCorner * moduleScaleForKind (module.kind);
    g.setColour (juce::Colour (canvascolours::labelBox));
    g.fillRoundedRectangle (r, corner);
    g.setColour (selection.count (module.id) != 0 ? juce::Colour (canvascolours::accent)
                                                  : canvascolours::neutralGroupOutline());
    g.drawRoundedRectangle (r.reduced (moduleOutlineThickness / 2.0f), corner, moduleOutlineThickness);
}
} // namespace nodewharf
