/*
 * Works out which cables to add or split when a module is put on a cable or beside others, and
 * which to add around a module that is taken out. The planners read the patch, never change it,
 * and answer with an empty list when nothing fits. planInsertIntoCable is the core: it tries the
 * module's input and output pairs on one cable, and planConnectToNeighbours reuses it with an
 * imagined cable between two neighbours before it falls back to planDirectConnection. Insertions
 * are accepted only after a trial on a copy of the patch passes validatePatch.
 * planDirectConnection and planReconnectAroundModule run no such trial, so their callers have to.
 */
#include "document/AutoPatchPlanning.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/PatchValidation.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
// Limits the horizontal gap between facing edges, not the distance of the centres. Overlapping
// modules have a negative gap and so pass this limit.
constexpr float maxNeighbourGap = 384.0f;
// Marks an unsuitable neighbour. The searches start from the largest finite float, so an infinite
// cost never counts as an improvement.
constexpr float infiniteCost = std::numeric_limits<float>::infinity();

// Compares whole names and minds the case: "IN" does not match "IN L", so each accepted spelling
// has to be listed.
bool isOneOf (const juce::String& name, std::initializer_list<const char*> names)
{
    return std::any_of (names.begin(), names.end(), [&] (const char* n) { return name == n; });
}

bool takesPart (const ModuleRecord& module)
{
    return module.kind != kind::externalModule && ! module.bypassed;
}

// The last member of a SocketRef is false for an input and true for an output. Comparing the whole
// socket keeps input 0 and output 0 of one module apart.
bool inputHasCable (const Patch& patch, int32_t moduleId, int32_t input)
{
    const SocketRef socket { moduleId, input, false };
    return std::any_of (patch.cables.begin(), patch.cables.end(),
                        [&] (const CableRecord& c) { return c.to == socket; });
}

bool outputHasCable (const Patch& patch, int32_t moduleId, int32_t output)
{
    const SocketRef socket { moduleId, output, true };
    return std::any_of (patch.cables.begin(), patch.cables.end(),
                        [&] (const CableRecord& c) { return c.from == socket; });
}

int cablesLeaving (const Patch& patch, const SocketRef& output)
{
    return (int) std::count_if (patch.cables.begin(), patch.cables.end(),
                                [&] (const CableRecord& c) { return c.from == output; });
}

// Works from a kind alone, where no module record is at hand, and so assumes the base input count.
// The kind must have a descriptor, because the result is dereferenced at once. The reference
// points into that descriptor.
const std::vector<PortSpec>& defaultInputs (Kind kind)
{
    return findModuleDescriptor (kind, baseInputCount (kind), false)->inputs;
}

// The plan keeps the patch valid once applied to a copy that holds the module.
bool planValidates (const Patch& patch, const ModuleRecord& module, const std::vector<PlannedCable>& plan)
{
    // A module being placed may not be in the patch yet, while one already there must not be added
    // a second time under the same id. An empty result from validatePatch counts as valid.
    auto trial = patch;
    if (findModuleById (trial, module.id) == nullptr)
        trial.modules.push_back (module);
    applyCablePlan (trial, module.id, plan);
    return validatePatch (trial).isEmpty();
}

// Picks the kinds whose PITCH input may receive a split note line although it is no chain input.
// For them planInsertIntoCable then looks for an audio output instead of one that repeats the
// input's signal.
bool isPitchModule (Kind k)
{
    switch (k)
    {
        case kind::oscillator:
        case kind::simpleOscillator:
        case kind::bk1024:
        case kind::granularOscillator:
        case kind::wavetableOscillator:
        case kind::complexOscillator:
            return true;
        default:
            return false;
    }
}

