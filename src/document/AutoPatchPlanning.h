#pragma once

#include "document/CablePlans.h"

namespace nodewharf
{
// The planners behind auto-patching: which cables a module gets when it is dropped onto a cable or beside
// other modules, which plain cable joins two modules, and which cables close the signal path around a module
// that is removed. Pure functions of their arguments: any thread, deterministic; they allocate. An empty
// result always means that there is no plan. External Modules and bypassed modules never take part.

/** 1 for a left port ("L" or a name ending in " L"), 2 for a right one ("R" or " R"), else 0. */
int32_t stereoSideOfPort (const PortSpec& port);

/** The index of the other side of port `index` in `ports`: its name with the last letter swapped between L
    and R, with the same signal kind; -1 when the port has no side, no such port exists or `index` is out of
    range. */
int32_t stereoPartnerPort (const std::vector<PortSpec>& ports, int32_t index);

/** The input can carry a module's main signal path: it modulates no parameter and is a named main input
    ("IN", "L", "R", "A", "IN A", "Y", "CLOCK", "CLK") or one of the kind's own chain inputs. */
bool isChainInput (Kind kind, const PortSpec& port);

/** Input `input` of the kind takes a signal of `outSignal` although it is of `inSignal`: equal kinds, control
    into audio, and the inputs that accept anything (sync, comparator, sample-and-hold, switch inputs). */
bool signalAccepts (Kind kind, int32_t input, int32_t inSignal, int32_t outSignal);

/** The first audio, not right-hand chain input of the kind's default form, -1 when none. */
int32_t firstChainInput (Kind kind);

/** The first audio, not right-hand output of the kind's default form, -1 when none. */
int32_t firstMainOutput (Kind kind);

/** Plain cables from `from`'s main output into `to`'s input `targetInput` (-1: its first chain input), and a
    second one into the stereo partner of that input when it is free and either `from` has a partner output
    or `to` is the Audio Output. Empty when a port is missing or the input already has a cable. Neither
    module needs to be in the patch. */
std::vector<PlannedCable> planDirectConnection (const Patch& patch, const ModuleRecord& from,
                                                const ModuleRecord& to, int32_t targetInput);

/** Inserts `module` into `cable`: with `existing`, a cable of the patch that the module replaces (and its
    stereo partner or, for the MIDI Range, the gate and velocity lines of the same source); without, a cable
    still to be made between two neighbours. Answers only a plan that, applied with `applyCablePlan` to the
    patch with the module added, passes `validatePatch`. */
std::vector<PlannedCable> planInsertIntoCable (const Patch& patch, const ModuleRecord& module,
                                               const CableRecord& cable, bool existing);

/** Wires `module` between the best left and right neighbours within 384 units, or else to the nearest single
    neighbour; only plans that keep the patch valid. */
std::vector<PlannedCable> planConnectToNeighbours (const Patch& patch, const ModuleRecord& module);

/** The cables that join the sources of the module's main inputs to the targets of its main outputs side by
    side, each a feedback cable when either cable it replaces was; none the patch already has. Empty for an
    External Module, a missing id, or when the remaining cables and these would reach 256. */
std::vector<CableRecord> planReconnectAroundModule (const Patch& patch, int32_t moduleId);

/** The squared distance of the centres when `right` lies right of `left` within 384 units and overlaps it
    vertically by the rule of half their heights; infinity otherwise. */
float neighbourCost (const juce::Rectangle<float>& left, const juce::Rectangle<float>& right);
} // namespace nodewharf
