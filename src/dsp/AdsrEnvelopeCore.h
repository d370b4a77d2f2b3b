#pragma once

#include <cstdint>

namespace nodewharf
{
/** Segments of the ADSR's linear core. */
enum class AdsrSegment : int32_t
{
    idle,
    attack,
    decay,
    sustain,
    release
};

/** The step per sample that covers `distance` in `seconds`, worked out in double as the envelope always
    has; -1 for a time that is not above 0 (such a segment is skipped). */
constexpr float adsrSegmentRate (float distance, float seconds, double sampleRate) noexcept
{
    return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f;
}

/** The ADSR's linear core: a value that climbs to 1 by a fixed step, falls to the sustain level and falls
    to 0 on release. Plain data, so that a span or several voices can run it without a call per sample. */
struct AdsrCore
{
    float attack = 0.1f;
    float decay = 0.1f;
    float sustain = 1.0f;
    float release = 0.1f;
    double sampleRate = 44100.0;
    AdsrSegment segment = AdsrSegment::idle;
    float value = 0.0f;
    float attackRate = adsrSegmentRate (1.0f, 0.1f, 44100.0);
    float decayRate = adsrSegmentRate (0.0f, 0.1f, 44100.0);
    float releaseRate = adsrSegmentRate (1.0f, 0.1f, 44100.0);
};

/** The segment after the one that just ended (a release ends idle at 0). */
inline void adsrCoreNextSegment (AdsrCore& core) noexcept
{
    switch (core.segment)
    {
        case AdsrSegment::attack:
            core.segment = core.decayRate > 0.0f ? AdsrSegment::decay : AdsrSegment::sustain;
            break;
        case AdsrSegment::decay:
            core.segment = AdsrSegment::sustain;
            break;
        case AdsrSegment::release:
            core.value = 0.0f;
            core.segment = AdsrSegment::idle;
            break;
        case AdsrSegment::idle:
        case AdsrSegment::sustain:
            break;
    }
}

/** Takes new times (s) and sustain (0..1) and works out the rates; a segment whose rate is gone (or a decay
    already at or below the new sustain) ends at once. A release in progress takes the rate from the sustain
    level to 0, not from where it stands. */
inline void adsrCoreSetParameters (AdsrCore& core, float attack, float decay, float sustain,
                                   float release) noexcept
{
    core.attack = attack;
    core.decay = decay;
    core.sustain = sustain;
    core.release = release;
    core.attackRate = adsrSegmentRate (1.0f, attack, core.sampleRate);
    core.decayRate = adsrSegmentRate (1.0f - sustain, decay, core.sampleRate);
    core.releaseRate = adsrSegmentRate (sustain, release, core.sampleRate);
    if ((core.segment == AdsrSegment::attack && core.attackRate <= 0.0f)
        || (core.segment == AdsrSegment::decay && (core.decayRate <= 0.0f || core.value <= sustain))
        || (core.segment == AdsrSegment::release && core.releaseRate <= 0.0f))
        adsrCoreNextSegment (core);
}

/** Idle at 0. */
inline void adsrCoreReset (AdsrCore& core) noexcept
{
    core.value = 0.0f;
    core.segment = AdsrSegment::idle;
}

/** Attack from the present value; without an attack time straight to 1 (then decay), without a decay time
    either straight to the sustain level. */
inline void adsrCoreNoteOn (AdsrCore& core) noexcept
{
    if (core.attackRate > 0.0f)
    {
        core.segment = AdsrSegment::attack;
    }
    else if (core.decayRate > 0.0f)
    {
        core.value = 1.0f;
        core.segment = AdsrSegment::decay;
    }
    else
    {
        core.value = core.sustain;
        core.segment = AdsrSegment::sustain;
    }
}

/** Release from the present value to 0 over the release time; without one, idle at once. */
inline void adsrCoreNoteOff (AdsrCore& core) noexcept
{
    if (core.segment == AdsrSegment::idle)
        return;
    if (core.release > 0.0f)
    {
        core.releaseRate = (float) (core.value / (core.release * core.sampleRate));
        core.segment = AdsrSegment::release;
    }
    else
    {
        adsrCoreReset (core);
    }
}

/** One sample: the value after this sample's step. */
inline float adsrCoreNext (AdsrCore& core) noexcept
{
    switch (core.segment)
    {
        case AdsrSegment::idle:
            return 0.0f;
        case AdsrSegment::attack:
            core.value += core.attackRate;
            if (core.value >= 1.0f)
            {
                core.value = 1.0f;
                adsrCoreNextSegment (core);
            }
            break;
        case AdsrSegment::decay:
            core.value -= core.decayRate;
            if (core.value <= core.sustain)
            {
                core.value = core.sustain;
                adsrCoreNextSegment (core);
            }
            break;
        case AdsrSegment::sustain:
            core.value = core.sustain;
            break;
        case AdsrSegment::release:
            core.value -= core.releaseRate;
            if (core.value <= 0.0f)
                adsrCoreNextSegment (core);
            break;
    }
    return core.value;
}

inline bool adsrCoreIsActive (const AdsrCore& core) noexcept
{
    return core.segment != AdsrSegment::idle;
}
} // namespace nodewharf