// The gate and velocity lines of the source of a NOTE cable, routed through a MIDI Range with it.
void addMidiRangeCompanions (const Patch& patch, const ModuleRecord& module, const ModuleRecord& source,
                             std::vector<PlannedCable>& plan)
{
    // Takes the gate and velocity cables along when a note cable is split. Each output of the
    // source is judged on its own, and one that does not qualify is passed over without harming
    // the note cable's plan.
    const auto& moduleInputs = getModuleDescriptor (module)->inputs;
    const auto& sourceOutputs = getModuleDescriptor (source)->outputs;

    for (size_t p = 0; p < sourceOutputs.size(); ++p)
    {
        const auto& port = sourceOutputs[p];
        // The Range's GATE and VEL inputs and outputs share their indexes.
        static_assert ((int) midiRangeModule::gateOut == midiRangeModule::gate
                       && (int) midiRangeModule::velocityOut == midiRangeModule::velocity);
        // One number serves as both input and output index, which the assertion above guarantees.
        // Other port names give -1, and the test for that comes first below, before k is cast to
        // an unsigned index.
        const int k = port.name == "GATE"  ? midiRangeModule::gate
                      : port.name == "VEL" ? midiRangeModule::velocity
                                           : -1;
        if (k < 0 || (size_t) k >= moduleInputs.size() || port.signal != moduleInputs[(size_t) k].signal)
            continue;

        // Exactly one cable must leave the output: with none there is nothing to split, and with
        // several it is unclear which belongs to the note. The count also guarantees that the
        // search below finds a cable to dereference.
        const SocketRef output { source.id, (int32_t) p, true };
        if (cablesLeaving (patch, output) != 1)
            continue;

        const auto line = *std::find_if (patch.cables.begin(), patch.cables.end(),
                                         [&] (const CableRecord& c) { return c.from == output; });
        if (line.to.moduleId == module.id)
            continue;

        const auto* target = findModuleById (patch, line.to.moduleId);
        const auto* targetPort = target != nullptr ? target->getPortSpec (line.to) : nullptr;
        // A gate line moves only if it ends at an input named GATE or TRIG, so a gate that does
        // another job keeps its cable. Velocity needs only a target port that exists.
        if (targetPort == nullptr
            || (k == midiRangeModule::gate && ! isOneOf (targetPort->name, { "GATE", "TRIG" })))
            continue;
        // Skipping an occupied companion here keeps the rest of the plan. Left in, it would make
        // planTouchesUsedSockets reject the note cable as well.
        if (inputHasCable (patch, module.id, k) || outputHasCable (patch, module.id, k))
            continue;

        plan.push_back ({ line, k, k, true });
    }
}

// The second cable of a stereo pair, split by the module's partner ports in the same drop.
void addStereoCompanion (const Patch& patch, const ModuleRecord& module, const ModuleRecord& source,
                         const ModuleRecord& target, const CableRecord& cable, int32_t input, int32_t output,
                         std::vector<PlannedCable>& plan)
{
    // The other side follows only if the target input and both chosen module sockets have
    // partners. If one is missing, the plan keeps its single cable.
    const auto* moduleDescriptor = getModuleDescriptor (module);
    const auto targetPartner = stereoPartnerPort (getModuleDescriptor (target)->inputs, cable.to.port);
    const auto inputPartner = stereoPartnerPort (moduleDescriptor->inputs, input);
    const auto outputPartner = stereoPartnerPort (moduleDescriptor->outputs, output);
    if (targetPartner < 0 || inputPartner < 0 || outputPartner < 0)
        return;

    // A mono source has no partner output, so the same output is used again. With OUT feeding both
    // L and R of the target, the cable to the second input is then found and split too.
    auto sourcePort = stereoPartnerPort (getModuleDescriptor (source)->outputs, cable.from.port);
    if (sourcePort < 0)
        sourcePort = cable.from.port;

    const SocketRef from { source.id, sourcePort, true }, to { target.id, targetPartner, false };
    // Only a cable that is already in the patch is taken along; a missing second side is not
    // invented.
    const auto partner = std::find_if (patch.cables.begin(), patch.cables.end(),
                                       [&] (const CableRecord& c) { return c.from == from && c.to == to; });
    if (partner != patch.cables.end())
        plan.push_back ({ *partner, inputPartner, outputPartner, true });
}

bool planTouchesUsedSockets (const Patch& patch, int32_t moduleId, const std::vector<PlannedCable>& plan)
{
    return std::any_of (plan.begin(), plan.end(),
                        [&] (const PlannedCable& p)
                        {
                            return inputHasCable (patch, moduleId, p.insertInput)
                                   || outputHasCable (patch, moduleId, p.insertOutput);
                        });
}

