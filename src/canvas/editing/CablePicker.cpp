/*
 * Fans the cables of one socket out into separate plugs over the canvas, with a last "+" plug for
 * a new cable. openForSocket lists the cables, placeItems fixes their resting places, and
 * layoutItems turns those into the animation transform and the fanned cable paths; timerCallback
 * repeats that last step until the animation ends. Painting, hit testing and the geometry lookup
 * read what these steps left behind. Being open means having a non-empty item list, so close
 * empties it. followSocket and followState keep the picker in step with the canvas, or close it.
 */
#include "canvas/editing/CablePicker.h"

#include "browser/model/ModuleTexts.h"
#include "canvas/CanvasColours.h"
#include "canvas/editing/CablePickerLayout.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/model/SocketLabels.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// Where the opening starts: 12% of full size and, for the rings, turned back by 42 degrees (in
// radians here).
constexpr float openingScale = 0.12f, openingTwist = -0.7330383f;
constexpr float mouseItemSize = 34.0f, touchItemSize = 52.0f;
constexpr float hitSlack = 1.2f;
// A fanned cable hangs by at most 24% of the distance between its ends, and by no more than 48
// touch pixels.
constexpr float fanShare = 0.24f, fanTouchPixels = 48.0f;
constexpr float pickerEdge = 4.0f;
constexpr float minimumTouchScale = 0.05f;

const juce::Colour pickerBody = ui::palette::sidePanelBackground;
const juce::Colour pickerOutline = ui::palette::tabFill;
const juce::Colour outlineTowards = ui::palette::dimText;
const juce::Colour plugRing = ui::palette::brightText;

/** The other label style, to name a socket both ways. */
int otherLabelStyle (int style)
{
    return style == labelStyle::descriptive ? labelStyle::hardware : labelStyle::descriptive;
}
} // namespace

PatchCanvas::CablePicker::CablePicker (PatchCanvas& owner)
    : canvas (owner)
{
    // std::array leaves its numbers unset here, so the map is filled by hand; -1 means that a
    // cable has no item.
    cableToItem.fill (-1);
    setComponentID ("radialCablePicker");
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (false);
}

PatchCanvas::CablePicker::~CablePicker()
{
    stopTimer();
}

float PatchCanvas::CablePicker::touchPixels (float pixels) const
{
    // Divides by the canvas's on-screen scale so that a size stays the same to the finger: 52
    // pixels at scale 2 become 26 canvas pixels. The floor keeps the divisor above zero and the
    // enlargement at 20 times or less.
    return pixels
           / juce::jmax (juce::Component::getApproximateScaleFactorForComponent (&canvas), minimumTouchScale);
}

juce::Rectangle<float> PatchCanvas::CablePicker::freeArea() const
{
    // A canvas of 800 by 600 with a 40 pixel band gives x 4, y 44, width 792 and height 552. A
    // canvas too small for the margins gives a zero side, which callers detect with isEmpty.
    const auto top = (float) canvas.reservedHeight;
    return { pickerEdge, top + pickerEdge, juce::jmax ((float) canvas.getWidth() - 2.0f * pickerEdge, 0.0f),
             juce::jmax ((float) canvas.getHeight() - top - 2.0f * pickerEdge, 0.0f) };
}

