/*
 * Builds the descriptors of the five sequencers from a few shared parameter builders for rate,
 * transport, host, direction, gate width and steps. A parameter's slot is the size of the list
 * when it is pushed, so the order of the calls is the storage layout and must agree with
 * SequencerIndexes.h. Random Notes differs from the rest: it starts from MIDI Range's descriptor
 * and inserts its rate in front. Face marks come last in each builder, because they refer to final
 * slots.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/SequencerIndexes.h"

#include <iterator>

namespace nodewharf
{
namespace
{
// Keeps one id, range and unit for the rate wherever it is used, so only the default differs: 8 Hz
// is a period of 125 ms, and the lowest setting, 0.02 Hz, one of 50 s.
ParameterSpec makeRateSpec (float defaultHz)
{
    return spec::value ("rate", "Rate", "Hz", 0.02f, 40.0f, defaultHz, true);
}

// Every sequencer that uses this starts in choice 1, "Run"; the caller picks just the shown name,
// while the id stays "run".
ParameterSpec makeRunSpec (const juce::String& name)
{
    return spec::choice ("run", name, 1.0f, { "Stop", "Run" });
}

// Turns the flag into a choice index, 1 for "Host" and 0 for "Free".
ParameterSpec makeHostSpec (const juce::String& name, bool hostByDefault)
{
    return spec::choice ("host", name, hostByDefault ? 1.0f : 0.0f, { "Free", "Host" });
}

ParameterSpec makeDirectionSpec()
{
    return spec::choice ("direction", "Direction", 0.0f, { "Forward", "Reverse", "Pendulum" });
}

// The limits stop short of 0 and 1, so the width can be set neither to nothing nor to the whole.
ParameterSpec makeGateWidthSpec (const juce::String& name)
{
    return spec::value ("width", name, "%", 0.05f, 0.95f, 0.5f);
}

/** Pitch steps `first` to `last` (counted from 1); the default melody repeats every eight steps. */
void addNoteSteps (std::vector<ParameterSpec>& parameters, int first, int last)
{
    static constexpr float pattern[] = { 60.0f, 62.0f, 64.0f, 67.0f, 69.0f, 67.0f, 64.0f, 62.0f };
    for (int k = first; k <= last; ++k)
    {
        const juce::String number (k);
        // The pattern is indexed by the step's own number and not by its place in this call, so a
        // melody added in two calls equals one added in a single call: step 9 gives 8 % 8 = 0 and
        // starts again at note 60, and step 32 gives 31 % 8 = 7, note 62. Steps count from 1,
        // hence the k - 1.
        parameters.push_back (spec::stepped ("note" + number, "Step " + number, "note", 24.0f, 96.0f,
                                             pattern[(size_t) (k - 1) % std::size (pattern)]));
    }
}

/** Gate switches `first` to `last` (counted from 1), all on. */
void addGateSteps (std::vector<ParameterSpec>& parameters, int first, int last)
{
    for (int k = first; k <= last; ++k)
    {
        const juce::String number (k);
        // Appends like addNoteSteps(), so a caller has to add all notes of a block before its
        // gates, or the other way round, exactly as its index enum lays them out.
        parameters.push_back (spec::choice ("gate" + number, "Gate " + number, 1.0f, { "Rest", "On" }));
    }
}

// Its parameters lie in two blocks of steps with the tempo controls between them, so a step's slot
// cannot be found by one plain offset; steps 1 to 8 and 9 to 32 need separate arithmetic.
ModuleDescriptor makeStepSequencer()
{
    ModuleDescriptor d;
    d.kind = kind::stepSequencer;
    d.id = "step-sequencer";
    d.name = "Step Sequencer";
    d.category = "Sequencing";
    d.description =
        "32 pitch steps and compact gates. Host-synced, free or externally clocked. PITCH transposes "
        "the pattern live. MIDI C4 or zero CV is neutral, and +1 CV raises it an octave.";
    d.label = "SEQ";
    d.colour = 0xFFE5BD80;
    // PITCH names no parameter because it transposes the whole pattern rather than moving one
    // control.
    d.inputs = { spec::gate ("CLOCK"), spec::gate ("RESET"), spec::gate ("RANDOM"), spec::control ("PITCH") };
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"), spec::gate ("CLOCK") };

    auto& p = d.parameters;
    p.push_back (makeRateSpec (8.0f));
    p.push_back (spec::stepped ("length", "Length", {}, 1.0f, 32.0f, 16.0f));
    p.push_back (makeDirectionSpec());
    p.push_back (makeGateWidthSpec ("Gate"));
    p.push_back (makeRunSpec ("Transport"));

    // Values are stored by index, so the first eight steps keep their place ahead of the tempo controls.
    using stepSequencerModule::leadingSteps, stepSequencerModule::stepCount;
    // Five settings come first, so notes 1 to 8 take slots 5 to 12 and their gates 13 to 20. Sync
    // and division follow in 21 and 22, then notes 9 to 32 in 23 to 46, their gates in 47 to 70
    // and Host in 71. Joining the two blocks would move all of these after note 8.
    addNoteSteps (p, 1, leadingSteps);
    addGateSteps (p, 1, leadingSteps);
    p.push_back (makeSyncParameterSpec (true));
    p.push_back (makeDivisionParameterSpec (14, "Rate"));
    addNoteSteps (p, leadingSteps + 1, stepCount);
    addGateSteps (p, leadingSteps + 1, stepCount);
    // Stays behind the steps; anywhere earlier it would shift every slot after it.
    p.push_back (makeHostSpec ("Host", true));
    markParameters (d, parameterFace::segmented, { stepSequencerModule::direction });
    return d;
}

