/*
 * Draws one panel for each module kind into a single image. Layout comes first: each kind gets a
 * fresh record and a rectangle in sheet pixels, flowed left to right into rows. Rendering sizes
 * the image from those rectangles, then scales and moves the drawing origin for each cell, so the
 * paint helpers work in the panel's own units from its top left corner. The helpers take their
 * rectangles from the shared face geometry functions and outline them, which makes a wrong bound
 * visible.
 */
#include "ContactSheet.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "faces/FaceDispatch.h"
#include "faces/PanelPainters.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Margins, gaps and title height are in sheet pixels and do not grow or shrink with the panel
// scale.
constexpr float sheetMargin = 24.0f;
constexpr float cellGap = 24.0f;
// The line above each panel that names its kind, in sheet pixels.
constexpr float cellTitleHeight = 22.0f;

const juce::Colour sheetBackground { 0xff0b0d10 };
const juce::Colour panelFill { 0xff1d232b };
const juce::Colour displayFill { 0xff15191f };
const juce::Colour textInk { 0xffece8df };
const juce::Colour mutedInk { 0xffa2aab3 };
const juce::Colour valueBoxInk { 0xfff2ce7c };
const juce::Colour gridInk { 0xff343f4b };

// Jacks in the canvas's signal colours: audio, control, gate.
const juce::Colour socketColours[] { juce::Colour (0xffefb082), juce::Colour (0xffbca5eb),
                                     juce::Colour (0xff8dd5bd) };

// Socket captions are a 14.7 plain font, control captions bold 11.2: fitted label sizes are a 1.4th of that.
constexpr float socketCaptionSize = 10.5f;
constexpr float controlCaptionSize = 8.0f;

// An empty rectangle draws nothing, so callers can pass the bounds of a part without first asking
// whether the panel has it.
void outline (juce::Graphics& g, Rect r, juce::Colour colour, float thickness = 1.0f)
{
    if (r.isEmpty())
        return;
    g.setColour (colour);
    g.drawRect (r, thickness);
}

// The Snapshot Switch shows the triggers of its saved slots only.
bool isSocketShown (const ModuleRecord& module, int input)
{
    using namespace snapshotSwitchModule;
    if (module.kind != kind::snapshotSwitch || input == select)
        return true;
    // The select input sits among the triggers and has no slot. Triggers before it use their own
    // number, and those after it move down by one: input select + 1 belongs to slot select.
    const auto slot = input < select ? input : input - 1;
    return ((module.snapshotSlotMask >> slot) & 1u) != 0;
}

// The kinds with their own socket arrangement are asked first, and the rest share the row layout.
// Snapshot Switch outputs give an empty rectangle, which outline skips.
Rect socketBounds (const ModuleRecord& module, int port, bool isOutput)
{
    switch (module.kind)
    {
        case kind::snapshotSwitch:
            return isOutput ? Rect() : getSnapshotSwitchSocketBounds (module, port);
        case kind::externalModule:
            return getExternalSocketBounds (module, port, isOutput);
        case kind::host:
            return getHostSocketBounds (module, port, isOutput);
        default:
            return getSocketBoundsInRow (getSocketLayout (module), port, isOutput);
    }
}

void paintBands (juce::Graphics& g, const ModuleRecord& module, const ModuleDescriptor& d, Rect panel)
{
    const auto accent = juce::Colour (d.colour);
    g.setColour (panelFill);
    g.fillRoundedRectangle (panel, 6.0f);
    // Half the 1.5 stroke lies on each side of its path, so insetting by 0.75 keeps the border
    // inside the panel.
    g.setColour (accent);
    g.drawRoundedRectangle (panel.reduced (0.75f), 6.0f, 1.5f);

    g.setColour (gridInk);
    g.fillRect (Rect (0.0f, titleBandHeight, panel.getWidth(), 1.0f));
    // The name starts at 12 and ends 68 units before the right edge, clear of the space there.
    ui::drawFittedLabel (g, d.name, { 12.0f, 0.0f, panel.getWidth() - 80.0f, titleBandHeight }, 11.0f,
                         textInk, juce::Justification::centredLeft, juce::Font::bold);
    for (const auto& button : { getHeaderButtonBounds (module), getHeaderCornerButtonBounds (module),
                                getPatternHeaderButtonBounds (module.kind) })
        outline (g, button, mutedInk);
}