// Every refusal comes before the first change to a member, so a call that returns false leaves an
// already open picker as it was.
bool PatchCanvas::CablePicker::openForSocket (SocketRef socketToOpen, bool fromDrag,
                                              const CablePickerOpening& opening)
{
    const auto pickerMode = canvas.cableStyle.pickerMode;
    if (pickerMode != CableStyle::radialPicker && pickerMode != CableStyle::stripPicker)
        return false;
    // Only a drag leaves its moving cable out; a press lists it like the others. The pointer looks
    // into `opening`, so it must not be kept past this call.
    const auto* excluded = fromDrag && opening.movingCable ? &*opening.movingCable : nullptr;

    std::vector<CablePickerItem> listed;
    std::array<int32_t, maxCables> map;
    map.fill (-1);
    const auto& cables = canvas.state.patch.cables;
    // Items follow the patch's cable order, and the map leads back from cable to item: cables 2, 5
    // and 7 on the socket give map[2] = 0, map[5] = 1 and map[7] = 2, with "+" as item 3.
    for (size_t i = 0; i < cables.size() && i < map.size(); ++i)
    {
        const auto& cable = cables[i];
        if ((cable.from != socketToOpen && cable.to != socketToOpen)
            || (excluded != nullptr && *excluded == cable))
            continue;
        map[i] = (int32_t) listed.size();
        listed.push_back ({ {}, cable, (int) i, {} });
    }
    // Counted before "+" is added, so the limits are in real cables.
    if (listed.size() < (fromDrag ? 1u : 2u))
        return false;
    // The "+" must stay last: draggedPlugPosition takes items.back() for it, and the fan in
    // layoutItems counts on the cables coming before it.
    listed.push_back ({});

    const auto free = freeArea();
    if (free.isEmpty())
        return false;

    // Has to come before the new values are stored, since it empties the items and the map; it
    // also clears the hovered and armed items of the previous opening.
    close();
    socket = socketToOpen;
    items = std::move (listed);
    cableToItem = map;
    openedCables = cables;
    dragSource = opening.dragSource;
    mode = pickerMode;
    openedFromDrag = fromDrag;
    documentGeneration = canvas.document.getGeneration();
    itemSize = opening.touch ? touchItemSize : mouseItemSize;

    // Places come first, because layoutItems turns and scales about the bounds and the socket
    // position that are set here.
    placeItems (free);
    closing = false;
    progress = 0.0f;
    // The same value that timerCallback computes for progress 0, so the first tick continues
    // without a jump.
    scale = openingScale;
    startTime = canvas.now();
    layoutItems();
    startTimer (frameMs);
    setVisible (true);
    toFront (false);

    if (! fromDrag)
        canvas.announce ("Drag a cable plug, or choose + to add a cable. Escape closes the picker.");
    canvas.repaint();
    return true;
}

void PatchCanvas::CablePicker::placeItems (juce::Rectangle<float> freeSpace)
{
    area = freeSpace;
    // Zoom, area and socket position are remembered as the key that followSocket compares to see
    // whether the places still hold.
    zoomAtPlacement = canvas.state.zoom;
    socketPosition = canvas.canvasToScreen (socketCanvasPosition (canvas.state.patch, socket));
    // Items grow with the zoom between 1 and 2, by a quarter at most: at screen scale 1 a mouse
    // item is 34 pixels up to zoom 1, 37.4 at zoom 1.4 and 42.5 from zoom 2 on.
    const auto cell =
        touchPixels (itemSize) * (1.0f + 0.25f * juce::jlimit (0.0f, 1.0f, zoomAtPlacement - 1.0f));
    const auto placement =
        placePickerItems (mode == CableStyle::stripPicker, items.size(), cell, area, socketPosition);
    bounds = placement.bounds;
    itemRadius = placement.itemRadius;
    cornerRadius = placement.cornerRadius;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].position = placement.positions[i];
}

// Rebuilds everything that depends on `progress` and `scale`, while the resting positions stay
// untouched. It therefore runs on each tick and also when a module at the far end of a cable
// moves.
void PatchCanvas::CablePicker::layoutItems()
{
    canvas.updateCableGeometry (false);
    const auto& patch = canvas.state.patch;
    const auto view = canvas.getView();
    const auto centre = bounds.getCentre();
    // The turn is about the picker's centre and the scaling about the socket, which stays fixed,
    // so the picker seems to grow out of it. The order matters: the centre is a resting position,
    // valid only before scaling.
    const auto twist = mode == CableStyle::radialPicker ? openingTwist * (1.0f - progress) : 0.0f;
    transform =
        juce::AffineTransform::rotation (twist, centre.x, centre.y)
            .followedBy (juce::AffineTransform::scale (scale, scale, socketPosition.x, socketPosition.y));

    const auto n = items.size();
    const auto& cached = canvas.cableCache.geometries();
    for (size_t j = 0; j < n; ++j)
    {
        auto& item = items[j];
        if (! item.cable)
            continue;
        // Plugs live in screen pixels and cable paths in canvas units, so the animated plug
        // position is taken back through the view.
        const auto point = view.screenToCanvas (transformed (item.position));
        // On an input socket the cable's source end stays at its module and the other end goes to
        // the plug; on an output socket it is the reverse.
        const auto fromInput = ! socket.isOutput;
        const auto start = fromInput ? socketCanvasPosition (patch, item.cable->from) : point;
        const auto end = fromInput ? point : socketCanvasPosition (patch, item.cable->to);
        auto drop = 0.0f;
        if (mode == CableStyle::radialPicker)
        {
            // Spreads the hang over the cables so that they don't coincide: with three cables and
            // "+", n is 4 and the factors are 0.33, 0.665 and 1. A single cable would make the
            // divisor zero, hence the special case.
            const auto fan = n <= 2 ? 0.0f : (float) j / (float) (n - 2);
            // The touch limit is divided by the zoom because the distance is in canvas units.
            // Multiplying by progress lets the hang grow from nothing.
            drop =
                juce::jmin (fanShare * start.getDistanceFrom (end), touchPixels (fanTouchPixels) / view.zoom)
                * (0.33f + 0.67f * fan) * progress;
        }
        item.geometry = buildCableGeometry (start, end, patch, fromInput ? item.cable->from.moduleId : 0,
                                            fromInput ? 0 : item.cable->to.moduleId, canvas.cableStyle.slack,
                                            cableRoutingMargin, drop);
        // The geometry was just built anew, so colour and voice count are copied from the canvas's
        // own cable; the index is tested in case the cache holds fewer cables.
        if ((size_t) item.cableIndex < cached.size())
        {
            item.geometry.colour = cached[(size_t) item.cableIndex].colour;
            item.geometry.voices = cached[(size_t) item.cableIndex].voices;
        }
    }
    // The geometry that geometryForCable hands out has just changed, so the canvas's cable layer
    // can't be kept.
    canvas.cableLayer.drop();
}

