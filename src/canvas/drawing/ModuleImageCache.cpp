/*
 * Decides when a module's rendered picture can be reused and keeps the pictures' memory within a
 * budget. Two render keys are compared to tell whether an image is still right, or at least shows
 * the same things at another scale. makeRoom has to run before setImages, because setImages stores
 * whatever it is given without checking the budget. The running total stays right only while
 * images are swapped through these methods and not assigned directly to an entry.
 */
#include "canvas/drawing/ModuleImageCache.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float offsetTolerancePixels = 0.001f;
}

bool ModuleRenderKey::showsTheSame (const ModuleRenderKey& o) const
{
    return hasLiveParts == o.hasLiveParts && modulationRings == o.modulationRings && mpeOff == o.mpeOff
           && pictureState == o.pictureState && patchedInputs == o.patchedInputs && noteClass == o.noteClass
           && sampleRate == o.sampleRate && parameterMode == o.parameterMode
           && learningParameter == o.learningParameter;
}

bool ModuleRenderKey::matches (const ModuleRenderKey& o) const
{
    // The offset difference is measured in device pixels: 0.0004 units at scale 2 is 0.0008 pixels
    // and matches, while 0.001 units is 0.002 and does not.
    const auto near = [this] (float a, float b)
    { return std::abs (a - b) * renderScale <= offsetTolerancePixels; };
    return showsTheSame (o) && cachedLiveMode == o.cachedLiveMode && renderScale == o.renderScale
           && near (originOffset.x, o.originOffset.x) && near (originOffset.y, o.originOffset.y);
}

int64_t imageBytes (int width, int height)
{
    // Widening before the multiplication keeps big sizes from overflowing int. 1024 x 1024 gives
    // 4194304 bytes, an eighth of the default budget.
    return (int64_t) width * (int64_t) height * 4;
}

int64_t ModuleImageEntry::bytes() const
{
    int64_t sum = 0;
    for (const auto* image : { &content, &frameLayer })
        if (image->isValid())
            sum += imageBytes (image->getWidth(), image->getHeight());
    return sum;
}

ModuleImageCache::ModuleImageCache (int64_t budgetToUse)
    : budget (budgetToUse)
{
}

ModuleImageEntry* ModuleImageCache::find (int32_t moduleId)
{
    const auto it = entries.find (moduleId);
    return it == entries.end() ? nullptr : &it->second;
}

ModuleImageEntry& ModuleImageCache::findOrCreate (int32_t moduleId)
{
    return entries[moduleId];
}

void ModuleImageCache::releaseImages (ModuleImageEntry& entry)
{
    // Must come before the images are cleared, since bytes() measures the images still held.
    total -= entry.bytes();
    entry.content = {};
    entry.frameLayer = {};
}

void ModuleImageCache::setImages (ModuleImageEntry& entry, juce::Image content, juce::Image frameLayer)
{
    releaseImages (entry);
    entry.content = std::move (content);
    entry.frameLayer = std::move (frameLayer);
    total += entry.bytes();
}

void ModuleImageCache::remove (std::map<int32_t, ModuleImageEntry>::iterator it)
{
    total -= it->second.bytes();
    entries.erase (it);
}

int ModuleImageCache::makeRoom (int32_t keep, int64_t needed,
                                const std::function<bool (const ModuleImageEntry&, int32_t)>& isExpendable)
{
    for (auto& [id, entry] : entries)
    {
        // Checked before each entry, so no more frame layers are dropped than the request needs.
        if (fits (needed))
            return 0;
        if (id != keep && entry.frameLayer.isValid())
        {
            total -= imageBytes (entry.frameLayer.getWidth(), entry.frameLayer.getHeight());
            entry.frameLayer = {};
        }
    }

    int removed = 0;
    for (auto it = entries.begin(); it != entries.end() && ! fits (needed);)
    {
        if (it->first != keep && isExpendable (it->second, it->first))
        {
            // The iterator moves on before the erase, which invalidates only the erased position.
            remove (it++);
            ++removed;
        }
        else
            ++it;
    }

    while (! fits (needed) && ! entries.empty())
    {
        auto last = std::prev (entries.end());
        if (last->first == keep)
        {
            // With `keep` as the sole entry left the loop gives up, even though the request still
            // does not fit.
            if (last == entries.begin())
                break;
            last = std::prev (last);
        }
        remove (last);
        ++removed;
    }
    return removed;
}

void ModuleImageCache::clear()
{
    entries.clear();
    total = 0;
}
} // namespace nodewharf
