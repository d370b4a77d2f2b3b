/*
 * Keeps a plug-in's editor in step with the instance the plug-in publishes and draws the canvas's
 * cables over it. A timer drives tick(), which replaces the editor and the status text and tells
 * the canvas when the side-chain input comes or goes. The canvas supplies the visible region,
 * which bounds the clicks, the cable drawing and the clip of the native window. That region is in
 * own coordinates, so positions shared with the canvas are shifted by getPosition().
 */
#include "canvas/HostEditor.h"

#include "browser/ModuleHelpPanel.h"
#include "canvas/RackEditorDrawing.h"
#include "hosting/HostedPlugin.h"

namespace nodewharf
{
namespace
{
const juce::Colour editorBackground { 0xff14191f };
const juce::Colour statusColour { 0xffece8df };
constexpr int statusLines = 3;
} // namespace

PatchCanvas::HostEditor::HostEditor (PatchCanvas& owner, std::shared_ptr<HostedPlugin> hosted)
    : plugin (std::move (hosted))
    , canvas (&owner)
{
    setComponentID ("hostModuleEditor");
    // JUCE leaves the canvas unpainted under a plug-in's window, which it keeps opaque: where a module above
    // cuts it away, that module is drawn here.
    setCachedComponentImage (new RackEditorDrawing (*this, visibleRegion,
                                                    [this] (juce::Graphics& g)
                                                    {
                                                        // The canvas's painters work in canvas coordinates,
                                                        // so the origin moves back to the canvas's corner.
                                                        g.setOrigin (-getPosition());
                                                        canvas->paintModules (g);
                                                        canvas->paintSockets (g);
                                                        canvas->paintCables (g);
                                                        canvas->paintOverCables (g);
                                                    }));
    startTimer (tickMs);
}

PatchCanvas::HostEditor::~HostEditor()
{
    // The timer stops first so that no tick meets a half-destroyed object. The drawing's callback
    // captures this object and goes next, and the editor is destroyed before this reference to its
    // plug-in is let go.
    stopTimer();
    setCachedComponentImage (nullptr);
    visibleRegion.clear();
    editor.reset();
    plugin.reset();
}

void PatchCanvas::HostEditor::paint (juce::Graphics& g)
{
    g.fillAll (editorBackground);
    if (editor != nullptr)
        return;
    g.setColour (statusColour);
    g.setFont (16.0f);
    g.drawFittedText (statusText, 16, 16, std::max (0, getWidth() - 32), std::max (0, getHeight() - 32),
                      juce::Justification::centred, statusLines);
}

void PatchCanvas::HostEditor::paintOverChildren (juce::Graphics& g)
{
    // Cables that cross the module stay visible over the plug-in's editor.
    const auto area = (visibleRegion.getBounds() + getPosition()).getIntersection (canvas->getLocalBounds());
    auto shown = area;
    if (! canvas->hasSomethingToCancel())
    {
        // At rest only the cables and their sockets are drawn here: nothing to do away from their boxes.
        const auto view = canvas->getView();
        // In canvas units, as it widens the path before the conversion to the screen. Thickness 1
        // at zoom 1 gives 9 + 4 = 13; at zoom 2 it gives 9 + 2 = 11, raised to 12.
        const auto margin =
            std::max (12.0f, std::max (6.0f, 9.0f * canvas->getCableStyle().thickness) + 4.0f / view.zoom);
        shown = {};
        for (const auto& cable : canvas->getCableGeometry().geometries())
            shown = shown.getUnion (
                area.getIntersection (view.canvasToScreen (cable.path.getBounds().expanded (margin))
                                          .getSmallestIntegerContainer()));
    }
    // `shown` is in canvas coordinates, the clip in this component's own.
    if (shown.isEmpty() || ! g.clipRegionIntersects (shown - getPosition()))
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (-getPosition());
    canvas->paintSockets (g);
    canvas->paintCables (g);
    canvas->paintOverCables (g);
    canvas->paintStarterPreview (g);
}

void PatchCanvas::HostEditor::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

bool PatchCanvas::HostEditor::hitTest (int x, int y)
{
    return visibleRegion.containsPoint (x, y);
}

juce::RectangleList<int> PatchCanvas::HostEditor::getClipRegion (juce::Component& target)
{
    auto region = visibleRegion;
    // The module help panel floats over the canvas wherever it was put: a native window keeps clear of it.
    if (auto& help = canvas->getModuleHelpPanel(); help.isVisible())
        region.subtract (help.getVisibleBounds() - getPosition());
    juce::RectangleList<int> clip;
    for (const auto& r : region)
        if (! r.isEmpty())
            clip.add (target.getLocalArea (this, r));
    return clip;
}

juce::RectangleList<int> PatchCanvas::HostEditor::visibleEditorRegionAt (juce::Point<int> canvasPoint)
{
    if (editor == nullptr || ! isShowing())
        return {};
    const auto area = editor->getEditorAreaInAncestor (*this);
    const auto local = canvasPoint - getPosition();
    // The point is tested in own coordinates; the region goes back in canvas coordinates, cut to
    // the canvas.
    if (! area.contains (local) || ! visibleRegion.containsPoint (local))
        return {};
    auto region = visibleRegion;
    region.clipTo (area);
    region.offsetAll (getPosition());
    region.clipTo (canvas->getLocalBounds());
    return region;
}

void PatchCanvas::HostEditor::refreshNativeSurface()
{
    if (editor == nullptr || editor->getSurface() == nullptr || ! editor->getSurface()->takeRefreshRequest())
        return;
    editor->endNavigationPreview();
    editor->getSurface()->repaint();
}

bool PatchCanvas::HostEditor::setVisibleRegion (juce::RectangleList<int> region)
{
    // Compares rectangle by rectangle in list order, so the same area cut up differently counts as
    // a change and is repainted.
    if (region.getNumRectangles() == visibleRegion.getNumRectangles())
    {
        bool same = true;
        for (int i = 0; i < region.getNumRectangles() && same; ++i)
            same = region.getRectangle (i) == visibleRegion.getRectangle (i);
        if (same)
            return false;
    }
    visibleRegion = std::move (region);
    repaint();
    return true;
}

void PatchCanvas::HostEditor::tick()
{
    // The canvas's callback and the editor's creation may delete this component, so `alive` is
    // checked after each before a member is touched again.
    const juce::Component::SafePointer<HostEditor> alive (this);
    if (const auto has = plugin->hasSidechainInput(); has != hadSidechain)
    {
        hadSidechain = has;
        canvas->changeListenerCallback (nullptr);
        if (alive == nullptr)
            return;
        canvas->repaint();
    }

    if (const auto* current = plugin->getPublishedInstance(); current != instanceInUse)
    {
        // An editor belongs to one instance, so it goes once another is published. Clearing
        // `creating` allows one attempt for the new instance.
        editor.reset();
        instanceInUse = current;
        creating = false;
        repaint();
    }

    if (editor == nullptr && instanceInUse != nullptr && ! creating)
    {
        // Stays set after the attempt, whatever came of it, so a failed creation is not repeated
        // every 50 ms but waits for another instance.
        creating = true;
        // The callback may run after the canvas has gone, hence a safe pointer instead of `this`.
        juce::Component::SafePointer<PatchCanvas> owner (canvas);
        auto made = plugin->createEditorComponent (
            [owner]
            {
                if (owner != nullptr)
                    owner->triggerAsyncUpdate();
            });
        if (alive == nullptr)
            return;
        // A component of another type, or one made while the instance changed, is destroyed with
        // `made`; after a change the next tick starts again.
        if (auto* created = dynamic_cast<HostedPluginEditor*> (made.get());
            created != nullptr && plugin->getPublishedInstance() == instanceInUse)
        {
            made.release();
            editor.reset (created);
            addAndMakeVisible (*editor);
            editor->setBounds (getLocalBounds());
            editor->syncNativeWindow();
            repaint();
        }
    }

    if (const auto text = plugin->getStatusText(); text != statusText)
    {
        statusText = text;
        repaint();
    }
}
} // namespace nodewharf
