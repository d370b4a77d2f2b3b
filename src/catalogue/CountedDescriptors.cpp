/*
 * Builds the descriptors of modules whose sockets or controls depend on a count, such as mixers,
 * switches and gate buttons. The getters keep them in static tables with one entry per allowed
 * count, filled on first use, and return a pointer into the table after limiting the count to its
 * range. Equal requests therefore give the same address, which stays valid while the program runs.
 * Inputs and parameters are found by position, so the order in which they are added has to agree
 * with the index constants and mixerControlLayout.
 */
#include "catalogue/CountedDescriptors.h"

#include "catalogue/KindTraits.h"
#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CountedIndexes.h"

#include <array>

namespace nodewharf
{
namespace
{
constexpr uint32_t mixerColour = 0xFFC4D48F;

const char* const mixerDescription =
    "Mix mono or stereo inputs with level CV per channel. Drag the orange corner "
    "to add channels, up to eight, or click it to choose a count.";
const char* const advancedMixerDescription =
    "Mix mono or stereo inputs with level and pan CV per channel. Master sets the stereo output level. Drag the "
    "orange corner to add channels, up to eight, or click it to choose a count.";

// Builds one mixer for a kind and channel count. The lists are sized first and then filled by
// index, because mixerControlLayout decides where each channel's sockets and controls go.
ModuleDescriptor makeMixer (Kind kind, int channels)
{
    const bool stereo = isStereoMixerKind (kind);
    const bool advanced = isAdvancedMixerKind (kind);

    ModuleDescriptor d;
    d.kind = kind;
    // The last id serves as the fallback; getMixerDescriptor passes only the four mixer kinds.
    d.id = kind == kind::mixer         ? "mixer"
           : kind == kind::quadMixer   ? "quad-mixer"
           : kind == kind::stereoMixer ? "stereo-mixer"
                                       : "stereo-quad-mixer";
    d.name = advanced ? "Advanced Mixer" : "Mixer";
    d.category = "Mixers";
    d.description = advanced ? advancedMixerDescription : mixerDescription;
    d.label = advanced ? "ADV MIX" : "MIX";
    d.colour = mixerColour;

    // A channel has an audio input and a level CV, plus a right input when stereo and a pan CV
    // when advanced. Four channels thus make 8 inputs on a plain mono mixer and 16 on a stereo
    // advanced one.
    d.inputs.resize ((size_t) (channels * (2 + (int) stereo + (int) advanced)));
    // Advanced kinds have a level and a pan per channel and one master, so four channels make 9
    // parameters.
    d.parameters.resize ((size_t) (advanced ? 2 * channels + 1 : channels));

    for (int j = 0; j < channels; ++j)
    {
        const auto letter = channelLetter (j);
        const auto layout = mixerControlLayout (kind, j, mixerGroupedChannels);

        if (stereo)
        {
            d.inputs[(size_t) layout.input] = spec::audio (letter + " L");
            d.inputs[(size_t) layout.rightInput] = spec::audio (letter + " R");
        }
        else
            d.inputs[(size_t) layout.input] = spec::audio (letter);

        // The second argument is the index of the level parameter this CV belongs to, so both must
        // come from the same layout.
        d.inputs[(size_t) layout.levelCv] = spec::control ("CV " + letter, layout.levelControl);

        const auto levelDefault = kind == kind::quadMixer         ? 1.0f
                                  : kind == kind::stereoQuadMixer ? 0.5f
                                                                  : 0.75f;
        // The parameter's id depends on the kind: for the letter A it is "levelA" on a stereo
        // mixer and "a" on a mono one.
        d.parameters[(size_t) layout.levelControl] =
            spec::value (stereo ? "level" + letter : letter.toLowerCase(), "Level " + letter, "%", 0.0f, 1.0f,
                         levelDefault);

        if (advanced)
        {
            d.inputs[(size_t) layout.panCv] = spec::control ("PAN " + letter, layout.panControl);
            // Spreads the first four channels of the stereo advanced mixer at -0.75, -0.25, 0.25
            // and 0.75. Later channels, and the other advanced mixer, start in the centre.
            const auto panDefault = kind == kind::stereoQuadMixer && j < 4 ? (float) j * 0.5f - 0.75f : 0.0f;
            d.parameters[(size_t) layout.panControl] = spec::value (
                (stereo ? "balance" : "pan") + letter, "Pan " + letter, "%", -1.0f, 1.0f, panDefault);
        }
    }

    if (advanced)
        d.parameters[(size_t) quadMixerModule::master] =
            spec::value ("master", "Master", "%", 0.0f, 1.0f, 1.0f);

    // Panning needs two outputs, so an advanced mixer has L and R even when its inputs are mono.
    if (stereo || advanced)
        d.outputs = { spec::audio ("L"), spec::audio ("R") };
    else
        d.outputs = { spec::audio ("OUT") };

    return d;
}

// Holds what is the same for every channel count; cvMixerTable adds the inputs and parameters.
ModuleDescriptor makeCvMixerBase()
{
    ModuleDescriptor d;
    d.kind = kind::cvMixer;
    d.id = "cv-mixer";
    d.name = "CV Mixer";
    d.category = "Mixers";
    d.description =
        "Scale, invert and mix control signals with an attenuverter on each input. Start with two "
        "inputs and drag the orange corner to expand to eight, or click it to choose a count. Master "
        "scales the total at SUM and its inverse at INV.";
    d.label = "CV MIX";
    d.colour = 0xFFB8ACD9;
    d.outputs = { spec::control ("SUM"), spec::control ("INV") };
    return d;
}

ModuleDescriptor makeSequentialSwitch (int inputs)
{
    ModuleDescriptor d;
    d.kind = kind::sequentialSwitch;
    d.id = "sequential-switch";
    d.name = "Sequential Switch";
    d.category = "Signal Tools";
    d.description =
        "Route one of the signal inputs to OUT. Drag the orange corner to add inputs, up to 16. Patch "
        "an external clock into CLOCK to advance on rising edges. The first clock selects A (last "
        "active input in Reverse). SELECT overrides CLOCK and uses a 0 to 1 range. Patch MIX directly "
        "from an LFO or Advanced LFO to use its full -1 to +1 range. Reset selects A and arms it for "
        "the next clock. POS reports the selected position.";
    d.label = "SW";
    d.colour = 0xFFBCA5EB;
    // CLOCK, RESET and SELECT follow the first four signal inputs, and further signal inputs are
    // appended after them, so these seven keep their indexes at every count. With six inputs the
    // order is A, B, C, D, CLOCK, RESET, SELECT, E, F. The loop's start, minInputs, has to match
    // the four listed here.
    d.inputs = { spec::control ("A"),  spec::control ("B"),  spec::control ("C"),     spec::control ("D"),
                 spec::gate ("CLOCK"), spec::gate ("RESET"), spec::control ("SELECT") };
    for (int j = sequentialSwitchModule::minInputs; j < inputs; ++j)
        d.inputs.push_back (spec::control (channelLetter (j)));
    d.outputs = { spec::control ("OUT"), spec::control ("POS"), spec::gate ("TRIG") };
    // The count is both the upper limit and the default: six inputs give 1 to 6 steps, starting at
    // 6.
    d.parameters = { spec::stepped ("steps", "Steps", {}, 1.0f, (float) inputs, (float) inputs),
                     spec::choice ("direction", "Direction", 0.0f, { "Forward", "Reverse", "Pendulum" }) };
    markParameters (d, parameterFace::button, { sequentialSwitchModule::direction });
    return d;
}

ModuleDescriptor makeGateButtons (int buttons)
{
    ModuleDescriptor d;
    d.kind = kind::gateButtons;
    d.id = "gate-buttons";
    d.name = "Gate Buttons";
    d.category = "Controllers";
    d.description =
        "Drag the orange corner to add buttons, or click it to choose a count from one to eight. Each "
        "button has its own momentary gate, toggle or 5 ms trigger.";
    d.label = "GATE";
    d.colour = 0xFF8DD5BD;
    // Names count from 1 and indexes from 0, so button 3 has gate "G3" and parameter "mode3", both
    // at index 2.
    for (int k = 1; k <= buttons; ++k)
    {
        const juce::String number (k);
        d.outputs.push_back (spec::gate ("G" + number));
        d.parameters.push_back (spec::choice ("mode" + number, "Button " + number + " Mode", 0.0f,
                                              { "Momentary", "Toggle", "Trigger" }));
    }
    return d;
}

ModuleDescriptor makePassiveMixer (int inputs)
{
    ModuleDescriptor d;
    d.kind = kind::passiveMixer;
    d.id = "passive-mixer";
    d.name = "Passive Mixer";
    d.category = "Mixers";
    d.description =
        "Sum signals at unity gain. Drag the orange corner to add inputs, up to 16, or click it to "
        "choose a count. The meters show the level at each socket.";
    d.label = "SUM";
    d.colour = mixerColour;
    for (int k = 1; k <= inputs; ++k)
        d.inputs.push_back (spec::audio ("IN " + juce::String (k)));
    d.outputs = { spec::audio ("OUT") };
    return d;
}

// Entry i holds the descriptor for firstCount + i, so a getter must subtract the same first count
// to find it.
template <size_t size, typename Make>
std::array<ModuleDescriptor, size> makeTable (int firstCount, Make&& make)
{
    std::array<ModuleDescriptor, size> table;
    for (size_t i = 0; i < size; ++i)
        table[i] = make (firstCount + (int) i);
    return table;
}

using MixerTable = std::array<ModuleDescriptor, mixerMaxChannels - mixerMinChannels + 1>;

const MixerTable& cvMixerTable (bool withSubmixOutputs)
{
    // One descriptor grows channel by channel and is copied at each allowed count. A smaller
    // mixer's inputs and parameters are therefore the beginning of a larger one's, and their
    // indexes don't move when channels are added.
    static const MixerTable plain = []
    {
        MixerTable table;
        auto d = makeCvMixerBase();
        for (int j = 0; j < mixerMaxChannels; ++j)
        {
            const auto letter = channelLetter (j);
            d.inputs.push_back (spec::control (letter));
            d.parameters.push_back (
                spec::value (letter.toLowerCase(), "Amount " + letter, "%", -1.0f, 1.0f, 1.0f));
            // Offset and Master go in straight after the second amount, so that even the smallest
            // mixer has them at fixed indexes. The order is A, B, Offset, Master, C, D and so on,
            // which puts the amounts from C on two places after their input's index.
            if (j == cvMixerModule::amountB)
            {
                d.parameters.push_back (spec::value ("offset", "Offset", {}, -2.0f, 2.0f, 0.0f));
                d.parameters.push_back (spec::value ("master", "Master", "%", 0.0f, 1.0f, 1.0f));
                markParameters (d, parameterFace::hidden, { cvMixerModule::offset });
            }
            // Counts below the minimum are not stored. With a minimum of 2, j = 1 fills entry 0
            // and j = 7 fills entry 6.
            if (j + 1 >= mixerMinChannels)
                table[(size_t) (j + 1 - mixerMinChannels)] = d;
        }
        return table;
    }();

    static const MixerTable submix = []
    {
        // Copies the finished plain table and appends two outputs, which leaves SUM and INV at
        // indexes 0 and 1. Both submix outputs are added at every count, even when there are no
        // channels C and D.
        auto table = plain;
        for (auto& d : table)
        {
            d.outputs.push_back (spec::control ("A+B"));
            d.outputs.push_back (spec::control ("C+D"));
        }
        return table;
    }();

    return withSubmixOutputs ? submix : plain;
}
} // namespace

const ModuleDescriptor* getMixerDescriptor (Kind kind, int channelCount)
{
    static const std::array<MixerTable, 4> tables = []
    {
        std::array<MixerTable, 4> all;
        // The order here must match the table numbers chosen below.
        const Kind kinds[] = { kind::mixer, kind::stereoMixer, kind::quadMixer, kind::stereoQuadMixer };
        for (size_t k = 0; k < 4; ++k)
            all[k] = makeTable<std::tuple_size_v<MixerTable>> (mixerMinChannels, [&] (int n)
                                                               { return makeMixer (kinds[k], n); });
        return all;
    }();

    // A kind that is not listed gets the plain mixer's table.
    const size_t table = kind == kind::stereoMixer       ? 1
                         : kind == kind::quadMixer       ? 2
                         : kind == kind::stereoQuadMixer ? 3
                                                         : 0;
    // Limiting the count keeps the index inside the table: with a range of 2 to 8, a count of 0
    // gives entry 0 and a count of 12 gives entry 6.
    return &tables[table][(size_t) (juce::jlimit (mixerMinChannels, mixerMaxChannels, channelCount)
                                    - mixerMinChannels)];
}

const ModuleDescriptor* getCvMixerDescriptor (int channelCount, bool withSubmixOutputs)
{
    const auto count = juce::jlimit (mixerMinChannels, mixerMaxChannels, channelCount);
    return &cvMixerTable (withSubmixOutputs)[(size_t) (count - mixerMinChannels)];
}

const ModuleDescriptor* getPassiveMixerDescriptor (int inputCount)
{
    // The limits are constexpr because the table's size is a template argument; the same `first`
    // sets the table's start and the index below.
    constexpr auto first = passiveMixerModule::minInputs, last = passiveMixerModule::maxInputs;
    static const auto table = makeTable<last - first + 1> (first, makePassiveMixer);
    return &table[(size_t) (juce::jlimit (first, last, inputCount) - first)];
}

const ModuleDescriptor* getSequentialSwitchDescriptor (int inputCount)
{
    constexpr auto first = sequentialSwitchModule::minInputs, last = sequentialSwitchModule::maxInputs;
    static const auto table = makeTable<last - first + 1> (first, makeSequentialSwitch);
    return &table[(size_t) (juce::jlimit (first, last, inputCount) - first)];
}

const ModuleDescriptor* getGateButtonsDescriptor (int buttonCount)
{
    constexpr auto first = gateButtonsModule::minButtons, last = gateButtonsModule::maxButtons;
    static const auto table = makeTable<last - first + 1> (first, makeGateButtons);
    // A count outside the range gives the nearest descriptor, so the result is never null.
    return &table[(size_t) (juce::jlimit (first, last, buttonCount) - first)];
}
} // namespace nodewharf
