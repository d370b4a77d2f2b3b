/*
 * Renders one hit of a percussion module offline into an outline, then paints it beside the
 * trigger pads with a cursor that follows the sounding voice. renderDrumHitPreview fills a
 * DrumPreviewCache and does nothing while the kind and parameters are unchanged, so it can be
 * called before every paint. paintDrumFace only reads that cache and must come after it.
 * DrumPreviews keeps one cache per module id, and retain drops those of modules that are gone. The
 * snapshot's state numbers voices from 1, with 0 for none, while pads and cache arrays count from
 * 0.
 */
#include "faces/PercussionFaces.h"

#include "catalogue/entries/PercussionIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/PercussionVoice.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <memory>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

namespace ink
{
const juce::Colour text = ui::palette::brightText;
const juce::Colour muted = ui::palette::dimText;
const juce::Colour disabled = ui::palette::disabledCross;
const juce::Colour panel = ui::palette::displayFill;
const juce::Colour grid = ui::palette::tabFill;
using namespace ui::facePalette::percussionFaces;
} // namespace ink

// The preview has its own fixed rate and seed, so equal parameters are rendered under equal
// conditions whatever rate the audio runs at.
constexpr double previewRate = 48000.0;
constexpr uint32_t previewSeed = 77;
// The first six values of a record are the voice's parameters, with the level at index 5.
constexpr int parameterCount = 6, levelParameter = 5;

// A bypassed module and one without a descriptor share the disabled colour.
juce::Colour accentOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    if (module.bypassed || d == nullptr)
        return ink::disabled;
    return juce::Colour (d->colour);
}

// The result is in seconds: the renderer multiplies it by the sample rate, and the cursor divides
// the snapshot's position by it.
float voiceDuration (const ModuleRecord& module, int voice)
{
    // Tinware's closed and open decays are its first two parameters; the others' decay is the second.
    return module.kind == kind::tinware ? module.values[(size_t) voice]
                                        : module.values[(size_t) kickModule::decay];
}

juce::uint8 alphaOf (float fraction)
{
    // Sums of flash and hover terms are clamped before the cast, which would otherwise wrap above
    // 255. For example, 0.12 gives 30.6, rounded to 31.
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (fraction * 255.0f));
}
} // namespace

// Sets the number of passes of the render, picture and pad loops, so the cache's per-voice arrays
// must hold at least this many entries.
int drumVoiceCount (Kind k)
{
    return k == kind::tinware ? 2 : 1;
}

