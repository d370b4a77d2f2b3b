#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <vector>

namespace nodewharf
{
/** What a module image was drawn with besides its record; any change re-renders the image. */
struct ModuleRenderKey
{
    /** Live parts are rendered into the image where the timer reported a change, not drawn over it. */
    bool cachedLiveMode = false;
    bool hasLiveParts = false;
    bool modulationRings = false;
    bool mpeOff = false;
    /** The kind's own state of the live data that the picture shows. */
    int pictureState = 0;
    uint32_t patchedInputs = 0;
    int noteClass = -1;
    /** Device pixels per canvas unit, at most 4. */
    float renderScale = 1.0f;
    double sampleRate = 0.0;
    /** The image origin less the module position, canvas units. */
    juce::Point<float> originOffset;
    /** Lock editing and MIDI learn change every control's marks. */
    int parameterMode = 0;
    int learningParameter = -1;

    /** Equal keys, the origin offsets within 0.001 device pixels. */
    bool matches (const ModuleRenderKey& other) const;
    /** Equal but for where and how finely the image was drawn (scale, origin, live mode): an image of such
        a key shows what an image of this one would, scaled. */
    bool showsTheSame (const ModuleRenderKey& other) const;
};

/** The cached picture of one module. */
struct ModuleImageEntry
{
    juce::Image content;
    /** Only the frame, kept for test instruments so that a partial redraw need not repaint it. */
    juce::Image frameLayer;
    /** The record the images were drawn from. */
    ModuleRecord record;
    ModuleRenderKey key;
    /** Module-unit rectangles drawn directly over the image on every paint. */
    std::vector<juce::Rectangle<int>> liveAreas;
    /** Image pixels inside which the content is up to date. */
    juce::Rectangle<int> validRegion;
    /** Module units of live parts changed since the last paint (cached-live mode only). */
    juce::Rectangle<float> pendingLiveRegion;
    /** Only the face body paints inside the display, so a change there redraws just the face body. */
    bool displayIsClear = false;

    int64_t bytes() const;
};

/** Bytes of an ARGB image of that size. */
int64_t imageBytes (int width, int height);

/** The canvas's per-module images, by ascending module id, with the total of their bytes kept within a
    budget. The total always equals the sum of the images kept. Message thread. */
class ModuleImageCache
{
public:
    static constexpr int64_t moduleImageBudget = 0x2000000;

    explicit ModuleImageCache (int64_t budget = moduleImageBudget);

    int64_t getBudget() const noexcept { return budget; }
    int64_t getTotalBytes() const noexcept { return total; }
    const std::map<int32_t, ModuleImageEntry>& getEntries() const noexcept { return entries; }

    ModuleImageEntry* find (int32_t moduleId);
    /** The entry, created empty on first use. */
    ModuleImageEntry& findOrCreate (int32_t moduleId);

    /** Releases the entry's images (the entry stays). */
    void releaseImages (ModuleImageEntry& entry);
    /** Stores the entry's new images and counts their bytes. */
    void setImages (ModuleImageEntry& entry, juce::Image content, juce::Image frameLayer);

    /** Frees room for `needed` more bytes, never touching `keep`: first the other entries' frame layers, then
        the entries `isExpendable` names (drawn at another scale or off screen), then the highest ids. Returns
        the number of entries removed. */
    int makeRoom (int32_t keep, int64_t needed,
                  const std::function<bool (const ModuleImageEntry&, int32_t)>& isExpendable);

    bool fits (int64_t extra) const noexcept { return total + extra <= budget; }

    void clear();

private:
    void remove (std::map<int32_t, ModuleImageEntry>::iterator it);

    int64_t budget;
    int64_t total = 0;
    std::map<int32_t, ModuleImageEntry> entries;
};
} // namespace nodewharf