// Narrower than isChainInput: "R" is not listed, so apart from a passive mixer, whose unmodulated
// inputs all pass, the pair search does not aim at a right input. The other side is not added for
// an imagined cable.
bool isNeighbourInputForPair (Kind k, const PortSpec& port)
{
    return port.modulatedParameter < 0
           && (k == kind::passiveMixer
               || isOneOf (port.name, { "IN", "L", "A", "IN A", "Y", "CLOCK", "CLK" }));
}

// Cost of `neighbour` as the module's left (or right) partner: the squared distance of the centres when it
// is near enough, else infinity.
float sideCost (const juce::Rectangle<float>& m, const juce::Rectangle<float>& q, bool qOnLeft)
{
    // The gap runs between the facing edges: with m starting at x = 500 and q ending at 460 on its
    // left, it is 40. Vertically the centres may be apart by half the summed heights, so heights
    // of 200 and 100 allow 150, the point where the two spans just touch.
    const auto gap = qOnLeft ? m.getX() - q.getRight() : q.getX() - m.getRight();
    const auto dx = m.getCentreX() - q.getCentreX(), dy = m.getCentreY() - q.getCentreY();
    if (gap > maxNeighbourGap || std::abs (dy) > (m.getHeight() + q.getHeight()) / 2.0f)
        return infiniteCost;
    return dx * dx + dy * dy;
}
} // namespace

// Returns 0 for no side, 1 for left and 2 for right; planReconnectAroundModule uses these values
// as array indexes. The space in the suffix matters: "SP L" is left, but "LEVEL" has no side
// although it ends in L.
int32_t stereoSideOfPort (const PortSpec& port)
{
    if (port.name == "L" || port.name.endsWith (" L"))
        return 1;
    if (port.name == "R" || port.name.endsWith (" R"))
        return 2;
    return 0;
}

// Finds the other side by swapping the last letter, so "LP L" looks for "LP R" and plain "L" for
// "R". The partner must also carry the same signal. A bad index, a port without a side or a
// missing partner gives -1.
int32_t stereoPartnerPort (const std::vector<PortSpec>& ports, int32_t index)
{
    if (index < 0 || (size_t) index >= ports.size())
        return -1;

    const auto& port = ports[(size_t) index];
    const auto side = stereoSideOfPort (port);
    if (side == 0)
        return -1;

    const auto partnerName = port.name.dropLastCharacters (1) + (side == 1 ? "R" : "L");
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].name == partnerName && ports[i].signal == port.signal)
            return (int32_t) i;
    return -1;
}

// Tells inputs that carry the signal through a module from those that modulate it. An input tied
// to a parameter is refused first, even on a passive mixer, where every other input qualifies.
bool isChainInput (Kind k, const PortSpec& port)
{
    if (port.modulatedParameter >= 0)
        return false;
    if (k == kind::passiveMixer || isOneOf (port.name, { "IN", "L", "R", "A", "IN A", "Y", "CLOCK", "CLK" }))
        return true;

    // clang-format off
    switch (k)
    {
        case kind::multiOut:        return port.signal == Signal::audio;
        case kind::stereoMixer:
        // Only the first channel of these mixers counts, so an insertion or a direct connection
        // does not move on to a later channel when A is taken.
        case kind::stereoQuadMixer: return isOneOf (port.name, { "A L", "A R" });
        case kind::midiTranspose:   return port.name == "NOTE";
        default:                    return false;
    }
    // clang-format on
}

// Control may enter an audio input, but audio may not enter a control input. The cases below admit
// further signals at particular inputs, judged by the index alone.
bool signalAccepts (Kind k, int32_t input, int32_t inSignal, int32_t outSignal)
{
    if (inSignal == outSignal || (outSignal == Signal::control && inSignal == Signal::audio))
        return true;

    // clang-format off
    switch (k)
    {
        case kind::oscillator:          return input == oscillatorModule::sync;
        case kind::wavetableOscillator: return input == wavetableOscillatorModule::sync;
        case kind::simpleOscillator:    return input == simpleOscillatorModule::sync;
        case kind::complexOscillator:   return input == complexOscillatorModule::sync;
        case kind::logicComparator:     return input == logicComparatorModule::a
                                               || input == logicComparatorModule::b;
        case kind::sampleHold:          return input == sampleHoldModule::input;
        case kind::sequentialSwitch:
            // Accepts the inputs on either side of the block from clock to select, so it depends
            // on those enum values staying in order.
            return input >= 0
                   && (input < sequentialSwitchModule::clock || input > sequentialSwitchModule::select);
        default:                        return false;
    }
    // clang-format on
}

