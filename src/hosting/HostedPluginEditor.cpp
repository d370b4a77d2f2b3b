/*
 * Opens a plug-in's editor and keeps it fitted to the component that holds it. A plug-in's own
 * editor sits in a native surface, while JUCE's generic editor is scaled by a plain transform.
 * Sizes travel both ways: resized fits the natural size into the space available, and a resize by
 * the plug-in is turned back into a new natural size, which is reported through the size callback.
 * The checks in between keep the fitting from being mistaken for a change by the plug-in.
 */
#include "hosting/HostedPluginEditor.h"

#include "hosting/HostNativeSurface.h"
#include "hosting/HostNativeWindows.h"
#include "hosting/HostedPlugin.h"

#include <cmath>

namespace nodewharf
{
std::unique_ptr<juce::Component> HostedPlugin::createEditorComponent (std::function<void()> onSizeChanged)
{
    // One editor at a time: a second request gets null, as does one made while no instance is
    // published or while the instance already has an active editor.
    if (openEditor != nullptr)
        return nullptr;
    std::shared_ptr<juce::AudioPluginInstance> plugin;
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        if (publishedInstance.load() == nullptr || instance == nullptr
            || instance->getActiveEditor() != nullptr)
            return nullptr;
        // The shared pointer keeps the instance alive for the editor after the lock is released.
        plugin = instance;
    }
    // The editor's callback holds the owner only weakly, so it neither keeps it alive nor touches
    // it once it is gone.
    std::weak_ptr<HostedPlugin> weak = weak_from_this();
    auto report = [weak, onSizeChanged = std::move (onSizeChanged)] (juce::Point<int> size, bool flag)
    {
        const auto self = weak.lock();
        if (self == nullptr || size.x <= 0 || size.y <= 0)
            return;
        const auto before = self->getEditorSize();
        HostedEditorSize next;
        next.width = size.x;
        next.height = size.y;
        next.hasScaleFactor = flag;
        // The size is stored before the listener is told, so a listener that asks for it gets the
        // new one. Repeated reports of the same size stay silent.
        self->setEditorSize (next);
        if ((before.width != next.width || before.height != next.height || before.hasScaleFactor != flag)
            && onSizeChanged)
            onSizeChanged();
    };
    // Building the editor runs the plug-in's own code, which may throw. The message is kept as the
    // status error and the caller gets null.
    try
    {
        auto editor = std::make_unique<HostedPluginEditor> (std::move (plugin), std::move (report));
        openEditor = editor.get();
        return editor;
    }
    catch (const std::exception& e)
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        statusError = e.what();
    }
    catch (...)
    {
        const std::lock_guard<std::mutex> lock (loadMutex);
        statusError = "The plugin editor could not be opened.";
    }
    return nullptr;
}

HostedPluginEditor::HostedPluginEditor (std::shared_ptr<juce::AudioPluginInstance> plugin,
                                        SizeCallback sizeCallback)
    : instance (std::move (plugin))
    , onEditorSize (std::move (sizeCallback))
{
    setName ("hostNativeEditor");
    // A plug-in without an editor of its own returns null here and gets the generic parameter
    // view.
    if (auto* own = instance->createEditorIfNeeded())
        pluginEditor.reset (own);
    else
        pluginEditor = std::make_unique<juce::GenericAudioProcessorEditor> (*instance);
    content.addAndMakeVisible (*pluginEditor);
    if (dynamic_cast<juce::GenericAudioProcessorEditor*> (pluginEditor.get()) != nullptr)
    {
        addAndMakeVisible (content);
    }
    else
    {
        juce::PluginDescription description;
        instance->fillInPluginDescription (description);
        surface = std::make_unique<hostNative::Surface> (content, description);
        addAndMakeVisible (*surface);
    }
    editorSize = { pluginEditor->getWidth(), pluginEditor->getHeight() };
    if (surface != nullptr)
        surface->setEditorSize (editorSize);
    // Listening starts after the first size has been read, so that size is reported once, by the
    // call below.
    pluginEditor->addComponentListener (this);
    if (onEditorSize)
        onEditorSize (editorSize, sizeFlag);
}

HostedPluginEditor::~HostedPluginEditor()
{
    // Callbacks are cut off first, so that nothing below can call back into a half-destroyed
    // object. The instance must hear of the editor's end before the editor is deleted, or it would
    // keep it as its active editor.
    cancelPendingUpdate();
    pluginEditor->removeComponentListener (this);
    surface.reset();
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (pluginEditor.get()))
        instance->editorBeingDeleted (editor);
    pluginEditor.reset();
    // The instance, and with it the plug-in's library, may go with this editor.
    hostNative::restoreProgramErrorHandler();
}

