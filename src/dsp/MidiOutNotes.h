#pragma once

#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Any thread. The MIDI Out module's channel parameter as a channel 1..16. */
inline int midiOutChannel (float channelParameter) noexcept
{
    return roundHalfEvenInRange (channelParameter, 1, 16);
}

/** Any thread. The velocity 0..127 a voice sends: VEL in its 0..1 form limited to 0..1, times 127, to the
    nearest whole number; not finite gives 0. */
inline int midiOutVelocity (float velocity) noexcept
{
    const float v = velocity > 0.0f ? std::min (velocity, 1.0f) : 0.0f;
    return (int) roundHalfEven (v * 127.0f);
}

/** Any thread. The note number 0..127 a voice sends from its PITCH as a note number; not finite gives 0. */
inline int midiOutNoteNumber (float note) noexcept
{
    return roundHalfEvenInRange (std::isfinite (note) ? note : 0.0f, 0, 127);
}

/** Audio thread; never allocates. One sample of a MIDI Out module (kind 79) over `voices` voices: each
    voice whose gate is above 0 and whose velocity rounds to more than 0 declares its note to `notes`
    through `notes.want (channel, note, velocity)` (the engine's MIDI output note tracker, which keeps the
    larger velocity when two voices declare one note). `velocities` in their 0..1 form and `pitches` as note
    numbers, one per voice. Returns the number of notes declared, for the face. */
template <typename NoteTracker>
int midiOutTick (NoteTracker& notes, float channelParameter, const float* gates, const float* velocities,
                 const float* pitches, int voices) noexcept
{
    const int channel = midiOutChannel (channelParameter);
    int declared = 0;
    for (int v = 0; v < voices; ++v)
    {
        if (! (gates[v] > 0.0f))
            continue;
        const int velocity = midiOutVelocity (velocities[v]);
        if (velocity == 0)
            continue;
        notes.want (channel, midiOutNoteNumber (pitches[v]), velocity);
        ++declared;
    }
    return declared;
}
} // namespace nodewharf
