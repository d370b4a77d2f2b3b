/*
 * Places the twelve keys of a one-octave keyboard, finds the key under a point and maps note-key
 * parameters to semitones. The parameter functions rest on firstNoteKey, which gives where a
 * kind's run of twelve parameters starts, or -1.
 */
#include "faces/model/NoteKeyboard.h"

#include "catalogue/entries/KindIndexes.h"
#include "faces/model/FaceAreas.h"

#include <array>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;

namespace
{
constexpr int semitones = 12;
constexpr float whitePitch = 65.14286f, whiteLeft = 29.5f, whiteWidth = 62.14286f, whiteHeight = 112.0f;
// The offset centres a black key on the gap between two white ones: key 1 runs from 74.25 to
// 112.03, centred at 93.14, midway between 91.64 and 94.64.
constexpr float blackOffset = 28.0f - 18.89143f, blackWidth = 37.78286f, blackHeight = 67.200005f;
constexpr float keyTop = 100.0f;

// For each semitone: the index of its white key, or of the white key to its left for a black key.
constexpr std::array<int, semitones> whiteIndex { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
constexpr std::array<bool, semitones> isBlack { false, true,  false, true,  false, false,
                                                true,  false, true,  false, true,  false };
constexpr std::array<int, 5> blackKeys { 1, 3, 6, 8, 10 };
constexpr std::array<int, 7> whiteKeys { 0, 2, 4, 5, 7, 9, 11 };

int firstNoteKey (Kind k)
{
    switch (k)
    {
        case kind::quantizer:
            return quantizerModule::firstNote;
        case kind::midiRange:
            return midiRangeModule::firstKey;
        case kind::randomNotes:
            return randomNotesModule::firstKey;
        default:
            return -1;
    }
}
} // namespace

Rect getPianoKeyBounds (int key)
{
    // The second modulo brings negative keys into range: -1 becomes 11.
    const auto k = (size_t) (((key % semitones) + semitones) % semitones);
    const auto w = (float) whiteIndex[k];
    if (isBlack[k])
        return { (w + 1.0f) * whitePitch + blackOffset, keyTop, blackWidth, blackHeight };
    return { w * whitePitch + whiteLeft, keyTop, whiteWidth, whiteHeight };
}

int hitTestPianoKey (juce::Point<float> point)
{
    // Black keys overlap the upper part of the white ones, so they must be tested first.
    for (auto key : blackKeys)
        if (containsHalfOpen (getPianoKeyBounds (key), point))
            return key;
    for (auto key : whiteKeys)
        if (containsHalfOpen (getPianoKeyBounds (key), point))
            return key;
    return -1;
}

bool isNoteKeyParam (Kind k, int n)
{
    const auto first = firstNoteKey (k);
    // Without the first test, -1 would pass for indexes 0 to 10.
    return first >= 0 && n >= first && n < first + semitones;
}

bool isRandomNotesExtraParam (Kind k, int n)
{
    return (k == kind::midiRange || k == kind::randomNotes) && isNoteKeyParam (k, n);
}

// Call this for note-key parameters, as the index is not checked. On the quantizer the key counts
// up from the root and wraps: root 9 and key 5 give 14, so 2.
int noteKeyParamToSemitone (Kind k, int n, int root)
{
    const auto key = n - firstNoteKey (k);
    if (k != kind::quantizer)
        return key;
    return (((root + key) % semitones) + semitones) % semitones;
}
} // namespace nodewharf