// The rhythm comes from Hits and Offset, so it has note steps but no gate switches.
ModuleDescriptor makeEuclidean()
{
    ModuleDescriptor d;
    d.kind = kind::euclidean;
    d.id = "euclidean";
    d.name = "Euclidean Sequencer";
    d.category = "Sequencing";
    d.description =
        "One melodic rhythm lane with up to 32 notes and host-synced clocking. HITS and OFFSET CV add "
        "to their knobs on each step. A CV of +1 adds 32 hits or 31 positions. Hits are limited to "
        "the active steps and the pattern wraps around the ring. PITCH transposes the pattern live. "
        "MIDI C4 or zero CV is neutral, and +1 CV raises it an octave.";
    d.label = "EUC";
    d.colour = 0xFF8DD5BD;
    // HITS and OFFSET name the parameters they modulate. By the description, +1 adds 32 hits or 31
    // positions, which is the full span of each parameter: 0 to 32 and 0 to 31.
    d.inputs = { spec::gate ("CLOCK"),
                 spec::gate ("RESET"),
                 spec::gate ("RANDOM"),
                 spec::control ("HITS", euclideanModule::hits),
                 spec::control ("OFFSET", euclideanModule::rotate),
                 spec::control ("PITCH") };
    d.outputs = { spec::gate ("GATE"), spec::gate ("CLOCK"), spec::gate ("CYCLE"),
                  makeControlPortSpec ("NOTE") };
    d.parameters = {
        makeRateSpec (8.0f),
        spec::stepped ("length", "Steps", {}, 1.0f, 32.0f, 16.0f),
        spec::stepped ("hits", "Hits", {}, 0.0f, 32.0f, 5.0f),
        spec::stepped ("rotate", "Offset", {}, 0.0f, 31.0f, 0.0f),
        makeGateWidthSpec ("Gate"),
        makeRunSpec ("Transport"),
        makeSyncParameterSpec (true),
        makeDivisionParameterSpec (14, "Rate"),
    };
    // Eight settings precede the notes, so step 1 is slot 8, and Host lands directly after the
    // last step.
    addNoteSteps (d.parameters, 1, euclideanModule::stepCount);
    d.parameters.push_back (makeHostSpec ("Host", true));
    return d;
}

