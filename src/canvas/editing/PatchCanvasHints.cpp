/*
 * Finds what lies under the pointer and supplies its tooltip or its hover highlight. Both start
 * from a point in the component, look up the module there and convert the point to that module's
 * local units, where the element areas are defined. The tests run in order and the first hit wins,
 * so their order is the priority between overlapping elements. Tooltips leave their area in
 * tooltipAnchor in screen units, while highlights are returned in canvas units and
 * repaintHoverCables turns them into repaint areas.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/CableGeometry.h"
#include "canvas/CanvasHitTests.h"
#include "canvas/ControlAvailability.h"
#include "canvas/ControlGeometry.h"
#include "canvas/TextSizeButtons.h"
#include "canvas/drawing/ModuleFrame.h"
#include "canvas/editing/FaceHitTests.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "faces/KindFace.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/GraphicEqModel.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SequencerAreas.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// The growths are in module units and are applied before the module's scale, except that
// repaintHoverCables also uses highlightGrowth in canvas units. socketHintSquare is a screen size,
// so it stays the same at each zoom.
constexpr float highlightGrowth = 2.0f, lockBadgeGrowth = 4.0f, equaliserHandleGrowth = 8.0f,
                xyPadHitGrowth = 4.0f, socketHintSquare = 22.0f;
/** Gate Buttons: square buttons 88 wide on a 100 pitch, centred in a row at least 176 wide. */
constexpr float gateButtonPitch = 100.0f, gateButtonMargin = 32.0f, gateButtonRowMinimum = 176.0f,
                gateButtonInset = 6.0f, gateButtonSize = 88.0f, gateButtonTop = 56.0f;
/** The Advanced LFO's voice-mode button, below its display. */
constexpr float voiceButtonX = 436.0f, voiceButtonBelowDisplay = 110.0f, voiceButtonWidth = 112.0f,
                voiceButtonHeight = 24.0f;
/** The Host's three tabs, above its socket band. */
constexpr float hostTabX = 16.0f, hostTabRise = 134.0f, hostTabHeight = 24.0f;
// Divides the Host's width, less a margin on both sides, into equal tabs.
constexpr int hostTabCount = 3;

// A module has a corner to drag if it can be sized freely or has a set of allowed counts, and a
// minimized one has neither.
bool hasHintedResizeCorner (const ModuleRecord& module)
{
    return ! module.minimized
           && (faceOf (module.kind).freelyResized || ! getAllowedCounts (module.kind).empty());
}

// Free resizing is tested first; the wording about inputs is what remains for kinds that change by
// count but hold neither pads nor buttons.
juce::String resizeHintText (const ModuleRecord& module)
{
    if (faceOf (module.kind).freelyResized)
        return "Drag to resize " + getModuleDescriptor (module)->name;
    if (isPadsKind (module.kind))
        return "Drag to add or remove pads";
    if (module.kind == kind::gateButtons)
        return "Drag to add or remove buttons";
    return "Drag to add or remove inputs";
}

// One button needs 100 + 32 = 132, so the minimum of 176 applies: left is 38 and the button spans
// 44 to 132, centred on 88. Two buttons need 232, so left is 16 and they start at 22 and 122.
Rect gateButtonBounds (int button, int buttonCount)
{
    const auto n = (float) buttonCount;
    const auto left =
        (std::max (gateButtonPitch * n + gateButtonMargin, gateButtonRowMinimum) - gateButtonPitch * n)
        / 2.0f;
    return { left + gateButtonPitch * (float) button + gateButtonInset, gateButtonTop, gateButtonSize,
             gateButtonSize };
}

/** The first rectangle of a list that holds the point. */
std::optional<Rect> firstContaining (std::initializer_list<Rect> areas, juce::Point<float> p)
{
    // Empty rectangles are skipped, so a caller can pass one for an element that the module does
    // not show.
    for (const auto& area : areas)
        if (! area.isEmpty() && area.contains (p))
            return area;
    return std::nullopt;
}
} // namespace

// Empty when the module or the port cannot be found. Otherwise the first line names the socket and
// the second gives its signal and direction, such as "Audio input".
juce::String PatchCanvas::socketDescription (const SocketRef& socket) const
{
    const auto* module = findModuleById (state.patch, socket.moduleId);
    if (module == nullptr)
        return {};
    const auto* port = module->getPortSpec (socket);
    if (port == nullptr)
        return {};
    const auto& descriptor = *getModuleDescriptor (*module);
    // Any setting other than descriptive falls back to the hardware names. The other style follows
    // in brackets only where its label differs.
    const auto style =
        patchLabels == labelStyle::descriptive ? labelStyle::descriptive : labelStyle::hardware;
    const auto otherStyle = style == labelStyle::descriptive ? labelStyle::hardware : labelStyle::descriptive;
    auto text = getShortSocketLabel (descriptor, *port, style);
    if (const auto other = getShortSocketLabel (descriptor, *port, otherStyle); other != text)
        text << " (" << other << ")";
    if (const auto note = faceOf (module->kind).inputNote; note != nullptr && ! socket.isOutput)
        text << note (state, socket.port);
    // isNote is asked before the signal type, so a note port reads "Note" whatever its signal is.
    const auto word = port->isNote                    ? "Note"
                      : port->signal == Signal::audio ? "Audio"
                      : port->signal == Signal::gate  ? "Gate / trigger"
                                                      : "Control";
    return text + "\n" + word + (socket.isOutput ? " output" : " input");
}