void PatchCanvas::CablePicker::timerCallback()
{
    const auto t = (float) juce::jlimit (0.0, 1.0, (canvas.now() - startTime) / animationMs);
    if (closing)
    {
        // Returns at once, as there are no items left to lay out. The items have to last until
        // this moment because the closing animation still draws them.
        if (t >= 1.0f)
        {
            close();
            return;
        }
        progress = 1.0f - t;
    }
    else
    {
        progress = t;
    }
    const auto rest = 1.0f - progress;
    // A cubic ease-out: halfway through, rest is 0.5 and the scale is already 1 - 0.88 * 0.125 =
    // 0.89. Closing runs the same curve backwards, as it depends on progress alone.
    scale = 1.0f - (1.0f - openingScale) * rest * rest * rest;
    // Reached only when opening ends; the layout below still runs once more, with progress at
    // exactly 1.
    if (t >= 1.0f)
        stopTimer();
    layoutItems();
    canvas.repaint();
}

void PatchCanvas::CablePicker::beginClose()
{
    if (items.empty() || closing)
        return;
    if (mode == CableStyle::stripPicker)
    {
        close();
        return;
    }
    // From here isOpen stays true while isOpenAndIdle is false, so the picker is still painted but
    // takes no new hits.
    closing = true;
    hoveredItem = armedPickerItem = -1;
    // Backdates the start so that the animation turns round where it stands. At progress 0.25 the
    // start lies 135 ms back, the next tick sees t near 0.75, and closing takes the remaining 45
    // ms.
    startTime = canvas.now() - (1.0 - progress) * animationMs;
    startTimer (frameMs);
    canvas.repaint();
}

void PatchCanvas::CablePicker::close()
{
    if (items.empty())
        return;
    stopTimer();
    closing = false;
    items.clear();
    cableToItem.fill (-1);
    openedCables.clear();
    layerImage = {};
    canvas.cableLayer.drop();
    hoveredItem = armedPickerItem = -1;
    setVisible (false);
    canvas.repaint();
}

// The cheap way to call this often: it does nothing while area, zoom and socket position equal
// those of the last placement. A new placement leaves progress alone, so a running animation goes
// on at the new place.
void PatchCanvas::CablePicker::followSocket()
{
    if (items.empty())
        return;
    const auto* module = findModuleById (canvas.state.patch, socket.moduleId);
    // Any of these makes the listed cables or their indices stale: another document generation, a
    // vanished module or port, or a changed cable list. There is no closing animation, since it
    // would draw cables by those indices.
    if (canvas.document.getGeneration() != documentGeneration || module == nullptr
        || module->getPortSpec (socket) == nullptr || canvas.state.patch.cables != openedCables)
    {
        close();
        return;
    }
    const auto free = freeArea();
    if (free.isEmpty())
    {
        close();
        return;
    }
    const auto position = canvas.canvasToScreen (socketCanvasPosition (canvas.state.patch, socket));
    if (free == area && canvas.state.zoom == zoomAtPlacement && position == socketPosition)
        return;
    placeItems (free);
    layoutItems();
    canvas.repaint();
}