ModuleDescriptor makeRandomNotes()
{
    // The note, velocity and keyboard filter is MIDI Range's, behind a rate of its own.
    auto d = makeMidiRangeDescriptor();
    // Everything taken over from MIDI Range stays unless it is replaced here, so a field added to
    // that descriptor also shows up in this module.
    d.kind = kind::randomNotes;
    d.id = "random-notes";
    d.name = "Random Notes";
    d.category = "Sequencing";
    d.description =
        "A valid random note on every clock tick, constrained to the note/velocity ranges and keyboard "
        "selection after transpose. Silence adds an independent chance of a rest, defaulting to 0%. "
        "Empty or impossible selections are silent. Rate runs in Hz or synced divisions; Free/Host "
        "selects transport. External CLOCK takes priority; RESET repeats the seeded streams. "
        "NOTE/GATE/VEL and an unfiltered CLOCK are available.";
    d.label = "RND";
    d.colour = 0xFFE3C7A5;
    // Both lists are replaced as a whole, which drops MIDI Range's note, gate and velocity inputs;
    // notes are generated here instead of filtered.
    d.inputs = { spec::gate ("CLOCK"), spec::gate ("RESET") };
    d.outputs = { makeControlPortSpec ("NOTE"), spec::gate ("GATE"), spec::control ("VEL"),
                  spec::gate ("CLOCK") };

    auto& p = d.parameters;
    // The reference matters, as a copy would leave the stored defaults unchanged. Matching by id
    // makes the loop independent of slot order, but a renamed id would match nothing and silently
    // keep MIDI Range's default. The new note range, 48 to 84, spans three octaves.
    for (auto& parameter : p)
    {
        if (parameter.id == "noteMin")
            parameter.defaultValue = 48.0f;
        else if (parameter.id == "noteMax")
            parameter.defaultValue = 84.0f;
        else if (parameter.id == "velocityMin")
            parameter.defaultValue = 64.0f;
        else if (parameter.id == "velocityMax")
            parameter.defaultValue = 112.0f;
    }

    // Moves every MIDI Range parameter up by one: `mode` goes from slot 5 to 6 and `selection`
    // from 18 to 19. midiRangeModule's parameter numbers therefore do not fit this module, and
    // randomNotesModule must be used. The reference `p` stays valid, since it refers to the vector
    // and not to its elements.
    p.insert (p.begin(), makeRateSpec (4.0f));
    p.push_back (makeGateWidthSpec ("Gate Length"));
    p.push_back (makeRunSpec ("Playback"));
    p.push_back (spec::stepped ("seed", "Seed", {}, 1.0f, 999.0f, 1.0f));
    p.push_back (makeSyncParameterSpec (true));
    p.push_back (makeDivisionParameterSpec (11, "Rate"));
    p.push_back (makeHostSpec ("Clock", true));
    // At 0 no tick is turned into a rest.
    p.push_back (spec::value ("silence", "Silence", "%", 0.0f, 1.0f, 0.0f));
    // These numbers count with the rate in front, so the marks must follow the insertion. `mode`
    // is hidden and not erased, because erasing it would move every later slot down by one.
    markParameters (d, parameterFace::button, { randomNotesModule::selection });
    markParameters (d, parameterFace::hidden, { randomNotesModule::mode });
    markParameters (d, parameterFace::noCaption, { randomNotesModule::selection });
    return d;
}

/** The pins that start "In", by lane (0 = A) and pin number (from 1). */
bool pinStartsIn (int lane, int pin)
{
    switch (lane)
    {
        case 0:
            // Lane A starts with pins 1, 5, 9 and 13, lane B below with 3, 7, 11 and 15, and lane
            // C with all eight odd pins. Any further lane falls to the default case, with pins 1,
            // 8 and 11.
            return pin % 4 == 1;
        case 1:
            return pin % 4 == 3;
        case 2:
            return pin % 2 == 1;
        default:
            return pin == 1 || pin == 8 || pin == 11;
    }
}

// Parameters are grouped by type and then by lane, not lane by lane. With four lanes of 16 pins
// that gives times 0 to 3, run 4, decay 5, pins 6 to 69, pulses 70 to 73, syncs 74 to 77,
// divisions 78 to 81 and levels 82 to 85. Each group needs its own loop to keep its slots
// together.
ModuleDescriptor makePinSequencer()
{
    constexpr int lanes = pinSequencer4030Module::laneCount;
    constexpr int pinsPerLane = pinSequencer4030Module::pinsPerLane;
    // One entry per lane. Fewer lanes would fail to compile, but with more the extra entries would
    // become 0, which lies below the 10 ms minimum of Time.
    static constexpr float timeDefaultsMs[lanes] = { 125.0f, 200.0f, 300.0f, 500.0f };
    static constexpr int divisionDefaults[lanes] = { 14, 11, 8, 5 };

    ModuleDescriptor d;
    d.kind = kind::pinSequencer4030;
    d.id = "pin-sequencer-4030";
    d.name = "DIGITIMER";
    d.category = "Test Equipment";
    d.description =
        "Four independent 16-step lanes with per-lane tempo sync, level and pulse type. Green pin "
        "matrix, musical divisions or milliseconds, and red cycle counters.";
    d.label = "4030";
    d.colour = 0xFFCDC5AE;
    d.inputs = { spec::gate ("RESET") };
    d.outputs = { spec::audio ("A"), spec::audio ("B"), spec::audio ("C"), spec::audio ("D"),
                  spec::audio ("MIX") };

    auto& p = d.parameters;
    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto letter = channelLetter (lane);
        auto time =
            spec::stepped ("time" + letter, "Time " + letter, "ms", 10.0f, 10000.0f, timeDefaultsMs[lane]);
        // Set on a local spec before it is copied into the list.
        time.logarithmic = true;
        p.push_back (time);
    }

    p.push_back (makeRunSpec ("Transport"));
    p.push_back (spec::value ("width", "Decay", "%", 0.1f, 0.9f, 0.5f));

    for (int lane = 0; lane < lanes; ++lane)
        for (int pin = 1; pin <= pinsPerLane; ++pin)
        {
            // Pins run through one lane before the next begins: B3 is slot 6 + 16 + 2 = 24. Here
            // `pin` counts from 1, so its offset within the lane is pin - 1.
            const auto name = channelLetter (lane) + juce::String (pin);
            p.push_back (spec::choice ("pin" + name, "Pin " + name, pinStartsIn (lane, pin) ? 1.0f : 0.0f,
                                       { "Out", "In" }));
        }

    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto letter = channelLetter (lane);
        p.push_back (spec::choice (
            "pulse" + letter, "Pulse " + letter, 0.0f,
            { "Gate", "Trigger", "Ratchet 2", "Ratchet 4", "Sine Ping", "Metal Tick", "Noise Click" }));
    }

    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto letter = channelLetter (lane);
        // Lanes start "Free", on their time in milliseconds, until switched to a division.
        p.push_back (spec::choice ("sync" + letter, "Sync " + letter, 0.0f, { "Free", "Sync" }));
    }

    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto letter = channelLetter (lane);
        auto division = makeDivisionParameterSpec (divisionDefaults[lane], "Division " + letter);
        // The helper has no argument for an id, so the lane's own id is set afterwards to tell the
        // four apart.
        division.id = "division" + letter;
        p.push_back (division);
    }

    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto letter = channelLetter (lane);
        p.push_back (spec::value ("level" + letter, "Level " + letter, "%", 0.0f, 1.0f, 1.0f));
    }
    {
        using namespace pinSequencer4030Module;
        // The inner block keeps short names such as `run` out of the rest of the function. Each
        // range is given by the first slot of its group and the first slot of the group after it,
        // so a group inserted between them would need new bounds.
        markParameters (d, parameterFace::discrete, { run });
        markParameterRange (d, parameterFace::discrete, firstPin, firstPulse);
        markParameterRange (d, parameterFace::discrete, firstSync, firstDivision);
    }
    return d;
}

