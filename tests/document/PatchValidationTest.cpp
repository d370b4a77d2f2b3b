/*
 * Builds small variations of a default instrument patch and compares what the validator reports
 * with a fixed expectation, one table row at a time. The first test checks the message, including
 * which one wins when a patch has two faults. The second checks the two extra results of the same
 * call, the sample-delay flag and the set of delayed cables, and compares them with a second entry
 * point. The third checks an external module's state on its own, without a patch. Every loop pass
 * starts from a new patch or state, so rows never influence one another and can be reordered
 * freely.
 */
#include "document/PatchValidation.h"

#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchTestHelpers.h"
#include "document/PerformanceElements.h"
#include "hosting/HostedPlugin.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

namespace
{
// Ordered comparisons with NaN are false, so a check written as `v < low || v > high` would let it
// pass; the rows that expect a refusal guard against that. Other rows plant it in a field that
// must be ignored, where reading the field at all would show up as a failure.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The default instrument patch, by index: 0 MIDI input (id 1), 1 oscillator (2), 2 filter (3), 3 VCA (4),
// 4 LFO (5), 5 envelope (6), 6 echo (7), 7 output (8).
enum Index
{
    // These are positions in `patch.modules`, while cables, groups, macro targets and meter
    // sources take ids, which are one higher. The filter is `modules[filter]`, index 2, but 3 in a
    // `connect` call.
    midiIn,
    oscillator,
    filter,
    vca,
    lfo,
    envelope,
    echo,
    output
};
using multimodeFilterModule::cutoff;
using multimodeFilterModule::mode;
using multimodeFilterModule::resonance;

// A chain of VCAs joined left to left and right to right, plus control cables from the first one.
Patch vcaChain (int modules, int cables)
{
    // Produces a patch of an exact size without loops, since cables run from a lower id to a
    // higher one. It can therefore sit right at the size limits without breaking another rule.
    Patch patch;
    // Ids start at 1 because 0 is refused as a module id.
    for (int i = 1; i <= modules; ++i)
        addModule (patch, kind::vca, i);
    // Stops early once enough cables exist: with 129 modules and 10 cables, five links are made
    // and the other modules stay unconnected, so the module count is the only limit exceeded.
    for (int i = 1; i < modules && (int) patch.cables.size() < cables; ++i)
    {
        // The count is tested again between the two cables of a link, so an odd request is met
        // exactly: for 5 cables, the third link gets its left cable and no right one.
        connect (patch, i, vcaModule::leftOut, i + 1, vcaModule::left);
        if ((int) patch.cables.size() < cables)
            connect (patch, i, vcaModule::rightOut, i + 1, vcaModule::right);
    }
    // Tops up what the chain cannot hold. For 128 modules the chain gives 127 * 2 = 254 cables, so
    // a request for 256 adds output 0 of module 1 into module 3 and output 1 into module 4. The
    // target rises each time, so no socket pair repeats. Nothing stops it at the last module, so
    // the caller must not ask for more than `modules - 2` extra cables.
    for (int target = 3; (int) patch.cables.size() < cables; ++target)
        connect (patch, 1, (int) patch.cables.size() % 2, target, vcaModule::cv);
    return patch;
}

// The accepted baseline for external modules. Each call allocates a new state, so a row can spoil
// its own copy without touching another row's.
std::shared_ptr<ExternalModuleState> validExternal()
{
    auto state = std::make_shared<ExternalModuleState>();
    state->provider = "acme";
    // The type id has to begin with the provider's name. The row that changes it to another prefix
    // changes the descriptor's id along with it, so that the two still agree and the prefix alone
    // is at fault.
    state->typeId = "acme.fold";
    state->version = "1";
    state->descriptor.kind = kind::externalModule;
    // Copied from `typeId` because a descriptor whose id differs from it is refused.
    state->descriptor.id = state->typeId;
    state->descriptor.name = "Fold";
    // The -1 means that the port modulates no parameter and the `false` that it carries no notes;
    // external ports are refused with either set. The last string is the port id, which must be
    // unique among the inputs but may also occur among the outputs.
    state->descriptor.inputs = { { "In", Signal::audio, -1, false, "in" } };
    state->descriptor.outputs = { { "Out", Signal::audio, -1, false, "out" } };
    // Values are keyed by parameter id and live in the state itself. The descriptor's own
    // `parameters` list stays empty, as a descriptor with entries there is refused.
    state->parameterValues = { { "depth", 0.5f } };
    return state;
}

// Appends at the origin with the kind's default size, so a row that adds a single element can
// reach it as `performanceElements[0]` and change just the field it is about.
void addElement (Patch& patch, PerformanceElementKind kind, int32_t id)
{
    patch.performanceElements.push_back (makePerformanceElement (id, kind));
}

// The frame of 400 by 300 is well above the refused width of 48, so a group row fails for its id,
// members or colour and not for its size.
ModuleGroup groupOf (int32_t id, std::vector<int32_t> members)
{
    // Positional initialisation: the values follow the declaration order of `ModuleGroup`, so a
    // field inserted in that struct shifts what they mean here.
    return { id, std::move (members), 0.0f, 0.0f, 400.0f, 300.0f, "", 0 };
}

/** Closes the default patch's audio path into a loop: the filter's left output into the oscillator's sync. */
void filterIntoSync (Patch& patch, bool feedback = false)
{
    // The cable is appended last. With the default patch's cables at 0 to 8 it gets index 9, which
    // the delayed-cable test relies on.
    connect (patch, 3, multimodeFilterModule::leftOut, 2, oscillatorModule::sync, feedback);
}

// Fills the list of index ranges and leaves the list of single values empty. The LFO depth rows do
// the opposite and therefore build their lists by hand.
MacroValueList ranges (std::vector<MacroValueRange> list)
{
    return { MacroValueList::listInUse, std::move (list), {} };
}
} // namespace

