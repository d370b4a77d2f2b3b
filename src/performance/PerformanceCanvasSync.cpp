/*
 * Keeps the performance canvas in step with the document and feeds its meters. A document change
 * rebuilds the child components and notes which module outputs the meters need; those requests go
 * to the engine through the display exchange, and the timer reads levels back and repaints what
 * moved. Document positions become content positions by adding contentOrigin, so the canvas can
 * grow to the left or top without editing the document. Content uses unzoomed units, while
 * zoomedContent and the view position are scaled by zoom. The overlays are placed from the
 * toolbar's bounds, so the toolbar has to be laid out first.
 */
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"
#include "performance/ElementComponent.h"
#include "performance/PerformanceCanvas.h"
#include "performance/PerformanceElementPainters.h"
#include "performance/PlacedControl.h"

namespace nodewharf
{
namespace
{
constexpr int toolbarWidth = 216, toolbarHeight = 64;
// The top bit of the 64-bit request mask asks for the stereo summary; individual ports use bits 0
// to 62.
constexpr int stereoLevelBit = 63;
// Ports from this index upwards show as zero in refreshMeterLevels.
constexpr int meteredOutputLimit = 35;
/** Render quality 0 reads levels at most this often. */
constexpr double slowMeterRefreshMs = 188.0 / 3.0;

bool isLightKind (PerformanceElementKind kind)
{
    // Relies on the numeric order of the kinds: a kind inserted between these two counts as a
    // light, here and in the painters' own copy of this test.
    return kind >= elementKind::roundLed && kind <= elementKind::pilotLamp;
}

/** Meters, lights and labels stand above panels and sides. */
bool standsAbovePanels (PerformanceElementKind kind)
{
    return showsModuleOutput (kind) || isLabelElementKind (kind);
}

bool sameSource (const PerformanceElement& a, const PerformanceElement& b)
{
    return a.sourceModule == b.sourceModule && a.sourcePort == b.sourcePort
           && a.sourceRightPort == b.sourceRightPort;
}

float shownLevel (float value)
{
    return std::isfinite (value) && value > 0.0f ? std::min (value, 4.0f) : 0.0f;
}
} // namespace

// Updates existing components in place and creates or deletes only where the document differs.
// Each element is compared with the copy held by its component before that copy is overwritten, so
// the comparisons must stay above the assignment. Restacking and content measurement run only if
// something was added, removed or moved.
void PerformanceCanvas::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto& document = processor.getDocument();
    const auto generation = document.getGeneration();
    // A different generation drops text edits, gestures, the picker and the selection first,
    // because they refer to what was shown before. Changes within one generation leave them alone.
    if (generation != lastSyncedGeneration)
    {
        for (auto& [id, element] : elementComponents)
            element->discardTextEdit();
        cancelInteraction();
        if (pickerCallOut != nullptr)
            pickerCallOut->dismiss();
        focusState.valid = false;
        selection.clear();
        lastSyncedGeneration = generation;
    }

    const auto state = document.copyState();
    const auto& patch = state.patch;
    const bool wasEmpty = isEmpty;
    isEmpty = true;

    // The old table is kept for this pass so that module tokens can be compared below. The clear()
    // is needed because a moved-from container is valid but has no specified content.
    const auto previousModules = std::move (meterModules);
    meterModules.clear();
    for (const auto& module : patch.modules)
        meterModules.emplace (module.id, MeterModule { getModuleDescriptor (module), module.instanceToken });

