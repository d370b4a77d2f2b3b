/*
 * Plans new cables for a patch without changing it. The planner first enters the existing cables
 * into its tables of patched inputs and reachable modules, then scores possible connections
 * between module pairs, lowest score first. It completes half-patched stereo inputs, walks the
 * sorted candidates greedily, and finally lets unconnected visualizers listen to what feeds an
 * output. Each planned cable is entered into the same tables at once, so later steps see the
 * inputs it occupies and the paths it opens.
 */
#include "document/WiringSuggestions.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/AutoPatchPlanning.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace nodewharf
{
namespace
{
// Inputs above this index are outside the tables; no catalogue type has one.
constexpr int32_t highestTrackedInput = 64;

using ModuleSet = std::bitset<maxModules>;
using InputSet = std::bitset<highestTrackedInput + 1>;

bool isOneOf (const juce::String& name, std::initializer_list<const char*> names)
{
    return std::any_of (names.begin(), names.end(), [&] (const char* n) { return name == n; });
}

// What the planner needs to know of one module, gathered once. `module` points into the patch, and
// a port of -1 means that the module has no such port. `takesPart` is false for external and
// bypassed modules, which then get no candidates.
struct Node
{
    const ModuleRecord* module = nullptr;
    const ModuleDescriptor* descriptor = nullptr;
    float centreX = 0.0f, centreY = 0.0f;
    int32_t chainInput = -1, mainOutput = -1;
    bool takesPart = false;
};

/** 0 audio chain, 1 note line, 2 envelope, clock or gate line. */
struct WiringCandidate
{
    int32_t role = 0;
    int from = 0, to = 0;
    int32_t output = 0, input = 0;
    // Weighted distance plus penalties; lower is better, and it is compared only between
    // candidates of the same role.
    float score = 0.0f;
};

bool isWiringMixer (Kind k)
{
    return isMixerKind (k) || k == kind::xyMixer || k == kind::passiveMixer;
}

bool isStereoCompletionTarget (Kind k, const PortSpec& port)
{
    return port.signal == Signal::audio && (isChainInput (k, port) || isStereoMixerKind (k));
}

// Holds the state of one planning pass. The tables only ever fill up, so an instance is good for a
// single `run`, and the patch must outlive it because it is held by reference.
class WiringPlanner
{
public:
    explicit WiringPlanner (const Patch& p)
        : patch (p)
    {
    }

    std::vector<CableRecord> run()
    {
        const auto count = patch.modules.size();
        // The module limit must be checked before anything else, because the tables are arrays and
        // bitsets of `maxModules` entries.
        if (count < 2 || count > (size_t) maxModules || patch.cables.size() >= (size_t) maxCables)
            return {};

        buildNodes();
        if (! enterPatchCables())
            return {};

        // The order matters: completing stereo pairs comes before the candidates so that no new
        // connection takes the free side of a pair, and the visualizers come last because they
        // also tap cables planned by the earlier steps.
        buildCandidates();
        completeStereoInputs();
        walkCandidates();
        tapVisualizers();
        return result;
    }

private:
    const Patch& patch;
    std::vector<Node> nodes;
    std::map<int32_t, int> indexById;
    std::array<InputSet, maxModules> patched {};
    // Bit j of entry i is set when signal leaving module i can reach module j, directly or through
    // other modules.
    std::array<ModuleSet, maxModules> downstream {};
    // `connected` reflects the patch's own cables only; planned cables do not set it.
    // `chainSourceUsed` limits each module to one audio target in the candidate walk.
    ModuleSet connected, chainSourceUsed;
    std::vector<WiringCandidate> candidates;
    std::vector<CableRecord> result;

    void buildNodes()
    {
        for (size_t i = 0; i < patch.modules.size(); ++i)
        {
            const auto& module = patch.modules[i];
            const auto size = getModuleScaledSize (module);
            Node node;
            node.module = &module;
            node.descriptor = getModuleDescriptor (module);
            node.centreX = module.x + size.width / 2.0f;
            node.centreY = module.y + size.height / 2.0f;
            node.chainInput = firstChainInput (module.kind);
            node.mainOutput = firstMainOutput (module.kind);
            node.takesPart = module.kind != kind::externalModule && ! module.bypassed;
            nodes.push_back (node);
            // `emplace` keeps the first entry, so if an id occurs twice, cables resolve to the
            // earlier module.
            indexById.emplace (module.id, (int) i);
        }
    }

    int indexOf (int32_t moduleId) const
    {
        const auto found = indexById.find (moduleId);
        return found != indexById.end() ? found->second : -1;
    }

    // The range tests run before the table is read, so -1 for "no such port" simply counts as not
    // free.
    bool isFree (int module, int32_t input) const
    {
        return input >= 0 && input <= highestTrackedInput && ! patched[(size_t) module][(size_t) input];
    }

    // Asked with a planned cable's source as `module` and its target as `of`, this tells whether
    // the cable would close a loop.
    bool liesDownstream (int module, int of) const { return downstream[(size_t) of][(size_t) module]; }

    // Enters a cable and keeps `downstream` complete for indirect paths. Given A to B and C to D,
    // recording B to C adds both C and D to the sets of B and of A, which already reaches B. The
    // input must lie between 0 and `highestTrackedInput`, because `set` throws beyond the bitset.
    void record (int from, int to, int32_t input)
    {
        patched[(size_t) to].set ((size_t) input);
        const auto reach = downstream[(size_t) to] | ModuleSet().set ((size_t) to);
        for (size_t k = 0; k < nodes.size(); ++k)
            if ((int) k == from || downstream[k][(size_t) from])
                downstream[k] |= reach;
    }

    // One cable with an unknown module or an untracked input makes the whole plan come out empty.
    // In return, later steps can use `indexOf` on the ends of patch cables without testing for -1.
    bool enterPatchCables()
    {
        for (auto& cable : patch.cables)
        {
            const auto from = indexOf (cable.from.moduleId), to = indexOf (cable.to.moduleId);
            if (from < 0 || to < 0 || cable.to.port < 0 || cable.to.port > highestTrackedInput)
                return false;

            record (from, to, cable.to.port);
            connected.set ((size_t) from);
            connected.set ((size_t) to);
        }
        return true;
    }

    // Looks at every ordered pair, so two modules can yield candidates in both directions; the
    // walk later drops whichever would close a loop.
    void buildCandidates()
    {
        for (int x = 0; x < (int) nodes.size(); ++x)
        {
            for (int y = 0; y < (int) nodes.size(); ++y)
            {
                if (x == y)
                    continue;

                const auto& X = nodes[(size_t) x];
                const auto& Y = nodes[(size_t) y];
                if (! X.takesPart || ! Y.takesPart)
                    continue;

                // An audio input may still be joined to an output whose first two inputs are free.
                const bool intoOutput = Y.module->kind == kind::output || Y.module->kind == kind::multiOut;
                // The test below uses the output's port indexes for a multi-out too, which holds
                // only while bus 0 has the same ones.
                static_assert (multiOutModule::busLeft (0) == outputModule::left
                               && multiOutModule::busRight (0) == outputModule::right);
                const bool inputToOutput = X.module->kind == kind::audioInput && intoOutput
                                           && isFree (y, outputModule::left)
                                           && isFree (y, outputModule::right);
                // Two modules that both have cables already are left as they are; at least one end
                // of a new connection must be unconnected.
                if (! inputToOutput && connected[(size_t) x] && connected[(size_t) y])
                    continue;

                const auto dx = Y.centreX - X.centreX, dy = Y.centreY - X.centreY;
                // Vertical distance weighs more, and a target lying more than 24 units to the left
                // costs extra, which favours left-to-right wiring. A target 300 to the right
                // scores 300, one 300 below scores 405, and one 100 to the left scores 220.
                auto d = std::hypot (dx, 1.35f * dy);
                if (dx < -24.0f)
                    d += 120.0f;

                if (X.mainOutput >= 0 && Y.chainInput >= 0 && X.module->kind != kind::sidechainInput)
                {
                    auto score = d;
                    // A target without a main output ends the chain, so it is made less attractive
                    // than a processor, most of all for a pure source. A source 150 units from an
                    // output scores 350 and loses to a processor 300 units away.
                    if (Y.mainOutput < 0)
                        score += X.chainInput >= 0 ? 100.0f : 200.0f;
                    // For modules stacked almost vertically the position says little about their
                    // order, so `chainRank` decides: leading from a higher rank back to a lower
                    // one costs 160.
                    if (X.chainInput >= 0 && Y.mainOutput >= 0 && std::abs (dx) < 80.0f
                        && chainRank (X.module->kind) > chainRank (Y.module->kind))
                        score += 160.0f;
                    candidates.push_back ({ 0, x, y, X.mainOutput, Y.chainInput, score });
                }

                addLineCandidates (x, y, d);
            }
        }

        // Role comes first, so all audio chains are placed before note lines, and those before
        // envelope, clock and gate lines. Ids and ports break ties, which keeps equal scores from
        // depending on the order in which `std::sort` leaves them.
        std::sort (candidates.begin(), candidates.end(),
                   [this] (const WiringCandidate& a, const WiringCandidate& b)
                   {
                       return std::make_tuple (a.role, a.score, nodes[(size_t) a.from].module->id,
                                               nodes[(size_t) a.to].module->id, a.output, a.input)
                              < std::make_tuple (b.role, b.score, nodes[(size_t) b.from].module->id,
                                                 nodes[(size_t) b.to].module->id, b.output, b.input);
                   });
    }

    // Finds note, envelope, clock and gate lines by the exact port names and signal types. Every
    // matching port pair becomes a candidate of its own, scored by distance alone without the
    // chain penalties.
    void addLineCandidates (int x, int y, float d)
    {
        const auto& X = nodes[(size_t) x];
        const auto& Y = nodes[(size_t) y];
        const auto& outputs = X.descriptor->outputs;
        const auto& inputs = Y.descriptor->inputs;

        for (size_t o = 0; o < outputs.size(); ++o)
        {
            const auto& out = outputs[o];
            for (size_t i = 0; i < inputs.size() && (int32_t) i <= highestTrackedInput; ++i)
            {
                const auto& in = inputs[i];
                int32_t role = -1;
                if (out.signal == Signal::control && in.signal == Signal::control
                    && isOneOf (out.name, { "NOTE", "PITCH" }) && isOneOf (in.name, { "NOTE", "PITCH" }))
                    role = 1;
                else if (out.signal == in.signal)
                {
                    const bool envelope = out.signal == Signal::control && out.name == "ENV"
                                          && Y.module->kind == kind::vca && in.name == "CV";
                    const bool clock = isOneOf (in.name, { "CLOCK", "CLK" })
                                       && (isOneOf (out.name, { "CLOCK", "CLK" })
                                           || (X.module->kind == kind::clockUtility && out.name == "OUT"));
                    const bool gate =
                        isOneOf (in.name, { "GATE", "TRIG" }) && isOneOf (out.name, { "GATE", "TRIG" });
                    // Clock and gate names count only on gate signals, and they do not mix: a
                    // clock output is not offered to a gate or trigger input.
                    if (envelope || (out.signal == Signal::gate && (clock || gate)))
                        role = 2;
                }

                if (role >= 0)
                    candidates.push_back ({ role, x, y, (int32_t) o, (int32_t) i, d });
            }
        }
    }

    bool totalBelowLimit (size_t more) const
    {
        return result.size() + patch.cables.size() + more <= (size_t) maxCables;
    }

    // Where a cable feeds one side of a stereo input and the other side is free, plans the
    // matching cables from the sources' partner outputs. Sources are grouped by the free input, so
    // an input fed by two modules gets both partner cables or neither.
    void completeStereoInputs()
    {
        std::map<std::pair<int, int32_t>, std::vector<SocketRef>> sourcesByPartner;
        for (auto& cable : patch.cables)
        {
            const auto to = indexOf (cable.to.moduleId);
            const auto& target = *nodes[(size_t) to].module;
            const auto& inputs = nodes[(size_t) to].descriptor->inputs;
            if (target.bypassed || (size_t) cable.to.port >= inputs.size()
                || ! isStereoCompletionTarget (target.kind, inputs[(size_t) cable.to.port]))
                continue;

            const auto partner = stereoPartnerPort (inputs, cable.to.port);
            if (partner >= 0 && isFree (to, partner))
                sourcesByPartner[{ to, partner }].push_back (cable.from);
        }

        for (auto& [key, sources] : sourcesByPartner)
        {
            if (! totalBelowLimit (sources.size()))
                continue;

            const auto [to, partnerInput] = key;
            std::vector<CableRecord> cables;
            for (auto& source : sources)
            {
                const auto from = indexOf (source.moduleId);
                if (from < 0)
                    break;

                const auto& node = nodes[(size_t) from];
                const auto& outputs = node.descriptor->outputs;
                // The source already feeds this target, so the downstream test catches only pairs
                // that are part of an existing loop.
                if (source.port < 0 || (size_t) source.port >= outputs.size()
                    || outputs[(size_t) source.port].signal != Signal::audio || node.module->bypassed
                    || node.module->kind == kind::sidechainInput || liesDownstream (from, to))
                    break;

                const auto partnerOutput = stereoPartnerPort (outputs, source.port);
                if (partnerOutput < 0)
                    break;
                cables.push_back ({ { source.moduleId, partnerOutput, true },
                                    { nodes[(size_t) to].module->id, partnerInput, false },
                                    false });
            }

            // Leaving the loop above early leaves this list short, which is how one unsuitable
            // source cancels the whole group.
            if (cables.size() != sources.size())
                continue;
            for (auto& cable : cables)
            {
                // Recorded directly, because `accept` would refuse the second source of the same
                // input as no longer free.
                record (indexOf (cable.from.moduleId), to, partnerInput);
                result.push_back (cable);
            }
        }
    }

    // The single gate for cables from the walk. It tests limit, input and loops at the moment of
    // adding, since cables accepted earlier may have changed all three; a refused cable leaves the
    // tables untouched.
    bool accept (const CableRecord& cable)
    {
        const auto from = indexOf (cable.from.moduleId), to = indexOf (cable.to.moduleId);
        if (! totalBelowLimit (1) || ! isFree (to, cable.to.port) || liesDownstream (from, to))
            return false;

        record (from, to, cable.to.port);
        result.push_back (cable);
        return true;
    }

    // The first input of a mixer at or after `input` that takes a new channel: audio, not a right side,
    // free, with a free partner.
    int32_t freeMixerInput (int to, int32_t input) const
    {
        const auto& inputs = nodes[(size_t) to].descriptor->inputs;
        for (auto i = std::max (input, 0); i < (int32_t) inputs.size(); ++i)
        {
            const auto partner = stereoPartnerPort (inputs, i);
            // With ports laid out left, right, left, right and only input 0 taken, 0 is busy, 1 is
            // a right side, and 2 is returned if 3 is free as well.
            if (inputs[(size_t) i].signal == Signal::audio && stereoSideOfPort (inputs[(size_t) i]) != 2
                && isFree (to, i) && (partner < 0 || isFree (to, partner)))
                return i;
        }
        return -1;
    }

    // Takes the candidates best first and never revises a choice, so an earlier cable can rule out
    // a later one by occupying its input or by making it a loop. Visualizers are passed over here
    // and handled by `tapVisualizers`.
    void walkCandidates()
    {
        for (auto& candidate : candidates)
        {
            const auto& X = *nodes[(size_t) candidate.from].module;
            const auto& Y = *nodes[(size_t) candidate.to].module;
            if (liesDownstream (candidate.from, candidate.to) || Y.kind == kind::visualizer)
                continue;

            if (candidate.role == 0)
            {
                if (chainSourceUsed[(size_t) candidate.from])
                    continue;

                auto input = candidate.input;
                // A mixer can take several sources, so the candidate's input is only the place to
                // start searching for a free channel.
                if (isWiringMixer (Y.kind) && (input = freeMixerInput (candidate.to, input)) < 0)
                    continue;
                if (! isFree (candidate.to, input))
                    continue;

                // Set only once a free input is found, so a source whose nearest target is
                // occupied can still go to the next one. Each cable of the planned connection then
                // has to pass `accept` by itself.
                chainSourceUsed.set ((size_t) candidate.from);
                for (auto& planned : planDirectConnection (patch, X, Y, input))
                    accept (planned.cable);
                continue;
            }

            if (! isFree (candidate.to, candidate.input))
                continue;

            // The result needs no check: the input and loop tests have just passed, and at the
            // cable limit the companions are refused as well.
            accept ({ { X.id, candidate.output, true }, { Y.id, candidate.input, false }, false });
            if (candidate.role == 1)
                addNoteCompanions (candidate.from, candidate.to);
        }
    }

    // The gate and velocity lines that go with a note line between the same two modules.
    void addNoteCompanions (int from, int to)
    {
        const auto& outputs = nodes[(size_t) from].descriptor->outputs;
        const auto& inputs = nodes[(size_t) to].descriptor->inputs;
        for (size_t p = 0; p < outputs.size(); ++p)
        {
            for (size_t j = 0; j < inputs.size() && (int32_t) j <= highestTrackedInput; ++j)
            {
                const auto& out = outputs[p];
                const auto& in = inputs[j];
                if (out.signal != in.signal)
                    continue;
                if ((out.name == "GATE" && isOneOf (in.name, { "GATE", "TRIG" }))
                    || (out.name == "VEL" && in.name == "VEL"))
                    accept ({ { nodes[(size_t) from].module->id, (int32_t) p, true },
                              { nodes[(size_t) to].module->id, (int32_t) j, false },
                              false });
            }
        }
    }

    struct OutputSources
    {
        std::vector<SocketRef> left, right;
        // Starts one past the last bus index, so the first cable found always replaces it.
        int32_t pair = multiOutModule::busCount;
    };

    // Per output module, the sources of its lowest patched input pair, left and right.
    std::map<int, OutputSources> collectOutputSources() const
    {
        std::map<int, OutputSources> sources;
        const auto enter = [&] (const CableRecord& cable)
        {
            const auto to = indexOf (cable.to.moduleId);
            const auto k = nodes[(size_t) to].module->kind;
            // The output's one pair counts as bus 0 of a multi-out.
            const auto last = k == kind::output     ? (int32_t) outputModule::right
                              : k == kind::multiOut ? multiOutModule::busRight (multiOutModule::busCount - 1)
                                                    : -1;
            if (cable.to.port < 0 || cable.to.port > last)
                return;

            auto& entry = sources[to];
            const auto pair = cable.to.port / 2;
            // A lower pair discards what was gathered for a higher one. On a multi-out, a cable
            // into port 3 gives pair 1, right; a later one into port 0 clears that and starts pair
            // 0, left.
            if (pair < entry.pair)
            {
                entry.left.clear();
                entry.right.clear();
                entry.pair = pair;
            }
            if (pair == entry.pair)
                (cable.to.port % 2 == 0 ? entry.left : entry.right).push_back (cable.from);
        };

        for (auto& cable : patch.cables)
            enter (cable);
        for (auto& cable : result)
            enter (cable);
        return sources;
    }

    // Connects each active visualizer without patch cables to the same sources as the nearest fed
    // output, rather than to the output itself. The sources are collected once up front, including
    // those of cables planned so far.
    void tapVisualizers()
    {
        const auto outputSources = collectOutputSources();

        for (int v = 0; v < (int) nodes.size(); ++v)
        {
            const auto& visualizer = *nodes[(size_t) v].module;
            if (visualizer.kind != kind::visualizer || visualizer.bypassed || connected[(size_t) v])
                continue;

            std::vector<SocketRef> left, right;
            auto nearest = std::numeric_limits<float>::max();
            for (auto& [index, sources] : outputSources)
            {
                if (sources.left.empty() && sources.right.empty())
                    continue;
                const auto dx = nodes[(size_t) index].centreX - nodes[(size_t) v].centreX;
                const auto dy = nodes[(size_t) index].centreY - nodes[(size_t) v].centreY;
                const auto distance = dx * dx + dy * dy;
                // Squared distances are enough for comparing, and at equal distance the output
                // with the lower module index stays chosen.
                if (distance < nearest)
                {
                    nearest = distance;
                    left = sources.left;
                    right = sources.right;
                    // A multi-out fed only on the left shows that signal on both channels; for a
                    // plain output the right channel stays unconnected.
                    if (right.empty() && nodes[(size_t) index].module->kind != kind::output)
                        right = left;
                }
            }

            // Without any fed output, the best audio candidate into this visualizer serves
            // instead; the walk skipped these but left them in the sorted list. A source output
            // without a stereo partner feeds both channels.
            if (left.empty() && right.empty())
            {
                const auto intoThis = [v] (const WiringCandidate& c) { return c.role == 0 && c.to == v; };
                const auto first = std::find_if (candidates.begin(), candidates.end(), intoThis);
                if (first == candidates.end())
                    continue;

                const auto& source = nodes[(size_t) first->from];
                const auto partner = stereoPartnerPort (source.descriptor->outputs, first->output);
                left = { { source.module->id, first->output, true } };
                right = { { source.module->id, partner >= 0 ? partner : first->output, true } };
            }

            // Both channels are connected completely or the visualizer is left out.
            if (! totalBelowLimit (left.size() + right.size()))
                continue;

            for (auto [sources, input] : { std::make_pair (&left, visualizerModule::channelInput (0)),
                                           std::make_pair (&right, visualizerModule::channelInput (1)) })
            {
                for (auto& source : *sources)
                {
                    // This bypasses `accept`, since several sources may share one channel input.
                    record (indexOf (source.moduleId), v, input);
                    result.push_back ({ source, { visualizer.id, input, false }, false });
                }
            }
        }
    }
};
} // namespace

// Rank in an audio chain, lower first: the listed filters, then other modules, then the "Effects"
// category. Any kind that is not listed must have a catalogue descriptor, because the result of
// the lookup is dereferenced.
int32_t chainRank (Kind k)
{
    switch (k)
    {
        case kind::filter:
        case kind::quadPeakFilter:
        case kind::combResonator:
        case kind::ironFilter:
        case kind::ladderFilter:
        case kind::wakeFilter:
        case kind::wavetableFilter:
            return 0;
        default:
            return findModuleDescriptor (k)->category == "Effects" ? 2 : 1;
    }
}

std::vector<CableRecord> suggestWiring (const Patch& patch)
{
    // A fresh planner for every call, so no tables carry over between patches.
    return WiringPlanner (patch).run();
}
} // namespace nodewharf
