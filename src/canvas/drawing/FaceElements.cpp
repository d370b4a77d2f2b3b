/*
 * Draws what some modules show on their face besides the controls. The entry point works in
 * layers: the external placeholder, the face's own painter, the caption arrow, the row for the
 * kind, then the transport row. One module can pass through several of them, and later layers land
 * on top of earlier ones. Most helpers work out a rectangle in module units, leave if it is not
 * visible, and take hover, patching and colour from the paint state.
 */
#include "canvas/drawing/FaceElements.h"

#include "canvas/ControlGeometry.h"
#include "canvas/HiddenInputs.h"
#include "canvas/drawing/ModuleContents.h"
#include "canvas/drawing/ModuleControls.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/FaceDrawingKit.h"
#include "faces/HostFace.h"
#include "faces/KindFace.h"
#include "faces/SequencerFaces.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Sizes the name list, divides the row's width and marks the last button. Raising it without
// adding a name would leave a null name in the list.
constexpr int hostButtons = 3;
constexpr int sequentialSelectInput = 4, sequentialClockInput = 6;
constexpr int polyVoiceMode = 2;
// Serves both as the control whose caption carries the arrow and as the socket whose visibility
// sets the arrow's strength.
constexpr int arrowControl = 5;

// The right and bottom edges do not count as inside, so a point on the border between two
// adjoining buttons highlights just one of them.
bool hovers (const ModulePaintState& state, Rect area)
{
    return area.contains (state.hoverPoint);
}

void paintHostButtons (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    static const char* const names[hostButtons] = { "Plugins...", "Parameters", "Unload" };
    const auto size = getModuleSize (module);
    // The row keeps a margin of 16 on both sides: a module 332 wide gets buttons of 100, starting
    // at 16, 116 and 216.
    const float width = (size.width - 32.0f) / (float) hostButtons;
    for (int i = 0; i < hostButtons; ++i)
    {
        // Placed from the module's bottom edge, so the row follows the module's height.
        const Rect button (16.0f + (float) i * width, size.height - 134.0f, width, 24.0f);
        if (! isAreaVisible (g, state, button))
            continue;
        // A disabled button shows no hover highlight, even with the pointer on it.
        const bool enabled = isHostButtonEnabled (module, i);
        paintSegmentButton (g, button, names[i], state.moduleColour, true, i == 0, i == hostButtons - 1, 0.0f,
                            enabled && hovers (state, button), false, enabled);
    }
}