    // Meter requests are rebuilt from nothing on each sync, so ports of deleted or rewired
    // elements drop out without separate bookkeeping.
    masterMeterWanted = false;
    meterPortMasks.clear();
    bool changed = false;
    std::set<int> present;
    for (const auto& element : patch.performanceElements)
    {
        present.insert (element.id);
        // For an unknown id, operator[] inserts a null pointer, which is what marks the component
        // as still to be created.
        auto& slot = elementComponents[element.id];
        if (slot == nullptr)
        {
            slot = std::make_unique<ElementComponent> (*this, element);
            slot->setMouseCursor (editMode ? juce::MouseCursor::DraggingHandCursor
                                           : juce::MouseCursor::NormalCursor);
            content.addAndMakeVisible (*slot);
            changed = true;
        }
        auto& component = *slot;
        const juce::Rectangle<int> target (juce::roundToInt (element.x + (float) contentOrigin.x),
                                           juce::roundToInt (element.y + (float) contentOrigin.y),
                                           juce::roundToInt (element.width),
                                           juce::roundToInt (element.height));

        const auto previous = previousModules.find (element.sourceModule);
        const auto current = meterModules.find (element.sourceModule);
        // True when the source module existed at the last sync and is now gone or carries another
        // token. The id alone is not enough, since the same id can come back with a different
        // token.
        const bool tokenMoved =
            previous != previousModules.end()
            && (current == meterModules.end() || current->second.token != previous->second.token);
        if (! sameSource (element, component.element) || tokenMoved)
        {
            // Levels from the former source are cleared at once instead of staying visible until
            // the next meter refresh.
            component.leftLevel = component.rightLevel = 0.0f;
            component.repaint();
        }
        // This is a reference to the component's copy, not a snapshot, so it shows the old values
        // only until the assignment further down. Size and position are compared as floats, which
        // catches changes too small to alter the rounded bounds.
        const auto& old = component.element;
        if (old.x != element.x || old.y != element.y || old.width != element.width
            || old.height != element.height || old.kind != element.kind
            || old.appearance != element.appearance || old.text != element.text)
            component.repaint();

        if (showsModuleOutput (element.kind))
        {
            // Module 0 stands for the master output, which is requested by a single flag and has
            // no entry in the port masks.
            if (element.sourceModule == 0)
                masterMeterWanted = true;
            component.setTooltip (ui::performanceElementDisplayName (element.kind) + " / "
                                  + describeMeterSource (patch, element.sourceModule, element.sourcePort,
                                                         element.sourceRightPort));
            if (element.sourceModule > 0)
            {
                // Elements that share a module add their bits to one mask. Ports 0 and 1 give
                // binary 11, which is 3, and a second meter on port 3 raises it to 11. A negative
                // source port asks for the stereo summary instead.
                auto& mask = meterPortMasks[element.sourceModule];
                if (element.sourcePort < 0)
                    mask |= 1ull << stereoLevelBit;
                else
                {
                    // Clamping to 62 keeps a high port number off the summary bit and keeps the
                    // shift below the width of the type.
                    mask |= 1ull << std::min (element.sourcePort, stereoLevelBit - 1);
                    if (element.sourceRightPort >= 0)
                        mask |= 1ull << std::min (element.sourceRightPort, stereoLevelBit - 1);
                }
            }
        }

        // If the text changed in the document during an edit, the document wins and the edit is
        // dropped. An edit whose text is unchanged in the document survives the sync, and its
        // label is not overwritten.
        if (component.isEditingText() && element.text != component.element.text)
            component.discardTextEdit();
        const bool kindChanged = component.element.kind != element.kind;
        component.element = element;
        // No notification is sent, so loading text from the document is not reported to label
        // listeners as a change.
        if (! component.isEditingText())
            component.label.setText (element.text, juce::dontSendNotification);
        component.label.setColour (juce::Label::textColourId, element.appearance.uiColour != 0
                                                                  ? juce::Colour (element.appearance.uiColour)
                                                                  : ui::palette::brightText);
        // A label with showLabel off still appears while it is being edited.
        component.label.setVisible (isLabelElementKind (element.kind)
                                    && (element.appearance.showLabel || component.isEditingText()));
        component.setTitle (ui::performanceElementDisplayName (element.kind));
        if (component.getBounds() != target)
        {
            component.setBounds (target);
            changed = true;
        }
        else if (kindChanged)
        {
            component.resized();
        }
        isEmpty = false;
    }

