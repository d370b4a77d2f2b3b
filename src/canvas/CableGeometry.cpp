/*
 * Turns a patch's cables into drawable paths, works out which module bodies hide their ends, and
 * caches the result between frames. A module's position in the patch list doubles as its stacking
 * order: a later module lies above an earlier one, so comparing indices decides routing and
 * hiding. The free functions compute one cable from the patch alone. The cache's update compares
 * the patch with summaries from the previous call, picks no, a layout or a full rebuild, and
 * refreshes the shared tables in an order its helpers rely on.
 */
#include "canvas/CableGeometry.h"

#include "canvas/CanvasView.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/VoiceCounts.h"
#include "faces/model/SocketLayout.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr float bodyCorner = 8.0f;
constexpr float cableFlattening = 0.6f, outlineFlattening = 0.1f;
constexpr float maximumSag = 64.0f, sagPerLength = 0.2f;
constexpr int polyArpeggiatorKind = 44, arpeggiatorModeParameter = 3;

// Searches from the end, so if an id occurs twice the topmost module wins. The cache's id map
// resolves duplicates the same way.
std::optional<size_t> lastIndexOf (const Patch& patch, int32_t id)
{
    for (size_t i = patch.modules.size(); i-- > 0;)
        if (patch.modules[i].id == id)
            return i;
    return std::nullopt;
}

juce::Rectangle<float> bodyOf (const ModuleRecord& module)
{
    return getModuleRectangle (module);
}

float axisOf (juce::Point<float> p, bool alongX)
{
    return alongX ? p.x : p.y;
}

/** The body's rounded outline, keeping the side of the line axis = `split` where `keep` lies. */
juce::Path cutOutline (const ModuleRecord& module, bool alongX, float split, float keep)
{
    juce::Path outline;
    // The corner is in module units while the body is in canvas units, hence the scale factor.
    outline.addRoundedRectangle (bodyOf (module), bodyCorner * moduleScaleForKind (module.kind));
    std::vector<juce::Point<float>> points;
    for (juce::PathFlatteningIterator it (outline, {}, outlineFlattening); it.next();)
    {
        if (points.empty())
            points.emplace_back (it.x1, it.y1);
        points.emplace_back (it.x2, it.y2);
    }

    // A `keep` exactly on the split line counts as the upper side.
    const auto side = keep >= split ? 1.0f : -1.0f;
    const auto inside = [&] (juce::Point<float> p) { return (axisOf (p, alongX) - split) * side >= 0.0f; };
    juce::Path piece;
    bool started = false;
    const auto add = [&] (juce::Point<float> p)
    {
        if (! started)
            piece.startNewSubPath (p);
        else
            piece.lineTo (p);
        started = true;
    };
    // Clips the closed outline against one line: kept corners are copied, and each edge that
    // crosses the line adds its crossing point. The modulo joins the last point back to the first.
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto a = points[i], b = points[(i + 1) % points.size()];
        if (inside (a))
            add (a);
        if (inside (a) != inside (b))
        {
            // The divisor cannot be zero, since a and b lie on different sides of the line. With
            // split 10, a at 6 and b at 14, t is 4 / 8 = 0.5, the middle of the edge.
            const auto t = (split - axisOf (a, alongX)) / (axisOf (b, alongX) - axisOf (a, alongX));
            add (a + (b - a) * t);
        }
    }
    if (started)
        piece.closeSubPath();
    return piece;
}

