#include "canvas/drawing/FaceElements.h"

#include "canvas/drawing/ModuleContents.h"
#include "canvas/drawing/ModuleControls.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int hostButtons = 3;
constexpr int snapshotSlots = 64;
constexpr int sequentialSelectInput = 4, sequentialClockInput = 6;
constexpr int polyVoiceMode = 2;

bool hovers (const ModulePaintState& state, Rect area)
{
    return area.contains (state.hoverPoint);
}

void paintHostButtons (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    static const char* const names[hostButtons] = { "Plugins...", "Parameters", "Unload" };
    const auto size = getModuleSize (module);
    const float width = (size.width - 32.0f) / (float) hostButtons;
    for (int i = 0; i < hostButtons; ++i)
    {
        const Rect button (16.0f + (float) i * width, size.height - 134.0f, width, 24.0f);
        if (! isAreaVisible (g, state, button))
            continue;
        const bool enabled = isHostButtonEnabled (module, i);
        paintSegmentButton (g, button, names[i], state.moduleColour, true, i == 0, i == hostButtons - 1, 0.0f,
                            enabled && hovers (state, button), false, enabled);
    }
}

void paintSnapshotRows (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.snapshotSlotCount <= 0)
    {
        const auto button = getOpenSnapshotsButtonBounds();
        if (isAreaVisible (g, state, button))
            paintSegmentButton (g, button, "Open Snapshots", state.moduleColour, false, true, true, 0.0f,
                                false, false, true);
        return;
    }
    int row = 0;
    for (int slot = 0; slot < snapshotSlots && row < module.snapshotSlotCount; ++slot)
    {
        if (((module.snapshotSlotMask >> slot) & 1u) == 0)
            continue;
        const auto area = getSnapshotRowBounds (row);
        if (isAreaVisible (g, state, area.expanded (1.0f)))
            paintSegmentButton (g, area, "Snapshot " + juce::String (slot + 1), state.moduleColour, false,
                                row == 0, row + 1 == module.snapshotSlotCount, 0.0f,
                                ! module.bypassed && hovers (state, area), false, true);
        ++row;
    }
}

void paintComplexOscillatorDividers (juce::Graphics& g, const ModuleRecord& module,
                                     const ModulePaintState& state)
{
    const float bottom = getModuleSize (module).height - 64.0f;
    g.setColour (panelColour::text.withAlpha (0.22f));
    for (int column = 1; column < getKnobColumnCount (module.kind); ++column)
    {
        const auto left = getKnobCellBounds (module.kind, column - 1);
        const auto right = getKnobCellBounds (module.kind, column);
        const float middle = (left.getRight() + right.getX()) / 2.0f;
        const float top = right.getY() - 6.0f;
        const Rect divider (middle - 0.5f, top, 1.0f, std::max (0.0f, bottom - top));
        if (isAreaVisible (g, state, divider))
            g.fillRect (divider);
    }
}

void paintSequentialSwitchHint (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // Under the direction row, which is as wide as the hints.
    const auto box = getControlBounds (module.kind, 1, 32, module.buttons, module.getInputCount());
    const Rect area (box.getX(), box.getBottom() + 6.0f, box.getWidth(), 16.0f);
    if (box.isEmpty() || ! isAreaVisible (g, state, area))
        return;
    const bool select = state.isPatched (sequentialSelectInput),
               clock = state.isPatched (sequentialClockInput);
    juce::String hint;
    if (std::lround (module.values[0]) <= 1)
        hint = "ONE STEP: ONLY A IS ACTIVE";
    else if (select && clock)
        hint = state.labelStyle == labelStyle::descriptive ? "SELECT OVERRIDES CLOCK"
                                                           : "SELECT CV OVERRIDES CLOCK";
    else if (! select && ! clock)
        hint = "PATCH A CLOCK TO ADVANCE";
    if (hint.isEmpty())
        return;
    g.setColour (panelColour::accent);
    g.setFont (torvel::makeEmbeddedFont (10.0f, juce::Font::plain));
    g.drawText (hint, area, juce::Justification::centred, false);
}

void paintVoicingButtons (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto r = getAdvancedLfoSideButtonBounds();
    const Rect caption (r.getX(), r.getY() - 26.0f, r.getWidth(), 18.0f);
    if (r.isEmpty() || ! isAreaVisible (g, state, r.getUnion (caption).expanded (4.0f)))
        return;
    g.setColour (panelColour::text.withAlpha (0.85f));
    g.setFont (torvel::makeEmbeddedFont (13.0f, juce::Font::bold));
    g.drawText ("Voicing", caption, juce::Justification::centred, false);
    const bool poly = module.voiceMode == polyVoiceMode;
    const auto mono = r.withWidth (r.getWidth() / 2.0f), polyArea = r.withLeft (r.getCentreX());
    paintSegmentButton (g, mono, "Mono", state.moduleColour, true, true, false, poly ? 0.0f : 1.0f,
                        ! module.bypassed && hovers (state, mono), false, true);
    paintSegmentButton (g, polyArea, "Poly", state.moduleColour, true, false, true, poly ? 1.0f : 0.0f,
                        ! module.bypassed && hovers (state, polyArea), false, true);
}
} // namespace

void paintFaceElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    switch (module.kind)
    {
        case kind::host:
            paintHostButtons (g, module, state);
            break;
        case kind::snapshotSwitch:
            paintSnapshotRows (g, module, state);
            break;
        case kind::complexOscillator:
            paintComplexOscillatorDividers (g, module, state);
            break;
        case kind::randomNotes:
            paintModuleFaceBody (g, module, state, getRandomNotesDisplayBounds());
            break;
        case kind::sequentialSwitch:
            if (! module.bypassed)
                paintSequentialSwitchHint (g, module, state);
            break;
        case kind::advancedLfo:
            paintVoicingButtons (g, module, state);
            break;
        default:
            break;
    }
}
} // namespace nodewharf
