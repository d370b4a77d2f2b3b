#pragma once

#include "engine/midi/NoteExpression.h"

namespace nodewharf
{
/** The controller state of one MIDI channel in the MPE voice table. */
struct MpeChannelState
{
    /** Pitch bend, -1..+1. */
    float bend = 0.0f;
    /** Channel pressure or 14-bit CC 70, 0..1. */
    float pressure = 0.0f;
    /** CC 74, -1..+1 (64 = centre). */
    float slide = 0.0f;
    /** CC 1, 0..1; kept only on a manager channel. */
    float modulation = 0.0f;
    /** Last value of the strike and lift controllers, 0..1; below 0 while none was received. */
    float strikeValue = -1.0f;
    float liftValue = -1.0f;
    /** Last CC 102 and CC 106, the low 7 bits of CC 70 and CC 74; -1 while none was received. */
    int32_t pressureLsb = -1;
    int32_t slideLsb = -1;
    /** Pedals held; kept only on manager channels. */
    bool sustain = false;
    bool sostenuto = false;
};

/** One note of the MPE voice table, and the record that travels to the engine with each note event. Its
    leading `NoteExpression` is what the engine copies into its own records. */
struct MpeNote : NoteExpression
{
    /** MIDI channel 1..16 and key 0..127. */
    int32_t channel = 1;
    int32_t note = 0;
    /** Note-on velocity after the strike sensitivity, 0..1. */
    float strikeVelocity = 0.0f;
    /** Values of the note's own channel, copied at note on and followed while the key is down. */
    float memberBend = 0.0f;
    float memberPressure = 0.0f;
    float memberSlide = 0.0f;
    bool keyDown = false;
    /** The note is on: held by its key, the sustain or the sostenuto pedal. */
    bool sounding = false;
    /** Caught by the sostenuto pedal. */
    bool sostenutoHeld = false;

    /** The copy the engine receives: pressure, slide and note bend scaled by their sensitivities (percent)
        and clamped to their ranges, the pitch offset following the scaled note bend over `noteBendRange`
        semitones. A sensitivity of 100 passes its value through unclamped. */
    MpeNote copyWithZoneBend (int glideSensitivity, int slideSensitivity, int pressSensitivity,
                              int noteBendRange) const noexcept;

    /** Recomputes the note bend and the pitch offset from the zone's bend ranges, the manager channel's
        bend and the note's member bend. `zone` is the manager channel of the note's channel. */
    void applyMasterBend (int zone, float managerBend, int managerBendRange, int noteBendRange) noexcept;

    /** Recombines pressure (at most 1) and slide (-1..+1) with the manager channel's. */
    void addMasterTimbreAndPressure (const MpeChannelState& manager) noexcept;
};
} // namespace nodewharf
