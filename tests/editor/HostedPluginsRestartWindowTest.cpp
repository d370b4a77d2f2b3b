#include "browser/ModuleHelpPanel.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "editor/HostedPluginsFixture.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"

// Hosted plug-ins as a musician meets them under a window manager: a VST2 reverb of Debian's packages
// (scripts/install-test-plugins.sh) and the project's own VST3 effect in two Host modules, the program closed
// and started again three times, each editor in its own module, and the VST3 replaced through the library;
// and a VST2 editor larger than its module kept inside it, out of the window's corner and under a dialog.
// Neither Dragonfly nor LSP draw their editors under Xvfb (LSP opens its window, Dragonfly none), so the
// probes look at what must show around and over a VST2 editor rather than at what it draws.

using namespace nodewharf;
using nodewharf::test::captureScreen;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::shareChanged;

namespace
{
const juce::String roomReverbFile = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
const juce::String mverbFile = "/usr/lib/vst/MVerb-vst.so";
/** A delay compensator of the LSP set, whose editor is wider than its module below 100 % zoom. */
const juce::String wideVst2File = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";

class HostedPluginsRestartWindowTest : public nodewharf::test::HostedPluginsFixture
{
protected:
    void SetUp() override
    {
        for (const auto& file : { roomReverbFile, mverbFile, wideVst2File })
            if (! juce::File (file).existsAsFile())
                GTEST_SKIP() << file << " is missing: run scripts/install-test-plugins.sh";
        ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    }

    /** The reverb's Host beside the effect's; a note's pitch drives an oscillator through the effect into
        the output. */
    static DocumentState twoHosts()
    {
        Patch patch;
        place (patch, kind::host, reverbId, 64.0f, 64.0f);
        place (patch, kind::host, effectId, 1000.0f, 64.0f);
        place (patch, kind::midi, midiId, 64.0f, 900.0f);
        place (patch, kind::oscillator, oscillatorId, 400.0f, 900.0f);
        place (patch, kind::output, outputId, 1000.0f, 900.0f).values[outputModule::level] = 0.0f;
        connect (patch, midiId, midiInModule::note, oscillatorId, oscillatorModule::pitch);
        connect (patch, oscillatorId, oscillatorModule::out, effectId, hostModule::left);
        connect (patch, oscillatorId, oscillatorModule::out, effectId, hostModule::right);
        connect (patch, effectId, hostModule::leftOut, outputId, outputModule::left);
        connect (patch, effectId, hostModule::rightOut, outputId, outputModule::right);
        return withView (std::move (patch), 0.0f, 60.0f, 0.45f);
    }

    /** Where the module's plug-in editor belongs, in the window. */
    juce::Rectangle<int> editorArea (int32_t id)
    {
        return editor->getLocalArea (&canvas(), expectedEditorArea (id));
    }

    juce::Rectangle<int> moduleArea (int32_t id)
    {
        return editor->getLocalArea (&canvas(), canvas().moduleScreenBounds (id)).toNearestInt();
    }

    /** The module's face below its plug-in editor (tabs, status, sockets), in the window. */
    juce::Rectangle<int> faceBelowEditor (int32_t id)
    {
        return moduleArea (id).withTop (editorArea (id).getBottom() + 2).reduced (2);
    }

    /** How much of `area` (in the window) the screen shows otherwise than the window draws it itself: what
        native windows put over it. */
    float shareNative (juce::Rectangle<int> area, const juce::String& name)
    {
        area = area.getIntersection (editor->getLocalBounds());
        const auto drawn = editor->createComponentSnapshot (area, false);
        return shareChanged (grab (area + editor->getScreenPosition(), name), drawn);
    }

