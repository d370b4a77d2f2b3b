/*
 * Checks how the canvas offers plugins to host modules: which module a choice ends up in, and
 * which browser panel the library tab opens. loadHosts fills the rig's document with two hosts.
 * The choice tests then take a callback from the canvas's host panels, change the document or
 * destroy the canvas, and only afterwards call it, as a slow user would. The panel tests press the
 * tab at its place on the canvas and look at the panel that comes up.
 */
#include "canvas/editing/HostPanelSlot.h"
#include "hosting/HostedPlugin.h"
#include "hosting/panels/HostBrowser.h"

#include "CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
class HostPanelSlotTest : public test::CanvasEditingRig
{
protected:
    // Spaces the hosts by id, so that a press on one cannot meet the other's origin: id 7 goes to
    // x 100 and id 8 to 100 + 500 * 1 = 600.
    void loadHosts()
    {
        Patch patch;
        for (const int32_t id : { host, otherHost })
        {
            auto& m = addModule (patch, kind::host, id);
            m.x = 100.0f + 500.0f * (float) (id - host);
            m.y = 100.0f;
        }
        load (patch);
    }
    // Counts by really undoing, so the document is back at its oldest reachable state afterwards
    // and later checks see that state. The count stops at 10, which keeps a broken undo from
    // looping forever.
    int undoSteps()
    {
        int steps = 0;
        for (; document.canUndo() && steps < 10; ++steps)
            document.undo();
        return steps;
    }
    /** A press on the module's library tab, the first of the three along its bottom. */
    void pressLibrary (int32_t id)
    {
        const auto m = module (id);
        const auto size = getModuleSize (m);
        // The tab is located from the module's bottom edge, so the press follows the height that
        // getModuleSize reports.
        click (canvas->canvasToScreen (modulePointToCanvas ({ 30.0f, size.height - 122.0f }, m)));
    }

    static constexpr int32_t host = 7, otherHost = 8;
    test::TestPluginScope plugins;
    juce::PluginDescription reverb = plugins.list ("Room Reverb");
};

TEST_F (HostPanelSlotTest, AChoiceAttachesThePluginOnlyToTheModuleItWasOpenedFor)
{
    struct Case
    {
        const char* what;
        std::function<void (PatchDocument&)> meanwhile;
        bool attached;
    };
    for (const auto& c :
         {
             Case { "the module is still there", {}, true },
             Case { "the module was removed", [] (PatchDocument& d) { d.removeModules ({ host }, false); },
                    false },
             Case { "the module was replaced",
                    [] (PatchDocument& d) {
                        // The id stays and only the token changes, which stands for another module
                        // under the same id. A choice that compared ids alone would attach to it.
                        d.edit ([] (DocumentState& s) { ++findModuleById (s.patch, host)->instanceToken; }, 0,
                                0);
                    },
                    false },
         })
    {
        SCOPED_TRACE (c.what);
        loadHosts();
        const auto choose = canvas->getHostPanels().choiceFor (host, module (host).instanceToken);
        // The first case has an empty function, and calling that would throw.
        if (c.meanwhile)
            c.meanwhile (document);
        // Copied after the edit made meanwhile, so the comparison below shows only what the choice
        // did.
        const auto before = document.copyState();
        choose (reverb);
        const auto after = document.copyState();
        const auto* chosen = findModuleById (after.patch, host);
        if (! c.attached)
        {
            // The module is gone in the removal case but still there in the replaced one, where
            // its plugin must be unchanged.
            if (chosen != nullptr)
            {
                EXPECT_EQ (chosen->hostedPlugin, findModuleById (before.patch, host)->hostedPlugin);
            }
            EXPECT_EQ (after.patch.modules.size(), before.patch.modules.size());
            // Only the edit made meanwhile.
            EXPECT_EQ (undoSteps(), 1);
            continue;
        }
        ASSERT_NE (chosen, nullptr);
        ASSERT_NE (chosen->hostedPlugin, nullptr);
        EXPECT_EQ (chosen->hostedPlugin->getDescription().name, reverb.name);
        EXPECT_EQ (findModuleById (canvas->getState().patch, host)->hostedPlugin, chosen->hostedPlugin);
        EXPECT_EQ (findModuleById (document.copyState().patch, otherHost)->hostedPlugin, nullptr);
        EXPECT_EQ (undoSteps(), 1);
        // undoSteps has just undone the attachment, so the host must be empty again.
        EXPECT_EQ (findModuleById (document.copyState().patch, host)->hostedPlugin, nullptr);
    }
}

TEST_F (HostPanelSlotTest, AChoiceAfterTheCanvasWentDoesNothing)
{
    loadHosts();
    const auto choose = canvas->getHostPanels().choiceFor (host, module (host).instanceToken);
    // The callback outlives the canvas that made it and must notice that before it touches
    // anything.
    canvas.reset();
    choose (reverb);
    EXPECT_EQ (module (host).hostedPlugin, nullptr);
    EXPECT_FALSE (document.canUndo());
}

TEST_F (HostPanelSlotTest, TheLibraryTabOpensOneBrowserPerModuleAndShowsItAgain)
{
    loadHosts();
    pressLibrary (host);
    auto* first = canvas->getHostPanels().getPanel();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), "hostPluginBrowser");
    EXPECT_EQ (first->getParentComponent(), canvas.get());
    EXPECT_EQ (first->getBounds(), canvas->getLocalBounds());
    EXPECT_TRUE (first->isVisible());

    first->closePanel();
    pressLibrary (host);
    EXPECT_EQ (canvas->getHostPanels().getPanel(), first);
    EXPECT_TRUE (first->isVisible());

    pressLibrary (otherHost);
    // Only the address of the first browser is compared here. The count below shows that it no
    // longer is a child of the canvas once the second one opens.
    const auto* second = canvas->getHostPanels().getPanel();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    int browsers = 0;
    for (auto* child : canvas->getChildren())
        browsers += child->getName() == "hostPluginBrowser" ? 1 : 0;
    EXPECT_EQ (browsers, 1);
}

TEST_F (HostPanelSlotTest, ABypassedHostOffersNoLibrary)
{
    loadHosts();
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, host)->bypassed = true; }, 0, 0);
    // Lets the canvas take over the bypass before the press, which lands where it opens a browser
    // for an active host.
    test::pumpMessages();
    pressLibrary (host);
    EXPECT_EQ (canvas->getHostPanels().getPanel(), nullptr);
}
} // namespace
} // namespace nodewharf
