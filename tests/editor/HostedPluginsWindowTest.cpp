#include "editor/HostedPluginsFixture.h"
#include "engine/support/SignalChecks.h"

// Another maker's plug-ins reached as a person reaches them, on a profile of its own: the library of a Host
// module scans the Debian VST2s (scripts/install-test-plugins.sh) and the project's own VST3s, a reverb and
// an instrument go into the patch, their editors ride on the canvas, the instrument plays, and a new
// processor made from the saved state brings both back with their state. A crashing or hanging plug-in in a
// scan is PluginListPanelWindow.ScansThroughTheWorkerAndShowsFoundAndFailedFiles and
// ScannerTest.AHangingPluginTimesOut.

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;

namespace
{
const juce::String instrumentFile = "/usr/lib/vst/Kars-vst.so";
const juce::String reverbFile = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

/** The instrument tunes its string with a delay of whole samples: at A3 and 48 kHz, 0.8 % flat. A semitone
    is 5.9 %. */
constexpr double pitchTolerance = 0.01;

class HostedPluginsWindowTest : public nodewharf::test::HostedPluginsFixture
{
protected:
    /** Two empty Host modules side by side, the instrument's playing into the output's left side and into
        the other, whose reverb plays into the right side. */
    static DocumentState emptyHosts()
    {
        Patch patch;
        place (patch, kind::host, instrumentId, 64.0f, 64.0f);
        place (patch, kind::host, reverbId, 1000.0f, 64.0f);
        place (patch, kind::output, outputId, 64.0f, 820.0f).values[0] = 0.0f;
        connect (patch, instrumentId, 0, outputId, 0);
        connect (patch, instrumentId, 0, reverbId, 0);
        connect (patch, instrumentId, 0, reverbId, 1);
        connect (patch, reverbId, 0, outputId, 1);
        return withView (std::move (patch), 0.0f, 60.0f, 0.45f);
    }

    /** Waits until both plug-ins play and show their editors: the reverb its own, drawing, the instrument,
        which has none, the generic one. */
    void expectEditorsShowing()
    {
        ASSERT_NO_FATAL_FAILURE (waitForEditor (instrumentId, false));
        ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
        ASSERT_NO_FATAL_FAILURE (expectPluginDraws (reverbId, "hosted-plugins-reverb-draws"));
    }

    void expectEditorsInPlace()
    {
        for (const auto id : { instrumentId, reverbId })
            EXPECT_EQ (canvas().getHostEditor (id)->getBounds(), expectedEditorArea (id)) << id;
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
};
} // namespace

#ifdef NODEWHARF_VST3_BINARY
TEST_F (HostedPluginsWindowTest, ScannedPluginsPlayOnTheCanvasAndComeBackWithTheirState)
{
    for (const auto& file : { instrumentFile, reverbFile })
        if (! juce::File (file).existsAsFile())
            GTEST_SKIP() << file << " is missing: run scripts/install-test-plugins.sh";
    const juce::StringArray ownVst3s { nodewharf::test::vst3BundleOf (NODEWHARF_VST3_BINARY),
                                       nodewharf::test::vst3BundleOf (NODEWHARF_FX_VST3_BINARY) };

    showWindow();
    processor->getDocument().replaceState (emptyHosts(), true);
    ASSERT_TRUE (canvasShowsDocument());

    auto& library = openLibrary (instrumentId);
    EXPECT_TRUE (library.getPluginList().isScanning()) << "an empty library scans when it opens";
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, { instrumentFile, reverbFile }, ownVst3s));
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
    ASSERT_NO_FATAL_FAILURE (moveView (-960.0f, 0.0f, 1.0f, reverbId));
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-reverb-editor")
                     .existsAsFile());
    ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.45f, reverbId));

    const auto before = canvas().getHostEditor (reverbId)->getScreenBounds();
    ASSERT_NO_FATAL_FAILURE (moveView (-300.0f, 120.0f, 0.45f, reverbId));
    expectEditorsInPlace();
    EXPECT_EQ (canvas().getHostEditor (reverbId)->getScreenBounds().getPosition() - before.getPosition(),
               juce::Point (-300, 60))
        << "a pan";
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "hosted-plugins-panned").existsAsFile());
    ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.3f, reverbId));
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
    // What the change posted: the plug-in takes the value at once.
    pumpMessages();
    const auto turned = decay->getValue();
    const auto saved = savedState();
    const auto reverbState = hosted (reverbId)->getSavedState().stateText;
    EXPECT_TRUE (reverbState.isNotEmpty());
    restart (saved);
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
