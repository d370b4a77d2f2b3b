/*
 * Compiles a patch into a CompiledGraph: one RuntimeModule record per voice of each module other
 * than text, ordered so that a module follows its sources unless the cable is exempt. Validation
 * and latency planning come first, then placement builds the records and takes over processing
 * state from matching modules of the latest program. The passes after placement work on the
 * finished entries: they resolve exempt sources, mark stereo outputs, allocate delay histories and
 * output columns, and take raw pointers into those arrays for quick reads. A patch that fails
 * validation or cannot be ordered yields null.
 */
#include "engine/graph/GraphCompiler.h"

#include "assets/FactoryWavetables.h"
#include "assets/ScalaTuning.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/PatchValidation.h"
#include "dsp/KindConversions.h"
#include "dsp/Rounding.h"
#include "engine/graph/EngineRoutines.h"
#include "engine/graph/LatencyPlan.h"
#include "engine/kinds/KindSetup.h"
#include "plugin/LinkedEdition.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** One cable as its target module receives it, before the records exist. */
struct IncomingCable
{
    // The source is a position in patch.modules, not an entry index, because it may not have been
    // placed yet. The delay is in samples and already includes the extra sample of a cable in the
    // feedback set.
    int sourcePosition = 0, sourceOutput = 0, targetInput = 0, delay = 0;
    /** Need not come from a module placed earlier. */
    bool orderingExempt = false;
    // Decided by validation, not by the cable's own feedback flag.
    bool inFeedbackSet = false;
    // The patch marks the cable as feedback and at least one end is an audio port; the runtime
    // cable is then clamped.
    bool audioFeedback = false;
};

// Picks how several source voices become one value. Of the three results, only sumOfVoices can get
// a quick path in buildFastPaths.
CableReadMode summedMode (int signalType)
{
    if (signalType == Signal::control)
        return CableReadMode::readerVoice;
    return signalType == Signal::gate ? CableReadMode::loudestVoice : CableReadMode::sumOfVoices;
}

// Ports are visited in ascending order. buildInputLists relies on this, because the last gate port
// it sees sets gateScanEnd.
template <typename Function>
void forEachInputList (RuntimeModule& module, Function&& function)
{
    for (uint64_t port = 0; port < module.inputCount; ++port)
        function ((int) port, inputCableList (module, (int) port));
}

// Builder for a single compile. It keeps references to the patch, the morph and the context, so
// these must outlive run(), and run() moves the graph out. Two kinds of index are in use: a
// position counts modules in the patch, an entry counts voice records in the graph, where the
// voices of one module lie next to each other.
class GraphCompiler
{
public:
    // The count is capped at maxModules because the tables indexed by position are arrays of that
    // size.
    GraphCompiler (const Patch& p, const std::optional<SnapshotMorph>& m, CompileContext& c)
        : patch (p)
        , morph (m)
        , context (c)
        , latest (c.latest)
        , sampleRate (c.sampleRate)
        , moduleCount (std::min ((int) p.modules.size(), maxModules))
    {
    }

    // The order of the steps follows their data. planLatency needs the voice counts and
    // descriptors, collectIncomingCables needs the plan and the id index, and placement needs the
    // collected cables and the matched modules. buildFastPaths comes after analyseStereo and
    // buildOutputColumns because it reads the paired flags and the column pointers they set.
    std::unique_ptr<CompiledGraph> run()
    {
        DelayedCables feedbackSet;
        // Validation also fills feedbackSet, indexed like patch.cables, with the cables that will
        // read their source one sample late.
        if (patchValidationError (patch, feedbackSet).isNotEmpty())
            return nullptr;

        graph = CompiledGraph::create (context.outputBusMask);
        graph->tempo = (double) patch.bpm;
        graph->voices = patch.voices;
        graph->mtsEsp = patch.tuning.mtsEsp;
        graph->mixesMainInput = isEffectEditionLinked();
        // A tuning the reader refuses leaves the equal-tempered table the record was made with.
        buildTuningTable (patch.tuning, graph->pitchTable);
        // Derived from the pitch table, so it has to follow the tuning step.
        fillTuningOffsets (graph->pitchTable, graph->tuningOffsets);

        voiceCounts = computeModuleVoiceCounts (patch);
        indexModules();
        planLatency();
        collectIncomingCables (feedbackSet);
        matchPreviousModules();
        reserveEntries();

        // Past this point every module that runs has its entries and no entry is added, so later
        // passes may keep pointers to records and cable lists.
        if (! placeAllModules())
            return nullptr;

        analyseStereo();
        buildOutputHistories();
        buildAlignmentLines();
        listFeedbackVoices();
        buildOutputColumns();
        buildFastPaths();
        buildModuleIndex();
        setMorphHeader();
        // The graph is a member, so it is not moved implicitly as a local would be.
        return std::move (graph);
    }

private:
    const Patch& patch;
    const std::optional<SnapshotMorph>& morph;
    CompileContext& context;
    const CompiledGraph* latest;
    const double sampleRate;
    const int moduleCount;

    std::unique_ptr<CompiledGraph> graph;
    ModuleVoiceCounts voiceCounts {};
    std::array<const ModuleDescriptor*, maxModules> descriptors {};
    /** (module id, position), sorted by id. */
    std::vector<std::pair<int32_t, int>> positionsById;
    // collectIncomingCables may still lengthen outputDelayLength for feedback cables, so the
    // lengths are final only after that step.
    LatencyPlan plan;
    // Indexed by target position. Cables keep the patch's order here and in the runtime lists
    // built from it.
    std::vector<std::vector<IncomingCable>> incoming;
    // One bit per output read by a cable, kept for the simple and complex oscillators only. A zero
    // for another kind therefore does not mean that its outputs are unread.
    std::array<uint32_t, maxModules> usedOutputs {};
    // Positions with an output that a cable of the feedback set reads; listFeedbackVoices uses it.
    std::bitset<maxModules> feedbackSources;
    // False means that each source stands before its readers, which lets analyseStereo finish in
    // one pass.
    bool anyOrderingExempt = false;
    // Entry of voice 0 by position, -1 until the module is placed. It doubles as the "already
    // placed" mark, and text modules stay at -1.
    std::array<int, maxModules> firstEntry {};
    /** First entry of the same module in the latest program, -1 when none. */
    std::array<int, maxModules> matchedEntry {};
    // Counts modules, not voices, and supplies the slot number of the next one.
    int placedCount = 0;

