#include "../document/PatchTestHelpers.h"
#include "canvas/HostEditor.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "engine/support/SignalChecks.h"
#include "framework/platform/SpecialFolders.h"
#include "hosting/BrowserStateFiles.h"
#include "hosting/HostedPlugin.h"
#include "hosting/PluginLibrary.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/PluginListPanel.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

// Another maker's plug-ins reached as a person reaches them, on a profile of its own: the library of a Host
// module scans the Debian VST2s (scripts/install-test-plugins.sh) and the project's own VST3s, a reverb and
// an instrument go into the patch, their editors ride on the canvas, the instrument plays, and a new
// processor made from the saved state brings both back with their state. A crashing or hanging plug-in in a
// scan is PluginListPanelWindow.ScansThroughTheWorkerAndShowsFoundAndFailedFiles and
// ScannerTest.AHangingPluginTimesOut.

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// The worker probes each file; loading real plug-ins in a loaded machine takes a while.
constexpr int scanBoundMs = 180000, loadBoundMs = 60000;

const juce::String instrumentFile = "/usr/lib/vst/Kars-vst.so";
const juce::String reverbFile = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

/** The instrument tunes its string with a delay of whole samples: at A3 and 48 kHz, 0.8 % flat. A semitone
    is 5.9 %. */
constexpr double pitchTolerance = 0.01;

/** The pitch of a periodic sound from its autocorrelation, its mean taken out: the best lag of 1 to 20 ms,
    refined by a parabola. A plucked string's offset and strong overtones would mislead a spectral peak. */
double periodicPitch (const std::vector<float>& signal)
{
    const int minLag = (int) (rate / 1000.0), maxLag = (int) (rate / 50.0);
    const auto n = std::min (signal.size(), (size_t) 16384) - (size_t) maxLag - 1;
    double mean = 0.0;
    for (size_t i = 0; i < n + (size_t) maxLag + 1; ++i)
        mean += signal[i];
    mean /= (double) (n + (size_t) maxLag + 1);
    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
        for (size_t i = 0; i < n; ++i)
            r[(size_t) lag] += (signal[i] - mean) * (signal[i + (size_t) lag] - mean);
    const auto best = (size_t) (std::max_element (r.begin() + minLag, r.begin() + maxLag + 1) - r.begin());
    const double a = r[best - 1], b = r[best], c = r[best + 1];
    return rate / ((double) best + 0.5 * (a - c) / (a - 2.0 * b + c));
}

