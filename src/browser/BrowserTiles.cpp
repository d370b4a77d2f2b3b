/*
 * Draws the module list and turns pointer events into highlighting, choosing or dragging a module.
 * A tile passes presses, drags and releases to its gesture object and acts on the answer, with the
 * owner supplying the mode, the highlighted id and whether a drag scrolls the list. In picker mode
 * a release chooses the module; in window mode a click highlights, a double click chooses and a
 * drag can carry the module out. Section headers are toggle buttons that suppress their click once
 * the pointer has scrolled the list.
 */
#include "browser/ModuleBrowser.h"

#include "browser/ModuleIcons.h"
#include "browser/model/ModuleTexts.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

// The browser's tiles, section headers and picker close button: how they draw and meet the pointer.

namespace nodewharf
{
namespace
{
// These are references, not copies, so no colour value is read until painting, whatever order the
// files' globals are initialised in.
const juce::Colour& textColour = ui::palette::brightText;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& lineColour = ui::palette::outline;
const juce::Colour& cardColour = ui::palette::sidePanelBackground;

constexpr float scrollDecisionDistance = 8.0f;
} // namespace

ModuleBrowser::Tile::Tile (const ModuleDescriptor& moduleDescriptor, ModuleBrowser& browser)
    : descriptor (moduleDescriptor)
    , owner (browser)
{
    setName ("browserModule" + descriptor.id);
    setComponentID ("browserModule" + descriptor.id);
    updateTitle();
}

// Caches the title that paint draws, so a changed label style reaches it only when this runs
// again; the blurb is looked up on each paint.
void ModuleBrowser::Tile::updateTitle()
{
    title = getModuleDisplayName (descriptor, owner.labelStyle);
    setTitle (title);
    setDescription (descriptor.description);
}

bool ModuleBrowser::Tile::listScrollsOnDrag (const juce::MouseEvent& event) const
{
    return owner.listScrollsOnDrag (event);
}

// Hover is not stored: the repaint makes paint ask isMouseOver again.
void ModuleBrowser::Tile::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void ModuleBrowser::Tile::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void ModuleBrowser::Tile::mouseDown (const juce::MouseEvent& event)
{
    // Clears what an earlier drag may have left set, so the viewport can scroll with this gesture
    // again.
    setViewportIgnoreDragFlag (false);
    if (gesture.press (listScrollsOnDrag (event)) == TileGesture::highlight)
        owner.highlightTile (this, false);
}

void ModuleBrowser::Tile::mouseUp (const juce::MouseEvent& event)
{
    setViewportIgnoreDragFlag (false);
    const auto scrolls = listScrollsOnDrag (event);
    // Anything but a release answer ends here, so such a gesture neither highlights nor chooses.
    if (gesture.releaseAt (scrolls, event.position, getLocalBounds(), event.mods.isRightButtonDown(),
                           event.mouseWasDraggedSinceMouseDown(), owner.mode == pickerMode)
        != TileGesture::release)
        return;
    if (scrolls)
        owner.highlightTile (this, false);
    if (owner.mode == pickerMode)
        owner.chooseModule (descriptor.kind);
}

// Limited to window mode because in picker mode the release has already chosen the module.
void ModuleBrowser::Tile::mouseDoubleClick (const juce::MouseEvent&)
{
    if (owner.mode == windowMode)
        owner.chooseModule (descriptor.kind);
}

void ModuleBrowser::Tile::mouseDrag (const juce::MouseEvent& event)
{
    if (owner.mode != windowMode)
        return;
    const auto inViewport = event.getEventRelativeTo (&owner.viewport);
    const auto offset = inViewport.position - inViewport.mouseDownPosition;
    const auto action =
        gesture.dragTo (listScrollsOnDrag (event), offset, owner.viewport.isCurrentlyScrollingOnDrag());
    // Updated on each drag event and before a module drag starts, so the viewport does not scroll
    // along with a drag the gesture has claimed.
    setViewportIgnoreDragFlag (gesture.viewportIgnoresDrag());
    if (action == TileGesture::startDrag)
        startModuleDrag (event);
}

void ModuleBrowser::Tile::startModuleDrag (const juce::MouseEvent& event)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Does nothing without a container, while another drag is running or when no image maker is
    // set.
    if (container == nullptr || container->isDragAndDropActive() || ! owner.makeDragImage)
        return;
    const auto image = owner.makeDragImage (descriptor.kind);
    const auto size = scaledModuleSize (descriptor.kind);
    const auto pixels = image.getImage().isValid() ? (double) image.getImage().getWidth() : 0.0;
    // The ratio is the image's logical width against the module's width plus 4. A 408-pixel image
    // at scale 2 for a module 200 wide gives 204 / 204 = 1 and an x offset of -100; at half that
    // width it is -50. An invalid image gives ratio 0 and no offset.
    const auto ratio = pixels / image.getScale() / ((double) size.width + 4.0);
    const juce::Point<int> offset (-juce::roundToInt (size.width * 0.5 * ratio),
                                   -juce::roundToInt (moduleScaleForKind (descriptor.kind) * 16.0 * ratio));
    // The payload is the module's id. Passing the event's own input source ties the drag to the
    // pointer or finger that began it.
    container->startDragging (juce::var (descriptor.id), this, image, true, &offset, &event.source);
}

