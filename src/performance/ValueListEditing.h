#pragma once

#include "document/MacroRecords.h"

#include <optional>

/** The value-list picker's rules without its controls: which values a parameter offers, how large the dialog
    is, the list a target starts from, and the edits of the list. Pure; any thread. */
namespace nodewharf::valuelists
{
/** A list holds at most this many typed values. */
constexpr int maxEntries = 128;

/** The values a parameter offers. Discrete (stepped or choice) parameters offer the whole numbers `low`
    (inclusive) to `high` (exclusive); every other parameter takes typed values and has `low` = `high` = 0. */
struct Candidates
{
    int low = 0, high = 0;

    /** Typed values instead of a row per whole number. */
    bool isCustom() const { return low == high; }
    int count() const { return high - low; }
};

Candidates candidatesFor (const ParameterSpec& spec);

/** The dialog's design size and rows: 6 rows of typed values, else a row per candidate up to 10; a text field
    for typed values, or to go to a value when there are more than 999 candidates. */
struct PickerSize
{
    int visibleRows = 0;
    bool hasTextField = false;
    int width = 0, height = 0;
};

PickerSize pickerSizeFor (const Candidates& candidates);

/** The target's own list; a list never set and empty is seeded from the target's range (still mode 0, so it
    reaches the document only when turned on): the values at both ends as selected entries, or every whole
    number between the rounded ends. */
MacroValueList listFromTarget (const MacroTarget& target, const ParameterSpec& spec,
                               const Candidates& candidates);

/** Whether whole number `value` lies in one of the ranges. */
bool rangesContain (const MacroValueList& list, int value);
/** Selects [`begin`, `end`), merging it with the ranges it touches. */
void addRange (MacroValueList& list, int begin, int end);
/** Deselects whole number `value`, splitting the range that holds it. */
void removeValue (MacroValueList& list, int value);

/** A typed value that may join the list: it parses, lies within the parameter's range, is not an entry yet
    and the list is not full. */
std::optional<float> acceptTypedValue (const MacroValueList& list, const ParameterSpec& spec,
                                       const juce::String& text);
/** Inserts `value` as a selected entry at its ascending place; the index it got. */
int insertEntry (MacroValueList& list, float value);
/** The index of the entry holding exactly `value`, or -1. */
int findEntry (const MacroValueList& list, float value);
} // namespace nodewharf::valuelists