    // Macro controls have one fixed slot each and exist only while placed. In the selection they
    // use the slot number itself, while elements use their negated id, so both share one set.
    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        const auto& position = patch.macroPerformancePositions[(size_t) slot];
        auto& placed = placedControls[(size_t) slot];
        if (! position.placed)
        {
            if (placed != nullptr)
            {
                placed.reset();
                changed = true;
            }
            selection.erase (slot);
            continue;
        }
        isEmpty = false;
        if (placed == nullptr)
        {
            placed = std::make_unique<PlacedControl> (*this, slot);
            if (editMode)
                placed->control.setLocked (true);
            placed->setMouseCursor (editMode ? juce::MouseCursor::DraggingHandCursor
                                             : juce::MouseCursor::NormalCursor);
            placed->removeButton.setVisible (editMode);
            // The remove button takes clicks only in edit mode with the hand tool; otherwise they
            // pass through to what lies beneath it.
            placed->removeButton.setInterceptsMouseClicks (editMode && effectiveTool() == handTool, false);
            content.addAndMakeVisible (*placed);
            changed = true;
        }
        // The control is refreshed before its size is worked out, because placedControlSize is
        // given the control.
        placed->control.refreshFromDocument (state);
        const auto size = placedControlSize (placed->control, patch.macroAppearances[(size_t) slot]);
        const juce::Rectangle<int> target (contentOrigin.x + juce::roundToInt (position.x),
                                           contentOrigin.y + juce::roundToInt (position.y), size.x, size.y);
        if (placed->getBounds() != target)
        {
            placed->setBounds (target);
            changed = true;
        }
    }

    // Deletes components whose id was not met in the loop above. The iterator is taken from
    // erase(), since the erased one is no longer valid, and the selection entry goes first because
    // it needs the id.
    for (auto it = elementComponents.begin(); it != elementComponents.end();)
    {
        if (present.count (it->first) != 0)
        {
            ++it;
            continue;
        }
        selection.erase (-it->first);
        it = elementComponents.erase (it);
        changed = true;
    }

    if (changed)
    {
        // Each toFront puts a component above those before it, so the order of calls is the
        // stacking order: panels and sides, then meters, lights and labels, then macro controls.
        // Within a group, document order decides. Passing false leaves keyboard focus where it is.
        for (const bool above : { false, true })
            for (const auto& element : patch.performanceElements)
                if (standsAbovePanels (element.kind) == above)
                    elementComponents.at (element.id)->toFront (false);
        for (auto& placed : placedControls)
            if (placed != nullptr)
                placed->toFront (false);
        updateContentBounds();
    }
    // Sends the rebuilt masks to the exchange now, which also withdraws requests when the last
    // meter has been removed.
    setMetersActive (isShowing());
    if (changed || wasEmpty != isEmpty)
        repaint();
}

// Writes a request mask into each display slot. A slot gets a nonzero mask only if its module is
// wanted by a meter and its token matches the one from the last sync; the others are set to 0,
// which also clears requests left from an earlier occupant.
void PerformanceCanvas::setMetersActive (bool active)
{
    metersActive = active;
    auto& exchange = processor.getDisplayExchange();
    exchange.metersEnabled.store (active && masterMeterWanted);
    for (int i = 0; i < EngineDisplayExchange::slotCount; ++i)
    {
        auto& slot = exchange.slots[(size_t) i];
        const auto id = slot.moduleId.load();
        uint64_t mask = 0;
        if (active)
        {
            const auto wanted = meterPortMasks.find (id);
            const auto module = meterModules.find (id);
            if (wanted != meterPortMasks.end() && module != meterModules.end()
                && module->second.token == slot.instanceToken.load())
                mask = wanted->second;
        }
        slot.meterRequestMask.store (mask, std::memory_order_relaxed);
    }
}

