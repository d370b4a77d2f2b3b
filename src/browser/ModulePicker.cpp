/*
 * Opens a module browser in a modal call-out box at a point on a canvas. showModulePicker sizes
 * the browser to the canvas, wraps it in the pop-up, places it, makes it modal and focuses the
 * search field. The pop-up listens to the canvas: it is pushed back inside when the canvas moves
 * or changes size, and dismissed when the canvas is hidden, moved to an unrelated parent or
 * deleted. The modal state owns the pop-up, and the pop-up owns the browser.
 */
#include "browser/ModulePicker.h"

#include "browser/ModuleBrowser.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
namespace ui
{
/** The picker's call-out box: a shadowed dark box with a faint outline, no arrow. */
class PickerCallOutLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics& g, const juce::Path& path,
                                   juce::Image&) override
    {
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 128), 12, { 0, 3 })
            .drawForPath (g, path);
        g.setColour (palette::controlBase);
        g.fillPath (path);
        g.setColour (palette::brightText.withAlpha ((juce::uint8) 38));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 12; }
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override { return 14.0f; }
};
} // namespace ui

namespace
{
constexpr int canvasMargin = 48, widestPicker = 600, tallestPicker = 520;

ui::PickerCallOutLookAndFeel& pickerLookAndFeel()
{
    static ui::PickerCallOutLookAndFeel lookAndFeel;
    return lookAndFeel;
}

/** The call-out box of one picker: owns its browser, follows its canvas and closes with it. */
class ModulePickerPopup : public juce::CallOutBox, private juce::ComponentListener
{
public:
    // The base class takes the browser by reference before the member takes ownership; moving the
    // pointer does not move the browser, so that reference stays valid.
    ModulePickerPopup (std::unique_ptr<ModuleBrowser> pickerBrowser, juce::Component& canvas,
                       juce::Component* parent, juce::Rectangle<int> targetRectangle)
        : juce::CallOutBox (*pickerBrowser, targetRectangle, parent)
        , browser (std::move (pickerBrowser))
        , anchor (&canvas)
        , target (targetRectangle)
    {
        setName ("modulePickerPopup");
        setComponentID ("modulePickerPopup");
        setAlwaysOnTop (true);
        setArrowSize (0.0f);
        setDismissalMouseClicksAreAlwaysConsumed (true);
        canvas.addComponentListener (this);
    }

    ~ModulePickerPopup() override
    {
        if (auto* canvas = anchor.getComponent())
            canvas->removeComponentListener (this);
        anchor = nullptr;
        browser.reset();
    }

    /** The canvas's bounds in the coordinates of the pop-up's parent. */
    juce::Rectangle<int> getAnchorArea() const
    {
        auto* parent = getParentComponent();
        auto* canvas = anchor.getComponent();
        if (parent == nullptr || canvas == nullptr)
            return {};
        return parent->getLocalArea (canvas, canvas->getLocalBounds());
    }

    // Moves the box inside the canvas. The inner jmax keeps the upper limit from dropping below
    // the lower one when the box is larger than the canvas: with x from 100 to 500 and a width of
    // 600 both limits are 100, which pins the left edge.
    void constrainPosition (juce::Point<int> topLeft)
    {
        const auto area = getAnchorArea();
        const juce::ScopedValueSetter<bool> guard (repositioning, true);
        setTopLeftPosition (
            juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - getWidth()), topLeft.x),
            juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - getHeight()), topLeft.y));
    }

    void place()
    {
        updatePosition (target, getAnchorArea());
        if (! repositioning)
            constrainPosition (getPosition());
    }

    ModuleBrowser& getBrowser() { return *browser; }

    void visibilityChanged() override
    {
        juce::CallOutBox::visibilityChanged();
        dismissWhenLostAsTopmost();
    }

    void parentHierarchyChanged() override
    {
        juce::CallOutBox::parentHierarchyChanged();
        dismissWhenLostAsTopmost();
    }

    void childBoundsChanged (juce::Component* child) override
    {
        // The browser grows as the user types: refit around it, then keep the corner the box had.
        const auto corner = getPosition();
        juce::CallOutBox::childBoundsChanged (child);
        if (repositioning)
            return;
        constrainPosition (corner);
    }

private:
    // Acts only while this is the foremost modal component, so changes before enterModalState or
    // after closing do nothing.
    void dismissWhenLostAsTopmost()
    {
        if ((! isShowing() || getParentComponent() == nullptr) && isCurrentlyModal (true))
            dismiss();
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        if (! repositioning)
            constrainPosition (getPosition());
    }

    void componentVisibilityChanged (juce::Component& canvas) override
    {
        if (! canvas.isShowing())
            dismiss();
    }

    void componentParentHierarchyChanged (juce::Component& canvas) override
    {
        auto* parent = getParentComponent();
        // Mirrors the choice in showModulePicker: the box lives in the canvas's parent or in the
        // canvas itself.
        if (! canvas.isShowing() || (parent != &canvas && parent != canvas.getParentComponent()))
            dismiss();
    }

    void componentBeingDeleted (juce::Component& canvas) override
    {
        // The destructor will find anchor null, so the listener is removed here. dismiss only
        // posts a message, so the box outlives this call.
        canvas.removeComponentListener (this);
        anchor = nullptr;
        dismiss();
    }

    std::unique_ptr<ModuleBrowser> browser;
    juce::Component::SafePointer<juce::Component> anchor;
    juce::Rectangle<int> target;
    // True during a move, so that place, childBoundsChanged and the canvas listener do not start
    // another one.
    bool repositioning = false;
};
} // namespace

void showModulePicker (juce::Component& canvas, juce::Point<int> position,
                       std::function<void (Kind)> onChosen, int labelStyle)
{
    if (! canvas.isShowing())
        return;
    auto* parent = canvas.getParentComponent() != nullptr ? canvas.getParentComponent() : &canvas;
    const auto point = parent->getLocalPoint (&canvas, position);

    auto browser = std::make_unique<ModuleBrowser> (ModuleBrowser::pickerMode);
    browser->onAddModule = std::move (onChosen);
    browser->setPatchLabelStyle (labelStyle);
    // A canvas of 1000 by 500 gives a browser of 600 by 452; one smaller than the margin still
    // gives 1.
    browser->maxPickerHeight = juce::jlimit (1, tallestPicker, canvas.getHeight() - canvasMargin);
    browser->setSize (juce::jlimit (1, widestPicker, canvas.getWidth() - canvasMargin),
                      browser->maxPickerHeight);

    auto* popup = new ModulePickerPopup (std::move (browser), canvas, parent, { point.x, point.y, 1, 1 });
    // The look-and-feel supplies the border size, so it is set before place computes the bounds.
    if (&popup->getLookAndFeel() != &pickerLookAndFeel())
        popup->setLookAndFeel (&pickerLookAndFeel());
    popup->place();
    // The last argument has the box deleted when its modal state ends, which is why nothing here
    // keeps the raw pointer.
    popup->enterModalState (true, nullptr, true);

    auto& search = popup->getBrowser().getSearchEditor();
    search.grabKeyboardFocus();
    // Asks again once the message loop runs; the box may be gone by then, hence the SafePointer.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<juce::Component> (&search)]
        {
            if (safe != nullptr && safe->isShowing())
                safe->grabKeyboardFocus();
        });
}

// Leaves call-out boxes of other types where they are.
void moveModulePicker (juce::CallOutBox& popup, juce::Point<int> topLeft)
{
    if (auto* picker = dynamic_cast<ModulePickerPopup*> (&popup))
        picker->constrainPosition (topLeft);
}
} // namespace nodewharf
