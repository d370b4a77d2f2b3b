/*
 * Keeps a frequency and a detune in semitones for 16 channels of 128 keys, filled from an optional
 * tuning client. A refresh pulls the client's answers into the tables; the pitch and playability
 * queries then read stored values and make no client call. While per-channel tuning is inactive,
 * those queries use the compiled program's tables instead. A frequency of 0 marks a key that must
 * not sound.
 */
#include "engine/midi/EngineNoteState.h"

#include "assets/ScalaTuning.h"
#include "engine/graph/CompiledGraph.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** The table entry of a pitch: the nearest key, 0..127; a non-finite pitch reads key 0. */
size_t keyOf (float note) noexcept
{
    if (! std::isfinite (note))
        return 0;
    // Halves go to the even key under the default rounding mode: 60.5 reads key 60 and 61.5 reads
    // key 62.
    return (size_t) std::nearbyint (std::clamp (note, 0.0f, 127.0f));
}

size_t rowOf (int channel) noexcept
{
    return (size_t) std::clamp (channel - 1, 0, 15);
}

/** A reported frequency the engine can use: finite and within 1e-6 Hz .. 1e9 Hz, else 0 (no frequency). */
double usableFrequency (double hz) noexcept
{
    return std::isfinite (hz) && hz >= 1.0e-6 && hz <= 1.0e9 ? hz : 0.0;
}
} // namespace

EngineNoteState::EngineNoteState (TuningClientOps tuningOps)
    : tuningClientOps (tuningOps)
{
    fillTwelveTetTable (equalTemperedHz);
    if (tuningClientOps.create != nullptr)
        tuningClient = tuningClientOps.create();
}

EngineNoteState::~EngineNoteState()
{
    if (tuningClient != nullptr && tuningClientOps.destroy != nullptr)
        tuningClientOps.destroy (tuningClient);
}

bool EngineNoteState::hasTuningSource() const noexcept
{
    return tuningClient != nullptr && tuningClientOps.hasMaster != nullptr
           && tuningClientOps.hasMaster (tuningClient);
}

bool EngineNoteState::refreshTuningTable (bool mpeEnabled) noexcept
{
    if (! hasTuningSource() || tuningClientOps.shouldFilterNote == nullptr
        || tuningClientOps.noteToFrequency == nullptr)
        return false;

    // Member channels carry no tuning meaning under MPE: one pass for no particular channel.
    const int passes = mpeEnabled ? 1 : 16;
    for (int pass = 0; pass < passes; ++pass)
    {
        const int sourceChannel = mpeEnabled ? -1 : pass;
        auto& hz = channelHz[(size_t) pass];
        auto& detune = channelDetune[(size_t) pass];
        for (int key = 0; key < 128; ++key)
        {
            const auto f =
                tuningClientOps.shouldFilterNote (tuningClient, key, sourceChannel)
                    ? 0.0
                    : usableFrequency (tuningClientOps.noteToFrequency (tuningClient, key, sourceChannel));
            const auto k = (size_t) key;
            // Unchanged keys keep their detune, so a steady tuning costs no logarithms.
            if (f == hz[k])
                continue;
            // A key tuned an octave above equal temperament gets 12. A silent key gets 0, which
            // also keeps log2 away from a zero frequency.
            detune[k] = f > 0.0 && f != equalTemperedHz[k]
                            ? (float) (12.0 * std::log2 (f / equalTemperedHz[k]))
                            : 0.0f;
            hz[k] = f;
        }
    }

    if (mpeEnabled)
        for (size_t row = 1; row < 16; ++row)
        {
            // The single pass filled row 0; copying it lets lookups use any channel without
            // knowing whether MPE is on.
            channelHz[row] = channelHz[0];
            channelDetune[row] = channelDetune[0];
        }

    // The master is asked for again after the calls, so the result can be false even though the
    // tables were rewritten.
    return hasTuningSource();
}

float EngineNoteState::tunedPitch (float note, int channel) const noexcept
{
    const auto key = keyOf (note);
    // The nearest key's detune is added to the unrounded note, so fractions survive: 60.3 with key
    // 60 detuned by 0.5 gives 60.8.
    if (perChannelTuningActive)
        return channelDetune[rowOf (channel)][key] + note;
    return (program != nullptr ? program->tuningOffsets[key] : 0.0f) + note;
}

bool EngineNoteState::isNotePlayable (float note, int channel) const noexcept
{
    const auto key = keyOf (note);
    if (perChannelTuningActive)
        return channelHz[rowOf (channel)][key] > 0.0;
    return program == nullptr || program->pitchTable[key] > 0.0;
}
} // namespace nodewharf
