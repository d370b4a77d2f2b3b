/*
 * Opens the editor of each CLAP bundle inside an X11 window that the test owns, and judges it by
 * the pixels that window shows. The test follows a host's order: create the editor, ask its size,
 * make a window of that size, set it as parent, show, resize, hide, destroy. The editor paints
 * while the host's loop runs, so each look at the window pumps that loop and waits for a picture
 * that has stopped changing.
 */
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
        // Null means the display named by the DISPLAY variable. If it cannot be opened, `display`
        // stays null, which the test checks before using the window and the destructor checks
        // before freeing it.
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, 0);
        XMapWindow (display, window);
        // Waits until the server has carried out the requests. The plug-in uses another connection
        // and might otherwise be given a window that does not exist yet.
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        // The window goes before the connection it was made through.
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
                // Takes the pixel as 0xRRGGBB, the layout of a usual 24-bit visual: 0x336699
                // becomes red 51, green 102 and blue 153.
                const auto pixel = XGetPixel (shot, x, y);
                image.setPixelAt (x, y,
                                  juce::Colour ((juce::uint8) ((pixel >> 16) & 0xFF),
                                                (juce::uint8) ((pixel >> 8) & 0xFF),
                                                (juce::uint8) (pixel & 0xFF)));
            }
        // Frees the pixel data along with the structure; the colours were copied into `image`
        // above.
        XDestroyImage (shot);
        return image;
    }

    Display* display = nullptr;
    Window window = 0;
};

// Looks at every second pixel in both directions, a quarter of the area, which is enough to tell a
// drawn editor from a bare window.
size_t colourCount (const juce::Image& image, juce::Rectangle<int> area)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return colours.size();
}

// An invalid image equals nothing, not even another invalid one, so a failed capture never counts
// as settled.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Runs the host's loop until the editor drew `area` of the window in more than `fewest` colours (the bare
    window is black throughout) and two captures in a row agree: what the window then shows. */
testing::AssertionResult drawnAndSettled (ClapTestHost& host, const HostWindow& window, uint32_t width,
                                          uint32_t height, juce::Rectangle<int> area, size_t fewest,
                                          juce::Image& shot)
{
    // Invalid at first, so at least two captures are needed before the picture can count as
    // settled.
    juce::Image last;
    size_t colours = 0;
    if (host.pumpUntil (
            [&]
            {
                host.pumpPending();
                shot = window.capture (width, height);
                colours = colourCount (shot, area);
                const auto settled = colours > fewest && sameImage (shot, last);
                // Shares the pixels instead of copying them, which works because each capture
                // makes a new image.
                last = shot;
                return settled;
            }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << colours << " colours in " << area.toString() << (colours > fewest ? ", still changing" : "");
}

// The parameter is the path of a bundle, so one test binary covers both editions.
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
    // The editor gets its parent before it is shown, as it supports embedding and no floating
    // window.
    ASSERT_TRUE (gui->set_parent (plugin, &parent));
    ASSERT_TRUE (gui->show (plugin));

    const auto name = juce::String (host.descriptor()->name);
    juce::Image shot;
    EXPECT_TRUE (drawnAndSettled (host, window, width, height, { (int) width, (int) height }, 20, shot))
        << "the editor painted into the host's window";
    ASSERT_TRUE (saveScreenshot (shot, "clap-" + name));

    if (gui->can_resize (plugin))
    {
        auto wider = width + 120, taller = height + 80;
        // The plug-in may change both values to a size it accepts, so the window and the editor
        // are given the adjusted ones.
        ASSERT_TRUE (gui->adjust_size (plugin, &wider, &taller));
        // The window grows first; otherwise it would cut off the strip that is examined next.
        window.resize (wider, taller);
        ASSERT_TRUE (gui->set_size (plugin, wider, taller));
        // The strip the window gained shows the editor once it took the size.
        EXPECT_TRUE (drawnAndSettled (host, window, wider, taller,
                                      { (int) width, 0, (int) (wider - width), (int) taller }, 1, shot));
        uint32_t shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE (gui->get_size (plugin, &shownWidth, &shownHeight));
        EXPECT_EQ (shownWidth, wider);
        EXPECT_EQ (shownHeight, taller);
        // Lets the editor's timers run, so that a resize request sent late would be in the list by
        // the time it is checked.
        EXPECT_TRUE (host.timerRoundsPass());
        EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked back";
        EXPECT_TRUE (saveScreenshot (shot, "clap-" + name + "-resized"));
    }

    EXPECT_TRUE (gui->hide (plugin));
    gui->destroy (plugin);
    // Runs the loop once more after the editor is gone, so that a callback it left behind would
    // act now, before the log is checked.
    EXPECT_TRUE (host.timerRoundsPass());
    EXPECT_TRUE (host.logged.empty());
    host.destroyPlugin();
}

INSTANTIATE_TEST_SUITE_P (Bundles, ClapEditorWindow,
                          ::testing::Values (NODEWHARF_CLAP_INSTRUMENT_BUNDLE, NODEWHARF_CLAP_EFFECT_BUNDLE));
} // namespace nodewharf::test