    /** In the effect's module: "PLUGINS...", a search, then the row, loaded by a double click or with "Load
        Selected". */
    void replaceEffect (bool doubleClick)
    {
        auto& list = openLibrary (effectId).getPluginList();
        ASSERT_NO_FATAL_FAILURE (clickAt (list.getSearchField().getScreenBounds().getCentre()));
        ASSERT_TRUE (nodewharf::test::xdotool ({ "type", "--delay", "20", "MVerb" }));
        ASSERT_TRUE (pumpUntil ([&] { return list.getVisibleRows().size() == 1; }));
        ASSERT_EQ (list.getVisibleRows()[0].fileOrIdentifier, mverbFile);
        auto& table = list.getTable();
        const auto row = table.localAreaToGlobal (table.getRowPosition (0, true)).getCentre();
        ASSERT_TRUE (nodewharf::test::moveTo (row));
        ASSERT_TRUE (nodewharf::test::click (doubleClick ? 2 : 1));
        if (! doubleClick)
        {
            ASSERT_NO_FATAL_FAILURE (
                clickAt (findButton (list, "Load Selected")->getScreenBounds().getCentre()));
        }
        ASSERT_TRUE (
            pumpUntil ([&] { return hosted (effectId)->getDescription().fileOrIdentifier == mverbFile; }))
            << "the new plug-in is chosen";
    }

    static constexpr int32_t reverbId = 1, effectId = 2, midiId = 3, oscillatorId = 4, outputId = 5;
    nodewharf::test::WindowManager manager;
};
} // namespace

#ifdef NODEWHARF_VST3_BINARY
TEST_F (HostedPluginsRestartWindowTest, RestoredEditorsStayInTheirModulesAndAReplacedVst3LeavesNothingBehind)
{
    const auto effectBundle = nodewharf::test::vst3BundleOf (NODEWHARF_FX_VST3_BINARY);
    showWindow();
    processor->getDocument().replaceState (twoHosts(), true);
    pumpMessages (200);

    auto& library = openLibrary (reverbId);
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, { roomReverbFile, mverbFile }, { effectBundle }));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, roomReverbFile, reverbId));
    ASSERT_NO_FATAL_FAILURE (loadFile (openLibrary (effectId), effectBundle, effectId));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));
    pumpMessages (1500); // the plug-ins draw their first frames
    const auto before = grab (editor->getScreenBounds(), "hosted-restart-before");
    const auto saved = savedState();

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE (round);
        restart (saved);
        ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
        ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));
        // The pointer rests on the top bar: a JUCE plug-in's editor under a resting pointer can come back
        // partly unpainted from a move of the view (README).
        ASSERT_TRUE (nodewharf::test::moveTo (editor->getScreenPosition() + juce::Point (100, 20)));
        // Starting, the program takes its window's size: the canvas moves once and comes back.
        ASSERT_NO_FATAL_FAILURE (moveView (-200.0f, 100.0f, 0.45f, effectId));
        ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.45f, effectId));
        pumpMessages (1000);
        const auto after = grab (editor->getScreenBounds(), "hosted-restart-after-" + juce::String (round));
        const std::pair<const char*, juce::Rectangle<int>> probes[] = {
            { "the effect's editor in its module", editorArea (effectId).reduced (4) },
            { "the effect's face below its editor", faceBelowEditor (effectId) },
            { "the reverb's face below its editor", faceBelowEditor (reverbId) },
            { "nothing over the window's top left", { 0, 0, 400, 300 } },
        };
        for (const auto& [what, area] : probes)
            EXPECT_LT (shareChanged (before.getClippedImage (area), after.getClippedImage (area)), 0.1f)
                << what;

        ASSERT_NO_FATAL_FAILURE (replaceEffect (round == 2));
        ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));
        pumpMessages (1000); // the replaced instance is gone by now
        captureScreen (editor->getScreenBounds(), "hosted-restart-replaced-" + juce::String (round));

        // A3 through the oscillator and the new reverb.
        const auto out = play ((1 << 15) + 8 * blockSize, 57);
        std::vector<float> left (out[0].begin() + 8 * blockSize, out[0].end());
        EXPECT_NEAR (periodicPitch (left), 220.0, 220.0 * 0.02) << "a note through the new plug-in";
    }
}
#endif