    // Returns -1 for an id that is not in the patch. Searching for (id, -1) lands on the first
    // pair with that id, because real positions start at 0.
    int positionOf (int32_t id) const
    {
        const auto it =
            std::lower_bound (positionsById.begin(), positionsById.end(), std::make_pair (id, -1));
        return it != positionsById.end() && it->first == id ? it->second : -1;
    }

    // Null when the module has no match or the match had too few voices: with four old voices,
    // asking for voice 4 gives null. A match is recorded only when a latest program exists, so the
    // pointer is not read without one.
    const RuntimeModule* oldEntry (int position, int voice) const
    {
        const auto first = matchedEntry[(size_t) position];
        if (first < 0 || voice >= latest->entries[(size_t) first].voiceCount)
            return nullptr;
        return &latest->entries[(size_t) (first + voice)];
    }

    void indexModules()
    {
        for (int p = 0; p < moduleCount; ++p)
        {
            descriptors[(size_t) p] = getModuleDescriptor (patch.modules[(size_t) p]);
            positionsById.emplace_back (patch.modules[(size_t) p].id, p);
        }
        std::sort (positionsById.begin(), positionsById.end());
        // Zero is a valid entry index, so both tables must be set to -1 before anyone asks whether
        // a module is placed or matched.
        firstEntry.fill (-1);
        matchedEntry.fill (-1);
    }

    void planLatency()
    {
        // The kinds that delay their signal (limiter, pitch shifter) add to the hosted plug-ins' latency.
        graph->hostLatencies = buildLatencyTable (patch);
        // Works on a copy, so that hostLatencies in the graph keeps the plug-ins' share alone
        // while the plan sees the total.
        auto latency = graph->hostLatencies;
        for (int p = 0; p < moduleCount; ++p)
            latency[(size_t) p] += kindLatency (patch.modules[(size_t) p], sampleRate);
        plan = planLatencyCompensation (patch, latency, voiceCounts, context.outputBusMask);
        graph->compensation = plan.status;
    }

    // Groups the patch's cables by target and settles, before any record exists, what depends on
    // both ends: delay, clamping and whether the cable constrains the order.
    void collectIncomingCables (const DelayedCables& feedbackSet)
    {
        incoming.resize ((size_t) moduleCount);
        for (size_t j = 0; j < patch.cables.size(); ++j)
        {
            const auto& cable = patch.cables[j];
            const int source = positionOf (cable.from.moduleId);
            const int target = positionOf (cable.to.moduleId);
            // Cables with an unknown end are dropped, and so are cables into an external module,
            // which therefore has nothing to wait for during placement.
            if (source < 0 || target < 0 || patch.modules[(size_t) target].kind == kind::externalModule)
                continue;

            IncomingCable in;
            in.sourcePosition = source;
            in.sourceOutput = cable.from.port;
            in.targetInput = cable.to.port;
            in.inFeedbackSet = feedbackSet.test (j);
            // A planned delay of 64 samples becomes 65 for a cable in the feedback set, and 0
            // becomes 1, so such a cable reads an earlier sample and not the one being computed.
            in.delay = plan.cableDelay[j] + (in.inFeedbackSet ? 1 : 0);
            if (in.inFeedbackSet && in.sourceOutput >= 0 && in.sourceOutput < latencyPlanOutputs)
            {
                // The source's history must reach back as far as its longest reader. If the plan
                // needed none and a feedback cable reads one sample late, the length rises from 0
                // to 1 and buildOutputHistories makes a line for that output.
                auto& length = plan.outputDelayLength[(size_t) source][(size_t) in.sourceOutput];
                length = std::max (length, in.delay);
            }

            const auto& sourceKind = patch.modules[(size_t) source].kind;
            const auto& targetKind = patch.modules[(size_t) target].kind;
            const bool sourceAudio =
                descriptors[(size_t) source]->outputs[(size_t) in.sourceOutput].signal == Signal::audio;
            const bool targetAudio =
                descriptors[(size_t) target]->inputs[(size_t) in.targetInput].signal == Signal::audio;
            // Follows the cable's own flag, which is separate from the feedback set. A flagged
            // cable with no audio port at either end is not clamped.
            in.audioFeedback = cable.feedback && (sourceAudio || targetAudio);
            // A cable of the feedback set reads the past, and an input named by
            // isFeedbackDelayInput is exempt too, so neither has to wait for its source to be
            // placed.
            in.orderingExempt = in.inFeedbackSet || isFeedbackDelayInput (targetKind, in.targetInput);
            anyOrderingExempt = anyOrderingExempt || in.orderingExempt;
            if (in.inFeedbackSet)
                feedbackSources.set ((size_t) source);
            // Output 3 sets bit 3, which adds 8 to the mask. The remainder keeps the shift within
            // the 32 bits.
            if (sourceKind == kind::simpleOscillator || sourceKind == kind::complexOscillator)
                usedOutputs[(size_t) source] |= 1u << (in.sourceOutput % 32);
            incoming[(size_t) target].push_back (in);
        }
    }

