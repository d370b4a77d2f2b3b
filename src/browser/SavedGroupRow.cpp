/*
 * Draws one saved group as a list row and turns mouse, keyboard and accessibility input into calls
 * on the owning browser. The row does not set its own selection: it calls selectSavedGroup, and
 * the browser writes `selected` back. A press clears dragStarted, mouseDrag decides between
 * scrolling the list and dragging the row, and mouseUp selects only when the pointer was not
 * dragged. The last class limits the browser's tooltips to the rows and four of its buttons.
 */
#include "browser/ModuleBrowser.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MenuIcons.h"
#include "kit/painting/SharedPainters.h"
#include "presets/PatchPreview.h"

namespace nodewharf
{
namespace
{
// The thumbnail covers x from 5 to 55, so titleLeft leaves a gap of 8 before the name.
constexpr int buttonWidth = 22, buttonHeight = 30, thumbnailSize = 50, titleLeft = 63;
constexpr int dragImageHeight = 36;
constexpr float dragImageOpacity = 0.8f;
/** The row title's font, the one `drawRowTitle` draws with, so a name is offered whole exactly when it is
    cut. */
juce::Font titleFont()
{
    return torvel::makeEmbeddedFont (12.5f, juce::Font::bold);
}
} // namespace

// Presents the row as a list item whose press action adds the group, as Return does, and whose
// toggle action flips the selection, as Space does.
class ModuleBrowser::SavedGroupRow::RowAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit RowAccessibilityHandler (SavedGroupRow& rowToUse)
        : juce::AccessibilityHandler (
            rowToUse, juce::AccessibilityRole::listItem,
            juce::AccessibilityActions()
                .addAction (juce::AccessibilityActionType::press, [&rowToUse] { rowToUse.addToPatch(); })
                .addAction (juce::AccessibilityActionType::toggle,
                            [&rowToUse] { rowToUse.owner.selectSavedGroup (rowToUse.file, true); }))
        , row (rowToUse)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // Read from the row at each query, so no second copy of the selection has to be kept up to
        // date.
        auto state = juce::AccessibilityHandler::getCurrentState().withSelectable();
        return row.selected ? state.withSelected() : state;
    }

private:
    SavedGroupRow& row;
};

juce::String ModuleBrowser::SavedGroupRow::dragDescriptionFor (const juce::File& file)
{
    // The prefix tells this drag from others by its text alone; what follows it is the full path.
    return savedGroupDragPrefix + file.getFullPathName();
}

ModuleBrowser::SavedGroupRow::SavedGroupRow (juce::File fileToShow, ModuleBrowser& ownerToUse)
    : renameButton ("Rename saved group", ui::rename, ui::palette::brightText, ui::palette::renameHover)
    , deleteButton ("Delete saved group", ui::remove, ui::palette::brightText, ui::palette::deleteHover)
    , file (std::move (fileToShow))
    , owner (ownerToUse)
{
    // Reads the member, as the parameter was moved from in the initialiser list.
    const auto name = savedGroupNameFromFile (file);
    // The component name is working data: painting, the tooltip, the drag image and the browser's
    // search all read it through getName.
    setName (name);
    setTitle (name);
    setComponentID ("savedGroupRow");
    setWantsKeyboardFocus (true);

    renameButton.setTitle ("Rename " + name);
    renameButton.setComponentID ("savedGroupRowRename");
    renameButton.onClick = [this] { owner.promptRenameSavedGroup (file); };
    deleteButton.setTitle ("Delete " + name);
    deleteButton.setComponentID ("savedGroupRowDelete");
    deleteButton.onClick = [this] { owner.confirmDeleteSavedGroup (file); };
    addAndMakeVisible (renameButton);
    addAndMakeVisible (deleteButton);
}

ModuleBrowser::SavedGroupRow::~SavedGroupRow() = default;

void ModuleBrowser::SavedGroupRow::resized()
{
    // In a row 66 high this gives (66 - 36) / 2 + 3 = 18, so the buttons span 18 to 48 and sit
    // centred.
    const auto y = (getHeight() - 36) / 2 + 3;
    // In a row 300 wide, delete covers 275 to 297 and rename 252 to 274.
    deleteButton.setBounds (getWidth() - 25, y, buttonWidth, buttonHeight);
    renameButton.setBounds (getWidth() - 48, y, buttonWidth, buttonHeight);
}

