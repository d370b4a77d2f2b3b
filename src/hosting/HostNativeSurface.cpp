#include "hosting/HostNativeSurface.h"

#include "hosting/HostNativeScrollBars.h"
#include "hosting/HostNativeWindows.h"

#include <cmath>

namespace nodewharf::hostNative
{
namespace
{
const juce::Colour viewportColour { 0xff14191f };
const juce::Colour barThumb { 0xff74778a };
const juce::Colour barTrack { 0xff353948 };
constexpr int previewHoldMs = 50;
constexpr int scrollStep = 32;
/** A plug-in that ends farther than this, or 2 % of the size, from the size it was asked for did not follow
    the scale. JUCE's plug-ins work their new size out from their last one, rounded up. */
constexpr int scaleTolerance = 3;

bool followsScale (juce::Point<int> size, juce::Point<int> expected)
{
    const auto near = [] (int actual, int wanted)
    { return std::abs (actual - wanted) <= std::max (scaleTolerance, wanted / 50); };
    return near (size.x, expected.x) && near (size.y, expected.y);
}

/** The property of a component marked by `coverNativeEditors`: its `Cover`. */
const juce::Identifier coverProperty { "hostNativeCover" };

bool sameRegion (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    if (a.getNumRectangles() != b.getNumRectangles())
        return false;
    for (int i = 0; i < a.getNumRectangles(); ++i)
        if (a.getRectangle (i) != b.getRectangle (i))
            return false;
    return true;
}
} // namespace

void coverNativeEditors (juce::Component& overlay, Cover how)
{
    overlay.getProperties().set (coverProperty, (int) how);
}

NavigationSurface::NavigationSurface (const juce::String& name)
    : pluginName (name)
{
}

NavigationSurface::~NavigationSurface()
{
    previewTimer.stopTimer();
}

void NavigationSurface::paint (juce::Graphics& g)
{
    if (! covered)
        paintStandIn (g);
    if (previewState == previewRequested)
    {
        previewState = previewShown;
        previewPainted();
    }
}

void NavigationSurface::paintOverChildren (juce::Graphics& g)
{
    // Under an overlay, over the children: an embedded editor's window lies in one, and JUCE's drawing of it
    // would hide the image that the overlay dims.
    if (covered)
        paintStandIn (g);
}

void NavigationSurface::paintStandIn (juce::Graphics& g)
{
    if (previewImage.isValid())
    {
        g.drawImageWithin (previewImage, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
    }
    else if (previewState != noPreview || covered)
    {
        g.setColour (juce::Colours::white);
        g.setFont (16.0f);
        g.drawFittedText (pluginName, getLocalBounds().reduced (8), juce::Justification::centred, 2);
    }
}

void NavigationSurface::PreviewTimer::timerCallback()
{
    stopTimer();
    surface.previewImage = {};
    surface.repaint();
}

Surface::Surface (juce::Component& editorContent, const juce::PluginDescription& description)
    : NavigationSurface (description.name)
    , content (&editorContent)
    , ownWindow (description.pluginFormatName == "VST")
{
    setName ("hostNativeSurface");
    editorWindow.setName ("hostNativeViewport");
    horizontalBar.setName ("hostNativeHorizontalScroll");
    verticalBar.setName ("hostNativeVerticalScroll");
    // A VST2 editor is never scaled.
    scalingMode = ownWindow ? notScaled : pluginScales;
    for (auto* bar : { &horizontalBar, &verticalBar })
    {
        bar->setSingleStepSize (scrollStep);
        bar->setColour (juce::ScrollBar::backgroundColourId, viewportColour);
        bar->setColour (juce::ScrollBar::thumbColourId, barThumb);
        bar->setColour (juce::ScrollBar::trackColourId, barTrack);
        bar->addListener (this);
        addChildComponent (*bar);
    }
    editorWindow.addAndMakeVisible (*content);
    editorWindow.ownWindow = ownWindow;
    if (ownWindow)
        setCachedComponentImage (new PeerRelease (*this));
    else
        addChildComponent (editorWindow);
}

Surface::~Surface()
{
    cancelPendingUpdate();
    // It would reach into this surface while the component underneath leaves its parent.
    setCachedComponentImage (nullptr);
    stopListening();
    // A VST2 editor closes its window while the window it lies in is still there.
    editorWindow.removeChildComponent (content);
    for (auto* bar : { &horizontalBar, &verticalBar })
        bar->removeListener (this);
}

void Surface::EditorWindow::paint (juce::Graphics& g)
{
    g.fillAll (viewportColour);
}

void Surface::EditorWindow::paintOverChildren (juce::Graphics& g)
{
    if (ownWindow)
        g.fillAll (viewportColour);
}

void Surface::PeerRelease::paint (juce::Graphics& g)
{
    surface.paintEntireComponent (g, false);
}

void Surface::PeerRelease::releaseResources()
{
    // Still showing: the top-level window is leaving the desktop, and a child window must go before it.
    // Otherwise the surface or an ancestor was hidden.
    if (surface.isShowing())
        surface.detachOwnWindow();
    else
        surface.hideWindow();
}

void Surface::resized()
{
    triggerSync();
}

void Surface::visibilityChanged()
{
    triggerSync();
}

void Surface::parentHierarchyChanged()
{
    listenersDirty = true;
    if (getPeer() == nullptr)
    {
        hideWindow();
        detachOwnWindow();
    }
    triggerSync();
}

void Surface::triggerSync()
{
    triggerAsyncUpdate();
}

void Surface::handleAsyncUpdate()
{
    syncNativeWindow();
}

void Surface::previewPainted()
{
    triggerSync();
}

void Surface::componentMovedOrResized (juce::Component&, bool, bool)
{
    triggerSync();
}

void Surface::componentVisibilityChanged (juce::Component&)
{
    triggerSync();
}

void Surface::componentChildrenChanged (juce::Component&)
{
    listenersDirty = true;
    triggerSync();
}

void Surface::componentBeingDeleted (juce::Component& gone)
{
    listenedComponents.erase (std::remove (listenedComponents.begin(), listenedComponents.end(), &gone),
                              listenedComponents.end());
    listenersDirty = true;
    triggerSync();
}

void Surface::scrollBarMoved (juce::ScrollBar*, double)
{
    triggerSync();
}

void Surface::stopListening()
{
    for (auto* c : listenedComponents)
        c->removeComponentListener (this);
    listenedComponents.clear();
}

void Surface::refreshListeners()
{
    // Every ancestor and, for each, the siblings drawn above it: what can move or cover the surface.
    std::vector<juce::Component*> wanted;
    providerSiblings.clear();
    for (juce::Component* c = this; c->getParentComponent() != nullptr; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();
        wanted.push_back (parent);
        const auto provider = dynamic_cast<ClipProvider*> (c) != nullptr;
        for (auto i = parent->getIndexOfChildComponent (c) + 1; i < parent->getNumChildComponents(); ++i)
        {
            wanted.push_back (parent->getChildComponent (i));
            if (provider)
                providerSiblings.push_back (parent->getChildComponent (i));
        }
    }
    for (auto* c : listenedComponents)
        if (std::find (wanted.begin(), wanted.end(), c) == wanted.end())
            c->removeComponentListener (this);
    for (auto* c : wanted)
        if (std::find (listenedComponents.begin(), listenedComponents.end(), c) == listenedComponents.end())
            c->addComponentListener (this);
    listenedComponents = std::move (wanted);
    listenersDirty = false;
}

std::optional<Cover> Surface::coverBy (const juce::Component& c) const
{
    if (! c.isShowing() || c.isParentOf (this))
        return {};
    if (const auto& mark = c.getProperties()[coverProperty]; ! mark.isVoid())
        return static_cast<Cover> ((int) mark);
    // A modal box or menu anywhere, and anything else drawn above that no clip provider keeps the editor clear
    // of: an overlay needs no mark to show over the native window.
    if (c.isCurrentlyModal (false)
        || std::find (providerSiblings.begin(), providerSiblings.end(), &c) == providerSiblings.end())
        return Cover::stillImage;
    return {};
}

juce::RectangleList<int> Surface::computeReachableRegion()
{
    if (! isShowing())
        return {};
    juce::RectangleList<int> region (getLocalBounds());
    for (auto* ancestor = getParentComponent(); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
    {
        region.clipTo (getLocalArea (ancestor, ancestor->getLocalBounds()));
        if (auto* provider = dynamic_cast<ClipProvider*> (ancestor))
            region.clipTo (provider->getClipRegion (*this));
    }
    return region;
}

bool Surface::findCoveringOverlay (const juce::RectangleList<int>& reachable) const
{
    for (auto* c : listenedComponents)
        if (coverBy (*c) == Cover::stillImage
            && reachable.intersectsRectangle (getLocalArea (c, c->getLocalBounds())))
            return true;
    return false;
}

juce::RectangleList<int> Surface::computeVisibleRegion (juce::RectangleList<int> reachable) const
{
    for (auto* c : listenedComponents)
        if (coverBy (*c) == Cover::cutOut)
            reachable.subtract (getLocalArea (c, c->getLocalBounds()));
    return reachable;
}

bool Surface::isNativeWindowShowing() const
{
    return windowShown && editorWindow.isShowing();
}

void Surface::hideWindow()
{
    windowShown = false;
    // An embedded window hidden by its shape stays mapped and follows its component; one that JUCE unmaps
    // comes back where it was, and a VST2 editor would be closed and opened again.
    const auto shaped =
        editorWindow.isVisible()
        && (ownWindow ? shapeDesktopWindow (editorWindow, {}) : shapeEmbeddedWindows (editorWindow, {}));
    if (! shaped)
        editorWindow.setVisible (false);
    repaintUncovered (lastTopBounds);
}

bool Surface::attachOwnWindow()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return false;
    if (! editorWindow.isOnDesktop())
        editorWindow.addToDesktop (juce::ComponentPeer::windowIsTemporary, peer->getNativeHandle());
    return editorWindow.isOnDesktop();
}

void Surface::detachOwnWindow()
{
    if (! ownWindow || ! editorWindow.isOnDesktop())
        return;
    windowShown = false;
    editorWindow.removeFromDesktop();
}

Surface::WindowPlace Surface::findWindowPlace()
{
    if (! ownWindow)
        return { getLocalBounds(), 1.0f };
    auto* top = getTopLevelComponent();
    const auto toWindow = top->getDesktopScaleFactor() / editorWindow.getDesktopScaleFactor();
    const auto inTop = top->getLocalArea (this, getLocalBounds().toFloat()) * toWindow;
    return { inTop.toNearestInt(), getWidth() > 0 ? inTop.getWidth() / (float) getWidth() : 1.0f };
}

void Surface::repaintUncovered (juce::Rectangle<int> topArea)
{
    // What the window covered was not drawn while it lay there.
    if (auto* top = getTopLevelComponent(); top != this && ! topArea.isEmpty())
        top->repaint (topArea);
}

void Surface::setNativeEnabled (bool enabled)
{
    editorWindow.setEnabled (enabled);
    horizontalBar.setEnabled (enabled);
    verticalBar.setEnabled (enabled);
}

juce::Image Surface::captureNativeImage()
{
    if (! isNativeWindowShowing() || getPeer() == nullptr)
        return {};
    // The top-level window's pixels hold the embedded editor's window where it is mapped.
    auto& top = *getTopLevelComponent();
    return copyDesktopWindowPixels (top, top.getLocalArea (this, getLocalBounds()));
}

void Surface::beginPreview (juce::Image image)
{
    previewTimer.stopTimer();
    previewImage = std::move (image);
    previewState = previewRequested;
    refreshRequested = true;
    repaint();
}

void Surface::endPreview()
{
    if (previewState == noPreview)
        return;
    previewState = noPreview;
    syncNativeWindow();
    if (! covered && previewImage.isValid())
        previewTimer.startTimer (previewHoldMs);
    repaint();
}

juce::AudioProcessorEditor* Surface::findPluginEditor() const
{
    return content->getNumChildComponents() > 0
               ? dynamic_cast<juce::AudioProcessorEditor*> (content->getChildComponent (0))
               : nullptr;
}

double Surface::physicalPerUnit() const
{
    // The editor window's logical pixels: its window's platform scale times its desktop scale.
    const auto* peer = getPeer();
    return (peer != nullptr ? peer->getPlatformScaleFactor() : 1.0)
           * (double) editorWindow.getDesktopScaleFactor();
}

void Surface::applyScale (juce::Rectangle<int> area)
{
    auto* editor = findPluginEditor();
    if (editor == nullptr || editorSize.x < 1 || editorSize.y < 1)
        return;
    const auto peerScale = getPeer() != nullptr ? getPeer()->getPlatformScaleFactor() : 1.0;
    const auto fit = std::min ((float) area.getWidth() / (float) editorSize.x,
                               (float) area.getHeight() / (float) editorSize.y);
    // The plug-in measures in physical pixels of its own: the fit times the window's desktop scale.
    const auto factor = scalingMode == notScaled ? 1.0f : fit * editorWindow.getDesktopScaleFactor();
    if (factor != appliedScale || peerScale != lastPeerScale)
    {
        appliedScale = factor;
        lastPeerScale = peerScale;
        editor->setScaleFactor (factor);
        const auto expected = (editorSize.toFloat() * fit).roundToInt();
        const auto size = juce::Point (editor->getWidth(), editor->getHeight());
        if (scalingMode == pluginScales && size != expected && followsScale (size, expected))
        {
            // The size the zoom gives, from the editor's own size: JUCE's plug-ins work theirs out from their
            // last one, rounded up, and would grow at each change of zoom.
            editor->setSize (expected.x, expected.y);
        }
        else if (scalingMode == pluginScales && factor != 1.0f && ! followsScale (size, expected))
        {
            // The plug-in did not follow: resize its editor, or show it at its own size.
            scalingMode = editor->isResizable() ? editorResized : notScaled;
            if (scalingMode == notScaled)
            {
                appliedScale = 1.0f;
                editor->setScaleFactor (1.0f);
            }
        }
    }
    if (scalingMode == editorResized && editor->getBounds() != area.withZeroOrigin())
        editor->setSize (area.getWidth(), area.getHeight());
}

juce::Point<int> Surface::placeEditor (const WindowPlace& place)
{
    const auto size = content->getNumChildComponents() > 0
                          ? content->getChildComponent (0)->getBounds().getBottomRight()
                          : editorSize;
    const auto area = place.area;
    if (scalingMode == pluginScales)
    {
        horizontalBar.setVisible (false);
        verticalBar.setVisible (false);
        editorWindow.setBounds (area);
        return { std::max (0, (area.getWidth() - size.x) / 2),
                 std::max (0, (area.getHeight() - size.y) / 2) };
    }
    // Not scaled (or resized): scroll bars where the editor is larger than its area. The bars are the
    // surface's, the rest is in the editor window's units.
    const auto toSurface = [&place] (juce::Rectangle<int> r)
    { return ((r - place.area.getPosition()).toFloat() / place.scale).toNearestInt(); };
    const auto layout = layoutScrollBars (
        area, size, std::max (1, juce::roundToInt ((float) scrollBarThickness * place.scale)),
        physicalPerUnit());
    const auto view = layout.view;
    const auto needsHorizontal = ! layout.horizontalBar.isEmpty();
    const auto needsVertical = ! layout.verticalBar.isEmpty();
    if (needsVertical)
        verticalBar.setBounds (toSurface (layout.verticalBar));
    if (needsHorizontal)
        horizontalBar.setBounds (toSurface (layout.horizontalBar));
    horizontalBar.setVisible (needsHorizontal);
    verticalBar.setVisible (needsVertical);
    horizontalBar.setRangeLimits (0.0, (double) size.x, juce::dontSendNotification);
    horizontalBar.setCurrentRange (horizontalBar.getCurrentRangeStart(), (double) view.getWidth(),
                                   juce::dontSendNotification);
    verticalBar.setRangeLimits (0.0, (double) size.y, juce::dontSendNotification);
    verticalBar.setCurrentRange (verticalBar.getCurrentRangeStart(), (double) view.getHeight(),
                                 juce::dontSendNotification);
    editorWindow.setBounds (view);
    return { needsHorizontal ? -juce::roundToInt (horizontalBar.getCurrentRangeStart())
                             : (view.getWidth() - size.x) / 2,
             needsVertical ? -juce::roundToInt (verticalBar.getCurrentRangeStart())
                           : (view.getHeight() - size.y) / 2 };
}

void Surface::applyShape (const WindowPlace& place)
{
    // The region in the editor window's coordinates, as the shape of its window or of the embedded ones.
    juce::RectangleList<int> shape;
    for (const auto& r : visibleRegion)
        shape.addWithoutMerging (
            (r.toFloat() * place.scale + place.area.getPosition().toFloat()).getSmallestIntegerContainer()
            - editorWindow.getPosition());
    if (ownWindow)
        shapeDesktopWindow (editorWindow, shape);
    else
        shapeEmbeddedWindows (editorWindow, shape);
}

void Surface::syncNativeWindow()
{
    if (syncing)
    {
        triggerSync();
        return;
    }
    const juce::ScopedValueSetter<bool> guard (syncing, true);
    if (listenersDirty)
        refreshListeners();

    const auto reachable = computeReachableRegion();
    if (const auto nowCovered = findCoveringOverlay (reachable); nowCovered != covered)
    {
        covered = nowCovered;
        if (covered)
        {
            previewTimer.stopTimer();
            previewImage = captureNativeImage();
        }
        else if (previewState == noPreview && previewImage.isValid())
        {
            previewTimer.startTimer (previewHoldMs);
        }
        repaint();
    }
    if (covered || previewState == previewShown)
    {
        hideWindow();
        return;
    }
    if (previewState == previewRequested)
    {
        // Kept until the image has been painted once, unless the window would now show a wrong place.
        if (! isShowing() || visibleRegion.isEmpty() || getBounds().getWidth() < lastTopBounds.getWidth()
            || getBounds().getHeight() < lastTopBounds.getHeight())
            hideWindow();
        return;
    }

    const auto previousRegion = std::exchange (visibleRegion, computeVisibleRegion (reachable));
    auto* top = getTopLevelComponent();
    if (visibleRegion.isEmpty() || editorSize.x <= 0 || editorSize.y <= 0 || getPeer() == nullptr
        || ! isShowing())
    {
        hideWindow();
        return;
    }
    if (const auto previous = std::exchange (lastTopBounds, top->getLocalArea (this, getLocalBounds()));
        previous != lastTopBounds)
        repaintUncovered (previous);
    if (lastTopBounds.getWidth() < 1 || lastTopBounds.getHeight() < 1)
    {
        hideWindow();
        return;
    }

    if (ownWindow && ! attachOwnWindow())
    {
        hideWindow();
        return;
    }
    const auto place = findWindowPlace();
    applyScale (place.area);
    const auto windowBefore = editorWindow.getBounds();
    const auto position = placeEditor (place);
    if (ownWindow && editorWindow.getBounds() != windowBefore)
    {
        // The server shows what lay there before in the part of a moved window that JUCE has not painted
        // yet, the top-level window's bars among it; and what the window left uncovers drawing of old.
        editorWindow.repaint();
        repaintUncovered (lastTopBounds);
    }
    if (auto* editor = content->getNumChildComponents() > 0 ? content->getChildComponent (0) : nullptr)
        content->setBounds (
            juce::Rectangle<int> (position.x, position.y, editor->getRight(), editor->getBottom()));
    windowShown = true;
    // A window of its own takes its shape before it shows; JUCE's embedded windows show first.
    if (ownWindow)
        applyShape (place);
    editorWindow.setVisible (true);
    if (! ownWindow)
        applyShape (place);
    if (! sameRegion (previousRegion, visibleRegion))
        repaintUncovered (lastTopBounds);
}
} // namespace nodewharf::hostNative