    // Finds each module's counterpart in the latest program by id and instance token. A module
    // with a known id but another token gets no match and starts with new state.
    void matchPreviousModules()
    {
        if (latest == nullptr)
            return;
        for (int p = 0; p < moduleCount; ++p)
        {
            const auto& module = patch.modules[(size_t) p];
            const auto& index = latest->moduleIndex;
            // The binary search works because buildModuleIndex sorted the latest program's index
            // by module id. Its elements are entry indices, so the comparison looks the id up in
            // the record.
            const auto it = std::lower_bound (index.begin(), index.end(), module.id,
                                              [this] (int64_t entry, int32_t id)
                                              { return latest->entries[(size_t) entry].moduleId < id; });
            if (it != index.end())
            {
                const auto& old = latest->entries[(size_t) *it];
                if (old.moduleId == module.id && old.instanceToken == module.instanceToken)
                    matchedEntry[(size_t) p] = (int) *it;
            }
        }
    }

    // Counts voices, not modules: a module with eight voices and one with a single voice reserve
    // nine records. Appending them then causes no reallocation.
    void reserveEntries()
    {
        size_t total = 0;
        for (int p = 0; p < moduleCount; ++p)
            if (patch.modules[(size_t) p].kind != kind::text)
                total += (size_t) voiceCounts[(size_t) p];
        graph->entries.reserve (total);
    }

    // A module without incoming cables, or with exempt ones only, is ready at once.
    bool isReady (int p) const
    {
        for (const auto& in : incoming[(size_t) p])
            if (! in.orderingExempt && firstEntry[(size_t) in.sourcePosition] < 0)
                return false;
        return true;
    }

    // Sweeps the positions until everything is placed. Cables 0 to 1 to 2 need one sweep, because
    // a module placed in a sweep counts at once for those after it. Cables 2 to 1 to 0 need three
    // sweeps, one for each module.
    bool placeAllModules()
    {
        int runnable = 0;
        for (int p = 0; p < moduleCount; ++p)
            runnable += patch.modules[(size_t) p].kind != kind::text ? 1 : 0;

        while (placedCount < runnable)
        {
            bool progress = false;
            for (int p = 0; p < moduleCount; ++p)
            {
                if (patch.modules[(size_t) p].kind == kind::text || firstEntry[(size_t) p] >= 0
                    || ! isReady (p))
                    continue;
                placeModule (p);
                progress = true;
            }
            // A sweep without progress means that the remaining modules wait for sources that will
            // not be placed, for instance each other. Another sweep would find the same, so the
            // compile fails here and does not loop forever.
            if (! progress)
                return false;
        }
        return true;
    }

    // Fills one record as a template, which appendVoice then adjusts and copies for each voice.
    // Whatever all voices share has to be set before that loop, since later changes to the
    // template do not reach the copies.
    void placeModule (int p)
    {
        const auto& record = patch.modules[(size_t) p];
        const auto& descriptor = *descriptors[(size_t) p];
        const auto* old = oldEntry (p, 0);

        RuntimeModule module;
        module.moduleId = record.id;
        module.slot = placedCount;
        module.instanceToken = record.instanceToken;
        module.voiceCount = voiceCounts[(size_t) p];
        // The next free index. With 5 entries present and four voices to come, the module takes
        // entries 5 to 8.
        module.firstRecordIndex = (int32_t) graph->entries.size();
        module.kind = record.kind;
        module.bypassed = record.bypassed;
        // Only the starting point: analyseStereo later spreads the flag to the modules fed by an
        // arpeggiator.
        module.arpeggiatorChain = record.kind == kind::arpeggiator;
        module.submixes = record.submixes;
        module.sampleData = record.sample;
        module.filteredPlayback = record.filteredPlayback;
        // A path without loaded data counts as missing, whereas a module with no path simply has
        // no sample.
        module.sampleMissing = record.sample == nullptr && record.samplePath.isNotEmpty();
        if (usesWavetableKind (record.kind))
            module.wavetable = getFactoryWavetable (record.wavetable, record.builtinWavetable);
        module.padCount = record.getPadCount();
        module.inputCount = descriptor.inputs.size();
        module.outputCount = descriptor.outputs.size();
        // Lists for the ports past the in-place ones must exist before buildInputLists adds cables
        // to them.
        if (module.inputCount > (uint64_t) inPlaceInputCount)
            module.overflowInputs.resize ((size_t) module.inputCount - inPlaceInputCount);
        module.fixedPairedOutputs = fixedPairedOutputMask (descriptor);
        // Both start from the patch's values. A running morph moves values on the audio thread,
        // while targetValues keeps what the patch says. setMorphMask compares the targets, so they
        // must be set first.
        module.targetValues = record.values;
        module.values = record.values;
        setMorphMask (module, old);

        // Collected from the incoming cables because the kind settings need to know which inputs
        // are patched before the cable lists are built.
        PatchedInputs patched (descriptor.inputs.size(), false);
        for (const auto& in : incoming[(size_t) p])
            if (in.targetInput >= 0 && (size_t) in.targetInput < patched.size())
                patched[(size_t) in.targetInput] = true;
        module.phaseModInput = phaseModInputIndexForKind (record.kind);
        module.phaseModPatched = module.phaseModInput >= 0 && patched[(size_t) module.phaseModInput];
        applyKindSettings (module, { record, patched, usedOutputs[(size_t) p], old, *graph, sampleRate });
        module.updateForSampleRate (sampleRate, (double) patch.bpm);

        buildInputLists (module, p, descriptor);
        for (int v = 0; v < module.voiceCount; ++v)
            appendVoice (module, p, v);

        // A module with several voices adds nothing to the channel masks.
        if ((record.kind == kind::midi || record.kind == kind::mpeControls) && module.voiceCount == 1)
            addChannelMask (module);
        if (isPatternSequencerKind (record.kind))
            graph->sequencerEntries.push_back (module.firstRecordIndex);
        // From here on isReady lets the modules that read this one through, and buildInputLists
        // can resolve it as a source.
        firstEntry[(size_t) p] = module.firstRecordIndex;
        ++placedCount;
    }

