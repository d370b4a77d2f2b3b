#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Drawing pieces that the needle meters, the seven-segment readouts and the instrument faces share. Message
    thread, inside paint calls. */
namespace nodewharf::ui
{
/** One face of the needle-meter cache: its key and the face rendered at twice its size. */
struct MeterFaceCacheEntry
{
    float width = 0.0f, height = 0.0f;
    float scaleMin = 0.0f, scaleMax = 0.0f;
    juce::String caption;
    /** The caller's style flag: part of the key, no change to the drawing. */
    bool styleKey = false;
    juce::Image face;
};

constexpr int meterFaceCacheSize = 8;

/** The process-wide face cache, filled in rotation (a miss takes the slot after the last one filled). */
const std::array<MeterFaceCacheEntry, meterFaceCacheSize>& meterFaceCacheEntries();

/** A cream needle meter in `bounds` whose needle shows `value` on the scale `scaleMin`..`scaleMax` (pinned at
    its ends), `caption` under the scale. The face (bezel, dial, ticks, labels, caption) comes from the cache;
    only the needle and its cap are drawn each call, so a meter that moves keeps its face. */
void drawMeterFaceCached (juce::Graphics& g, juce::Rectangle<float> bounds, float value, float scaleMin,
                          float scaleMax, const juce::String& caption, bool styleKey, juce::Colour needle);

/** The segments of `character` on a seven-segment display, bit 0 the top (a) to bit 6 the middle (g); 0 for a
    character the display has no form for. */
int sevenSegmentMask (juce::juce_wchar character);

/** One seven-segment character in `bounds`, segments `thickness` wide: lit segments in `colour`, the others
    in the dark unlit red. A full stop is one dot, dimmed rather than dark when unlit. */
void drawSevenSegmentChar (juce::Graphics& g, juce::Rectangle<float> bounds, juce::juce_wchar character,
                           bool lit, juce::Colour colour, float thickness);
} // namespace nodewharf::ui