juce::Rectangle<int> ModuleBrowser::SavedGroupRow::getTitleBounds() const
{
    // Depends on resized having placed the rename button. With that button at 252 the width is
    // 186, so the title ends at 249; in a narrow row the width stops at 0.
    return { titleLeft, 0, juce::jmax (renameButton.getX() - 66, 0), getHeight() };
}

void ModuleBrowser::SavedGroupRow::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // A touch leaves the pointer position behind after the finger lifts, so touch counts as
    // hovering only while pressed. The child buttons count as part of the row.
    const auto hovered =
        isMouseOver (true)
        && (! juce::Desktop::getInstance().getMainMouseSource().isTouch() || isMouseButtonDown (true));
    // The inset of 2 at top and bottom leaves a gap of 4 between neighbouring rows.
    ui::drawRowBackground (g, juce::Rectangle<int> (0, 2, juce::jmax (w, 0), juce::jmax (h - 4, 0)).toFloat(),
                           selected ? 1.0f : 0.0f, hovered, hasKeyboardFocus (false),
                           juce::Colours::transparentBlack);
    // Has to match the area that applySavedGroupScan repaints, or a new thumbnail would be drawn
    // only in part.
    const juce::Rectangle<float> tile (5.0f, (float) ((h - thumbnailSize) / 2), (float) thumbnailSize,
                                       (float) thumbnailSize);
    ui::paintPatchPreviewTile (g, tile, thumbnail);
    if (problem.isNotEmpty())
    {
        // A file that is not a saved group is still listed, so it can be renamed or deleted; the mark
        // tells it from a group without modules.
        g.setColour (ui::palette::unreadableMark);
        g.drawEllipse (tile.withSizeKeepingCentre (22.0f, 22.0f), 1.5f);
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        g.drawText ("!", tile, juce::Justification::centred, false);
    }
    ui::drawRowTitle (g, getName(), getTitleBounds().toFloat());
}

juce::String ModuleBrowser::SavedGroupRow::getTooltip()
{
    // Measured against the same bounds paint uses, so a name that fits gets no tip.
    if (titleFont().getStringWidthFloat (getName()) > (float) getTitleBounds().getWidth())
        return getName();
    return {};
}

juce::Image ModuleBrowser::SavedGroupRow::createDragImage() const
{
    const auto textWidth = (int) std::ceil (titleFont().getStringWidthFloat (getName()));
    // With the rename button at 252, a name 80 wide gives an image 100 wide, and a long name stops
    // at 239 + 20 = 259.
    const auto w = juce::jmax (1, juce::jmin (textWidth, renameButton.getX() - 13)) + 20;
    juce::Image image (juce::Image::ARGB, w, dragImageHeight, true);
    {
        // The inner scope ends the Graphics, and with it the drawing, before the image's alpha is
        // changed.
        juce::Graphics g (image);
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) w, (float) dragImageHeight);
        ui::drawRowBackground (g, area, 1.0f, false, false, juce::Colours::transparentBlack);
        ui::drawRowTitle (g, getName(),
                          { 10.0f, 0.0f, (float) juce::jmax (w - 20, 0), (float) dragImageHeight });
    }
    image.multiplyAllAlphas (dragImageOpacity);
    return image;
}

void ModuleBrowser::SavedGroupRow::addToPatch()
{
    // Calls a copy, so the function outlives its own call even if that call replaces
    // onAddSavedGroup. An unset callback does nothing.
    if (auto add = owner.onAddSavedGroup)
        add (file);
}

void ModuleBrowser::SavedGroupRow::mouseEnter (const juce::MouseEvent&)
{
    // paint works out the hover state itself, so entering and leaving need no more than a repaint.
    repaint();
}
void ModuleBrowser::SavedGroupRow::mouseExit (const juce::MouseEvent&)
{
    repaint();
}
void ModuleBrowser::SavedGroupRow::focusGained (FocusChangeType)
{
    repaint();
}
void ModuleBrowser::SavedGroupRow::focusLost (FocusChangeType)
{
    repaint();
}

