#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The tuning a patch carries: Scala tuning on or off, MTS-ESP on or off, the reference, and the loaded
    scale and keyboard mapping as their full file texts. The defaults together mean equal temperament with
    A4 = 440 Hz. A plain value, copied whole. */
struct TuningSettings
{
    /** Scala tuning is on. */
    bool enabled = false;
    /** Tuning comes from an MTS-ESP source; the table is then equal-tempered. */
    bool mtsEsp = false;
    /** 1: C4 sounds 261.6255653005986 Hz while no keyboard mapping is loaded; anything else: A4 sounds 440 Hz. */
    int32_t referenceNote = 0;
    /** Name shown for the loaded scale. */
    juce::String scaleName;
    /** Name shown for the loaded keyboard mapping. */
    juce::String mappingName;
    /** The complete text of the .scl file. */
    juce::String sclText;
    /** The complete text of the .kbm file. */
    juce::String kbmText;

    TuningSettings() = default;
    TuningSettings (const TuningSettings&) = default;
    TuningSettings (TuningSettings&&) = default;
    TuningSettings& operator= (const TuningSettings&) = default;

    /** Copies the flags and reference and exchanges the four texts with `other`. */
    TuningSettings& operator= (TuningSettings&& other) noexcept
    {
        enabled = other.enabled;
        mtsEsp = other.mtsEsp;
        referenceNote = other.referenceNote;
        scaleName.swapWith (other.scaleName);
        mappingName.swapWith (other.mappingName);
        sclText.swapWith (other.sclText);
        kbmText.swapWith (other.kbmText);
        return *this;
    }

    bool operator== (const TuningSettings& o) const
    {
        return enabled == o.enabled && mtsEsp == o.mtsEsp && referenceNote == o.referenceNote
               && scaleName == o.scaleName && mappingName == o.mappingName && sclText == o.sclText
               && kbmText == o.kbmText;
    }
    bool operator!= (const TuningSettings& o) const { return ! operator== (o); }
};

/** The frequency in Hz of each MIDI key 0..127; 0 marks a key the tuning leaves without a frequency. */
using TuningTable = std::array<double, 128>;
} // namespace nodewharf
