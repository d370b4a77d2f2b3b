#include "../../document/PatchTestHelpers.h"
#include "canvas/editing/HostPanelSlot.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "editor/WindowFixture.h"
#include "hosting/HostedPlugin.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/PluginListPanel.h"
#include "support/TestPluginFormat.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
class HostPanelWindowTest : public nodewharf::test::WindowFixture
{
protected:
    PatchCanvas& canvas() { return window().getCanvas(); }
    ModuleRecord hostModule() { return *findModuleById (processor->getDocument().copyState().patch, hostId); }

    void clickAt (juce::Point<int> screen) { ASSERT_TRUE (nodewharf::test::clickAt (screen)); }

    /** The library tab, the first of the three along the Host face's bottom, on screen. */
    juce::Point<int> libraryTab()
    {
        const auto m = hostModule();
        const auto local = modulePointToCanvas ({ 40.0f, getModuleSize (m).height - 122.0f }, m);
        return canvas().localPointToGlobal (canvas().canvasToScreen (local)).roundToInt();
    }

    static constexpr int32_t hostId = 1;
};
} // namespace

TEST_F (HostPanelWindowTest, TheLibraryTabOpensTheLibraryAndAChoiceLoadsThePluginIntoTheModule)
{
    nodewharf::test::TestPluginScope plugins;
    const auto reverb = plugins.list ("Room Reverb");
    open();
    Patch patch;
    auto& host = addModule (patch, kind::host, hostId);
    host.x = host.y = 64.0f;
    DocumentState state;
    state.patch = std::move (patch);
    state.panX = state.panY = 0.0f;
    state.zoom = 0.8f;
    processor->getDocument().replaceState (state, true);
    nodewharf::test::OnDesktop shown (*editor);
    pumpMessages (100);

    clickAt (libraryTab());
    auto* panel = findById (*editor, "hostPluginBrowser");
    ASSERT_NE (panel, nullptr);
    auto& browser = dynamic_cast<HostBrowser&> (*panel);
    EXPECT_EQ (browser.getParentComponent(), editor.get());
    EXPECT_EQ (browser.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (browser.isShowing());
    ASSERT_TRUE (
        nodewharf::test::pumpUntil ([&] { return ! browser.getPluginList().getVisibleRows().empty(); }));
    EXPECT_EQ (browser.getPluginList().getVisibleRows().front().name, reverb.name);
    pumpMessages (200);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-plugin-library").existsAsFile());

    browser.getPluginList().loadRow (0);
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return hostModule().hostedPlugin != nullptr; }));
    EXPECT_EQ (hostModule().hostedPlugin->getDescription().name, reverb.name);
    EXPECT_FALSE (browser.isVisible());
    pumpMessages (300);
    EXPECT_TRUE (
        nodewharf::test::captureScreen (editor->getScreenBounds(), "host-plugin-loaded").existsAsFile());

    // The library opened again is the same one; its close button hides it.
    clickAt (libraryTab());
    EXPECT_EQ (findById (*editor, "hostPluginBrowser"), &browser);
    EXPECT_TRUE (browser.isShowing());
    clickAt (browser.getCloseButton().getScreenBounds().getCentre());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (hostModule().hostedPlugin->getDescription().name, reverb.name);
}
