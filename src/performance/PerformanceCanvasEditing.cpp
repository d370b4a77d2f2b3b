/*
 * Implements the editing side of the performance canvas: copy, paste, delete, hit testing, drag
 * and drop, and the element picker. An item is named by one int: zero and up is a macro slot,
 * negative is a performance element with its id negated. Copying builds a small Patch of the
 * chosen items plus stub modules, writes it as marked patch XML and, on paste, planPaste checks it
 * against the live document before insertElements changes anything. A drag shares dragImage,
 * dragGrabOffset, dropPosition and dropPreviewVisible across its callbacks, so the drop relies on
 * the enter and move steps before it. Layout edits go through the document, while selection is
 * kept by the canvas.
 */
#include "document/DocumentState.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "framework/platform/TextClipboard.h"
#include "performance/ElementComponent.h"
#include "performance/PerformanceCanvas.h"
#include "performance/PerformanceElementPainters.h"
#include "performance/PerformancePalette.h"
#include "performance/PerformancePaletteParts.h"
#include "performance/PlacedControl.h"

namespace nodewharf
{
namespace
{
constexpr const char* clipboardMark = "performanceClipboard";

/** The stub that records a module's identity for paste checks: id, kind and default values. */
ModuleRecord stubOf (const ModuleRecord& module)
{
    ModuleRecord stub;
    stub.id = module.id;
    stub.kind = module.kind;
    // The module's own settings are not copied; the stub gets the descriptor's defaults. Without a
    // descriptor the values stay as ModuleRecord initialises them, and the double bound keeps the
    // loop inside both containers.
    if (const auto* descriptor = getModuleDescriptor (module))
        for (size_t i = 0; i < descriptor->parameters.size() && i < stub.values.size(); ++i)
            stub.values[i] = descriptor->parameters[i].defaultValue;
    return stub;
}

// A layout means at least one element or one placed macro. Modules alone don't count, so a clip
// holding only stubs is turned down by copy, read and paste alike.
bool hasLayout (const Patch& patch)
{
    if (! patch.performanceElements.empty())
        return true;
    for (const auto& position : patch.macroPerformancePositions)
        if (position.placed)
            return true;
    return false;
}

/** Same module id with the same kind in both patches. */
bool sameModuleInBoth (const Patch& clip, const Patch& live, int32_t id)
{
    const auto* inClip = findModuleById (clip, id);
    const auto* inLive = findModuleById (live, id);
    return inClip != nullptr && inLive != nullptr && inClip->kind == inLive->kind;
}

} // namespace

// Takes the positive element id, so callers holding an item id must negate it first. The pointer
// refers into the given patch and is valid only while that patch and its element list stay
// unchanged; null means no such element.
const PerformanceElement* findPerformanceElement (const Patch& patch, int32_t id)
{
    for (const auto& element : patch.performanceElements)
        if (element.id == id)
            return &element;
    return nullptr;
}

// The base size comes from the layout when the knob is visible and is a fixed 128 by 52 otherwise,
// then it is scaled. Layout 2 at size 2 gives 208 x 1.5 by 88 x 1.5, so 312 by 132; layout 0 at
// size 0 gives 72 by 87. Other layout values fall back to 96 by 116, other sizes to a scale of 1.
juce::Point<int> placedControlSize (const MacroControl& control, const PerformanceAppearance& appearance)
{
    juce::Point<int> size { 128, 52 };
    if (control.knob.isVisible())
        size = appearance.controlLayout == 1   ? juce::Point<int> { 96, 204 }
               : appearance.controlLayout == 2 ? juce::Point<int> { 208, 88 }
                                               : juce::Point<int> { 96, 116 };
    const float scale = appearance.controlSize == 0 ? 0.75f : appearance.controlSize == 2 ? 1.5f : 1.0f;
    return { juce::roundToInt ((float) size.x * scale), juce::roundToInt ((float) size.y * scale) };
}

juce::Point<float> snapToGrid (juce::Point<float> p)
{
    const auto g = (float) PerformanceCanvas::gridSize;
    const auto snap = [g] (float v)
    {
        // Clamping comes after rounding, because rounding to the nearest grid line could otherwise
        // step past the world limit.
        return juce::jlimit (-PerformanceCanvas::worldLimit, PerformanceCanvas::worldLimit,
                             std::round (v / g) * g);
    };
    return { snap (p.x), snap (p.y) };
}

juce::Point<float> computePerformanceContentOrigin (const Patch& patch)
{
    // Starting from the upper limit lets the first item pull both coordinates down. With nothing
    // placed, the result stays at (worldLimit, worldLimit), so callers need a patch that has a
    // layout. The two axes are independent: items at (10, 80) and (50, 20) give (10, 20).
    juce::Point<float> origin { PerformanceCanvas::worldLimit, PerformanceCanvas::worldLimit };
    for (const auto& position : patch.macroPerformancePositions)
        if (position.placed)
            origin = { std::min (origin.x, position.x), std::min (origin.y, position.y) };
    for (const auto& element : patch.performanceElements)
        origin = { std::min (origin.x, element.x), std::min (origin.y, element.y) };
    return origin;
}

Patch PerformanceCanvas::selectionToPatch (const std::set<int>& ids) const
{
    Patch result;
    // Clearing the lists leaves the clip with nothing but the selected items and the stubs added
    // below.
    result.modules.clear();
    result.cables.clear();
    result.groups.clear();
    result.performanceElements.clear();
    const auto live = processor.getDocument().copyState().patch;
    // Adds one stub per module however many items refer to it, and nothing for an id the live
    // patch doesn't hold.
    const auto addStub = [&] (int32_t moduleId)
    {
        if (findModuleById (result, moduleId) != nullptr)
            return;
        if (const auto* module = findModuleById (live, moduleId))
            result.modules.push_back (stubOf (*module));
    };
    for (const int id : ids)
    {
        if (id < 0)
        {
            // Ids that no longer match an element, or a slot that is no longer placed, are
            // skipped, so an outdated selection yields a smaller clip rather than an error.
            if (const auto* element = findPerformanceElement (live, -id))
            {
                result.performanceElements.push_back (*element);
                if (element->sourceModule > 0)
                    addStub (element->sourceModule);
            }
        }
        else if (id < macroSlotCount && live.macroPerformancePositions[(size_t) id].placed)
        {
            // Position, appearance and macro are stored under the same slot number as in the live
            // patch. planPaste depends on this, as it tries that slot first.
            const auto slot = (size_t) id;
            result.macroPerformancePositions[slot] = live.macroPerformancePositions[slot];
            result.macroAppearances[slot] = live.macroAppearances[slot];
            result.macros[slot] = live.macros[slot];
            for (const auto& target : live.macros[slot].targets)
                addStub (target.moduleId);
        }
    }
    return result;
}

// Uses the ordinary patch XML format and adds one root attribute, by which
// readPerformanceClipboard tells a copied layout from any other patch text.
juce::String writePerformanceClipboardText (const Patch& patch)
{
    DocumentState state;
    state.patch = patch;
    auto root = writePatchXml (state, {});
    root->setAttribute (clipboardMark, 1);
    return writePatchXmlText (*root);
}

bool PerformanceCanvas::copySelection (const std::set<int>& ids)
{
    if (! editMode)
        return false;
    const auto clip = selectionToPatch (ids);
    // Returning before the clipboard is touched keeps its earlier contents when nothing in the
    // selection could be copied.
    if (! hasLayout (clip))
        return false;
    const auto text = writePerformanceClipboardText (clip);
    auto& clipboard = torvel::getTextClipboard();
    clipboard.copyText (text);
    // Reading the text back makes the result mean that the clipboard really holds the clip, not
    // just that a copy was requested.
    return clipboard.getText() == text;
}

std::optional<Patch> readPerformanceClipboard()
{
    const auto text = torvel::getTextClipboard().getText();
    // The length is checked before parsing, so oversized text costs no XML work.
    if ((size_t) text.length() > PerformanceCanvas::clipboardTextLimit)
        return std::nullopt;
    juce::String error;
    const auto root = parsePatchXmlText (text, error);
    if (root == nullptr || ! root->getBoolAttribute (clipboardMark, false))
        return std::nullopt;
    DocumentState state;
    // A non-empty string from readPatchXml is taken as failure. The layout test follows because
    // marked text can still parse to a patch without any placed item.
    if (readPatchXml (*root, state, false, {}).isNotEmpty() || ! hasLayout (state.patch))
        return std::nullopt;
    return state.patch;
}

// Returns pairs of clip slot and live slot without changing the document. Pasting is all or
// nothing: one element source or macro that doesn't fit gives nullopt. A clip with elements only
// gives an empty plan, which is still a success, so callers must test the optional and not the
// list.
std::optional<std::vector<std::pair<int, int>>> PerformanceCanvas::planPaste (const Patch& clip) const
{
    if (! hasLayout (clip))
        return std::nullopt;
    const auto live = processor.getDocument().copyState().patch;
    // Existing and pasted elements are counted together, and a total exactly at the maximum is
    // accepted.
    if (clip.performanceElements.size() + live.performanceElements.size() > (size_t) maxPerformanceElements)
        return std::nullopt;
    for (const auto& element : clip.performanceElements)
        if (element.sourceModule > 0
            && (! sameModuleInBoth (clip, live, element.sourceModule)
                || ! live.isValidMeterSource (element.sourceModule, element.sourcePort,
                                              element.sourceRightPort)))
            return std::nullopt;

    std::vector<std::pair<int, int>> plan;
    std::set<int> used;
    // A slot must be unplaced in the live patch and not already claimed by this plan; without the
    // second test two clip slots could end up on one destination.
    const auto isFree = [&] (int slot)
    { return ! live.macroPerformancePositions[(size_t) slot].placed && used.count (slot) == 0; };
    for (int i = 0; i < macroSlotCount; ++i)
    {
        if (! clip.macroPerformancePositions[(size_t) i].placed)
            continue;
        const auto& macro = clip.macros[(size_t) i];
        for (const auto& target : macro.targets)
            if (! sameModuleInBoth (clip, live, target.moduleId))
                return std::nullopt;
        const auto matches = [&] (int slot)
        {
            const auto& other = live.macros[(size_t) slot];
            return other.targets == macro.targets && other.name == macro.name;
        };
        std::optional<int> destination;
        // Destinations are tried in order: the same slot if its name and targets match, then the
        // first free slot that matches, then the first free slot with neither targets nor name.
        // For example, if slot 0 was copied and is still placed, no other slot matches and slot 3
        // is the first blank one, the plan gets (0, 3).
        if (isFree (i) && matches (i))
            destination = i;
        for (int j = 0; ! destination && j < macroSlotCount; ++j)
            if (isFree (j) && matches (j))
                destination = j;
        for (int k = 0; ! destination && k < macroSlotCount; ++k)
            if (isFree (k) && live.macros[(size_t) k].targets.empty()
                && live.macros[(size_t) k].name.isEmpty())
                destination = k;
        if (! destination)
            return std::nullopt;
        used.insert (*destination);
        plan.emplace_back (i, *destination);
    }
    return plan;
}

void PerformanceCanvas::insertElements (const Patch& clip, juce::Point<float> offset)
{
    if (! editMode)
        return;
    // The plan is made before any edit, so a clip that can't be pasted leaves the document and the
    // selection as they were.
    const auto plan = planPaste (clip);
    if (! plan)
        return;
    const auto origin = computePerformanceContentOrigin (clip);
    auto largest = origin;
    for (const auto& position : clip.macroPerformancePositions)
        if (position.placed)
            largest = { std::max (largest.x, position.x), std::max (largest.y, position.y) };
    for (const auto& element : clip.performanceElements)
        largest = { std::max (largest.x, element.x), std::max (largest.y, element.y) };
    // The offset, not the items, is limited, so everything keeps its relative place.
    const auto limit = [] (float d, float smallest, float biggest)
    {
        if (-worldLimit - smallest > d)
            return -worldLimit - smallest;
        return std::min (d, worldLimit - biggest);
    };
    const auto dx = limit (offset.x, origin.x, largest.x), dy = limit (offset.y, origin.y, largest.y);

    cancelInteraction();
    auto& document = processor.getDocument();
    // The edits of one paste are grouped in a single transaction. Nothing between here and
    // endTransaction may return early, which is why a refused element uses continue.
    document.beginTransaction();
    selection.clear();
    for (const auto& [source, destination] : *plan)
    {
        const auto s = (size_t) source;
        document.setMacroTargets (destination, clip.macros[s]);
        document.setMacroAppearance (destination, clip.macroAppearances[s]);
        document.setMacroPerformancePosition (destination, clip.macroPerformancePositions[s].x + dx,
                                              clip.macroPerformancePositions[s].y + dy);
        selection.insert (destination);
    }
    for (const auto& element : clip.performanceElements)
    {
        const juce::Point<float> at { element.x + dx, element.y + dy };
        const auto id = document.addPerformanceElement (element.kind, at);
        // A refused element (the document is full) gets no follow-up edits: id 0 would name macro slot 0.
        if (id == 0)
            continue;
        // Adding takes only a kind and a position, so size, appearance, text and source are set
        // afterwards under the new id. The id in the clip is not reused.
        document.setPerformanceElementBounds (id, { at.x, at.y, element.width, element.height });
        document.setPerformanceElementAppearance (id, element.appearance);
        document.setPerformanceElementText (id, element.text);
        document.setPerformanceElementSource (id, element.sourceModule, element.sourcePort,
                                              element.sourceRightPort);
        selection.insert (-id);
    }
    document.endTransaction();
    repaint();
}

// The ids are taken by value because the loop erases from selection; a caller can pass selection
// itself without changing the set being walked.
void PerformanceCanvas::deleteSelection (std::set<int> ids)
{
    if (! editMode || ids.empty())
        return;
    cancelInteraction();
    auto& document = processor.getDocument();
    document.beginTransaction();
    const auto live = document.copyState().patch;
    for (const int id : ids)
    {
        if (id < 0)
        {
            // The lookup uses the snapshot taken before the loop. An id without an element causes
            // no removal, but it is still dropped from the selection below.
            if (findPerformanceElement (live, -id) != nullptr)
                document.removePerformanceElement (-id);
        }
        else
        {
            document.removeMacroFromPerformance (id);
        }
        selection.erase (id);
    }
    document.endTransaction();
    repaint();
}

std::optional<int> PerformanceCanvas::itemAt (juce::Point<float> contentPoint) const
{
    const auto& children = content.getChildren();
    // JUCE draws later children on top, so walking backwards finds the topmost item first.
    // Children that are neither controls nor elements are passed over and the search goes on
    // beneath them.
    for (int i = children.size(); --i >= 0;)
    {
        auto* child = children.getUnchecked (i);
        const auto b = child->getBounds();
        // Left and top edges count as inside, right and bottom do not. An item spanning x 0 to 100
        // contains 99.5 but not 100, so two items that share an edge never both claim a point.
        const bool inside = contentPoint.x >= (float) b.getX() && contentPoint.y >= (float) b.getY()
                            && contentPoint.x < (float) b.getRight()
                            && contentPoint.y < (float) b.getBottom();
        if (! inside)
            continue;
        if (auto* placed = dynamic_cast<PlacedControl*> (child))
            return placed->slot();
        if (auto* element = dynamic_cast<ElementComponent*> (child))
            return -element->element.id;
    }
    return std::nullopt;
}

// Gives bounds in the coordinates of content, the same space itemAt works in. An item without a
// component yields an empty rectangle.
juce::Rectangle<int> PerformanceCanvas::itemBounds (int itemId) const
{
    if (itemId < 0)
    {
        const auto found = elementComponents.find (-itemId);
        return found != elementComponents.end() ? found->second->getBounds() : juce::Rectangle<int>();
    }
    if (itemId < macroSlotCount && placedControls[(size_t) itemId] != nullptr)
        return placedControls[(size_t) itemId]->getBounds();
    return {};
}

// Applies the current editMode and effective tool to the cursors, locks and remove buttons; it
// doesn't change editMode itself. It has to run again after either of them changes, or the
// components keep their former behaviour.
void PerformanceCanvas::setEditMode()
{
    const auto inForce = effectiveTool();
    content.setMouseCursor (! editMode            ? juce::MouseCursor::NormalCursor
                            : inForce == handTool ? juce::MouseCursor::DraggingHandCursor
                                                  : juce::MouseCursor::CrosshairCursor);
    const auto itemCursor =
        editMode ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
    for (auto& placed : placedControls)
    {
        if (placed == nullptr)
            continue;
        if (placed->control.locked != editMode)
            placed->control.setLocked (editMode);
        placed->setMouseCursor (itemCursor);
        placed->removeButton.setVisible (editMode);
        // The button stays visible throughout edit mode but takes clicks only with the hand tool.
        // With another tool the clicks pass through it to what lies behind.
        placed->removeButton.setInterceptsMouseClicks (editMode && inForce == handTool, false);
    }
    for (auto& [id, element] : elementComponents)
    {
        element->setMouseCursor (itemCursor);
        element->repaint();
    }
    repaint();
}

void PerformanceCanvas::addElementAndSelect (PerformanceElementKind kind, juce::Point<float> worldPosition)
{
    // An id of 0 means the document refused the element; the selection then stays as it was
    // instead of becoming slot 0.
    if (const auto id = processor.getDocument().addPerformanceElement (kind, worldPosition); id != 0)
    {
        selection = { -id };
        repaint();
    }
}

juce::ScaledImage PerformanceCanvas::createElementDragImage (PerformanceElementKind kind) const
{
    const auto size = getPerformanceElementDefaultSize (kind);
    const int w = juce::roundToInt (size.width), h = juce::roundToInt (size.height);
    // Drawn at twice the size and returned with a scale of 2, so it looks sharp on dense displays:
    // a 120 by 40 element fills 240 by 80 pixels but is shown at 120 by 40. The lower bound of 1
    // avoids an image without pixels.
    juce::Image image (juce::Image::ARGB, std::max (1, 2 * w), std::max (1, 2 * h), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    ui::paintPerformanceElement (g, kind, { 0.0f, 0.0f, (float) w, (float) h }, 0.0f, 0.0f, {}, "Label");
    return { image, 2.0 };
}

juce::ScaledImage PerformanceCanvas::createMacroDragImage (int slot)
{
    // A slot out of range gives one transparent pixel, so callers can still measure and draw the
    // result.
    if (slot < 0 || slot >= macroSlotCount)
        return { juce::Image (juce::Image::ARGB, 1, 1, true), 1.0 };
    // The picture is taken from a temporary control that is never shown. Its size is worked out
    // after enterPerformanceMode because placedControlSize looks at whether this control's knob is
    // visible.
    MacroControl control (processor, slot, nullptr);
    control.setLookAndFeel (&getLookAndFeel());
    control.enterPerformanceMode();
    const auto appearance = processor.getDocument().copyState().patch.macroAppearances[(size_t) slot];
    const auto size = placedControlSize (control, appearance);
    control.setSize (size.x, size.y);
    auto image = control.createComponentSnapshot (control.getLocalBounds(), true, 2.0f);
    control.setLookAndFeel (nullptr);
    return { image, 2.0 };
}

void PerformanceCanvas::handlePlacedControlDrag (MacroControl& control, const juce::MouseEvent& e)
{
    if (! editMode || pinchTracker.isActive() || ! isShowing() || &control.processor != &processor)
        return;
    auto* placed = control.findParentComponentOfClass<PlacedControl>();
    // A control already on the canvas starts a drag only when no other gesture has a claim on the
    // mouse: not with the select tool, during an interaction or while a long press is pending.
    // Controls outside a PlacedControl skip this test.
    if (placed != nullptr && (effectiveTool() == selectTool || interaction != none || longPressPending))
        return;
    if (processor.getDocument().copyState().patch.macros[(size_t) control.macroIndex].targets.empty())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    dragImage = createMacroDragImage (control.macroIndex);
    dragImageSize = { juce::roundToInt (dragImage.getScaledBounds().getWidth()),
                      juce::roundToInt (dragImage.getScaledBounds().getHeight()) };
    // For a placed control this is where the pointer sits within it, so the control keeps its
    // place under the pointer; for any other it is the middle of the image.
    dragGrabOffset =
        placed != nullptr ? e.getEventRelativeTo (placed).position.roundToInt() : dragImageSize / 2;
    // JUCE expects the offset from the pointer to the image's top left corner, hence the minus
    // sign: a grab at (30, 20) becomes (-30, -20).
    const auto offset = -dragGrabOffset;
    container->startDragging (control.macroIndex, &control, dragImage, false, &offset, &e.source);
}

juce::Point<int> PerformanceCanvas::dropPositionFor (const SourceDetails& details) const
{
    // Subtracting the grab offset turns the pointer into the item's top left corner, and
    // subtracting contentOrigin turns content into world coordinates. A pointer at content (250,
    // 140) with grab (50, 40) and origin (100, 60) gives world (100, 40) before snapping.
    const auto world = canvasToContent (details.localPosition.toFloat()) - dragGrabOffset.toFloat()
                       - contentOrigin.toFloat();
    return snapToGrid (world).roundToInt();
}

std::optional<PerformanceElementKind> PerformanceCanvas::tileKindFromDrag (const SourceDetails& details) const
{
    auto* tile = dynamic_cast<PerformancePalette::Tile*> (details.sourceComponent.get());
    // A tile counts only if its palette edits this canvas's document and the drag description
    // matches its kind. A source component that has been deleted gives null here and so nullopt.
    if (tile == nullptr || tile->palette == nullptr || tile->palette->document != &processor.getDocument()
        || details.description.toString() != performanceTileDragDescription (tile->kind))
        return std::nullopt;
    return tile->kind;
}

// The other drag callbacks repeat this test, as edit mode or a macro's targets can change during a
// drag. When it passes and the drag is not a tile, the source is known to be a MacroControl, and
// the callers use their cast without a null check on that ground.
bool PerformanceCanvas::isInterestedInDragSource (const SourceDetails& details)
{
    if (! editMode || ! isVisible())
        return false;
    if (tileKindFromDrag (details))
        return true;
    auto* control = dynamic_cast<MacroControl*> (details.sourceComponent.get());
    if (control == nullptr || &control->processor != &processor || ! details.description.isInt()
        || (int) details.description != control->macroIndex)
        return false;
    return ! processor.getDocument().copyState().patch.macros[(size_t) control->macroIndex].targets.empty();
}

void PerformanceCanvas::itemDragEnter (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    if (const auto kind = tileKindFromDrag (details))
    {
        dragImage = createElementDragImage (*kind);
        const auto size = getPerformanceElementDefaultSize (*kind);
        dragGrabOffset = { juce::roundToInt (size.width) / 2, juce::roundToInt (size.height) / 2 };
        dragImageSize = { juce::roundToInt (dragImage.getScaledBounds().getWidth()),
                          juce::roundToInt (dragImage.getScaledBounds().getHeight()) };
        itemDragMove (details);
        return;
    }
    auto* control = dynamic_cast<MacroControl*> (details.sourceComponent.get());
    dragImage = createMacroDragImage (control->macroIndex);
    dragImageSize = { juce::roundToInt (dragImage.getScaledBounds().getWidth()),
                      juce::roundToInt (dragImage.getScaledBounds().getHeight()) };
    // A drag begun on a placed control keeps the grab offset it started with.
    if (control->findParentComponentOfClass<PlacedControl>() == nullptr)
        dragGrabOffset = dragImageSize / 2;
    itemDragMove (details);
}

void PerformanceCanvas::itemDragMove (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    if (isInCanvasArea (details.localPosition))
    {
        // Subtracting the viewport's position gives the coordinates autoScroll expects. Scrolling
        // begins within 24 pixels of an edge, at up to 12 pixels a step, and comes before
        // dropPosition is computed so that the position follows the scrolled view.
        viewport.autoScroll (details.localPosition.x - viewport.getX(),
                             details.localPosition.y - viewport.getY(), 24, 12);
        dropPosition = dropPositionFor (details);
        dropPreviewVisible = true;
    }
    else
    {
        dropPreviewVisible = false;
    }
    repaint();
}

void PerformanceCanvas::itemDragExit (const SourceDetails&)
{
    dropPreviewVisible = false;
    repaint();
}

void PerformanceCanvas::itemDropped (const SourceDetails& details)
{
    if (isInterestedInDragSource (details) && isInCanvasArea (details.localPosition))
    {
        if (const auto kind = tileKindFromDrag (details))
        {
            // The drop uses dropPosition from the last itemDragMove, so the item lands where the
            // preview was shown.
            addElementAndSelect (*kind, dropPosition.toFloat());
            dropPreviewVisible = false;
            repaint();
            return;
        }
        auto* control = dynamic_cast<MacroControl*> (details.sourceComponent.get());
        // The same call places a new control and moves one already on the canvas, since a macro
        // has a single position per slot.
        processor.getDocument().setMacroPerformancePosition (control->macroIndex, (float) dropPosition.x,
                                                             (float) dropPosition.y);
    }
    dropPreviewVisible = false;
    repaint();
}

namespace
{
/** The upper half of `source`'s area less `border`, in `target`'s coordinates, within `target`, rounded
    inwards. */
juce::Rectangle<int> pickerArea (juce::Component& target, juce::Component& source,
                                 juce::BorderSize<int> border)
{
    const int w = source.getWidth(), h = source.getHeight();
    const auto left = (float) std::max (border.getLeft(), 0), top = (float) std::max (border.getTop(), 0);
    const auto right = (float) std::min (w - border.getRight(), w);
    // Whichever is higher, the border or the middle, sets the bottom edge. An 800 by 600 source
    // without a border gives an area 800 by 300.
    const auto bottom = (float) std::min (h - border.getBottom(), std::max (h / 2, 0));
    if (right - left < 0.0f || bottom - top < 0.0f)
        return {};
    const auto inTarget =
        target.getLocalArea (&source, juce::Rectangle<float> (left, top, right - left, bottom - top))
            .getIntersection (target.getLocalBounds().toFloat());
    if (inTarget.getWidth() < 0.0f || inTarget.getHeight() < 0.0f)
        return {};
    // Left and top round up, right and bottom round down, so the result never reaches outside the
    // exact area: 10.4 to 50.7 becomes 11 to 50, a width of 39.
    const int x = (int) std::ceil (inTarget.getX()), y = (int) std::ceil (inTarget.getY());
    return { x, y, std::max (0, (int) std::floor (inTarget.getRight()) - x),
             std::max (0, (int) std::floor (inTarget.getBottom()) - y) };
}
} // namespace

void PerformanceCanvas::openElementPicker (juce::Point<float> p)
{
    if (! isShowing() || pickerCallOut != nullptr)
        return;
    auto* target = getParentComponent() != nullptr ? getParentComponent() : this;
    // The room for the picker is measured on the plugin editor when there is one, otherwise on the
    // component that will hold the box.
    juce::Component* source = findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (source == nullptr)
        source = target;
    const auto area = pickerArea (*target, *source, {});
    const juce::Rectangle<int> inset (area.getX() + 8, area.getY() + 4, std::max (0, area.getWidth() - 16),
                                      std::max (0, area.getHeight() - 8));
    // The palette is made 40 smaller than the inset each way, so this test guarantees it more than
    // 8 by 48. An inset of 400 by 300 gives a palette of 340 by 260.
    if (inset.getWidth() <= 48 || inset.getHeight() <= 88)
        return;

    // Position and generation are fixed when the picker opens. Later scrolling doesn't move the
    // new element, and a choice is ignored once the document's generation differs.
    const auto worldPosition = worldPointOnGrid (p);
    const auto generation = processor.getDocument().getGeneration();
    auto palette =
        std::make_unique<PerformancePalette> (&processor.getDocument(), PerformancePalette::pickerMode);
    palette->setSize (std::min (inset.getWidth() - 40, 340), std::min (inset.getHeight() - 40, 320));
    // The picker can outlive the canvas, so the callback holds a SafePointer that turns null when
    // the canvas is deleted.
    juce::Component::SafePointer<PerformanceCanvas> self (this);
    palette->onElementChosen = [self, worldPosition, generation] (PerformanceElementKind kind)
    {
        if (self != nullptr && self->editMode && self->isShowing()
            && self->processor.getDocument().getGeneration() == generation)
            self->addElementAndSelect (kind, worldPosition);
    };
    // Taken before the palette is moved into the call-out box, which owns it from then on.
    juce::Component::SafePointer<PerformancePalette> shownPalette (palette.get());
    pinchTracker.reset();
    const auto pointInTarget = target->getLocalPoint (this, p).roundToInt();
    const juce::Rectangle<int> pointedAt (pointInTarget.x, pointInTarget.y, 1, 1);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (palette), pointedAt, target);
    pickerCallOut = &box;
    box.setComponentID ("performanceElementPicker");
    box.setArrowSize (0.0f);
    // The click that closes the box is swallowed, so it doesn't also act on the canvas below.
    box.setDismissalMouseClicksAreAlwaysConsumed (true);
    box.updatePosition (pointedAt, inset);
    // Focus is requested in a later message, after the box has been set up; by then the palette
    // may already be gone, hence the checks.
    juce::MessageManager::callAsync (
        [shownPalette]
        {
            if (shownPalette != nullptr && shownPalette->isShowing() && shownPalette->searchEditor != nullptr)
                shownPalette->searchEditor->grabKeyboardFocus();
        });
}
} // namespace nodewharf