// Runs the delayed work of the canvas: long presses, the overview timeout and the meter refresh.
// While the canvas is hidden it withdraws the meter requests once and does nothing else.
void PerformanceCanvas::timerCallback()
{
    if (! isShowing())
    {
        if (metersActive)
            setMetersActive (false);
        return;
    }
    const auto t = now();
    // A long press on an item opens its context menu. On empty space it switches to the select
    // tool and replays the press at the same point. The pending flag is cleared first so that
    // later ticks do not fire it again.
    if (editMode && longPressPending && t >= pendingPress.deadlineMs)
    {
        longPressPending = false;
        touchGestureConsumed = true;
        cancelInteraction();
        if (pendingPress.hit)
        {
            pinchTracker.reset();
            showContextMenuAt (pendingPress.position);
        }
        else
        {
            tool = selectTool;
            setEditMode();
            pressAt (pendingPress.position, juce::ModifierKeys::leftButtonModifier, false);
        }
    }
    // Zero means that no timeout is running. It is reset before the layout, which then decides
    // whether another reason keeps the overview visible.
    if (overviewShowUntilMs > 0.0 && t >= overviewShowUntilMs)
    {
        overviewShowUntilMs = 0.0;
        layoutOverlays();
    }
    // The limit is about 62.7 ms, or roughly 16 refreshes a second. After a refresh at 0 ms, ticks
    // at 30 and 60 are skipped and one at 90 goes through.
    if (renderQuality == 0 && t - lastMeterRefreshMs < slowMeterRefreshMs)
        return;
    lastMeterRefreshMs = t;
    if (! masterMeterWanted && meterPortMasks.empty())
        return;
    // Requests are renewed on each refresh because a display slot may have changed its module or
    // token since the last one.
    setMetersActive (true);
    refreshMeterLevels();
}

// Copies the latest levels into the components and repaints those that changed visibly. Lights use
// peak values and meters RMS. A source that cannot be found falls to 0, while a read that collides
// with a write keeps the previous level.
void PerformanceCanvas::refreshMeterLevels()
{
    const auto& exchange = processor.getDisplayExchange();
    const bool publishing = exchange.metersActive.load();
    for (auto& [id, component] : elementComponents)
    {
        const auto& element = component->element;
        if (! showsModuleOutput (element.kind))
            continue;
        const bool light = isLightKind (element.kind);
        float left = 0.0f, right = 0.0f;
        if (element.sourceModule == 0 && publishing)
        {
            const auto& pair = light ? exchange.peak : exchange.rms;
            left = pair[0].load();
            right = pair[1].load();
        }
        else if (element.sourceModule > 0)
        {
            const auto module = meterModules.find (element.sourceModule);
            if (module != meterModules.end())
            {
                // The sequence number guards the slot data: an odd value means a write is in
                // progress. It is read before and after the levels, and a difference means they
                // may mix two frames, so the element waits for the next refresh.
                const auto sequence = exchange.frameSequence.load (std::memory_order_acquire);
                if ((sequence & 1) != 0)
                    continue;
                const DisplaySlot* record = nullptr;
                for (int i = 0; i < EngineDisplayExchange::slotCount && record == nullptr; ++i)
                {
                    const auto& slot = exchange.slots[(size_t) i];
                    if (slot.moduleId.load() == element.sourceModule
                        && slot.instanceToken.load() == module->second.token)
                        record = &slot;
                }
                const auto* descriptor = module->second.descriptor;
                const auto levelOf = [&] (int port, bool leftSide)
                {
                    if (record == nullptr)
                        return 0.0f;
                    if (port < 0)
                    {
                        // Output module summary: peak left, peak right, RMS left, RMS right.
                        const int side = leftSide ? 0 : 1;
                        // Lights read entries 0 and 1, meters 2 and 3; the right side of a meter
                        // is 2 + 1 = 3.
                        return record->busMeterSummary[light ? side : 2 + side].load();
                    }
                    if (port >= meteredOutputLimit || descriptor == nullptr
                        || port >= (int) descriptor->outputs.size())
                        return 0.0f;
                    // Outputs that do not carry audio show their peak value even on a meter.
                    const bool audio = descriptor->outputs[(size_t) port].signal == Signal::audio;
                    return light || ! audio ? record->outputPeak[port].load()
                                            : record->outputRms[port].load();
                };
                // Without a right port both sides read the same port. With a source port of -1 as
                // well, this stays -1 and yields the right half of the summary.
                const int rightPort =
                    element.sourceRightPort < 0 ? element.sourcePort : element.sourceRightPort;
                left = levelOf (element.sourcePort, true);
                right = levelOf (rightPort, false);
                // The fence keeps the level reads above from moving past the second sequence
                // check, which is itself only a relaxed load.
                std::atomic_thread_fence (std::memory_order_acquire);
                if (exchange.frameSequence.load (std::memory_order_relaxed) != sequence)
                    continue;
            }
        }
        left = shownLevel (left);
        right = shownLevel (right);
        // Compared with the level last drawn, not the last one read, so slow drifts add up until
        // they pass the threshold and are painted.
        if (std::abs (left - component->leftLevel) > 0.0001f
            || std::abs (right - component->rightLevel) > 0.0001f)
        {
            component->leftLevel = left;
            component->rightLevel = right;
            component->repaint();
        }
    }
}

