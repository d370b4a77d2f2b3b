#include "canvas/PatchCanvas.h"

#include "canvas/VisibleModules.h"
#include "canvas/drawing/FaceElements.h"
#include "canvas/drawing/ModuleContents.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/ModuleGeometry.h"
#include "engine/support/RenderHarness.h"
#include "faces/FaceAnalysers.h"
#include "faces/ModulePaintState.h"
#include "faces/model/PanelGeometry.h"
#include "plugin/Edition.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

#include <map>

namespace nodewharf
{
namespace
{
void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (NODEWHARF_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + "-" + (isEffectEdition ? "effect" : "instrument") + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

/** Where module `module`'s display less `inset` on each side lies in `image`, the canvas drawn at `zoom`. */
juce::Rectangle<int> displayOnSheet (PatchCanvas& canvas, const juce::Image& image,
                                     const ModuleRecord& module, float zoom, float inset = 8.0f)
{
    return getDisplayBounds (module.kind, baseInputCount (module.kind) + module.extraInputs, module.buttons)
        .reduced (inset)
        .transformedBy (juce::AffineTransform::scale (moduleScaleForKind (module.kind) * zoom)
                            .translated (canvas.moduleScreenBounds (module.id).getPosition()))
        .getIntersection (image.getBounds().toFloat())
        .toNearestInt();
}

/** The colours of `area` of `image`, each with its count of pixels. */
std::map<uint32_t, int> coloursIn (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<uint32_t, int> colours;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++colours[image.getPixelAt (x, y).getARGB()];
    return colours;
}

/** The pixels of `area` in another colour than its most common one: none in an empty display frame. */
int markedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int total = 0, most = 0;
    for (const auto& [colour, count] : coloursIn (image, area))
    {
        total += count;
        most = std::max (most, count);
    }
    return total - most;
}

/** No module of the sheet that has a display shows it as an empty frame, but those listed in `resting`. */
void expectNoEmptyDisplay (PatchCanvas& canvas, const juce::Image& image, float zoom,
                           std::initializer_list<Kind> resting = {})
{
    for (const auto& module : canvas.getState().patch.modules)
    {
        if (hasOwnFaceBody (module) || getDisplayBounds (module.kind).isEmpty()
            || isKindOneOf (module.kind, resting))
            continue;
        SCOPED_TRACE (getModuleDescriptor (module)->name);
        // Inside the frame's outline and its rounded corners.
        EXPECT_GE (markedPixels (image, displayOnSheet (canvas, image, module, zoom, 4.0f)), 10);
    }
}

/** A sheet of one module of every kind as this edition's canvas draws it, for a person to look at: written
    to the build folder's screenshots as canvas-every-kind-instrument or -effect. Every module that lies on the
    sheet shows its header in its own colour, except where a cable or a later module covers it. */
TEST (EveryKindSheet, EachEditionDrawsEveryKindOnTheCanvas)
{
    constexpr float rowWidth = 6400.0f, zoom = 0.4f;
    double clockMs = 1000.0;
    PatchDocument document { [&clockMs] { return clockMs; } };
    EngineDisplayExchange exchange;
    PatchCanvas canvas (document, exchange, juce::File(), [&clockMs] { return clockMs; });

    float height = 0.0f;
    DocumentState state;
    state.patch = test::makeEveryKindPatch (rowWidth, 40.0f, height);
    document.replaceState (state, true);
    test::pumpMessages();
    canvas.setBounds (0, 0, (int) (rowWidth * zoom), (int) (height * zoom));
    canvas.setZoomAround (zoom, {});
    test::pumpMessages();
    const auto image = test::paintImage (canvas);

    writeScreenshot (image, "canvas-every-kind");

    const auto& modules = canvas.getState().patch.modules;
    ASSERT_EQ (modules.size(), state.patch.modules.size());
    int checked = 0, drawn = 0;
    for (size_t i = 0; i < modules.size(); ++i)
    {
        const auto bounds = canvas.moduleScreenBounds (modules[i].id);
        const juce::Point<float> probe (bounds.getCentreX(), bounds.getY() + 6.0f * zoom);
        if (! image.getBounds().reduced (2).contains (probe.toInt()))
            continue;
        ++checked;
        if (test::isNear (image.getPixelAt (probe.toInt().x, probe.toInt().y),
                          makeModulePaintState (modules[i]).moduleColour, 24))
            ++drawn;
    }
    EXPECT_EQ (checked, (int) modules.size());
    EXPECT_GE (drawn * 10, checked * 9) << drawn << " of " << checked;
    // The two delays show their levels only while they play.
    expectNoEmptyDisplay (canvas, image, zoom, { kind::feedbackDelay, kind::digitalDelay });
}

/** The ten test instruments fed as a bench would feed them, played by the engine into the canvas's display
    exchange: the Trio Generator into the Analyzer, the Wave Analyzer and the Lock-In (tuned to it) and into the
    Noise Generator's compressor, noise into the Filter 3550, a 100 Hz sine into the Scope 2; the Sine-Random
    generator, the Geiger Counter and the DIGITIMER run on their own.
    Written to the screenshots as canvas-instruments-fed for a person to look at. Every instrument whose
    display shows live data draws it differently fed than at rest. */
TEST (EveryKindSheet, TheTestInstrumentsShowWhatTheyAreFed)
{
    constexpr float zoom = 0.5f, gap = 40.0f, rowWidth = 3000.0f;
    double clockMs = 1000.0;
    PatchDocument document { [&clockMs] { return clockMs; } };
    test::RenderHarness harness;
    auto& exchange = harness.withExchange();
    PatchCanvas canvas (document, exchange, juce::File(), [&clockMs] { return clockMs; });

    Patch patch;
    float x = gap, y = gap, rowHeight = 0.0f;
    const auto place = [&] (Kind k, int32_t id) -> ModuleRecord&
    {
        auto& module = addModule (patch, k, id);
        const auto size = getModuleScaledSize (module);
        if (x + size.width > rowWidth)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0.0f;
        }
        module.x = x;
        module.y = y;
        x += size.width + gap;
        rowHeight = std::max (rowHeight, size.height);
        return module;
    };
    enum : int32_t
    {
        trio = 1,
        analyzer,
        waveAnalyzer,
        lockIn,
        noise,
        filter,
        sine,
        scope,
        sineRandom,
        geiger,
        digitimer
    };
    place (kind::trioAg203, trio);
    place (kind::bk2107, analyzer).values[bk2107Module::frequency] = 262.0f;
    auto& tuned = place (kind::hp3581a, waveAnalyzer);
    tuned.values[hp3581aModule::frequency] = 262.0f;
    tuned.values[hp3581aModule::afc] = 1.0f;
    place (kind::par124a, lockIn).values[par124aModule::frequency] = 262.0f;
    // The servo holds the Trio's level against a reference 20 dB below it, at 3 dB a second.
    auto& servo = place (kind::bk1405, noise);
    servo.values[bk1405Module::reference] = -30.0f;
    servo.values[bk1405Module::speed] = 1.0f;
    place (kind::krohnHite3550, filter);
    auto& lfo = place (kind::lfo, sine);
    lfo.values[lfoModule::rate] = 100.0f;
    place (kind::vintageScope, scope);
    place (kind::bk1024, sineRandom);
    place (kind::geigerCounter, geiger);
    auto& timer = place (kind::pinSequencer4030, digitimer);
    timer.values[pinSequencer4030Module::run] = 1.0f;
    for (int lane = 0; lane < pinSequencer4030Module::laneCount; ++lane)
    {
        timer.values[(size_t) pinSequencer4030Module::timeParam (lane)] = 20.0f + 10.0f * (float) lane;
        for (int pin = lane; pin < pinSequencer4030Module::pinsPerLane; pin += 3)
            timer.values[(size_t) pinSequencer4030Module::pinParam (lane, pin)] = 1.0f;
    }
    const auto height = y + rowHeight + gap;
    connect (patch, trio, trioAg203Module::out, analyzer, bk2107Module::input);
    connect (patch, trio, trioAg203Module::out, waveAnalyzer, hp3581aModule::input);
    connect (patch, trio, trioAg203Module::out, lockIn, par124aModule::input);
    connect (patch, trio, trioAg203Module::out, lockIn, par124aModule::reference);
    connect (patch, trio, trioAg203Module::out, noise, bk1405Module::compressorIn);
    connect (patch, noise, bk1405Module::out, filter, krohnHite3550Module::left);
    connect (patch, sine, lfoModule::mix, scope, vintageScopeModule::y);