// Unlike the other tempo-based sequencers here, it starts unsynced and with Host on "Free", so it
// runs at its own 8 Hz rate.
ModuleDescriptor makePatternBuilder()
{
    ModuleDescriptor d;
    d.kind = kind::patternBuilder;
    d.id = "pattern-builder";
    d.name = "Pattern";
    d.category = "Sequencing";
    d.description =
        "Drag across up to sixteen CV steps from -1 to +1, or click a value to type it. Glide sets the "
        "time between CV levels. Offset shifts the CV output up or down, within -1 to +1. Use the Rate "
        "knob, sync to tempo, or patch CLOCK to advance on each rising edge. RESET arms step one for "
        "the next clock. RANDOM rolls new values for active, unlocked steps on each rising edge. CLOCK "
        "out pulses on each step.";
    d.label = "CV SEQ";
    d.colour = 0xFFDFAC85;
    d.inputs = { spec::gate ("CLOCK"), spec::gate ("RESET"), spec::gate ("RANDOM") };
    d.outputs = { spec::control ("CV"), spec::gate ("CLOCK") };

    auto& p = d.parameters;
    p.push_back (makeRateSpec (8.0f));
    p.push_back (spec::stepped ("length", "Steps", {}, 1.0f, 16.0f, 16.0f));
    p.push_back (makeDirectionSpec());
    p.push_back (makeRunSpec ("Transport"));
    p.push_back (makeSyncParameterSpec (false));
    p.push_back (makeDivisionParameterSpec (14, "Rate"));
    p.push_back (makeHostSpec ("Host", false));

    // Seven settings precede the steps, so sixteen steps take slots 7 to 22, with Glide in 23 and
    // Offset in 24. All steps start at 0, the middle of the -1 to +1 range, which makes a new
    // pattern flat.
    for (int k = 1; k <= patternBuilderModule::stepCount; ++k)
    {
        const juce::String number (k);
        p.push_back (spec::value ("step" + number, "Step " + number, {}, -1.0f, 1.0f, 0.0f));
    }

    p.push_back (spec::value ("glide", "Glide", "s", 0.0f, 1.0f, 0.0f, true));
    p.push_back (makeOffsetParameterSpec());
    // Direction is slot 2 here as in the Step Sequencer, but the mark uses this module's own
    // constant so that either layout can be read by itself.
    markParameters (d, parameterFace::segmented, { patternBuilderModule::direction });
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeSequencerEntries()
{
    return { makeStepSequencer(), makeEuclidean(), makeRandomNotes(), makePinSequencer(),
             makePatternBuilder() };
}
} // namespace nodewharf
