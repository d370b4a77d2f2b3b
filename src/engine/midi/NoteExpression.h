#pragma once

#include <cstdint>

namespace nodewharf
{
/** The per-note MPE expression that travels from the MPE voice table to the note table, the voices and the
    note-driven modules (MIDI In and MPE Controls). Plain and copied whole; 40 bytes. */
struct NoteExpression
{
    /** Note id from the voice table; 0 = no MPE note. */
    uint64_t id = 0;
    /** Manager channel of the note's zone: 1 lower, 16 upper. */
    int32_t zone = 1;
    /** Semitones added to the key: manager bend plus member bend. */
    float pitchOffset = 0.0f;
    /** Combined pressure, 0..1. */
    float pressure = 0.0f;
    /** Combined slide, -1..+1. */
    float slide = 0.0f;
    /** Release velocity, 0..1. */
    float liftVelocity = 0.0f;
    /** CC 1 of the zone's manager channel, 0..1. */
    float zoneModulation = 0.0f;
    /** The member channel's own bend, -1..+1; 0 for a note on the manager channel. */
    float noteBend = 0.0f;
};

/** What happened to a note, as the voice table reports it to the engine. */
enum class NoteEventType
{
    noteOn = 0,
    changed = 1,
    keyReleased = 2,
    ended = 3,
    killed = 4
};
} // namespace nodewharf
