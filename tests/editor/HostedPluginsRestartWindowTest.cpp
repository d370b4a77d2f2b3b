#include "browser/ModuleHelpPanel.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "editor/HostedPluginsFixture.h"
#include "hosting/HostNativeScrollBars.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>

// Hosted plug-ins as a musician meets them under a window manager: a VST2 reverb of Debian's packages
// (scripts/install-test-plugins.sh) and the project's own VST3 effect in two Host modules, the program closed
// and started again three times, each editor in its own module, and the VST3 replaced through the library;
// and a VST2 editor larger than its module kept inside it, out of the window's corner and under a dialog;
// and every VST2 of those packages with an editor of its own drawing in its module, at 50 % and 100 % zoom
// and after a restart.

using namespace nodewharf;
using nodewharf::test::captureScreen;
using nodewharf::test::pumpUntil;
using nodewharf::test::screenSettles;
using nodewharf::test::shareChanged;

namespace
{
const juce::String roomReverbFile = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
const juce::String mverbFile = "/usr/lib/vst/MVerb-vst.so";
const juce::String threeBandEqFile = "/usr/lib/vst/3BandEQ-vst.so";
/** A delay compensator of the LSP set, whose editor is wider than its module below 100 % zoom. */
const juce::String wideVst2File = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";
/** Another of the set, whose library sets an X error handler of its own for the whole process. */
const juce::String handlerVst2File = "/usr/lib/vst/lsp-plugins/comp-delay-mono.so";
/** The library that LSP's plug-ins share, named in the process's memory map while it is loaded. */
const juce::String lspLibrary = "lsp-plugins-vst2";

int anotherHandler (Display*, XErrorEvent*)
{
    return 0;
}

/** The process's X error handler now; Xlib tells it only in exchange for another. */
XErrorHandler currentErrorHandler()
{
    const auto current = XSetErrorHandler (anotherHandler);
    XSetErrorHandler (current);
    return current;
}

bool isMapped (const juce::String& library)
{
    return juce::File ("/proc/self/maps").loadFileAsString().contains (library);
}

/** An X error on a connection of its own, as a plug-in's request that the server refuses makes one: Xlib
    hands it to the process's handler. */
void provokeXError()
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    XMapWindow (display, (Window) 0x1fffffff); // no such window
    XSync (display, False);
    XCloseDisplay (display);
}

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

    /** The module's plug-in replaced by the row of `file` in its library; waits for the new editor. */
    void replacePlugin (int32_t id, const juce::String& file)
    {
        auto& list = openLibrary (id).getPluginList();
        const auto& rows = list.getVisibleRows();
        const auto row = std::find_if (rows.begin(), rows.end(),
                                       [&] (const PluginListRow& r) { return r.fileOrIdentifier == file; });
        ASSERT_NE (row, rows.end()) << file;
        list.loadRow ((int) (row - rows.begin()));
        ASSERT_TRUE (pumpUntil (
            [&]
            { return hosted (id) != nullptr && hosted (id)->getDescription().fileOrIdentifier == file; }));
        ASSERT_NO_FATAL_FAILURE (waitForEditor (id, true));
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
    ASSERT_TRUE (canvasShowsDocument());

    auto& library = openLibrary (reverbId);
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, { roomReverbFile, mverbFile }, { effectBundle }));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, roomReverbFile, reverbId));
    ASSERT_NO_FATAL_FAILURE (loadFile (openLibrary (effectId), effectBundle, effectId));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));
    ASSERT_NO_FATAL_FAILURE (expectPluginDraws (reverbId, "hosted-restart-before-reverb"));
    ASSERT_TRUE (screenSettles (editor->getScreenBounds())) << "the plug-ins draw their first frames";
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
        ASSERT_NO_FATAL_FAILURE (
            expectPluginDraws (reverbId, "hosted-restart-reverb-" + juce::String (round)));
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
        // The new plug-in's window has taken the old one's place.
        ASSERT_NO_FATAL_FAILURE (
            expectPluginDraws (effectId, "hosted-restart-replaced-editor-" + juce::String (round)));
        ASSERT_TRUE (screenSettles (editor->getScreenBounds()));
        captureScreen (editor->getScreenBounds(), "hosted-restart-replaced-" + juce::String (round));

        // A3 through the oscillator and the new reverb.
        const auto out = play ((1 << 15) + 8 * blockSize, 57);
        std::vector<float> left (out[0].begin() + 8 * blockSize, out[0].end());
        EXPECT_NEAR (periodicPitch (left), 220.0, 220.0 * 0.02) << "a note through the new plug-in";
    }
}
#endif