// Paints one of two layouts: a card with the icon centred above the text for the picker, or a list
// row with the icon at the left. Backgrounds come first so that icon and text lie on top.
void ModuleBrowser::Tile::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto picker = owner.mode == pickerMode;
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0));
    const auto colour = juce::Colour (descriptor.colour);
    const auto highlighted = owner.highlightedModuleId == descriptor.id;
    const auto hovered = isMouseOver (false);
    const auto corner = picker ? 8.0f : 5.0f;

    if (picker)
    {
        // The cast selects the 0..255 overload, so 153 means an opacity of 0.6; the float overload
        // takes 0..1.
        g.setColour (cardColour.withAlpha ((juce::uint8) 153));
        g.fillRoundedRectangle (r, 8.0f);
        g.setColour (lineColour.withAlpha ((juce::uint8) 166));
        g.drawRoundedRectangle (r, 8.0f, 1.0f);
    }
    if (highlighted || hovered)
    {
        // Highlighting wins over hovering when both apply.
        g.setColour (colour.withAlpha (highlighted ? 0.08f : 0.04f));
        g.fillRoundedRectangle (r, corner);
        g.setColour (colour.withAlpha (highlighted ? 0.85f : 0.4f));
        g.drawRoundedRectangle (r, corner, highlighted ? 1.5f : 1.0f);
    }
    else if (! picker && getParentComponent() != nullptr && getBottom() < getParentHeight())
    {
        // The divider is left out under the last row, whose bottom edge meets the parent's, and
        // while the row has a frame of its own.
        g.setColour (lineColour.withAlpha ((juce::uint8) 178));
        g.fillRect (7, h - 1, w - 14, 1);
    }

    // In a card 120 wide the icon box starts at (120 - 36) / 2 = 42.
    const juce::Rectangle<float> box (picker ? (float) (w - 36) / 2.0f : 9.0f, picker ? 9.0f : 10.0f, 36.0f,
                                      36.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 23));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 56));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    ui::drawTileIcon (g, box, descriptor);

    if (picker)
    {
        g.setColour (textColour);
        g.setFont (juce::Font (13.5f, juce::Font::bold));
        g.drawFittedText (title, { 8, 50, w - 16, 18 }, juce::Justification::centred, 1, 0.8f);
        g.setColour (mutedText);
        g.setFont (juce::Font (11.0f));
        g.drawText (browserSectionForKind (descriptor.kind), juce::Rectangle<int> (8, 70, w - 16, 14),
                    juce::Justification::centred, false);
        return;
    }
    g.setColour (textColour);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawFittedText (title, { 54, 6, w - 62, 21 }, juce::Justification::centredLeft, 1, 0.85f);
    g.setColour (mutedText);
    g.setFont (juce::Font (11.5f));
    g.drawFittedText (moduleBlurb (descriptor.kind, owner.labelStyle), { 54, 27, w - 62, 26 },
                      juce::Justification::centredLeft, 2, 0.95f);
}

