/*
 * Hosts the plug-in window inside the host's or the standalone program's frame and turns the outer
 * size into a scale and an inner size for it. Sizes flow two ways: updateSize applies the stored
 * values to the editor, and a finished drag of the grip stores the new size through the port.
 * Every size change ends in resized, which places the window and the grip. The `closing` flag, set
 * early in the destructor, turns later layout and queued callbacks into no-ops.
 */
#include "editor/NodewharfAudioProcessorEditor.h"

#include "editor/model/EditorKeys.h"
#include "editor/model/EditorSizeRules.h"
#include "hosting/HostNativeSurface.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
namespace
{
} // namespace

NodewharfAudioProcessorEditor::NodewharfAudioProcessorEditor (juce::AudioProcessor& owner,
                                                              EditorPort& editorPort)
    : juce::AudioProcessorEditor (owner)
    , standalone (juce::JUCEApplicationBase::isStandaloneApp())
    , port (editorPort)
{
    auto& exchange = port.getDisplayExchange();
    // Tells the other side of the exchange that an editor is there; the destructor clears both
    // flags in the reverse order.
    exchange.editorOpen.store (true);
    exchange.displayEnabled.store (true);

    if (&getLookAndFeel() != &port.getLookAndFeel())
        setLookAndFeel (&port.getLookAndFeel());
    setResizable (true, false);
    // The grip takes the editor's constrainer when it is made, so the limits come first.
    applyResizeLimits();

    window = std::make_unique<NodewharfPluginWindow> (port, *this);
    addAndMakeVisible (*window);

    resizeGrip = std::make_unique<RoundedResizeGrip> (*this);
    resizeGrip->setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    addAndMakeVisible (*resizeGrip);
    resizeGrip->setAlwaysOnTop (true);
    // Over the canvas's corner: a plug-in's editor there stays live around it.
    hostNative::coverNativeEditors (*resizeGrip, hostNative::Cover::cutOut);
    // The grip is a child, so its mouse events reach this editor's mouseUp only through this
    // listener.
    resizeGrip->addMouseListener (this, false);
    tooltips = std::make_unique<WindowTooltips> (*this);

    updateSize();

    // Deferred until the constructor has returned and the message loop runs again, when the host
    // may have given the editor its real size. The safe pointer covers an editor deleted in
    // between.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<NodewharfAudioProcessorEditor> (this)]
        {
            if (safe == nullptr || safe->closing || safe->window == nullptr)
                return;
            auto& canvas = safe->window->getCanvas();
            // The pending request is asked for last, so a canvas that is too small never takes it.
            // With a top inset of 40, the canvas must be at least 105 high and 65 wide.
            if (canvas.getWidth() > 64 && canvas.getHeight() > safe->window->getTopInset() + 64
                && safe->port.takeZoomToFitPending())
                canvas.zoomToFit (false);
        });

    if (port.isGuiAccelerated())
    {
        openGLContext = std::make_unique<juce::OpenGLContext>();
        // Frames are drawn only when something repaints, not in a steady loop.
        openGLContext->setContinuousRepainting (false);
        openGLContext->setComponentPaintingEnabled (true);
        openGLContext->attachTo (*this);
    }
}

NodewharfAudioProcessorEditor::~NodewharfAudioProcessorEditor()
{
    auto& exchange = port.getDisplayExchange();
    exchange.displayEnabled.store (false);
    exchange.editorOpen.store (false);
    // Set before the steps below, since hiding the editor or leaving full screen can call back
    // into resized and the full-screen code.
    closing = true;

    if (openGLContext != nullptr)
    {
        // The context renders this component and its children, so it lets go before the window is
        // destroyed.
        openGLContext->detach();
        openGLContext.reset();
    }
    setVisible (false);

    if (standalone)
        if (auto* documentWindow = findDocumentWindow())
        {
            // A program closed in kiosk mode gives the screen back first. A document window that
            // isn't on the desktop has no kiosk mode here and uses its own full-screen state, as
            // in setFullScreen.
            if (documentWindow->isOnDesktop()
                && juce::Desktop::getInstance().getKioskModeComponent() == documentWindow)
                setKioskMode (*documentWindow, false);
            else if (! documentWindow->isOnDesktop())
                documentWindow->setFullScreen (false);
        }

    port.saveMidiChannelAndTextSize();
    tooltips.reset();
    window.reset();
    // The look and feel belongs to the port, so the editor drops its pointer to it before its own
    // teardown goes on.
    setLookAndFeel (nullptr);
    resizeGrip.reset();
}

void NodewharfAudioProcessorEditor::applyResizeLimits()
{
    const auto limits = ui::editorResizeLimits (standalone);
    setResizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
}

void NodewharfAudioProcessorEditor::updateSize()
{
    if (closing)
        return;
    applyResizeLimits();
    // In full screen the enclosing window dictates the size, so the stored one is not applied.
    if (! isFullScreen())
    {
        const auto size = ui::editorOuterSize (standalone, port.getWindowScale(), port.getHostedWindowSize());
        setSize (size.x, size.y);
    }
    // setSize calls resized only when the size changes, but a new scale must be laid out even at
    // an equal size.
    resized();
}

void NodewharfAudioProcessorEditor::setWindowScaleAndResize (double scale)
{
    port.setWindowScale (scale);
    updateSize();
}

