#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace torvel
{
class GlobalSettings;
}

namespace nodewharf
{
/** How the canvas draws cables and picks among several on one socket; global, shared by every window. */
struct CableStyle
{
    /** Cable picker on a socket with several cables. Stored in settings; never change. */
    enum PickerMode
    {
        bypassPicker = 0,
        radialPicker = 1,
        stripPicker = 2
    };

    /** Factor on the cable stroke widths. */
    float thickness = 1.0f;
    /** Factor on the cable opacity. */
    float opacity = 1.0f;
    /** Factor on the cable sag; 0 draws straight cables. */
    float slack = 1.0f;
    juce::int32 pickerMode = radialPicker;

    bool operator== (const CableStyle& other) const
    {
        return thickness == other.thickness && opacity == other.opacity && slack == other.slack
               && pickerMode == other.pickerMode;
    }
    bool operator!= (const CableStyle& other) const { return ! operator== (other); }
};

/** One selectable level of a cable style entry: its menu label, the index the settings keep, its factor. */
struct CableStyleLevel
{
    const char* label;
    int storedIndex;
    float factor;
};

/** One "Cables" page of the settings menu. */
struct CableStyleEntry
{
    const char* label;
    /** Stored in settings; never change. */
    const char* key;
    float CableStyle::*field;
    std::array<CableStyleLevel, 4> levels;
};

/** Thickness, opacity and slack, each with its levels in menu order. */
extern const std::array<CableStyleEntry, 3> cableStyleTable;

/** Message thread. Reloads the product settings from disk and reads the cable style from them; missing or
    unknown values give the defaults. */
CableStyle readCableStyle (torvel::GlobalSettings& settings);
} // namespace nodewharf
