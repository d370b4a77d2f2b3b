/*
 * Draws the level bars of the mixers and the gain readout, trace and meter of the VCA, and decides
 * which parts to repaint when live data changes. For the mixers, one walk over the bars serves
 * both painting and repainting, with shared functions for a bar's level and rectangle, so a
 * changed bar is invalidated exactly where it is drawn. The VCA does the same through one set of
 * areas and shared rules for gain and playhead. The two face objects at the end hand these
 * painters and repaint rules to the general face code as function pointers.
 */
#include "faces/MixerFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "faces/FaceContext.h"
#include "faces/FaceDrawingKit.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// These three belong together: 8 segments of 6 dB span the 48 dB from the floor to full level.
// Changing one alone would make the lit count miss the top of the bar or run past it.
constexpr int segmentCount = 8;
constexpr float floorDb = -48.0f, segmentDb = 6.0f;
constexpr float barHeight = 38.5f, barTop = 50.0f, wideBar = 20.0f, narrowBar = 9.0f;
constexpr float barOffset = 10.0f, rightBarShift = 11.0f, channelsLeft = 16.0f;
/** The Passive Mixer's bars stand this far above the bottom of its display. */
constexpr float passiveBarRise = 44.0f;
// Seven pitches of 5 plus one segment of 3.5 make the bar height of 38.5, so a change here must
// reach `barHeight` too, which repaint regions use.
constexpr float segmentPitch = 5.0f, segmentHeight = 3.5f, segmentCorner = 0.8f;
/** The top segment's offset from the bar's top. */
constexpr float bottomSegment = 35.0f;
constexpr juce::uint8 litAlpha = 255, unlitAlpha = 36;
using namespace ui::facePalette::mixerFaces;
// Bound by reference, so the colour is read at painting time and not copied during static
// initialisation.
const juce::Colour& amber = ui::palette::accent;

bool isStereo (Kind k)
{
    return isKindOneOf (k, { kind::stereoMixer, kind::stereoQuadMixer });
}

int channelCount (const ModuleRecord& module)
{
    return mixerMinChannels + module.extraInputs;
}

/** Whether the bar shows a right channel of its own. */
bool hasRightBar (Kind k, bool master)
{
    // The master and the channels are decided apart: a kind with single channel bars can still
    // have a pair for its master.
    return master ? k != kind::mixer && k != kind::passiveMixer : isStereo (k);
}

juce::Colour segmentColour (int i)
{
    return i < segmentCount - 2 ? green : i == segmentCount - 2 ? amber : orange;
}

float levelOf (const ModuleDisplaySnapshot& block, bool live, const ModuleRecord& module, int channel,
               bool master, bool rightBar)
{
    // A snapshot that belongs to another module counts as silence, as does one that is not live.
    if (! live || block.moduleId != module.id)
        return 0.0f;
    if (master)
        return rightBar ? block.peakRight : block.peakLeft;
    if (module.kind == kind::passiveMixer)
        return block.channelMeters[(size_t) channel];
    // Channels store left and right side by side: channel 3 reads index 6 for its left bar and 7
    // for its right. A kind with single bars reads just the even entries.
    return block.channelMeters[(size_t) (2 * channel + (rightBar ? 1 : 0))];
}

template <typename Bar>
void forEachBar (const ModuleRecord& module, Bar&& bar)
{
    // The meters hold one level per Passive Mixer input, a pair per channel of the others.
    const int meters = (int) std::tuple_size<decltype (ModuleDisplaySnapshot::channelMeters)>::value;
    // The cap keeps `levelOf` inside the meter array when a record has more channels than the
    // array can hold; channels past it get no bar.
    const int channels =
        std::min (channelCount (module), module.kind == kind::passiveMixer ? meters : meters / 2);
    for (int c = 0; c < channels; ++c)
        for (const bool right : { false, true })
            if (! right || hasRightBar (module.kind, false))
                bar (c, false, right);
    for (const bool right : { false, true })
        if (! right || hasRightBar (module.kind, true))
            bar (0, true, right);
}