void renderDrumHitPreview (DrumPreviewCache& cache, const ModuleRecord& module)
{
    std::array<float, parameterCount> params {};
    std::copy_n (module.values.begin(), parameterCount, params.begin());
    // Compares the exact floats, level included, so any parameter change renders again and a plain
    // repaint costs only this test.
    if (cache.valid && cache.kind == module.kind && cache.params == params)
        return;
    cache.params = params;
    cache.level = params[levelParameter];
    cache.kind = module.kind;
    cache.valid = true;

    // One heap-allocated state serves all voices; it is reset and prepared for each, so the closed
    // hit leaves nothing behind in the open one.
    auto voice = std::make_unique<PercussionState>();
    const PercussionParameters parameters = params;
    for (int v = 0; v < drumVoiceCount (module.kind); ++v)
    {
        const float duration = voiceDuration (module, v);
        cache.durations[(size_t) v] = duration;
        auto& lows = cache.minBins[(size_t) v];
        auto& highs = cache.maxBins[(size_t) v];
        lows.fill (0.0f);
        highs.fill (0.0f);

        *voice = PercussionState();
        percussionPrepare (*voice, previewRate, module.kind, previewSeed);
        // A duration of 0.25 s gives 12000 samples. The floor of one sample per bin keeps every
        // bin filled for very short hits, and it keeps the bin division below from dividing by
        // zero when the duration is 0.
        int n = (int) std::ceil ((double) duration * previewRate);
        if (n <= DrumPreviewCache::binCount)
            n = DrumPreviewCache::binCount;
        for (int j = 0; j < n; ++j)
        {
            // The trigger is raised for the first sample only. Voice 0 uses the second argument of
            // percussionTick and voice 1 the third; the rest of the loop lets the hit ring out.
            const bool first = j == 0;
            const auto frame =
                percussionTick (*voice, first && v == 0, first && v == 1, false, 1.0f, parameters, 0);
            // Spreads the samples evenly over the bins. The product is taken in 64 bits so that a
            // long hit cannot overflow it, and j < n keeps the index below binCount.
            const auto b = (size_t) ((int64_t) j * DrumPreviewCache::binCount / n);
            // Both arrays start at 0, so a low is never above the centre line and a high never
            // below it.
            lows[b] = std::min (lows[b], frame.out);
            highs[b] = std::max (highs[b], frame.out);
        }

        auto& path = cache.paths[(size_t) v];
        path.clear();
        path.startNewSubPath (0.0f, 0.0f);
        // The square root lifts quiet tails into view: at level 1 a peak of 0.25 is drawn at 0.5
        // and one of 0.01 at 0.1. The clamp keeps loud hits within the unit height.
        const auto height = [&cache] (float s)
        { return std::sqrt (juce::jlimit (0.0f, 1.0f, std::abs (cache.level * s))); };
        // The outline runs left to right along the highs, negative because y grows downwards, and
        // then back along the lows, so closing it encloses the whole wave. Its coordinates are
        // unit-sized; the painter scales them.
        for (int b = 0; b < DrumPreviewCache::binCount; ++b)
            path.lineTo ((float) b / 255.0f, -height (highs[(size_t) b]));
        for (int b = DrumPreviewCache::binCount - 1; b >= 0; --b)
            path.lineTo ((float) b / 255.0f, height (lows[(size_t) b]));
        path.closeSubPath();
    }
}

void paintDrumFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& block,
                    bool live, const DrumPreviewCache& cache, int hoveredPad, int pressedPad)
{
    const auto d = getDisplayBounds (module.kind);
    const auto accent = accentOf (module);
    const bool bypassed = module.bypassed, tinware = module.kind == kind::tinware;
    // The right-hand 114 units of the display are kept out of the picture. The width stops at 0 on
    // a narrower display.
    const float pw = std::max (0.0f, d.getWidth() - 114.0f);
    const Rect picture (d.getX(), d.getY(), pw, d.getHeight());

    g.setColour (ink::panel);
    g.fillRoundedRectangle (picture, 5.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x47));
    g.drawRoundedRectangle (picture, 5.0f, 1.0f);

    if (bypassed)
        ui::drawFittedLabel (g, "BYPASSED", picture, 9.0f, ink::muted, juce::Justification::centred,
                             juce::Font::plain);
    // A bypassed module skips the waveforms entirely and shows only the word in the frame.
    for (int v = 0; ! bypassed && v < drumVoiceCount (module.kind); ++v)
    {
        const float x = d.getX() + 10.0f, w = std::max (0.0f, pw - 20.0f);
        // The two tinware rows start 8 and 61 below the display's top, each 41 high, which leaves
        // 12 between them. A single voice takes the full height less 12 at each end.
        const float y = tinware ? d.getY() + 8.0f + 53.0f * (float) v : d.getY() + 12.0f;
        const float h = tinware ? 41.0f : std::max (0.0f, d.getHeight() - 24.0f);
        const float middle = y + h / 2.0f;

        g.setColour (ink::grid.withAlpha ((juce::uint8) 0x99));
        g.fillRect (Rect (x, std::round (middle), w, 1.0f));
        // Three dotted uprights mark the quarters of the hit's duration.
        for (int j = 1; j <= 3; ++j)
            for (float dy = 0.0f; dy < h; dy += 4.0f)
                g.fillRect (Rect (x + w * (float) j / 4.0f, y + dy, 0.7f, 1.0f));

        // Works on a copy, because scaling the cached path in place would scale it again on the
        // next paint. A full-height peak reaches 0.46 of the row's height on either side of the
        // middle.
        auto shape = cache.paths[(size_t) v];
        shape.applyTransform (juce::AffineTransform::scale (w, 0.46f * h).translated (x, middle));
        if (! shape.isEmpty() && ! g.getClipBounds().isEmpty())
        {
            g.setColour (accent.withAlpha ((juce::uint8) 0x33));
            g.fillPath (shape);
        }
        g.setColour (accent.withAlpha ((juce::uint8) 0xD9));
        g.strokePath (shape, juce::PathStrokeType (0.9f));

        const float duration = cache.durations[(size_t) v];
        // The cursor belongs to the voice that is sounding and vanishes once its position reaches
        // the duration. For a position from 0 up, the test also rules out a zero divisor. At 0.1 s
        // of a 0.4 s hit it stands a quarter of the way across.
        if (live && block.state == v + 1 && block.position < duration)
        {
            const float e = x + w * juce::jlimit (0.0f, 1.0f, block.position / duration);
            g.setColour (accent.withAlpha ((juce::uint8) 0x12));
            g.fillRect (Rect (x, y, e - x, h));
            g.setColour (accent.withAlpha ((juce::uint8) 0x21));
            g.fillRect (Rect (e - 2.0f, y, 4.0f, h));
            g.setColour (ink::text.withAlpha ((juce::uint8) 0xD9));
            g.fillRect (Rect (std::round (e), y, 1.0f, h));
        }
        // The tuned kinds print their note name over the picture's top right corner; both read it
        // from the same value index.
        if (module.kind == kind::kick || module.kind == kind::snare)
        {
            g.setColour (accent);
            g.setFont (torvel::makeEmbeddedFont (11.0f, juce::Font::plain));
            g.drawText (formatNoteName (module.values[(size_t) kickModule::frequency]),
                        Rect (d.getX() + 10.0f, d.getY() + 5.0f, std::max (0.0f, pw - 20.0f), 18.0f),
                        juce::Justification::centredRight, false);
        }
    }

    for (int v = 0; v < drumVoiceCount (module.kind); ++v)
    {
        const auto pad = getDrumPadBounds (module.kind, v);
        float a = 0.0f;
        // `a` is the pad's flash, from 0 to 1. It follows the square root of the snapshot's
        // progress, so a progress of 0.25 still gives 0.5, and a press by the pointer forces it to
        // 1 even without live data.
        if (! bypassed && live && block.state == v + 1)
            a = std::sqrt (juce::jlimit (0.0f, 1.0f, block.progress));
        if (! bypassed && pressedPad == v)
            a = 1.0f;
        const bool hovered = ! bypassed && hoveredPad == v;

        juce::ColourGradient body (ink::padTop.interpolatedWith (accent, 0.28f * a), 0.0f, pad.getY(),
                                   ink::padBottom, 0.0f, pad.getBottom(), false);
        g.setGradientFill (body);
        g.fillRoundedRectangle (pad, 7.0f);
        // The outline's alpha is 0.3 at rest, 0.4 hovered and 1.0 when hovered at full flash.
        g.setColour (
            accent.withAlpha (alphaOf (bypassed ? 0.12f : 0.6f * a + 0.3f + (hovered ? 0.1f : 0.0f))));
        g.drawRoundedRectangle (pad.reduced (0.5f), 7.0f, 1.0f);
        // Needs no bypass case of its own, since `a` stays 0 on a bypassed module.
        g.setColour (accent.withAlpha (alphaOf (0.2f * a + 0.08f)));
        g.drawRoundedRectangle (pad.reduced (4.0f), 4.0f, 1.0f);

        // Tinware's low, wide pads put the target at the left with the label beside it; the others
        // centre it 10 above the middle to leave room for the label below.
        const auto centre = tinware ? juce::Point<float> (pad.getX() + 24.0f, pad.getCentreY())
                                    : juce::Point<float> (pad.getCentreX(), pad.getCentreY() - 10.0f);
        const float r = tinware ? 11.0f : 19.0f;
        g.setColour (accent.withAlpha (alphaOf (0.2f * a + 0.12f)));
        g.fillEllipse (Rect (2.0f * r, 2.0f * r).withCentre (centre));
        const auto ring = accent.withAlpha (alphaOf (bypassed ? 0.2f : 0.45f * a + 0.55f));
        g.setColour (ring);
        g.drawEllipse (Rect (2.0f * r, 2.0f * r).withCentre (centre), 1.0f);
        g.drawEllipse (Rect (1.25f * r, 1.25f * r).withCentre (centre), 0.8f);
        g.fillEllipse (Rect (4.0f, 4.0f).withCentre (centre));

        const auto labelColour = bypassed ? ink::disabled : accent;
        if (tinware)
            ui::drawFittedLabel (g, v == 0 ? "CLOSED" : "OPEN",
                                 Rect::leftTopRightBottom (pad.getX() + 43.0f, pad.getY(),
                                                           pad.getRight() - 5.0f, pad.getBottom()),
                                 9.0f, labelColour, juce::Justification::centred, juce::Font::plain);
        else
            ui::drawFittedLabel (g, "TRIGGER", { pad.getX(), pad.getY() + 76.0f, pad.getWidth(), 18.0f },
                                 9.0f, labelColour, juce::Justification::centred, juce::Font::plain);
    }
}