void PatchCanvas::CablePicker::followState (const Patch& previous)
{
    followSocket();
    // followSocket may have closed the picker.
    if (items.empty())
        return;
    const auto place = canvas.canvasToScreen (socketCanvasPosition (canvas.state.patch, socket));
    // Asks the canvas which socket it finds at that place; another module lying over the socket
    // gives a different answer or none.
    if (canvas.socketAt (place, std::nullopt) != std::optional (socket))
    {
        close();
        return;
    }
    const auto& before = previous.modules;
    const auto& now = canvas.state.patch.modules;
    const auto sameLayout = [] (const ModuleRecord& a, const ModuleRecord& b)
    { return a.id == b.id && getModuleRectangle (a) == getModuleRectangle (b); };
    // The socket may have stayed put while a far end moved. Sizes are compared first, because this
    // form of std::equal would read past a shorter second list. Modules are compared pair by pair,
    // so a new order counts as a change too.
    if (before.size() != now.size() || ! std::equal (before.begin(), before.end(), now.begin(), sameLayout))
    {
        layoutItems();
        canvas.repaint();
    }
}

int PatchCanvas::CablePicker::itemAt (juce::Point<float> point) const
{
    // Reaches 20% past the drawn plug. With eight plugs in the first ring, neighbours stand 0.765
    // spacings apart and each reaches 0.408, so the areas overlap slightly and the lower index
    // wins.
    const auto reach = scale * itemRadius * hitSlack;
    for (size_t i = 0; i < items.size(); ++i)
        if (transformed (items[i].position).getDistanceFrom (point) <= reach)
            return (int) i;
    return -1;
}

std::optional<juce::Point<float>> PatchCanvas::CablePicker::draggedPlugPosition (
    juce::Point<float> pointer) const
{
    if (! openedFromDrag || items.empty() || closing)
        return std::nullopt;
    const auto slot = transformed (items.back().position);
    // Uses the drawn radius without the extra reach of itemAt. The slot's centre is returned
    // rather than the pointer, so the plug sits exactly in the slot.
    if (slot.getDistanceFrom (pointer) > scale * itemRadius)
        return std::nullopt;
    return slot;
}

juce::Rectangle<float> PatchCanvas::CablePicker::transformedBounds() const
{
    // The twist turns about this very centre and so doesn't move it; scaling the size and moving
    // the centre is enough. The twist itself is left out of the rectangle.
    return bounds.withSizeKeepingCentre (bounds.getWidth() * scale, bounds.getHeight() * scale)
        .withCentre (transformed (bounds.getCentre()));
}

juce::Path PatchCanvas::CablePicker::outlinePath (float inset) const
{
    juce::Path outline;
    const auto shape = transformedBounds().reduced (inset);
    if (shape.isEmpty())
        return outline;
    // The corner radius shrinks with the inset, which keeps the inner outline parallel to the
    // outer one.
    if (mode == CableStyle::radialPicker)
        outline.addEllipse (shape);
    else
        outline.addRoundedRectangle (shape, juce::jmax (cornerRadius * scale - inset, 0.0f));
    return outline;
}

void PatchCanvas::CablePicker::excludeFromRegion (juce::RectangleList<int>& region,
                                                  juce::Point<int> origin) const
{
    if (items.empty())
        return;
    const auto shape = transformedBounds() - origin.toFloat();
    cutRoundedShape (region, shape,
                     mode == CableStyle::radialPicker ? shape.getHeight() / 2.0f : cornerRadius * scale);
}

int PatchCanvas::CablePicker::hoveredCableIndex() const
{
    // Also -1 over "+", whose item carries that index.
    return hoveredItem >= 0 && hoveredItem < (int) items.size() ? items[(size_t) hoveredItem].cableIndex : -1;
}

// The pointer leads into the item list, so it holds only until the picker closes or opens again.
const CableGeometry* PatchCanvas::CablePicker::geometryForCable (int cableIndex) const
{
    if (cableIndex < 0 || cableIndex >= (int) cableToItem.size() || items.empty())
        return nullptr;
    const auto item = cableToItem[(size_t) cableIndex];
    return item >= 0 && item < (int) items.size() ? &items[(size_t) item].geometry : nullptr;
}

bool PatchCanvas::CablePicker::hitTest (int x, int y)
{
    // A picker under a dragged cable, or one that is closing, reports no hit, so the pointer goes
    // to what lies behind it.
    return isOpenAndIdle() && outlinePath (0.0f).contains ({ (float) x, (float) y }, 1.0f);
}