void paintComplexOscillatorDividers (juce::Graphics& g, const ModuleRecord& module,
                                     const ModulePaintState& state)
{
    const float bottom = getModuleSize (module).height - 64.0f;
    g.setColour (panelColour::text.withAlpha (0.22f));
    // Starts at 1 because a divider stands between two columns: four columns give three dividers,
    // and a single column gives none.
    for (int column = 1; column < getKnobColumnCount (module.kind); ++column)
    {
        const auto left = getKnobCellBounds (module.kind, column - 1);
        const auto right = getKnobCellBounds (module.kind, column);
        // Halfway across the gap: with one cell ending at 100 and the next starting at 110 the
        // middle is 105, and the divider covers 104.5 to 105.5.
        const float middle = (left.getRight() + right.getX()) / 2.0f;
        const float top = right.getY() - 6.0f;
        // The height stops at 0 should the knobs begin below the divider's end, 64 units above the
        // module's bottom.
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
    // The step count is tested first, so with one step this hint wins whatever is patched. The
    // value is rounded: 1.4 counts as one step, 1.5 as two.
    if (std::lround (module.values[0]) <= 1)
        hint = "ONE STEP: ONLY A IS ACTIVE";
    else if (select && clock)
        hint = state.labelStyle == labelStyle::descriptive ? "SELECT OVERRIDES CLOCK"
                                                           : "SELECT CV OVERRIDES CLOCK";
    else if (! select && ! clock)
        hint = "PATCH A CLOCK TO ADVANCE";
    // Reached with no text when there are two or more steps and exactly one of the two inputs is
    // patched.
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
    // Caption and buttons are tested as one area, with 4 units to spare, so they are drawn
    // together or not at all.
    if (r.isEmpty() || ! isAreaVisible (g, state, r.getUnion (caption).expanded (4.0f)))
        return;
    g.setColour (panelColour::text.withAlpha (0.85f));
    g.setFont (torvel::makeEmbeddedFont (13.0f, juce::Font::bold));
    g.drawText ("Voicing", caption, juce::Justification::centred, false);
    // Any other voice mode lights Mono, so exactly one of the two buttons is lit.
    const bool poly = module.voiceMode == polyVoiceMode;
    // The halves meet at the centre: `withLeft` moves the left edge and keeps the right one.
    const auto mono = r.withWidth (r.getWidth() / 2.0f), polyArea = r.withLeft (r.getCentreX());
    // Bypass takes away the hover highlight but leaves the current mode lit.
    paintSegmentButton (g, mono, "Mono", state.moduleColour, true, true, false, poly ? 0.0f : 1.0f,
                        ! module.bypassed && hovers (state, mono), false, true);
    paintSegmentButton (g, polyArea, "Poly", state.moduleColour, true, false, true, poly ? 1.0f : 0.0f,
                        ! module.bypassed && hovers (state, polyArea), false, true);
}
// Reads `module.external` without a test, so the caller must have found it non-null.
void paintExternalPlaceholder (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const float width = getModuleSize (module).width - 32.0f;
    g.setColour (panelColour::text);
    g.setFont (torvel::makeEmbeddedFont (13.0f, juce::Font::plain));
    g.drawText (state.externalModuleRegistered ? "Pack registered. Audio unavailable" : "Missing module pack",
                Rect (16.0f, 46.0f, width, 24.0f), juce::Justification::centredLeft, true);
    g.setColour (panelColour::dimText);
    g.setFont (torvel::makeEmbeddedFont (11.0f, juce::Font::plain));
    // The separator is not ASCII, so it goes through `CharPointer_UTF8`; a `juce::String` made
    // from a plain char pointer expects ASCII.
    g.drawText (module.external->provider + juce::String (juce::CharPointer_UTF8 ("  \xc2\xb7  "))
                    + module.external->version,
                Rect (16.0f, 72.0f, width, 22.0f), juce::Justification::centredLeft, true);
}

void paintTextPage (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto page = getTextModulePageBounds (module);
    if (! isAreaVisible (g, state, page))
        return;
    g.setColour (panelColour::textPage);
    g.fillRoundedRectangle (page, 4.0f);
}

void paintMixerModeButtons (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // The lit button follows from the module's kind, not from a parameter: the two stereo kinds
    // light Stereo, the other mixers Mono.
    const bool stereoKind = module.kind == kind::stereoMixer || module.kind == kind::stereoQuadMixer;
    for (const bool stereo : { false, true })
    {
        const auto button = getMixerMeterBounds (module, stereo);
        if (button.isEmpty() || ! isAreaVisible (g, state, button))
            continue;
        paintSegmentButton (g, button, stereo ? "Stereo" : "Mono", state.moduleColour, true, ! stereo, stereo,
                            stereo == stereoKind ? 1.0f : 0.0f, hovers (state, button), false, true);
    }
}

void paintParametricEqBandLabels (juce::Graphics& g, const ModuleRecord& module,
                                  const ModulePaintState& state)
{
    using namespace parametricEqModule;
    // The label has no bounds of its own. It is placed from the controls of its band, so it moves
    // along with them.
    const auto control = [&module] (int p) { return getControlBounds (module.kind, p, 32, 4, 0); };
    for (int band = 0; band < bandCount; ++band)
    {
        const auto frequency = control (bandParam (band, bandFrequency)),
                   q = control (bandParam (band, bandQ));
        const float right = control (bypassParam (band)).getX() - 4.0f;
        // Runs from the leftmost of the two controls to 4 units before the bypass control: with
        // those at 20, 80 and 180 the label spans 20 to 176. Limiting the left edge to `right`
        // keeps the width from going negative.
        const float left = std::min (std::min (frequency.getX(), q.getX()), right);
        const Rect label (left, std::min (frequency.getY(), q.getY()) - 25.0f, std::max (right - left, 0.0f),
                          18.0f);
        if (! isAreaVisible (g, state, label))
            continue;
        // Indexed by band, so the palette needs at least `bandCount` colours.
        g.setColour (module.bypassed ? panelColour::dimText : ui::palette::eqBands[band]);
        g.setFont (torvel::makeEmbeddedFont (13.0f, juce::Font::bold));
        g.drawText ("Band " + juce::String (band + 1), label, juce::Justification::centredRight, false);
    }
}

void paintCaptionArrow (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // The visibility test is widened by 4 because the arrow starts 3 units left of the caption,
    // and would otherwise be missed when just that part needs drawing.
    const auto caption = getControlCaptionBounds (module.kind, arrowControl);
    if (caption.isEmpty() || ! isAreaVisible (g, state, caption.expanded (4.0f)))
        return;
    const float x = caption.getX(), y = caption.getCentreY();
    g.setColour (
        panelColour::text.withAlpha (isSocketShownOnCanvas (module, arrowControl, false) ? 0.85f : 0.4f));
    // The arrow is 12 units long at the caption's mid height; the last three numbers are its line
    // thickness, head width and head length.
    g.drawArrow ({ x - 3.0f, y, x + 9.0f, y }, 1.2f, 6.0f, 4.0f);
}
} // namespace

bool hasOwnFaceBody (const ModuleRecord& module)
{
    // An external record counts whatever its kind is. Host and Text are named here, while other
    // kinds answer through the flag in their face.
    return module.external != nullptr || isKindOneOf (module.kind, { kind::host, kind::text })
           || faceOf (module.kind).ownsBody;
}

void paintFaceElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // Does not end the painting: the steps below still run for the module's kind.
    if (module.external != nullptr)
        paintExternalPlaceholder (g, module, state);
    const auto& face = faceOf (module.kind);
    if (face.paintElements != nullptr)
        face.paintElements (g, module, state);
    if (face.captionArrow)
        paintCaptionArrow (g, module, state);
    switch (module.kind)
    {
        // The buttons come after the Host face so that they lie on top of it.
        case kind::host:
            paintHostFace (g, module);
            paintHostButtons (g, module, state);
            break;
        case kind::text:
            paintTextPage (g, module, state);
            break;
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:
            paintMixerModeButtons (g, module, state);
            break;
        case kind::parametricEq:
            paintParametricEqBandLabels (g, module, state);
            break;
        // Draws the arrow by kind. A face that also set `captionArrow` would have it drawn twice,
        // and the translucent arrow would come out stronger.
        case kind::pitchShifter:
            paintCaptionArrow (g, module, state);
            break;
        case kind::complexOscillator:
            paintComplexOscillatorDividers (g, module, state);
            break;
        // The face body painter is used again here, given another area to fill.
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
    // The run and clock-source switches have no slot among the controls: the row is their only drawing.
    if (runControlIndex (module.kind) >= 0)
        paintTransportRow (g, module, state.resetLit, state.hoverPoint);
}
} // namespace nodewharf