// Finds how much of the covering body belongs to the hidden end, so that a cable which emerges and
// passes under the same body again is not hidden there too. It walks the flattened path from the
// covered end to a split position, then keeps the body's half on that end's side. An empty result
// means the whole body hides the cable.
juce::Path buildOcclusionPiece (const juce::Path& path, const ModuleRecord& covering, bool sourceCovered,
                                const ModuleRecord* other)
{
    // The split runs across x unless the path has no width at all; only then is y used.
    const auto alongX = path.getBounds().getWidth() > 0.0f;
    if (! alongX && other == nullptr)
        return {};

    std::vector<juce::Point<float>> vertices;
    for (juce::PathFlatteningIterator it (path, {}, cableFlattening); it.next();)
    {
        if (vertices.empty())
            vertices.emplace_back (it.x1, it.y1);
        vertices.emplace_back (it.x2, it.y2);
    }
    if (vertices.empty())
        return {};
    // The walk below must begin at the covered end, and the final cut reads that end from the
    // front.
    if (! sourceCovered)
        std::reverse (vertices.begin(), vertices.end());

    // The first and last vertices outside the body bracket the visible stretch. If they lie at x =
    // 100 and x = 160 before the path goes back under, the split is 130.
    std::optional<float> firstOutside, lastOutside, split;
    for (size_t k = 0; k < vertices.size() && ! split; ++k)
    {
        const auto v = vertices[k];
        if (! moduleContainsCanvasPoint (covering, v))
        {
            lastOutside = axisOf (v, alongX);
            if (! firstOutside)
                firstOutside = lastOutside;
        }
        else if (firstOutside)
        {
            split = (*firstOutside + *lastOutside) / 2.0f;
        }
        else if (k > 0 && other != nullptr && moduleContainsCanvasPoint (*other, v))
        {
            // The path enters the other end's module while still under the covering one, so there
            // is no visible stretch to halve. Bisection narrows the entry point to within half a
            // canvas unit, and the split goes there.
            auto outside = vertices[k - 1], in = v;
            while (outside.getDistanceSquaredFrom (in) > 0.25f)
            {
                const auto middle = (outside + in) / 2.0f;
                (moduleContainsCanvasPoint (*other, middle) ? in : outside) = middle;
            }
            split = (axisOf (outside, alongX) + axisOf (in, alongX)) / 2.0f;
        }
    }
    // The path never came back under the body nor met the other module beneath it, so no cut is
    // needed.
    if (! split)
        return {};
    return cutOutline (covering, alongX, *split, axisOf (vertices.front(), alongX));
}
} // namespace

CableGeometry buildPatchCable (const Patch& patch, const CableRecord& cable, float slack)
{
    return buildCableGeometry (socketCanvasPosition (patch, cable.from),
                               socketCanvasPosition (patch, cable.to), patch, cable.from.moduleId,
                               cable.to.moduleId, slack, cableRoutingMargin, 0.0f);
}

juce::uint32 cablecolours::forSignal (int32_t signal)
{
    // Any kind other than control and gate gets the audio colour.
    return signal == Signal::control ? control : signal == Signal::gate ? gate : audio;
}

juce::Path makeCablePath (juce::Point<float> start, juce::Point<float> end, float slack, float drop)
{
    const auto dx = end.x - start.x, dy = end.y - start.y;
    const auto dist = start.getDistanceFrom (end);
    // For dx = 300, dy = 400 and slack 1 the length is 500, the capped term is min(100, 64) = 64,
    // and the sag is 300 × 64 / 500 = 38.4. A vertical cable gets no sag from its length. The
    // lower bound of 1 avoids dividing by zero when both ends coincide.
    const auto sag =
        std::abs (dx) * juce::jmin (dist * sagPerLength * slack, maximumSag * slack) / juce::jmax (dist, 1.0f)
        + juce::jmin (slack, 1.0f) * drop;
    juce::Path path;
    path.startNewSubPath (start);
    // The control points sit at thirds of the chord, so without sag the curve is a straight line.
    // The middle of the curve hangs by three quarters of the sag.
    path.cubicTo (start.x + dx / 3.0f, start.y + dy / 3.0f + sag, end.x - dx / 3.0f, end.y - dy / 3.0f + sag,
                  end.x, end.y);
    return path;
}

