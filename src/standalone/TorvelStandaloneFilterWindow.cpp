/*
 * Builds the standalone window around the processor's editor and keeps the sizes of the two in
 * step. A resize of the window passes through the decorator constrainer, which consults the
 * editor's own constrainer, and then through the content's resized() to the editor. A change that
 * starts in the editor comes back through a component listener, which resizes the content. The
 * content borrows the processor, the device manager and the mute value from the plug-in holder, so
 * it has to be deleted before the processor and the holder; the destructor and the reset both
 * follow that order.
 */
#include "standalone/TorvelStandaloneFilterWindow.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "framework/platform/ShownWindowBounds.h"
#include "kit/widgets/MessageBoxWindow.h"
#include "standalone/NoOutputDeviceNotice.h"

namespace torvel
{
namespace
{
/** The notice's distance from the edges of an editor of another kind, clear of a resize grip. */
constexpr int noticeMargin = 24;
/** The notice's distance from the edges of its band under the product's canvas, and from the band's right
    end, where the editor's resize grip lies when the keyboard bar is hidden. */
constexpr int bandMargin = 8, gripClearance = 44;
} // namespace

/** Shows the processor's editor at its own size, tells the user once that the input is muted, and, while no
    output device is open, says so over the editor. */
class TorvelStandaloneFilterWindow::MainContentComponent : public juce::Component,
                                                           private juce::Value::Listener,
                                                           private juce::ComponentListener
{
public:
    // Takes the processor's own editor, or a generic one when the processor has none. The listener
    // is in place and the content has taken the editor's size before the editor becomes a child,
    // so the window can then size itself to a content that is already right.
    explicit MainContentComponent (TorvelStandaloneFilterWindow& window)
        : owner (window)
    {
        auto& holder = *owner.getPluginHolder();
        auto* processor = holder.processor.get();
        editor.reset (processor->hasEditor() ? processor->createEditorIfNeeded()
                                             : new juce::GenericAudioProcessorEditor (*processor));
        // Shares the holder's value source instead of copying the current bool, so a later change
        // of the mute setting can reach valueChanged() here.
        inputMutedValue.referTo (holder.getMuteInputValue());

        if (editor != nullptr)
        {
            editor->addComponentListener (this);
            handleMovedOrResized();
            addAndMakeVisible (*editor);
        }
        if (auto* pluginWindow = productWindow())
        {
            // In a band of its own under the canvas, under the window's panels, menus and dialogs.
            pluginWindow->setCanvasCard (&notice, NoOutputDeviceNotice::cardHeight + 2 * bandMargin);
            pluginWindow->getCanvas().addComponentListener (this);
        }
        else
        {
            // Added after the editor, so it lies in front of it. addChildComponent() does not make
            // the notice visible.
            addChildComponent (notice);
        }
        notice.update();

        // Without both inputs and outputs there is no listener and shouldShowNotification stays
        // false, so the feedback message can't open.
        if (holder.getProcessorHasPotentialFeedbackLoop())
        {
            inputMutedValue.addListener (this);
            shouldShowNotification = (bool) inputMutedValue.getValue();
        }
        showFeedbackNoticeIfDue();
    }

    // Undoes the constructor while the editor still exists: productWindow() looks through the
    // editor, so the canvas listener and the card have to come off first. The notice is a member
    // that dies after this body, and by then the window must no longer refer to it. The processor
    // hears of the editor's end before the deletion, so it must still be there at this point.
    ~MainContentComponent() override
    {
        if (auto* window = productWindow())
        {
            window->getCanvas().removeComponentListener (this);
            window->setCanvasCard (nullptr, 0);
        }
        if (editor != nullptr)
        {
            editor->removeComponentListener (this);
            owner.getPluginHolder()->processor->editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    void resized() override
    {
        if (editor != nullptr)
        {
            // The content's origin seen through the inverse of the editor's transform. With a
            // transform that shifts by 10 pixels to the right the position becomes -10, and the
            // editor still shows at 0.
            const auto position =
                juce::Point<int> {}.toFloat().transformedBy (editor->getTransform().inverted()).roundToInt();
            // When the editor's own change started this pass, only its position is set; setting
            // its size as well would feed the change back into the editor that had just made it.
            // Otherwise the content's area is converted to the editor's coordinates: an editor
            // scaled by 2 in a content 800 wide is asked to be 400 wide, within the limits of its
            // constrainer.
            if (preventResizingEditor)
                editor->setTopLeftPosition (position);
            else
                editor->setBoundsConstrained (editor->getLocalArea (this, getLocalBounds().toFloat())
                                                  .withPosition (position.toFloat())
                                                  .toNearestInt());
        }
        // After the editor, whose canvas it is placed on.
        notice.update();
    }

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    // Null for an editor of another kind and also when there is no editor, since a dynamic_cast of
    // null gives null. Callers take null as the sign to use the content itself for the notice.
    nodewharf::NodewharfPluginWindow* productWindow() const
    {
        auto* product = dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (editor.get());
        return product != nullptr ? product->getWindow() : nullptr;
    }

    /** In the band that the product's window keeps for it under the canvas (in the window), where it hides
        nothing of the patch; over the whole content for an editor of another kind. */
    juce::Rectangle<int> noticeArea()
    {
        // The parent check matters while the constructor runs: the first resize comes before the
        // window has taken the notice, and the content's own bounds serve until then. In the band,
        // 8 pixels go on each side and 44 - 8 = 36 more on the right, which leaves a gap of 44
        // there.
        if (auto* window = productWindow(); window != nullptr && notice.getParentComponent() == window)
            return window->getCanvasCardBand()
                .reduced (bandMargin)
                .withTrimmedRight (gripClearance - bandMargin);
        return getLocalBounds().reduced (noticeMargin);
    }

    // Opens the message when the input is muted, a feedback loop is possible and no earlier
    // message blocks it. The constructor and valueChanged() both call it, so every condition is
    // tested here and not by the callers.
    void showFeedbackNoticeIfDue()
    {
        if (editor == nullptr || ! owner.getPluginHolder()->getProcessorHasPotentialFeedbackLoop()
            || ! shouldShowNotification || feedbackNoticeShown)
            return;
        // Set before the box opens, so a change of the mute value while it is up can't open a
        // second one. Cancel clears it again, and the next switch to muted asks once more; after
        // OK it stays set for the life of this content.
        feedbackNoticeShown = true;
        auto box = std::make_unique<nodewharf::ui::MessageBoxWindow> (
            "Feedback Loop Prevention",
            "Audio input is muted to avoid feedback loop.\nDo you want to change your Audio Settings?",
            juce::MessageBoxIconType::NoIcon, nullptr);
        box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('o'));
        box->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('c'));
        // The modal state takes over the released box and deletes it on dismissal, which the last
        // argument asks for. The answer can come after a reset has deleted this content, hence the
        // SafePointer test before any member is touched.
        box.release()->enterModalState (
            true,
            juce::ModalCallbackFunction::create (
                [safe = juce::Component::SafePointer<MainContentComponent> (this)] (int result)
                {
                    if (safe == nullptr)
                        return;
                    if (result != 0)
                        safe->owner.getPluginHolder()->showAudioSettingsDialog();
                    else
                        safe->feedbackNoticeShown = false;
                }),
            true);
    }

    void valueChanged (juce::Value& value) override
    {
        shouldShowNotification = (bool) value.getValue();
        showFeedbackNoticeIfDue();
    }

    void componentMovedOrResized (juce::Component& moved, bool, bool) override
    {
        // The canvas moves with the window's panels, not only with the editor.
        if (&moved == editor.get())
            handleMovedOrResized();
        else
            notice.update();
    }

    // Gives the content the size that the editor covers after its transform: an editor of 400 by
    // 300 scaled by 2 makes a content of 800 by 600. setSize() calls resized() before it returns,
    // and the scoped flag makes that nested call leave the editor's size alone. The editor must
    // exist.
    void handleMovedOrResized()
    {
        const juce::ScopedValueSetter<bool> preventing (preventResizingEditor, true);
        const auto rect = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (rect.getWidth(), rect.getHeight());
    }

    TorvelStandaloneFilterWindow& owner;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Value inputMutedValue;
    // The mute state last seen; it is kept up to date only where a feedback loop is possible.
    bool shouldShowNotification = false;
    bool feedbackNoticeShown = false;
    bool preventResizingEditor = false;
    // Declared last and so destroyed first. Its callbacks use the owner and the editor pointer,
    // which are members declared above it.
    NoOutputDeviceNotice notice { owner.getPluginHolder()->deviceManager,
                                  [this] { owner.getPluginHolder()->showAudioSettingsDialog(); },
                                  [this] { return noticeArea(); } };

    friend class TorvelStandaloneFilterWindow;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};

TorvelStandaloneFilterWindow::TorvelStandaloneFilterWindow (
    const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settingsToUse,
    bool takeOwnershipOfSettings, const juce::String& preferredDefaultDeviceName,
    const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetup,
    const juce::Array<TorvelStandalonePluginHolder::PluginInOuts>& channels)
    : juce::DocumentWindow (title, backgroundColour,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    // The constrainer can be set this early because it falls back to JUCE's plain limits until
    // updateContent() gives it a content.
    setConstrainer (&decoratorConstrainer);
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                                false);