void ModuleBrowser::SavedGroupRow::mouseDown (const juce::MouseEvent&)
{
    // Undoes what an earlier drag may have left set, so that the viewport can scroll with this
    // press again.
    setViewportIgnoreDragFlag (false);
    dragStarted = false;
    repaint();
}

void ModuleBrowser::SavedGroupRow::mouseUp (const juce::MouseEvent& event)
{
    setViewportIgnoreDragFlag (false);
    // In mouseUp the modifiers still name the button being released, which is why it tests as down
    // here.
    const auto leftOnly = event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown();
    // The row that got the press also gets the release, even when that happens outside it.
    const auto inside = event.x >= 0 && event.x < getWidth() && event.y >= 0 && event.y < getHeight();
    // Touch has no Ctrl key, so a tap toggles the row, while a plain mouse click selects it alone.
    if (leftOnly && ! event.mouseWasDraggedSinceMouseDown() && inside)
        owner.selectSavedGroup (file, event.source.isTouch() || event.mods.isCtrlDown());
    repaint();
}

void ModuleBrowser::SavedGroupRow::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Ctrl is left out because Ctrl-clicks toggle the selection and should not add the group as
    // well.
    if (! event.mods.isRightButtonDown() && ! event.mods.isCtrlDown())
        addToPatch();
}

bool ModuleBrowser::SavedGroupRow::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (plain && key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        owner.selectSavedGroup (file, true);
        return true;
    }
    if (plain && key.getKeyCode() == juce::KeyPress::returnKey)
    {
        addToPatch();
        return true;
    }
    // An unused key goes on to the parent components.
    return false;
}

void ModuleBrowser::SavedGroupRow::mouseDrag (const juce::MouseEvent& event)
{
    // A pull of (3, 3) is about 4.2 long and rounds to 4, so it is ignored; (4, 3) is exactly 5
    // and goes on.
    if (event.mods.isRightButtonDown() || juce::roundToInt (event.getDistanceFromDragStart()) < 5)
        return;
    auto& viewport = owner.viewport;
    const auto scrollsOnDrag =
        TileGesture::listScrollsOnDrag ((int) viewport.getScrollOnDragMode(), event.source.isTouch());
    if (scrollsOnDrag && ! dragStarted)
    {
        // Measured in the viewport's coordinates, because the row itself moves while the list
        // scrolls.
        const auto inViewport = event.getEventRelativeTo (&viewport);
        const auto offset = inViewport.getPosition() - inViewport.getMouseDownPosition();
        // Not final: until dragStarted is set, each further move is judged again.
        if (! savedGroupPullDragsRow (offset.x, offset.y, viewport.isCurrentlyScrollingOnDrag()))
            return;
        dragStarted = true;
        // From here on the pull belongs to the row, and the viewport must not scroll along with
        // it.
        setViewportIgnoreDragFlag (true);
    }
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Moves keep arriving during a drag; this test stops them from starting a second one.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // Passing the event's source ties the drag to the finger or mouse that began it.
    container->startDragging (dragDescriptionFor (file), this, juce::ScaledImage (createDragImage(), 1.0),
                              false, nullptr, &event.source);
}

// As a child of the browser, the window shows its tips inside it, after a delay of 700 ms.
ModuleBrowser::SavedGroupTooltips::SavedGroupTooltips (ModuleBrowser& ownerToUse)
    : juce::TooltipWindow (&ownerToUse, 700)
    , owner (ownerToUse)
{
}

juce::String ModuleBrowser::SavedGroupTooltips::getTipFor (juce::Component& component)
{
    const auto isRow = [] (juce::Component* c) { return dynamic_cast<SavedGroupRow*> (c) != nullptr; };
    // The parent is tested as well, because the rename and delete buttons are direct children of a
    // row.
    const auto own = &component == &owner.importButton || &component == &owner.exportButton
                     || &component == &owner.openFolderButton || &component == &owner.sortButton
                     || isRow (&component) || isRow (component.getParentComponent());
    // An empty string means no tip for that component.
    return own ? juce::TooltipWindow::getTipFor (component) : juce::String();
}

std::unique_ptr<juce::AccessibilityHandler> ModuleBrowser::SavedGroupRow::createAccessibilityHandler()
{
    return std::make_unique<RowAccessibilityHandler> (*this);
}
} // namespace nodewharf