bool moduleContainsCanvasPoint (const ModuleRecord& module, juce::Point<float> point)
{
    // Most modules tested lie elsewhere: skip the size look-up for those above or left of the point.
    if (point.x < module.x || point.y < module.y)
        return false;
    const auto size = getModuleSize (module);
    // Back to module units, in which the size and the corner radius are given.
    const auto local = (point - juce::Point (module.x, module.y)) / moduleScaleForKind (module.kind);
    if (local.x < 0.0f || local.x >= size.width || local.y < 0.0f || local.y >= size.height)
        return false;
    // The nearest point of the body inset by the corner radius; only points in the corner squares
    // can be further from it than the radius. Local (2, 2) clamps to (8, 8) at squared distance
    // 72, above 64, so it is outside; (3, 3) gives 50 and is inside. The inner maximum keeps the
    // limits ordered for bodies narrower than two corners.
    const juce::Point<float> clamped (
        juce::jlimit (bodyCorner, juce::jmax (bodyCorner, size.width - bodyCorner), local.x),
        juce::jlimit (bodyCorner, juce::jmax (bodyCorner, size.height - bodyCorner), local.y));
    return local.getDistanceSquaredFrom (clamped) <= bodyCorner * bodyCorner;
}

juce::Point<float> socketCanvasPosition (const Patch& patch, const SocketRef& socket)
{
    const auto index = lastIndexOf (patch, socket.moduleId);
    if (! index)
        return {};
    const auto& module = patch.modules[*index];
    return modulePointToCanvas (getSocketPosition (module, socket.port, socket.isOutput), module);
}

CableGeometry buildCableGeometry (juce::Point<float> start, juce::Point<float> end, const Patch& patch,
                                  int32_t sourceId, int32_t targetId, float slack, float margin, float drop)
{
    CableGeometry geometry;
    const auto source = lastIndexOf (patch, sourceId), target = lastIndexOf (patch, targetId);

    // Routing needs two different, resolved modules; a cable from a module to itself always takes
    // the curve.
    if (source && target && *source != *target)
    {
        const auto upper = juce::jmax (*source, *target);
        const auto upperIsSource = upper == *source;
        // p0 is the socket on the upper module, p1 the far socket that may lie beneath that
        // module.
        const auto p0 = upperIsSource ? start : end, p1 = upperIsSource ? end : start;
        const auto& module = patch.modules[upper];
        if (moduleContainsCanvasPoint (module, p1))
        {
            const auto d = p0.getDistanceFrom (p1);
            // Coincident sockets have no direction, so the stub then points straight down.
            const auto u = d > 0.001f ? (p1 - p0) / d : juce::Point (0.0f, 1.0f);
            const auto body = bodyOf (module);
            const auto local = p0 - body.getPosition();
            // Distance along u to the body's edge: each axis gives the distance to the side it
            // heads for, and the nearer one wins. From local (20, 30) heading right in a body 100
            // wide, t is 80 and a margin of 9 ends the stub at 89. As u has unit length, at least
            // one axis replaces the initial maximum.
            auto t = std::numeric_limits<float>::max();
            if (u.x != 0.0f)
                t = juce::jmin (t, ((u.x > 0.0f ? body.getWidth() : 0.0f) - local.x) / u.x);
            if (u.y != 0.0f)
                t = juce::jmin (t, ((u.y > 0.0f ? body.getHeight() : 0.0f) - local.y) / u.y);
            const auto e = p0 + u * (t + margin);
            // The path keeps running from source to target, so the stub's outer point comes first
            // when the target is the upper module.
            geometry.path.startNewSubPath (upperIsSource ? p0 : e);
            geometry.path.lineTo (upperIsSource ? e : p0);
            geometry.routedModuleIndex = upper;
        }
    }
    if (! geometry.routedModuleIndex)
        geometry.path = makeCablePath (start, end, slack, drop);

    if (! source && ! target)
        return geometry;

    const auto routed = geometry.routedModuleIndex.has_value();
    const auto routedAtSource = routed && source && *geometry.routedModuleIndex == *source;
    // Modules at or below the lower end cannot hide either end. An unresolved end counts as the
    // list size, so the minimum falls on the resolved one.
    const auto scanStart =
        routed ? *geometry.routedModuleIndex
               : juce::jmin (source.value_or (patch.modules.size()), target.value_or (patch.modules.size()));
    for (auto t = scanStart + 1; t < patch.modules.size(); ++t)
    {
        if ((source && t == *source) || (target && t == *target))
            continue;
        const auto& module = patch.modules[t];
        // A routed cable is drawn at its upper module only, so just that end is tested. Otherwise
        // each end is hidden only by modules above its own.
        const auto coversSource = (! routed || routedAtSource) && source && t > *source
                                  && moduleContainsCanvasPoint (module, start);
        const auto coversTarget = (! routed || ! routedAtSource) && target && t > *target
                                  && moduleContainsCanvasPoint (module, end);
        if (! coversSource && ! coversTarget)
            continue;
        OcclusionPiece piece { t, {} };
        // When both ends are covered, or the cable is a stub, the piece stays empty and the whole
        // body hides it.
        if (coversSource != coversTarget && ! routed)
        {
            const auto otherIndex = coversSource ? target : source;
            // The other end's module matters only if it lies above the covering one.
            const auto* other = otherIndex && *otherIndex > t ? &patch.modules[*otherIndex] : nullptr;
            piece.piece = buildOcclusionPiece (geometry.path, module, coversSource, other);
        }
        geometry.occlusionPieces.push_back (std::move (piece));
    }
    return geometry;
}

