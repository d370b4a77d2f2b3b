/*
 * Builds the module records that the layout tests run over and answers questions about one of
 * them. everyFaceState takes a freshly placed record of a kind and appends altered copies of it,
 * so that one variation does not leak into the next. The other functions read a record without
 * changing it: they name it for a failure, pull out the counts for the control functions, or give
 * its panel and sockets in the same coordinates, so the results can be compared directly.
 */
#include "FaceStates.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SocketLayout.h"

namespace nodewharf::test
{
std::vector<ModuleRecord> everyFaceState()
{
    std::vector<ModuleRecord> states;
    // Kinds are consecutive numbers from 0, and kind::last is itself a kind, so the bound is
    // inclusive.
    for (Kind k = 0; k <= kind::last; ++k)
    {
        const auto placed = makeModuleRecord (k, 1, {});
        states.push_back (placed);

        // Without this check a kind that looks the same when minimised would be listed twice.
        if (changesMinimizedForm (placed, true))
        {
            auto small = placed;
            setMinimizedForm (small, true);
            states.push_back (small);
        }

        if (! isPadsKind (k))
            for (auto count : getAllowedCounts (k))
            {
                auto sized = placed;
                // Gate Buttons keeps its count in a field of its own. For the others the count is
                // the total, so the inputs a module has by itself are taken off: with 2 of them, a
                // count of 5 needs 3 extra.
                if (k == kind::gateButtons)
                    sized.buttons = count;
                else
                    sized.extraInputs = count - (placed.getInputCount() - placed.extraInputs);
                states.push_back (sized);
                if (k == kind::cvMixer)
                {
                    // The same copy is listed again with the submix outputs added, so they are
                    // tried at each allowed count.
                    sized.submixes = true;
                    states.push_back (sized);
                }
            }

        if (k == kind::euclidean)
            for (auto steps : { 1, 8, 24, 25, 32 })
            {
                auto stepped = placed;
                // The cells differ in size between 24 and 32 steps, so the list covers the short
                // and the long layouts.
                stepped.values[euclideanModule::length] = (float) steps;
                states.push_back (stepped);
            }

        if (k == kind::snapshotSwitch)
            for (auto mask : { uint64_t (0x7f), uint64_t (0xffff0000ffffull), ~uint64_t (0) })
            {
                auto filled = placed;
                // The masks fill slots 0 to 6, slots 0 to 15 and 32 to 47, and all 64. The middle
                // one leaves a gap, so a slot's number and its rank among the filled slots differ.
                filled.snapshotSlotMask = mask;
                // The count has to agree with the mask: 7, 32 and 64 here.
                filled.snapshotSlotCount = juce::countNumberOfBits ((juce::uint64) mask);
                states.push_back (filled);
            }

        if (k == kind::host)
            for (auto width : { 704.0f, 1600.0f })
            {
                auto wide = placed;
                wide.hostWidth = width;
                states.push_back (wide);
            }
    }
    return states;
}

std::string describeState (const ModuleRecord& m)
{
    // Value 1 is printed as steps for every kind, so for a kind without steps it is just whatever
    // parameter has that index.
    return "kind " + std::to_string (m.kind) + (m.minimized ? " minimised" : "") + " inputs "
           + std::to_string (m.getInputCount()) + " buttons " + std::to_string (m.buttons)
           + (m.submixes ? " submix" : "") + " steps " + std::to_string (roundedValue (m.values[1]))
           + " slots " + std::to_string (m.snapshotSlotCount) + " width "
           + std::to_string ((int) getModuleSize (m).width);
}

ControlCounts controlCountsOf (const ModuleRecord& m)
{
    // The order must follow the members of ControlCounts: steps, buttons, channels. They are all
    // ints, so a swap would still compile.
    return { roundedValue (m.values[1]), m.buttons, m.getInputCount() };
}

juce::Rectangle<float> socketBoundsOf (const ModuleRecord& m, int port, bool isOutput)
{
    switch (m.kind)
    {
        // The kinds listed here have placement functions of their own; the rest share the row
        // layout.
        case kind::snapshotSwitch:
            return isOutput ? juce::Rectangle<float>() : getSnapshotSwitchSocketBounds (m, port);
        case kind::externalModule:
            return getExternalSocketBounds (m, port, isOutput);
        case kind::host:
            return getHostSocketBounds (m, port, isOutput);
        default:
            return getSocketBoundsInRow (getSocketLayout (m), port, isOutput);
    }
}

juce::Rectangle<float> panelOf (const ModuleRecord& m)
{
    const auto size = getModuleSize (m);
    // The origin is the panel's own corner, so control and socket rectangles need no offset.
    return { 0.0f, 0.0f, size.width, size.height };
}
} // namespace nodewharf::test
