#pragma once

#include "catalogue/Kind.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace nodewharf
{
/** Signal kinds of a socket. Stored in patches; never change. */
struct Signal
{
    static constexpr int32_t audio = 0;
    static constexpr int32_t control = 1;
    static constexpr int32_t gate = 2;
};

/** One socket of a module type. */
struct PortSpec
{
    juce::String name;
    int32_t signal = Signal::audio;
    /** Index of the parameter whose control this input modulates, -1 for none. */
    int32_t modulatedParameter = -1;
    /** The socket carries a note pitch (a control signal). */
    bool isNote = false;
    /** Stable port id; empty for every built-in socket. */
    juce::String id;

    bool operator== (const PortSpec& other) const;
    bool operator!= (const PortSpec& other) const { return ! (*this == other); }
};

/** One parameter of a module type, with the conversions between its stored value (natural unit), the
    normalised 0..1 value, the position of an on-screen control and its text. All conversions are pure and
    safe on any thread; none of them allocates except the two text operations.

    Undefined input is given a defined answer: a NaN value converts, places and shows as the minimum, a
    NaN normalised value or position as 0, and a range whose ends are equal maps everything to 0 or to that
    one value. */
struct ParameterSpec
{
    /** The attribute name of the value in the patch file. Stored in patches; never change. */
    juce::String id;
    juce::String name;
    juce::String unit;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    bool logarithmic = false;
    /** Names of the values 0, 1, 2 ... of a choice parameter; empty otherwise. */
    juce::StringArray choices;
    /** Integer parameter: rounds to whole numbers and shows as an integer with its unit. */
    bool stepped = false;
    /** How a module's face shows the parameter where its range and choices do not decide it: a sum of
        `parameterFace` facts. */
    uint32_t face = 0;

    /** Normalised 0..1 value of a stored value (clamped to the range first). */
    float convertTo0to1 (float value) const;
    /** Stored value of a normalised value (clamped to 0..1 first); choices and stepped values round. */
    float convertFrom0to1 (float normalised) const;
    /** Position 0..1 of an on-screen control showing this value. */
    float toSliderPosition (float value) const;
    /** Value of an on-screen control at a position 0..1. */
    float fromSliderPosition (float position) const;
    /** Display text of a value. Allocates. */
    juce::String valueToText (float value) const;
    /** The value a typed text stands for, or empty when it cannot be read. Not clamped to the range.
        Allocates. */
    std::optional<float> textToValue (const juce::String& text) const;

    bool operator== (const ParameterSpec& other) const;
    bool operator!= (const ParameterSpec& other) const { return ! (*this == other); }
};

/** The facts of `ParameterSpec::face`. */
namespace parameterFace
{
/** Kept off the panel. */
constexpr uint32_t hidden = 1u << 0;
/** A push button. */
constexpr uint32_t button = 1u << 1;
/** A switch of stacked options whatever its choice count and height. */
constexpr uint32_t namedSwitch = 1u << 2;
/** Never a switch, though its choice count and height would make it one. */
constexpr uint32_t notSwitch = 1u << 3;
/** Options shown as segments that a click picks. */
constexpr uint32_t segmented = 1u << 4;
/** A test instrument's rotary selector with its options written around the knob. */
constexpr uint32_t optionCaptions = 1u << 5;
/** A test instrument's group of lit push buttons. */
constexpr uint32_t pushButtonGroup = 1u << 6;
/** Shown without a caption. */
constexpr uint32_t noCaption = 1u << 7;
/** Shows its value in discrete steps though it has no choices; of a test instrument's parameters, only those
    marked so do, the others being knobs. */
constexpr uint32_t discrete = 1u << 8;
} // namespace parameterFace

/** True for a "dB" parameter whose range spans 0 dB and that is neither stepped nor a choice: its control
    has 0 dB at the centre. */
bool isBipolarDecibelRange (const ParameterSpec& spec);

/** The immutable description of one module type. */
struct ModuleDescriptor
{
    Kind kind = 0;
    /** The "type" attribute of a module in the patch file. Stored in patches; never change. */
    juce::String id;
    juce::String name;
    juce::String category;
    juce::String description;
    juce::String label;
    /** Panel accent colour, 0xAARRGGBB. */
    uint32_t colour = 0xff000000;
    /** Sockets and parameters are addressed by index: their order is part of the patch format. */
    std::vector<PortSpec> inputs;
    std::vector<PortSpec> outputs;
    std::vector<ParameterSpec> parameters;

    /** True when the input exists and the signal kind is audio, control or gate (both taken unsigned). */
    bool isValidInput (uint32_t inputIndex, uint32_t signalKind) const;

    bool operator== (const ModuleDescriptor& other) const;
    bool operator!= (const ModuleDescriptor& other) const { return ! (*this == other); }
};
} // namespace nodewharf