    // With a new morph, the mask comes from that morph alone, and a module it does not name keeps
    // an empty one. Without one, the old record's mask is carried over, so that an edit made
    // during a morph does not take the untouched parameters out of it.
    void setMorphMask (RuntimeModule& module, const RuntimeModule* old) const
    {
        if (morph.has_value())
        {
            const auto it = morph->morphMasks.find (module.moduleId);
            if (it != morph->morphMasks.end())
                module.morphMask = it->second;
            return;
        }
        if (old == nullptr || old->kind != module.kind || old->morphMask.none())
            return;
        module.morphMask = old->morphMask;
        // A parameter whose target was edited leaves the mask. If the old mask holds values 3 and
        // 7 and the edit changed 7, only 3 stays.
        for (int i = 0; i < maxParameterValues; ++i)
            if (module.targetValues[(size_t) i] != old->targetValues[(size_t) i])
                module.morphMask.reset ((size_t) i);
    }

    // Turns the collected cables into runtime cables on the template. Read modes and gate states
    // differ by voice and are set later, in appendVoice.
    void buildInputLists (RuntimeModule& module, int p, const ModuleDescriptor& descriptor)
    {
        for (const auto& in : incoming[(size_t) p])
        {
            const auto& source = patch.modules[(size_t) in.sourcePosition];
            RuntimeCable cable;
            // An exempt source may not be placed yet, so its index stays at -1 until analyseStereo
            // fills it in.
            cable.sourceRecordIndex = in.orderingExempt ? -1 : firstEntry[(size_t) in.sourcePosition];
            cable.sourcePort = in.sourceOutput;
            cable.sourceVoiceCount = voiceCounts[(size_t) in.sourcePosition];
            cable.sourceModuleId = source.id;
            cable.sourcePortByte = (uint8_t) in.sourceOutput;
            cable.sourceVoiceByte = (uint8_t) cable.sourceVoiceCount;
            cable.sourceInstanceToken = source.instanceToken;
            cable.alignmentDelay = in.delay;
            cable.feedback = in.inFeedbackSet;
            cable.clampToUnit = in.audioFeedback;
            // The type matters when voices are combined, because summedMode chooses by it.
            // Normally the input decides; for inputs where takesSourceSignal holds, the source's
            // output does.
            cable.signalType =
                takesSourceSignal (module.kind, in.targetInput)
                    ? descriptors[(size_t) in.sourcePosition]->outputs[(size_t) in.sourceOutput].signal
                    : descriptor.inputs[(size_t) in.targetInput].signal;
            // The test below uses one port number for both LFO kinds, which is right only while
            // their mix outputs share it.
            static_assert ((int) advancedLfoModule::mix == lfoModule::mix);
            cable.switchClockFromLfo = module.kind == kind::sequentialSwitch
                                       && in.targetInput == sequentialSwitchModule::select
                                       && in.sourceOutput == lfoModule::mix
                                       && (source.kind == kind::lfo || source.kind == kind::advancedLfo);

            auto& list = inputCableList (module, in.targetInput);
            // Ports from cabledInputBits up have no bit in this mask, so a clear mask does not
            // prove that they are unpatched.
            if (in.targetInput < cabledInputBits)
                module.cabledInputs |= uint64_t { 1 } << in.targetInput;
            list.maxSourceVoices = std::max (list.maxSourceVoices, cable.sourceVoiceCount);
            list.cables.push_back (std::move (cable));
        }

        // Runs once all cables are in, since a gate input counts only when something is plugged
        // into it. gateScanEnd is one past the highest such port: cabled gates at ports 1 and 4
        // give 5.
        forEachInputList (module,
                          [&] (int port, const CableList& list)
                          {
                              if (port < maxGateInputs && ! list.cables.empty()
                                  && descriptor.inputs[(size_t) port].signal == Signal::gate)
                              {
                                  module.gateInputs.set ((size_t) port);
                                  module.gateScanEnd = (uint64_t) port + 1;
                              }
                          });
    }

    // Depends on gateInputs, so it follows buildInputLists. It overwrites the template's modes for
    // the voice about to be copied.
    void setReadModes (RuntimeModule& module, int voice) const
    {
        forEachInputList (
            module,
            [&] (int port, CableList& list)
            {
                const bool gate = port < maxGateInputs && module.gateInputs.test ((size_t) port);
                for (auto& cable : list.cables)
                {
                    // Several source voices are combined when the reader has a single voice. The
                    // random input of the pattern builder combines them whatever its own voice
                    // count.
                    const bool combine =
                        cable.sourceVoiceCount >= 2
                        && (module.voiceCount == 1
                            || (module.kind == kind::patternBuilder && port == patternBuilderModule::random));
                    // Between modules with several voices, voice 3 reads voice 3. A combined cable
                    // or a source with one voice uses 0.
                    cable.fixedVoice = combine || cable.sourceVoiceCount < 2 ? 0 : voice;
                    if (gate)
                        cable.readMode =
                            combine ? CableReadMode::gateOfAnyVoice : CableReadMode::gateOfFixedVoice;
                    else
                        cable.readMode = combine ? summedMode (cable.signalType) : CableReadMode::fixedVoice;
                }
            });
    }