    DocumentState state;
    state.patch = patch;
    document.replaceState (state, true);
    test::pumpMessages();
    canvas.setBounds (0, 0, (int) (rowWidth * zoom), (int) (height * zoom));
    canvas.setZoomAround (zoom, {});
    test::pumpMessages();
    const auto rest = test::paintImage (canvas);

    GraphEngine engine;
    engine.prepareLocked (48000.0, canvas.getState().patch);
    exchange.editorOpen.store (true);
    std::array<VisibleModule, EngineDisplayExchange::slotCount> visible {};
    const auto& modules = canvas.getState().patch.modules;
    for (size_t i = 0; i < modules.size(); ++i)
        visible[i] = { modules[i].id, 0x3FF, ~uint64_t { 0 } };
    exchange.writeVisibleModules (visible);
    // Four seconds, long enough for the meters to settle and the Wave Analyzer's AFC to pull in.
    for (int block = 0; block < 375; ++block)
    {
        harness.render (engine, 512);
        clockMs += 512.0 / 48.0;
        canvas.updateLiveDisplays();
    }
    const auto fed = test::paintImage (canvas);
    writeScreenshot (fed, "canvas-instruments-fed");

    for (const auto id : { analyzer, waveAnalyzer, lockIn, noise, scope, sineRandom, geiger, digitimer })
    {
        const auto& module = *findModuleById (canvas.getState().patch, id);
        SCOPED_TRACE (getModuleDescriptor (module)->name);
        const auto scale = zoom * moduleScaleForKind (module.kind);
        const auto display = getDisplayBounds (module.kind)
                                 .transformedBy (juce::AffineTransform::scale (scale).translated (
                                     canvas.moduleScreenBounds (id).getPosition()))
                                 .getSmallestIntegerContainer()
                                 .getIntersection (fed.getBounds());
        ASSERT_FALSE (display.isEmpty());
        EXPECT_GT (test::differingPixels (rest.getClippedImage (display), fed.getClippedImage (display)), 20);
    }
}

/** The kinds whose display shows the sound they play: filter and EQ responses, spectra, effect pictures and
    traces, mixers and the springs. */
const std::initializer_list<Kind> soundFaceKinds { kind::filter,        kind::mixer,
                                                   kind::echo,          kind::quadPeakFilter,
                                                   kind::combResonator, kind::tapEcho,
                                                   kind::waveshaper,    kind::phaser,
                                                   kind::decimator,     kind::diffuser,
                                                   kind::ringModulator, kind::ironFilter,
                                                   kind::quadMixer,     kind::cvMixer,
                                                   kind::xyMixer,       kind::resonator,
                                                   kind::flanger,       kind::springReverb,
                                                   kind::stereoMixer,   kind::stereoQuadMixer,
                                                   kind::roomReverb,    kind::frequencyShifter,
                                                   kind::pitchShifter,  kind::ladderFilter,
                                                   kind::pitchRelay,    kind::complexOscillator,
                                                   kind::wakeFilter,    kind::passiveMixer,
                                                   kind::graphicEq,     kind::limiter,
                                                   kind::granularFx,    kind::parametricEq,
                                                   kind::brevo,         kind::hallReverb,
                                                   kind::cassette };

/** The same sheet while noise plays into the first input of every kind that takes audio there and a chord is
    held on the MIDI input, written as
    canvas-every-kind-playing-instrument or -effect. No display is an empty frame, and a face that analyses
    its sound shows the noise. */
TEST (EveryKindSheet, EveryKindThatShowsItsSoundDrawsItWhilePlaying)
{
    constexpr float rowWidth = 6400.0f, zoom = 0.4f;
    double clockMs = 1000.0;
    PatchDocument document { [&clockMs] { return clockMs; } };
    test::RenderHarness harness;
    auto& exchange = harness.withExchange();
    PatchCanvas canvas (document, exchange, juce::File(), [&clockMs] { return clockMs; });

    float height = 0.0f;
    DocumentState state;
    state.patch = test::makeEveryKindPatch (rowWidth, 40.0f, height);
    // A plug-in or a pack draws the Host's and the External Module's faces; the engine plays neither here.
    auto& modules = state.patch.modules;
    modules.erase (std::remove_if (modules.begin(), modules.end(),
                                   [] (const ModuleRecord& m)
                                   { return m.kind == kind::host || m.kind == kind::externalModule; }),
                   modules.end());
    auto noise = makeModuleRecord (kind::noise, 1000, {});
    noise.x = 40.0f;
    noise.y = height;
    height += getModuleScaledSize (noise).height + 40.0f;
    for (const auto& module : state.patch.modules)
        if (const auto* d = getModuleDescriptor (module);
            d != nullptr && ! d->inputs.empty() && d->inputs[0].signal == Signal::audio)
            state.patch.cables.push_back ({ { noise.id, noiseModule::out, true }, { module.id, 0, false } });
    state.patch.modules.push_back (noise);
    document.replaceState (state, true);
    test::pumpMessages();
    canvas.setBounds (0, 0, (int) (rowWidth * zoom), (int) (height * zoom));
    canvas.setZoomAround (zoom, {});
    test::pumpMessages();

    // The canvas off the desktop asks for no display: the sheet asks for every one it shows.
    exchange.writeVisibleModules (
        computeVisibleModules (canvas.getState(), canvas.getView(), canvas.getLocalBounds().toFloat(), true));
    const auto silent = test::paintImage (canvas);
    GraphEngine engine;
    engine.prepareLocked (48000.0, canvas.getState().patch);
    // A chord held from the start plays the note modules.
    for (const int note : { 60, 64, 67 })
        harness.midiIn.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    for (int frame = 0; frame < 24; ++frame)
    {
        for (int block = 0; block < 3; ++block)
        {
            harness.render (engine, 512);
            harness.midiIn.clear();
        }
        clockMs += PatchCanvas::frameIntervalMs;
        canvas.updateLiveDisplays();
    }
    test::pumpMessages();
    const auto image = test::paintImage (canvas);

    writeScreenshot (image, "canvas-every-kind-playing");

    expectNoEmptyDisplay (canvas, image, zoom);
    int shown = 0;
    for (const auto& module : canvas.getState().patch.modules)
    {
        if (! isKindOneOf (module.kind, soundFaceKinds))
            continue;
        ++shown;
        SCOPED_TRACE (getModuleDescriptor (module)->name);
        const auto display = displayOnSheet (canvas, image, module, zoom);
        EXPECT_GT (coloursIn (image, display).size(), 6u);
        // An analysing face shows the noise it is fed.
        if (FaceAnalysers::hasAnalyser (module.kind) || FaceAnalysers::hasSet (module.kind))
        {
            EXPECT_GT (
                test::differingPixels (silent.getClippedImage (display), image.getClippedImage (display)),
                display.getWidth());
        }
    }
    EXPECT_GT (shown, 30);
}
} // namespace
} // namespace nodewharf