void paintDisplay (juce::Graphics& g, const ModuleRecord& module, const ModuleDescriptor& d)
{
    const auto layout = getSocketLayout (module);
    const auto display = getDisplayBounds (module.kind, layout.channelCount, module.buttons);
    if (display.isEmpty())
        return;

    g.setColour (displayFill);
    g.fillRect (display);
    {
        // The clip keeps a face body from painting over the rest of the panel. It ends with this
        // scope, so the frame below is drawn unclipped and on top of the body.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (display.getSmallestIntegerContainer());
        // The empty snapshot stands in for running data, so a face shows only what its record and
        // an idle display give.
        paintFaceBody (g, { module, emptyModuleDisplaySnapshot() });
    }
    outline (g, display, juce::Colour (d.colour), 1.5f);
}

void paintControls (juce::Graphics& g, const ModuleRecord& module, const ModuleDescriptor& d)
{
    // Parameter 1 is passed on as the step count for every kind; the bounds functions also receive
    // the kind.
    const auto steps = roundedValue (module.values[1]);
    const auto channels = module.getInputCount();
    for (int n = 0; n < (int) d.parameters.size(); ++n)
    {
        if (! isControlVisible (module.kind, n))
            continue;
        const auto control = getControlBounds (module.kind, n, steps, module.buttons, channels);
        if (control.isEmpty())
            continue;
        outline (g, control, textInk.withAlpha (0.7f));
        outline (g, getControlValueBoxBounds (module.kind, n, steps, module.buttons, channels), valueBoxInk);

        const auto caption = getControlCaptionBounds (module.kind, n, steps, channels);
        outline (g, caption, mutedInk.withAlpha (0.5f));
        // A control without caption bounds gets its name in the top 14 units of its own rectangle.
        ui::drawFittedLabel (g, d.parameters[(size_t) n].name,
                             caption.isEmpty() ? control.withHeight (14.0f) : caption, controlCaptionSize,
                             mutedInk, juce::Justification::centred, juce::Font::bold);
    }
}

void paintSockets (juce::Graphics& g, const ModuleRecord& module, const ModuleDescriptor& d, int labelStyle)
{
    paintSocketPanel (g, getSocketLayout (module), false);
    if (module.kind == kind::snapshotSwitch)
        paintTriggersCaption (g, module, false);

    for (const auto isOutput : { false, true })
    {
        const auto& ports = isOutput ? d.outputs : d.inputs;
        for (int port = 0; port < (int) ports.size(); ++port)
        {
            // Only inputs can be hidden. The test must not see output numbers, which it would read
            // as trigger slots.
            if (! isOutput && ! isSocketShown (module, port))
                continue;
            const auto& spec = ports[(size_t) port];
            outline (g, socketBounds (module, port, isOutput), gridInk);
            // The clamp keeps the index inside the three colours: a signal beyond gate is drawn as
            // gate, one below audio as audio.
            const auto colour = socketColours[std::clamp (spec.signal, Signal::audio, Signal::gate)];
            paintSocketBase (g, getSocketPosition (module, port, isOutput), colour, false, true);

            const auto label = getSocketLabelBounds (module, port, isOutput);
            ui::drawFittedLabel (g, getCompactSocketLabel (d, spec, labelStyle, label.getWidth()), label,
                                 socketCaptionSize, mutedInk, juce::Justification::centred,
                                 juce::Font::plain);
        }
    }
}