// The bars stand inside the display, so they are its body: a live change redraws the display alone.
void paintMeterBody (juce::Graphics& g, const FaceContext& face)
{
    paintMixerMeters (g, face.module, face.snapshot, face.hasLiveData());
}

bool addMeterRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                      const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // A bar repaints only when its count of lit segments changes.
    forEachBar (m,
                [&] (int channel, bool master, bool right)
                {
                    // Comparing lit counts instead of levels saves repaints: a move from 0.3 to
                    // 0.5 stays at 7 segments and adds no region. Each side uses its own live
                    // flag, so going live or idle also clears or lights the bars.
                    const auto before =
                        levelToMeterSegments (levelOf (prev, c.wasLive, m, channel, master, right));
                    const auto now = levelToMeterSegments (levelOf (cur, c.live, m, channel, master, right));
                    if (before != now)
                        out.add (getMixerMeterAreaBounds (m, channel, master, right));
                });
    return true;
}
} // namespace

// Turns a linear level into 0 to 8 lit segments, rounding up so that a level just over the floor
// lights one. Level 0.1 is -20 dB, 28 above the floor, and 28 / 6 = 4.67 lights 5. Zero sits on
// the floor and lights none, levels over 1 light all 8, and the early return keeps NaN out of the
// integer conversion.
int levelToMeterSegments (float level)
{
    if (std::isnan (level) || level < 0.0f)
        return 0;
    level = std::min (level, 1.0f);
    const float db = level > 0.0f ? std::max (20.0f * std::log10 (level), floorDb) : floorDb;
    return (int) std::ceil ((db - floorDb) / segmentDb);
}

Rect getMixerMeterAreaBounds (const ModuleRecord& module, int channel, bool master, bool rightBar)
{
    const auto k = module.kind;
    const auto layout = getSocketLayout (module);
    if (isMixerKind (k))
    {
        const float centre = master ? getSocketRowBounds (layout).outputs.getCentreX()
                                    : channelsLeft + ((float) channel + 0.5f) * (float) mixerChannelWidth (k);
        const float width =
            master ? (k == kind::mixer ? wideBar : narrowBar) : (isStereo (k) ? narrowBar : wideBar);
        // Offsets are taken from the column's centre. A wide bar spans -10 to +10; a narrow pair
        // spans -10 to -1 and +1 to +10, so both arrangements are centred.
        return { centre - barOffset + (rightBar ? rightBarShift : 0.0f), barTop, width, barHeight };
    }
    // Here the bars follow the sockets: a channel's bar is centred over its input and the master's
    // over the output, so they move with the socket layout.
    const auto socket =
        master ? getSocketBoundsInRow (layout, passiveMixerModule::out, true)
               : getSocketBoundsInRow (layout, passiveMixerModule::channelInput (channel), false);
    return { socket.getCentreX() - barOffset,
             getDisplayBounds (k, layout.channelCount, module.buttons).getBottom() - passiveBarRise, wideBar,
             barHeight };
}

void paintMixerMeterBar (juce::Graphics& g, Rect r, float level)
{
    // The margin of one unit keeps a bar whose soft edge just touches the clip from being skipped.
    if (! g.clipRegionIntersects (r.expanded (1.0f).getSmallestIntegerContainer()))
        return;
    const int lit = levelToMeterSegments (level);
    for (int i = 0; i < segmentCount; ++i)
    {
        g.setColour (segmentColour (i).withAlpha (i < lit ? litAlpha : unlitAlpha));
        // Segment 0 is the lowest, 35 below the bar's top, and each further one lies 5 higher,
        // which puts segment 7 at the top. Unlit segments are still drawn, faintly.
        g.fillRoundedRectangle (
            Rect (r.getX(), r.getY() + bottomSegment - segmentPitch * (float) i, r.getWidth(), segmentHeight),
            segmentCorner);
    }
}

