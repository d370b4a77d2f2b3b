#pragma once

/** The MIDI controller numbers that the engine and hosted plug-ins treat apart. */
namespace nodewharf::midiController
{
constexpr int modulationWheel = 1;
constexpr int sustainPedal = 64;
constexpr int sostenutoPedal = 66;
constexpr int allSoundOff = 120;
constexpr int resetAllControllers = 121;
constexpr int allNotesOff = 123;
} // namespace nodewharf::midiController
