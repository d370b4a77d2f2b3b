/*
 * Checks how the sample player and the two granular modules are drawn, hit and repainted. Samples
 * are made in memory as WAV data and put straight into a module record. The faces are then painted
 * either into an image, whose pixels are measured, or into a recording context, whose texts and
 * fills are searched. Where a test needs what the engine reports, a small patch is rendered block
 * by block and the display data is read back through the exchange after each block. Expected
 * positions are worked out from the same layout functions that the faces share.
 */
#include "faces/SampleFaces.h"

#include "canvas/display/DisplayUpdate.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/support/ArmRig.h"
#include "faces/FaceContext.h"
#include "faces/FaceGrains.h"
#include "faces/FaceRepaint.h"
#include "faces/GrainPlot.h"
#include "faces/KindFace.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Written into each WAV as its rate. The playhead test relies on it matching the 48000 it divides
// by, so that one frame is played per output sample.
constexpr double sampleRate = 48000.0;

/** A sample decoded from a 24-bit WAV written in memory, `frames` long, its values from `value`. */
SampleDataPtr decodedWav (int frames, int channels, const std::function<float (int)>& value)
{
    // The buffer starts with undefined contents, so the loop below has to write every sample. All
    // channels get the same values.
    juce::AudioBuffer<float> audio (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int j = 0; j < frames; ++j)
            audio.setSample (c, j, value (j));
    juce::MemoryBlock file;
    juce::WavAudioFormat wav;
    {
        // The writer owns the output stream and lives in its own scope for a reason: destroying it
        // completes the WAV header and trims the memory block to the bytes written. Reading `file`
        // before that would meet an unfinished file.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            new juce::MemoryOutputStream (file, false), sampleRate, (unsigned int) channels, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
    }
    // The input stream refers to the bytes of `file` without copying them. `file` is declared
    // earlier and so outlives the reader, an order to keep when moving these lines.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (file, false), true));
    SampleDataPtr out;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not compile
    // in a function that returns one. After a failure the test therefore goes on with whatever
    // `out` holds.
    EXPECT_EQ (decodeSampleFile (reader.get(), out, true), "");
    return out;
}

/** A quiet tone with a loud burst over 30 % .. 31 % of its length. */
SampleDataPtr sampleWithBurst (int frames)
{
    return decodedWav (frames, 1,
                       [frames] (int j)
                       {
                           // Whole-number arithmetic, start included and end excluded: 48000
                           // frames give a burst over 14400 .. 14879. The tone takes about 126
                           // frames a cycle, so these 480 frames hold more than three cycles and
                           // reach the full 0.9 both up and down.
                           const bool burst = j >= frames * 30 / 100 && j < frames * 31 / 100;
                           return (burst ? 0.9f : 0.1f) * std::sin (0.05f * (float) j);
                       });
}

// The path is only text here, no file is opened for it. It supplies the "burst.wav" that the face
// shows, while the audio comes from `sample`.
ModuleRecord samplePlayerWith (SampleDataPtr sample)
{
    auto module = makeModuleRecord (kind::samplePlayer, 4, {});
    module.samplePath = "/samples/burst.wav";
    module.sample = std::move (sample);
    return module;
}

// Paints at the module's own origin, so an image column is also a module x coordinate and can be
// compared with the layout bounds directly. The image starts out transparent, which makes alpha a
// measure of what the face painted.
juce::Image paintedPlayer (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot)
{
    const auto d = getDisplayBounds (kind::samplePlayer);
    juce::Image image (juce::Image::ARGB, (int) std::ceil (d.getRight()) + 4,
                       (int) std::ceil (d.getBottom()) + 4, true);
    juce::Graphics g (image);
    paintSamplePlayerFace (g, module, snapshot, { -1.0f, -1.0f });
    return image;
}

/** Pixels of column `x` inside `area` that are more than half opaque. */
int opaqueRun (const juce::Image& image, int x, Rect area)
{
    // Counts matching pixels wherever they stand in the column; a gap does not end the count. The
    // top row of `area` is included and the bottom one is not.
    int n = 0;
    for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 128)
            ++n;
    return n;
}

