/*
 * Converts between an element count and a panel size for the kinds that grow by channels, inputs,
 * buttons or pads. A drag of the corner runs through the allowed counts of the kind, turns each
 * into a panel size and picks the one whose corner is nearest to the pointer. The pads differ from
 * the rest: their count selects another kind, whose catalogue size is taken whole, while the
 * others keep their height and change only in width.
 */
#include "faces/model/ResizableModules.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/ModuleGeometry.h"
#include "faces/KindFace.h"

#include <algorithm>

namespace nodewharf
{
using namespace kind;

namespace
{
constexpr float cornerSize = 20.0f;

std::vector<int> countRange (int from, int to)
{
    std::vector<int> counts;
    for (int n = from; n <= to; ++n)
        counts.push_back (n);
    return counts;
}

// A count that is neither that of pads4 nor that of pads8 falls back to the full pads kind.
Kind padsKindFor (int pads)
{
    return pads == pads4Module::padCount ? pads4 : pads == pads8Module::padCount ? pads8 : kind::pads;
}

float distanceSquared (juce::Point<float> p, juce::Point<float> corner)
{
    return (p.x - corner.x) * (p.x - corner.x) + (p.y - corner.y) * (p.y - corner.y);
}
} // namespace

int getResizeCount (const ModuleRecord& m)
{
    // The record stores only the inputs beyond the minimum, so the minimum is added back.
    if (isMixerKind (m.kind) || m.kind == cvMixer || m.kind == passiveMixer)
        return mixerMinChannels + m.extraInputs;
    if (m.kind == sequentialSwitch)
        return sequentialSwitchModule::minInputs + m.extraInputs;
    if (m.kind == gateButtons)
        return m.buttons;
    return padCountForKind (m.kind);
}

const std::vector<int>& getAllowedCounts (Kind k)
{
    // The lists are built once, on the first call, and live until the program ends, so the
    // returned references stay valid.
    static const auto channels = countRange (mixerMinChannels, mixerMaxChannels);
    static const auto switchInputs =
        countRange (sequentialSwitchModule::minInputs, sequentialSwitchModule::maxInputs);
    static const auto passiveInputs =
        countRange (passiveMixerModule::minInputs, passiveMixerModule::maxInputs);
    static const auto buttons = countRange (gateButtonsModule::minButtons, gateButtonsModule::maxButtons);
    static const std::vector<int> padCounts { pads4Module::padCount, pads8Module::padCount,
                                              padsModule::padCount };
    static const std::vector<int> none;

    if (isMixerKind (k) || k == cvMixer)
        return channels;
    switch (k)
    {
        case sequentialSwitch:
            return switchInputs;
        case passiveMixer:
            return passiveInputs;
        case gateButtons:
            return buttons;
        case kind::pads:
        case pads4:
        case pads8:
            return padCounts;
        default:
            return none;
    }
}

juce::Point<float> getPanelSizeForCount (Kind k, int n)
{
    // For pads the passed kind only says that it is one of them; the count decides the size.
    if (isPadsKind (k))
    {
        const auto size = getModulePanelSize (padsKindFor (n));
        return { (float) size.width, (float) size.height };
    }

    const auto height = (float) getModulePanelSize (k).height;
    if (isMixerKind (k) || k == cvMixer)
        return { (float) mixerPanelWidth (k, n), height };
    switch (k)
    {
        case sequentialSwitch:
            return { 320.0f
                         + 48.0f
                               * (float) std::clamp (n, sequentialSwitchModule::minInputs,
                                                     sequentialSwitchModule::maxInputs),
                     height };
        case passiveMixer:
            return { 176.0f
                         + 48.0f
                               * (float) std::clamp (n, passiveMixerModule::minInputs,
                                                     passiveMixerModule::maxInputs),
                     height };
        case gateButtons:
            // One button would need 132, so the lower bound of 176 applies; two need 232, three
            // 332.
            return { std::max (100.0f * (float) n + 32.0f, 176.0f), height };
        default:
        {
            const auto size = getModulePanelSize (k);
            return { (float) size.width, (float) size.height };
        }
    }
}

int countForResizeDrag (const ModuleRecord& m, juce::Point<float> p)
{
    // Starting from the current count and replacing it only by a strictly nearer one keeps the
    // panel still on a tie. With Gate Buttons at one button, a pointer at the panel's height and x
    // 290 is 58 from the corner at 232 and 42 from that at 332, so three is chosen. For a kind
    // without allowed counts the loop does not run and the current count comes back.
    auto best = getResizeCount (m);
    auto bestDistance = distanceSquared (p, getPanelSizeForCount (m.kind, best));
    for (auto n : getAllowedCounts (m.kind))
    {
        const auto distance = distanceSquared (p, getPanelSizeForCount (m.kind, n));
        if (distance < bestDistance)
        {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

juce::String describeElementCount (Kind k, int n)
{
    if (getAllowedCounts (k).empty())
        return {};
    if (isPadsKind (k))
    {
        const auto columns = n == pads4Module::padCount ? 2 : 4;
        // The sign between the numbers is not ASCII, so it needs the UTF-8 pointer; a plain char
        // literal would not be read correctly by juce::String.
        return juce::String (columns) + juce::String (juce::CharPointer_UTF8 (" \xc3\x97 "))
               + juce::String (n / columns);
    }
    if (k == gateButtons)
        return juce::String (n) + (n == 1 ? " button" : " buttons");
    if (k == sequentialSwitch || k == passiveMixer)
        return juce::String (n) + " inputs";
    return juce::String (n) + " channels";
}

juce::Rectangle<float> getResizeCornerBounds (const ModuleRecord& m)
{
    // Uses the size the module has now, so the corner follows each step of a drag.
    const auto size = getModuleSize (m);
    return { size.width - cornerSize, size.height - cornerSize, cornerSize, cornerSize };
}

bool isFreelyResizedKind (Kind k)
{
    return k == text || faceOf (k).freelyResized;
}
} // namespace nodewharf