    /** Whether voice `voice` may keep the processing state of `old`, the same voice of the matched module. */
    bool processingUnchanged (const RuntimeModule& module, const RuntimeModule& old, int voice) const
    {
        // Voice 0 of an arpeggiator is let off the voice count rule. Going from four to eight
        // voices can keep its state, while the other voices get new ones.
        const bool arpeggiatorVoiceZero = module.kind == kind::arpeggiator && voice == 0;
        // A module with several voices also needs the patch's voice setting to be unchanged, even
        // when its own count is the same.
        const bool voicesKept =
            old.voiceCount == module.voiceCount && (module.voiceCount == 1 || latest->voices == patch.voices);
        if (old.kind != module.kind || old.bypassed != module.bypassed
            || old.hostedPlugin != module.hostedPlugin || old.sampleData != module.sampleData
            || old.sampleMissing != module.sampleMissing || ! (arpeggiatorVoiceZero || voicesKept))
            return false;

        // Reached only when kind, bypass, plug-in and sample agree, so the check by kind may take
        // those for granted.
        return keepsProcessingState (module, old);
    }

    std::shared_ptr<GraphEngine::Runtime> makeProcessingState (const RuntimeModule& module, int voice)
    {
        auto state = std::make_shared<GraphEngine::Runtime>();
        // Ramps last 5 ms: 240 samples at 48 kHz, and 220.5 rounded down to 220 at 44.1 kHz.
        for (auto& ramp : state->fadeRamps)
            ramp.reset ((int) std::floor (0.005 * sampleRate));
        // The counter lives in the context, so numbering goes on from one compile to the next. A
        // state taken over from the latest program keeps its number.
        state->creationSerial = context.stateSerialCounter++;
        state->kind = module.kind;
        state->sampleRate = sampleRate;
        state->render.rampLength = (int32_t) std::floor (0.005 * sampleRate);
        state->faultsInMemory = context.faultsInMemory;
        setUpProcessingState (*state, module, sampleRate);
        // Mixes the module id and voice number into the seed the state already has. Voice 0 adds
        // only the id, because its product is 0; for higher voices the unsigned product wraps
        // within 32 bits.
        state->voiceSeed ^= (uint32_t) module.moduleId ^ ((uint32_t) voice * 0x9E3779B9u);
        return state;
    }

    // A kept button is the same object in both programs, so waiting presses and a held gate
    // survive the recompile. A button whose mode changed is replaced and starts with no presses
    // and its gate open.
    void setGateButtons (RuntimeModule& module, const RuntimeModule* old) const
    {
        // Rounded to nearest, unlike the fades: 220.5 samples at 44.1 kHz give 221. The lower
        // bound of 1 keeps the hold from vanishing at very low rates.
        const auto holdLength = std::max (1, (int) std::lround (0.005 * sampleRate));
        for (int b = 0; b < maxGateButtons; ++b)
        {
            auto& button = module.gateButtons[(size_t) b];
            // Slots from padCount up stay null, and setVoicePadGate checks for null before it
            // posts.
            button = nullptr;
            if (b >= module.padCount)
                continue;
            const auto mode =
                roundHalfEvenInRange (module.values[(size_t) gateButtonsModule::modeParam (b)], 0, 2);
            if (old != nullptr && old->gateButtons[(size_t) b] != nullptr
                && old->gateButtons[(size_t) b]->mode == mode)
            {
                button = old->gateButtons[(size_t) b];
                continue;
            }
            button = std::make_shared<GateButton>();
            button->mode = mode;
            button->holdLength = holdLength;
        }
    }

    // Gives each cable into a gate input its detector state. When the voice keeps its processing
    // state, the state of the equivalent old cable is shared, so a gate that is already high is
    // not taken for a new one.
    void setGateStates (RuntimeModule& module, const RuntimeModule* sharedFrom) const
    {
        forEachInputList (module,
                          [&] (int port, CableList& list)
                          {
                              if (port >= maxGateInputs || ! module.gateInputs.test ((size_t) port))
                                  return;
                              for (auto& cable : list.cables)
                              {
                                  // The template still holds the previous voice's pointer. Without
                                  // this reset the null test below would fail and the voices would
                                  // share one gate state.
                                  cable.gateState = nullptr;
                                  // The old record may have fewer inputs than this one, so the
                                  // port is checked before its list is fetched.
                                  if (sharedFrom != nullptr && (uint64_t) port < sharedFrom->inputCount)
                                      for (const auto& previous : inputCableList (*sharedFrom, port).cables)
                                          if (previous.gateState != nullptr
                                              && previous.sourceModuleId == cable.sourceModuleId
                                              && previous.sourcePort == cable.sourcePort
                                              && previous.sourceVoiceCount == cable.sourceVoiceCount
                                              && previous.sourceInstanceToken == cable.sourceInstanceToken)
                                          {
                                              cable.gateState = previous.gateState;
                                              break;
                                          }
                                  if (cable.gateState == nullptr)
                                      cable.gateState = std::make_shared<GraphEngine::Runtime::GateInput>();
                              }
                          });
    }

    // Completes the template for one voice and stores a copy. Everything that differs between
    // voices is written anew on each call, because the next voice starts from what this one left
    // behind.
    void appendVoice (RuntimeModule& module, int p, int voice)
    {
        module.voiceIndex = voice;
        setReadModes (module, voice);

        const auto* old = oldEntry (p, voice);
        const bool unchanged = old != nullptr && processingUnchanged (module, *old, voice);
        // Gate buttons need an equal pad count to share the processing state, but not to keep the
        // buttons. Going from four to six pads makes a new state, yet the four old buttons can
        // stay if their modes did not change.
        const bool shareState =
            unchanged && (module.kind != kind::gateButtons || old->padCount == module.padCount);

        if (module.kind == kind::gateButtons)
            setGateButtons (module, unchanged ? old : nullptr);

        module.processingState = shareState ? old->processingState : makeProcessingState (module, voice);
        setGateStates (module, shareState ? old : nullptr);
        graph->entries.push_back (module);
    }

