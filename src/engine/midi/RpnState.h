#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nodewharf
{
/** A registered or non-registered parameter message completed by data entry. */
struct RpnMessage
{
    int32_t channel = 1;
    /** 14-bit parameter number: MSB x 128 + LSB. */
    int32_t parameterNumber = 0;
    /** 7-bit data entry, or 14-bit when a data-entry LSB (CC 38) came before the MSB (CC 6). */
    int32_t value = 0;
    bool isNrpn = false;
    bool is14BitValue = false;
};

/** The RPN and NRPN parser state of the 16 MIDI channels, kept by its caller: per channel the parameter
    MSB and LSB, the data-entry MSB and LSB (0xFF while not received) and whether the parameter is an NRPN,
    five bytes as juce::MidiRPNDetector keeps them. Unlike that class a single channel can be reset, which
    MPE needs. Audio thread; never allocates. */
struct RpnState
{
    struct Channel
    {
        uint8_t parameterMsb = 0xFF;
        uint8_t parameterLsb = 0xFF;
        uint8_t valueMsb = 0xFF;
        uint8_t valueLsb = 0xFF;
        bool isNrpn = false;
    };

    std::array<Channel, 16> channels {};

    /** Feeds controller `cc` (0..127) with `value` (0..127) on `channel` (1..16; others are ignored).
        True when it completed a message, written to `result`: data entry MSB (CC 6) after both parameter
        numbers (CC 101/100 for an RPN, 99/98 for an NRPN). */
    bool parse (int channel, int cc, int value, RpnMessage& result) noexcept;

    /** Forgets the parameter and data of `channel` (1..16; others are ignored). */
    void reset (int channel) noexcept;
};
} // namespace nodewharf