/** A module in a small patch rendered by the engine with its face shown, read as the canvas reads it. */
struct ShownModule : test::ArmRig
{
    int32_t module = 0;
    // Members are set up in the order they are declared, after the base class, so `harness` exists
    // by now and `now` has its value before `update` can read it.
    EngineDisplayExchange& exchange = harness.withExchange();
    double now = 1000.0;
    // The callback keeps `this`, so a copied or moved ShownModule would still read the clock of
    // the old one. Construct it in place and leave it there.
    DisplayUpdate update { [this] { return now; } };

    // Adds the module but does not start the engine. Tests set parameters, samples and cables
    // between this and showAndRender().
    explicit ShownModule (Kind k) { module = patch.add (k); }

    // Opens the editor flag and publishes the visible list before start(), so the engine finds
    // this module listed from its first block on. The remaining slots are zeroed by the braces.
    void showAndRender (int blocks)
    {
        exchange.editorOpen.store (true);
        std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
        visible[0] = { module, 0x3FF, 0 };
        exchange.writeVisibleModules (visible);
        start();
        renderMore (blocks);
    }

    // Ticks the display after every block rather than once at the end, with the clock moved on by
    // hand. The result does not depend on how fast the test runs.
    void renderMore (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            harness.render (engine, 512);
            now += 16.0;
            update.tick (exchange, patch.patch.modules);
        }
    }

    const ModuleRecord& record() { return patch.module (module); }
    // Looks the module up anew on each call, in whatever `update` has at the front at that moment.
    const ModuleDisplaySnapshot& snapshot() { return findModuleDisplayBlock (update.front(), record()); }
};
} // namespace

