#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
/** What the tick knows besides the two snapshots of a module. */
struct RepaintContext
{
    bool live = false, wasLive = false;
    bool transportRunning = true, wasTransportRunning = true;
    bool rateChanged = false;
    /** The module's ADSR marker moved this tick. */
    bool envelopeChanged = false;
    /** The module's analysed spectrum changed this tick. */
    bool spectrumChanged = false;
    /** The module's grains came from another slot or publication this tick. */
    bool grainsChanged = false;
    /** Bit n set while input n has a cable. */
    uint32_t patchedInputs = 0;

    /** Input n has a cable. */
    bool isPatched (int input) const
    {
        return input >= 0 && input < 32 && ((patchedInputs >> input) & 1u) != 0;
    }
};

/** The parts of one face to repaint, module units; a handful at most. */
struct RepaintRegions
{
    static constexpr int capacity = 12;

    std::array<juce::Rectangle<float>, capacity> areas {};
    int count = 0;

    void add (juce::Rectangle<float> area)
    {
        if (! area.isEmpty() && count < capacity)
            areas[(size_t) count++] = area;
    }
};

/** The rule of a face that shows no snapshot value, only what repaints it by other ways (its spectra). */
inline bool addNoRepaintRegions (const ModuleRecord&, const ModuleDisplaySnapshot&,
                                 const ModuleDisplaySnapshot&, const RepaintContext&, RepaintRegions&)
{
    return true;
}

/** The block of the previous (`previous`) or current frame holds live data. */
inline bool isLivePresent (const ModuleDisplaySnapshot& s, const RepaintContext& c, bool previous)
{
    return (previous ? c.wasLive : c.live) && s.moduleId != 0;
}

/** The live state changed, or the two blocks describe different modules. */
inline bool liveStateChanged (const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b,
                              const RepaintContext& c)
{
    return c.live != c.wasLive || a.moduleId != b.moduleId;
}

/** The live value of input `n` changed between the two blocks, or the live state did. */
inline bool liveInputChanged (const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b,
                              const RepaintContext& c, int n)
{
    return liveStateChanged (a, b, c) || (c.live && a.stepValues[(size_t) n] != b.stepValues[(size_t) n]);
}
} // namespace nodewharf
