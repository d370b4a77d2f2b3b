/*
 * Paints the pad grid and the Gate Buttons row, and works out which buttons must be redrawn when a
 * new display snapshot arrives. The two KindFace tables at the end hold small adapter functions
 * that turn a ModulePaintState into the held mask, the hovered index and the live snapshot the
 * public painters take. Painting, hover tests and repaint regions all use getPadGridCellBounds or
 * getGateButtonBounds, so what lights up is what the pointer is over. The rule for a lit button
 * exists twice, in paintGateButtonsFace and in buttonLit, and the two must change together.
 */
#include "faces/PadFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

namespace ink
{
const juce::Colour text = ui::palette::brightText;
const juce::Colour muted = ui::palette::dimText;
const juce::Colour disabled = ui::palette::disabledCross;
const juce::Colour dark = ui::palette::sidePanelBackground;
const juce::Colour buttonBase = ui::palette::controlBase;
const juce::Colour white = ui::palette::white;
const juce::Colour black = ui::palette::black;
} // namespace ink

// Both the painter and the repaint check cap the record's button count here, so a larger count
// still indexes only the first eight entries of the value and meter arrays.
constexpr int maximumButtons = 8;
/** The Gate Buttons mode (toggle) in which only the output or the pointer lights a button. */
constexpr int toggleMode = 1;

// Falls back to the unknown-module colour when the record has no descriptor, so callers need no
// null check.
juce::Colour colourOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

void drawFitted (juce::Graphics& g, const juce::String& text, Rect area, float height, int style,
                 juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (height, style));
    ui::drawFittedTextArranged (g, text, area.getSmallestIntegerContainer(), juce::Justification::centred, 1,
                                0.75f);
}

/** "C4" for note 60, with sharps; empty outside 0..127. */
juce::String padNoteName (float value)
{
    return formatMidiNoteName (roundedValue (value));
}

/** Each channel of `c` brought 30 % of the way to white, as the outline of an unheld pad. */
juce::Colour lightened (juce::Colour c)
{
    // Dividing the distance to white by 1.3 gives the factor: a channel of 100 is 155 away, keeps
    // 119.2 of that and truncates to 135, while 255 stays 255.
    const auto up = [] (juce::uint8 v)
    { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * 0.7692308f); };
    // The result is opaque whatever the alpha of `c`; the caller sets the alpha it wants
    // afterwards.
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()));
}

// The range test comes first because shifting a 32-bit mask by a negative count or by 32 and more
// is undefined. Index -1 therefore reads as not held.
bool isHeld (uint32_t mask, int n)
{
    return n >= 0 && n < 32 && ((mask >> n) & 1u) != 0;
}
} // namespace

Rect getGateButtonBounds (int button, int count)
{
    const float n = (float) count;
    // Half of what the panel width leaves beside the 100-wide cells. One button gives (176 - 100)
    // / 2 = 38, so it starts at x 44; two give (232 - 200) / 2 = 16, so they start at 22 and 122.
    // From two buttons on, the side margin stays 16.
    const float x0 = (std::max (100.0f * n + 32.0f, 176.0f) - 100.0f * n) / 2.0f;
    return { x0 + 100.0f * (float) button + 6.0f, 56.0f, 88.0f, 88.0f };
}

void paintOutputGroupCaptions (juce::Graphics& g, const ModuleRecord& module)
{
    // Other kinds draw nothing.
    if (! isPadsKind (module.kind))
        return;
    // The rules and the two lower captions are measured up from the panel's bottom edge, so the
    // height has to follow the minimised state or they would land away from their sockets.
    const float h = module.minimized ? (float) minimizedPanelHeight (module.kind)
                                     : (float) getModulePanelSize (module.kind).height;
    const auto row = getSocketRowBounds (getSocketLayout (module)).outputs;
    g.setColour (ink::muted.withAlpha ((juce::uint8) 0x40));
    g.fillRect (Rect (row.getX(), std::round (h - 150.0f), row.getWidth(), 1.0f));
    g.fillRect (Rect (row.getX(), std::round (h - 78.0f), row.getWidth(), 1.0f));

    g.setColour (ink::muted.withAlpha ((juce::uint8) 230));
    g.setFont (torvel::makeEmbeddedFont (9.5f, juce::Font::bold));
    const auto caption = [&] (const char* text, float y)
    { g.drawText (text, Rect (row.getX(), y, row.getWidth(), 12.0f), juce::Justification::centred, false); };
    caption ("MIX OUT", row.getY());
    caption ("NOTE OUTPUTS", h - 146.0f);
    caption ("TRIGGER OUTPUTS", h - 74.0f);
}