    juce::Component::addAndMakeVisible (optionsButton);
    optionsButton.addListener (this);
    optionsButton.setTriggeredOnMouseDown (true);

    // Has to come before updateContent(), whose content reads the processor, the mute value and
    // the device manager from the holder.
    pluginHolder = std::make_unique<TorvelStandalonePluginHolder> (
        settingsToUse, takeOwnershipOfSettings, preferredDefaultDeviceName, preferredSetup, channels);
    updateContent();

    std::optional<juce::Point<int>> stored;
    if (auto* settings = pluginHolder->settings.get();
        settings != nullptr && settings->containsKey (windowXKey) && settings->containsKey (windowYKey))
    {
        const juce::Point<int> position { settings->getIntValue (windowXKey),
                                          settings->getIntValue (windowYKey) };
        // One coordinate equal to noPosition is enough to drop the pair: (-100, 40) counts as not
        // stored, while (-50, 40) goes on to placementFor().
        if (position.x != noPosition && position.y != noPosition)
            stored = position;
    }
    // The size is known only now, after updateContent() has fitted the window to the editor.
    const auto position = placementFor (stored, { getWidth(), getHeight() });
    setBoundsConstrained ({ position.x, position.y, getWidth(), getHeight() });
    // Recorded here as well as in moved(), so the destructor has a real position to store even if
    // the window is never moved.
    ownPosition = getPosition();
    // Watched from the place asked for: the content goes there, and a frame off the screen comes onto it.
    placement = std::make_unique<NativeFramePlacement> (*this, NativeFramePlacement::Keep::contentWhereAsked);