juce::Rectangle<int> HostedPluginEditor::getEditorAreaInAncestor (juce::Component& ancestor) const
{
    if (surface != nullptr)
        return ancestor.getLocalArea (this, surface->getBounds());
    return ancestor.getLocalArea (&content, content.getLocalBounds());
}

void HostedPluginEditor::syncNativeWindow()
{
    if (surface != nullptr)
        surface->syncNativeWindow();
}

// Replaces the native window by a still image of it. The image has to be captured while the window
// is still enabled. The result is true if a preview is now up, including one that was already
// there, and false if no surface is showing.
bool HostedPluginEditor::beginNavigationPreview()
{
    if (surface == nullptr || ! surface->isShowing())
        return false;
    if (surface->getPreviewState() != hostNative::NavigationSurface::noPreview)
        return true;
    auto image = surface->captureNativeImage();
    surface->beginPreview (std::move (image));
    surface->setNativeEnabled (false);
    return true;
}

void HostedPluginEditor::endNavigationPreview()
{
    if (surface == nullptr || surface->getPreviewState() == hostNative::NavigationSurface::noPreview)
        return;
    // The native window comes back before its image is taken away.
    surface->setNativeEnabled (true);
    surface->endPreview();
}

void HostedPluginEditor::resized()
{
    const auto w = (float) editorSize.x, h = (float) editorSize.y;
    // One factor for both axes keeps the proportions, and the smaller ratio makes the whole editor
    // fit. An 800 x 600 editor in 1000 x 600 gets min (1.25, 1) = 1 and is centred with 100 on
    // each side. Without a usable size the factor is 0.
    const auto f = w >= 1.0f && h >= 1.0f ? std::min ((float) getWidth() / w, (float) getHeight() / h) : 0.0f;
    const juce::Rectangle<float> fitted ((float) getWidth() / 2.0f - w * f / 2.0f,
                                         (float) getHeight() / 2.0f - h * f / 2.0f, w * f, h * f);
    if (surface != nullptr)
    {
        const auto target = fitted.toNearestInt();
        // Nothing to do if both the bounds and the natural size are unchanged; this avoids a
        // needless sync.
        if (surface->getBounds() == target && surface->getEditorSize() == editorSize)
            return;
        surface->setEditorSize (editorSize);
        surface->setBounds (target);
        surface->triggerSync();
        return;
    }
    content.setTransform ({});
    content.setSize (editorSize.x, editorSize.y);
    content.setVisible (f > 0.0f);
    // The scale also multiplies the content's own position, so that share is subtracted from the
    // offset.
    content.setTransform (juce::AffineTransform::scale (f).translated (
        fitted.getX() - (float) content.getX() * f, fitted.getY() - (float) content.getY() * f));
}

void HostedPluginEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;
    if (surface != nullptr)
    {
        // A resize during a sync comes from the surface's own fitting, not from the plug-in.
        if (surface->isSyncing())
            return;
        // A resize of an editor that the surface resizes is its own; one shown at its own size (a VST2 among
        // them, whose window on X11 opens after the editor was made, at the size it then reports) is the
        // plug-in's new natural size.
        if (! sizeFlag && surface->getScalingMode() == hostNative::Surface::editorResized)
        {
            // Several resizes in a row are merged into one later update.
            triggerAsyncUpdate();
            return;
        }
    }
    takeEditorSize();
}

// Turns the editor's present size back into its natural size. With 800 x 600 at a scale of 1.5,
// 1200 x 900 is expected; 1201 x 900 at desktop scale 1 is put down to rounding, while 1500 x 900
// becomes 1000 x 600. Without the tolerance, rounding could make the natural size drift with each
// fitting.
void HostedPluginEditor::takeEditorSize()
{
    auto next = juce::Point<int> (pluginEditor->getWidth(), pluginEditor->getHeight());
    if (surface != nullptr)
    {
        const auto s =
            surface->getAppliedScale() / (float) juce::Desktop::getInstance().getGlobalScaleFactor();
        const auto desktop = content.getDesktopScaleFactor();
        const auto expected = editorSize.toFloat() * s;
        if (std::abs ((float) next.x - expected.x) * desktop <= 1.0f
            && std::abs ((float) next.y - expected.y) * desktop <= 1.0f)
            return;
        next = (next.toFloat() / s).roundToInt();
    }
    if (next == editorSize)
        return;
    editorSize = next;
    if (onEditorSize)
        onEditorSize (editorSize, sizeFlag);
    // Called directly because the natural size changed while this component's own bounds may not
    // have.
    resized();
}

void HostedPluginEditor::handleAsyncUpdate()
{
    // The mode is read again, since it may have changed since the update was triggered. Where the
    // plug-in does not scale itself, the surface puts its size right; otherwise the new size is
    // accepted.
    if (surface != nullptr && surface->getScalingMode() != hostNative::Surface::pluginScales)
        surface->syncNativeWindow();
    else
        takeEditorSize();
}
} // namespace nodewharf