ModuleBrowser::Section::Section (const juce::String& name, ModuleBrowser& browser)
    : juce::Button (name)
    , owner (browser)
{
    setButtonText (name);
    setName ("browserSection" + name);
    setComponentID ("browserSection" + name);
    setClickingTogglesState (true);
    // Set without notification and before onClick exists, so constructing a section does not
    // refresh the browser.
    setToggleState (name == "Generators" || name == "Modulation" || name == "Sequencers",
                    juce::dontSendNotification);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The button flips its toggle state before calling this, so the refresh runs with the new
    // state in place.
    onClick = [this] { owner.refresh (false); };
}

void ModuleBrowser::Section::mouseDown (const juce::MouseEvent& event)
{
    dragged = false;
    juce::Button::mouseDown (event);
}

void ModuleBrowser::Section::mouseDrag (const juce::MouseEvent& event)
{
    const auto offset = event.getOffsetFromDragStart();
    // Once set, the flag holds until the next press, even if the pointer returns. An offset of (5,
    // 6) is 7.8 away and still a click; (6, 6) is 8.5 and counts as scrolling.
    if (owner.listScrollsOnDrag (event) && offset.toFloat().getDistanceFromOrigin() > scrollDecisionDistance)
        dragged = true;
    if (dragged)
        setState (buttonNormal);
    else
        juce::Button::mouseDrag (event);
}

void ModuleBrowser::Section::mouseUp (const juce::MouseEvent& event)
{
    // Skipping the base class here is what prevents the click. The viewport is asked too, since it
    // may have started scrolling before the distance above was passed.
    if (dragged || (owner.listScrollsOnDrag (event) && owner.viewport.isCurrentlyScrollingOnDrag()))
    {
        setState (buttonNormal);
        return;
    }
    juce::Button::mouseUp (event);
}

void ModuleBrowser::Section::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = getWidth(), h = getHeight();
    if (highlighted)
    {
        g.setColour (textColour.withAlpha ((juce::uint8) 9));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0),
                                4.0f);
    }
    // The width test keeps the line's width, w - 8, above zero.
    if (getBottom() < getParentHeight() && w - 4 > 4)
    {
        g.setColour (lineColour);
        g.fillRect (4, h - 1, w - 8, 1);
    }
    juce::Path triangle;
    // Points down when the section is toggled on and right when it is off.
    if (getToggleState())
        triangle.addTriangle (9.0f, 16.0f, 19.0f, 16.0f, 14.0f, 22.0f);
    else
        triangle.addTriangle (11.0f, 13.0f, 17.0f, 19.0f, 11.0f, 25.0f);
    g.setColour (mutedText);
    g.fillPath (triangle);
    // The label ends at w - 34 and the count starts at w - 29, so a long name cannot run into the
    // number.
    ui::drawLabelText (g, getButtonText(), { 28.0f, 0.0f, (float) (w - 62), 38.0f }, 15.0f, textColour,
                       juce::Justification::centredLeft, juce::Font::bold);
    ui::drawLabelText (g, juce::String (moduleCount), { (float) (w - 29), 0.0f, 20.0f, 38.0f }, 14.0f,
                       mutedText, juce::Justification::centredRight, juce::Font::plain);
}

ModuleBrowser::CloseButton::CloseButton()
    : juce::Button ("Close module search")
{
    setName ("modulePickerClose");
    setComponentID ("modulePickerClose");
    setTitle ("Close module search");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Buttons accept keyboard focus by default, so a click would otherwise move the focus here.
    setWantsKeyboardFocus (false);
}

void ModuleBrowser::CloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) juce::jmax (getWidth() - 2, 0), h = (float) juce::jmax (getHeight() - 2, 0);
    if (highlighted || down)
    {
        g.setColour (lineColour.withAlpha (down ? 0.95f : 0.75f));
        g.fillRoundedRectangle (1.0f, 1.0f, w, h, 5.0f);
    }
    // The cross stays 6 units inside each edge: a button 28 wide has w = 26 and r = 16 + 6 = 22.
    // Very small sizes collapse it to a point instead of turning it inside out.
    const auto r = juce::jmax (w - 10.0f, 0.0f) + 6.0f, b = juce::jmax (h - 10.0f, 0.0f) + 6.0f;
    juce::Path cross;
    cross.addLineSegment ({ 6.0f, 6.0f, r, b }, 1.6f);
    cross.addLineSegment ({ r, 6.0f, 6.0f, b }, 1.6f);
    g.setColour (down ? textColour : mutedText);
    g.fillPath (cross);
}
} // namespace nodewharf
