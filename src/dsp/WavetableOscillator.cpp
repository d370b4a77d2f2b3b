/*
 * Plays one voice of a wavetable: each tick turns note, position and phase into a table read, then
 * moves the phase on. Prepare has to run first, since it fills the cached increment, level and
 * frame position that ticks read and refresh only when the note or position changes. Phase, phase
 * modulator and sync state come in separately from that cache, so voices can share it while each
 * keeps its own motion.
 */
#include "dsp/WavetableOscillator.h"

#include "dsp/NoteIncrement.h"
#include "dsp/Phase.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace io = wavetableOscillatorModule;

bool isPatched (const WavetableOscillatorInputs& inputs, int input) noexcept
{
    return ((inputs.patched >> input) & 1u) != 0;
}

// The note-keyed cache of the values: recomputes the increment and level only when the note moved.
void cachedWavetableIncrement (WavetableOscillatorValues& values, float note, double sampleRate) noexcept
{
    if (note != values.note)
    {
        values.note = note;
        values.increment = wavetableOscillatorIncrement (values, note, sampleRate);
    }
}
} // namespace

double wavetableOscillatorIncrement (WavetableOscillatorValues& values, float note,
                                     double sampleRate) noexcept
{
    const double octaves = ((double) note - 69.0) / 12.0;
    // levelOffset is the level of note 69 and an octave adds one: at 48000 Hz it is about 5.23, so
    // note 81 gives about 6.23. Stored here so that level and increment are refreshed for the same
    // note.
    values.levelPosition = splitLevelPosition ((float) (octaves + values.levelOffset));
    return carrierIncrement (note, sampleRate);
}

void wavetableOscillatorPrepare (WavetableOscillatorValues& values, const Wavetable& table, double sampleRate,
                                 const float* parameterValues, bool trackPitch) noexcept
{
    const double rate = validSampleRate (sampleRate);

    values = {};
    values.levelOffset = std::log2 (440.0 * 4096.0 / rate);
    values.trackPitch = trackPitch;
    const float position = parameterValues[io::position];
    values.lastPosition = position;
    values.framePosition = wavetableFramePosition (table, std::clamp (position, 0.0f, 1.0f));
    const float note = parameterValues[io::tune] + 60.0f + parameterValues[io::fine] / 100.0f;
    values.note = std::clamp (note, -60.0f, 160.0f);
    // Called directly, not through the cache: with Tune and Fine at 0 the note equals the default
    // 60, and the cached path would leave the increment at 0. Needs levelOffset set above.
    values.increment = wavetableOscillatorIncrement (values, values.note, rate);
}

WavetableOscillatorFrame wavetableOscillatorTick (WavetableOscillatorValues& values, const Wavetable& table,
                                                  double& phase, PhaseModulatorState& phaseModulator,
                                                  bool& syncHigh, const WavetableOscillatorInputs& inputs,
                                                  double sampleRate) noexcept
{
    const bool rising = oscillatorSyncRises (syncHigh, isPatched (inputs, io::sync), inputs.values[io::sync]);
    if (rising)
        phase = 0.0;

    if (values.trackPitch || inputs.parametersChanging)
    {
        const float tuned = inputs.values[io::pitch] + inputs.tune + inputs.fine / 100.0f;
        // With PITCH 60, Tune 7, Fine 50 and FM 0.5 the note is 60 + 7 + 0.5 + 6 = 73.5.
        const float note = std::clamp (tuned + 12.0f * inputs.values[io::fm], -60.0f, 160.0f);
        cachedWavetableIncrement (values, note, sampleRate);
    }

    float position = inputs.position;
    if (isPatched (inputs, io::positionCv))
        position = std::clamp (position + inputs.values[io::positionCv], 0.0f, 1.0f);
    if (position != values.lastPosition)
    {
        values.lastPosition = position;
        values.framePosition = wavetableFramePosition (table, position);
    }

    // A copy, so that a level picked for PM lasts for this sample and the cached one stays intact.
    auto level = values.levelPosition;
    double p = phase;
    if (isPatched (inputs, io::pm))
    {
        const auto modulated =
            phaseModulate (phaseModulator, phase, values.increment, inputs.values[io::pm], rising);
        p = modulated.phase;
        // While PM pushes the read position faster than the note, read a level band-limited for that speed.
        if (modulated.increment > values.increment)
            level = splitLevelPosition (selectWavetableLevel (modulated.increment));
    }

    WavetableOscillatorFrame frame;
    frame.out = readWavetableSample (table, p, values.framePosition, level) * 0.4f;
    frame.semitones = values.note - 60.0f - inputs.fine / 100.0f;
    frame.position = values.lastPosition;

    // Advanced after the read, so without PM a sync edge is heard from phase 0 itself.
    phase = wrapPhase (values.increment + phase, 1.0);
    return frame;
}
} // namespace nodewharf