TEST_F (HostedPluginsRestartWindowTest, AVst2EditorStaysInsideItsModuleAndUnderOverlays)
{
    showWindow();
    processor->getDocument().replaceState (twoHosts(), true);
    pumpMessages (200);
    auto& library = openLibrary (reverbId);
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, { wideVst2File }, {}));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, wideVst2File, reverbId));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
    // Where a plug-in's window opened in the top-level window's corner would lie: the top bar and browser.
    const auto corner = juce::Rectangle<int> (0, 0, 210, 200);

    for (const auto zoom : { 0.5f, 1.0f })
    {
        SCOPED_TRACE (zoom);
        ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, zoom, reverbId));
        const auto name = "hosted-vst2-zoom-" + juce::String (juce::roundToInt (zoom * 100.0f));
        captureScreen (editor->getScreenBounds(), name);
        const auto area = editorArea (reverbId);
        EXPECT_LT (shareNative (faceBelowEditor (reverbId), name + "-face"), 0.02f) << "the face below shows";
        EXPECT_LT (
            shareNative (moduleArea (reverbId).withLeft (area.getRight() + 2).withBottom (area.getBottom()),
                         name + "-edge"),
            0.02f)
            << "the module's edge beside the editor shows";
        EXPECT_LT (shareNative (corner, name + "-corner"), 0.02f) << "nothing over the window's top left";
    }

    // A pan: the editor follows, and nothing of it stays where it was.
    const auto before = editorArea (reverbId);
    ASSERT_NO_FATAL_FAILURE (moveView (300.0f, 200.0f, 1.0f, reverbId));
    captureScreen (editor->getScreenBounds(), "hosted-vst2-panned");
    EXPECT_LT (shareNative (before.withWidth (300), "hosted-vst2-panned-left"), 0.02f)
        << "where the editor was";
    EXPECT_LT (shareNative (before.withHeight (200), "hosted-vst2-panned-top"), 0.02f)
        << "where the editor was";
    EXPECT_LT (shareNative (corner, "hosted-vst2-panned-corner"), 0.02f)
        << "nothing over the window's top left";

    // A dialog over the canvas (a double click on the module's header names it) covers the editor with
    // everything else; the module's help beside it keeps clear of the editor.
    const auto area = editorArea (reverbId);
    const auto header = canvas().localAreaToGlobal (canvas().moduleScreenBounds (reverbId)).toNearestInt();
    ASSERT_TRUE (nodewharf::test::moveTo ({ header.getCentreX(), header.getY() + 10 }));
    ASSERT_TRUE (nodewharf::test::click (2));
    ASSERT_TRUE (pumpUntil ([&] { return findById (*editor, "moduleLabel") != nullptr; }));
    pumpMessages (500);
    captureScreen (editor->getScreenBounds(), "hosted-vst2-under-dialog");
    EXPECT_FALSE (surface (reverbId).isNativeWindowShowing());
    EXPECT_LT (shareNative (area, "hosted-vst2-under-dialog-editor"), 0.02f)
        << "the dialog lies over the editor";
    ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "Escape" }));
    ASSERT_TRUE (pumpUntil ([&] { return findById (*editor, "moduleLabel") == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return surface (reverbId).isNativeWindowShowing(); }))
        << "back after the dialog";

    canvas().openModuleHelp (reverbId);
    pumpMessages (800);
    captureScreen (editor->getScreenBounds(), "hosted-vst2-help");
    const auto overlap = editor->getLocalArea (&canvas(), canvas().getModuleHelpPanel().getVisibleBounds())
                             .getIntersection (area);
    ASSERT_FALSE (overlap.isEmpty());
    EXPECT_LT (shareNative (overlap, "hosted-vst2-help-overlap"), 0.02f) << "the help panel shows";
    canvas().closeModuleHelp();
}
