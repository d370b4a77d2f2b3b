/*
 * Turns a connection that module help describes by kinds and port names into module ids and port
 * indices of one patch, and tells whether its cables are already there. The names are looked up in
 * the catalogue first, then the same pairs of port indices drive the choice of module on both
 * sides. The help module stands for its own side, and the other side is ranked among the patch's
 * modules. Nothing here changes the patch, and the result carries the generation and instance
 * tokens it was resolved from.
 */
#include "canvas/editing/HelpConnections.h"

#include "canvas/CableGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/RecordHelpers.h"
#include "document/Suggestions.h"

#include <set>
#include <tuple>
#include <vector>

namespace nodewharf
{
namespace
{
struct PortPair
{
    int32_t output, input;
};

bool isOscillatorKind (Kind k)
{
    return isKindOneOf (k, { kind::oscillator, kind::trioAg203, kind::simpleOscillator, kind::bk1024,
                             kind::granularOscillator, kind::wavetableOscillator, kind::complexOscillator });
}

int countCables (const Patch& patch, const SocketRef& from, const SocketRef& to)
{
    int n = 0;
    for (const auto& cable : patch.cables)
        if (cable.from == from && cable.to == to)
            ++n;
    return n;
}

int countCablesInto (const Patch& patch, const SocketRef& to)
{
    int n = 0;
    for (const auto& cable : patch.cables)
        if (cable.to == to)
            ++n;
    return n;
}

// Answers with the help module itself when its kind fits this side. Otherwise it builds a rank for
// each other module of kind `k` and keeps the lowest. `pairs` holds one or two cables, and a
// candidate is judged on all of them together, while `port` is only the first cable's socket on
// this side.
SuggestedEndpoint chooseHelpSocket (const Patch& patch, const ModuleRecord& help, Kind k, int32_t port,
                                    bool sourceSide, const std::vector<PortPair>& pairs)
{
    if (help.kind == k)
        return { k, help.id, port, help.instanceToken };

    // Modules that share any cable with the help module, in either direction and on any port, not
    // just those of the wanted connection.
    std::set<int32_t> partners;
    for (const auto& cable : patch.cables)
    {
        if (cable.from.moduleId == help.id)
            partners.insert (cable.to.moduleId);
        if (cable.to.moduleId == help.id)
            partners.insert (cable.from.moduleId);
    }

    using Rank = std::tuple<int, int, bool, bool, float, int32_t>;
    // Tuples compare from left to right, so a later field matters only when all the earlier ones
    // are equal.
    std::optional<Rank> best;
    const ModuleRecord* chosen = nullptr;
    for (const auto& m : patch.modules)
    {
        if (m.kind != k || m.id == help.id)
            continue;
        // `busy` is counted only for a target, where cables already occupy the inputs wanted; for
        // a source it stays 0. Cables from the help module count in both numbers, but `linked` is
        // ranked first: a target already linked once ranks (-1, 1) and beats an unlinked one with
        // a free input at (0, 0).
        int linked = 0, busy = 0;
        for (const auto& pair : pairs)
        {
            if (sourceSide)
                linked += countCables (patch, { m.id, pair.output, true }, { help.id, pair.input, false });
            else
            {
                linked += countCables (patch, { help.id, pair.output, true }, { m.id, pair.input, false });
                busy += countCablesInto (patch, { m.id, pair.input, false });
            }
        }
        // Both sides of the distance test are squared, so no root is needed. One existing cable of
        // the wanted pairs is enough to keep a far module in the running.
        if (isOscillatorKind (help.kind) && linked == 0 && help.gapSquaredTo (m) > suggestionNearGapSquared)
            continue;

        const auto socket = socketCanvasPosition (patch, { m.id, port, sourceSide });
        // False sorts before true, so the two flags are phrased with the preferred case as false.
        // `linked` is negated because more links must give a smaller rank, and the id settles
        // equal distances whatever the order of the modules.
        const Rank rank { -linked,
                          busy,
                          m.bypassed,
                          partners.count (m.id) == 0,
                          socket.getDistanceSquaredFrom ({ help.x, help.y }),
                          m.id };
        if (! best || rank < *best)
        {
            best = rank;
            chosen = &m;
        }
    }
    // Id 0 stands for no module, but kind and port are still filled in. isHelpConnectionPresent
    // tests for this 0.
    if (chosen == nullptr)
        return { k, 0, port, 0 };
    return { k, chosen->id, port, chosen->instanceToken };
}
} // namespace

std::optional<ConnectionSuggestion> resolveHelpConnection (const Patch& patch, int32_t helpModuleId,
                                                           int64_t generation, const ui::HelpConnection& c)
{
    ConnectionSuggestion result;
    const auto* help = findModuleById (patch, helpModuleId);
    if (help == nullptr || (help->kind != c.sourceKind && help->kind != c.targetKind))
        return std::nullopt;

    const auto& outputs = findModuleDescriptor (c.sourceKind, 0, false)->outputs;
    const auto& inputs = findModuleDescriptor (c.targetKind, 0, false)->inputs;
    // A null name gives -1 like a name that is not found, so the callers need just one test for a
    // negative index.
    auto indexOf = [] (const std::vector<PortSpec>& ports, const char* name)
    { return name != nullptr ? indexOfNamedEntry (ports, juce::CharPointer_UTF8 (name)) : -1; };

    const int out = indexOf (outputs, c.sourcePort);
    const int in = indexOf (inputs, c.targetPort);
    if (out < 0 || in < 0)
        return std::nullopt;
    std::vector<PortPair> pairs { { out, in } };
    // The second target name alone decides whether there is a second cable. Once it is set, both
    // second names must resolve, or the whole connection is given up rather than cut down to one
    // cable.
    if (c.targetPort2 != nullptr)
    {
        const int out2 = indexOf (outputs, c.sourcePort2);
        const int in2 = indexOf (inputs, c.targetPort2);
        if (out2 < 0 || in2 < 0)
            return std::nullopt;
        pairs.push_back ({ out2, in2 });
        result.secondPorts = ConnectionSuggestion::PortPair { out2, in2 };
    }

    result.source = chooseHelpSocket (patch, *help, c.sourceKind, out, true, pairs);
    result.target = chooseHelpSocket (patch, *help, c.targetKind, in, false, pairs);
    result.anchorModuleId = help->id;
    result.anchorToken = help->instanceToken;
    result.generation = generation;
    return result;
}

bool isHelpConnectionPresent (const ConnectionSuggestion& r, const Patch& patch)
{
    if (r.source.moduleId == 0 || r.target.moduleId == 0)
        return false;
    const auto has = [&patch] (SocketRef from, SocketRef to)
    {
        for (const auto& cable : patch.cables)
            if (cable.from == from && cable.to == to)
                return true;
        return false;
    };
    if (! has ({ r.source.moduleId, r.source.port, true }, { r.target.moduleId, r.target.port, false }))
        return false;
    return ! r.secondPorts
           || has ({ r.source.moduleId, r.secondPorts->sourcePort2, true },
                   { r.target.moduleId, r.secondPorts->targetPort2, false });
}
} // namespace nodewharf
