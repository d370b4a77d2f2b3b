/*
 * Builds the performance canvas's context menu in edit mode and carries out the choices made in
 * it. A menu is tied to a target: the canvas, an item id and the document generation at build
 * time, where a negative id means an element and any other a macro slot. Entries run after the
 * build has returned, so they reach the canvas through the target and do nothing once it is gone,
 * edit mode is off or the generation differs. Appearance choices meet in editAppearance, which
 * reads the item's present record, changes it and writes it back whole; meter sources go through
 * applyMeterSourceChoice.
 */
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MenuIcons.h"
#include "kit/widgets/KnobStylePalette.h"
#include "performance/ColourEditor.h"
#include "performance/ColourPalette.h"
#include "performance/ElementComponent.h"
#include "performance/PerformanceCanvas.h"
#include "performance/PerformanceElementPainters.h"
#include "performance/PlacedControl.h"

namespace nodewharf
{
namespace
{
// PopupMenu reports 0 for a dismissed menu, so the custom items need ids other than 0.
constexpr int colourPaletteItemId = 100, knobStyleItemId = 101;

/** The eight named colours of the performance view's colour menus, in menu order. */
const std::vector<std::pair<juce::String, juce::Colour>>& performanceSwatches()
{
    // Built on the first call and kept unchanged, so an index reported by the palette still names
    // the same colour when its callback looks it up later. Each entry is fully opaque, so none can
    // equal the 0 that stands for the default colour.
    static const std::vector<std::pair<juce::String, juce::Colour>> swatches {
        { "Amber", juce::Colour (0xfff2ce7c) },    { "Mint", juce::Colour (0xff9ed39a) },
        { "Sky", juce::Colour (0xff7ebde8) },      { "Coral", juce::Colour (0xffe99b84) },
        { "Lavender", juce::Colour (0xffb8a5e5) }, { "Rose", juce::Colour (0xffe7a6c0) },
        { "White", juce::Colour (0xffece8df) },    { "Graphite", juce::Colour (0xff697582) },
    };
    return swatches;
}

bool hasBackgroundPlate (PerformanceElementKind kind)
{
    return kind == elementKind::backgroundLabel || kind == elementKind::verticalBackgroundLabel;
}

const char* signalName (int32_t signal)
{
    // Any signal that is neither gate nor control is shown as audio.
    return signal == Signal::gate ? "Gate" : signal == Signal::control ? "CV" : "Audio";
}

/** Runs `action` on the canvas of `target` while the menu it came from is still current. */
std::function<void()> whenCurrent (const PerformanceCanvas::PerformanceMenuTarget& target,
                                   std::function<void (PerformanceCanvas&)> action)
{
    // Captured by value, because the returned function runs after the menu-building call and its
    // locals are gone.
    return [target, action]
    {
        // The null test must come first, since the currency check is itself a call on the canvas.
        if (auto* canvas = target.canvas.getComponent();
            canvas != nullptr && canvas->isMenuTargetCurrent (target))
            action (*canvas);
    };
}

/** A submenu of named choices for one appearance field, the current one ticked. */
juce::PopupMenu choiceMenu (const PerformanceCanvas::PerformanceMenuTarget& target,
                            const juce::StringArray& names, int current, int PerformanceAppearance::*field)
{
    // A name's position in the list is the value stored in the field: picking "Big" from Small,
    // Medium, Big stores 2. Reordering or inserting names therefore changes what existing values
    // mean. A current value outside the list leaves every entry unticked.
    juce::PopupMenu menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (
            names[i], true, i == current,
            whenCurrent (target, [target, field, i] (PerformanceCanvas& canvas)
                         { canvas.editAppearance (target, [field, i] (auto& a) { a.*field = i; }); }));
    return menu;
}
} // namespace

bool PerformanceCanvas::isMenuTargetCurrent (const PerformanceMenuTarget& target) const
{
    // The canvas is taken from the target, not from `this`, so a deleted canvas makes the target
    // stale. The generation must match exactly: a menu built at generation 7 has no effect at
    // generation 8.
    const auto* canvas = target.canvas.getComponent();
    return canvas != nullptr && canvas->editMode
           && canvas->processor.getDocument().getGeneration() == target.generation;
}

std::optional<PerformanceAppearance> PerformanceCanvas::getItemAppearance (int itemId) const
{
    // The lookup runs on a copy of the state and the result is returned by value, so changing it
    // has no effect on the document until it is written back.
    const auto patch = processor.getDocument().copyState().patch;
    if (itemId < 0)
    {
        // Item ids carry the negated element id, so item -12 is element 12. An element id of 0
        // would be indistinguishable from macro slot 0.
        if (const auto* element = findPerformanceElement (patch, -itemId))
            return element->appearance;
        return std::nullopt;
    }
    // The range test guards the array index, and a slot that is not placed on the canvas counts as
    // having no appearance.
    if (itemId < macroSlotCount && patch.macroPerformancePositions[(size_t) itemId].placed)
        return patch.macroAppearances[(size_t) itemId];
    return std::nullopt;
}

void PerformanceCanvas::editAppearance (const PerformanceMenuTarget& target,
                                        const std::function<void (PerformanceAppearance&)>& change)
{
    if (! isMenuTargetCurrent (target))
        return;
    // Read again at the moment of the edit instead of reusing what the menu saw when it was built,
    // so changes made to other fields in between survive the write of the whole record.
    auto appearance = getItemAppearance (target.itemId);
    if (! appearance)
        return;
    change (*appearance);
    // `change` is the caller's code and may do anything, so edit mode is tested once more before
    // the document is written.
    if (! editMode)
        return;
    if (target.itemId < 0)
        processor.getDocument().setPerformanceElementAppearance (-target.itemId, *appearance);
    else
        processor.getDocument().setMacroAppearance (target.itemId, *appearance);
}

// Fills the caller's menu and returns the same reference, stopping early where there is nothing
// more to offer. Outside edit mode it adds nothing, without an item it adds just Paste, and for an
// item lacking an appearance or a component it ends after Delete.
juce::PopupMenu& PerformanceCanvas::buildContextMenu (juce::PopupMenu& menu, std::optional<int> item,
                                                      juce::Point<float> point)
{
    if (! editMode)
        return menu;
    menu.setLookAndFeel (&getLookAndFeel());
    // Without an item the id falls back to 0, which is also macro slot 0. That does no harm
    // because Paste, the one entry built in that case, checks the target's currency but does not
    // use its item id.
    const PerformanceMenuTarget target { this, item.value_or (0), processor.getDocument().getGeneration() };
    // A copy, so Cut, Copy and Delete act on what was selected when the menu was built even if the
    // selection changes while it is open. The appearance entries further down affect just the
    // single item of the target.
    const auto ids = selection;

    if (item)
    {
        ui::addIconMenuItem (menu, "Cut", ui::cut,
                             whenCurrent (target,
                                          [ids] (PerformanceCanvas& canvas)
                                          {
                                              // Deleting depends on the copy having succeeded, so
                                              // a failed copy does not lose the items.
                                              if (canvas.copySelection (ids))
                                                  canvas.deleteSelection (ids);
                                          }));
        ui::addIconMenuItem (
            menu, "Copy", ui::copy,
            whenCurrent (target, [ids] (PerformanceCanvas& canvas) { canvas.copySelection (ids); }));
    }
    // The clipboard is read while the menu is built, and Paste later inserts exactly this content,
    // even if the clipboard has been replaced meanwhile.
    const auto clip = readPerformanceClipboard();
    const auto pastePoint = worldPointOnGrid (point);
    // Enabled when the clipboard held readable content and planPaste finds a way to insert it;
    // has_value is tested first because the plan dereferences the clip.
    ui::addIconMenuItem (menu, "Paste", ui::paste,
                         whenCurrent (target,
                                      [clip, pastePoint] (PerformanceCanvas& canvas)
                                      {
                                          // The second argument is an offset, not a position. With
                                          // the content's origin at (96, 64) and a paste point of
                                          // (160, 96) it is (64, 32), which brings the origin to
                                          // the paste point.
                                          if (clip)
                                              canvas.insertElements (
                                                  *clip,
                                                  pastePoint - computePerformanceContentOrigin (*clip));
                                      }),
                         clip.has_value() && planPaste (*clip).has_value());
    if (! item)
        return menu;

    menu.addSeparator();
    // Duplicate works from this snapshot and leaves the clipboard alone. Its fixed offset of 32 in
    // both directions keeps the copies from covering the originals exactly.
    const auto selectionPatch = selectionToPatch (ids);
    ui::addIconMenuItem (menu, "Duplicate", ui::duplicate,
                         whenCurrent (target,
                                      [selectionPatch] (PerformanceCanvas& canvas) {
                                          canvas.insertElements (selectionPatch, { 32.0f, 32.0f });
                                      }),
                         planPaste (selectionPatch).has_value());
    ui::addIconMenuItem (
        menu, "Delete", ui::remove,
        whenCurrent (target, [ids] (PerformanceCanvas& canvas) { canvas.deleteSelection (ids); }));
    menu.addSeparator();

    const auto appearance = getItemAppearance (*item);
    if (! appearance)
        return menu;
    const int id = *item;
    // The document may hold an element whose component the next change message makes; its menu stops here.
    const auto found = id < 0 ? elementComponents.find (-id) : elementComponents.end();
    const ElementComponent* element = found != elementComponents.end() ? found->second.get() : nullptr;
    // The index is in range: an id of 0 or more that has an appearance already passed the slot
    // count test in getItemAppearance.
    PlacedControl* placed = id >= 0 ? placedControls[(size_t) id].get() : nullptr;
    // From here on exactly one of the two pointers is set: `element` for a negative id, `placed`
    // otherwise. The code below relies on this when it dereferences one after finding the other
    // null.
    if (element == nullptr && placed == nullptr)
        return menu;
    const auto kind = element != nullptr ? element->element.kind : -1;
    // What the control shows decides its style entries. A visible knob gets layout and knob or
    // fader style, a button without a knob gets button style, and a control with neither gets box
    // style.
    const bool knobShown = placed != nullptr && placed->control.knob.isVisible();
    const bool buttonShown = placed != nullptr && placed->control.optionButton.isVisible();
    const bool textKind = element != nullptr && isLabelElementKind (kind);

    menu.addSectionHeader (element != nullptr ? ui::performanceElementDisplayName (kind)
                                              : placed->control.nameLabel.getText());
    if (knobShown)
        placed->control.addMidiLearnMenu (menu);
    addColourSubMenu (menu, "Color", false, target, *appearance);
    if (element != nullptr && hasBackgroundPlate (kind))
        addColourSubMenu (menu, "Background color", true, target, *appearance);
    if (knobShown)
    {
        menu.addSubMenu ("Control layout",
                         choiceMenu (target, { "Knob", "Vertical fader", "Horizontal fader" },
                                     appearance->controlLayout, &PerformanceAppearance::controlLayout),
                         true, ui::makeIconPath (ui::knobStyle));
        // Layout 0 is "Knob" in the list above, so the two fader layouts, 1 and 2, fall to the
        // fader styles.
        if (appearance->controlLayout == 0)
        {
            juce::PopupMenu styles;
            // A stored colour of 0 means the default, so the style previews are drawn in the
            // accent colour instead of transparent black.
            const auto colour =
                appearance->uiColour != 0 ? juce::Colour (appearance->uiColour) : ui::palette::accent;
            // The callback needs just a null test on the canvas, because editAppearance checks the
            // rest of the target itself.
            styles.addCustomItem (knobStyleItemId,
                                  std::make_unique<ui::KnobStylePalette> (
                                      appearance->knobStyle, colour, placed->control.knob.bipolar,
                                      [target] (int style)
                                      {
                                          if (auto* canvas = target.canvas.getComponent())
                                              canvas->editAppearance (target, [style] (auto& a)
                                                                      { a.knobStyle = style; });
                                      }),
                                  nullptr, "Knob styles");
            menu.addSubMenu ("Knob style", styles, true, ui::makeIconPath (ui::knobStyle));
        }
        else
        {
            menu.addSubMenu ("Fader style",
                             choiceMenu (target, { "Classic", "Console" }, appearance->faderStyle,
                                         &PerformanceAppearance::faderStyle),
                             true, ui::makeIconPath (ui::knobStyle));
        }
    }
    if (placed != nullptr)
        menu.addSubMenu ("Control size",
                         choiceMenu (target, { "Small", "Medium", "Big" }, appearance->controlSize,
                                     &PerformanceAppearance::controlSize),
                         true, ui::makeIconPath (ui::controlSize));
    if (placed != nullptr && ! knobShown && buttonShown)
        menu.addSubMenu ("Button style",
                         choiceMenu (target, { "Classic", "Pill", "Indicator", "Switch" },
                                     appearance->buttonStyle, &PerformanceAppearance::buttonStyle));
    if (placed != nullptr && ! knobShown && ! buttonShown)
        menu.addSubMenu ("Box style", choiceMenu (target, { "Classic", "Outline", "Display", "Underline" },
                                                  appearance->boxStyle, &PerformanceAppearance::boxStyle));
    if (element != nullptr && showsModuleOutput (kind))
        menu.addSubMenu ("Connection", buildMeterSourceMenu (id, target), true,
                         ui::makeIconPath (ui::connection));
    // The wording and tick come from the appearance at build time, while the callback flips the
    // value found at click time. The value box entry below works in the same way.
    if (placed != nullptr || textKind)
        ui::addIconMenuItem (
            menu, appearance->showLabel ? "Hide label" : "Show label", ui::label,
            whenCurrent (target, [target] (PerformanceCanvas& canvas)
                         { canvas.editAppearance (target, [] (auto& a) { a.showLabel = ! a.showLabel; }); }),
            true, appearance->showLabel);
    if (knobShown)
        ui::addIconMenuItem (
            menu, appearance->showValue ? "Hide value box" : "Show value box", ui::valueBox,
            whenCurrent (target, [target] (PerformanceCanvas& canvas)
                         { canvas.editAppearance (target, [] (auto& a) { a.showValue = ! a.showValue; }); }),
            true, appearance->showValue);
    if (textKind)
        ui::addIconMenuItem (menu, "Edit text...", ui::rename,
                             whenCurrent (target,
                                          [id] (PerformanceCanvas& canvas)
                                          {
                                              // Looked up again when the entry runs, as the
                                              // component seen during the build may have been
                                              // removed by then. `id` is negative here, since text
                                              // kinds exist just for elements.
                                              const auto shownElement = canvas.elementComponents.find (-id);
                                              if (shownElement != canvas.elementComponents.end())
                                                  shownElement->second->editTextOnDoubleClick();
                                          }));
    return menu;
}

void PerformanceCanvas::addColourSubMenu (juce::PopupMenu& parent, const juce::String& name, bool background,
                                          const PerformanceMenuTarget& target,
                                          const PerformanceAppearance& appearance)
{
    // `background` selects the field throughout this submenu: the plate's colour when true, the
    // item's own colour when false.
    const auto current = background ? appearance.uiBackgroundColour : appearance.uiColour;
    const auto setColour = [target, background] (uint32_t colour)
    {
        if (auto* canvas = target.canvas.getComponent())
            canvas->editAppearance (target, [background, colour] (PerformanceAppearance& a)
                                    { (background ? a.uiBackgroundColour : a.uiColour) = colour; });
    };
    juce::PopupMenu menu;
    menu.addItem ("Default", true, current == 0, [setColour] { setColour (0); });
    const auto& swatches = performanceSwatches();
    // Stays -1 when the stored colour is the default or a custom one, so no swatch is marked as
    // selected.
    int selected = -1;
    for (size_t i = 0; i < swatches.size(); ++i)
        if (swatches[i].second.getARGB() == current)
            selected = (int) i;
    // The palette reports an index, which is turned back into a colour value here: index 1,
    // "Mint", stores 0xff9ed39a.
    menu.addCustomItem (colourPaletteItemId,
                        std::make_unique<ui::ColourPalette> (
                            swatches, selected,
                            [setColour] (int index)
                            { setColour (performanceSwatches()[(size_t) index].second.getARGB()); }),
                        nullptr, name);
    menu.addSeparator();
    menu.addItem ("Custom...",
                  [target, background]
                  {
                      if (auto* canvas = target.canvas.getComponent())
                          canvas->openColourEditor (target, background);
                  });
    parent.addSubMenu (name, menu, true, ui::makeIconPath (ui::colourPalette));
}

void PerformanceCanvas::openColourEditor (const PerformanceMenuTarget& target, bool background)
{
    if (! isMenuTargetCurrent (target))
        return;
    const auto appearance = getItemAppearance (target.itemId);
    if (! appearance)
        return;
    const auto current = background ? appearance->uiBackgroundColour : appearance->uiColour;
    const auto start = current != 0        ? juce::Colour (current)
                       : background        ? ui::palette::controlBase
                       : target.itemId < 0 ? ui::palette::brightText
                                           : ui::palette::accent;
    // Every colour the editor reports goes through editAppearance, so an editor still open after
    // the target has gone stale no longer changes anything.
    auto editor = std::make_unique<ui::ColourEditor> (
        start,
        [target, background] (juce::Colour colour)
        {
            if (auto* canvas = target.canvas.getComponent())
                canvas->editAppearance (
                    target, [background, colour] (PerformanceAppearance& a)
                    { (background ? a.uiBackgroundColour : a.uiColour) = colour.getARGB(); });
        });
    editor->setSize (300, 320);
    // The item's bounds are in content units and must be scaled to canvas pixels: a width of 80 at
    // zoom 1.5 covers 120. Clipping to the canvas makes the call-out point at the visible part of
    // an item that is partly scrolled away.
    const auto bounds = itemBounds (target.itemId).toFloat();
    const auto topLeft = contentToCanvas (bounds.getTopLeft());
    const auto area =
        juce::Rectangle<float> (topLeft.x, topLeft.y, bounds.getWidth() * zoom, bounds.getHeight() * zoom)
            .getSmallestIntegerContainer()
            .getIntersection (getLocalBounds());
    // The call-out box takes ownership of the editor. The area is relative to `this`, which is
    // passed as its parent.
    juce::CallOutBox::launchAsynchronously (std::move (editor), area, this);
}

juce::PopupMenu PerformanceCanvas::buildMeterSourceMenu (int itemId, const PerformanceMenuTarget& target)
{
    juce::PopupMenu menu;
    // An element without a component yields an empty menu.
    const auto found = elementComponents.find (-itemId);
    if (found == elementComponents.end())
        return menu;
    const auto source = found->second->element;
    const auto patch = processor.getDocument().copyState().patch;
    // May refer to the local `source`, because it is called just while the menu is being built.
    // `choose` returns functions that run later and so captures by value.
    const auto isCurrent = [&source] (int m, int p, int r)
    { return source.sourceModule == m && source.sourcePort == p && source.sourceRightPort == r; };
    const auto choose = [target] (int m, int p, int r, std::optional<uint64_t> token)
    {
        return [target, m, p, r, token]
        {
            if (auto* canvas = target.canvas.getComponent())
                canvas->applyMeterSourceChoice (target, m, p, r, token);
        };
    };

    menu.addSectionHeader (
        "Connected to: "
        + describeMeterSource (patch, source.sourceModule, source.sourcePort, source.sourceRightPort));
    // Sources are encoded as module, port and right port. Module 0 is the master output and a
    // negative module means disconnected. For a module, port -1 is its stereo output level and
    // right port -1 means a single output, so (5, 2, 3) is the pair of ports 2 and 3 on module 5.
    menu.addItem ("Master output", true, isCurrent (0, -1, -1), choose (0, -1, -1, std::nullopt));
    menu.addItem ("Disconnect", true, source.sourceModule < 0, choose (-1, -1, -1, std::nullopt));
    menu.addSectionHeader ("Module outputs (Audio / CV / Gate)");
    for (const auto& module : patch.modules)
    {
        const auto* descriptor = getModuleDescriptor (module);
        if (descriptor == nullptr)
            continue;
        // Travels with the module id to the document when one of this module's outputs is chosen;
        // the two fixed entries above have no module and pass none.
        const auto token = std::optional<uint64_t> (module.instanceToken);
        juce::PopupMenu outputs;
        if (module.kind == kind::output || module.kind == kind::multiOut)
            outputs.addItem ("Stereo output level", true, isCurrent (module.id, -1, -1),
                             choose (module.id, -1, -1, token));
        const auto count = (int) descriptor->outputs.size();
        for (int n = 0; n < count; ++n)
        {
            // The CV mixer lists its first two outputs the other way round.
            const int w = module.kind == kind::cvMixer && n < 2 && count > 1 ? 1 - n : n;
            // From here on `w`, the real port index, is used for the test, the name and the stored
            // choice, while `n` is just the place in the menu. On the CV mixer the first entry, n
            // = 0, stands for port 1.
            if (! module.isMeterableOutput (w))
                continue;
            const auto& port = descriptor->outputs[(size_t) w];
            outputs.addItem (port.name + " (" + signalName (port.signal) + ")", true,
                             isCurrent (module.id, w, -1), choose (module.id, w, -1, token));
            const bool leftOfPair =
                port.signal == Signal::audio && (port.name == "L" || port.name.endsWith (" L"));
            if (leftOfPair && w + 1 < count)
            {
                // A stereo entry needs the right side directly after the left, also audio and with
                // the same name but for the last letter: "Main L" pairs with "Main R". It is added
                // besides the single entry for the left port.
                const auto& next = descriptor->outputs[(size_t) w + 1];
                if (next.signal == Signal::audio && next.name == port.name.dropLastCharacters (1) + "R")
                    outputs.addItem (port.name + " / " + next.name + " (Stereo)", true,
                                     isCurrent (module.id, w, w + 1), choose (module.id, w, w + 1, token));
            }
        }
        // A module that contributed no output is left out instead of showing an empty submenu.
        if (outputs.containsAnyActiveItems())
            menu.addSubMenu (descriptor->name + " #" + juce::String (module.id), outputs);
    }
    return menu;
}

void PerformanceCanvas::applyMeterSourceChoice (const PerformanceMenuTarget& target, int sourceModule,
                                                int sourcePort, int sourceRightPort,
                                                std::optional<uint64_t> token)
{
    // Macro slots have no meter source, so ids of 0 or more are ignored.
    if (isMenuTargetCurrent (target) && target.itemId < 0)
        processor.getDocument().setPerformanceElementSource (-target.itemId, sourceModule, sourcePort,
                                                             sourceRightPort, token);
}

juce::String describeMeterSource (const Patch& patch, int sourceModule, int sourcePort, int sourceRightPort)
{
    if (sourceModule == 0)
        return "Master output";
    if (sourceModule < 0)
        return "Disconnected";
    const auto* module = findModuleById (patch, sourceModule);
    const auto* descriptor = module != nullptr ? getModuleDescriptor (*module) : nullptr;
    // Covers both a module that no longer exists and one without a descriptor, so `module` can be
    // dereferenced below.
    if (descriptor == nullptr)
        return "Missing source";
    const auto prefix = descriptor->name + " #" + juce::String (sourceModule) + " / ";
    if (sourcePort < 0)
        return prefix + "Stereo output level";
    if (! module->isMeterableOutput (sourcePort))
        return "Missing source";
    // Indexing the outputs relies on isMeterableOutput having accepted the port just above.
    auto text = prefix + descriptor->outputs[(size_t) sourcePort].name;
    // A right port that cannot be metered is dropped from the text, which then describes the left
    // port alone.
    if (sourceRightPort >= 0 && module->isMeterableOutput (sourceRightPort))
        text << " / " << descriptor->outputs[(size_t) sourceRightPort].name;
    return text;
}
} // namespace nodewharf