CableGeometryCache::ModuleSummary CableGeometryCache::ModuleSummary::of (const ModuleRecord& m)
{
    const auto size = getModuleSize (m);
    // The kind test comes first, so the parameter is read only for that kind; a value of 2 sets
    // the flag and 1 does not.
    return { m.id,
             m.instanceToken,
             m.kind,
             m.voiceMode,
             m.kind == polyArpeggiatorKind && m.values[arpeggiatorModeParameter] > 1.5f,
             m.minimized,
             m.x,
             m.y,
             size.width,
             size.height,
             m.snapshotSlotMask,
             m.kind == kind::host && m.hostedPlugin != nullptr };
}

juce::Rectangle<float> CableGeometryCache::ModuleSummary::body() const
{
    const auto s = moduleScaleForKind (kind);
    return { x, y, width * s, height * s };
}

// Compared position by position, so reordering modules also counts as a structural change.
bool CableGeometryCache::ModuleSummary::sameStructure (const ModuleSummary& o) const
{
    return id == o.id && instanceToken == o.instanceToken && kind == o.kind && voiceMode == o.voiceMode
           && polyArpeggiator == o.polyArpeggiator;
}

bool CableGeometryCache::ModuleSummary::sameLayout (const ModuleSummary& o) const
{
    return x == o.x && y == o.y && minimized == o.minimized && width == o.width && height == o.height
           && snapshotSlotMask == o.snapshotSlotMask && hostHasPlugin == o.hostHasPlugin;
}