/** The program's folders under a new, empty home folder, as a first start on a new account finds them. */
struct FreshProfile
{
    FreshProfile()
    {
        // The shared log is placed once per process: it stays in the test run's own folders.
        pluginHostLogFile();
        environment.set ("HOME", home.get().getFullPathName().toRawUTF8());
        for (const char* variable : { torvel::userDataFolderVariable, torvel::sharedDataFolderVariable,
                                      torvel::userConfigFolderVariable, "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
            environment.set (variable, nullptr);
    }

    nodewharf::test::TemporaryFolder home;
    ScopedEnvironment environment;
};

class HostedPluginsWindowTest : protected FreshProfile, public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord module (int32_t id)
    {
        return *findModuleById (processor->getDocument().copyState().patch, id);
    }
    std::shared_ptr<HostedPlugin> hosted (int32_t id) { return module (id).hostedPlugin; }

    void TearDown() override
    {
        closeWindow();
        WindowFixture::TearDown();
    }

    /** Takes the window off the desktop and closes it, then the processor lets its plug-ins go. */
    void closeWindow()
    {
        shown.reset();
        editor.reset();
        if (processor != nullptr)
            processor->releaseResources();
        pumpMessages (200);
    }

    void showWindow()
    {
        processor->prepareToPlay (rate, blockSize);
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
    }

    /** Two empty Host modules side by side, the instrument's playing into the output's left side and into
        the other, whose reverb plays into the right side. */
    static DocumentState emptyHosts()
    {
        Patch patch;
        auto& instrument = addModule (patch, kind::host, instrumentId);
        instrument.x = instrument.y = 64.0f;
        auto& reverb = addModule (patch, kind::host, reverbId);
        reverb.x = 1000.0f;
        reverb.y = 64.0f;
        auto& output = addModule (patch, kind::output, outputId);
        output.x = 64.0f;
        output.y = 820.0f;
        output.values[0] = 0.0f;
        connect (patch, instrumentId, 0, outputId, 0);
        connect (patch, instrumentId, 0, reverbId, 0);
        connect (patch, instrumentId, 0, reverbId, 1);
        connect (patch, reverbId, 0, outputId, 1);
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = 0.0f;
        state.panY = 60.0f;
        state.zoom = 0.45f;
        return state;
    }

    void clickAt (juce::Point<int> screen)
    {
        ASSERT_TRUE (moveTo (screen));
        pumpMessages (30);
        ASSERT_TRUE (xdotool ({ "click", "1" }));
        pumpMessages (200);
    }

    /** The library tab, the first of the three along the Host face's bottom, on screen. */
    juce::Point<int> libraryTab (int32_t id)
    {
        const auto m = module (id);
        const auto local = modulePointToCanvas ({ 40.0f, getModuleSize (m).height - 122.0f }, m);
        return canvas().localPointToGlobal (canvas().canvasToScreen (local)).roundToInt();
    }

    static juce::Button* findButton (juce::Component& panel, const juce::String& text)
    {
        for (auto* child : panel.getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
                return b;
        return nullptr;
    }

    HostBrowser& openLibrary (int32_t id)
    {
        clickAt (libraryTab (id));
        auto* panel = findById (*editor, "hostPluginBrowser");
        if (panel == nullptr)
            throw std::runtime_error ("no library opened");
        return dynamic_cast<HostBrowser&> (*panel);
    }

    /** Loads the visible row of `file` into the module the library was opened for. */
    void loadFile (HostBrowser& browser, const juce::String& file, int32_t id)
    {
        const auto& rows = browser.getPluginList().getVisibleRows();
        const auto row = std::find_if (rows.begin(), rows.end(),
                                       [&] (const PluginListRow& r) { return r.fileOrIdentifier == file; });
        ASSERT_NE (row, rows.end()) << file;
        browser.getPluginList().loadRow ((int) (row - rows.begin()));
        ASSERT_TRUE (pumpUntil ([&] { return hosted (id) != nullptr; }));
        EXPECT_EQ (hosted (id)->getDescription().fileOrIdentifier, file);
    }

    /** Waits until both plug-ins play and show their editors: the reverb its own, embedded, the instrument,
        which has none, the generic one. */
    void expectEditorsShowing()
    {
        for (const auto id : { instrumentId, reverbId })
        {
            SCOPED_TRACE (id);
            ASSERT_TRUE (pumpUntil ([&] { return hosted (id)->isInstancePublished(); }, loadBoundMs))
                << hosted (id)->getStatusText();
            const auto own = hosted (id)->getPublishedInstance()->hasEditor();
            EXPECT_EQ (own, id == reverbId);
            ASSERT_TRUE (pumpUntil (
                [&]
                {
                    auto* overlay = canvas().getHostEditor (id);
                    auto* shown = overlay != nullptr ? overlay->getEditor() : nullptr;
                    return shown != nullptr
                           && (own ? shown->getSurface() != nullptr
                                         && shown->getSurface()->isNativeWindowShowing()
                                   : shown->isGeneric());
                },
                loadBoundMs));
        }
        pumpMessages (1500); // the plug-ins draw their first frames
    }

    /** Where a Host module's plug-in editor belongs: its place on the face through the module and the view. */
    juce::Rectangle<int> expectedEditorArea (int32_t id)
    {
        const auto m = module (id);
        const auto size = getModuleSize (m);
        const auto topLeft = canvas().canvasToScreen (modulePointToCanvas ({ 16.0f, 47.0f }, m));
        const auto bottomRight =
            canvas().canvasToScreen (modulePointToCanvas ({ size.width - 16.0f, size.height - 150.0f }, m));
        return juce::Rectangle<float> (topLeft, bottomRight).getSmallestIntegerContainer();
    }

    /** Moves the view and waits until the native windows are back from their still images. */
    void moveView (float panX, float panY, float zoom)
    {
        processor->getDocument().setView (panX, panY, zoom, true);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto& s = *canvas().getHostEditor (reverbId)->getEditor()->getSurface();
                return s.getPreviewState() == hostNative::NavigationSurface::noPreview
                       && s.isNativeWindowShowing();
            }));
        pumpMessages (800);
    }

    void expectEditorsInPlace()
    {
        for (const auto id : { instrumentId, reverbId })
            EXPECT_EQ (canvas().getHostEditor (id)->getBounds(), expectedEditorArea (id)) << id;
    }

    /** `samples` samples through the processor, a note starting in the first block; the two output sides. */
    std::array<std::vector<float>, 2> play (int samples, int note)
    {
        std::array<std::vector<float>, 2> out;
        juce::AudioBuffer<float> buffer (
            std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
            blockSize);
        for (int start = 0; start < samples; start += blockSize)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out[(size_t) c].insert (out[(size_t) c].end(), buffer.getReadPointer (c),
                                        buffer.getReadPointer (c) + blockSize);
        }
        return out;
    }

    /** The reverb's own processor, reached through its editor as the person's knob reaches it. */
    juce::AudioProcessor& reverbProcessor()
    {
        auto* pluginEditor = dynamic_cast<juce::AudioProcessorEditor*> (
            canvas().getHostEditor (reverbId)->getEditor()->getPluginEditor());
        if (pluginEditor == nullptr || pluginEditor->getAudioProcessor() == nullptr)
            throw std::runtime_error ("the reverb's editor has no processor");
        return *pluginEditor->getAudioProcessor();
    }

    static constexpr int32_t instrumentId = 1, reverbId = 2, outputId = 3;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};
} // namespace