// Adds room at the left and top by moving all children, the origin and the lasso by one offset,
// then scrolls by the same distance so the picture stays still. Both callers pass zero or more.
// Sizes grow before the scroll because JUCE limits the view position to the size of the viewed
// component.
void PerformanceCanvas::shiftContent (int dx, int dy)
{
    dx = (dx + 15) / gridSize * gridSize;
    dy = (dy + 15) / gridSize * gridSize;
    if (dx == 0 && dy == 0)
        return;
    const juce::Point<int> shift { dx, dy };
    contentOrigin += shift;
    for (auto* child : content.getChildren())
        child->setTopLeftPosition (child->getPosition() + shift);
    lassoStart += shift.toFloat();
    lassoRect = lassoRect.translated ((float) dx, (float) dy);
    content.setSize (content.getWidth() + dx, content.getHeight() + dy);
    zoomedContent.setSize (juce::roundToInt ((float) content.getWidth() * zoom),
                           juce::roundToInt ((float) content.getHeight() * zoom));
    viewport.setViewPosition (viewport.getViewPosition() + (shift.toFloat() * zoom).roundToInt());
    content.repaint();
}

// Scrolls to a position in zoomed pixels, growing the canvas where the request lies beyond its
// edge, up to fixed limits. Returns how far the content was shifted, also in zoomed pixels, so a
// caller can correct coordinates taken before the call.
juce::Point<int> PerformanceCanvas::setViewPositionClamped (juce::Point<int> p)
{
    const auto growth = [this] (int position, int origin)
    {
        if (position >= 0)
            return 0;
        const int room = largestContentOrigin - origin;
        if (room < 0)
            return 0;
        // Converts zoomed pixels to content units and rounds up to whole grid steps: -30 at zoom
        // 0.5 needs at least 60 units.
        const int wanted = (int) std::ceil ((float) -position / zoom / (float) gridSize) * gridSize;
        return std::min (wanted, room);
    };
    const auto before = contentOrigin;
    shiftContent (growth (p.x, contentOrigin.x), growth (p.y, contentOrigin.y));
    const auto applied = ((contentOrigin - before).toFloat() * zoom).roundToInt();
    // After the shift the same spot lies further right and down, so the target moves along with
    // it.
    p += applied;

    const int neededWidth = std::min (p.x + viewport.getWidth(), largestZoomedExtent);
    const int neededHeight = std::min (p.y + viewport.getHeight(), largestZoomedExtent);
    if (neededWidth > zoomedContent.getWidth() || neededHeight > zoomedContent.getHeight())
    {
        zoomedContent.setSize (std::max (neededWidth, zoomedContent.getWidth()),
                               std::max (neededHeight, zoomedContent.getHeight()));
        content.setSize (juce::roundToInt ((float) zoomedContent.getWidth() / zoom),
                         juce::roundToInt ((float) zoomedContent.getHeight() / zoom));
    }
    viewport.setViewPosition (p);
    return applied;
}