void paintMixerMeters (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                       bool live)
{
    forEachBar (module,
                [&] (int channel, bool master, bool right)
                {
                    paintMixerMeterBar (g, getMixerMeterAreaBounds (module, channel, master, right),
                                        levelOf (block, live, module, channel, master, right));
                });
}

namespace
{
// Must match the 48 entries of the trace arrays; the painter's playhead also scales by 47, the
// last index.
constexpr int traceLength = 48;
/** Below this the VCA passes nothing a playhead could ride on. */
constexpr float audibleLevel = 0.0001f;
constexpr float playheadSpacing = 0.045f;

struct VcaAreas
{
    Rect text, trace, meter;
};

// Splits the display into a text line across the top, a strip 38 wide at the left for the meter
// and the trace to the right of it. Painting and the repaint rule both call this, so a changed
// layout needs no second edit.
VcaAreas vcaAreas()
{
    const auto g = getDisplayBounds (kind::vca).reduced (7.0f, 6.0f);
    const auto strip = g.withWidth (38.0f);
    VcaAreas areas;
    areas.text = g.withHeight (13.0f);
    areas.trace = g.withLeft (strip.getRight()).withTrimmedTop (14.0f);
    areas.meter = Rect (18.0f, areas.trace.getHeight() - 4.0f)
                      .withCentre ({ strip.getCentreX(), areas.trace.getCentreY() });
    return areas;
}

/** The gain the VCA applies: the engine's while live, else its Gain. */
float vcaGain (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live)
{
    return live ? block.progress : module.values[vcaModule::gain];
}

float playheadOf (const ModuleDisplaySnapshot& block)
{
    // Shifts the position by half a cycle and wraps it: 0.75 becomes 0.25.
    return (float) std::fmod (block.position + 0.5, 1.0);
}

bool showsPlayhead (const ModuleDisplaySnapshot& block, bool live)
{
    return live && block.peakLeft > audibleLevel;
}

void paintVcaBody (juce::Graphics& g, const FaceContext& face)
{
    const auto& module = face.module;
    const auto& s = face.snapshot;
    const bool live = face.hasLiveData();
    const auto accent = juce::Colour (findModuleDescriptor (kind::vca)->colour);
    const auto areas = vcaAreas();
    const float gain = vcaGain (module, s, live);
    ui::drawLabelText (g, formatLevelText (gain, module.values[vcaModule::gainUnit]), areas.text, 10.0f,
                       accent.withAlpha (0.8f), juce::Justification::centredLeft, juce::Font::plain);
    LevelTracePainter::paint (g, areas.trace, s.historyB, accent, s.peakLeft, playheadOf (s), live);

    const auto& box = areas.meter;
    g.setColour (accent.withAlpha (0.14f));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    g.setColour (accent.withAlpha (live ? 0.8f : 0.25f));
    // The two marks move apart from the centre as the gain grows: they meet at 0 and stand 3
    // inside the frame at 1, where larger gains stop too.
    const float reach = std::min (1.0f, gain) * (box.getHeight() / 2.0f - 3.0f);
    for (const float y : { box.getCentreY() - reach, box.getCentreY() + reach })
        g.fillRect (Rect (box.getCentreX() - 6.0f, y - 1.0f, 12.0f, 2.0f));
    if (gain > 0.01f && showsPlayhead (s, live))
    {
        g.setColour (accent.withAlpha (0.4f));
        g.fillRect (Rect (2.0f, 2.0f).withCentre (box.getCentre()));
    }
}

/** A trace level as the trace shows it: at most 1, and 0 while not live or too quiet to draw. */
float shownTraceLevel (float value, bool live)
{
    return live && value >= audibleLevel ? std::min (value, 1.0f) : 0.0f;
}

// Compares levels after clamping, so changes under 0.0001 or beyond 1 cause no repaint: 1.2 and
// 1.5 count as equal. Losing live data turns the levels to 0 and so shows up as a change wherever
// the trace was audible.
bool traceDisplayChanged (const ModuleDisplaySnapshot& previous, const ModuleDisplaySnapshot& current,
                          bool previousLive, bool currentLive)
{
    for (size_t i = 0; i < (size_t) traceLength; ++i)
        if (shownTraceLevel (previous.historyA[i], previousLive)
                != shownTraceLevel (current.historyA[i], currentLive)
            || shownTraceLevel (previous.historyB[i], previousLive)
                   != shownTraceLevel (current.historyB[i], currentLive))
            return true;
    return false;
}

bool addVcaRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                    const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const bool wasLive = isLivePresent (prev, c, true), live = isLivePresent (cur, c, false);
    const auto areas = vcaAreas();
    const float before = vcaGain (m, prev, wasLive), now = vcaGain (m, cur, live);
    if (before != now)
        out.add (areas.text);
    const bool headBefore = showsPlayhead (prev, wasLive), headNow = showsPlayhead (cur, live);
    // Playhead movement counts just while the playhead is shown; its disappearance is caught by
    // the comparison before it, so the old dots get erased.
    if (traceDisplayChanged (prev, cur, wasLive, live) || headBefore != headNow
        || (headNow && playheadOf (prev) != playheadOf (cur)))
        out.add (areas.trace);
    // The live flag matters here because it alters the brightness of the marks even at equal gain.
    // The extra unit covers the half of the frame's stroke that falls outside the box.
    if (before != now || wasLive != live || headBefore != headNow)
        out.add (areas.meter.expanded (1.0f));
    return true;
}
} // namespace