// The resize corner comes before the sockets, so a socket close to the corner does not take over
// its hint. While something is dragged or another tool is active, there is no hint.
juce::String PatchCanvas::resizeOrSocketHint (juce::Point<float> point)
{
    if (interaction.dragSource || dragActive || ! isHandTool())
        return {};
    const auto view = getView();
    if (const auto* module = findModuleById (state.patch, moduleIdAt (point));
        module != nullptr && hasHintedResizeCorner (*module))
    {
        const auto corner = getResizeCornerBounds (*module);
        if (corner.contains (toModuleLocal (point, *module)))
        {
            // The corner is in module units: it is scaled first and then moved by the module's
            // canvas position, and only then converted to the screen.
            tooltipAnchor = view.canvasToScreen (corner * moduleScaleForKind (module->kind)
                                                 + juce::Point (module->x, module->y));
            return resizeHintText (*module);
        }
    }
    const auto socket = findNearestSocket (state.patch, view, point, 12.0f, std::nullopt);
    if (! socket)
        return {};
    const auto* module = findModuleById (state.patch, socket->moduleId);
    if (module == nullptr || faceOf (module->kind).withoutSocketHints
        || (module->kind == kind::visualizer && ! socket->isOutput))
        return {};
    const auto centre = view.canvasToScreen (socketCanvasPosition (state.patch, *socket));
    // The anchor starts as a square on the socket and grows to include the caption, if there is
    // one, so the tooltip is placed with regard to both.
    auto anchor = Rect (socketHintSquare, socketHintSquare).withCentre (centre);
    const auto caption = getSocketLabelBounds (*module, socket->port, socket->isOutput);
    if (caption.getWidth() > 0.0f && caption.getHeight() > 0.0f)
        anchor = anchor.getUnion (view.canvasToScreen (caption * moduleScaleForKind (module->kind)
                                                       + juce::Point (module->x, module->y)));
    tooltipAnchor = anchor;
    return socketDescription (*socket);
}

juce::String PatchCanvas::getTooltip()
{
    return tooltipAt (getMouseXYRelative().toFloat());
}

// Header buttons are tried first, and resizeOrSocketHint answers for the rest, including points
// where no module was found.
juce::String PatchCanvas::tooltipAt (juce::Point<float> point)
{
    if (interaction.dragSource || dragActive || ! isHandTool())
        return {};
    if (const auto* module = findModuleById (state.patch, moduleIdAt (point)))
    {
        const auto local = toModuleLocal (point, *module);
        // With a scale of 0.5 and the module at x 200, an area at local x 10 and 20 wide lands at
        // canvas x 205 and is 10 wide.
        const auto toScreen = [this, module] (Rect area)
        {
            return getView().canvasToScreen (area * moduleScaleForKind (module->kind)
                                             + juce::Point (module->x, module->y));
        };
        // Sets the anchor together with the text, so a tooltip from a header button cannot keep
        // the area of an earlier one.
        const auto answer = [&] (Rect area, const juce::String& text)
        {
            tooltipAnchor = toScreen (area);
            return text;
        };
        // The sign tells the two buttons apart: above zero is the larger-text button, below zero
        // the smaller, and zero means neither.
        if (const auto size = textSizeButtonAt (*module, local); size != 0)
            return answer (textSizeButtonBounds (*module, size > 0),
                           size > 0 ? "Increase text size" : "Decrease text size");
        if (const auto pattern = getPatternHeaderButtonBounds (module->kind);
            ! module->minimized && pattern.contains (local))
            return answer (pattern, module->kind == kind::patternBuilder
                                        ? "Randomize active, unlocked CV steps"
                                        : "Randomize active, unlocked tap levels");
        if (const auto header = getHeaderButtonBounds (*module);
            module->kind == kind::visualizer && header.contains (local))
            return answer (header, module->minimized || module->visualizerGraphOnly ? "Show Full View"
                                                                                    : "Show Graph Only");
    }
    return resizeOrSocketHint (point);
}

