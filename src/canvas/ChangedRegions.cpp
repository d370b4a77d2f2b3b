/*
 * Turns the difference between two document states into pixel rectangles to repaint. The
 * comparison runs in two stages: the opening checks give up on any difference that has no area of
 * its own here, and what passes them can be walked pair by pair, the same index meaning the same
 * module or group on both sides. The module loop also fills the set of moved ids that the cable
 * loop reads, so it has to run first. Areas are built in canvas units and all pass through one
 * view; they may overlap.
 */
#include "canvas/ChangedRegions.h"

#include "canvas/CableGeometry.h"
#include "catalogue/KindTraits.h"
#include "document/GraphComparison.h"
#include "document/ModuleGeometry.h"
#include "faces/model/PanelGeometry.h"

#include <set>

namespace nodewharf
{
namespace
{
constexpr float shadowMargin = 18.0f, sagAllowance = 64.0f;
constexpr int pixelMargin = 2;
constexpr int graphViewParameter = 4;

// A difference in one of these fields ends the comparison without regions, so a field belongs here
// when the code below adds no area for it.
bool sameIdentity (const ModuleRecord& a, const ModuleRecord& b)
{
    return a.id == b.id && a.instanceToken == b.instanceToken && a.padNotesLocked == b.padNotesLocked
           && a.locked == b.locked && a.midiCC == b.midiCC;
}

bool sameGroupIdentity (const ModuleGroup& a, const ModuleGroup& b)
{
    return a.id == b.id && a.members == b.members && a.title == b.title && a.colour == b.colour;
}

// The sizes compared are the computed ones. The slot mask moves nothing, but counting it here gets
// the module's area repainted when it changes.
bool sameLayout (const ModuleRecord& a, const ModuleRecord& b)
{
    return a.x == b.x && a.y == b.y && a.minimized == b.minimized && getModuleSize (a) == getModuleSize (b)
           && a.snapshotSlotMask == b.snapshotSlotMask;
}

// The extra 4 and 6 units widen the area to the right and below before the margin goes on every
// side: a 100 × 50 body gives 140 × 92.
juce::Rectangle<float> withShadow (const ModuleRecord& m)
{
    const auto body = getModuleRectangle (m);
    return juce::Rectangle<float> (m.x, m.y, body.getWidth() + 4.0f, body.getHeight() + 6.0f)
        .expanded (shadowMargin);
}
} // namespace

std::optional<std::vector<juce::Rectangle<int>>> changedRegionsBetween (const DocumentState& before,
                                                                        const DocumentState& after,
                                                                        const ViewTransform& view,
                                                                        bool signalFlow,
                                                                        const CableStyle& style)
{
    const auto& a = before.patch;
    const auto& b = after.patch;
    // The count checks must come before the loops, which index both lists with one counter.
    if (! graphsEqual (a, b) || a.groups.size() != b.groups.size() || a.modules.size() != b.modules.size())
        return std::nullopt;
    for (size_t j = 0; j < a.groups.size(); ++j)
        if (! sameGroupIdentity (a.groups[j], b.groups[j]))
            return std::nullopt;
    for (size_t i = 0; i < a.modules.size(); ++i)
        if (! sameIdentity (a.modules[i], b.modules[i]))
            return std::nullopt;

    std::vector<juce::Rectangle<int>> regions;
    // The conversion rounds outwards to whole pixels; `grow` is added afterwards, so it stays in
    // pixels at any zoom.
    const auto add = [&] (juce::Rectangle<float> canvasArea, int grow)
    { regions.push_back (view.canvasToScreen (canvasArea).getSmallestIntegerContainer().expanded (grow)); };

    std::set<int32_t> moved;
    for (size_t i = 0; i < b.modules.size(); ++i)
    {
        const auto& was = a.modules[i];
        const auto& now = b.modules[i];
        const auto s = moduleScaleForKind (now.kind);
        if (now.customLabel != was.customLabel)
            add ({ now.x - shadowMargin, now.y - shadowMargin,
                   getModuleScaledSize (now).width + 2.0f * shadowMargin,
                   titleBandHeight * s + 2.0f * shadowMargin },
                 0);
        if (now.eqSliders != was.eqSliders || now.visualizerGraphOnly != was.visualizerGraphOnly)
            add (moduleRectToCanvas (getDisplayBounds (now.kind, 2, graphViewParameter), now)
                     .expanded (shadowMargin),
                 pixelMargin);
        if (sameLayout (was, now))
            continue;
        // Ids are kept instead of indexes because cable ends name their modules by id.
        moved.insert (now.id);
        add (withShadow (was), pixelMargin);
        add (withShadow (now), pixelMargin);
    }

    for (size_t j = 0; j < b.groups.size(); ++j)
    {
        const auto& was = a.groups[j];
        const auto& now = b.groups[j];
        if (was.x == now.x && was.y == now.y && was.width == now.width && was.height == now.height)
            continue;
        add (juce::Rectangle<float> (was.x, was.y, was.width, was.height).expanded (shadowMargin), 0);
        add (juce::Rectangle<float> (now.x, now.y, now.width, now.height).expanded (shadowMargin), 0);
    }

    auto q = juce::jmax (9.0f * style.thickness, 6.0f, 18.0f);
    // Dividing by a zoom below 1 keeps this margin from shrinking on screen: thickness 1 at zoom
    // 0.1 gives 61 canvas units, about 6 pixels.
    if (signalFlow)
        q = juce::jmax (q, 6.1f * style.thickness / juce::jmin (view.zoom, 1.0f));
    for (const auto& cable : b.cables)
    {
        if (moved.count (cable.from.moduleId) == 0 && moved.count (cable.to.moduleId) == 0)
            continue;
        for (const auto* patch : { &a, &b })
        {
            const auto p = socketCanvasPosition (*patch, cable.from),
                       r = socketCanvasPosition (*patch, cable.to);
            // The sag allowance is added above as well as below. Ends at (0, 0) and (100, 50) with
            // slack 1 and q 18 give a box from (-18, -82), 136 × 214.
            add ({ juce::jmin (p.x, r.x) - q, juce::jmin (p.y, r.y) - sagAllowance * style.slack - q,
                   std::abs (p.x - r.x) + 2.0f * q,
                   std::abs (p.y - r.y) + 2.0f * sagAllowance * style.slack + 2.0f * q },
                 0);
        }
    }
    // An engaged but empty list means that no compared field differed, unlike nullopt, which asks
    // for a full repaint.
    return regions;
}
} // namespace nodewharf