// Fits the content area around its children with a margin on each side. The shift comes first,
// since it moves the children whose right and bottom edges are measured afterwards.
void PerformanceCanvas::updateContentBounds()
{
    // Starting at the margin means the shift is never negative: a child at -10 moves everything by
    // the margin plus 10, before grid rounding, while children far to the right pull nothing back.
    int smallestX = contentMargin, smallestY = contentMargin;
    for (auto* child : content.getChildren())
    {
        smallestX = std::min (smallestX, child->getX());
        smallestY = std::min (smallestY, child->getY());
    }
    shiftContent (contentMargin - smallestX, contentMargin - smallestY);

    const auto view = viewport.getViewPosition();
    // The width also covers the right edge of the current view, so removing a distant child does
    // not make the view jump.
    int width =
        std::max (juce::roundToInt ((float) std::max (0, viewport.getWidth()) / zoom) + 2 * contentMargin,
                  juce::roundToInt ((float) (view.x + viewport.getWidth()) / zoom));
    int height =
        std::max (juce::roundToInt ((float) std::max (0, viewport.getHeight()) / zoom) + 2 * contentMargin,
                  juce::roundToInt ((float) (view.y + viewport.getHeight()) / zoom));
    for (auto* child : content.getChildren())
    {
        width = std::max (width, child->getRight() + contentMargin);
        height = std::max (height, child->getBottom() + contentMargin);
    }
    content.setSize (width, height);
    zoomedContent.setSize (juce::roundToInt ((float) width * zoom), juce::roundToInt ((float) height * zoom));

    // Scrolls to the document origin once, and waits for a viewport with a real size because an
    // earlier position would have nothing to refer to.
    if (! initialViewPlaced && viewport.getWidth() > 0 && viewport.getHeight() > 0)
    {
        initialViewPlaced = true;
        viewport.setViewPosition ((contentOrigin.toFloat() * zoom).roundToInt());
    }
    layoutOverlays();
}

// Keeps the toolbar at the right edge and moves it down when the canvas is narrow. With
// reservedLeft at 100 the limit is 700, so a canvas 650 wide puts it at x 434 and at least 52
// down; with 600 the limit rises to 816.
void PerformanceCanvas::layoutToolbar()
{
    const int x = std::max (0, getWidth() - toolbarWidth);
    const int y = getWidth() < std::max (reservedLeft + toolbarWidth, 700) ? std::max (reservedTop, 52) : 0;
    toolbarPanel.setBounds (x, y, toolbarWidth, toolbarHeight);

    const int m = toolbarPanel.margin;
    // With a panel margin of 8, 216 - 16 - 12 leaves 188: 60 for the mode button, 4 for the gap
    // and 124 for the add button. The clamps keep sizes from going negative with a large margin.
    const int innerWidth = std::max (0, std::max (0, toolbarWidth - 2 * m) - 12);
    const int innerHeight = std::max (0, std::max (0, toolbarHeight - 2 * m) - 12);
    const int firstWidth = std::min (60, innerWidth);
    const int gap = std::min (4, innerWidth - firstWidth);
    modeButton.setBounds (m + 6, m + 6, firstWidth, innerHeight);
    addButton.setBounds (m + 6 + firstWidth + gap, m + 6, std::max (0, innerWidth - firstWidth - gap),
                         innerHeight);
}

// Sizes the overview below the toolbar and decides whether it is shown. If 40 pixels or less
// remain in either direction it is hidden: a canvas 60 wide leaves only 36.
void PerformanceCanvas::layoutOverlays()
{
    const int top = toolbarPanel.getBottom();
    const int w = std::min (getWidth() - 24, 190);
    const int h = std::min (getHeight() - top - 24, 140);
    if (w <= 40 || h <= 40)
    {
        overviewPanel.setVisible (false);
        return;
    }
    overviewPanel.setClampedBounds ({ 12, top + 12, getWidth() - 24, getHeight() - top - 24 }, { w, h });
    // Until the user has moved the panel it sits at the top right; this overrides only the
    // position and keeps the clamped size.
    if (! overviewUserPlaced)
        overviewPanel.setTopLeftPosition (getWidth() - w - 24 - overviewPanel.margin,
                                          top - overviewPanel.margin);

    const auto visible = viewport.getViewArea().toFloat() / zoom;
    // Half a screen pixel of tolerance, which is 1 content unit at zoom 0.5, stops rounding at the
    // view edge from counting as content outside.
    const auto widened = visible.expanded (0.5f / zoom);
    bool somethingOutside = false;
    for (auto* child : content.getChildren())
        somethingOutside = somethingOutside || ! widened.contains (child->getBounds().toFloat());
    const bool shown =
        overviewEnabled && ! isEmpty
        && (somethingOutside || now() < overviewShowUntilMs || overviewPinned || overviewPanel.isDragging());
    overviewPanel.setVisible (shown);
    if (shown)
    {
        overviewPanel.toFront (false);
        overviewPanel.repaint();
    }
    // Raised last so that the toolbar stays above the overview if they overlap.
    toolbarPanel.toFront (false);
}
} // namespace nodewharf
