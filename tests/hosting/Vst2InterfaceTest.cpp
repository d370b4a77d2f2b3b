/*
 * Pins the binary interface shared with compiled VST2 plug-ins: the sizes and field offsets of its
 * records, and the numbers of its opcodes and constants. Both sides are compiled apart, so a
 * mismatch shows up neither at compile time nor at link time, and these tables are where it can be
 * caught. The expected values are literals on purpose, since values taken from the header would
 * change along with it.
 */
#include "hosting/vst2/Vst2Interface.h"

#include <gtest/gtest.h>

#include <cstddef>

// The layout of the VST2 interface on 64-bit targets, as compiled plug-ins use it. A wrong size or offset
// here corrupts memory in every plug-in that reads or writes the record.
TEST (Vst2Interface, RecordLayoutMatchesCompiledPlugins)
{
    struct Case
    {
        const char* what;
        size_t actual, expected;
    };
    // The numbers include the padding that 8-byte pointers need: numPrograms is at 40 because a
    // 4-byte magic, 4 bytes of padding and four pointers precede it. From `future` to the end of
    // AEffect there are 192 - 136 = 56 bytes. A sysex event is 48 bytes, so copying one as a
    // 32-byte VstEvent would lose its last 16.
    const Case cases[] = {
        { "AEffect", sizeof (Vst2::AEffect), 192 },
        { "AEffect::numPrograms", offsetof (Vst2::AEffect, numPrograms), 40 },
        { "AEffect::resvd1", offsetof (Vst2::AEffect, resvd1), 64 },
        { "AEffect::initialDelay", offsetof (Vst2::AEffect, initialDelay), 80 },
        { "AEffect::object", offsetof (Vst2::AEffect, object), 96 },
        { "AEffect::uniqueID", offsetof (Vst2::AEffect, uniqueID), 112 },
        { "AEffect::processReplacing", offsetof (Vst2::AEffect, processReplacing), 120 },
        { "AEffect::future", offsetof (Vst2::AEffect, future), 136 },
        { "VstTimeInfo", sizeof (Vst2::VstTimeInfo), 88 },
        { "VstEvent", sizeof (Vst2::VstEvent), 32 },
        { "VstEvents::events", offsetof (Vst2::VstEvents, events), 16 },
        { "VstMidiEvent", sizeof (Vst2::VstMidiEvent), 32 },
        { "VstMidiSysexEvent", sizeof (Vst2::VstMidiSysexEvent), 48 },
        { "VstPinProperties", sizeof (Vst2::VstPinProperties), 128 },
        { "VstSpeakerProperties", sizeof (Vst2::VstSpeakerProperties), 112 },
        { "VstSpeakerArrangement with its 8 speakers", sizeof (Vst2::VstSpeakerArrangement), 8 + 8 * 112 },
        { "ERect", sizeof (Vst2::ERect), 8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

// Opcodes cross the interface as plain integers, so a renumbered one would ask the other side for
// a different operation.
TEST (Vst2Interface, OpcodesKeepTheirNumbers)
{
    struct Case
    {
        const char* what;
        int actual, expected;
    };
    // The samples are spread over the ranges: where enumerators count up by themselves, one added
    // or dropped shifts those after it, and a later sample shows it.
    const Case cases[] = {
        { "effSetChunk", Vst2::effSetChunk, 24 },
        { "effProcessEvents", Vst2::effProcessEvents, 25 },
        { "effGetPlugCategory", Vst2::effGetPlugCategory, 35 },
        { "effGetEffectName", Vst2::effGetEffectName, 45 },
        { "effCanDo", Vst2::effCanDo, 51 },
        { "effGetVstVersion", Vst2::effGetVstVersion, 58 },
        { "effShellGetNextPlugin", Vst2::effShellGetNextPlugin, 70 },
        { "effGetNumMidiOutputChannels", Vst2::effGetNumMidiOutputChannels, 79 },
        { "audioMasterWantMidi", Vst2::audioMasterWantMidi, 6 },
        { "audioMasterGetTime", Vst2::audioMasterGetTime, 7 },
        { "audioMasterIOChanged", Vst2::audioMasterIOChanged, 13 },
        { "audioMasterCanDo", Vst2::audioMasterCanDo, 37 },
        { "audioMasterGetInputSpeakerArrangement", Vst2::audioMasterGetInputSpeakerArrangement, 49 },
        { "kSpeakerArr102", Vst2::kSpeakerArr102, 28 },
        { "kSpeakerLfe2", Vst2::kSpeakerLfe2, 19 },
        { "kPlugCategShell", Vst2::kPlugCategShell, 10 },
        { "kVstSmpte60fps", Vst2::kVstSmpte60fps, 13 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
    // The first letter goes into the highest byte, which gives 0x56737450. A little-endian machine
    // therefore has the P first in memory.
    EXPECT_EQ (Vst2::kEffectMagic, ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P');
}