#ifdef NODEWHARF_VST3_BINARY
TEST_F (HostedPluginsWindowTest, ScannedPluginsPlayOnTheCanvasAndComeBackWithTheirState)
{
    for (const auto& file : { instrumentFile, reverbFile })
        if (! juce::File (file).existsAsFile())
            GTEST_SKIP() << file << " is missing: run scripts/install-test-plugins.sh";
    const auto bundleOf = [] (const char* binary)
    {
        return juce::File (binary)
            .getParentDirectory()
            .getParentDirectory()
            .getParentDirectory()
            .getFullPathName();
    };
    const juce::StringArray ownVst3s { bundleOf (NODEWHARF_VST3_BINARY),
                                       bundleOf (NODEWHARF_FX_VST3_BINARY) };

    showWindow();
    processor->getDocument().replaceState (emptyHosts(), true);
    pumpMessages (200);

    // A fresh profile has no library, so the first opening scans the system's folders. Those hold many more
    // plug-ins than a test should wait for: the person stops that scan, and the next probes just these.
    auto& library = openLibrary (instrumentId);
    auto& list = library.getPluginList();
    EXPECT_TRUE (list.isScanning()) << "an empty library scans when it opens";
    clickAt (findButton (list, "Stop")->getScreenBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return ! list.isScanning(); }, scanBoundMs));
    list.setFolderDiscovery (
        [ownVst3s] (const juce::String& format, const juce::FileSearchPath&, std::function<bool()>, int)
        {
            PluginScan::DiscoveryResult result;
            if (format == "VST")
                result.candidates = { instrumentFile, reverbFile };
            else if (format == "VST3")
                result.candidates = ownVst3s;
            return result;
        });
    clickAt (findButton (list, "Scan New")->getScreenBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return ! list.isScanning(); }, scanBoundMs));
    pumpMessages (200);
    juce::StringArray listed;
    for (const auto& row : list.getVisibleRows())
        if (! row.failed)
            listed.add (row.fileOrIdentifier);
    for (const auto& file : juce::StringArray { instrumentFile, reverbFile, ownVst3s[0], ownVst3s[1] })
        EXPECT_TRUE (listed.contains (file)) << file << " in " << listed.joinIntoString (", ").toStdString();
    EXPECT_TRUE (pluginLibraryFile().isAChildOf (home.get())) << "the library lies in the profile";
    EXPECT_TRUE (pluginLibraryFile().loadFileAsString().contains (reverbFile));
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-library").existsAsFile());

    ASSERT_NO_FATAL_FAILURE (loadFile (library, instrumentFile, instrumentId));
    EXPECT_FALSE (library.isVisible());
    // The other module's library is a new one, read from the saved list: no scan this time.
    auto& reverbLibrary = openLibrary (reverbId);
    EXPECT_NE (&reverbLibrary, &library);
    EXPECT_FALSE (reverbLibrary.getPluginList().isScanning());
    ASSERT_NO_FATAL_FAILURE (loadFile (reverbLibrary, reverbFile, reverbId));
    ASSERT_NO_FATAL_FAILURE (expectEditorsShowing());
    expectEditorsInPlace();
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-editors").existsAsFile());

    // Up close, the reverb's own editor at its natural size, drawn by the plug-in.
    ASSERT_NO_FATAL_FAILURE (moveView (-960.0f, 0.0f, 1.0f));
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-reverb-editor")
                     .existsAsFile());
    ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.45f));

    const auto before = canvas().getHostEditor (reverbId)->getScreenBounds();
    ASSERT_NO_FATAL_FAILURE (moveView (-300.0f, 120.0f, 0.45f));
    expectEditorsInPlace();
    EXPECT_EQ (canvas().getHostEditor (reverbId)->getScreenBounds().getPosition() - before.getPosition(),
               juce::Point (-300, 60))
        << "a pan";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-panned").existsAsFile());
    ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.3f));
    expectEditorsInPlace();
    EXPECT_LT (canvas().getHostEditor (reverbId)->getWidth(), before.getWidth()) << "a zoom out";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-zoomed").existsAsFile());

    // A3 through the instrument: its pitch in the left side, the reverb's answer in the right.
    const auto out = play ((1 << 16) + 4 * blockSize, 57);
    std::vector<float> left (out[0].begin() + 4 * blockSize, out[0].end());
    EXPECT_NEAR (periodicPitch (left), 220.0, 220.0 * pitchTolerance) << "A3";
    EXPECT_GT (test::rms (out[1]), 1e-4) << "the reverb plays what the instrument plays";

    // A knob of the reverb turned, then the patch saved, the program closed and started again.
    auto* decay = reverbProcessor().getParameters()[1];
    decay->setValueNotifyingHost (0.3f);
    pumpMessages (300);
    const auto turned = decay->getValue();
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const auto reverbState = hosted (reverbId)->getSavedState().stateText;
    EXPECT_TRUE (reverbState.isNotEmpty());
    closeWindow();
    processor = std::make_unique<NodewharfAudioProcessor>();
    processor->setPatchLabelsMode (1);
    processor->clearZoomToFitPending();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    showWindow();
    ASSERT_NO_FATAL_FAILURE (expectEditorsShowing());
    expectEditorsInPlace();
    EXPECT_EQ (hosted (instrumentId)->getDescription().fileOrIdentifier, instrumentFile);
    EXPECT_EQ (hosted (reverbId)->getSavedState().stateText, reverbState);
    EXPECT_NEAR (reverbProcessor().getParameters()[1]->getValue(), turned, 1e-4f) << "the knob stays turned";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-restored").existsAsFile());
    const auto again = play ((1 << 16) + 4 * blockSize, 57);
    std::vector<float> leftAgain (again[0].begin() + 4 * blockSize, again[0].end());
    EXPECT_NEAR (periodicPitch (leftAgain), 220.0, 220.0 * pitchTolerance) << "it plays again";
}
#endif