    if (auto* editor = getAudioProcessor()->getActiveEditor())
        setResizable (editor->isResizable(), false);
}

// The content's destructor still calls into the holder, so the holder goes last. The constrainer
// only borrows the content, and its pointer is cleared by hand so that it doesn't dangle while the
// window is torn down.
TorvelStandaloneFilterWindow::~TorvelStandaloneFilterWindow()
{
    if (auto* settings = pluginHolder->settings.get())
    {
        // Quit in full screen, the window keeps the place it comes back to, not the screen's corner.
        settings->setValue (windowXKey, ownPosition.x);
        settings->setValue (windowYKey, ownPosition.y);
    }
    pluginHolder->stopPlaying();
    clearContentComponent();
    decoratorConstrainer.contentComponent = nullptr;
    pluginHolder = nullptr;
}

juce::Point<int> TorvelStandaloneFilterWindow::placementFor (std::optional<juce::Point<int>> stored,
                                                             juce::Point<int> size)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (stored.has_value())
    {
        if (const auto* display = displays.getDisplayForRect ({ stored->x, stored->y, size.x, size.y }))
        {
            const auto area = workAreaOf (*display);
            // Clamps the top-left corner so that the whole window fits: in an area from x 0 to
            // 1920, a window 800 wide stored at 1500 goes to 1120, and one stored at -30 goes to
            // 0. The inner jmax keeps the upper limit from falling below the lower one when the
            // window is larger than the area; a width of 2000 then gives 0, the left edge.
            return {
                juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - size.x), stored->x),
                juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - size.y), stored->y)
            };
        }
    }
    // Reached when nothing was stored or no display was found for the stored place. With no
    // display at all the area is empty at the origin, and a window of 800 by 600 gets (-400,
    // -300).
    const auto* primary = displays.getPrimaryDisplay();
    const auto area = primary != nullptr ? workAreaOf (*primary) : juce::Rectangle<int> {};
    return area.getCentre() - juce::Point<int> { size.x / 2, size.y / 2 };
}