// Compares the exact text, so rewording a message in the validator means changing its rows here.
// As one message can cover several checks, a row should carry a single fault unless it is about
// order.
TEST (PatchValidation, FirstFailureAndItsMessage)
{
    struct Case
    {
        const char* what;
        // Edits the default patch in place, or replaces it entirely as the size rows do with
        // `vcaChain`.
        std::function<void (Patch&)> change;
        const char* message;
    };

    // Limits mostly appear as neighbours, the last accepted value and the first refused one, such
    // as tempo 300 and 300.01. Rows named "before" carry two faults, and the expected message
    // shows which check comes first.
    const Case cases[] = {
        { "the default patch", [] (Patch&) {}, "" },

        // Size, tempo, voices
        { "128 modules and 256 cables", [] (Patch& p) { p = vcaChain (128, 256); }, "" },
        { "129 modules", [] (Patch& p) { p = vcaChain (129, 10); }, "This patch is too large." },
        { "257 cables", [] (Patch& p) { p = vcaChain (128, 257); }, "This patch is too large." },
        { "tempo 20", [] (Patch& p) { p.bpm = 20.0f; }, "" },
        { "tempo 300", [] (Patch& p) { p.bpm = 300.0f; }, "" },
        { "tempo 19.99", [] (Patch& p) { p.bpm = 19.99f; }, "Invalid tempo." },
        { "tempo 300.01", [] (Patch& p) { p.bpm = 300.01f; }, "Invalid tempo." },
        { "tempo NaN", [] (Patch& p) { p.bpm = notANumber; }, "Invalid tempo." },
        { "tempo before voices",
          [] (Patch& p)
          {
              // Both values are out of range and the tempo is the one reported. Together with the
              // rows below this fixes the sequence tempo, voices, tuning, modules.
              p.bpm = 10.0f;
              p.voices = 0;
          },
          "Invalid tempo." },
        { "no voices", [] (Patch& p) { p.voices = 0; }, "Voice count must be 1-16." },
        { "17 voices", [] (Patch& p) { p.voices = 17; }, "Voice count must be 1-16." },
        { "Scala and MTS-ESP at once", [] (Patch& p) { p.tuning.enabled = p.tuning.mtsEsp = true; },
          "Select either Scala or MTS-ESP tuning." },
        { "Scala tuning without a scale", [] (Patch& p) { p.tuning.enabled = true; },
          "Load a Scala scale first." },
        { "voices before tuning",
          [] (Patch& p)
          {
              p.voices = 0;
              p.tuning.enabled = true;
          },
          "Voice count must be 1-16." },
        { "tuning before modules",
          [] (Patch& p)
          {
              // Tuning is switched on without a scale and a module id is 0 as well; the missing
              // scale must be reported before the modules are looked at.
              p.tuning.enabled = true;
              p.modules[filter].id = 0;
          },
          "Load a Scala scale first." },
        { "a Scala scale",
          [] (Patch& p)
          {
              p.tuning.enabled = true;
              // Scala text has a description line, then the number of notes, then one pitch per
              // line. This is a scale with one note, 3/2, which is also the interval at which it
              // repeats.
              p.tuning.sclText = "Fifths\n1\n3/2\n";
          },
          "" },

        // Modules
        { "module id 0", [] (Patch& p) { p.modules[filter].id = 0; }, "Invalid or repeated module ID." },
        { "module id 1000001", [] (Patch& p) { p.modules[filter].id = 1000001; },
          "Invalid or repeated module ID." },
        { "repeated module id", [] (Patch& p) { p.modules[filter].id = 2; },
          "Invalid or repeated module ID." },
        { "repeated snapshot key",
          [] (Patch& p) { p.modules[filter].snapshotKey[3] = p.modules[vca].snapshotKey[3] = 9; },
          "Repeated snapshot module identity." },
        { "x at 100000", [] (Patch& p) { p.modules[filter].x = 100000.0f; }, "" },
        { "x at 100000.01", [] (Patch& p) { p.modules[filter].x = 100000.01f; }, "Invalid module position." },
        { "y not a number", [] (Patch& p) { p.modules[filter].y = notANumber; }, "Invalid module position." },
        { "voice mode 3", [] (Patch& p) { p.modules[filter].voiceMode = 3; }, "Invalid module voice mode." },
        { "a Poly output", [] (Patch& p) { p.modules[output].voiceMode = 2; }, "Invalid module voice mode." },
        { "a Poly filter", [] (Patch& p) { p.modules[filter].voiceMode = 2; }, "" },
        { "a type code past the catalogue", [] (Patch& p) { p.modules[filter].kind = kind::last + 1; },
          "Unknown module type." },
        { "a negative type code", [] (Patch& p) { p.modules[filter].kind = -1; }, "Unknown module type." },
        { "an External Module without its state", [] (Patch& p) { addModule (p, kind::externalModule, 9); },
          "Invalid external module data." },
        { "an External Module",
          [] (Patch& p) { addModule (p, kind::externalModule, 9).external = validExternal(); }, "" },
        { "external state on a built-in type",
          [] (Patch& p) { p.modules[filter].external = validExternal(); }, "Invalid external module data." },
        { "an External Module with a bad state",
          [] (Patch& p)
          {
              // Takes the accepted state and removes its outputs, so the row shows that adding a
              // module to a patch also runs the checks on the state it carries.
              auto state = validExternal();
              state->descriptor.outputs.clear();
              addModule (p, kind::externalModule, 9).external = state;
          },
          "Invalid external module data." },
        { "9 gate buttons", [] (Patch& p) { addModule (p, kind::gateButtons, 9).buttons = 9; },
          "Invalid gate button count." },
        { "no gate buttons", [] (Patch& p) { addModule (p, kind::gateButtons, 9).buttons = 0; },
          "Invalid gate button count." },
        { "mixer with 6 extra inputs", [] (Patch& p) { addModule (p, kind::mixer, 9).extraInputs = 6; }, "" },
        { "mixer with 7 extra inputs", [] (Patch& p) { addModule (p, kind::mixer, 9).extraInputs = 7; },
          "Invalid module input count." },
        { "mixer with -1 extra inputs",
          [] (Patch& p) { addModule (p, kind::stereoMixer, 9).extraInputs = -1; },
          "Invalid module input count." },
        { "sequential switch with 12",
          [] (Patch& p) { addModule (p, kind::sequentialSwitch, 9).extraInputs = 12; }, "" },
        { "sequential switch with 13",
          [] (Patch& p) { addModule (p, kind::sequentialSwitch, 9).extraInputs = 13; },
          "Invalid module input count." },
        { "passive mixer with 14", [] (Patch& p) { addModule (p, kind::passiveMixer, 9).extraInputs = 14; },
          "" },
        { "passive mixer with 15", [] (Patch& p) { addModule (p, kind::passiveMixer, 9).extraInputs = 15; },
          "Invalid module input count." },
        { "a parameter at its maximum", [] (Patch& p) { p.modules[filter].values[cutoff] = 20000.0f; }, "" },
        { "a parameter above its maximum", [] (Patch& p) { p.modules[filter].values[cutoff] = 20001.0f; },
          "Invalid module parameter." },
        { "a parameter not a number", [] (Patch& p) { p.modules[filter].values[resonance] = notANumber; },
          "Invalid module parameter." },
        { "a value past the parameters", [] (Patch& p) { p.modules[filter].values[40] = notANumber; }, "" },
        { "MIDI CC 128", [] (Patch& p) { p.modules[filter].midiCC[mode] = 128; },
          "Invalid MIDI CC mapping." },
        { "MIDI CC -2", [] (Patch& p) { p.modules[filter].midiCC[cutoff] = -2; },
          "Invalid MIDI CC mapping." },
        { "parameters before MIDI CCs",
          [] (Patch& p)
          {
              // The two faults sit on different parameters on purpose. A validator that handled
              // value and CC together, one parameter after another, could meet the bad CC first;
              // the expected message requires the values to be checked before the CCs.
              p.modules[filter].midiCC[cutoff] = 200;
              p.modules[filter].values[mode] = 99.0f;
          },
          "Invalid module parameter." },
        { "built-in wavetable 18",
          [] (Patch& p) { addModule (p, kind::wavetableOscillator, 9).builtinWavetable = 18; },
          "Invalid built-in wavetable." },
        { "Host width 703", [] (Patch& p) { addModule (p, kind::host, 9).hostWidth = 703.0f; },
          "Invalid Host size." },
        { "Host height NaN", [] (Patch& p) { addModule (p, kind::host, 9).hostHeight = notANumber; },
          "Invalid Host size." },
        { "Host buffer 48", [] (Patch& p) { addModule (p, kind::host, 9).hostBufferSize = 48; },
          "Invalid Host buffer size." },
        { "Host CV without a plug-in",
          [] (Patch& p) { addModule (p, kind::host, 9).hostCvAssignments["gain"] = {}; },
          "Host CV assignments require a plugin." },
        { "Host CV input 8",
          [] (Patch& p)
          {
              // The reference points into `patch.modules` and is valid only until another module
              // is appended, so finish with it before calling `addModule` again.
              auto& host = addModule (p, kind::host, 9);
              // A plug-in with a blank description is enough to get past the check that
              // assignments need a plug-in, so that the assignment itself is judged.
              host.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
              host.hostCvAssignments["gain"] = { 8, false };
          },
          "Invalid Host CV assignment." },
        { "Host CV with an empty id",
          [] (Patch& p)
          {
              auto& host = addModule (p, kind::host, 9);
              host.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
              // Input 0 is in range and a plug-in is present, which leaves the id as the sole
              // fault.
              host.hostCvAssignments[""] = { 0, false };
          },
          "Invalid Host CV assignment." },
        { "Host CV assigned",
          [] (Patch& p)
          {
              auto& host = addModule (p, kind::host, 9);
              host.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
              // Input 7 is the highest one accepted; 8 is refused above, so the inputs run from 0
              // to 7.
              host.hostCvAssignments["gain"] = { 7, true };
          },
          "" },
        { "text notes of 8193 characters",
          [] (Patch& p) { addModule (p, kind::text, 9).notes = juce::String::repeatedString ("n", 8193); },
          "Text module notes are too long." },
        { "text height 1201", [] (Patch& p) { addModule (p, kind::text, 9).textHeight = 1201.0f; },
          "Invalid Text module size." },
        { "text font 9", [] (Patch& p) { addModule (p, kind::text, 9).notesFontSize = 9; },
          "Invalid Text module font size." },
        { "CV shaper width 319", [] (Patch& p) { addModule (p, kind::cvShaper, 9).shaperWidth = 319.0f; },
          "Invalid CV Shaper size." },
        { "bounce pad 773", [] (Patch& p) { addModule (p, kind::bouncePad, 9).padSize = 773.0f; },
          "Invalid Bounce Pad size." },
        { "LFO loop start at its end",
          [] (Patch& p)
          {
              // This local name hides the enumerator `lfo` inside the lambda.
              auto& lfo = addModule (p, kind::advancedLfo, 9);
              // Start and end are equal, so the loop would have no length. The start has to lie
              // strictly before the end.
              lfo.lfoLoopStart = lfo.lfoLoopEnd = 40;
          },
          "Invalid LFO loop or waveform." },
        { "LFO loop end 128", [] (Patch& p) { addModule (p, kind::advancedLfo, 9).lfoLoopEnd = 128; },
          "Invalid LFO loop or waveform." },
        { "LFO preset 7", [] (Patch& p) { addModule (p, kind::advancedLfo, 9).lfoPreset = 7; },
          "Invalid LFO loop or waveform." },
        { "LFO point 1.5", [] (Patch& p) { addModule (p, kind::advancedLfo, 9).lfoPoints[64] = 1.5f; },
          "Invalid LFO point." },
        { "formant 19 Hz", [] (Patch& p) { p.modules[filter].formants[1][2] = 19.0f; },
          "Invalid formant frequency." },

        // Groups
        { "a valid group",
          [] (Patch& p) {
              p.groups = { groupOf (1, { 1, 2 }) };
          },
          "" },
        { "more groups than modules",
          [] (Patch& p)
          {
              // Nine groups on eight modules. Group 9 also names module 9, which does not exist,
              // yet the expected message is about the number of groups, so the count is checked
              // before any members are.
              for (int i = 1; i <= 9; ++i)
                  p.groups.push_back (groupOf (i, { i }));
          },
          "Too many module groups." },
        { "group width 48",
          [] (Patch& p)
          {
              p.groups = { groupOf (1, { 1 }) };
              // The lower bound is exclusive: 48 is refused here and 48.5 is accepted in the next
              // row.
              p.groups[0].width = 48.0f;
          },
          "Invalid module group." },
        { "group width 48.5",
          [] (Patch& p)
          {
              p.groups = { groupOf (1, { 1 }) };
              p.groups[0].width = 48.5f;
          },
          "" },
        { "group without members", [] (Patch& p) { p.groups = { groupOf (1, {}) }; },
          "Invalid module group." },
        { "repeated group id",
          [] (Patch& p) {
              // The members differ, so only the repeated id can cause the refusal.
              p.groups = { groupOf (1, { 1 }), groupOf (1, { 2 }) };
          },
          "Invalid module group." },
        { "group colour 8",
          [] (Patch& p)
          {
              p.groups = { groupOf (1, { 1 }) };
              p.groups[0].colour = 8;
          },
          "Invalid module group." },
        { "group member that is no module",
          [] (Patch& p) {
              p.groups = { groupOf (1, { 1, 99 }) };
          },
          "Invalid or repeated group member." },
        { "module in two groups",
          [] (Patch& p) {
              // Each group would be valid alone. Module 2 is in both, which shows that membership
              // is tracked across groups and not just within one.
              p.groups = { groupOf (1, { 1, 2 }), groupOf (2, { 3, 2 }) };
          },
          "Invalid or repeated group member." },

        // Cables
        { "output to output", [] (Patch& p) { p.cables[0].to.isOutput = true; },
          "Connect an output to an input." },
        { "to a missing module", [] (Patch& p) { p.cables[0].to.moduleId = 99; },
          "Connect an output to an input." },
        { "to a missing port", [] (Patch& p) { p.cables[0].to.port = 40; },
          "Connect an output to an input." },
        { "same sockets twice, one feedback",
          [] (Patch& p)
          {
              // Passing an element of the vector to its own `push_back` is allowed, even when the
              // vector has to grow.
              p.cables.push_back (p.cables[2]);
              // The copy now differs from the original in its feedback flag alone. It still counts
              // as a duplicate, because cables are told apart by their two sockets.
              p.cables.back().feedback = true;
          },
          "Duplicate cable between the same sockets." },
        { "an audio loop", [] (Patch& p) { filterIntoSync (p); },
          "This feedback loop needs a sample delay." },
        { "an audio loop through a control cable",
          [] (Patch& p) { connect (p, 4, vcaModule::leftOut, 5, lfoModule::rateCv); },
          "This feedback loop needs a sample delay." },
        { "an audio loop broken by a feedback cable", [] (Patch& p) { filterIntoSync (p, true); }, "" },
        { "a control-only loop",
          [] (Patch& p)
          {
              // The LFO's mix goes through the slew and back into the LFO's rate. A cycle made
              // purely of control signals is accepted, whereas the row above that closes an audio
              // path through the same rate input is refused.
              addModule (p, kind::slew, 9);
              connect (p, 5, lfoModule::mix, 9, slewModule::input);
              connect (p, 9, slewModule::out, 5, lfoModule::rateCv);
          },
          "" },
        { "a loop through a Feedback Delay",
          [] (Patch& p)
          {
              addModule (p, kind::feedbackDelay, 9);
              // The path enters the delay at an audio input and leaves at its right output, then
              // returns to the oscillator. The delay in between breaks the loop, so no cable needs
              // the feedback flag.
              connect (p, 3, multimodeFilterModule::leftOut, 9, feedbackDelayModule::right);
              connect (p, 9, feedbackDelayModule::rightOut, 2, oscillatorModule::sync);
          },
          "" },
        { "a loop through a Feedback Delay's time input",
          [] (Patch& p)
          {
              addModule (p, kind::feedbackDelay, 9);
              // Same modules and same way back as in the row above, but the path enters at the
              // time input. The exemption thus belongs to particular inputs and not to the whole
              // module.
              connect (p, 3, multimodeFilterModule::leftOut, 9, feedbackDelayModule::timeCv);
              connect (p, 9, feedbackDelayModule::rightOut, 2, oscillatorModule::sync);
          },
          "This feedback loop needs a sample delay." },

        // Macros
        { "macro value 1.5", [] (Patch& p) { p.macros[5].value = 1.5f; }, "Invalid macro value." },
        { "macro value NaN", [] (Patch& p) { p.macros[0].value = notANumber; }, "Invalid macro value." },
        { "macro on a missing module", [] (Patch& p) { p.macros[0].targets[0].moduleId = 99; },
          "A macro refers to a missing parameter." },
        { "macro on a missing parameter", [] (Patch& p) { p.macros[0].targets[0].parameterIndex = 3; },
          "A macro refers to a missing parameter." },
        { "macro on parameter -1", [] (Patch& p) { p.macros[0].targets[0].parameterIndex = -1; },
          "A macro refers to a missing parameter." },
        { "repeated macro target", [] (Patch& p) { p.macros[0].targets.push_back (p.macros[0].targets[0]); },
          "A macro has a repeated target." },
        { "macro target start 1.5", [] (Patch& p) { p.macros[1].targets[0].start = 1.5f; },
          "Invalid macro target range." },
        { "a value list past the choices",
          [] (Patch& p) {
              // The filter's mode accepts indexes 0 to 10, as a later row shows, so a range that
              // ends at 11 is one too far.
              p.macros[1].targets[0] = { 3, mode, 0, 1, false, false, ranges ({ { 0, 11 } }), {} };
          },
          "Invalid selection of macro target values." },
        { "a value list with a bad middle range",
          [] (Patch& p) {
              // The first and last ranges are fine and the middle one runs backwards, from 7 to 4.
              // A check of just the outer ends, 0 and 10, would miss it.
              p.macros[1].targets[0] = {
                  3, mode, 0, 1, false, false, ranges ({ { 0, 3 }, { 7, 4 }, { 9, 10 } }), {}
              };
          },
          "Invalid selection of macro target values." },
        { "a value list over the choices",
          [] (Patch& p) {
              // Ranges may leave gaps: this list allows 0 to 3 and 7 to 10 and skips 4 to 6.
              p.macros[1].targets[0] = { 3, mode, 0, 1, false, false, ranges ({ { 0, 3 }, { 7, 10 } }), {} };
          },
          "" },
        { "alternate values without an alternate parameter",
          [] (Patch& p) { p.macros[0].targets[0].alternateRateValues.mode = MacroValueList::listOff; },
          "Invalid selection of macro target values." },
        { "alternate values for a synced rate",
          [] (Patch& p) {
              // The main list stays at its default and the alternate one is filled, which needs a
              // parameter that has an alternate, such as the LFO's rate. Index 21 is the last one
              // accepted; the next row fails with 22.
              p.macros[3].targets = {
                  { 5, lfoModule::rate, 0, 1, false, false, {}, ranges ({ { 0, 21 } }) }
              };
          },
          "" },
        { "alternate values past the divisions",
          [] (Patch& p) {
              p.macros[3].targets = {
                  { 5, lfoModule::rate, 0, 1, false, false, {}, ranges ({ { 0, 22 } }) }
              };
          },
          "Invalid selection of macro target values." },
        { "a unipolar LFO depth list from 0",
          [] (Patch& p)
          {
              // Holds single values instead of ranges. They are checked against the range the
              // target currently has.
              MacroValueList list { MacroValueList::listInUse, {}, { { 0.0f, true }, { 1.0f, true } } };
              // The first flag after the range is true here and false in the other hand-built
              // targets. With it set, a depth list may start at 0, but the next row shows that -1
              // is refused.
              p.macros[3].targets = { { 5, lfoModule::depth, 0, 1, true, false, list, {} } };
          },
          "" },
        { "a unipolar LFO depth list from -1",
          [] (Patch& p)
          {
              MacroValueList list { MacroValueList::listInUse, {}, { { -1.0f, true }, { 1.0f, true } } };
              p.macros[3].targets = { { 5, lfoModule::depth, 0, 1, true, false, list, {} } };
          },
          "Invalid selection of macro target values." },
        { "macro order with a repeated slot", [] (Patch& p) { p.macroOrder[10] = 11; },
          "Invalid macro order." },
        { "macro order reversed", [] (Patch& p) { std::reverse (p.macroOrder.begin(), p.macroOrder.end()); },
          "" },
        { "initial macro slot 64", [] (Patch& p) { p.initialEmptyMacro = 64; },
          "Invalid initial macro slot." },
        { "initial macro slot -1", [] (Patch& p) { p.initialEmptyMacro = -1; }, "" },
        { "macro MIDI CC 128", [] (Patch& p) { p.macroMidiCC[63] = 128; }, "Invalid macro MIDI CC mapping." },
        { "a placed macro far away",
          [] (Patch& p) {
              // The third member says whether the macro has been placed. Coordinates count only
              // when it is true, so this distance is refused.
              p.macroPerformancePositions[2] = { 20000.5f, 0.0f, true };
          },
          "Invalid performance layout." },
        { "an unplaced macro far away",
          [] (Patch& p) {
              // Not placed, so even a NaN coordinate is accepted.
              p.macroPerformancePositions[2] = { notANumber, 0.0f, false };
          },
          "" },
        { "knob style 5", [] (Patch& p) { p.macroAppearances[4].knobStyle = 5; },
          "Invalid performance appearance." },
        { "box style -1", [] (Patch& p) { p.macroAppearances[4].boxStyle = -1; },
          "Invalid performance appearance." },

        // Performance elements
        { "a meter without a source", [] (Patch& p) { addElement (p, elementKind::vuMeter, 1); }, "" },
        { "a meter on the output",
          [] (Patch& p)
          {
              addElement (p, elementKind::vuMeter, 1);
              // For the output module it is enough to name the module; the port fields keep their
              // defaults. The filter row below names its ports.
              p.performanceElements[0].sourceModule = 8;
          },
          "" },
        { "a meter on the filter's outputs",
          [] (Patch& p)
          {
              addElement (p, elementKind::stereoPpmMeter, 1);
              p.performanceElements[0].sourceModule = 3;
              p.performanceElements[0].sourcePort = multimodeFilterModule::leftOut;
              // A stereo meter takes its right channel from a port field of its own.
              p.performanceElements[0].sourceRightPort = multimodeFilterModule::rightOut;
          },
          "" },
        { "a meter on a note output",
          [] (Patch& p)
          {
              addElement (p, elementKind::vuMeter, 1);
              p.performanceElements[0].sourceModule = 1;
              // The module and port both exist, but a port that carries notes cannot feed a meter.
              p.performanceElements[0].sourcePort = midiInModule::note;
          },
          "Invalid performance element." },
        { "a meter on a missing module",
          [] (Patch& p)
          {
              addElement (p, elementKind::vuMeter, 1);
              p.performanceElements[0].sourceModule = 42;
              p.performanceElements[0].sourcePort = 0;
          },
          "Invalid performance element." },
        { "a label with a source",
          [] (Patch& p)
          {
              // The same module and left port serve as a valid source for a meter above, so it is
              // the label kind that rules out having a source.
              addElement (p, elementKind::label, 1);
              p.performanceElements[0].sourceModule = 3;
              p.performanceElements[0].sourcePort = multimodeFilterModule::leftOut;
          },
          "Invalid performance element." },
        { "a label below its smallest size",
          [] (Patch& p)
          {
              addElement (p, elementKind::label, 1);
              p.performanceElements[0].width = 47.0f;
          },
          "Invalid performance element." },
        { "an element of kind 45", [] (Patch& p) { addElement (p, 45, 1); }, "Invalid performance element." },
        { "repeated element ids",
          [] (Patch& p)
          {
              // The kinds differ and the id is shared, so ids must be unique over all elements and
              // not per kind.
              addElement (p, elementKind::panel, 4);
              addElement (p, elementKind::label, 4);
          },
          "Invalid performance element." },
        { "129 elements",
          [] (Patch& p)
          {
              // The ids 1 to 129 are distinct, which keeps the repeated-id rule out of the way of
              // the limit on the count.
              for (int i = 1; i <= 129; ++i)
                  addElement (p, elementKind::panel, i);
          },
          "Too many performance elements." },

        // Order between the families of checks
        { "modules before groups",
          [] (Patch& p)
          {
              // A bad module and a bad group together: the module is reported. The row after it
              // does the same for cables and macros.
              p.modules[filter].x = notANumber;
              p.groups = { groupOf (1, {}) };
          },
          "Invalid module position." },
        { "cables before macros",
          [] (Patch& p)
          {
              p.cables[0].to.isOutput = true;
              p.macros[0].value = 2.0f;
          },
          "Connect an output to an input." },
    };

    for (auto& c : cases)
    {
        // Adds the row's description to a failure message; without it a failed comparison in this
        // loop would not say which row it came from.
        SCOPED_TRACE (c.what);
        // Rebuilt on every pass, because `change` modifies the patch.
        auto patch = makeDefaultInstrumentPatch();
        c.change (patch);
        EXPECT_EQ (validatePatch (patch), c.message);
    }
}

