#include "plugin/clap/ClapTestHost.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

namespace nodewharf::test
{
using namespace clap;

namespace
{
/** A host window of our own on the virtual display, with its own connection as a host has. */
struct HostWindow
{
    HostWindow (uint32_t width, uint32_t height)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    void resize (uint32_t width, uint32_t height)
    {
        XResizeWindow (display, window, width, height);
        XSync (display, False);
    }

    /** What the window shows, the plug-in's child window included. */
    juce::Image capture (uint32_t width, uint32_t height) const
    {
        XSync (display, False);
        auto* shot = XGetImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (shot == nullptr)
            return {};
        juce::Image image (juce::Image::RGB, (int) width, (int) height, false);
        for (int y = 0; y < (int) height; ++y)
            for (int x = 0; x < (int) width; ++x)
            {
                const auto pixel = XGetPixel (shot, x, y);
                image.setPixelAt (x, y,
                                  juce::Colour ((juce::uint8) ((pixel >> 16) & 0xFF),
                                                (juce::uint8) ((pixel >> 8) & 0xFF),
                                                (juce::uint8) (pixel & 0xFF)));
            }
        XDestroyImage (shot);
        return image;
    }

    Display* display = nullptr;
    Window window = 0;
};

size_t colourCount (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return colours.size();
}

class ClapEditorWindow : public ::testing::TestWithParam<const char*>
{
};
} // namespace

TEST_P (ClapEditorWindow, OpensInTheHostsWindowResizesAndCloses)
{
    ClapTestHost host (GetParam());
    ASSERT_EQ (host.error(), "");
    ASSERT_NE (host.createPlugin(), nullptr);
    const auto* gui = host.extension<clap_plugin_gui> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    const auto* plugin = host.plugin();
    EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, true)) << "embedded only";
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    ASSERT_GT (width, 200u);
    ASSERT_GT (height, 200u);
    HostWindow window (width, height);
    ASSERT_NE (window.display, nullptr);
    clap_window parent { CLAP_WINDOW_API_X11, {} };
    parent.x11 = window.window;
    ASSERT_TRUE (gui->set_parent (plugin, &parent));
    ASSERT_TRUE (gui->show (plugin));
    host.pump (std::chrono::milliseconds (1500));

    const auto name = juce::String (host.descriptor()->name);
    const auto shot = window.capture (width, height);
    ASSERT_TRUE (saveScreenshot (shot, "clap-" + name));
    EXPECT_GT (colourCount (shot), 20u) << "the editor painted into the host's window";

    if (gui->can_resize (plugin))
    {
        auto wider = width + 120, taller = height + 80;
        ASSERT_TRUE (gui->adjust_size (plugin, &wider, &taller));
        window.resize (wider, taller);
        ASSERT_TRUE (gui->set_size (plugin, wider, taller));
        host.pump (std::chrono::milliseconds (500));
        uint32_t shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE (gui->get_size (plugin, &shownWidth, &shownHeight));
        EXPECT_EQ (shownWidth, wider);
        EXPECT_EQ (shownHeight, taller);
        EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked back";
        EXPECT_TRUE (saveScreenshot (window.capture (wider, taller), "clap-" + name + "-resized"));
    }

    EXPECT_TRUE (gui->hide (plugin));
    gui->destroy (plugin);
    host.pump (std::chrono::milliseconds (200));
    EXPECT_TRUE (host.logged.empty());
    host.destroyPlugin();
}

INSTANTIATE_TEST_SUITE_P (Bundles, ClapEditorWindow,
                          ::testing::Values (NODEWHARF_CLAP_INSTRUMENT_BUNDLE, NODEWHARF_CLAP_EFFECT_BUNDLE));
} // namespace nodewharf::test