    // Channel 0 stands for all sixteen and gives 0xFFFF; channel 10 gives 1 << 9, which is 512. A
    // channel outside 0..16 adds nothing. Modules of the same key priority share one mask.
    void addChannelMask (const RuntimeModule& module)
    {
        const auto channel = module.notes.midiChannel;
        if (channel < 0 || channel > 16)
            return;
        const int32_t mask = channel == 0 ? 0xFFFF : 1 << (channel - 1);
        graph->channelMasks[(size_t) std::clamp (module.notes.midiKeyPriority, 0, 2)] |= mask;
    }

    // Finds which outputs carry a stereo pair and which records lie downstream of an arpeggiator.
    // Both facts travel along the cables, so a record's result depends on those of its sources.
    void analyseStereo()
    {
        for (auto& entry : graph->entries)
        {
            const auto k = entry.kind;
            // The note modules' note input comes first.
            static_assert ((int) midiRangeModule::note == quantizerModule::input
                           && (int) midiTransposeModule::note == quantizerModule::input);
            const bool passesInput =
                (k == kind::quantizer || k == kind::midiRange || k == kind::midiTranspose)
                && ! entry.inputs[quantizerModule::input].cables.empty();
            // A bypassed note module that has an input cable loses its fixed pairs, so that
            // stereoOutputMask alone decides from what comes in. A quantizer with an input mode
            // above 0.5 loses them even without a cable.
            if (entry.bypassed
                && (passesInput || (k == kind::quantizer && entry.values[quantizerModule::inputMode] > 0.5f)))
                entry.fixedPairedOutputs = 0;
        }

        bool changed = true;
        while (changed)
        {
            changed = false;
            for (auto& entry : graph->entries)
            {
                uint64_t pairedInputs = 0;
                bool chain = entry.arpeggiatorChain;
                forEachInputList (entry,
                                  [&] (int port, CableList& list)
                                  {
                                      for (auto& cable : list.cables)
                                      {
                                          // All modules are placed now, so the sources left at -1
                                          // can be looked up. The first pass settles them, and the
                                          // later passes and steps use the stored index.
                                          if (cable.sourceRecordIndex < 0)
                                              cable.sourceRecordIndex =
                                                  firstEntry[(size_t) positionOf (cable.sourceModuleId)];
                                          const auto& source =
                                              graph->entries[(size_t) cable.sourceRecordIndex];
                                          // For a source further down the list this is still the
                                          // result of the previous pass, which is why exempt
                                          // cables call for repetition.
                                          cable.sourcePaired =
                                              ((source.stereoCandidateOutputs >> cable.sourcePort) & 1u) != 0;
                                          // Only in-place inputs take part in the pair mask; a
                                          // paired cable into an overflow input still has its own
                                          // flag set.
                                          if (cable.sourcePaired && port < inPlaceInputCount)
                                              pairedInputs |= 1ull << port;
                                          chain = chain || source.arpeggiatorChain;
                                      }
                                  });
                const auto outputs =
                    RuntimeModule::stereoOutputMask (entry, pairedInputs) | entry.fixedPairedOutputs;
                if (outputs != entry.stereoCandidateOutputs || chain != entry.arpeggiatorChain)
                    changed = true;
                entry.stereoCandidateOutputs = outputs;
                entry.arpeggiatorChain = chain;
            }
            // Without exempt cables the sources stand before their readers, so one pass sees final
            // values and a second would change nothing.
            changed = changed && anyOrderingExempt;
        }
    }

    // Gives a delay line to each output that a cable reads late, one for each voice. It uses the
    // lengths as collectIncomingCables left them.
    void buildOutputHistories()
    {
        for (int p = 0; p < moduleCount; ++p)
        {
            const auto first = firstEntry[(size_t) p];
            if (first < 0)
                continue;
            const auto voices = graph->entries[(size_t) first].voiceCount;
            for (int o = 0; o < latencyPlanOutputs; ++o)
            {
                const auto length = plan.outputDelayLength[(size_t) p][(size_t) o];
                if (length <= 0)
                    continue;
                for (int v = 0; v < voices; ++v)
                {
                    auto& entry = graph->entries[(size_t) (first + v)];
                    const auto* old = oldEntry (p, v);
                    // A line is taken over with its past samples only if kind, voice count and
                    // length agree. A change from 64 to 65 samples starts a new one.
                    const bool reusable = old != nullptr && old->kind == entry.kind
                                          && old->voiceCount == entry.voiceCount
                                          && old->outputAlignmentDelays[(size_t) o] != nullptr
                                          && old->outputAlignmentDelays[(size_t) o]->length() == length;
                    entry.outputAlignmentDelays[(size_t) o] =
                        reusable ? old->outputAlignmentDelays[(size_t) o]
                                 : std::make_shared<HostAlignmentDelay<CableSample>> (length);
                    graph->historyList.push_back ({ first + v, o });
                }
            }
        }
        // In evaluation order, so that the histories of a run of records lie together for the renderer.
        std::stable_sort (graph->historyList.begin(), graph->historyList.end(),
                          [] (const HistoryRef& a, const HistoryRef& b) { return a.entry < b.entry; });
    }

    // Makes one line per main input channel, as long as the rack's latency, when the graph mixes
    // the main input. An old line of equal length is kept with its contents, so the delayed input
    // runs on through a recompile.
    void buildAlignmentLines()
    {
        const auto rackLatency = graph->compensation.latency;
        if (! graph->mixesMainInput || rackLatency <= 0)
            return;
        for (size_t channel = 0; channel < graph->alignmentDelays.size(); ++channel)
        {
            const auto* previous = latest != nullptr ? latest->alignmentDelays[channel].get() : nullptr;
            graph->alignmentDelays[channel] = previous != nullptr && previous->length() == rackLatency
                                                  ? latest->alignmentDelays[channel]
                                                  : std::make_shared<HostAlignmentDelay<float>> (rackLatency);
        }
    }