// Skips right inputs so that a connection starts at the left or mono side, from which the partner
// can be looked up. -1 means that the kind has no audio input to chain into.
int32_t firstChainInput (Kind k)
{
    const auto& inputs = defaultInputs (k);
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto& port = inputs[i];
        if (port.signal == Signal::audio && stereoSideOfPort (port) != 2 && isChainInput (k, port))
            return (int32_t) i;
    }
    return -1;
}

// Takes the first audio output that is not a right one, so list order decides: for the Drops VCF
// this is "LP L" at index 0.
int32_t firstMainOutput (Kind k)
{
    const auto& outputs = findModuleDescriptor (k, baseInputCount (k), false)->outputs;
    for (size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].signal == Signal::audio && stereoSideOfPort (outputs[i]) != 2)
            return (int32_t) i;
    return -1;
}

// Pass -1 as targetInput to let the first chain input be chosen. An occupied input yields an empty
// plan, and no other input is tried.
std::vector<PlannedCable> planDirectConnection (const Patch& patch, const ModuleRecord& from,
                                                const ModuleRecord& to, int32_t targetInput)
{
    const auto out = firstMainOutput (from.kind);
    const auto in = targetInput >= 0 ? targetInput : firstChainInput (to.kind);
    if (out < 0 || in < 0 || inputHasCable (patch, to.id, in))
        return {};

    std::vector<PlannedCable> plan;
    // Only the cable is given. Nothing is split, so the members for the insertion sockets are left
    // out.
    plan.push_back ({ { { from.id, out, true }, { to.id, in, false }, false } });

    const auto inPartner = stereoPartnerPort (getModuleDescriptor (to)->inputs, in);
    const auto outPartner = stereoPartnerPort (getModuleDescriptor (from)->outputs, out);
    // A mono source feeds both sides of the Audio Output, and a stereo source both sides of a stereo input.
    const bool partnerFree = inPartner >= 0 && ! inputHasCable (patch, to.id, inPartner);
    // A mono source into another stereo module gets one cable, to the left input. If the partner
    // input is taken, the first cable is still planned.
    if (partnerFree && (outPartner >= 0 || to.kind == kind::output))
    {
        const SocketRef source { from.id, outPartner >= 0 ? outPartner : out, true };
        plan.push_back ({ { source, { to.id, inPartner, false }, false } });
    }
    return plan;
}

