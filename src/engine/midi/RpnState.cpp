/*
 * Assembles RPN and NRPN controllers into complete messages, one independent state per MIDI
 * channel. Controllers before CC 6 only fill that state; CC 6 reports the result.
 */
#include "engine/midi/RpnState.h"

namespace nodewharf
{
bool RpnState::parse (int channel, int cc, int value, RpnMessage& result) noexcept
{
    if (channel < 1 || channel > 16)
        return false;

    auto& s = channels[(size_t) channel - 1];
    const auto byte = uint8_t (value & 0x7F);
    // A new number byte drops both data bytes, so a value meant for the previous parameter is not
    // reported for this one.
    const auto selectParameter = [&s] (uint8_t& part, uint8_t v, bool nrpn)
    {
        part = v;
        s.valueMsb = 0xFF;
        s.valueLsb = 0xFF;
        s.isNrpn = nrpn;
    };

    switch (cc)
    {
        case 98:
            selectParameter (s.parameterLsb, byte, true);
            return false;
        case 99:
            selectParameter (s.parameterMsb, byte, true);
            return false;
        case 100:
            selectParameter (s.parameterLsb, byte, false);
            return false;
        case 101:
            selectParameter (s.parameterMsb, byte, false);
            return false;
        case 38:
            // Stays stored after CC 6, so later CC 6 messages reuse it until a parameter byte
            // arrives or the channel is reset.
            s.valueLsb = byte;
            return false;
        case 6:
            s.valueMsb = byte;
            break;
        default:
            return false;
    }

    // 0xFF marks a number byte not yet received.
    if (s.parameterMsb >= 0x80 || s.parameterLsb >= 0x80)
        return false;

    result.channel = channel;
    result.parameterNumber = (s.parameterMsb << 7) + s.parameterLsb;
    result.isNrpn = s.isNrpn;
    result.is14BitValue = s.valueLsb < 0x80;
    // MSB 2 with LSB 5 gives 2 x 128 + 5 = 261; without an LSB the value is 2.
    result.value = result.is14BitValue ? (s.valueMsb << 7) + s.valueLsb : s.valueMsb;
    return true;
}

void RpnState::reset (int channel) noexcept
{
    if (channel >= 1 && channel <= 16)
        channels[(size_t) channel - 1] = Channel {};
}
} // namespace nodewharf
