#pragma once

#include <cstdint>

namespace nodewharf
{
// The capacities and ranges that the patch records are built around. `validatePatch` enforces them; files
// that break them are refused, so they are part of the patch format.

/** Modules in one patch. */
constexpr int maxModules = 128;

/** A Text module's notes, in characters. */
constexpr int maxNotesLength = 8192;
/** Cables in one patch. */
constexpr int maxCables = 256;
/** Parameter values stored per module (a fixed array). */
constexpr int maxParameterValues = 96;
/** Macro slots of a patch. */
constexpr int macroSlotCount = 64;
/** `slot` indexes a macro slot. */
constexpr bool isMacroSlot (int32_t slot)
{
    return slot >= 0 && slot < macroSlotCount;
}
/** Parameter snapshot slots of a document. */
constexpr int snapshotSlotCount = 64;
/** Free elements of the performance view. */
constexpr int maxPerformanceElements = 128;
/** Largest module, group and performance element id; ids start at 1. */
constexpr int32_t maxRecordId = 1000000;
/** Largest magnitude of a module coordinate, in canvas units. */
constexpr float maxModuleCoordinate = 100000.0f;
/** Tempo range in beats per minute. */
constexpr float minBpm = 20.0f, maxBpm = 300.0f;
/** Largest patch voice count; the smallest is 1. */
constexpr int32_t maxVoices = 16;
/** Highest MIDI controller number a parameter or macro may be assigned; -1 means none. */
constexpr int32_t maxMidiController = 127;
/** Largest magnitude of a performance element or macro control coordinate. */
constexpr float maxPerformanceCoordinate = 20000.0f;
/** Longest text of a performance label. */
constexpr int maxElementTextLength = 256;
/** Points of an advanced LFO's drawn curve. */
constexpr int lfoPointCount = 128;
} // namespace nodewharf
