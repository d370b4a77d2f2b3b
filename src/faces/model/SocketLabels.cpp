/*
 * Chooses the caption of a socket from its port name, the module kind and the label style, then
 * shortens it when the room is too small. The compact caption starts from the short one and is
 * measured only if the port's own name is shorter. Both treat the cutoff aliases first, so these
 * read the same way on either path.
 */
#include "faces/model/SocketLabels.h"

#include "faces/model/FaceValues.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

namespace nodewharf
{
namespace
{
// Captions are drawn 14.7 high and may be squeezed to three quarters of their width.
constexpr float captionFontHeight = 14.7f;
constexpr float narrowestScale = 0.75f;

// The two filter inputs that modulate the cutoff under another name.
bool isCutoffAlias (const ModuleDescriptor& d, const PortSpec& port)
{
    return (d.kind == kind::ironFilter && port.name == "FM")
           || (d.kind == kind::wakeFilter && port.name == "PITCH");
}

bool modulatesCutoff (const ModuleDescriptor& d, const PortSpec& port)
{
    // A negative or out-of-range index means that no parameter is modulated, so it is tested
    // before the lookup.
    const auto p = port.modulatedParameter;
    return p >= 0 && p < (int) d.parameters.size() && d.parameters[(size_t) p].id == "cutoff";
}

juce::String descriptiveLabel (const ModuleDescriptor& d, const PortSpec& port)
{
    const auto& name = port.name;
    const auto rest = name.fromFirstOccurrenceOf ("CV ", false, false);
    const auto isCv = name.startsWith ("CV ");

    // The special kinds must come before the general "CV " rule, which would turn "CV MOD" into
    // "LEVEL MOD". A bare "CV" lacks the space and does not match that rule.
    if (d.kind == kind::vca && name == "CV")
        return "GAIN";
    if (d.kind == kind::host && isCv)
        return "MOD " + rest;
    if (d.kind == kind::xyMixer && isCv)
        return rest + " POS";
    if (d.kind == kind::complexOscillator && name == "CV MOD")
        return "CONTROL";
    if (isCv)
        return "LEVEL " + rest;
    if (name == "FREQ" && modulatesCutoff (d, port))
        return "CUTOFF";
    if (d.kind == kind::filter && name == "RES")
        return "RESONANCE";
    if (name == "TRIG")
        return "TRIGGER";
    if (name == "VEL")
        return "VELOCITY";
    if (name == "ENV")
        return "ENVELOPE";
    return name;
}
} // namespace

juce::String getShortSocketLabel (const ModuleDescriptor& d, const PortSpec& port, int style)
{
    const auto descriptive = style == labelStyle::descriptive;
    if (isCutoffAlias (d, port))
        return descriptive ? "CUTOFF" : "FREQ";
    return descriptive ? descriptiveLabel (d, port) : port.name;
}

juce::String getCompactSocketLabel (const ModuleDescriptor& d, const PortSpec& port, int style,
                                    float availableWidth)
{
    const auto label = getShortSocketLabel (d, port, style);
    const auto plain = isCutoffAlias (d, port) ? juce::String ("FREQ") : port.name;
    // Falling back could gain no room here, so the label is kept without measuring.
    if (plain.length() >= label.length())
        return label;

    const auto font = torvel::makeEmbeddedFont (captionFontHeight, juce::Font::plain);
    // A label 100 wide fits from 75 units upwards. The fallbacks below are returned unmeasured.
    if (narrowestScale * font.getStringWidthFloat (label) <= availableWidth)
        return label;
    if (label.startsWith ("LEVEL "))
        return "LVL " + label.fromFirstOccurrenceOf ("LEVEL ", false, false);
    if (label == "CONTROL")
        return "CTRL";
    return plain;
}
} // namespace nodewharf