// Expects a transform that puts the panel's corner at the origin, and a kind that has a
// descriptor, as the pointer is used unchecked. The bands go first because they fill the whole
// panel and would cover anything painted earlier.
void paintPanel (juce::Graphics& g, const ModuleRecord& module, int labelStyle)
{
    const auto& d = *getModuleDescriptor (module);
    const auto size = getModuleSize (module);
    const Rect panel { 0.0f, 0.0f, size.width, size.height };

    paintBands (g, module, d, panel);
    paintDisplay (g, module, d);
    paintControls (g, module, d);
    paintSockets (g, module, d, labelStyle);
    if (getResizeCount (module) != 0 || isFreelyResizedKind (module.kind))
        paintResizeCorner (g, module);
}
} // namespace

std::vector<ContactSheetCell> layOutContactSheet (int sheetWidth, float pixelsPerUnit,
                                                  const ContactSheetSample& sample)
{
    std::vector<ContactSheetCell> cells;
    // The position is the panel's top left corner, so the first row starts a title height below
    // the margin, at 24 + 22 = 46.
    auto x = sheetMargin, y = sheetMargin + cellTitleHeight;
    float rowHeight = 0.0f;
    for (Kind k = 0; k <= kind::last; ++k)
    {
        // Record numbers start at 1, one above the kind.
        auto module = makeModuleRecord (k, k + 1, {});
        // The sample goes in before the size is read, so the size belongs to the record that is
        // drawn.
        if (usesSampleKind (k) && sample.data != nullptr)
        {
            module.samplePath = sample.path;
            module.sample = sample.data;
        }
        const auto size = getModuleSize (module);
        const auto w = size.width * pixelsPerUnit, h = size.height * pixelsPerUnit;
        // Only a panel that is not first in its row may wrap. One wider than the sheet therefore
        // stays in its own row and runs past the edge, instead of leaving an empty row behind.
        if (x > sheetMargin && x + w > (float) sheetWidth - sheetMargin)
        {
            x = sheetMargin;
            // The step covers the tallest panel, the gap and the next title: after a row 300
            // pixels high, 46 becomes 46 + 300 + 24 + 22 = 392.
            y += rowHeight + cellGap + cellTitleHeight;
            rowHeight = 0.0f;
        }
        cells.push_back ({ std::move (module), { x, y, w, h } });
        x += w + cellGap;
        rowHeight = std::max (rowHeight, h);
    }
    return cells;
}

juce::Image renderContactSheet (int sheetWidth, float pixelsPerUnit, int labelStyle,
                                const ContactSheetSample& sample)
{
    const auto cells = layOutContactSheet (sheetWidth, pixelsPerUnit, sample);
    // The lowest edge may belong to any panel in the last row, so all are compared.
    float bottom = 0.0f;
    for (const auto& cell : cells)
        bottom = std::max (bottom, cell.panel.getBottom());

    // Rounding up keeps a fractional last pixel row. The software image type holds the pixels in
    // memory, without a graphics device.
    juce::Image sheet (juce::Image::ARGB, sheetWidth, (int) std::ceil (bottom + sheetMargin), true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (sheetBackground);
    for (const auto& cell : cells)
    {
        const auto& d = *getModuleDescriptor (cell.module);
        ui::drawFittedLabel (
            g, juce::String (cell.module.kind) + "  " + d.name + "  " + d.id,
            cell.panel.withY (cell.panel.getY() - cellTitleHeight).withHeight (cellTitleHeight - 4.0f), 10.0f,
            textInk, juce::Justification::centredLeft, juce::Font::plain);

        // Restores the sheet's coordinates after each cell; otherwise every transform would add to
        // the one before. The title above is drawn first because it is placed in sheet pixels.
        juce::Graphics::ScopedSaveState state (g);
        // Scales first, then moves. At 0.75, the panel point (100, 40) in a cell at (24, 46) lands
        // at (99, 76).
        g.addTransform (juce::AffineTransform::scale (pixelsPerUnit).translated (cell.panel.getPosition()));
        paintPanel (g, cell.module, labelStyle);
    }
    return sheet;
}
} // namespace nodewharf