// The highlight for the last known pointer position. A selection tool, or a host editor covering
// part of the canvas, switches it off.
std::optional<juce::Rectangle<float>> PatchCanvas::currentHoverHighlight()
{
    if (interaction.hoveredModuleId == 0 || isSelectionTool() || ! hostEditorCoverage.empty())
        return std::nullopt;
    return hoverHighlightAt (interaction.lastPointerPosition);
}

// Sockets come first and yield no highlight here. Next come elements of the module's frame, which
// still respond on a bypassed module, and then the face, from specific elements to large surfaces.
// The result is in canvas units.
std::optional<juce::Rectangle<float>> PatchCanvas::hoverHighlightAt (juce::Point<float> point)
{
    if (interaction.dragSource || socketAt (point, std::nullopt))
        return std::nullopt;
    const auto* found = findModuleById (state.patch, moduleIdAt (point));
    if (found == nullptr)
        return std::nullopt;
    const auto& module = *found;
    const auto k = module.kind;
    const auto local = toModuleLocal (point, module);
    const auto scale = moduleScaleForKind (k);
    // Growth is added before scaling, so the default 2 becomes 1 canvas unit at a scale of 0.5.
    const auto toCanvas = [&module, scale] (Rect area, float growth = highlightGrowth)
    { return std::optional (area.expanded (growth) * scale + juce::Point (module.x, module.y)); };

    if (hasHintedResizeCorner (module))
        if (const auto corner = getResizeCornerBounds (module); corner.contains (local))
            return toCanvas (corner);

    // An empty rectangle keeps the pattern button out of the list below while the module is
    // minimized.
    const auto pattern = module.minimized ? Rect() : getPatternHeaderButtonBounds (k);
    if (const auto hit =
            firstContaining ({ getMixerMeterBounds (module, false), getMixerMeterBounds (module, true),
                               getHeaderButtonBounds (module), textSizeButtonBounds (module, false),
                               textSizeButtonBounds (module, true), getHeaderCornerButtonBounds (module),
                               helpButtonBounds (module), pattern },
                             local))
        return toCanvas (*hit);

    // Zero is a valid control index, so only a negative result means no badge. The same holds for
    // the other hit tests below.
    if (const auto control = lockBadgeAt (module, local); control >= 0)
        return toCanvas (lockBadgeBounds (module, control), lockBadgeGrowth);
    if (k == kind::graphicEq && ! module.minimized)
        if (const auto hit =
                firstContaining ({ getEqViewTabBounds (false), getEqViewTabBounds (true) }, local))
            return toCanvas (*hit);
    // Stands above the test for bypassed modules, so the curve can be highlighted on them as well.
    if (k == kind::mpeControls && isMpeOffFor (module) && getMpeCurveBounds().contains (local))
        return toCanvas (getMpeCurveBounds());
    // From here on the elements belong to a face that is both open and active.
    if (module.bypassed || module.minimized)
        return std::nullopt;

    // Elements on the face itself.
    if (const auto rowAt = faceOf (k).snapshotRowAt)
        if (const auto row = rowAt (state, module, local))
            return toCanvas (row->second);
    if (k == kind::graphicEq)
        if (const auto band = hitTestGraphicEqBand (module, local); band >= 0)
            return toCanvas (getGraphicEqBandHitBounds (module, band));
    // The kind is not checked here, so the hit test must answer with a negative number for modules
    // without such handles.
    if (const auto handle = parametricEqHitTest (module, local); handle >= 0)
        return toCanvas (getParametricEqHandleBounds (module, handle), equaliserHandleGrowth);
    if (k == kind::host)
        if (const auto tab = hitTestHostTab (module, local); tab >= 0)
        {
            // With a module 332 wide, each tab is (332 - 32) / 3 = 100 wide and the middle one
            // starts at x 116. The row is placed from the bottom edge, so it moves with the
            // module's height.
            const auto size = getModuleSize (module);
            const auto width = (size.width - 2.0f * hostTabX) / (float) hostTabCount;
            return toCanvas (
                { hostTabX + width * (float) tab, size.height - hostTabRise, width, hostTabHeight });
        }
    if (k == kind::wavetableOscillator || k == kind::wavetableFilter)
        if (const auto hit =
                firstContaining ({ getWavetableHeaderBounds(), getWavetableGraphBounds() }, local))
            return toCanvas (*hit);
    if (usesSampleKind (k) && getSampleButtonBounds (k).contains (local))
        return toCanvas (getSampleButtonBounds (k));
    // Gate buttons have their own row layout, worked out from the count, so they are kept apart
    // from the kinds that use the pad grid.
    if (k == kind::gateButtons)
    {
        for (int button = 0; button < module.getPadCount(); ++button)
            if (const auto area = gateButtonBounds (button, module.getPadCount()); area.contains (local))
                return toCanvas (area);
    }
    else if (isPadsKind (k))
    {
        for (int pad = 0; pad < module.getPadCount(); ++pad)
            if (const auto cell = getPadGridCellBounds (k, pad); cell.contains (local))
                return toCanvas (cell);
    }
    if (isKindOneOf (k, { kind::kick, kind::snare, kind::tinware, kind::clapper }))
        if (const auto pad = hitTestDrumPad (k, local); pad >= 0)
            return toCanvas (getDrumPadBounds (k, pad));
    if (const auto hit =
            firstContaining ({ getSequencerCornerButtonBounds (k), getClockSourceSelectorBounds (k) }, local))
        return toCanvas (*hit);

    // For these kinds the display wins over any control it overlaps; the filter displays are
    // tested only after the controls.
    if (isKindOneOf (k, { kind::adsr, kind::advancedLfo, kind::ahd })
        && getDisplayBounds (k).contains (local))
        return toCanvas (getDisplayBounds (k));
    if (k == kind::advancedLfo)
    {
        // Placed relative to the display: with the display's bottom at 200, the button spans 310
        // to 334.
        const Rect voiceButton (voiceButtonX, getDisplayBounds (k).getBottom() + voiceButtonBelowDisplay,
                                voiceButtonWidth, voiceButtonHeight);
        if (voiceButton.contains (local))
            return toCanvas (voiceButton);
    }

    // Worked out once for the module and shared by each control in the loop.
    const auto conditions = controlConditionsFor (module);
    const auto& descriptor = *getModuleDescriptor (module);
    for (int control = 0; control < (int) descriptor.parameters.size(); ++control)
    {
        // Hidden and disabled controls are passed over, so what lies beneath them can still be
        // found further down.
        if (! isControlShown (state, module, control)
            || ! isControlEnabled (state, module, control, conditions))
            continue;
        // A choice with more than two options also takes in its value and label, so the pointer
        // may be on any of them. With one or two options the control's own area is enough.
        auto area = controlHitBounds (module, control);
        if (isDiscreteChoiceControl (k, control)
            && descriptor.parameters[(size_t) control].choices.size() > 2)
            area = area.getUnion (controlValueBounds (module, control))
                       .getUnion (controlLabelBounds (module, control));
        if (! area.isEmpty() && area.contains (local))
            return toCanvas (area);
    }

    if (usesSampleKind (k) && getSampleNameBounds (k).contains (local))
        return toCanvas (getSampleNameBounds (k));
    // The pointer may be up to 4 units outside the pad, but the highlight is drawn around the pad
    // itself.
    if (k == kind::xyMixer && getXyPadBounds().expanded (xyPadHitGrowth).contains (local))
        return toCanvas (getXyPadBounds());
    // The surface comes after the controls, so it does not hide the highlight of one lying on it.
    if (k == kind::bouncePad && moduleSurfaceBounds (module).contains (local))
        return toCanvas (moduleSurfaceBounds (module));
    if (isKindOneOf (k, { kind::filter, kind::ironFilter, kind::ladderFilter, kind::wakeFilter })
        && getDisplayBounds (k).contains (local))
        return toCanvas (getDisplayBounds (k));
    return std::nullopt;
}