// With existing set, the cable is in the patch and gets split; otherwise it is an imagined
// connection whose target input must be free. Pairs are tried in list order and the first valid
// one is returned, so socket order sets the preference.
std::vector<PlannedCable> planInsertIntoCable (const Patch& patch, const ModuleRecord& module,
                                               const CableRecord& cable, bool existing)
{
    if (! existing && inputHasCable (patch, cable.to.moduleId, cable.to.port))
        return {};
    if (! takesPart (module) || module.id == cable.from.moduleId || module.id == cable.to.moduleId)
        return {};
    if (existing && std::find (patch.cables.begin(), patch.cables.end(), cable) == patch.cables.end())
        return {};

    const auto* source = findModuleById (patch, cable.from.moduleId);
    const auto* target = findModuleById (patch, cable.to.moduleId);
    const auto* src = source != nullptr ? source->getPortSpec (cable.from) : nullptr;
    const auto* dst = target != nullptr ? target->getPortSpec (cable.to) : nullptr;
    if (src == nullptr || dst == nullptr)
        return {};

    // The source's side wins over the target's, and left is assumed if neither has one. A mono
    // output feeding an "R" input gives side 2, so only the module's right or sideless sockets are
    // considered.
    auto side = stereoSideOfPort (*src) != 0 ? stereoSideOfPort (*src) : stereoSideOfPort (*dst);
    if (side == 0)
        side = 1;

    const auto* descriptor = getModuleDescriptor (module);
    const bool isMidiRange = module.kind == kind::midiRange;
    const bool srcIsNote = isOneOf (src->name, { "NOTE", "PITCH" });
    // On a MIDI Range each kind of line has one possible input: 1 for a gate, 2 for velocity, 0
    // for the rest. The output loop then insists on the same index, so lines cannot cross.
    const int forcedInput = src->signal == Signal::gate ? 1 : src->name == "VEL" ? 2 : 0;

    for (int32_t i = 0; i < (int32_t) descriptor->inputs.size(); ++i)
    {
        const auto& in = descriptor->inputs[(size_t) i];
        const bool forced = isMidiRange && src->signal == in.signal && i == forcedInput;
        if (isMidiRange && ! forced)
            continue;

        const bool pitchMatch =
            in.name == "PITCH" && src->signal == Signal::control && srcIsNote && isPitchModule (module.kind);
        // Splitting a real cable lets differing signals through to signalAccepts, for example
        // control into an audio input. Note and velocity lines are held to an exact match, because
        // audio processing would spoil the values they carry.
        const bool signalFits = src->signal == in.signal || (existing && ! srcIsNote && src->name != "VEL");
        const auto inSide = stereoSideOfPort (in);
        if (! signalFits || ! (isChainInput (module.kind, in) || pitchMatch || forced)
            || ! signalAccepts (module.kind, i, in.signal, src->signal) || (inSide != 0 && inSide != side))
            continue;

        for (int32_t j = 0; j < (int32_t) descriptor->outputs.size(); ++j)
        {
            const auto& out = descriptor->outputs[(size_t) j];
            const auto outSide = stereoSideOfPort (out);
            // The output must repeat the input's signal, except after a pitch match, where an
            // oscillator turns a note into audio. An imagined cable also needs the target's exact
            // signal. A gate may leave only through a clock output unless the MIDI Range rule
            // applies.
            if ((isMidiRange && j != i) || out.signal != (pitchMatch ? Signal::audio : in.signal)
                || ! signalAccepts (target->kind, cable.to.port, dst->signal, out.signal)
                || (! existing && out.signal != dst->signal)
                || (src->signal == Signal::gate && ! forced && ! isOneOf (out.name, { "CLOCK", "CLK" }))
                || (outSide != 0 && outSide != side))
                continue;

            std::vector<PlannedCable> plan { { cable, i, j, existing } };
            // Gate and velocity follow only if the note output feeds this cable alone. With a
            // second listener, moving them would separate them from that listener's notes.
            if (isMidiRange && forced && existing && srcIsNote && cablesLeaving (patch, cable.from) == 1)
                addMidiRangeCompanions (patch, module, *source, plan);
            if (existing)
                addStereoCompanion (patch, module, *source, *target, cable, i, j, plan);

            // Companions are in the plan by now, so a stereo partner that collides with a used
            // socket rejects this pair and the search goes on to the next.
            if (! planTouchesUsedSockets (patch, module.id, plan) && planValidates (patch, module, plan))
                return plan;
        }
    }
    return {};
}