// Covers what the validator reports besides its message: whether a loop needs a sample delay, and
// which cables are to be treated as delayed. Both depend on the order of cables in the patch, so
// the rows append in a deliberate order.
TEST (PatchValidation, LoopFlagAndDelayedCables)
{
    struct Case
    {
        const char* what;
        std::function<void (Patch&)> change;
        bool needsSampleDelay;
        // Indexes into `patch.cables`. The list stays empty for a patch that fails validation.
        std::vector<size_t> delayed;
    };
    // The default patch has cables 0 to 8; the cases append from index 9.
    const Case cases[] = {
        { "no loop", [] (Patch&) {}, false, {} },
        { "an audio loop", [] (Patch& p) { filterIntoSync (p); }, true, {} },
        { "a feedback cable closes it", [] (Patch& p) { filterIntoSync (p, true); }, false, { 9 } },
        { "a feedback cable outside any loop", [] (Patch& p) { p.cables[8].feedback = true; }, false, { 8 } },
        { "a control loop, closed where the search meets it",
          [] (Patch& p)
          {
              addModule (p, kind::slew, 9);
              addModule (p, kind::slew, 10);
              // This is cable 9, from module 9 to 10, and the next is cable 10, going back. A
              // search that starts at module 9 follows cable 9 and meets its starting point again
              // through cable 10, so 10 is the delayed one.
              connect (p, 9, slewModule::out, 10, slewModule::input);
              connect (p, 10, slewModule::out, 9, slewModule::input);
          },
          false,
          { 10 } },
        { "the search starts where cables first leave",
          [] (Patch& p)
          {
              addModule (p, kind::slew, 9);
              addModule (p, kind::slew, 10);
              // The same two modules, but the first cable now leaves module 10. Starting in module
              // order, at 9, would close the loop with cable 9. The expected result is 10, so the
              // start must follow the order of the cables.
              connect (p, 10, slewModule::out, 9, slewModule::input);
              connect (p, 9, slewModule::out, 10, slewModule::input);
          },
          false,
          { 10 } },
        { "a control loop that is not valid otherwise",
          [] (Patch& p)
          {
              addModule (p, kind::slew, 9);
              // The slew feeds its own input, a control loop that would need a delayed cable in a
              // valid patch.
              connect (p, 9, slewModule::out, 9, slewModule::upCv);
              // Makes the patch invalid for a reason unrelated to loops. The set of delayed cables
              // must then come back empty, and the flag must stay false because it reports an
              // audio loop and not failure in general.
              p.macros[0].value = 3.0f;
          },
          false,
          {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = makeDefaultInstrumentPatch();
        c.change (patch);

        // Starts as the opposite of the expected value, so a validator that never writes the flag
        // fails the row.
        bool needsSampleDelay = ! c.needsSampleDelay;
        DelayedCables delayed;
        // All bits start set for the same reason: leftovers must be cleared, including when the
        // patch is invalid.
        delayed.set();
        validatePatch (patch, &needsSampleDelay, &delayed);
        EXPECT_EQ (needsSampleDelay, c.needsSampleDelay);

        DelayedCables expected;
        for (auto index : c.delayed)
            expected.set (index);
        EXPECT_EQ (delayed, expected);

        DelayedCables compiled;
        compiled.set();
        // The second entry point has to give the same message and the same cables as the first. A
        // change to one that is not made in the other shows up here.
        EXPECT_EQ (patchValidationError (patch, compiled), validatePatch (patch));
        EXPECT_EQ (compiled, expected);
    }
}

// Calls the state check directly. It answers with a plain bool, so nothing tells which rule
// refused a state; a row with two faults would hide one of them.
TEST (PatchValidation, ExternalModuleStates)
{
    struct Case
    {
        const char* what;
        std::function<void (ExternalModuleState&)> change;
        bool valid;
    };
    const Case cases[] = {
        { "well formed", [] (auto&) {}, true },
        { "type id of another provider", [] (auto& s) { s.typeId = s.descriptor.id = "other.fold"; }, false },
        { "descriptor of another type", [] (auto& s) { s.descriptor.id = "acme.other"; }, false },
        { "descriptor of a built-in kind", [] (auto& s) { s.descriptor.kind = kind::filter; }, false },
        { "descriptor without a name", [] (auto& s) { s.descriptor.name = {}; }, false },
        { "descriptor with parameters", [] (auto& s) { s.descriptor.parameters.resize (1); }, false },
        { "81 values",
          [] (auto& s)
          {
              // Adds the keys p0 to p80 to the `depth` value that the baseline already has, so 82
              // values reach the check.
              for (int i = 0; i < 81; ++i)
                  s.parameterValues["p" + juce::String (i)] = 0.0f;
          },
          false },
        { "a state block over 1 MiB", [] (auto& s) { s.stateBlock.setSize (1048577); }, false },
        { "a state block of 1 MiB", [] (auto& s) { s.stateBlock.setSize (1048576); }, true },
        { "a value key with a blank", [] (auto& s) { s.parameterValues["two words"] = 0.0f; }, false },
        { "a value not finite", [] (auto& s) { s.parameterValues["depth"] = notANumber; }, false },
        { "9 inputs", [] (auto& s) { s.descriptor.inputs.resize (9, s.descriptor.inputs[0]); }, false },
        { "no outputs", [] (auto& s) { s.descriptor.outputs.clear(); }, false },
        { "no inputs", [] (auto& s) { s.descriptor.inputs.clear(); }, true },
        { "repeated port id", [] (auto& s) { s.descriptor.outputs.push_back (s.descriptor.outputs[0]); },
          false },
        { "same id among inputs and outputs", [] (auto& s) { s.descriptor.outputs[0].id = "in"; }, true },
        { "a port without an id", [] (auto& s) { s.descriptor.inputs[0].id = {}; }, false },
        { "a port without a name", [] (auto& s) { s.descriptor.inputs[0].name = {}; }, false },
        { "a port of signal 3", [] (auto& s) { s.descriptor.outputs[0].signal = 3; }, false },
        { "a modulating port", [] (auto& s) { s.descriptor.inputs[0].modulatedParameter = 0; }, false },
        { "a note port", [] (auto& s) { s.descriptor.outputs[0].isNote = true; }, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new state for every row, since `change` edits it through the pointer.
        auto state = validExternal();
        c.change (*state);
        EXPECT_EQ (validateExternalModuleState (*state), c.valid);
    }
}