// The constrainer learns of the content before the window adopts it, so bounds checked from then
// on follow the new editor. The window owns the content, and whoever clears it must also clear the
// constrainer's pointer.
void TorvelStandaloneFilterWindow::updateContent()
{
    auto* content = new MainContentComponent (*this);
    decoratorConstrainer.contentComponent = content;
    setContentOwned (content, true);
}

void TorvelStandaloneFilterWindow::resized()
{
    juce::DocumentWindow::resized();
    // A drawn title bar 26 high gives a button 18 high. With the native title bar JUCE reports a
    // height of 0, and the button is left with no height.
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}

void TorvelStandaloneFilterWindow::moved()
{
    juce::DocumentWindow::moved();
    // A move reported while the window is full screen, minimised or in kiosk mode is ignored: a
    // window that was at (200, 150) keeps that as ownPosition even if full screen puts it at (0,
    // 0).
    if (! isFullScreen() && ! isMinimised() && ! isKioskMode())
        ownPosition = getPosition();
}

void TorvelStandaloneFilterWindow::parentHierarchyChanged()
{
    juce::DocumentWindow::parentHierarchyChanged();
    // The window manager frames a new native window where JUCE asked for the window itself; without the
    // correction each turn of full screen on and off would leave the window a title bar's height lower.
    // Full screen has no frame to wait for.
    if (isOnDesktop() && isUsingNativeTitleBar()
        && juce::Desktop::getInstance().getKioskModeComponent() != this)
        placement =
            std::make_unique<NativeFramePlacement> (*this, NativeFramePlacement::Keep::contentWhereAsked);
    else
        placement = nullptr;
}

bool TorvelStandaloneFilterWindow::keyPressed (const juce::KeyPress& key)
{
    // Full screen on or off makes a new native window, which JUCE gives the keys itself when it gains the
    // focus: without this, F11 and the canvas's keys would go nowhere until a click in the editor.
    auto* content = decoratorConstrainer.contentComponent;
    auto* editor = content != nullptr ? content->getEditor() : nullptr;
    // The focus test includes the editor's children. When one of them has the focus, the key has
    // already been offered to the editor on its way up to the window, and passing it on again
    // would handle it twice. A key the editor declines goes to the base class.
    if (editor != nullptr && ! editor->hasKeyboardFocus (true) && editor->keyPressed (key))
        return true;
    return juce::DocumentWindow::keyPressed (key);
}