// The slack is not remembered between calls, so a caller that changes it must pass `force` for the
// curves to follow.
CableGeometryCache::Rebuild CableGeometryCache::update (const DocumentState& state, float slack, bool force)
{
    const auto& patch = state.patch;
    auto structureChanged = patch.voices != cachedVoiceCount || patch.modules.size() != summaries.size()
                            || patch.cables != cachedCables;
    std::vector<ModuleSummary> current;
    current.reserve (patch.modules.size());
    for (const auto& module : patch.modules)
        current.push_back (ModuleSummary::of (module));

    Moved moved;
    // The size comparison above has already set the flag if the lists differ in length, so
    // indexing the old summaries stays in range.
    for (size_t i = 0; i < patch.modules.size() && ! structureChanged; ++i)
    {
        const auto& summary = current[i];
        structureChanged = ! summary.sameStructure (summaries[i]);
        if (! summary.sameLayout (summaries[i]))
        {
            moved.ids.insert (summary.id);
            // Both the old and the new body are recorded, because a module affects cables where it
            // was as well as where it now is.
            moved.areas.push_back (summaries[i].body());
            moved.areas.push_back (summary.body());
        }
    }
    if (! structureChanged && ! force && moved.ids.empty())
        return Rebuild::none;

    // Must follow the comparison with the old summaries and precede the occluder rebuild, which
    // takes its bodies from here.
    summaries = std::move (current);

    if (! structureChanged)
    {
        rebuildOccluders (patch);
        if (force)
            rebuildAllCurves (patch, slack, true);
        else
            rebuildMovedCurves (patch, slack, moved);
        // With the structure unchanged, the same sockets and signals remain; only positions need
        // refreshing.
        for (auto& socket : sockets)
            socket.position = socketCanvasPosition (patch, socket.socket);
        ++layoutCount;
        return Rebuild::layout;
    }

    cachedVoiceCount = patch.voices;
    cachedCables = patch.cables;
    // Filled before the curves and sockets are rebuilt, since both look up modules through it.
    moduleIndexById.clear();
    for (size_t i = 0; i < patch.modules.size(); ++i)
        moduleIndexById[patch.modules[i].id] = i;

    // The range test keeps the shift within 32 bits. Port 3 sets the value 8; inputs outside the
    // range leave no trace in the mask.
    patchedInputBits.clear();
    for (const auto& cable : patch.cables)
        if (cable.to.port >= 0 && cable.to.port < 32)
            patchedInputBits[cable.to.moduleId] |= 1u << cable.to.port;

    rebuildOccluders (patch);
    rebuildAllCurves (patch, slack, false);
    rebuildPatchedSockets (patch);
    ++fullCount;
    return Rebuild::full;
}

void CableGeometryCache::rebuildOccluders (const Patch& patch)
{
    const auto count = patch.modules.size();
    std::vector<juce::Rectangle<float>> bodies;
    bodies.reserve (count);
    for (const auto& summary : summaries)
        bodies.push_back (summary.body());

    occluderRects.assign (count, {});
    for (size_t i = 0; i < count; ++i)
    {
        const auto& a = bodies[i];
        // Grown by 4 to the right and 6 downwards only, so a module just beyond those edges still
        // counts as overlapping.
        const auto r = a.withSize (a.getWidth() + 4.0f, a.getHeight() + 6.0f);
        for (size_t j = i + 1; j < count; ++j)
        {
            const auto& b = bodies[j];
            if (b.isEmpty() || r.isEmpty() || ! r.intersects (b))
                continue;
            const auto s = moduleScaleForKind (patch.modules[j].kind);
            // Two crossed rectangles cover the body without its rounded corners. A 100 × 60 body
            // at scale 1 gives 84 × 60 and 100 × 44.
            occluderRects[i].push_back ({ b.getX() + 8.0f * s, b.getY(),
                                          juce::jmax (0.0f, b.getWidth() - 16.0f * s), b.getHeight() });
            occluderRects[i].push_back ({ b.getX(), b.getY() + 8.0f * s, b.getWidth(),
                                          juce::jmax (0.0f, b.getHeight() - 16.0f * s) });
        }
    }
}