void NodewharfAudioProcessorEditor::setTextSize (int index)
{
    // Out-of-range values are clamped: 5 is stored as 2, and -1 as 0.
    port.setTextSize (juce::jlimit (0, 2, index));
    resized();
    repaint();
    port.saveMidiChannelAndTextSize();
}

void NodewharfAudioProcessorEditor::setKeyboardHidden (bool hidden)
{
    port.setUiFlag (EditorPort::keyboardVisible, ! hidden);
    if (window != nullptr)
    {
        window->resized();
        window->repaint();
    }
}

void NodewharfAudioProcessorEditor::resized()
{
    // Size changes also arrive during construction, before the window exists, and during teardown.
    if (closing || window == nullptr)
        return;

    const auto placement =
        ui::placeWindow (standalone, port.getWindowScale(), port.getTextSize(), { getWidth(), getHeight() });
    // The window lays itself out in unscaled units and the transform enlarges the result: 1000
    // units wide at scale 1.5 cover 1500 pixels of the editor.
    window->setTransform (juce::AffineTransform::scale ((float) placement.scale));
    window->setBounds (0, 0, placement.windowSize.x, placement.windowSize.y);

    if (resizeGrip != nullptr)
    {
        resizeGrip->setVisible (! isFullScreen());
        resizeGrip->setBounds (getWidth() - RoundedResizeGrip::width, getHeight() - RoundedResizeGrip::height,
                               RoundedResizeGrip::width, RoundedResizeGrip::height);
        resizeGrip->toFront (false);
    }
}

void NodewharfAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::sidePanelBackground);
}

void NodewharfAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    // The editor's own mouse events arrive here too, and a plain click on the grip changes no
    // size, so neither stores anything.
    if (e.eventComponent != resizeGrip.get() || ! e.mouseWasDraggedSinceMouseDown())
        return;
    if (standalone)
    {
        // The standalone program keeps a scale rather than a size. The layout runs again because
        // placeWindow reads the scale just stored.
        port.setWindowScale (ui::gripDragWindowScale ({ getWidth(), getHeight() }));
        resized();
        return;
    }
    // Stores "HostedWindowWidth" and "HostedWindowHeight" too, re-reading the settings first.
    port.setHostedWindowSize (getWidth(), getHeight());
}

bool NodewharfAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    ui::KeyContext context;
    context.standalone = standalone;
    context.atEditor = true;
    context.hasWindow = window != nullptr;
    if (ui::routeKey (key, context) == ui::KeyRoute::toggleFullScreen)
    {
        setFullScreen (! isFullScreen());
        return true;
    }
    // The window applies the rest of the same filter.
    return window != nullptr && window->keyPressed (key);
}

juce::DocumentWindow* NodewharfAudioProcessorEditor::findDocumentWindow() const
{
    return findParentComponentOfClass<juce::DocumentWindow>();
}

bool NodewharfAudioProcessorEditor::isFullScreen() const
{
    if (! standalone)
        return false;
    auto* documentWindow = findDocumentWindow();
    if (documentWindow == nullptr)
        return false;
    if (documentWindow->isOnDesktop()
        && juce::Desktop::getInstance().getKioskModeComponent() == documentWindow)
        return true;
    return documentWindow->isFullScreen();
}

// Changing the title bar type makes a new native window, so the OpenGL context is detached before
// the switch and attached again once the window has settled.
void NodewharfAudioProcessorEditor::setKioskMode (juce::DocumentWindow& documentWindow, bool on)
{
    if (openGLContext != nullptr)
        openGLContext->detach();
    juce::Desktop::getInstance().setKioskModeComponent (on ? &documentWindow : nullptr, false);
    documentWindow.setUsingNativeTitleBar (! on);
    documentWindow.resized();
    if (openGLContext != nullptr)
        openGLContext->attachTo (*this);
}

void NodewharfAudioProcessorEditor::setFullScreen (bool on)
{
    if (! standalone)
        return;
    auto* documentWindow = findDocumentWindow();
    if (documentWindow == nullptr)
        return;
    if (! documentWindow->isOnDesktop())
    {
        documentWindow->setFullScreen (on);
        return;
    }

    // Kiosk mode is switched only when it differs from the request. Turning full screen off
    // outside kiosk mode still restores a window that was put in full screen by its own title bar.
    const auto isKiosk = juce::Desktop::getInstance().getKioskModeComponent() == documentWindow;
    if (on != isKiosk)
        setKioskMode (*documentWindow, on);
    else if (! on && ! closing && documentWindow->isFullScreen())
        documentWindow->setFullScreen (false);
}

void NodewharfAudioProcessorEditor::parentHierarchyChanged()
{
    // Runs at each change of parent, while the title bar needs setting up only once. Several calls
    // can be queued before the first one runs, so the callback tests the flag again, and sets it
    // only when a document window is found.
    if (! standalone || closing || titleBarConfigured)
        return;
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<NodewharfAudioProcessorEditor> (this)]
        {
            if (safe == nullptr || safe->closing || safe->titleBarConfigured)
                return;
            if (auto* documentWindow = safe->findDocumentWindow())
            {
                safe->titleBarConfigured = true;
                documentWindow->setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
            }
        });
}
} // namespace nodewharf