juce::String PatchCanvas::CablePicker::hoverText (const CablePickerItem& item) const
{
    if (! item.cable)
        return "Add a cable.";
    // The text names the far end of the cable, as the near end is the socket that was opened.
    const auto& other = socket.isOutput ? item.cable->to : item.cable->from;
    const auto* module = findModuleById (canvas.state.patch, other.moduleId);
    if (module == nullptr)
        return {};
    const auto& descriptor = *getModuleDescriptor (*module);
    auto text = module->customLabel.isNotEmpty() ? module->customLabel
                                                 : getModuleDisplayName (descriptor, canvas.patchLabels);
    if (const auto* port = module->getPortSpec (other))
    {
        const auto label = getShortSocketLabel (descriptor, *port, canvas.patchLabels);
        const auto otherLabel = getShortSocketLabel (descriptor, *port, otherLabelStyle (canvas.patchLabels));
        text << " / " << label;
        if (otherLabel != label)
            text << " (" << otherLabel << ")";
    }
    return text;
}

void PatchCanvas::CablePicker::mouseMove (const juce::MouseEvent& event)
{
    if (! isOpenAndIdle())
        return;
    const auto item = itemAt (event.position);
    setMouseCursor (item >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Moving within one item neither repaints nor announces again. Leaving an item for the
    // picker's bare ground repaints but leaves the last announcement.
    if (item == hoveredItem)
        return;
    hoveredItem = item;
    if (item >= 0)
        canvas.announce (hoverText (items[(size_t) item]));
    canvas.repaint();
}

void PatchCanvas::CablePicker::mouseExit (const juce::MouseEvent&)
{
    if (hoveredItem < 0)
        return;
    hoveredItem = -1;
    canvas.repaint();
}

void PatchCanvas::CablePicker::mouseDown (const juce::MouseEvent& event)
{
    // JUCE sends the drag and the release to the component that was pressed, so both are passed on
    // as well and the canvas sees one whole gesture in its own coordinates.
    canvas.mouseDown (event.getEventRelativeTo (&canvas));
}

void PatchCanvas::CablePicker::mouseDrag (const juce::MouseEvent& event)
{
    canvas.mouseDrag (event.getEventRelativeTo (&canvas));
}

void PatchCanvas::CablePicker::mouseUp (const juce::MouseEvent& event)
{
    canvas.mouseUp (event.getEventRelativeTo (&canvas));
}

void PatchCanvas::CablePicker::mouseWheelMove (const juce::MouseEvent& event,
                                               const juce::MouseWheelDetails& wheel)
{
    canvas.mouseWheelMove (event.getEventRelativeTo (&canvas), wheel);
}

void PatchCanvas::CablePicker::mouseMagnify (const juce::MouseEvent& event, float scaleFactor)
{
    canvas.mouseMagnify (event.getEventRelativeTo (&canvas), scaleFactor);
}

juce::uint32 PatchCanvas::CablePicker::plugColour (const CablePickerItem& item, bool highlightDrag) const
{
    // The cable's source end decides the signal; a module or port that can't be found gives none.
    // The result is then 0, which paintPlugs reads as "no colour" and replaces with the accent.
    const auto signalOf = [this] (const SocketRef& end) -> std::optional<int32_t>
    {
        const auto* module = findModuleById (canvas.state.patch, end.moduleId);
        const auto* port = module != nullptr ? module->getPortSpec (end) : nullptr;
        return port != nullptr ? std::optional<int32_t> (port->signal) : std::nullopt;
    };
    std::optional<int32_t> signal;
    if (item.cable)
        signal = signalOf (item.cable->from);
    else if (highlightDrag && dragSource)
        signal = signalOf (*dragSource);
    return signal ? cablecolours::forSignal (*signal) : 0u;
}

void PatchCanvas::CablePicker::paintPlugs (juce::Graphics& g, bool highlightDrag) const
{
    const auto r = itemRadius * scale;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const auto centre = transformed (item.position);
        const auto colour = plugColour (item, highlightDrag);
        const auto plus = ! item.cable;
        // In a picker opened by a press the selected cable is ringed besides the hovered one;
        // under a dragged cable "+" is ringed as the target.
        const auto ringed = (int) i == hoveredItem || (plus && openedFromDrag)
                            || (! openedFromDrag && item.cable && item.cableIndex == canvas.selectedCable);
        const auto own = colour != 0 ? juce::Colour (colour) : canvascolours::accent;
        const auto disc = [&g, centre] (float radius, juce::Colour c)
        {
            g.setColour (c);
            g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        };
        // Discs laid over one another make a ring, a gap and a core: for a radius of 11.56 they
        // measure 11.56, 9.7 and 7.3.
        disc (r, ringed ? plugRing : own);
        disc (r * 0.84f, pickerBody);
        // Once the dragged cable rests in the slot, "+" has that cable's colour and is drawn as a
        // plug instead of a cross.
        if (plus && colour == 0)
        {
            const auto half = 0.4f * r, width = 1.5f * scale;
            g.setColour (own);
            g.drawLine (centre.x - half, centre.y, centre.x + half, centre.y, width);
            g.drawLine (centre.x, centre.y - half, centre.x, centre.y + half, width);
        }
        else
        {
            disc (r * 0.63f, own);
        }
    }
}

