/*
 * Builds the descriptors of six stereo delay and echo effects, each in its own function, and
 * makeDelayEntries gathers them. A control input is tied to its knob by the slot constant passed
 * with it, so those constants and the order of the parameter list must agree. Four of the modules
 * pair a free Time with the shared Sync and division parameters. Feedback Delay offers a choice of
 * time unit instead, and Granular FX has neither.
 */
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"
#include "catalogue/entries/DelayIndexes.h"

namespace nodewharf
{
namespace
{
ModuleDescriptor makeTapeEcho()
{
    ModuleDescriptor d;
    d.kind = kind::echo;
    d.id = "echo";
    d.name = "Tape Echo";
    d.category = "Effects";
    d.description =
        "Stereo tape repeats with slow wow and fast flutter. A lone L input feeds both channels. Noise "
        "adds tape hiss that can build into self-oscillation at high Feedback. Lower Feedback LP to "
        "darken each trip through the feedback loop.";
    d.label = "DLY";
    d.colour = 0xFFEFA589;
    // TIME sits between the two audio sockets, so R is input 2 here and not 1 as in the other
    // delays. Code that assumes L and R are neighbours would read the TIME CV as audio. Socket
    // order is also independent of parameter order: FB LP is input 4 but modulates the last
    // parameter.
    d.inputs = { spec::audio ("L"),
                 spec::control ("TIME", tapeEchoModule::time),
                 spec::audio ("R"),
                 spec::control ("FDBK", tapeEchoModule::feedback),
                 spec::control ("FB LP", tapeEchoModule::feedbackCutoff),
                 spec::control ("MIX", tapeEchoModule::mix),
                 spec::control ("FLUT", tapeEchoModule::flutter),
                 spec::control ("NOISE", tapeEchoModule::noise) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Two parameters are shown as "Time": the free time in seconds and the tempo division. Their
    // ids, "time" and "division", keep them apart. The 9 is an index from 0, so the default is the
    // tenth of the 21 divisions. Feedback LP starts at its maximum, so a new module has the filter
    // as far open as it goes.
    d.parameters = { spec::value ("time", "Time", "s", 0.03f, 2.0f, 0.375f, true),
                     spec::value ("feedback", "Feedback", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("flutter", "Flutter", "%", 0.0f, 1.0f, 0.12f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (9, "Time"),
                     spec::value ("noise", "Noise", "%", 0.0f, 1.0f, 0.0f),
                     spec::value ("feedbackCutoff", "Feedback LP", "Hz", 100.0f, 20000.0f, 20000.0f, true) };
    return d;
}

ModuleDescriptor makeBbdEcho()
{
    ModuleDescriptor d;
    d.kind = kind::bbdEcho;
    d.id = "bbd-echo";
    d.name = "BBD Echo";
    d.category = "Effects";
    d.description =
        "Stereo bucket-brigade delay whose repeats darken on every pass, with a sine-wave sweep of "
        "the delay time.";
    d.label = "BBD";
    d.colour = 0xFFD6AF82;
    // TIME, FB and MOD are the modulated controls; Tone, Mix and Mod Rate are set by hand and have
    // no socket.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("TIME", bbdEchoModule::time),
                 spec::control ("FB", bbdEchoModule::feedback),
                 spec::control ("MOD", bbdEchoModule::modDepth) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Time is held in milliseconds here, while Tape Echo holds seconds: 300 in this slot is as
    // long as 0.3 there, so values cannot be carried across unscaled. The ids "mod-rate" and
    // "mod-depth" are hyphenated, unlike "feedbackCutoff" above, and must be matched exactly as
    // spelt.
    d.parameters = { spec::value ("time", "Time", "ms", 20.0f, 1200.0f, 300.0f, true),
                     spec::value ("feedback", "Feedback", "%", 0.0f, 1.0f, 0.4f),
                     spec::value ("tone", "Tone", "%", 0.0f, 1.0f, 0.6f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("mod-rate", "Mod Rate", "Hz", 0.2f, 10.0f, 0.7f, true),
                     spec::value ("mod-depth", "Mod Depth", "%", 0.0f, 1.0f, 0.15f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (9, "Time") };
    return d;
}

ModuleDescriptor makeFeedbackDelay()
{
    ModuleDescriptor d;
    d.kind = kind::feedbackDelay;
    d.id = "feedback-delay";
    d.name = "Feedback Delay";
    d.category = "Effects";
    d.description =
        "A stereo return for patching feedback loops through other modules. Set Time in milliseconds "
        "or whole samples, from one sample to two seconds. Level sets the return gain, and bypass "
        "opens the loop.";
    d.label = "FDBK";
    d.colour = 0xFFD4AD7F;
    // TIME modulates the slot that holds seconds; the sample count in timeSamples has no socket of
    // its own.
    d.inputs = { spec::audio ("L"), spec::audio ("R"), spec::control ("TIME", feedbackDelayModule::time),
                 spec::control ("LEVEL", feedbackDelayModule::level) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };

    // Whole samples up to 2^24; stepped and logarithmic at once, which no shorthand builds.
    auto timeSamples = spec::stepped ("timeSamples", "Time (Samples)", "samples", 1.0f, 16777216.0f, 1.0f);
    // Set before the list below is built, since the list takes a copy of the spec. A float holds
    // every whole number up to 2^24 exactly, so each step in this range is a distinct value. The
    // range does not express the two-second limit in the description: at 48 kHz two seconds are
    // 96000 samples, far below this maximum.
    timeSamples.logarithmic = true;

    // Time and timeSamples are separate slots, and Unit, which starts on "ms", names the one to
    // use. Both values are therefore kept when the unit is switched.
    d.parameters = { spec::value ("time", "Time", "s", 0.0f, 2.0f, 0.125f, true),
                     spec::value ("level", "Level", "%", 0.0f, 1.0f, 0.25f), timeSamples,
                     spec::choice ("timeUnit", "Unit", 0.0f, { "ms", "Samples" }) };
    return d;
}

ModuleDescriptor makePitchRelay()
{
    ModuleDescriptor d;
    d.kind = kind::pitchRelay;
    d.id = "pitch-relay";
    d.name = "Pitch Relay";
    d.category = "Effects";
    d.description =
        "Stereo echoes that transpose again on each pass. Drift varies the pitch in semitone steps. "
        "Reverse plays overlapping slices backwards. Sync follows host tempo. A TIME input of +1 "
        "doubles the delay in Free mode. A SHIFT input of +1 raises pitch by one octave. A lone L "
        "input feeds both channels.";
    d.label = "RELAY";
    d.colour = 0xFFC99FEB;
    // Two labels differ from the parameters behind them: SHIFT modulates Transpose and REGEN
    // modulates the slot with the id "feedback".
    d.inputs = { spec::audio ("L"),
                 spec::audio ("R"),
                 spec::control ("TIME", pitchRelayModule::time),
                 spec::control ("SHIFT", pitchRelayModule::transpose),
                 spec::control ("REGEN", pitchRelayModule::feedback),
                 spec::control ("MIX", pitchRelayModule::mix) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Transpose moves in whole semitones and Fine covers 100 cents either way, exactly one such
    // step, so together they reach any pitch between: 7 st with -50 ct gives 6.5 semitones. Regen
    // stops at 0.95, where the tape and BBD echoes let Feedback reach 1. The default division is
    // index 11, not the 9 of the other synced delays.
    d.parameters = { spec::value ("time", "Time", "s", 0.02f, 4.0f, 0.28f, true),
                     spec::stepped ("transpose", "Transpose", "st", -24.0f, 24.0f, 7.0f),
                     spec::value ("fine", "Fine", "ct", -100.0f, 100.0f, 0.0f),
                     spec::stepped ("drift", "Drift", "st", 0.0f, 12.0f, 0.0f),
                     spec::value ("feedback", "Regen", "%", 0.0f, 0.95f, 0.38f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.45f),
                     spec::choice ("direction", "Direction", 0.0f, { "Forward", "Reverse" }),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (11, "Time") };
    // Direction is an ordinary two-way choice until this adds the button fact to it. The call
    // looks the parameter up by slot, so it must follow the assignment of the list.
    markParameters (d, parameterFace::button, { pitchRelayModule::direction });
    return d;
}

ModuleDescriptor makeDigitalDelay()
{
    ModuleDescriptor d;
    d.kind = kind::digitalDelay;
    d.id = "digital-delay";
    d.name = "Digital Delay";
    d.category = "Effects";
    d.description =
        "Clean stereo repeats with built-in feedback and dry/wet mix. Sync sets Time to a musical "
        "division of the host tempo or rack BPM. Time stays within 1 ms to 2 s. TIME CV moves between "
        "divisions in Sync mode, and +1 doubles the delay in Free mode. Pan moves the echoes and "
        "leaves the dry signal in place. Bipolar CV at PAN adds to the knob position. A lone L input "
        "feeds both channels.";
    d.label = "DIG DLY";
    d.colour = 0xFF91CFC5;
    // The four CV sockets stand in the same order as the first four parameters, starting after the
    // audio pair: input 2 goes with Time and input 5 with Pan.
    d.inputs = { spec::audio ("L"),
                 spec::audio ("R"),
                 spec::control ("TIME", digitalDelayModule::time),
                 spec::control ("FDBK", digitalDelayModule::feedback),
                 spec::control ("MIX", digitalDelayModule::mix),
                 spec::control ("PAN", digitalDelayModule::pan) };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Time's limits are the 1 ms and 2 s that the description promises, so the text and the range
    // must change together. Feedback ends at 0.99, just short of full.
    d.parameters = { spec::value ("time", "Time", "s", 0.001f, 2.0f, 0.375f, true),
                     spec::value ("feedback", "Feedback", "%", 0.0f, 0.99f, 0.35f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.25f),
                     spec::value ("pan", "Pan", "", -1.0f, 1.0f, 0.0f),
                     makeSyncParameterSpec (false),
                     makeDivisionParameterSpec (9, "Time") };
    return d;
}

ModuleDescriptor makeGranularFx()
{
    ModuleDescriptor d;
    d.kind = kind::granularFx;
    d.id = "granular-fx";
    d.name = "Granular FX";
    d.category = "Effects";
    d.description =
        "Turn live audio into overlapping stereo grains. Lookback sets the time from the end of each "
        "grain's source slice to the newest captured audio. Turn on Freeze or hold its gate high to "
        "keep the current buffer. Patch L alone to feed both channels.";
    d.label = "GRN FX";
    d.colour = 0xFFA9D6CA;
    // FREEZE is a gate of its own beside the Freeze switch, so it modulates no parameter.
    d.inputs = { spec::audio ("L"),
                 spec::audio ("R"),
                 spec::control ("TIME", granularFxModule::lookback),
                 spec::control ("SIZE", granularFxModule::size),
                 spec::control ("DENS", granularFxModule::density),
                 spec::control ("TUNE", granularFxModule::tune),
                 spec::control ("MIX", granularFxModule::mix),
                 spec::gate ("FREEZE") };
    d.outputs = { spec::audio ("L"), spec::audio ("R") };
    // Density and Size together decide how far grains overlap. At the defaults, 32 grains a second
    // of 65 ms each give 32 x 0.065 = 2.08, about two sounding at once; at 1 Hz and 5 ms there are
    // long gaps instead. Jitter, Scatter and Spread have no socket. Freeze sits in the middle of
    // the list, so the slots after it depend on its staying there.
    d.parameters = { spec::value ("lookback", "Lookback", "ms", 1.0f, 1000.0f, 60.0f, true),
                     spec::value ("size", "Size", "ms", 5.0f, 200.0f, 65.0f, true),
                     spec::value ("density", "Density", "Hz", 1.0f, 100.0f, 32.0f, true),
                     spec::value ("tune", "Tune", "st", -24.0f, 24.0f, 0.0f),
                     spec::choice ("freeze", "Freeze", 0.0f, { "Off", "On" }),
                     spec::value ("jitter", "Jitter", "%", 0.0f, 1.0f, 0.35f),
                     spec::value ("scatter", "Scatter", "%", 0.0f, 1.0f, 0.18f),
                     spec::value ("spread", "Spread", "%", 0.0f, 1.0f, 0.55f),
                     spec::value ("mix", "Mix", "%", 0.0f, 1.0f, 0.5f) };
    return d;
}
} // namespace

std::vector<ModuleDescriptor> makeDelayEntries()
{
    // The builders above are visible in this source file alone, so a new delay must be added to
    // this list to be part of the catalogue.
    return { makeTapeEcho(),   makeBbdEcho(),      makeFeedbackDelay(),
             makePitchRelay(), makeDigitalDelay(), makeGranularFx() };
}
} // namespace nodewharf