// Looks first for two neighbours to sit between and only then for a single one. Within each search
// the lowest cost wins, and on a tie the module that comes first in the patch.
std::vector<PlannedCable> planConnectToNeighbours (const Patch& patch, const ModuleRecord& module)
{
    if (! takesPart (module))
        return {};

    const auto m = getModuleRectangle (module);
    // Has to be finite: starting from infinity, an infinite cost would still lose, but the largest
    // float also keeps both searches on one scale.
    auto best = std::numeric_limits<float>::max();
    std::vector<PlannedCable> bestPlan;

    const auto isNeighbour = [&] (const ModuleRecord& other)
    { return other.id != module.id && takesPart (other); };

    // A left neighbour feeding the module and a right one fed by it.
    for (auto& left : patch.modules)
    {
        if (! isNeighbour (left))
            continue;

        const auto l = getModuleRectangle (left);
        // The cost of the left side alone can rule out the whole inner loop, since the right side
        // adds a squared distance and never lowers the total.
        const auto cost1 = l.getCentreX() < m.getCentreX() ? sideCost (m, l, true) : infiniteCost;
        if (! (cost1 < best))
            continue;

        const auto& outputs = getModuleDescriptor (left)->outputs;
        for (auto& right : patch.modules)
        {
            if (&right == &left || ! isNeighbour (right))
                continue;

            // With centres 300 to the left and 400 to the right at equal height, the total is
            // 90000 + 160000 = 250000. Candidates are compared before their ports are tried, which
            // spares the costly trial patches.
            const auto total = cost1 + neighbourCost (m, getModuleRectangle (right));
            if (! (total < best))
                continue;

            const auto& inputs = getModuleDescriptor (right)->inputs;
            bool found = false;
            // Stops both port loops at the first pair that works, as all pairs of the same two
            // modules have the same cost.
            for (size_t o = 0; o < outputs.size() && ! found; ++o)
            {
                for (size_t i = 0; i < inputs.size() && ! found; ++i)
                {
                    if (! isNeighbourInputForPair (right.kind, inputs[i]))
                        continue;

                    // This cable exists only as a question to planInsertIntoCable, hence the false
                    // below: it must not be looked up in the patch, and the right input has to be
                    // free.
                    const CableRecord between { { left.id, (int32_t) o, true },
                                                { right.id, (int32_t) i, false },
                                                false };
                    auto plan = planInsertIntoCable (patch, module, between, false);
                    if (! plan.empty())
                    {
                        bestPlan = std::move (plan);
                        best = total;
                        found = true;
                    }
                }
            }
        }
    }
    // A pair wins even over a single neighbour that is closer. If none was found, best still has
    // its starting value for the search below.
    if (! bestPlan.empty())
        return bestPlan;

    // One neighbour: a source on the left, or a processor on the right of a module without a chain input.
    const auto& inputs = getModuleDescriptor (module)->inputs;
    const auto isAudioChainInput = [&] (const PortSpec& p)
    { return p.signal == Signal::audio && isChainInput (module.kind, p); };
    const bool hasChainInput = std::any_of (inputs.begin(), inputs.end(), isAudioChainInput);

    for (auto& other : patch.modules)
    {
        // Looser than isNeighbour: an external module is not ruled out here, only a bypassed one.
        if (other.id == module.id || other.bypassed)
            continue;

        const auto q = getModuleRectangle (other);
        // Stricter than the test in sideCost, using half the larger height instead of half the
        // sum. Heights of 200 and 100 allow centres 100 apart here, against 150 there.
        if (std::abs (m.getCentreY() - q.getCentreY()) > std::max (m.getHeight(), q.getHeight()) / 2.0f)
            continue;

        // Equal centres count as the right side. A module with an audio chain input is connected
        // only from the left, so that it is not joined to a target while it has no source.
        const bool onLeft = m.getCentreX() > q.getCentreX();
        if (! onLeft && hasChainInput)
            continue;

        const auto cost = sideCost (m, q, onLeft);
        if (! (cost < best))
            continue;

        auto plan = onLeft ? planDirectConnection (patch, other, module, -1)
                           : planDirectConnection (patch, module, other, -1);
        // planDirectConnection checks only that the inputs are free, so the trial on a copy has to
        // happen here.
        if (! plan.empty() && planValidates (patch, module, plan))
        {
            bestPlan = std::move (plan);
            best = cost;
        }
    }
    return bestPlan;
}

