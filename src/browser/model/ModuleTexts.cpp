/*
 * Supplies the texts under which the browser shows a module type: its title, its one-line blurb
 * and the section it is listed in. Blurbs and sections come from two constant tables indexed by
 * kind, so a range check precedes each lookup. Where a table does not decide, the module catalogue
 * does, through `findModuleDescriptor`. The tables and the section names are tied together by
 * position alone, so adding a kind or a section means editing the matching lists in step.
 */
#include "browser/model/ModuleTexts.h"

#include "catalogue/ModuleCatalogue.h"

#include <array>

namespace nodewharf
{
namespace
{
// One row of the blurb table. A row's position is its kind, so a row inserted or dropped in the
// middle shifts the text of every later kind. Surplus rows fail to compile, but missing ones do
// not: they leave null pointers at the end of the table.
struct Blurb
{
    // Also the fallback in the descriptive style when `descriptive` is null. Keep both texts plain
    // ASCII, which `juce::String` expects when it is built from a `const char*`.
    const char* hardware;
    /** The descriptive style's text, or null when it reads the same. */
    const char* descriptive = nullptr;
};

// By kind, 0..105. Kind 74 takes its catalogue description; 61 and 89 have none.
const std::array<Blurb, kind::last + 1> blurbs { {
    { "Notes, gates & velocity" },
    { "Classic waveforms" },
    { "Resonant tone shaping" },
    { "Stereo CV-controlled gain", "Change stereo gain with a control signal" },
    { "Four-stage envelope" },
    { "Free or synced waves" },
    { "White, pink & brown" },
    { "Expandable mono/stereo mixer with level CV" },
    { "Stereo tape delay" },
    { "Stereo output" },
    { "32-step note sequencer" },
    { "Euclidean note patterns" },
    { "One-shots & loops" },
    { "Four peaks with cutoff and stereo spread CV", "Four peaks with cutoff and stereo spread modulation" },
    { "Comb & string tones" },
    { "16-tap stereo delay" },
    { "Saturation & folding" },
    { "Sweeping stereo notches" },
    { "Stepped & smooth CV", "Stepped & smooth control signals" },
    { "Draw your own waves" },
    { "Bit & sample reduction" },
    { "Ambience & freeze" },
    { "Ring & AM tones" },
    { "Audio to CV & gates", "Turn changes in audio level into an envelope or gate" },
    { "Linked envelopes & slew" },
    { "Driven LP & BP filter" },
    { "Expandable mixer with level and pan CV" },
    { "Scale, invert & mix CV (attenuverter)", "Scale, invert & mix control signals (attenuverter)" },
    { "Mix with an X-Y pad" },
    { "Sine & square generator" },
    { "Tuned signal analysis" },
    { "High & low-pass filter" },
    { "Vintage oscilloscope" },
    { "Delay, attack, hold & decay" },
    { "Four waveform outputs" },
    { "Noise & sidechain compressor" },
    { "Sine & tuned random bands" },
    { "Swept filter, AFC & relay rhythms" },
    { "Portamento & CV smoothing", "Smooth changes in pitch (portamento) or control signals" },
    { "Tuned drive, ring product & detector CV", "Tuned drive, ring product & detector signal" },
    { "From signal analysis to psychedelic worlds" },
    { "Nine physical materials from Fennick" },
    { "BBD sweep and regeneration" },
    { "Dispersive tank with playable springs" },
    { "Classic MIDI arpeggios & chords" },
    { "Pitch-swept body, click & drive" },
    { "Tonal body & snare noise" },
    { "Six metallic oscillators, open & closed" },
    { "Scales, custom notes & CV to pitch", "Turn control signals into notes in a scale" },
    { "Divide, multiply, swing & chance" },
    { "Logic gates, compare & edges" },
    { "Sample or track external signals" },
    { "Clocked signal selection with expandable inputs" },
    { "Keyboard note filter, ranges & transpose" },
    { "Clocked random notes, ranges & keyboard filter" },
    { "Shift notes up or down by semitones" },
    { "Four timebases, 64 pins & gate patterns" },
    { "Geiger ticks, probability & burst percussion" },
    { "4, 8 or 16 playable pads with editable notes & triggers" },
    { "Expandable mono/stereo mixer with level CV" },
    { "Expandable mixer with level and pan CV" },
    { "" },
    { "Route the host sidechain to the patch" },
    { "Synthesized noise bursts & clap tail" },
    { "External instruments & effects | resizable" },
    { "Asymmetric diode clipping" },
    { "Bucket-brigade repeats with sine modulation" },
    { "Classic chorus" },
    { "4, 8 or 16 playable pads with editable notes & triggers" },
    { "4, 8 or 16 playable pads with editable notes & triggers" },
    { "Stereo ambience with adjustable room dimensions" },
    { "1 to 8 momentary, toggle or trigger buttons" },
    { "Stereo grains from sine or samples" },
    { "Morphing waveforms from tables" },
    { "" },
    { "Main and eight auxiliary output pairs" },
    { "Stereo feedback routing down to one sample" },
    { "Multiply, add, subtract, divide, min & max" },
    { "Rectify, invert & convert signal polarity" },
    { "Send polyphonic notes to the host" },
    { "Single-sideband Hz shifts & regeneration" },
    { "Pitch transposition & formant shifting" },
    { "Four-pole low-pass & saturation" },
    { "Pitch-shifting echoes with reverse and drift" },
    { "Dual oscillators, folding, FM & AM" },
    { "LP, BP & HP with drive" },
    { "Scan wavetable spectra across stereo audio" },
    { "Sum two to sixteen inputs" },
    { "Per-note strike, glide, slide, pressure & lift" },
    { "" },
    { "Clean stereo repeats" },
    { "Delay-based phase diffusion" },
    { "Stereo graphic equalizer with live spectra" },
    { "Tilt a device to generate CV" },
    { "Acceleration and gyroscope CV" },
    { "Flick a bouncing puck to generate XY CV & triggers" },
    { "Stereo lookahead limiter with peak history" },
    { "Stereo grains from live or frozen audio" },
    { "Centres low frequencies below an adjustable cutoff" },
    { "Four sweepable bands with Frequency, Gain and Q CV" },
    { "Stereo tilt EQ with a live input spectrum" },
    { "16-step CV sequencer" },
    { "Recall saved snapshots from the rack, gates, or CV" },
    { "Editable CV transfer curve with live feedback" },
    { "Long modulated stereo tails & reverse swells" },
    { "Stereo tape wobble, saturation, hiss & dropouts" },
} };

// The values double as indexes into `browserSectionNames`, so both lists must keep the same order:
// `generators` is 0 and `utilities` is 10. The enum is unscoped so that a value converts to an
// index without a cast. `controllers` and `signalTools` do not occur in the table below, yet they
// hold their places; removing one would shift the names of all sections after it.
enum Section
{
    // Value 0 is also what a table row left out at the end would get, so a forgotten kind would
    // turn up under "Generators" without a compile error.
    generators,
    percussion,
    filters,
    modulation,
    sequencers,
    controllers,
    mixers,
    effects,
    testEquipment,
    signalTools,
    utilities,
    // Not a section: the kind's catalogue category names it.
    fromCategory
};

// By kind, 0..105.
constexpr std::array<Section, kind::last + 1> sectionOfKind { {
    utilities,     generators,    filters,       fromCategory,  modulation,    modulation,   generators,
    mixers,        effects,       utilities,     sequencers,    sequencers,    generators,   filters,
    filters,       effects,       effects,       effects,       modulation,    modulation,   effects,
    effects,       effects,       modulation,    modulation,    filters,       mixers,       mixers,
    mixers,        testEquipment, testEquipment, testEquipment, testEquipment, modulation,   generators,
    testEquipment, testEquipment, testEquipment, modulation,    testEquipment, utilities,    effects,
    effects,       effects,       sequencers,    percussion,    percussion,    percussion,   fromCategory,
    fromCategory,  fromCategory,  fromCategory,  fromCategory,  fromCategory,  sequencers,   fromCategory,
    testEquipment, testEquipment, fromCategory,  mixers,        mixers,        utilities,    utilities,
    percussion,    utilities,     effects,       effects,       effects,       fromCategory, fromCategory,
    effects,       fromCategory,  generators,    generators,    utilities,     utilities,    effects,
    fromCategory,  fromCategory,  utilities,     effects,       effects,       filters,      effects,
    generators,    filters,       filters,       mixers,        fromCategory,  utilities,    effects,
    filters,       filters,       fromCategory,  fromCategory,  fromCategory,  effects,      effects,
    effects,       filters,       filters,       sequencers,    fromCategory,  modulation,   effects,
    effects,
} };

// Guards the cast to `size_t` before indexing: a negative code such as -1 would become a huge
// index. Kind 0 passes here, whereas `browserSectionForKind` starts at 1.
bool inCatalogueRange (Kind kind)
{
    return kind >= 0 && kind <= kind::last;
}
} // namespace

// Goes by the descriptor's kind, not its name, so renaming either module in the catalogue leaves
// its descriptive title as it is.
juce::String getModuleDisplayName (const ModuleDescriptor& descriptor, int style)
{
    if (style == labelStyle::descriptive)
    {
        if (descriptor.kind == kind::vca)
            return "Amplifier";
        if (descriptor.kind == kind::cvMixer)
            return "Control Mixer";
    }
    return descriptor.name;
}

juce::String moduleBlurb (Kind kind, int style)
{
    // The range check has to come first, as the kind indexes the table further down.
    if (! inCatalogueRange (kind) || kind == kind::externalModule)
        return {};
    // The result is used without a null test, which relies on the catalogue holding a descriptor
    // for the text kind.
    if (kind == kind::text)
        return findModuleDescriptor (kind::text)->description;
    // Kind 3 has two texts: the descriptive style gives "Change stereo gain with a control
    // signal", any other style "Stereo CV-controlled gain". Kind 4 has one, so it reads
    // "Four-stage envelope" in both.
    const auto& blurb = blurbs[(size_t) kind];
    if (style == labelStyle::descriptive && blurb.descriptive != nullptr)
        return blurb.descriptive;
    return blurb.hardware;
}

// Takes the section from the table, which is laid out seven to a row. Kind 45 is 6 * 7 + 3, the
// fourth entry of the seventh row: `percussion`, value 1, which gives "Percussion".
juce::String browserSectionForKind (Kind kind)
{
    // Kind 0 is answered here too, so the table's first entry is never read and only keeps the
    // other entries at their own index.
    if (kind < 1 || kind > kind::last)
        return browserSectionNames()[utilities];
    const auto section = sectionOfKind[(size_t) kind];
    // Must be tested before the names are indexed: `fromCategory` is 11, one past the last name,
    // and `juce::StringArray` answers such an index with an empty string instead of failing. Every
    // kind marked this way needs a catalogue descriptor, since the pointer is used unchecked.
    if (section == fromCategory)
        return findModuleDescriptor (kind, 0, false)->category;
    return browserSectionNames()[section];
}

// The order here is both the display order and the numbering of `Section`, so moving a name
// without its enumerator would file modules under the wrong heading.
const juce::StringArray& browserSectionNames()
{
    // Built on the first call, which the language makes thread-safe for a local static, and
    // constant afterwards. Callers can therefore hold the returned reference instead of copying
    // the list.
    static const juce::StringArray names { "Generators",     "Percussion",   "Filters",  "Modulation",
                                           "Sequencers",     "Controllers",  "Mixers",   "Effects",
                                           "Test Equipment", "Signal Tools", "Utilities" };
    return names;
}
} // namespace nodewharf