// The processor state is written here because neither this window's destructor nor the holder's
// stores it; they keep the position, the device setup and the mute setting.
void TorvelStandaloneFilterWindow::closeButtonPressed()
{
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

// The content goes before the processor because its destructor reports the editor's end to that
// processor. createPlugin() loads no stored state, so the new processor starts from its defaults,
// and removing the key keeps the old state from returning at the next start. The player gets the
// new processor last, once the content is in place.
void TorvelStandaloneFilterWindow::resetToDefaultState()
{
    pluginHolder->stopPlaying();
    clearContentComponent();
    decoratorConstrainer.contentComponent = nullptr;
    pluginHolder->deletePlugin();
    if (auto* settings = pluginHolder->settings.get())
        settings->removeValue (TorvelStandalonePluginHolder::stateKey);
    pluginHolder->createPlugin();
    updateContent();
    pluginHolder->startPlaying();
}

juce::PopupMenu TorvelStandaloneFilterWindow::createOptionsMenu()
{
    juce::PopupMenu menu;
    const auto add = [&menu, window = juce::Component::SafePointer<TorvelStandaloneFilterWindow> (this)] (
                         MenuItem id, const char* text)
    {
        juce::PopupMenu::Item item (text);
        item.setID (id);
        // The id and the pointer are captured by value because the item outlives this function.
        // The window is tested when the deferred call runs, so a choice made just before the
        // window is deleted does nothing.
        item.setAction (
            [window, id]
            {
                juce::MessageManager::callAsync (
                    [window, id]
                    {
                        if (window != nullptr)
                            window->handleMenuResult (id);
                    });
            });
        menu.addItem (std::move (item));
    };
    add (audioSettingsItem, "Audio/MIDI Settings...");
    menu.addSeparator();
    add (saveStateItem, "Save current state...");
    add (loadStateItem, "Load a saved state...");
    menu.addSeparator();
    add (resetItem, "Reset to default state");
    return menu;
}

void TorvelStandaloneFilterWindow::buttonClicked (juce::Button*)
{
    // No completion callback is needed: each item carries its own action, and a dismissed menu
    // runs none.
    createOptionsMenu().showMenuAsync ({});
}

void TorvelStandaloneFilterWindow::handleMenuResult (int result)
{
    switch (result)
    {
        case audioSettingsItem:
            pluginHolder->showAudioSettingsDialog();
            break;
        case saveStateItem:
            pluginHolder->askUserToSaveState();
            break;
        case loadStateItem:
            pluginHolder->askUserToLoadState();
            break;
        case resetItem:
            resetToDefaultState();
            break;
        default:
            break;
    }
}

// Lets the editor's constrainer judge the content's size rather than the window's: the borders
// come off, the constrainer adjusts the rest, the borders go back on, and then the edge opposite
// the dragged one is pinned. Without an editor or a constrainer the base class decides.
void TorvelStandaloneFilterWindow::DecoratorConstrainer::checkBounds (
    juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom,
    bool isStretchingRight)
{
    auto* editor = contentComponent != nullptr ? contentComponent->getEditor() : nullptr;
    auto* editorConstrainer = editor != nullptr ? editor->getConstrainer() : nullptr;
    if (editorConstrainer == nullptr)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom,
                                                       isStretchingRight);
        return;
    }

    // The native frame and the window's own content border are summed side by side. With no peer,
    // or a peer that can't report its frame yet, the native part counts as 0.
    juce::BorderSize<int> frame;
    if (auto* peer = owner.getPeer())
        if (const auto reported = peer->getFrameSizeIfPresent())
            frame = *reported;
    const auto content = owner.getContentComponentBorder();
    const juce::BorderSize<int> border { frame.getTop() + content.getTop(),
                                         frame.getLeft() + content.getLeft(),
                                         frame.getBottom() + content.getBottom(),
                                         frame.getRight() + content.getRight() };

    const auto requested = bounds;
    auto inner = border.subtractedFrom (bounds);
    const auto previousInner = border.subtractedFrom (previousBounds);
    editorConstrainer->checkBounds (inner, previousInner, limits, isStretchingTop, isStretchingLeft,
                                    isStretchingBottom, isStretchingRight);
    // With side borders of 2 each, a request 900 wide reaches the editor's constrainer as 896; if
    // that is cut to 800, the window comes back 804 wide. The requested position is put back
    // because the constrainer may have moved the inner rectangle.
    bounds = border.addedTo (inner).withPosition (requested.getPosition());

    // These calls move the rectangle without changing its size. Dragging the top edge with the
    // bottom at 700 and a constrained height of 500 puts the top at 200, so the bottom stays
    // still. When neither or both edges of an axis are stretched, the requested position stands.
    if (isStretchingTop && ! isStretchingBottom)
        bounds = bounds.withBottomY (previousBounds.getBottom());
    if (! isStretchingTop && isStretchingBottom)
        bounds = bounds.withY (previousBounds.getY());
    if (isStretchingLeft && ! isStretchingRight)
        bounds = bounds.withRightX (previousBounds.getRight());
    if (! isStretchingLeft && isStretchingRight)
        bounds = bounds.withX (previousBounds.getX());
}
} // namespace torvel