// Both kinds of slash end a folder. A library reference loses its scheme in any case, but the
// digits and dash only when they match: the entry with upper-case digits drops "sample-library:"
// and keeps the rest.
TEST (SampleFaces, TheDisplayNameIsTheFileName)
{
    struct Case
    {
        const char *reference, *name;
    };
    const Case cases[] = {
        { "/home/me/kick.wav", "kick.wav" },
        { "drums\\snare.aif", "snare.aif" },
        { "C:\\Samples\\hat.flac", "hat.flac" },
        { "sample-library:0123456789abcdef0123456789abcdef-pad.wav", "pad.wav" },
        // The prefix comes off only a library reference, and only with lower-case digits.
        { "0123456789abcdef0123456789abcdef-pad.wav", "0123456789abcdef0123456789abcdef-pad.wav" },
        { "sample-library:0123456789ABCDEF0123456789abcdef-pad.wav",
          "0123456789ABCDEF0123456789abcdef-pad.wav" },
        { "plain", "plain" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        EXPECT_EQ (resolveSampleDisplayName (c.reference), c.name);
    }
}

TEST (SamplePlayerFace, TheWaveformPeakLiesWhereTheSamplesPeakIs)
{
    const auto module = samplePlayerWith (sampleWithBurst (48000));
    const auto image = paintedPlayer (module, emptyModuleDisplaySnapshot());
    const auto w = getSampleWaveformBounds();
    // The marker lines stand at both ends of the whole sample; the columns between them are the overview.
    int tallest = -1, height = 0;
    // Leaves out three columns at each end, where a marker line could otherwise win as the
    // tallest. The strict comparison keeps the leftmost of equally tall columns.
    for (int x = (int) w.getX() + 3; x < (int) w.getRight() - 3; ++x)
        if (const int run = opaqueRun (image, x, w); run > height)
        {
            height = run;
            tallest = x;
        }
    // 0.305 is the middle of the burst at 30 % .. 31 %. The tolerance of 1.5 parts in 192 is about
    // 0.8 % of the width.
    EXPECT_NEAR ((float) tallest, w.getX() + 0.305f * w.getWidth(), 1.5f * w.getWidth() / 192.0f);
    // 0.9 of the half height times 0.44 each way, against 0.1 elsewhere.
    EXPECT_NEAR ((float) height, 0.9f * 0.88f * w.getHeight(), 3.0f);
    // At 70 % there is only the quiet tone, about 0.1 * 0.88 = 0.09 of the height. The limit of
    // 0.2 leaves room for rounding and stays far below the burst's 0.79.
    EXPECT_LT (opaqueRun (image, (int) (w.getX() + 0.7f * w.getWidth()), w), 0.2f * w.getHeight());
}

TEST (SamplePlayerFace, ThePlayheadStandsAtTheEnginesPlayPosition)
{
    ShownModule shown (kind::samplePlayer);
    // A reference into the patch, so the sample set here is what the engine plays. It has to be in
    // place before showAndRender() starts the engine.
    auto& record = shown.patch.module (shown.module);
    record.samplePath = "/samples/burst.wav";
    // 48000 frames at 48 kHz last exactly one second, so the played time in seconds is also the
    // fraction of the sample. After 20 blocks that is 10240 / 48000 = 0.213, used below both as
    // position and as place on the waveform.
    record.sample = sampleWithBurst (48000);
    constexpr int blocks = 20;
    shown.showAndRender (blocks);
    const auto& snapshot = shown.snapshot();
    // Makes sure the block belongs to this module before its values are compared.
    ASSERT_EQ (snapshot.moduleId, shown.module);
    EXPECT_EQ (snapshot.state, 1);
    // Untriggered it plays from the start at the sample's own rate: one frame per output sample.
    const float played = (float) (blocks * 512) / 48000.0f;
    EXPECT_NEAR (snapshot.position, played, 2.0f / 48000.0f);

    const auto with = paintedPlayer (shown.record(), snapshot);
    // The same record painted without engine data. Whatever differs between the two images in the
    // waveform's rows comes from the snapshot, which isolates the playhead without knowing its
    // colour.
    const auto without = paintedPlayer (shown.record(), emptyModuleDisplaySnapshot());
    const auto w = getSampleWaveformBounds();
    std::vector<int> changed;
    for (int x = 0; x < with.getWidth(); ++x)
        for (int y = (int) w.getY(); y < (int) w.getBottom(); ++y)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
            {
                changed.push_back (x);
                // One differing pixel is enough: leaving the inner loop lists each column once, so
                // the size of `changed` is the number of columns touched.
                break;
            }
    // The playhead has to cover a single column. A line blurred over two columns would fail here.
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_NEAR ((float) changed.front(), w.getX() + w.getWidth() * played, 1.0f);
}

TEST (SamplePlayerFace, ItShowsTheStateOfItsSample)
{
    auto empty = makeModuleRecord (kind::samplePlayer, 4, {});
    auto missing = empty;
    // A path without sample data is what counts as a missing file; `empty` has neither.
    missing.samplePath = "/gone/loop.wav";
    auto loaded =
        samplePlayerWith (decodedWav (96000, 1, [] (int j) { return 0.5f * std::sin (0.01f * (float) j); }));
    // Start and end are fractions of the sample. 96000 frames last 2 s, and 0.25 .. 0.75 of them
    // is the "1 s selected" expected below.
    loaded.values[samplePlayerModule::start] = 0.25f;
    loaded.values[samplePlayerModule::end] = 0.75f;
    // An end before the start plays, shades and reads as an empty region at the start.
    auto reversed = loaded;
    reversed.values[samplePlayerModule::end] = 0.1f;

    struct Case
    {
        const char* what;
        // Held by reference, so the records above must outlive the table. A temporary in this
        // place would dangle.
        const ModuleRecord& module;
        std::vector<const char*> texts;
        bool loadButton;
    };
    const Case cases[] = {
        { "no sample",
          empty,
          { "Drop an audio file or click to browse", "WAV / AIFF / FLAC / OGG / MP3" },
          false },
        { "missing", missing, { "loop.wav", "Sample unavailable. Click to locate." }, true },
        // The recorder reads the line's double spaces as one.
        { "loaded", loaded, { "burst.wav", "1 s selected / 2 s / MONO" }, true },
        { "reversed", reversed, { "0 s selected / 2 s / MONO" }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Recorder recorder (700, 500);
        {
            juce::Graphics g (recorder);
            paintSamplePlayerFace (g, c.module, emptyModuleDisplaySnapshot(), { -1.0f, -1.0f });
            paintSampleLoadButton (g, c.module, { -1.0f, -1.0f });
        }
        for (const auto* text : c.texts)
            EXPECT_NE (recorder.findText (text), nullptr) << text << "\n" << recorder.describe();
        // Checked in both directions: without a sample path the drop zone takes the button's
        // place, so the button's text must be absent there.
        EXPECT_EQ (recorder.findText ("Load...") != nullptr, c.loadButton);
    }
}

TEST (SampleFaces, APressOnTheHeaderFindsTheButtonTheDropZoneOrTheMissingFile)
{
    auto empty = makeModuleRecord (kind::samplePlayer, 4, {});
    auto missing = empty;
    missing.samplePath = "/gone/loop.wav";
    auto loaded = samplePlayerWith (sampleWithBurst (4800));
    auto granular = makeModuleRecord (kind::granularOscillator, 4, {});
    // Differs from `loaded` in the bypass flag alone, so a press that hits the button on one and
    // nothing on the other is down to that flag.
    auto bypassed = loaded;
    bypassed.bypassed = true;
    const auto button = getSampleButtonBounds (kind::samplePlayer);
    const auto waveform = getSampleWaveformBounds();

    struct Case
    {
        const char* what;
        const ModuleRecord& module;
        juce::Point<float> point;
        // The whole area the press belongs to, not just a yes or no. An empty rectangle means the
        // press hits nothing.
        Rect hit;
    };
    const Case cases[] = {
        { "drop zone", empty, getSampleDropZoneBounds().getCentre(), getSampleDropZoneBounds() },
        { "load button", loaded, button.getCentre(), button },
        { "locate the file", missing, waveform.getCentre(), waveform },
        { "a loaded waveform is for trimming", loaded, waveform.getCentre(), {} },
        { "bypassed", bypassed, button.getCentre(), {} },
        { "granular load button", granular, getSampleButtonBounds (kind::granularOscillator).getCentre(),
          getSampleButtonBounds (kind::granularOscillator) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (hitTestSampleHeader (c.module, c.point), c.hit);
    }
}

TEST (GranularOscillatorFace, AGrainIsDrawnAtItsPositionAndPan)
{
    auto module = makeModuleRecord (kind::granularOscillator, 4, {});
    module.id = 7;
    GranularFaceState state;
    state.grains.moduleId = module.id;
    // The two counts are set apart on purpose. `activeGrains` feeds the "3 active" text, while
    // `grainCount` says how many entries of the array are drawn, here one.
    state.grains.activeGrains = 3;
    state.grains.grainCount = 1;
    state.grains.grains[0] = { 0.2f, 0.25f, 0.4f, 0.5f, 1.0f };
    Recorder recorder (700, 500);
    {
        juce::Graphics g (recorder);
        paintGranularOscillatorFace (&state, g, module, 0.5f, true, { -1.0f, -1.0f }, granularMarker::none,
                                     true);
    }
    const auto& l = getGranularFaceLayout();
    const auto dot = initGrainColours()[96].dot;
    const auto dots = recorder.fillsOfColour (dot);
    ASSERT_EQ (dots.size(), 1u);
    EXPECT_NEAR (dots.front()->bounds.getCentreX(), l.plotA.getX() + 0.25f * l.plotA.getWidth(), 0.5f);
    // The pan of 0.5 moves the dot by half of the half height, so by 0.25 of the plot's height,
    // downwards from the centre line.
    EXPECT_NEAR (dots.front()->bounds.getCentreY(), l.plotB.getCentreY() + 0.25f * l.plotB.getHeight(), 0.5f);
    // Amplitude 1 gives a dot of radius 3.6.
    EXPECT_NEAR (dots.front()->bounds.getWidth(), 7.2f, 0.5f);
    EXPECT_NE (recorder.findText ("3 active"), nullptr);
    // The still parts went into the state's image.
    EXPECT_EQ (recorder.findText ("Built-in sine"), nullptr);
    EXPECT_TRUE (state.sourceImage.isValid());

    // Another module's grains, or a face that is not live, show none.
    for (const bool live : { false, true })
    {
        // Copies the state with its grain and its source image, so only the line below and the
        // `live` argument separate this painting from the first one.
        auto other = state;
        // Each pass breaks one condition only. Not live, the grains keep the module's own id 7;
        // live, they carry the id 8 of another module.
        other.grains.moduleId = live ? 8 : module.id;
        Recorder quiet (700, 500);
        {
            juce::Graphics g (quiet);
            paintGranularOscillatorFace (&other, g, module, 0.5f, live, { -1.0f, -1.0f },
                                         granularMarker::none, true);
        }
        EXPECT_TRUE (quiet.fillsOfColour (dot).empty());
        EXPECT_NE (quiet.findText ("0 active"), nullptr);
    }
}

TEST (GranularOscillatorFace, TheSourcePictureIsDrawnOnceForASample)
{
    auto module = makeModuleRecord (kind::granularOscillator, 4, {});
    module.samplePath = "/samples/burst.wav";
    module.sample = sampleWithBurst (4800);
    GranularFaceState state;
    juce::Image target (juce::Image::ARGB, 700, 500, true);
    const auto paint = [&]
    {
        juce::Graphics g (target);
        paintGranularOscillatorFace (&state, g, module, 0.5f, false, { -1.0f, -1.0f }, granularMarker::none,
                                     true);
    };
    paint();
    ASSERT_TRUE (state.sourceImage.isValid());
    // A juce::Image is a shared handle, and comparing two asks whether they share the same pixels,
    // not whether they look alike. Holding `first` also keeps the old pixels alive, so a new image
    // cannot turn up at the same address.
    const auto first = state.sourceImage;
    paint();
    EXPECT_EQ (state.sourceImage, first);
    // The path and the audio are the same as before, but the sample object is new. That alone has
    // to bring a new picture.
    module.sample = sampleWithBurst (4800);
    paint();
    EXPECT_NE (state.sourceImage, first);
}

// At render quality 0 the grains are drawn without their halos, and no more than 24 of them.
TEST (GranularOscillatorFace, TheEconomyQualityDrawsPlainGrains)
{
    ShownModule shown (kind::granularOscillator);
    auto& record = shown.patch.module (shown.module);
    record.sample = sampleWithBurst (48000);
    record.values[granularOscillatorModule::size] = 200.0f;
    record.values[granularOscillatorModule::density] = 100.0f;
    // A constant 1 holds the gate up for the whole render.
    shown.patch.connect (shown.addConstant (1.0f), signalMathModule::out, shown.module,
                         granularOscillatorModule::gate);
    shown.showAndRender (40);
    FaceGrains grains;
    grains.update (shown.exchange, shown.patch.patch.modules, true, true,
                   [] (const ModuleRecord&) { return true; });
    const auto* state = grains.stateOf (shown.module);
    ASSERT_NE (state, nullptr);
    // Both passes below paint this one reading of the grains, so the same count serves as the
    // basis for each.
    const auto count = (int) state->grains.grainCount;
    ASSERT_GT (count, 4);

    // Widened so that marks of grains near the edge, which reach over the plot's border, are still
    // wholly contained and counted.
    const auto plot = getGranularFaceLayout().plotB.expanded (6.0f);
    struct Case
    {
        bool economy;
        /** Round marks per grain: its start, its dot and, in detail, its halo. */
        int marksPerGrain, mostGrains;
    };
    for (const auto& c : { Case { false, 3, 64 }, Case { true, 2, 24 } })
    {
        SCOPED_TRACE (c.economy ? "economy" : "detailed");
        FaceContext context { shown.record(), shown.snapshot(), true };
        context.grains = &grains;
        context.economy = c.economy;
        Recorder recorder (700, 500);
        {
            juce::Graphics g (recorder);
            faceOf (kind::granularOscillator).paintBody (g, context);
        }
        int round = 0;
        // Tells the round marks from other fills by shape: inside the plot, at least 3 wide and as
        // wide as high. Thin lines and the plot's background drop out.
        for (const auto* fill : recorder.fills())
            if (plot.contains (fill->bounds) && fill->bounds.getWidth() >= 3.0f
                && std::abs (fill->bounds.getWidth() - fill->bounds.getHeight()) < 0.01f)
                ++round;
        // With 10 grains this expects 30 marks in detail and 20 in economy. With 30 grains it
        // expects 90 and, after the cap of 24, 48.
        EXPECT_EQ (round, c.marksPerGrain * std::min (count, c.mostGrains));
    }
}

TEST (GranularFxFace, TheCanvasReadsTheLiveGrainsAndRepaintsOnlyWhenTheyMove)
{
    ShownModule shown (kind::granularFx);
    const auto source = shown.addLfo (220.0f);
    shown.patch.connect (source, lfoModule::mix, shown.module, granularFxModule::left);
    shown.showAndRender (40);

    FaceGrains grains;
    const auto everyShown = [] (const ModuleRecord&) { return true; };
    grains.update (shown.exchange, shown.patch.patch.modules, true, true, everyShown);
    auto* state = grains.stateOf (shown.module);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->grains.moduleId, shown.module);
    EXPECT_TRUE (grains.changed (shown.module));
    EXPECT_GT (state->grains.windowSpanMs, 0.0f);

    const auto& face = faceOf (kind::granularFx);
    const auto& snapshot = shown.snapshot();
    FaceContext context { shown.record(), snapshot, true };
    context.grains = &grains;
    Recorder recorder (700, 500);
    {
        juce::Graphics g (recorder);
        face.paintBody (g, context);
    }
    EXPECT_NE (recorder.findText ("Live buffer"), nullptr);

    // No new publication: the grains stand still and nothing repaints, as with a stopped engine.
    grains.update (shown.exchange, shown.patch.patch.modules, true, false, everyShown);
    EXPECT_FALSE (grains.changed (shown.module));
    RepaintContext still;
    // Live both before and now, so a change of liveness cannot be the reason for a repaint. The
    // same snapshot is also passed for both sides below, which leaves the grains as the only
    // possible cause.
    still.live = still.wasLive = true;
    RepaintRegions none;
    face.addRepaintRegions (shown.record(), snapshot, snapshot, still, none);
    EXPECT_EQ (none.count, 0);

    // A new publication moves them and repaints the display.
    shown.renderMore (4);
    grains.update (shown.exchange, shown.patch.patch.modules, true, true, everyShown);
    EXPECT_TRUE (grains.changed (shown.module));
    // The face is not handed the FaceGrains object here. It learns of the movement from this flag,
    // which the caller has to set from changed().
    still.grainsChanged = true;
    RepaintRegions moved;
    face.addRepaintRegions (shown.record(), snapshot, snapshot, still, moved);
    EXPECT_EQ (moved.count, 1);

    // Off screen the entry goes.
    grains.update (shown.exchange, shown.patch.patch.modules, true, true,
                   [] (const ModuleRecord&) { return false; });
    // A module that the predicate rejects has no state any more, so callers must expect null from
    // stateOf().
    EXPECT_EQ (grains.stateOf (shown.module), nullptr);
}

TEST (GranularFxFace, AFrozenBufferIsShownAsFrozen)
{
    for (const bool frozen : { false, true })
    {
        SCOPED_TRACE (frozen);
        // A new rig for each pass, so the frozen run starts without anything recorded by the live
        // one.
        ShownModule shown (kind::granularFx);
        const auto source = shown.addLfo (220.0f);
        shown.patch.connect (source, lfoModule::mix, shown.module, granularFxModule::left);
        // Set before the engine starts, so the buffer is frozen from the first block.
        shown.patch.module (shown.module).values[granularFxModule::freeze] = frozen ? 1.0f : 0.0f;
        shown.showAndRender (20);
        FaceGrains grains;
        grains.update (shown.exchange, shown.patch.patch.modules, true, true,
                       [] (const ModuleRecord&) { return true; });
        ASSERT_NE (grains.stateOf (shown.module), nullptr);
        EXPECT_EQ (grains.stateOf (shown.module)->grains.windowFlag, frozen);
        FaceContext context { shown.record(), shown.snapshot(), true };
        context.grains = &grains;
        Recorder recorder (700, 500);
        {
            juce::Graphics g (recorder);
            faceOf (kind::granularFx).paintBody (g, context);
        }
        EXPECT_NE (recorder.findText (frozen ? "Frozen buffer" : "Live buffer"), nullptr);
    }
}

TEST (SamplePlayerFace, AStillPlayheadRepaintsNothing)
{
    const auto module = samplePlayerWith (sampleWithBurst (4800));
    auto a = emptyModuleDisplaySnapshot();
    a.moduleId = 3;
    a.state = 1;
    a.position = 0.5f;
    // An exact copy, so the first call compares two equal snapshots.
    auto b = a;
    RepaintContext c;
    c.live = c.wasLive = true;
    const auto& face = faceOf (kind::samplePlayer);
    RepaintRegions still;
    face.addRepaintRegions (module, a, b, c, still);
    EXPECT_EQ (still.count, 0);
    b.position = 0.51f;
    RepaintRegions moving;
    face.addRepaintRegions (module, a, b, c, moving);
    ASSERT_EQ (moving.count, 1);
    // The area to repaint is the whole waveform, not a strip around the old and new playhead.
    EXPECT_EQ (moving.areas[0], getSampleWaveformBounds());
}
} // namespace nodewharf