juce::Point<float> tracePointAt (Rect area, const std::array<float, 48>& trace, float x)
{
    x = juce::jlimit (0.0f, (float) (traceLength - 1), x);
    const auto i = (int) std::floor (x);
    const auto next = std::min (i + 1, traceLength - 1);
    const float v = trace[(size_t) i] + (trace[(size_t) next] - trace[(size_t) i]) * (x - (float) i);
    return { area.getX() + area.getWidth() * x / (float) (traceLength - 1),
             area.getCentreY() - area.getHeight() * juce::jlimit (-1.0f, 1.0f, 2.0f * v) * 0.43f };
}

void LevelTracePainter::paint (juce::Graphics& g, Rect area, const std::array<float, 48>& trace,
                               juce::Colour accent, float level, float playhead, bool live)
{
    g.setColour (accent.withAlpha ((juce::uint8) 0x1F));
    g.fillRect (Rect (area.getX(), area.getCentreY(), area.getWidth(), 1.0f));
    juce::Path curve;
    for (int x = 0; x < traceLength; ++x)
    {
        const auto p = tracePointAt (area, trace, (float) x);
        if (x == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    fillUnderCurve (g, curve, area, area.getCentreY(), accent, 1.5f);
    // The negated comparison also stops on a NaN level.
    if (! live || ! (level > audibleLevel))
        return;
    // The playhead leads three fading dots behind it.
    for (int n = 3; n >= 0; --n)
    {
        // Counting down draws the bright head last, on top of its trail. Dots that would fall
        // before the start are dropped, not wrapped: a playhead at 0.1 has dots at 0.055 and 0.01,
        // while the third, at -0.035, is skipped.
        const float u = playhead - playheadSpacing * (float) n;
        if (u < 0.0f)
            continue;
        const auto centre = tracePointAt (area, trace, juce::jlimit (0.0f, 47.0f, 47.0f * u));
        g.setColour (n == 0 ? accent : accent.withAlpha (0.22f / (float) n));
        const float size = n == 0 ? 3.0f : 2.0f;
        g.fillEllipse (Rect (size, size).withCentre (centre));
    }
}

const KindFace mixerFaces::vca = faceWithBody (paintVcaBody, addVcaRegions);

// Sets a body painter and a repaint rule; the other entries stay at their defaults, so knobs,
// sockets and gestures follow the general rules.
const KindFace mixerFaces::mixer = []
{
    auto face = faceWithBody (paintMeterBody);
    face.addRepaintRegions = addMeterRegions;
    return face;
}();
} // namespace nodewharf
