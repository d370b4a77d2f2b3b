#pragma once

#include "canvas/CableTrace.h"
#include "document/DocumentState.h"
#include "kit/painting/EditorPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <set>

namespace nodewharf
{
// Cables as the canvas draws them, in canvas units: a sagging cubic from socket to socket, or a straight stub
// out from under the module that hides the far end; the parts of modules drawn above an end that hide it.
// Pure functions and a cache rebuilt as far as the patch changed. Message thread.

/** Signal colours of cables and sockets by the source's signal kind. */
namespace cablecolours
{
inline const juce::uint32 audio = ui::palette::audioSignal.getARGB();
inline const juce::uint32 control = ui::palette::controlSignal.getARGB();
inline const juce::uint32 gate = ui::palette::gateSignal.getARGB();
juce::uint32 forSignal (int32_t signal);
} // namespace cablecolours

/** A module drawn above one end of a cable whose body hides that end. */
struct OcclusionPiece
{
    size_t moduleIndex = 0;
    /** The part of the module's body that hides the cable; empty for the whole body. */
    juce::Path piece;
};

/** The drawing record of one cable. */
struct CableGeometry
{
    juce::Path path;
    /** ARGB by the source output's signal kind; 0 when the source does not resolve. */
    juce::uint32 colour = 0;
    int32_t voices = 1;
    std::vector<OcclusionPiece> occlusionPieces;
    /** Set when routed out from under its upper end module: that module's index. */
    std::optional<size_t> routedModuleIndex;
    /** The signal-flow overlay's trace, built when the overlay first meets the cable; a rebuilt geometry
        starts without one. Mutable: a cache of the drawing, filled from the const record. */
    mutable std::optional<CableTrace> flowGeometry;
};

/** The distance a routed stub runs past the module's edge. */
constexpr float cableRoutingMargin = 9.0f;

/** The cubic from `start` to `end`: sag |dx| × min(0.2 × slack × length, 64 × slack) / length plus
    min(slack, 1) × `drop`. */
juce::Path makeCablePath (juce::Point<float> start, juce::Point<float> end, float slack, float drop);

/** Inside the module's body, a rectangle with corners rounded by 8 module units. */
bool moduleContainsCanvasPoint (const ModuleRecord& module, juce::Point<float> point);

/** A socket's centre in canvas units; (0, 0) when its module is not in the patch. */
juce::Point<float> socketCanvasPosition (const Patch& patch, const SocketRef& socket);

/** The geometry of a cable from `start` to `end` between two modules: path, end pieces and routing;
    colour 0 and one voice. */
CableGeometry buildCableGeometry (juce::Point<float> start, juce::Point<float> end, const Patch& patch,
                                  int32_t sourceId, int32_t targetId, float slack, float margin, float drop);

/** A socket with at least one cable, as the canvas draws it over its module. */
struct PatchedSocket
{
    SocketRef socket;
    /** The socket centre in canvas units. */
    juce::Point<float> position;
    size_t moduleIndex = 0;
    /** The socket's own signal kind. */
    int32_t signal = 0;
    /** The signal of the last cable into it when that differs from its own. */
    std::optional<int32_t> cableSignal;
};

/** `buildCableGeometry` for a cable of `patch` between its sockets' centres, without a drop. */
CableGeometry buildPatchCable (const Patch& patch, const CableRecord& cable, float slack);

/** The cable geometry of the canvas's state copy, with the per-module facts built beside it. */
class CableGeometryCache
{
public:
    enum class Rebuild
    {
        none,
        layout,
        full
    };

    /** Brings the cache up to date with `state`: a full rebuild when the structure (voices, module ids,
        tokens, kinds, voice modes, cables) changed, the curves only when just the layout (positions, sizes,
        minimised, snapshot slots) changed or `force`, else nothing. */
    Rebuild update (const DocumentState& state, float slack, bool force);

    const std::vector<CableGeometry>& geometries() const noexcept { return cables; }
    /** Every socket with a cable, inputs then outputs module by module. */
    const std::vector<PatchedSocket>& patchedSockets() const noexcept { return sockets; }
    /** Bit n set when input n (below 32) of the module has a cable. */
    uint32_t patchedInputMask (int32_t moduleId) const;
    /** Per module, the solid rectangles of the modules drawn above it that overlap it. */
    const std::vector<std::vector<juce::Rectangle<float>>>& occluders() const noexcept
    {
        return occluderRects;
    }
    std::optional<size_t> moduleIndex (int32_t moduleId) const;

    int fullRebuilds() const noexcept { return fullCount; }
    int layoutRebuilds() const noexcept { return layoutCount; }

private:
    struct ModuleSummary
    {
        int32_t id;
        uint64_t instanceToken;
        Kind kind;
        int32_t voiceMode;
        bool polyArpeggiator, minimized;
        float x, y, width, height;
        uint64_t snapshotSlotMask;
        bool hostHasPlugin;

        static ModuleSummary of (const ModuleRecord&);
        juce::Rectangle<float> body() const;
        bool sameStructure (const ModuleSummary& o) const;
        bool sameLayout (const ModuleSummary& o) const;
    };

    /** Modules whose layout changed, with their bodies before and after. */
    struct Moved
    {
        std::set<int32_t> ids;
        std::vector<juce::Rectangle<float>> areas;
    };

    void rebuildOccluders (const Patch& patch);
    void rebuildAllCurves (const Patch& patch, float slack, bool keepColours);
    void rebuildMovedCurves (const Patch& patch, float slack, const Moved& moved);
    void rebuildPatchedSockets (const Patch& patch);

    int32_t cachedVoiceCount = 0;
    std::vector<ModuleSummary> summaries;
    std::vector<CableRecord> cachedCables;
    std::vector<CableGeometry> cables;
    std::vector<PatchedSocket> sockets;
    std::map<int32_t, uint32_t> patchedInputBits;
    std::map<int32_t, size_t> moduleIndexById;
    std::vector<std::vector<juce::Rectangle<float>>> occluderRects;
    int fullCount = 0, layoutCount = 0;
};
} // namespace nodewharf