void paintPadsFace (juce::Graphics& g, const ModuleRecord& module, uint32_t heldPads, int hoveredPad)
{
    const bool bypassed = module.bypassed;
    for (int i = 0; i < padCountForKind (module.kind); ++i)
    {
        const auto cell = getPadGridCellBounds (module.kind, i);
        // Cells outside the clip are skipped, so redrawing one pad does not lay out the text of
        // the others.
        if (! g.clipRegionIntersects (cell.getSmallestIntegerContainer()))
            continue;
        const bool held = isHeld (heldPads, i);
        // The hue steps by 0.043 a pad, which gives neighbours related colours: pad 0 has 0.04 and
        // pad 4 has 0.212.
        const auto base = juce::Colour::fromHSV ((float) i * 0.043f + 0.04f, 0.45f, 0.88f, 1.0f);
        // Bypass outranks held, and held outranks hovered, so a pad held on a bypassed module
        // still shows the faint fill.
        g.setColour (bypassed ? base.withAlpha (0.12f)
                     : held   ? base
                              : base.withAlpha (i == hoveredPad ? 0.8f : 0.6f));
        g.fillRoundedRectangle (cell, 7.0f);
        g.setColour ((held ? ink::white : lightened (base)).withAlpha (bypassed ? 0.15f : 0.85f));
        // The outline is a fixed 108 square set 1 in from the cell's corner; it does not follow a
        // change of the cell's size.
        g.drawRoundedRectangle ({ cell.getX() + 1.0f, cell.getY() + 1.0f, 108.0f, 108.0f }, 6.0f,
                                held ? 2.5f : 1.2f);

        // The number is centred in the top 80 units only, which keeps it clear of most of the note
        // label that starts 77 down.
        drawFitted (g, juce::String (i + 1), cell.withHeight (80.0f), 44.8f, juce::Font::plain,
                    ink::white.withAlpha (bypassed ? 0.1f : 0.3f));

        const Rect label (cell.getX() + 22.0f, cell.getY() + 77.0f, std::max (cell.getWidth() - 44.0f, 0.0f),
                          25.0f);
        // The dark backing marks a label whose note can be changed; with the notes locked only the
        // text remains.
        if (! module.padNotesLocked)
        {
            g.setColour (ink::black.withAlpha ((juce::uint8) 76));
            g.fillRoundedRectangle (label, 4.0f);
        }
        drawFitted (g, padNoteName (module.values[(size_t) i]), label, 21.0f, juce::Font::plain,
                    bypassed ? ink::disabled : ink::text);
    }
}

