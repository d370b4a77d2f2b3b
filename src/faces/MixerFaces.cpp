#include "faces/MixerFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int segmentCount = 8;
constexpr float floorDb = -48.0f, segmentDb = 6.0f;
constexpr float barHeight = 38.5f, barTop = 50.0f, wideBar = 20.0f, narrowBar = 9.0f;
constexpr float barOffset = 10.0f, rightBarShift = 11.0f, channelsLeft = 16.0f;
/** The Passive Mixer's bars stand this far above the bottom of its display. */
constexpr float passiveBarRise = 44.0f;
constexpr float segmentPitch = 5.0f, segmentHeight = 3.5f, segmentCorner = 0.8f;
/** The top segment's offset from the bar's top. */
constexpr float bottomSegment = 35.0f;
constexpr juce::uint8 litAlpha = 255, unlitAlpha = 36;
using namespace ui::facePalette::mixerFaces;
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
    return master ? k != kind::mixer && k != kind::passiveMixer : isStereo (k);
}

juce::Colour segmentColour (int i)
{
    return i < segmentCount - 2 ? green : i == segmentCount - 2 ? amber : orange;
}

float levelOf (const ModuleDisplaySnapshot& block, bool live, const ModuleRecord& module, int channel,
               bool master, bool rightBar)
{
    if (! live || block.moduleId != module.id)
        return 0.0f;
    if (master)
        return rightBar ? block.peakRight : block.peakLeft;
    if (module.kind == kind::passiveMixer)
        return block.channelMeters[(size_t) channel];
    return block.channelMeters[(size_t) (2 * channel + (rightBar ? 1 : 0))];
}

template <typename Bar>
void forEachBar (const ModuleRecord& module, Bar&& bar)
{
    // The meters hold one level per Passive Mixer input, a pair per channel of the others.
    const int meters = (int) std::tuple_size<decltype (ModuleDisplaySnapshot::channelMeters)>::value;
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
                    const auto before =
                        levelToMeterSegments (levelOf (prev, c.wasLive, m, channel, master, right));
                    const auto now = levelToMeterSegments (levelOf (cur, c.live, m, channel, master, right));
                    if (before != now)
                        out.add (getMixerMeterAreaBounds (m, channel, master, right));
                });
    return true;
}
} // namespace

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
        return { centre - barOffset + (rightBar ? rightBarShift : 0.0f), barTop, width, barHeight };
    }
    const auto socket =
        master ? getSocketBoundsInRow (layout, passiveMixerModule::out, true)
               : getSocketBoundsInRow (layout, passiveMixerModule::channelInput (channel), false);
    return { socket.getCentreX() - barOffset,
             getDisplayBounds (k, layout.channelCount, module.buttons).getBottom() - passiveBarRise, wideBar,
             barHeight };
}

void paintMixerMeterBar (juce::Graphics& g, Rect r, float level)
{
    if (! g.clipRegionIntersects (r.expanded (1.0f).getSmallestIntegerContainer()))
        return;
    const int lit = levelToMeterSegments (level);
    for (int i = 0; i < segmentCount; ++i)
    {
        g.setColour (segmentColour (i).withAlpha (i < lit ? litAlpha : unlitAlpha));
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

const KindFace mixerFaces::mixer = []
{
    auto face = faceWithBody (paintMeterBody);
    face.addRepaintRegions = addMeterRegions;
    return face;
}();
} // namespace nodewharf
