/*
 * Runs the life of the embedded editor: create makes it, setParent puts it into the host's window,
 * show and hide toggle it, and destroy ends it. The host speaks in pixels and the editor in its
 * own units, so sizes cross over through scale, and sizes from the host also pass the editor's
 * limits in constrained. Resizes travel both ways, and the resizingForHost flag tells them apart
 * so that a host's resize is not sent back as a new request.
 */
#include "plugin/clap/ClapEditorView.h"

#include <cmath>
#include <cstring>

namespace nodewharf::clap
{
ClapEditorView::ClapEditorView (juce::AudioProcessor& owner, const ClapHostAccess& clapHost)
    : processor (owner)
    , host (clapHost)
{
}

ClapEditorView::~ClapEditorView()
{
    destroy();
}

bool ClapEditorView::isApiSupported (const char* api, bool isFloating) const
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! isFloating
           && processor.hasEditor();
}

bool ClapEditorView::create (const char* api, bool isFloating)
{
    // A second create is refused until destroy has run.
    if (editor != nullptr || ! isApiSupported (api, isFloating))
        return false;
    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    editor->addComponentListener (this);
    return true;
}

void ClapEditorView::destroy()
{
    if (editor == nullptr)
        return;
    // Listening stops first, so that tearing the editor down cannot call back into this object.
    editor->removeComponentListener (this);
    // The editor tells the processor that it goes.
    editor = nullptr;
}

// Needs an open editor; callers check for null first. With a display scale of 1.5 and an editor
// factor of 1, an editor 800 wide takes 1200 pixels.
double ClapEditorView::scale() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return (display != nullptr ? display->scale : 1.0) * (double) editor->getDesktopScaleFactor();
}

bool ClapEditorView::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    width = (uint32_t) std::lround (editor->getWidth() * scale());
    height = (uint32_t) std::lround (editor->getHeight() * scale());
    return true;
}

bool ClapEditorView::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorView::getResizeHints (clap_gui_resize_hints& hints) const
{
    if (editor == nullptr)
        return false;
    hints = {};
    hints.can_resize_horizontally = hints.can_resize_vertically = editor->isResizable();
    if (const auto* constrainer = editor->getConstrainer())
        if (constrainer->getFixedAspectRatio() > 0.0)
        {
            hints.preserve_aspect_ratio = true;
            // CLAP takes the ratio as two integers, so it is kept to three decimals: 16:9 becomes
            // 1778 to 1000.
            hints.aspect_ratio_width = (uint32_t) std::lround (constrainer->getFixedAspectRatio() * 1000.0);
            hints.aspect_ratio_height = 1000;
        }
    return true;
}

juce::Rectangle<int> ClapEditorView::constrained (uint32_t width, uint32_t height) const
{
    const auto factor = scale();
    juce::Rectangle<int> bounds (editor->getX(), editor->getY(), (int) std::lround (width / factor),
                                 (int) std::lround (height / factor));
    // The last four flags are top, left, bottom and right: limits are applied as if the bottom
    // right corner were dragged, so the top left one stays put.
    if (auto* constrainer = editor->getConstrainer())
        constrainer->checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
    return bounds;
}

bool ClapEditorView::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr || ! editor->isResizable())
        return false;
    // Nothing is resized here; the host learns what setSize would make of its proposal. At scale
    // 1.5, 1000 pixels become 667 units and come back as 1001, if the limits allow it.
    const auto bounds = constrained (width, height);
    width = (uint32_t) std::lround (bounds.getWidth() * scale());
    height = (uint32_t) std::lround (bounds.getHeight() * scale());
    return true;
}

bool ClapEditorView::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;
    const auto bounds = constrained (width, height);
    // setSize reports to componentMovedOrResized before it returns, so the flag has to be up
    // around it; it falls back when the scope ends.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (bounds.getWidth(), bounds.getHeight());
    return true;
}

bool ClapEditorView::setParent (const clap_window& window)
{
    if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0
        || window.x11 == 0)
        return false;
    // JUCE takes the native parent as a pointer, so the X11 window number is passed in that form.
    editor->addToDesktop (0, reinterpret_cast<void*> (window.x11));
    editor->setVisible (true);
    return true;
}

bool ClapEditorView::show()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (true);
    return true;
}

bool ClapEditorView::hide()
{
    if (editor == nullptr)
        return false;
    // The editor is kept, so show brings it back without another create.
    editor->setVisible (false);
    return true;
}

void ClapEditorView::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Moves inside the parent do not concern the host, and a resize it asked for itself must not
    // be requested again.
    if (! wasResized || resizingForHost)
        return;
    uint32_t width = 0, height = 0;
    if (getSize (width, height))
        host.requestResize (width, height);
}
} // namespace nodewharf::clap