    // Lists the voices of feedback sources that have at least two. It must follow analyseStereo,
    // because voices downstream of an arpeggiator are left out and the flag is complete only then.
    void listFeedbackVoices()
    {
        for (int p = 0; p < moduleCount; ++p)
        {
            const auto first = firstEntry[(size_t) p];
            if (first < 0 || ! feedbackSources.test ((size_t) p)
                || graph->entries[(size_t) first].voiceCount < 2)
                continue;
            for (int v = 0; v < graph->entries[(size_t) first].voiceCount; ++v)
                if (! graph->entries[(size_t) (first + v)].arpeggiatorChain)
                    graph->voiceList.push_back (first + v);
        }
    }

    // Needs a resolved sourceRecordIndex, so it may be called only after analyseStereo. For a
    // combined cable, fixedVoice is 0 and the result is the source's first voice.
    const RuntimeModule& sourceVoice (const RuntimeCable& cable) const
    {
        return graph->entries[(size_t) (cable.sourceRecordIndex + cable.fixedVoice)];
    }

    // The list must not be empty. The trigger keeps raw pointers to the list, the gate state and
    // perhaps the source record, which hold because entries and cables stay in place after
    // placement.
    void addSnapshotTrigger (RuntimeModule& entry, int port, const CableList& list)
    {
        const auto& cable = list.cables.front();
        SnapshotTriggerEntry trigger;
        trigger.list = &list;
        // Only a lone cable without delay or feedback names its source record directly; in other
        // cases the list is what the trigger offers.
        if (list.cables.size() == 1 && cable.alignmentDelay == 0 && ! cable.feedback)
            trigger.source = &sourceVoice (cable);
        trigger.gateState = cable.gateState.get();
        trigger.sourcePort = cable.sourcePort;
        trigger.fixedVoice = cable.fixedVoice;
        trigger.voicesToScan = cable.readMode == CableReadMode::gateOfAnyVoice ? cable.sourceVoiceCount : 1;
        // SELECT sits between the fourth and the fifth trigger.
        trigger.snapshotIndex = port < snapshotSwitchModule::select ? port : port - 1;
        entry.snapshotTriggerInputs.push_back (trigger);
    }

    /** Gives every output that a cable reads, in every voice of its source, a column in the output arena. */
    void buildOutputColumns()
    {
        // One bit per output port for each entry. This pass counts the distinct bits, so two
        // cables from one output need one column, while a single cable from a source with four
        // voices needs four.
        std::vector<uint64_t> readPorts (graph->entries.size());
        size_t columns = 0;
        for (auto& entry : graph->entries)
            forEachInputList (entry,
                              [&] (int, CableList& list)
                              {
                                  for (const auto& cable : list.cables)
                                  {
                                      if (cable.sourceRecordIndex < 0)
                                          continue;
                                      for (int v = 0; v < cable.sourceVoiceCount; ++v)
                                      {
                                          auto& ports = readPorts[(size_t) (cable.sourceRecordIndex + v)];
                                          const auto bit = 1ull << cable.sourcePort;
                                          columns += (ports & bit) == 0 ? 1 : 0;
                                          ports |= bit;
                                      }
                                  }
                              });

        // The arena gets its full size before any pointer into it is handed out, because growing
        // it later would move the columns.
        graph->outputArena.assign (columns, OutputColumn {});
        auto* next = graph->outputArena.data();
        for (size_t e = 0; e < graph->entries.size(); ++e)
        {
            auto& entry = graph->entries[e];
            for (int port = 0; port < maxModuleOutputs; ++port)
                if (((readPorts[e] >> port) & 1u) != 0)
                {
                    entry.outputColumns[(size_t) port] = next;
                    // Lists the ports that have a column in ascending order, so a reader can visit
                    // them without testing all outputs.
                    entry.columnPorts[(size_t) entry.columnCount++] = (uint8_t) port;
                    ++next;
                }
        }
    }

    /** What a plain cable's direct pointer points at: its source output's column. */
    const OutputColumn* directColumn (const RuntimeCable& cable) const
    {
        // Needs buildOutputColumns to have run. Any output that a cable reads then has a column,
        // so the pointer is not null for a cable from these lists.
        return sourceVoice (cable).outputColumns[(size_t) cable.sourcePort];
    }

