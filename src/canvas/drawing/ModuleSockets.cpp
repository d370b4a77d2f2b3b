/*
 * Draws one side of a module's sockets, jack and caption together, and supplies the signal colours
 * for them. For each shown port, paintModuleSockets finds the jack centre and the caption area,
 * skips the pair if neither can be seen, then paints the jack before its text. A face may supply
 * its own input places and captions, which take precedence over the general layout; outputs do not
 * consult those two hooks.
 */
#include "canvas/drawing/ModuleSockets.h"

#include "canvas/HiddenInputs.h"

#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/PanelPainters.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr float captionFontHeight = 14.7f;

juce::Point<float> jackCentre (const ModuleRecord& module, int port, bool isOutput)
{
    // The jack sits on the box's vertical centre line, 31 units below its top: a box at x 10, y
    // 100 and 40 wide puts it at (30, 131).
    const auto top = [] (Rect r) { return juce::Point<float> (r.getCentreX(), r.getY() + 31.0f); };
    if (const auto place = faceOf (module.kind).inputSocketBounds; place != nullptr && ! isOutput)
        return top (place (module, port));
    switch (module.kind)
    {
        case kind::externalModule:
            return top (getExternalSocketBounds (module, port, isOutput));
        case kind::host:
            return top (getHostSocketBounds (module, port, isOutput));
        default:
            return getSocketPosition (module, port, isOutput);
    }
}

juce::String captionText (const ModuleRecord& module, const ModuleDescriptor& d,
                          const ModulePaintState& state, int port, bool isOutput, float width)
{
    if (const auto caption = faceOf (module.kind).inputCaption; caption != nullptr && ! isOutput)
        return caption (port);
    // `port` indexes the list unchecked, so it must be a valid port of the chosen side.
    const auto& ports = isOutput ? d.outputs : d.inputs;
    return getCompactSocketLabel (d, ports[(size_t) port], state.labelStyle, width);
}
} // namespace

juce::Colour socketColour (int signal, bool bypassed)
{
    // Any signal other than gate or control falls through to the audio colour.
    const auto colour = signal == Signal::gate      ? panelColour::gateSocket
                        : signal == Signal::control ? panelColour::controlSocket
                                                    : panelColour::audioSocket;
    return bypassed ? colour.withMultipliedAlpha (0.5f) : colour;
}

int paintModuleSockets (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                        bool isOutput)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return 0;
    const auto& ports = isOutput ? d->outputs : d->inputs;
    // A minimised test instrument uses the signal colours for its captions, like other modules.
    const bool darkCaptions = isTestEquipmentKind (module.kind) && ! module.minimized;
    for (int i = 0; i < (int) ports.size(); ++i)
    {
        // Hidden sockets are skipped by `continue`, so `i` remains the true port index for hover
        // and caption lookups. The returned count includes them too.
        if (! isSocketShownOnCanvas (module, i, isOutput))
            continue;
        const auto centre = jackCentre (module, i, isOutput);
        const auto caption = getSocketLabelBounds (module, i, isOutput);
        // The visibility test covers a 28 unit square round the jack joined with the caption, so a
        // repaint that touches just the caption still draws the socket.
        auto extent = Rect (28.0f, 28.0f).withCentre (centre);
        if (! caption.isEmpty())
            extent = extent.getUnion (caption.expanded (1.0f));
        if (! isAreaVisible (g, state, extent))
            continue;

        const auto colour = socketColour (ports[(size_t) i].signal, module.bypassed);
        const bool hovered = state.hoveredSocket.port == i && state.hoveredSocket.isOutput == isOutput;
        paintSocketBase (g, centre, colour, hovered, false);

        const auto text = captionText (module, *d, state, i, isOutput, caption.getWidth());
        if (text.isEmpty() || caption.isEmpty())
            continue;
        // The box is at least one font height tall and keeps the caption's centre: a caption 10
        // high centred at y 50 spans 42.65 to 57.35, which rounds outwards to 42 to 58.
        const float boxHeight = std::max (captionFontHeight, caption.getHeight());
        const auto box =
            Rect (caption.getX(), caption.getCentreY() - boxHeight / 2.0f, caption.getWidth(), boxHeight)
                .getSmallestIntegerContainer();
        g.setColour (darkCaptions ? panelColour::instrumentInk : colour.withAlpha ((juce::uint8) 0xF2));
        g.setFont (torvel::makeEmbeddedFont (captionFontHeight, juce::Font::plain));
        ui::drawFittedTextArranged (g, text, box, juce::Justification::centred, 1, 0.75f);
    }
    return (int) ports.size();
}
} // namespace nodewharf