const DrumPreviewCache& DrumPreviews::previewFor (const ModuleRecord& module)
{
    // Indexing creates an entry for an id seen for the first time, which the render then fills.
    // The returned reference points into `caches`, so it must not be kept past a retain that drops
    // the module.
    auto& cache = caches[module.id];
    renderDrumHitPreview (cache, module);
    return cache;
}

void DrumPreviews::retain (const std::vector<ModuleRecord>& modules)
{
    for (auto it = caches.begin(); it != caches.end();)
    {
        const auto id = it->first;
        const bool kept =
            std::any_of (modules.begin(), modules.end(), [id] (const ModuleRecord& m) { return m.id == id; });
        // erase returns the iterator after the removed entry, so the loop must not advance by
        // itself. A module that comes back later is simply rendered again.
        it = kept ? std::next (it) : caches.erase (it);
    }
}

namespace
{
void paintDrumElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto d = getDisplayBounds (module.kind);
    // The extra unit around the display takes in strokes that lie across its edge.
    if (! g.clipRegionIntersects (d.expanded (1.0f).getSmallestIntegerContainer()))
        return;
    const int hovered = module.bypassed ? -1 : hitTestDrumPad (module.kind, state.hoverPoint);
    const bool live = state.hasLiveData (module);
    // With a shared store the hit is rendered only when its parameters change. Without one, a
    // local cache renders it in full on each paint. Both paths dereference state.snapshot even
    // when `live` is false, so it must not be null here.
    if (state.drumPreviews != nullptr)
    {
        paintDrumFace (g, module, *state.snapshot, live, state.drumPreviews->previewFor (module), hovered,
                       state.pressedPad);
        return;
    }
    DrumPreviewCache cache;
    renderDrumHitPreview (cache, module);
    paintDrumFace (g, module, *state.snapshot, live, cache, hovered, state.pressedPad);
}

int shownVoice (const ModuleDisplaySnapshot& s, bool live)
{
    // Folds a snapshot that is not live or has no module into voice 0, so the end of live data
    // compares like the end of a hit.
    return live && s.moduleId != 0 ? s.state : 0;
}

bool addDrumRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                     const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    const int before = shownVoice (prev, c.wasLive), now = shownVoice (cur, c.live);
    // While a voice sounds, a moved cursor or a changed flash is enough to redraw. With 0 before
    // and after nothing is added, even if position or progress differ, because neither is shown
    // then. The region covers the whole display, since picture and pad change together.
    if (before != now
        || (before >= 1 && now >= 1 && (prev.position != cur.position || prev.progress != cur.progress)))
        out.add (getDisplayBounds (m.kind, 2, 4));
    return true;
}

KindFace drumFace()
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintDrumElements;
    face.addRepaintRegions = addDrumRegions;
    return face;
}
} // namespace

const KindFace percussionFaces::drum = drumFace();
} // namespace nodewharf