#ifdef NODEWHARF_VST3_BINARY
// A VST3 that scales itself, restored at 50 %: each zoom of the view afterwards ("+", "-", F) gives its
// editor the size of its area, as before the restart.
TEST_F (HostedPluginsRestartWindowTest, ARestoredVst3EditorFollowsEveryZoom)
{
    const auto effectBundle = nodewharf::test::vst3BundleOf (NODEWHARF_FX_VST3_BINARY);
    showWindow();
    Patch patch;
    place (patch, kind::host, effectId, 64.0f, 64.0f);
    processor->getDocument().replaceState (withView (std::move (patch), 0.0f, 60.0f, 0.5f), true);
    ASSERT_TRUE (canvasShowsDocument());
    auto& library = openLibrary (effectId);
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, {}, { effectBundle }));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, effectBundle, effectId));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));
    restart (savedState());
    ASSERT_NO_FATAL_FAILURE (waitForEditor (effectId, true));

    const std::pair<const char*, std::function<void()>> steps[] = {
        { "restored", [] {} },
        { "+", [&] { canvas().zoomBy (1.15f); } },
        { "-", [&] { canvas().zoomBy (1.0f / 1.15f); } },
        { "- again", [&] { canvas().zoomBy (1.0f / 1.15f); } },
        { "F", [&] { canvas().zoomToFit (true); } },
    };
    for (const auto& [what, step] : steps)
    {
        SCOPED_TRACE (what);
        step();
        juce::Point<int> editorSize, room;
        const auto fits = pumpUntil (
            [&]
            {
                auto& s = surface (effectId);
                auto* pluginEditor = canvas().getHostEditor (effectId)->getEditor()->getPluginEditor();
                editorSize = { pluginEditor->getWidth(), pluginEditor->getHeight() };
                room = { s.getWidth(), s.getHeight() };
                return s.getPreviewState() == hostNative::NavigationSurface::noPreview
                       && s.isNativeWindowShowing() && std::abs (editorSize.x - room.x) <= 2
                       && std::abs (editorSize.y - room.y) <= 2;
            });
        EXPECT_TRUE (fits) << "the editor is " << editorSize.toString() << " in " << room.toString();
        EXPECT_EQ (surface (effectId).getScalingMode(), hostNative::Surface::pluginScales);
        EXPECT_FALSE (surface (effectId).getHorizontalBar().isVisible());
    }
}
#endif

TEST_F (HostedPluginsRestartWindowTest, AVst2EditorStaysInsideItsModuleAndUnderOverlays)
{
    showWindow();
    processor->getDocument().replaceState (twoHosts(), true);
    ASSERT_TRUE (canvasShowsDocument());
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
        ASSERT_NO_FATAL_FAILURE (expectPluginDraws (reverbId, name + "-plugin"));
        captureScreen (editor->getScreenBounds(), name);
        const auto area = editorArea (reverbId);
        // Never scaled: where it is wider than its module, a scroll bar below it.
        auto& s = surface (reverbId);
        EXPECT_EQ (s.getScalingMode(), hostNative::Surface::notScaled);
        EXPECT_EQ (s.getAppliedScale(), 1.0f);
        const auto editorWidth =
            canvas().getHostEditor (reverbId)->getEditor()->getPluginEditor()->getWidth();
        const auto wider = editorWidth - s.getWidth() >= 2;
        EXPECT_EQ (s.getHorizontalBar().isShowing(), wider) << editorWidth << " in " << s.getWidth();
        if (zoom < 1.0f)
        {
            ASSERT_TRUE (wider) << "the plug-in's editor is wider than its module here";
            auto& bar = s.getHorizontalBar();
            EXPECT_EQ (bar.getHeight(), hostNative::scrollBarThickness);
            const auto shot = grab (bar.getScreenBounds(), name + "-bar");
            EXPECT_GT (nodewharf::test::countPixels (
                           shot, shot.getBounds(),
                           [] (juce::Colour c)
                           { return nodewharf::test::isNear (c, juce::Colour (0xff74778a), 12); }),
                       bar.getWidth() / 4)
                << "its thumb shows";
        }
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
    EXPECT_TRUE (pumpUntil ([&] { return ! surface (reverbId).isNativeWindowShowing(); }))
        << "the editor's window stays over the dialog";
    ASSERT_TRUE (screenSettles (editor->getScreenBounds()));
    captureScreen (editor->getScreenBounds(), "hosted-vst2-under-dialog");
    EXPECT_LT (shareNative (area, "hosted-vst2-under-dialog-editor"), 0.02f)
        << "the dialog lies over the editor";
    ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "Escape" }));
    ASSERT_TRUE (pumpUntil ([&] { return findById (*editor, "moduleLabel") == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return surface (reverbId).isNativeWindowShowing(); }))
        << "back after the dialog";

    canvas().openModuleHelp (reverbId);
    const auto overlap = [&]
    {
        return editor->getLocalArea (&canvas(), canvas().getModuleHelpPanel().getVisibleBounds())
            .getIntersection (area);
    };
    ASSERT_TRUE (pumpUntil ([&] { return ! overlap().isEmpty(); }))
        << "the help panel never reached the editor";
    ASSERT_TRUE (screenSettles (editor->getScreenBounds())) << "the panel has come to rest";
    captureScreen (editor->getScreenBounds(), "hosted-vst2-help");
    EXPECT_LT (shareNative (overlap(), "hosted-vst2-help-overlap"), 0.02f) << "the help panel shows";
    canvas().closeModuleHelp();
}

