#include "editor/NodewharfAudioProcessorEditor.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace
{
/** The virtual display's monitor at `width` x `height` while this exists, as on a smaller screen: JUCE's
    displays and the window manager's work area follow it (the server's screen keeps its size). */
class SmallerMonitor
{
public:
    SmallerMonitor (int width, int height)
    {
        if (display == nullptr)
            return;
        root = DefaultRootWindow (display);
        resources = XRRGetScreenResources (display, root);
        if (resources == nullptr || resources->ncrtc < 1 || resources->noutput < 1)
            return;
        crtc = resources->crtcs[0];
        output = resources->outputs[0];
        if (auto* info = XRRGetCrtcInfo (display, resources, crtc))
        {
            before = info->mode;
            XRRFreeCrtcInfo (info);
        }
        for (int i = 0; i < resources->nmode; ++i)
            if ((int) resources->modes[i].width == width && (int) resources->modes[i].height == height)
                mode = resources->modes[i].id;
        if (mode == None)
        {
            auto name = juce::String (width) + "x" + juce::String (height);
            XRRModeInfo info {};
            info.width = (unsigned int) width;
            info.height = (unsigned int) height;
            info.hTotal = info.width;
            info.vTotal = info.height;
            info.dotClock = 60ul * info.hTotal * info.vTotal;
            info.name = name.getCharPointer().getAddress();
            info.nameLength = (unsigned int) name.getNumBytesAsUTF8();
            mode = created = XRRCreateMode (display, root, &info);
            XRRAddOutputMode (display, output, mode);
        }
        set = before != None && setMode (mode);
        if (set)
            followed = waitForJuce ({ width, height });
    }

    ~SmallerMonitor()
    {
        if (set)
            setMode (before);
        if (created != None)
        {
            XRRDeleteOutputMode (display, output, created);
            XRRDestroyMode (display, created);
            XSync (display, False);
        }
        if (resources != nullptr)
            XRRFreeScreenResources (resources);
        if (display != nullptr)
            XCloseDisplay (display);
        waitForJuce (original);
    }

    /** The monitor has the size asked for, and JUCE's primary display says so. */
    bool ready() const noexcept { return set && followed; }

private:
    bool setMode (RRMode wanted)
    {
        const auto status =
            XRRSetCrtcConfig (display, resources, crtc, CurrentTime, 0, 0, wanted, RR_Rotate_0, &output, 1);
        XSync (display, False);
        return status == RRSetConfigSuccess;
    }

    static juce::Rectangle<int> primaryArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    }

    /** Once JUCE, reading the displays again, sees the primary one at `area`. JUCE reads them on Linux only
        when its scale changes (or the desktop's text scale does): the scale is set aside and back. */
    static bool waitForJuce (juce::Rectangle<int> area)
    {
        auto& desktop = juce::Desktop::getInstance();
        return nodewharf::test::pumpUntil (
            [&]
            {
                const auto scale = desktop.getGlobalScaleFactor();
                desktop.setGlobalScaleFactor (scale * 2.0f);
                desktop.setGlobalScaleFactor (scale);
                return primaryArea() == area;
            });
    }

    const juce::Rectangle<int> original = primaryArea();
    ::Display* const display = XOpenDisplay (nullptr);
    ::Window root = 0;
    XRRScreenResources* resources = nullptr;
    RRCrtc crtc = None;
    RROutput output = None;
    RRMode before = None, mode = None, created = None;
    bool set = false, followed = false;
};
} // namespace

// On a screen of the window's own first size, 1320 x 750, the program opens its window smaller, so that the
// whole frame, title bar included, lies on the screen: the title bar at its top and the window's own bottom
// edge at its bottom both show.
TEST (NativeFramePlacement, AWindowTooLargeForTheScreenIsMadeSmallerToShowItsWholeFrame)
{
    const SmallerMonitor monitor (1320, 750);
    ASSERT_TRUE (monitor.ready()) << "the virtual display's monitor did not change its size";
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    nodewharf::test::OpenWindow w;
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
    const auto frame = *w.window->getPeer()->getFrameSizeIfPresent();
    ASSERT_GT (frame.getTop(), 0);
    juce::Rectangle<int> shown, framed;
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [&]
        {
            shown = nodewharf::test::shownBounds (*w.window);
            framed = frame.addedTo (shown);
            return screen.contains (framed) && shown == w.window->getScreenBounds();
        }))
        << "the frame lies at " << framed.toString() << " on " << screen.toString();
    EXPECT_EQ (framed.getHeight(), screen.getHeight()) << "the window is smaller than it needs to be";
    auto* editor = w.window->getAudioProcessor()->getActiveEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getHeight(), shown.getHeight()) << "the editor does not fill the window";

    // The title bar, drawn by openbox over the black root window, and the editor's last rows with its resize
    // grip, as the editor draws them.
    ASSERT_TRUE (nodewharf::test::screenSettles (framed));
    const auto picture = juce::ImageFileFormat::loadFrom (
        nodewharf::test::captureScreen (framed, "standalone-window-on-a-small-screen"));
    ASSERT_TRUE (picture.isValid());
    const auto drawn =
        nodewharf::test::countPixels (picture, { 0, 0, framed.getWidth(), frame.getTop() },
                                      [] (juce::Colour c) { return c.getBrightness() > 0.05f; });
    EXPECT_GT (drawn, framed.getWidth() * frame.getTop() / 2) << "the screen shows no title bar";
    constexpr int lastRows = 40;
    const auto bottom =
        juce::Rectangle<int> (0, editor->getHeight() - lastRows, editor->getWidth(), lastRows);
    const auto shownBottom =
        picture.getClippedImage (bottom + (editor->getScreenPosition() - framed.getPosition()));
    EXPECT_LT (nodewharf::test::shareChanged (shownBottom, editor->createComponentSnapshot (bottom)), 0.02f)
        << "the screen does not show the window's bottom edge";
}
