#pragma once

#include "canvas/CableGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
/** Patched sockets drawn from small cached pictures instead of gradients and rings on every frame: one
    picture per socket, made again only when the device scale, the socket's sub-pixel position or its
    level step changes. Message thread. */
class SocketImages
{
public:
    /** Device scales above this draw as vectors. */
    static constexpr float largestScale = 4.0f;

    /** Forgets every picture and keeps room for `count` sockets, in the order of the cache's patched
        sockets. */
    void reset (size_t count);

    /** Draws patched socket `index` at `centre` (canvas units) into `g`, which maps canvas units to
        `deviceScale` device pixels and holds the view's pan: `panOverZoom` is the pan divided by the zoom. */
    void paint (juce::Graphics& g, size_t index, juce::Point<float> centre, juce::uint32 colour,
                std::optional<int32_t> cableSignal, int levelStep, float deviceScale,
                juce::Point<float> panOverZoom);

    /** Pictures made since the last reset: base and level pictures. */
    int picturesMade() const noexcept { return made; }

private:
    struct Picture
    {
        juce::Image base, level;
        juce::Point<float> offset;
        float scale = 0.0f;
        int levelStep = 0;
    };

    std::vector<Picture> pictures;
    int made = 0;
};

/** Whether a module drawn above its own may hide part of a socket's 30-unit square: never while the
    module's body holds the square and nothing lies over the module. */
bool isSocketPossiblyCovered (const Patch& patch, const CableGeometryCache& cache, size_t moduleIndex,
                              juce::Point<float> centre);
} // namespace nodewharf