// The VST2s of those packages with editors of their own (Kars and the Zyn effects have none): each opens its
// window at the screen's depth inside its module's editor window and draws there.
TEST_F (HostedPluginsRestartWindowTest, EveryVst2EditorDrawsInItsModuleAtEachZoomAndAfterARestart)
{
    const juce::StringArray files { roomReverbFile, handlerVst2File, mverbFile, threeBandEqFile };
    for (const auto& file : files)
        if (! juce::File (file).existsAsFile())
            GTEST_SKIP() << file << " is missing: run scripts/install-test-plugins.sh";
    constexpr int32_t firstId = 10;
    const auto idOf = [] (int i) { return firstId + (int32_t) i; };
    const auto xOf = [] (int i) { return 64.0f + 1000.0f * (float) i; };
    showWindow();
    Patch patch;
    for (int i = 0; i < files.size(); ++i)
        place (patch, kind::host, idOf (i), xOf (i), 64.0f);
    processor->getDocument().replaceState (withView (std::move (patch), 0.0f, 60.0f, 0.5f), true);
    ASSERT_TRUE (canvasShowsDocument());
    auto& library = openLibrary (idOf (0));
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, files, {}));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, files[0], idOf (0)));
    for (int i = 1; i < files.size(); ++i)
    {
        // Each module's library opens from its face: the view brings the module there first.
        processor->getDocument().setView (32.0f - xOf (i) * 0.5f, 60.0f, 0.5f, true);
        ASSERT_TRUE (canvasShowsDocument());
        ASSERT_NO_FATAL_FAILURE (loadFile (openLibrary (idOf (i)), files[i], idOf (i)));
    }

    const auto expectEachDraws = [&] (const juce::String& when)
    {
        for (const auto zoom : { 0.5f, 1.0f })
            for (int i = 0; i < files.size(); ++i)
            {
                SCOPED_TRACE (files[i]);
                SCOPED_TRACE (zoom);
                // An editor shows its window only while its module is in view.
                processor->getDocument().setView (32.0f - xOf (i) * zoom, 60.0f, zoom, true);
                ASSERT_NO_FATAL_FAILURE (waitForEditor (idOf (i), true));
                ASSERT_NO_FATAL_FAILURE (moveView (32.0f - xOf (i) * zoom, 60.0f, zoom, idOf (i)));
                const auto name = "hosted-vst2-draws-" + when + "-"
                                  + juce::File (files[i]).getFileNameWithoutExtension() + "-"
                                  + juce::String (juce::roundToInt (zoom * 100.0f));
                ASSERT_NO_FATAL_FAILURE (expectPluginDraws (idOf (i), name));
                captureScreen (editor->getScreenBounds(), name + "-window");
            }
    };
    ASSERT_NO_FATAL_FAILURE (expectEachDraws ("loaded"));
    restart (savedState());
    ASSERT_NO_FATAL_FAILURE (expectEachDraws ("restarted"));
}

