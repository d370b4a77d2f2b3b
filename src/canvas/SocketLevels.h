#pragma once

#include "canvas/CableGeometry.h"
#include "engine/graph/EngineDisplayExchange.h"

#include <vector>

namespace nodewharf
{
/** The glow step 0..32 of a socket carrying `level`: audio and control signals on an 84 dB scale, gates as
    they are. */
int socketLevelStep (float level, int32_t signal);

/** The level glow of every patched socket, following the levels the engine meters on the outputs that feed
    it: an input glows with the loudest cable into it, an output with its own level. Steps fall to 0 while
    the engine publishes nothing and for sockets off screen. Message thread; reads the exchange without
    waiting, dropping a value the engine was writing meanwhile. */
class SocketLevels
{
public:
    /** One timer tick at `nowMs`. Returns the centres (canvas units) of the sockets whose step changed. */
    std::vector<juce::Point<float>> update (const EngineDisplayExchange& exchange, const Patch& patch,
                                            const CableGeometryCache& cache,
                                            juce::Rectangle<float> visibleWorld, double nowMs);

    /** The step of the cache's patched socket `index`, 0 before the first update. */
    int stepOf (size_t index) const;
    /** The step of a patched socket, 0 for any other. */
    int levelOf (const SocketRef& socket) const;

    /** The engine published a frame within the last 250 ms. */
    bool isDisplayLive() const noexcept { return displayLive; }

private:
    struct Source
    {
        size_t moduleIndex;
        int port;
        int32_t signal;
    };
    struct Entry
    {
        SocketRef socket;
        std::vector<Source> sources;
        int step = 0;
    };

    void rebuild (const Patch& patch, const CableGeometryCache& cache);
    bool readLevel (const EngineDisplayExchange& exchange, int slot, const ModuleRecord& module, int port,
                    float& level) const;

    std::vector<Entry> entries;
    int builtForRebuild = -1;
    int32_t lastFrameSequence = -1;
    double lastFreshMs = -1.0e9;
    bool displayLive = false;
};
} // namespace nodewharf
