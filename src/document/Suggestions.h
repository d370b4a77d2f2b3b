#pragma once

#include "document/Patch.h"

#include <map>
#include <variant>

namespace nodewharf
{
/** Pan and zoom of the canvas view. */
struct CanvasView
{
    float panX = 0.0f, panY = 0.0f, zoom = 1.0f;
};

/** One end of a suggested connection: an existing module, or a module of `kind` still to be made. */
struct SuggestedEndpoint
{
    Kind kind = 0;
    /** 0: a module of `kind` is to be created. */
    int32_t moduleId = 0;
    /** Output index for the source, input index for the target. */
    int32_t port = 0;
    /** Of the existing module. */
    uint64_t instanceToken = 0;
};

/** A help step's connection between two module types, asked for from the help of one module. */
struct ConnectionSuggestion
{
    SuggestedEndpoint source, target;
    /** The module whose help is open, and its instance token. */
    int32_t anchorModuleId = 0;
    uint64_t anchorToken = 0;
    /** The document generation when the help was filled. */
    int64_t generation = 0;
    /** Output and input of a second, parallel cable between the same two modules. */
    struct PortPair
    {
        int32_t sourcePort2 = 0, targetPort2 = 0;
    };
    std::optional<PortPair> secondPorts;
};

/** A whole voice around a selected sound or note source. */
struct VoiceSuggestion
{
    int32_t moduleId = 0;
    uint64_t instanceToken = 0;
    int64_t generation = 0;
};

/** The request of a help-panel suggestion; `std::monostate` when there is none. */
using SuggestionChoice = std::variant<std::monostate, ConnectionSuggestion, VoiceSuggestion>;

/** What a help-panel suggestion would change, kept by the caller for the preview. */
struct WiringPlan
{
    SuggestionChoice request;
    /** The new modules with their ids, kinds and positions. */
    std::vector<ModuleRecord> modulesToAdd;
    /** The planned cables the patch does not hold yet. */
    std::vector<CableRecord> cablesToAdd;
    /** The existing cables into an input that a planned cable also feeds. */
    std::vector<CableRecord> cablesSharingInputs;
    /** Module id to instance token of every existing module the plan touches. */
    std::map<int32_t, uint64_t> touchedModules;
};

/** The modules of a voice for one voice source, each a module id (0 when none was found). */
struct VoiceModules
{
    int32_t oscillator = 0, noteSource = 0, envelope = 0, amplifier = 0, output = 0;
    /** The note source's outputs named "NOTE" and "GATE", -1 when absent. */
    int32_t notePort = -1, gatePort = -1;
    /** The oscillator is a granular oscillator, whose output 1 also feeds the amplifier. */
    bool stereoOscillator = false;
};

/** Modules whose squared gap (`ModuleRecord::gapSquaredTo`) is at most this, 512 units, count as near each
    other when suggestions look for modules to reuse. */
constexpr float suggestionNearGapSquared = 262144.0f;

/** The oscillators and other sound sources a voice is built around. */
bool isSoundSourceKind (Kind kind);
/** The sequencers and note generators that can play a voice. */
bool isNoteSourceKind (Kind kind);

/** Any thread. The cables of a voice between the given modules, output to input, none a feedback cable:
    note and gate lines, oscillator to amplifier, envelope to amplifier, amplifier to output (both sides),
    and the granular oscillator's second output. */
std::vector<CableRecord> makeVoiceCables (const VoiceModules& modules);
} // namespace nodewharf
