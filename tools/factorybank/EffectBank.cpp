/*
 * Builds the effect presets in code and returns them as one bank. Apart from the initial patch,
 * each function starts a Chain, adds its modules, cables them between audio input and output,
 * names the macros and arranges the canvas. Modules are referred to by the numbers that add
 * returns, so a module has to be added before it is cabled, given a macro or arranged. Calling
 * finish comes last and yields the document state that preset wraps with its path and tags.
 */
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "factorybank/FactoryBank.h"

// The effect's factory bank: "(Init)" and one sound of each kind of effect, each between the audio input
// and the output, with its macros on what a player would turn.

namespace nodewharf::factory
{
namespace
{
/** The 63 Hz and 8 kHz bands of the 10-Band EQ. */
constexpr int lowBand = 1, highBand = 8;

// The part of the path before the slash groups the preset; "(Init)" has none.
FactoryPreset preset (const char* path, const char* tags, DocumentState state)
{
    return { path, std::move (state), { 0, tags, factoryAuthor } };
}

/** An effect preset's frame: the audio input into the first module of the chain, the last into the
    output at both sides, and a note on the canvas. */
struct Chain
{
    PresetBuilder b;
    int32_t input = 0, output = 0;

    // Adds both ends at once, so their numbers are ready for into, outOf and arrange whatever
    // modules follow.
    explicit Chain (const juce::String& note)
    {
        b.note (note);
        input = b.add (kind::audioInput);
        output = b.add (kind::output);
    }

    // The two numbers are input ports of the first module in the chain. Ports are plain integers,
    // so nothing stops a port constant of another module from being passed here.
    void into (int32_t first, int left, int right)
    {
        b.cable (input, audioInputModule::leftOut, first, left);
        b.cable (input, audioInputModule::rightOut, first, right);
    }