void paintGateButtonsFace (juce::Graphics& g, const ModuleRecord& module, uint32_t heldButtons,
                           int hoveredButton, const ModuleDisplaySnapshot* live)
{
    const int count = std::min (module.buttons, maximumButtons);
    const auto accent = colourOf (module);
    const bool bypassed = module.bypassed;
    for (int i = 0; i < count; ++i)
    {
        const auto button = getGateButtonBounds (i, count);
        if (! g.clipRegionIntersects (button.getSmallestIntegerContainer()))
            continue;
        bool lit = isHeld (heldButtons, i);
        // The snapshot can only add light to what the pointer holds. With the output low and a
        // meter of 0.5, a button in mode 0 is lit and one in mode 1 is dark, because toggle mode
        // ignores the decaying value.
        if (live != nullptr)
            lit = lit || live->outputValues[(size_t) i] > 0.5f
                  || ((int) std::nearbyint (module.values[(size_t) i]) != toggleMode
                      && live->channelMeters[(size_t) i] > 0.3f);
        // Bypass is applied last so that it overrides both the pointer and the snapshot.
        lit = lit && ! bypassed;
        const bool hovered = ! bypassed && i == hoveredButton;

        g.setColour (ink::buttonBase.interpolatedWith (accent, lit ? 0.56f : hovered ? 0.2f : 0.09f));
        g.fillRoundedRectangle (button, 7.0f);
        g.setColour (accent.withAlpha (bypassed ? 0.17f : lit ? 0.95f : hovered ? 0.6f : 0.32f));
        g.drawRoundedRectangle (button.reduced (0.75f), 6.25f, 1.5f);
        drawFitted (g, juce::String (i + 1), button, 33.6f, juce::Font::bold,
                    lit        ? ink::dark
                    : bypassed ? ink::disabled
                               : ink::text);
    }
}

namespace
{
int hoveredPadOf (const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.bypassed)
        return -1;
    // The first cell that contains the pointer wins; -1 matches no pad index in the painter's
    // comparison.
    for (int i = 0; i < padCountForKind (module.kind); ++i)
        if (getPadGridCellBounds (module.kind, i).contains (state.hoverPoint))
            return i;
    return -1;
}

void paintPadElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    paintPadsFace (g, module, state.heldPads, hoveredPadOf (module, state));
}

void paintPadFooter (juce::Graphics& g, const ModuleRecord& module, bool)
{
    paintOutputGroupCaptions (g, module);
}

void paintButtonElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const int count = std::min (module.buttons, maximumButtons);
    int hovered = -1;
    for (int i = 0; i < count; ++i)
        if (getGateButtonBounds (i, count).contains (state.hoverPoint))
            hovered = i;
    // Bypass is left to the painter, which ignores the hovered index then. The snapshot is handed
    // over only while it holds live data for this module, since null means pointer light alone.
    paintGateButtonsFace (g, module, state.heldPads, hovered,
                          state.hasLiveData (module) ? state.snapshot : nullptr);
}

/** What lights button n in a block: its output high, or its decaying value in the modes that show it. */
bool buttonLit (const ModuleRecord& m, const ModuleDisplaySnapshot& s, bool live, int n)
{
    // A snapshot that is not live or has module id 0 counts as dark, so going live or losing live
    // data redraws just the buttons that were or become lit. Pointer presses are not considered
    // here.
    if (! live || s.moduleId == 0)
        return false;
    return s.outputValues[(size_t) n] > 0.5f
           || ((int) std::nearbyint (m.values[(size_t) n]) != toggleMode
               && s.channelMeters[(size_t) n] > 0.3f);
}

bool addButtonRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const int count = std::min (m.buttons, maximumButtons);
    // Only a crossing of the lit threshold adds a region: a meter falling from 0.9 to 0.4 adds
    // nothing, and one falling from 0.4 to 0.2 adds that button's square.
    for (int i = 0; i < count; ++i)
        if (buttonLit (m, prev, c.wasLive, i) != buttonLit (m, cur, c.live, i))
            out.add (getGateButtonBounds (i, count));
    return true;
}

KindFace padsFace()
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintPadElements;
    face.paintFooter = paintPadFooter;
    // The pads show only the pointer's presses, which repaint them as they happen.
    face.addRepaintRegions = addNoRepaintRegions;
    return face;
}

KindFace buttonsFace()
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintButtonElements;
    face.addRepaintRegions = addButtonRegions;
    return face;
}
} // namespace

// The qualified names rely on the header's extern declarations, which also let other source files
// link to these const objects.
const KindFace padFaces::pads = padsFace();
const KindFace padFaces::gateButtons = buttonsFace();
} // namespace nodewharf