void CableGeometryCache::rebuildAllCurves (const Patch& patch, float slack, bool keepColours)
{
    // Stays empty when colours are kept. That relies on `cables` having one entry per patch cable,
    // which holds because update keeps colours only while the cable list is unchanged.
    std::optional<ModuleVoiceCounts> voiceCounts;
    if (! keepColours)
        voiceCounts = computeModuleVoiceCounts (patch);

    // Built apart from `cables`, whose old entries are still read for colours and voices.
    std::vector<CableGeometry> rebuilt;
    rebuilt.reserve (patch.cables.size());
    for (size_t c = 0; c < patch.cables.size(); ++c)
    {
        const auto& cable = patch.cables[c];
        auto geometry = buildPatchCable (patch, cable, slack);
        if (keepColours && c < cables.size())
        {
            geometry.colour = cables[c].colour;
            geometry.voices = cables[c].voices;
        }
        else if (const auto index = moduleIndex (cable.from.moduleId))
        {
            if (const auto* port = patch.modules[*index].getPortSpec (cable.from))
                geometry.colour = cablecolours::forSignal (port->signal);
            geometry.voices = (*voiceCounts)[*index];
        }
        rebuilt.push_back (std::move (geometry));
    }
    cables = std::move (rebuilt);
}

void CableGeometryCache::rebuildMovedCurves (const Patch& patch, float slack, const Moved& moved)
{
    // A cable changes when one of its modules moved, or when a moved module came over or left its path.
    for (size_t c = 0; c < patch.cables.size(); ++c)
    {
        const auto& cable = patch.cables[c];
        const auto bounds = cables[c].path.getBounds();
        const auto touched =
            moved.ids.count (cable.from.moduleId) != 0 || moved.ids.count (cable.to.moduleId) != 0
            || std::any_of (moved.areas.begin(), moved.areas.end(),
                            [&] (juce::Rectangle<float> area) { return area.intersects (bounds); });
        if (! touched)
            continue;
        auto geometry = buildPatchCable (patch, cable, slack);
        // A new geometry starts with colour 0 and one voice, so both are carried over before the
        // old entry is replaced.
        geometry.colour = cables[c].colour;
        geometry.voices = cables[c].voices;
        cables[c] = std::move (geometry);
    }
}

void CableGeometryCache::rebuildPatchedSockets (const Patch& patch)
{
    sockets.clear();
    const auto signalOf = [&patch, this] (const SocketRef& socket) -> std::optional<int32_t>
    {
        const auto index = moduleIndex (socket.moduleId);
        const auto* port = index ? patch.modules[*index].getPortSpec (socket) : nullptr;
        return port != nullptr ? std::optional<int32_t> (port->signal) : std::nullopt;
    };
    for (size_t m = 0; m < patch.modules.size(); ++m)
    {
        const auto id = patch.modules[m].id;
        for (const auto isOutput : { false, true })
        {
            // Keyed by port, so each socket appears once, in port order. For an input, later
            // cables overwrite earlier ones; for an output, every cable has the socket itself as
            // source, so the first entry suffices.
            std::map<int32_t, std::optional<int32_t>> lastSource;
            for (const auto& cable : patch.cables)
            {
                const auto& end = isOutput ? cable.from : cable.to;
                if (end.moduleId == id && (! isOutput || lastSource.count (end.port) == 0))
                    lastSource[end.port] = signalOf (cable.from);
            }
            for (const auto& [port, source] : lastSource)
            {
                const SocketRef socket { id, port, isOutput };
                const auto own = signalOf (socket);
                // A socket whose port does not resolve is left out.
                if (! own)
                    continue;
                PatchedSocket patched { socket, socketCanvasPosition (patch, socket), m, *own, {} };
                if (source && *source != *own)
                    patched.cableSignal = source;
                sockets.push_back (patched);
            }
        }
    }
}

uint32_t CableGeometryCache::patchedInputMask (int32_t moduleId) const
{
    const auto found = patchedInputBits.find (moduleId);
    return found == patchedInputBits.end() ? 0u : found->second;
}

// Indices date from the last full rebuild and stay valid through layout rebuilds, which never
// change the module order.
std::optional<size_t> CableGeometryCache::moduleIndex (int32_t moduleId) const
{
    const auto found = moduleIndexById.find (moduleId);
    return found == moduleIndexById.end() ? std::nullopt : std::optional<size_t> (found->second);
}
} // namespace nodewharf