    // Here the numbers are output ports of the last module, the mirror of into.
    void outOf (int32_t last, int left, int right)
    {
        b.cable (last, left, output, outputModule::left);
        b.cable (last, right, output, outputModule::right);
    }
};

FactoryPreset init()
{
    // The edition's own patch, so that the first start passes the input as a new patch does.
    constexpr int32_t outputId = 2;
    // Starts from a complete patch, so it needs no cables or arrangement of its own. The macro
    // reaches the output by its fixed number 2, which must stay in step with
    // makeDefaultEffectPatch; if the numbering there changes, the macro points at something else.
    PresetBuilder b (makeDefaultEffectPatch());
    b.macro ("Level", { { outputId, outputModule::level, -30.0f, 6.0f } });
    return preset ("(Init)", "init default starter", b.finish());
}

FactoryPreset tapeEcho()
{
    using namespace tapeEchoModule;
    // The using line makes left, time, mix and the like mean this module's ports and parameters.
    // It holds for one module only; a preset with several has to qualify the others' names.
    Chain c ("Tape Echo: repeats that darken and wander like tape. Macros: Time, Feedback, Mix.");
    const auto echo = c.b.add (kind::echo, { { time, 0.375f },
                                             { feedback, 0.45f },
                                             { mix, 0.35f },
                                             { flutter, 0.1f },
                                             { feedbackCutoff, 5000.0f } });
    c.into (echo, left, right);
    c.outOf (echo, leftOut, rightOut);
    // A macro entry names the module, the parameter and the two ends of its travel. The patch's
    // own 0.375 lies between 0.06 and 1.2, so the preset's sound can be reached with the macro.
    c.b.macro ("Time", { { echo, time, 0.06f, 1.2f } });
    // Ends at 0.85, which keeps the macro below full feedback.
    c.b.macro ("Feedback", { { echo, feedback, 0.0f, 0.85f } });
    c.b.macro ("Mix", { { echo, mix, 0.0f, 0.8f } });
    c.b.arrange ({ { c.input, echo, c.output } });
    return preset ("Delays/Tape Echo", "delay echo tape repeats", c.b.finish());
}

FactoryPreset concertHall()
{
    using namespace hallReverbModule;
    Chain c ("Concert Hall: a large modulated hall behind the dry sound. Macros: Decay, Mix, Damping.");
    // Damping is not set here and keeps the module's default, although a macro below moves it.
    const auto hall =
        c.b.add (kind::hallReverb, { { size, 0.8f }, { decay, 2.8f }, { mix, 0.3f }, { preDelay, 20.0f } });
    c.into (hall, left, right);
    c.outOf (hall, leftOut, rightOut);
    c.b.macro ("Decay", { { hall, decay, 0.8f, 8.0f } });
    c.b.macro ("Mix", { { hall, mix, 0.0f, 0.8f } });
    c.b.macro ("Damping", { { hall, damping, 0.0f, 1.0f } });
    c.b.arrange ({ { c.input, hall, c.output } });
    return preset ("Reverbs/Concert Hall", "reverb hall space large", c.b.finish());
}

FactoryPreset springTank()
{
    using namespace springReverbModule;
    Chain c ("Spring Tank: three springs with their drip, for guitars and drums. Macros: Mix, Damping, "
             "Dispersion.");
    // Dispersion likewise starts from its default and is only given a macro.
    const auto tank = c.b.add (kind::springReverb, { { length, 22.0f }, { mix, 0.35f }, { damping, 0.35f } });
    c.into (tank, left, right);
    c.outOf (tank, leftOut, rightOut);
    c.b.macro ("Mix", { { tank, mix, 0.0f, 0.8f } });
    c.b.macro ("Damping", { { tank, damping, 0.0f, 1.0f } });
    c.b.macro ("Dispersion", { { tank, dispersion, 0.0f, 1.0f } });
    c.b.arrange ({ { c.input, tank, c.output } });
    return preset ("Reverbs/Spring Tank", "reverb spring drip vintage", c.b.finish());
}

FactoryPreset filterSweep()
{
    using namespace multimodeFilterModule;
    Chain c ("Filter Sweep: a resonant low-pass swept slowly by an LFO. Macros: Cutoff, Rate, Resonance.");
    const auto lfo = c.b.add (kind::lfo, { { lfoModule::rate, 0.25f }, { lfoModule::depth, 0.5f } });
    const auto filter = c.b.add (kind::filter, { { cutoff, 1000.0f }, { resonance, 0.45f }, { mode, 3.0f } });
    c.into (filter, left, right);
    // The LFO only steers: its mix output goes to the filter's freq input, while the audio runs
    // from input to filter to output. The Cutoff macro moves the filter's own setting and Rate
    // moves the LFO's, so the two can be turned independently.
    c.b.cable (lfo, lfoModule::mix, filter, freq);
    c.outOf (filter, leftOut, rightOut);
    c.b.macro ("Cutoff", { { filter, cutoff, 150.0f, 8000.0f } });
    c.b.macro ("Rate", { { lfo, lfoModule::rate, 0.05f, 4.0f } });
    c.b.macro ("Resonance", { { filter, resonance, 0.0f, 0.9f } });
    c.b.arrange ({ { c.input, lfo, filter, c.output } });
    return preset ("Filters/Filter Sweep", "filter sweep lfo resonant", c.b.finish());
}

FactoryPreset warmDrive()
{
    Chain c ("Warm Drive: a germanium diode clips, the Brevo tilt takes the edge off. Macros: Drive, Tone, "
             "Cutoff.");
    const auto diode = c.b.add (kind::diode, { { diodeModule::drive, 12.0f },
                                               { diodeModule::diodeType, 2.0f },
                                               { diodeModule::cutoff, 9000.0f } });
    const auto tilt = c.b.add (kind::brevo, { { brevoModule::tilt, -3.0f } });
    // One diode clips one side only: a gentle high-pass keeps the offset that leaves out of the sound.
    const auto lowCut = c.b.add (kind::filter, { { multimodeFilterModule::cutoff, 30.0f },
                                                 { multimodeFilterModule::resonance, 0.0f },
                                                 { multimodeFilterModule::mode, 2.0f } });
    // Last stage before the output. No macro moves it, so its gain stays at 0.3 while Drive goes
    // from 0 to 24.
    const auto trim = c.b.add (kind::vca, { { vcaModule::gain, 0.3f } });
    c.into (diode, diodeModule::left, diodeModule::right);
    // The high-pass comes straight after the diode, so the offset is taken out before the tilt and
    // the vca. Each link needs a cable for both sides; leaving one out would silence that side
    // from there on.
    c.b.cable (diode, diodeModule::leftOut, lowCut, multimodeFilterModule::left);
    c.b.cable (diode, diodeModule::rightOut, lowCut, multimodeFilterModule::right);
    c.b.cable (lowCut, multimodeFilterModule::leftOut, tilt, brevoModule::left);
    c.b.cable (lowCut, multimodeFilterModule::rightOut, tilt, brevoModule::right);
    c.b.cable (tilt, brevoModule::leftOut, trim, vcaModule::left);
    c.b.cable (tilt, brevoModule::rightOut, trim, vcaModule::right);
    c.outOf (trim, vcaModule::leftOut, vcaModule::rightOut);
    c.b.macro ("Drive", { { diode, diodeModule::drive, 0.0f, 24.0f } });
    c.b.macro ("Tone", { { tilt, brevoModule::tilt, -12.0f, 6.0f } });
    // This is the diode's cutoff, set to 9000 above, not that of the low cut filter, which stays
    // at 30.
    c.b.macro ("Cutoff", { { diode, diodeModule::cutoff, 1000.0f, 20000.0f } });
    c.b.arrange ({ { c.input, diode, lowCut, tilt, trim, c.output } });
    return preset ("Distortion/Warm Drive", "distortion drive diode saturation", c.b.finish());
}

FactoryPreset octaveDown()
{
    using namespace pitchShifterModule;
    Chain c ("Octave Down: the pitch shifter adds the input an octave lower beside itself. Macros: "
             "Transpose, Mix, Formants.");
    // Twelve semitones down halve the frequency, so 440 Hz becomes 220 Hz. The mix of 0.5 leaves
    // the input audible beside the shifted copy.
    const auto shifter =
        c.b.add (kind::pitchShifter, { { transpose, -12.0f }, { mix, 0.5f }, { mode, 2.0f } });
    c.into (shifter, left, right);
    c.outOf (shifter, leftOut, rightOut);
    // The patch sits at the lower end of this range; the middle, 0, is no transposition and the
    // top is an octave up.
    c.b.macro ("Transpose", { { shifter, transpose, -12.0f, 12.0f } });
    c.b.macro ("Mix", { { shifter, mix, 0.0f, 1.0f } });
    c.b.macro ("Formants", { { shifter, formantShift, -12.0f, 12.0f } });
    c.b.arrange ({ { c.input, shifter, c.output } });
    return preset ("Pitch/Octave Down", "pitch shifter octave down", c.b.finish());
}

FactoryPreset spectrumChain()
{
    Chain c ("Spectrum Chain: the 10-Band EQ shows the spectrum in and out, the Wave Analyzer reads the "
             "strongest partial and the Visualizer draws the result. Macros: Lows, Highs, Tilt.");
    // gainParam turns a band number into the parameter that holds its gain. The Lows and Highs
    // macros use the same two bands, so a change to lowBand or highBand moves the starting gain
    // and the macro together.
    const auto eq = c.b.add (kind::graphicEq, { { graphicEqModule::gainParam (lowBand), 2.0f },
                                                { graphicEqModule::gainParam (highBand), 2.0f } });
    const auto tilt = c.b.add (kind::brevo);
    const auto analyzer = c.b.add (kind::hp3581a, { { hp3581aModule::afc, 1.0f } });
    const auto visualizer = c.b.add (kind::visualizer, { { visualizerModule::mode, 4.0f } });
    c.into (eq, graphicEqModule::left, graphicEqModule::right);
    c.b.cable (eq, graphicEqModule::leftOut, tilt, brevoModule::left);
    c.b.cable (eq, graphicEqModule::rightOut, tilt, brevoModule::right);
    // The analyzer and the visualizer branch off the tilt's outputs and lead nowhere, so they read
    // the finished sound without altering it. The analyzer has a single input cable and sees the
    // left side only; the visualizer gets both sides.
    c.b.cable (tilt, brevoModule::leftOut, analyzer, hp3581aModule::input);
    c.b.cable (tilt, brevoModule::leftOut, visualizer, visualizerModule::channelInput (0));
    c.b.cable (tilt, brevoModule::rightOut, visualizer, visualizerModule::channelInput (1));
    c.outOf (tilt, brevoModule::leftOut, brevoModule::rightOut);
    c.b.macro ("Lows", { { eq, graphicEqModule::gainParam (lowBand), -12.0f, 12.0f } });
    c.b.macro ("Highs", { { eq, graphicEqModule::gainParam (highBand), -12.0f, 12.0f } });
    c.b.macro ("Tilt", { { tilt, brevoModule::tilt, -12.0f, 12.0f } });
    // The second group holds the two modules that only watch, apart from the audio chain.
    c.b.arrange ({ { c.input, eq, tilt, c.output }, { analyzer, visualizer } });
    return preset ("Analysis/Spectrum Chain", "spectrum analyzer eq visualizer", c.b.finish());
}
} // namespace

FactoryBank makeEffectBank()
{
    FactoryBank bank;
    // The presets keep the order of this list, with the initial patch first. Each call builds all
    // of them anew.
    bank.presets = { init(),        tapeEcho(),  concertHall(), springTank(),
                     filterSweep(), warmDrive(), octaveDown(),  spectrumChain() };
    return bank;
}
} // namespace nodewharf::factory