void PatchCanvas::CablePicker::paint (juce::Graphics& g)
{
    if (items.empty())
        return;
    const auto outline = outlinePath (0.0f);
    const auto visible = outline.getBounds().getSmallestIntegerContainer().getIntersection (getLocalBounds());
    if (visible.isEmpty())
        return;
    const auto deviceScale = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.01f);
    const auto width = (int) std::ceil ((float) visible.getWidth() * deviceScale);
    const auto height = (int) std::ceil ((float) visible.getHeight() * deviceScale);
    // The image is kept between paints while its pixel size stays the same; it then has to be
    // cleared, or the last frame would show through.
    if (! layerImage.isValid() || layerImage.getWidth() != width || layerImage.getHeight() != height)
        layerImage = juce::Image (juce::Image::ARGB, width, height, true);
    else
        layerImage.clear (layerImage.getBounds());

    {
        juce::Graphics layer (layerImage);
        // Maps canvas pixels to image pixels: with the visible part starting at x 200 and a device
        // scale of 1.5, x 210 falls on image pixel 15.
        layer.addTransform (
            juce::AffineTransform::translation (-visible.getPosition().toFloat()).scaled (deviceScale));
        layer.reduceClipRegion (outline);
        layer.setColour (pickerBody);
        layer.fillPath (outline);
        const auto stroke = 1.25f * scale;
        layer.setColour (pickerOutline.interpolatedWith (outlineTowards, 0.3f));
        // Inset by half its width, since the clip would otherwise cut off the outer half of the
        // line.
        layer.strokePath (outlinePath (stroke / 2.0f), juce::PathStrokeType (stroke));

        {
            // The view transform applies to the cables alone; the plugs below are in screen pixels
            // and need it undone.
            juce::Graphics::ScopedSaveState saved (layer);
            layer.addTransform (canvas.getView().toScreen());
            const auto highlighted = hoveredCableIndex() >= 0 ? hoveredCableIndex() : canvas.selectedCable;
            const auto& style = canvas.cableStyle;
            layer.setColour (pickerBody);
            // All the dark borders go down before any cable, so no border covers a neighbour's
            // colour. At thickness 1 a highlighted cable with several voices gets 4.8 * 1.65 *
            // 1.4, about 11.1 units.
            for (const auto& item : items)
                if (item.cable)
                    layer.strokePath (item.geometry.path,
                                      juce::PathStrokeType (
                                          4.8f * style.thickness * (item.geometry.voices > 1 ? 1.65f : 1.0f)
                                              * (item.cableIndex == highlighted ? 1.4f : 1.0f),
                                          juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            for (const auto& item : items)
                if (item.cable && item.cableIndex != highlighted)
                    canvas.drawCable (layer, (size_t) item.cableIndex, nullptr, true);
            // Drawn last to lie on top. The test is needed because the selected cable may not
            // belong to this socket, or there may be none.
            if (geometryForCable (highlighted) != nullptr)
                canvas.drawCable (layer, (size_t) highlighted, nullptr, true);
        }

        // Decides whether the plugs go under or over the dragged cable. Resting implies a picker
        // opened from a drag and not closing, so the block below then runs and the plugs are
        // painted exactly once either way.
        const auto resting = draggedPlugPosition (canvas.interaction.lastPointerPosition).has_value();
        if (! resting)
            paintPlugs (layer, false);
        if (openedFromDrag && ! closing)
        {
            // The cable in hand runs over the picker, into the "+" slot when it rests there.
            canvas.paintDraggedCable (layer);
            if (resting)
                paintPlugs (layer, true);
        }
    }
    g.drawImage (layerImage, visible.toFloat());
}
} // namespace nodewharf
