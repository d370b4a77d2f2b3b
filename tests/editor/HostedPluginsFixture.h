#pragma once

#include "../document/PatchTestHelpers.h"
#include "canvas/HostEditor.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "framework/platform/SpecialFolders.h"
#include "hosting/HostedPlugin.h"
#include "hosting/PluginLibrary.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/PluginListPanel.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/PixelProbes.h"
#include "support/PluginWindows.h"
#include "support/ScopedEnvironment.h"

#include <array>
#include <set>
#include <stdexcept>
#include <vector>

namespace nodewharf::test
{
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

    TemporaryFolder home;
    ScopedEnvironment environment;
};

/** Another maker's plug-ins reached as a person reaches them: a Host module's library scans the files a test
    names through the worker, a row is loaded into the module, its editor rides on the canvas, and the program
    closes and starts again from its saved state (a new processor and window in this process). */
class HostedPluginsFixture : protected FreshProfile, public WindowFixture
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;
    // The worker probes each file; loading real plug-ins in a loaded machine takes a while.
    static constexpr int scanBoundMs = 180000, loadBoundMs = 60000;

    /** A new module of `kind` at `x`, `y` in `patch`. */
    static ModuleRecord& place (Patch& patch, Kind kind, int32_t id, float x, float y)
    {
        auto& module = addModule (patch, kind, id);
        module.x = x;
        module.y = y;
        return module;
    }

    /** `patch` seen from (`panX`, `panY`) at `zoom`. */
    static DocumentState withView (Patch patch, float panX, float panY, float zoom)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = panX;
        state.panY = panY;
        state.zoom = zoom;
        return state;
    }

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
        shown = std::make_unique<OnDesktop> (*editor);
    }

    /** The program closed and started again on `saved`, as the standalone program restores it. */
    void restart (const juce::MemoryBlock& saved)
    {
        closeWindow();
        processor.reset();
        // What the old processor posted as it went (its plug-ins' deletions among it).
        pumpMessages();
        processor = std::make_unique<NodewharfAudioProcessor>();
        processor->setPatchLabelsMode (1);
        processor->clearZoomToFitPending();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        showWindow();
    }

    juce::MemoryBlock savedState()
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        return saved;
    }

    void clickAt (juce::Point<int> screen) { ASSERT_TRUE (nodewharf::test::clickAt (screen)); }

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
        juce::Component* panel = nullptr;
        pumpUntil (
            [&]
            {
                panel = findById (*editor, "hostPluginBrowser");
                return panel != nullptr && panel->isVisible();
            });
        if (panel == nullptr || ! panel->isVisible())
            throw std::runtime_error ("no library opened");
        return dynamic_cast<HostBrowser&> (*panel);
    }

    /** A fresh profile has no library, so the first opening scans the system's folders. Those hold many more
        plug-ins than a test should wait for: the person stops that scan, and the next probes just these. */
    void scanOnly (HostBrowser& library, const juce::StringArray& vst2s, const juce::StringArray& vst3s)
    {
        auto& list = library.getPluginList();
        if (list.isScanning())
        {
            clickAt (findButton (list, "Stop")->getScreenBounds().getCentre());
            ASSERT_TRUE (pumpUntil ([&] { return ! list.isScanning(); }, scanBoundMs));
        }
        list.setFolderDiscovery (
            [vst2s, vst3s] (const juce::String& format, const juce::FileSearchPath&, std::function<bool()>,
                            int)
            {
                PluginScan::DiscoveryResult result;
                result.candidates =
                    format == "VST" ? vst2s : (format == "VST3" ? vst3s : juce::StringArray());
                return result;
            });
        juce::StringArray listed;
        const auto everyFileListed = [&]
        {
            listed.clear();
            for (const auto& row : list.getVisibleRows())
                if (! row.failed)
                    listed.add (row.fileOrIdentifier);
            for (const auto& files : { vst2s, vst3s })
                for (const auto& file : files)
                    if (! listed.contains (file))
                        return false;
            return true;
        };
        // The click starts the scan at a later event, and the worker's probes take long under the sanitizers:
        // the wait ends when every file is listed or a scan seen running has ended.
        clickAt (findButton (list, "Scan New")->getScreenBounds().getCentre());
        auto started = false;
        pumpUntil (
            [&]
            {
                started = started || list.isScanning();
                return everyFileListed() || (started && ! list.isScanning());
            },
            scanBoundMs);
        // The rows follow the scan's end at a later message.
        pumpUntil (everyFileListed);
        // What the list and the worker said, for a file that is missing from it.
        juce::String seen;
        for (const auto& row : list.getVisibleRows())
            seen << "\n  " << (row.failed ? "failed: " : "found: ") << row.fileOrIdentifier;
        const auto log = pluginHostLogFile().loadFileAsString().getLastCharacters (4000);
        for (const auto& files : { vst2s, vst3s })
            for (const auto& file : files)
                EXPECT_TRUE (listed.contains (file)) << file << "\nrows:" << seen << "\nthe worker's log:\n"
                                                     << log;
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

    /** Waits until the module's plug-in plays and shows its editor: its own, embedded, or the generic one. */
    void waitForEditor (int32_t id, bool own)
    {
        SCOPED_TRACE (id);
        ASSERT_TRUE (pumpUntil ([&] { return hosted (id)->isInstancePublished(); }, loadBoundMs))
            << hosted (id)->getStatusText();
        EXPECT_EQ (hosted (id)->getPublishedInstance()->hasEditor(), own);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto* overlay = canvas().getHostEditor (id);
                auto* made = overlay != nullptr ? overlay->getEditor() : nullptr;
                return made != nullptr
                       && (own ? made->getSurface() != nullptr && made->getSurface()->isNativeWindowShowing()
                               : made->isGeneric());
            },
            loadBoundMs));
    }

    hostNative::Surface& surface (int32_t id)
    {
        return *canvas().getHostEditor (id)->getEditor()->getSurface();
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

    /** Moves the view and waits until the native window of `id` is back from its still image. */
    void moveView (float panX, float panY, float zoom, int32_t id)
    {
        processor->getDocument().setView (panX, panY, zoom, true);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                auto& s = surface (id);
                return s.getPreviewState() == hostNative::NavigationSurface::noPreview
                       && s.isNativeWindowShowing();
            }));
        // The window repaints what the move uncovered; callers compare the screen with it.
        ASSERT_TRUE (screenSettles (editor->getScreenBounds()));
    }

    /** The share of `shot`'s pixels, sampled every other in each direction, that are not the editor window's
        backdrop, and how many colours they have: a plug-in's drawing has many, a blank window or the
        backdrop one. */
    static std::pair<float, int> ownDrawing (const juce::Image& shot)
    {
        const juce::Colour backdrop { 0xff14191f };
        std::set<juce::uint32> colours;
        int other = 0, all = 0;
        for (int y = 0; y < shot.getHeight(); y += 2)
            for (int x = 0; x < shot.getWidth(); x += 2, ++all)
            {
                const auto c = shot.getPixelAt (x, y);
                other += isNear (c, backdrop, 6) ? 0 : 1;
                if (colours.size() < 64)
                    colours.insert (c.getARGB());
            }
        return { all > 0 ? (float) other / (float) all : 0.0f, (int) colours.size() };
    }

    /** Waits until the module's VST2 editor shows what the plug-in draws: its window inside the editor's
        window, both at the screen's default depth and visual (the standalone program's; the test's window,
        not opaque, has a 32-bit one), and its pixels, where they show in the module,
        the plug-in's own rather than the backdrop. */
    void expectPluginDraws (int32_t id, const juce::String& name)
    {
        SCOPED_TRACE (name);
        const auto program = defaultVisual();
        PluginWindow inside;
        std::pair<float, int> drawing;
        const auto drawn = pumpUntil (
            [&]
            {
                auto& s = surface (id);
                inside = findPluginWindow (s.getEditorWindow());
                const auto area = inside.visibleScreenBounds.getIntersection (s.getScreenBounds());
                if (! inside.exists || ! inside.viewable || area.getWidth() < 16 || area.getHeight() < 16)
                    return false;
                drawing = ownDrawing (grab (area, name));
                return drawing.first > 0.3f && drawing.second >= 8;
            },
            loadBoundMs);
        ASSERT_TRUE (inside.exists) << "the plug-in's window is inside the editor's";
        EXPECT_EQ (inside.parentDepth, program.first) << "the editor's window has the screen's depth";
        EXPECT_EQ (inside.parentVisual, program.second) << "and its visual";
        EXPECT_EQ (inside.depth, program.first) << "the plug-in's window too";
        EXPECT_TRUE (drawn) << "the plug-in draws: " << drawing.first << " of its pixels off the backdrop, "
                            << drawing.second << " colours";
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

    /** The pitch of a periodic sound from its autocorrelation, its mean taken out: the best lag of 1 to 20
        ms, refined by a parabola. A plucked string's offset and strong overtones would mislead a spectral
        peak. */
    static double periodicPitch (const std::vector<float>& signal)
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
        const auto best =
            (size_t) (std::max_element (r.begin() + minLag, r.begin() + maxLag + 1) - r.begin());
        const double a = r[best - 1], b = r[best], c = r[best + 1];
        return rate / ((double) best + 0.5 * (a - c) / (a - 2.0 * b + c));
    }

    /** `area` of the screen with the native windows in it. */
    static juce::Image grab (juce::Rectangle<int> area, const juce::String& name)
    {
        return juce::ImageFileFormat::loadFrom (captureScreen (area, name));
    }

    std::unique_ptr<OnDesktop> shown;
};

/** The bundle folder of a VST3 from the path of its binary inside it. */
inline juce::String vst3BundleOf (const char* binary)
{
    return juce::File (binary)
        .getParentDirectory()
        .getParentDirectory()
        .getParentDirectory()
        .getFullPathName();
}
} // namespace nodewharf::test