// Joins the module's sources straight to its targets, for use when it is taken out. The result
// holds only the cables to add; the module's own cables are left for the caller to remove.
std::vector<CableRecord> planReconnectAroundModule (const Patch& patch, int32_t moduleId)
{
    const auto* module = findModuleById (patch, moduleId);
    if (module == nullptr || module->kind == kind::externalModule)
        return {};

    const bool anyInputName = isStereoMixerKind (module->kind);
    const bool isDelay = module->kind == kind::feedbackDelay;

    // Indexed by stereoSideOfPort: 0 for no side, 1 for left, 2 for right.
    std::array<std::vector<CableRecord>, 3> sources;
    size_t remaining = 0;
    for (auto& cable : patch.cables)
    {
        if (cable.from.moduleId == moduleId)
            continue;
        if (cable.to.moduleId != moduleId)
        {
            // Counts the cables that touch the module at neither end, as these stay and use up
            // part of the cable limit. Cables leaving the module were skipped above.
            ++remaining;
            continue;
        }

        const auto* port = module->getPortSpec (cable.to);
        if (port != nullptr && port->signal == Signal::audio && port->modulatedParameter < 0
            && (anyInputName || isOneOf (port->name, { "IN", "L", "R", "IN L", "IN R" })))
            sources[(size_t) stereoSideOfPort (*port)].push_back (cable);
    }

    // A mono source on the left input also feeds the right outputs.
    if (module->kind != kind::output && sources[2].empty())
        sources[2] = sources[1];

    std::vector<CableRecord> result;
    // Checks the joins made so far as well as the patch, since two outputs of the module that end
    // at the same input would otherwise produce the same cable twice.
    const auto alreadyJoined = [&] (const CableRecord& c)
    {
        const auto sameEnds = [&] (const CableRecord& o) { return o.joinsSameSockets (c); };
        return std::any_of (patch.cables.begin(), patch.cables.end(), sameEnds)
               || std::any_of (result.begin(), result.end(), sameEnds);
    };

    for (auto& out : patch.cables)
    {
        if (out.from.moduleId != moduleId || out.to.moduleId == moduleId)
            continue;

        const auto* sourcePort = module->getPortSpec (out.from);
        const auto* target = findModuleById (patch, out.to.moduleId);
        const auto* targetPort = target != nullptr ? target->getPortSpec (out.to) : nullptr;
        if (sourcePort == nullptr || sourcePort->signal != Signal::audio || targetPort == nullptr)
            continue;
        // A delay is exempt, so its outputs may also be followed to control or modulation inputs.
        // The module's own output must be audio in either case.
        if (! isDelay && (targetPort->signal != Signal::audio || targetPort->modulatedParameter >= 0))
            continue;
        if (! isOneOf (sourcePort->name, { "OUT", "L", "R", "OUT L", "OUT R" }))
            continue;

        // The output's side selects its sources. An output without a side looks only at inputs
        // without one, so a module with L and R inputs and a plain OUT is not bridged.
        const auto& feeding = sources[(size_t) stereoSideOfPort (*sourcePort)];
        if (feeding.empty())
            continue;

        // All sources must share one input. Two used inputs on the same side of a mixer make the
        // output a mix of separate channels, and no join is made for it. The test also ensures
        // that the source module and port exist, which the loop below relies on.
        const auto usableSource = [&] (const CableRecord& n)
        {
            const auto* from = findModuleById (patch, n.from.moduleId);
            const auto* port = from != nullptr ? from->getPortSpec (n.from) : nullptr;
            return n.to == feeding.front().to && port != nullptr
                   && (isDelay || port->signal == Signal::audio);
        };
        if (! std::all_of (feeding.begin(), feeding.end(), usableSource))
            continue;
        for (auto& in : feeding)
        {
            // Every source of the input is joined to this target, so two sources and three targets
            // give up to six cables. The join counts as feedback if either of the cables it
            // replaces did.
            const CableRecord joined { in.from, out.to, in.feedback || out.feedback };
            const auto* from = findModuleById (patch, in.from.moduleId);
            // Relies on the numeric order of the Signal values. It matters only for a delay, since
            // other modules have had their sources limited to audio above.
            if (from->getPortSpec (in.from)->signal > Signal::gate || alreadyJoined (joined))
                continue;
            // All or nothing: if one join would exceed maxCables, the joins already collected are
            // dropped too, so the patch is not left half bridged.
            if (result.size() + remaining >= (size_t) maxCables)
                return {};
            result.push_back (joined);
        }
    }
    return result;
}

// The centres must be strictly in order; modules with equal centres get an infinite cost. The
// distance is then measured from the left module, with the other as its right partner.
float neighbourCost (const juce::Rectangle<float>& left, const juce::Rectangle<float>& right)
{
    if (! (left.getCentreX() < right.getCentreX()))
        return infiniteCost;
    return sideCost (left, right, false);
}
} // namespace nodewharf