    // Tries the quick reads in turn: a paired source, a gate of one voice, a sum of voices, then
    // plain mono cables. The first that fits ends the search, and an input that fits none is left
    // with its cable list alone.
    void buildFastPaths()
    {
        for (auto& entry : graph->entries)
        {
            forEachInputList (
                entry,
                [&] (int port, CableList& list)
                {
                    if (list.cables.empty())
                        return;
                    // All inputs of a snapshot switch other than SELECT are triggers and get a
                    // trigger record here; SELECT goes on to the ordinary paths.
                    if (entry.kind == kind::snapshotSwitch && port != snapshotSwitchModule::select)
                    {
                        addSnapshotTrigger (entry, port, list);
                        return;
                    }

                    const auto plain = [] (const RuntimeCable& c)
                    { return c.readMode == CableReadMode::fixedVoice && c.alignmentDelay == 0; };
                    // Direct reads carry one float: a single paired source is read from its column (the
                    // voice a note reader takes too).
                    const auto& first = list.cables.front();
                    // For voice 2 reading a source with four voices, the smaller of 3 and 2 is 2,
                    // so the cable's fixedVoice must be 2 as well.
                    if (list.cables.size() == 1 && plain (first) && first.sourcePaired && ! first.feedback
                        && first.fixedVoice == std::min (first.sourceVoiceCount - 1, entry.voiceIndex))
                    {
                        list.directPair = directColumn (first);
                        return;
                    }
                    if (list.cables.size() == 1 && first.readMode == CableReadMode::gateOfFixedVoice
                        && first.alignmentDelay == 0 && ! first.sourcePaired && ! first.feedback
                        && first.gateState != nullptr)
                    {
                        list.direct = directColumn (first);
                        // A raw pointer is enough here, because the cable in the same list holds
                        // the shared one.
                        list.directGate = first.gateState.get();
                        list.directGateVoice = first.fixedVoice;
                        return;
                    }
                    // The pointers are kept for the program's life, so the store never grows: every
                    // list takes at most one pointer per cable and destination voice, or one per source
                    // voice for a cable into a single voice (and one that would not fit goes without).
                    const auto startPointers = [&]
                    {
                        // Reserved once, at the first need: 10 cables and 8 voices make room for
                        // 80 pointers. Later calls only report where the next run starts.
                        if (graph->slotPointers.capacity() == 0)
                            graph->slotPointers.reserve (patch.cables.size() * (size_t) patch.voices);
                        return graph->slotPointers.size();
                    };
                    // The room for all source voices is checked before the first push. If it is
                    // short, the test for plain cables below fails as well, because the read mode
                    // is sumOfVoices, and the input goes without a quick path.
                    if (list.cables.size() == 1 && entry.voiceCount == 1
                        && first.readMode == CableReadMode::sumOfVoices && first.alignmentDelay == 0
                        && ! first.sourcePaired && ! first.feedback
                        && startPointers() + (size_t) first.sourceVoiceCount
                               <= graph->slotPointers.capacity())
                    {
                        const auto start = graph->slotPointers.size();
                        for (int v = 0; v < first.sourceVoiceCount; ++v)
                            graph->slotPointers.push_back (
                                graph->entries[(size_t) (first.sourceRecordIndex + v)]
                                    .outputColumns[(size_t) first.sourcePort]);
                        list.summedColumns = graph->slotPointers.data() + start;
                        list.summedCount = first.sourceVoiceCount;
                        return;
                    }
                    // One delayed, combined, paired or gate cable rules the quick path out for the
                    // whole input. Cables of the feedback set fail too, as their delay is at least
                    // 1.
                    if (! std::all_of (list.cables.begin(), list.cables.end(),
                                       [&] (const RuntimeCable& c) { return plain (c) && ! c.sourcePaired; }))
                        return;

                    list.directCount = (int32_t) list.cables.size();
                    // A single cable needs no run in the pointer store, since its column can be
                    // named directly.
                    if (list.directCount == 1)
                    {
                        list.direct = directColumn (first);
                        return;
                    }
                    const auto start = startPointers();
                    for (const auto& cable : list.cables)
                        graph->slotPointers.push_back (directColumn (cable));
                    list.directList = graph->slotPointers.data() + start;
                });
        }
    }

    // Holds the first entry of each placed module, sorted by module id. The next compile searches
    // it in matchPreviousModules, so the order has to be kept. Text modules have no entry and do
    // not appear.
    void buildModuleIndex()
    {
        for (int p = 0; p < moduleCount; ++p)
            if (firstEntry[(size_t) p] >= 0)
                graph->moduleIndex.push_back (firstEntry[(size_t) p]);
        std::sort (graph->moduleIndex.begin(), graph->moduleIndex.end(),
                   [this] (int64_t a, int64_t b)
                   { return graph->entries[(size_t) a].moduleId < graph->entries[(size_t) b].moduleId; });
        graph->moduleCount = placedCount;
    }

    // A new morph gets the next serial. Without one, the latest program's header is carried over
    // with its serial, so the recompile does not look like the start of another morph.
    void setMorphHeader()
    {
        if (morph.has_value())
        {
            // Incremented before use: a counter at 4 gives this morph 5.
            graph->morphSerial = ++context.morphCounter;
            graph->documentMorphSerial = morph->serial;
            graph->morphTime = morph->morphTimeMs;
            graph->morphModuleId = morph->switchModuleId;
            graph->morphModuleToken = morph->switchToken;
            graph->morphFromSnapshot = morph->fromSlot;
            graph->morphToSnapshot = morph->toSlot;
        }
        else if (latest != nullptr)
        {
            graph->morphSerial = latest->morphSerial;
            graph->documentMorphSerial = latest->documentMorphSerial;
            graph->morphTime = latest->morphTime;
            graph->morphModuleId = latest->morphModuleId;
            graph->morphModuleToken = latest->morphModuleToken;
            graph->morphFromSnapshot = latest->morphFromSnapshot;
            graph->morphToSnapshot = latest->morphToSnapshot;
        }

        // If the switch that drives the morph is still in the patch with the same token, its
        // present morph time replaces the stored one. An edit of that value therefore also reaches
        // a morph taken over from the latest program.
        const auto driver = positionOf (graph->morphModuleId);
        if (driver >= 0)
        {
            const auto& module = patch.modules[(size_t) driver];
            if (module.kind == kind::snapshotSwitch && module.instanceToken == graph->morphModuleToken)
                graph->morphTime = module.values[snapshotSwitchModule::morphTime];
        }
    }
};
} // namespace

// The compiler object lasts only for this call, so the references it holds need to stay valid no
// longer. The context's serial counters are advanced on the way, and a null result is handed to
// the caller.
std::unique_ptr<CompiledGraph> buildCompiledGraph (const Patch& patch,
                                                   const std::optional<SnapshotMorph>& morph,
                                                   CompileContext& context)
{
    return GraphCompiler (patch, morph, context).run();
}
} // namespace nodewharf