// A VST2 whose library sets its own X error handler, replaced by another plug-in again and again: once the
// library is unloaded an X error (Dragonfly's editor makes one as it opens) must reach the program's handler,
// not freed code.
TEST_F (HostedPluginsRestartWindowTest, AReplacedVst2LeavesTheProgramsXErrorHandler)
{
    if (! juce::File (handlerVst2File).existsAsFile())
        GTEST_SKIP() << handlerVst2File << " is missing: run scripts/install-test-plugins.sh";
    const auto program = currentErrorHandler();
    showWindow();
    processor->getDocument().replaceState (twoHosts(), true);
    const auto hosts = twoHosts().patch.modules.size();
    ASSERT_TRUE (pumpUntil ([&] { return canvas().getState().patch.modules.size() == hosts; }));
    ASSERT_NO_FATAL_FAILURE (scanOnly (openLibrary (reverbId), { handlerVst2File, roomReverbFile }, {}));

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE (round);
        for (const auto& file : { handlerVst2File, roomReverbFile })
        {
            SCOPED_TRACE (file);
            ASSERT_NO_FATAL_FAILURE (replacePlugin (reverbId, file));
            ASSERT_NO_FATAL_FAILURE (expectPluginDraws (reverbId, "hosted-vst2-replaced-draws"));
            if (file == roomReverbFile)
            {
                EXPECT_TRUE (pumpUntil ([] { return ! isMapped (lspLibrary); }))
                    << "the replaced plug-in's library is unloaded";
                EXPECT_EQ (currentErrorHandler(), program);
            }
            ASSERT_NO_FATAL_FAILURE (provokeXError());
        }
    }

    // The program closed with the LSP plug-in's editor open: its handler goes with it.
    ASSERT_NO_FATAL_FAILURE (replacePlugin (reverbId, handlerVst2File));
    closeWindow();
    processor.reset();
    EXPECT_TRUE (pumpUntil ([] { return ! isMapped (lspLibrary); }));
    EXPECT_EQ (currentErrorHandler(), program);
    ASSERT_NO_FATAL_FAILURE (provokeXError());
}

// A VST2 editor larger than its module shows scroll bars; a fit of the view (F) moves them, and none stay
// where they were.
TEST_F (HostedPluginsRestartWindowTest, AFitLeavesNoStaleScrollBarsBehind)
{
    showWindow();
    Patch patch;
    place (patch, kind::host, reverbId, 64.0f, 64.0f);
    processor->getDocument().replaceState (withView (std::move (patch), 0.0f, 60.0f, 0.49f), true);
    ASSERT_TRUE (pumpUntil ([&] { return canvas().getState().patch.modules.size() == 1; }));
    auto& library = openLibrary (reverbId);
    ASSERT_NO_FATAL_FAILURE (scanOnly (library, { roomReverbFile }, {}));
    ASSERT_NO_FATAL_FAILURE (loadFile (library, roomReverbFile, reverbId));
    ASSERT_NO_FATAL_FAILURE (waitForEditor (reverbId, true));
    ASSERT_NO_FATAL_FAILURE (moveView (0.0f, 60.0f, 0.49f, reverbId));
    auto& s = surface (reverbId);
    ASSERT_TRUE (s.getHorizontalBar().isShowing() && s.getVerticalBar().isShowing())
        << "the editor is larger than its module at 49 %";
    captureScreen (editor->getScreenBounds(), "hosted-vst2-bars-before-fit");

    ASSERT_NE (processor->getDocument().addModule (kind::host, { 1100.0f, 64.0f }, std::nullopt, 0, false),
               0);
    ASSERT_TRUE (pumpUntil ([&] { return canvas().getState().patch.modules.size() == 2; }));
    canvas().zoomToFit (true);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return s.getPreviewState() == hostNative::NavigationSurface::noPreview
                   && s.isNativeWindowShowing() && ! s.isPreviewTimerRunning()
                   && ! s.getPreviewImage().isValid();
        }));
    ASSERT_GT (processor->getDocument().copyState().zoom, 0.49f) << "the fit zooms in";

    ASSERT_NO_FATAL_FAILURE (expectPluginDraws (reverbId, "hosted-vst2-bars-fitted-plugin"));

    // Around the plug-in's window the editor's area shows what the window draws there, the bars where they
    // are now and nothing where they were. Pixel by pixel, since a stale bar may be a line of one or two;
    // compared until the window drew the fitted view, which a stale bar outlives.
    int stale = -1;
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            if (s.getPreviewState() != hostNative::NavigationSurface::noPreview
                || ! s.isNativeWindowShowing())
                return false;
            const auto area = editor->getLocalArea (&s, s.getLocalBounds());
            const auto onScreen = area + editor->getScreenPosition();
            const auto plugin = nodewharf::test::findPluginWindow (s.getEditorWindow()).visibleScreenBounds;
            const auto onScreenImage = grab (onScreen, "hosted-vst2-bars-after-fit");
            const auto drawn = editor->createComponentSnapshot (area, false);
            if (! onScreenImage.isValid() || onScreenImage.getBounds() != drawn.getBounds())
                return false;
            stale = 0;
            for (int y = 0; y < onScreenImage.getHeight(); ++y)
                for (int x = 0; x < onScreenImage.getWidth(); ++x)
                {
                    if (plugin.contains (onScreen.getPosition() + juce::Point (x, y)))
                        continue;
                    const auto p = onScreenImage.getPixelAt (x, y), q = drawn.getPixelAt (x, y);
                    stale += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                                         + std::abs (p.getBlue() - q.getBlue())
                                     > 60
                                 ? 1
                                 : 0;
                }
            return stale == 0;
        }))
        << stale << " scroll bar pixels left where the bars were";
}