// Expects hoverRectangle to hold the new highlight already, and previous the one it replaces.
void PatchCanvas::repaintHoverCables (std::optional<juce::Rectangle<float>> previous)
{
    if (previous == hoverRectangle)
        return;
    // Must come before the cached geometries are read, or the cables could be tested where they
    // used to run.
    updateCableGeometry (false);
    const auto view = getView();
    // A cable counts as touched within three thicknesses of the highlight. At a thickness of 2 the
    // reach is 6 and the margin 18; at 3 they are 9 and 27, so thick cables are not cut off at the
    // edges.
    const auto reach = 3.0f * cableStyle.thickness;
    const auto margin = std::max ({ 18.0f, 9.0f * cableStyle.thickness, 6.0f });
    const auto& geometries = cableCache.geometries();
    // The old area has to be cleared and the new one drawn; either may be absent when the pointer
    // enters or leaves an element.
    for (const auto& area : { previous, hoverRectangle })
        if (area)
        {
            repaint (view.canvasToScreen (area->expanded (highlightGrowth)).getSmallestIntegerContainer());
            for (const auto& geometry : geometries)
            {
                const auto bounds = geometry.path.getBounds();
                // Compares the cable's bounding box, not its curve, so a cable that merely passes
                // around the highlight may be repainted as well.
                if (bounds.intersects (area->expanded (reach)))
                    repaint (view.canvasToScreen (bounds.expanded (margin)).getSmallestIntegerContainer());
            }
        }
}
} // namespace nodewharf
