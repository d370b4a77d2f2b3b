#pragma once

#include "assets/TuningSettings.h"

namespace nodewharf
{
/** The tuning settings of one patch read or write, behind a lock: starts as the defaults (equal
    temperament) and changes only through a successful `apply`. Any thread. */
class TuningState
{
public:
    TuningState() = default;

    /** A copy of the current settings, taken under the lock. */
    TuningSettings getSettings() const;

    /** Runs `buildTuningTable` on `settings` outside the lock; when it accepts them they become the current
        settings. Returns "" or the builder's message, in which case the previous settings stay. */
    juce::String apply (TuningSettings settings);

    /** Appends a "ScalaTuning" element with the current settings as the last child of `parent`. */
    void writeXml (juce::XmlElement& parent) const;

    /** Reads the first "ScalaTuning" child of `parent` (tag compared ignoring case) and applies it; without
        one, applies the defaults. Returns "" or the message ("Unsupported tuning state version." or the
        builder's), changing nothing on failure. */
    juce::String readXml (const juce::XmlElement& parent);

private:
    juce::CriticalSection lock;
    TuningSettings current;
};
} // namespace nodewharf
