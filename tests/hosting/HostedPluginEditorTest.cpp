/*
 * Opens editors of test plug-ins and checks how they are scaled into their area, how size changes
 * are reported and what closing them leaves behind. The fixture lists a plug-in, loads it for a
 * runtime and wraps the editor it creates, while the size callback counts into the fixture.
 * Editors are locals of a test, so they close before TearDown releases the plug-ins. The last test
 * works on the X error handler, one value shared by the whole process, and so reads it before and
 * after each editor and instance goes.
 */
#include "hosting/HostedPluginEditor.h"

#include "hosting/HostNativeSurface.h"
#include "hosting/HostedPlugin.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

// After JUCE: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>

namespace nodewharf
{
namespace
{
/** The handler that another maker's plug-in sets for the whole process. */
int pluginsErrorHandler (Display*, XErrorEvent*)
{
    return 0;
}

/** The process's X error handler now; Xlib tells it only in exchange for another. */
XErrorHandler currentErrorHandler()
{
    // The handler handed back by the first call is installed again at once; without the second
    // call the next reading would find pluginsErrorHandler.
    const auto current = XSetErrorHandler (pluginsErrorHandler);
    XSetErrorHandler (current);
    return current;
}

class HostedPluginEditorTest : public ::testing::Test
{
protected:
    // An editor size of 0 by 0 stands for a plug-in without an editor of its own. The counter in
    // the name keeps apart the plug-ins that one test lists.
    std::shared_ptr<HostedPlugin> loaded (int editorWidth, int editorHeight)
    {
        test::TestPluginSpec spec;
        spec.editorWidth = editorWidth;
        spec.editorHeight = editorHeight;
        spec.parameters = { { "mix", "Mix" } };
        auto plugin =
            std::make_shared<HostedPlugin> (plugins.list ("Effect " + juce::String (++pluginsMade), spec));
        EXPECT_TRUE (test::loadForRuntime (*plugin));
        hosted.push_back (plugin);
        return plugin;
    }

    std::unique_ptr<HostedPluginEditor> editorOf (HostedPlugin& plugin)
    {
        auto made = plugin.createEditorComponent ([this] { ++sizeReports; });
        auto* editor = dynamic_cast<HostedPluginEditor*> (made.get());
        // Ownership moves only after the cast succeeded; a component of another type stays in
        // `made` and is deleted there. Null therefore covers both no component and the wrong kind.
        if (editor != nullptr)
            made.release();
        return std::unique_ptr<HostedPluginEditor> (editor);
    }

    void TearDown() override
    {
        // Gives back the hold that loading took. The pump then runs what the release posted while
        // the scope still exists.
        for (auto& plugin : hosted)
            plugin->releaseFromRuntime();
        test::pumpMessages();
    }

    // Declared before `hosted`, so it is destroyed after the plug-ins that were listed in it.
    test::TestPluginScope plugins;
    std::vector<std::shared_ptr<HostedPlugin>> hosted;
    int pluginsMade = 0;
    int sizeReports = 0;
};

TEST_F (HostedPluginEditorTest, AnEditorIsFittedIntoItsAreaKeepingItsShape)
{
    auto plugin = loaded (400, 300);
    auto editor = editorOf (*plugin);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getSurface(), nullptr) << "the plug-in's own editor goes through the native surface";
    EXPECT_EQ (editor->getName(), "hostNativeEditor");
    EXPECT_EQ (sizeReports, 1);
    EXPECT_EQ (plugin->getEditorSize().width, 400);
    EXPECT_EQ (plugin->getEditorSize().height, 300);

    // The width allows 800 / 400 = 2 and the height 400 / 300 = 4/3; the smaller factor wins. 400
    // * 4/3 gives 533, and half of the 267 left over puts x at 133.
    editor->setBounds (0, 0, 800, 400);
    EXPECT_EQ (editor->getSurface()->getBounds(), juce::Rectangle<int> (133, 0, 533, 400)) << "factor 4/3";
    EXPECT_EQ (editor->getSurface()->getEditorSize(), juce::Point (400, 300));

    // Without an editor of its own, the generic one is scaled as a picture.
    auto plain = loaded (0, 0);
    auto generic = editorOf (*plain);
    ASSERT_NE (generic, nullptr);
    EXPECT_TRUE (generic->isGeneric());
    const auto natural = generic->getEditorSize();
    ASSERT_GT (natural.x, 0);
    // The factors are 2 and 3, so 2 is used. The picture is then two natural heights tall in an
    // area of three, which leaves half a height above it.
    generic->setBounds (0, 0, natural.x * 2, natural.y * 3);
    const auto area = generic->getEditorAreaInAncestor (*generic);
    EXPECT_EQ (area.getWidth(), natural.x * 2);
    EXPECT_NEAR (area.getY(), natural.y / 2, 1) << "centred vertically at factor 2";
}

TEST_F (HostedPluginEditorTest, APluginHasOneEditorAtATime)
{
    auto plugin = loaded (400, 300);
    auto first = editorOf (*plugin);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (editorOf (*plugin), nullptr) << "while the first is open";
    first.reset();
    // This editor is a temporary and closes again at the end of the statement.
    EXPECT_NE (editorOf (*plugin), nullptr) << "after it closed";

    auto unloaded = std::make_shared<HostedPlugin> (plugin->getDescription());
    EXPECT_EQ (editorOf (*unloaded), nullptr) << "no instance, no editor";
}

TEST_F (HostedPluginEditorTest, OnlyARealChangeOfTheEditorsSizeIsReported)
{
    auto plugin = loaded (400, 300);
    auto editor = editorOf (*plugin);
    ASSERT_NE (editor, nullptr);
    editor->setBounds (0, 0, 800, 400);
    auto* own = editor->getPluginEditor();
    ASSERT_EQ (sizeReports, 1);

    own->setSize (401, 300);
    EXPECT_EQ (sizeReports, 1) << "within a pixel";
    // 500 by 250 has the 2:1 shape of the area, so factor 1.6 fills it without a margin.
    own->setSize (500, 250);
    EXPECT_EQ (sizeReports, 2);
    EXPECT_EQ (plugin->getEditorSize().width, 500);
    EXPECT_EQ (plugin->getEditorSize().height, 250);
    EXPECT_EQ (editor->getSurface()->getBounds(), juce::Rectangle<int> (0, 0, 800, 400)) << "laid out again";
}

// A plug-in's library may be unloaded with its instance: an X error handler of its own must not outlive it.
TEST_F (HostedPluginEditorTest, TheProgramsXErrorHandlerIsBackWhenAPluginsEditorOrInstanceGoes)
{
    const auto program = currentErrorHandler();
    struct Case
    {
        const char* what;
        const char* format;
        bool inEditor;
    };
    for (const auto& [what, format, inEditor] :
         { Case { "a VST2 sets it as it is made", "VST", false },
           Case { "a VST3 sets it as it is made", "VST3", false },
           Case { "a VST3 sets it as its editor opens", "VST3", true } })
    {
        SCOPED_TRACE (what);
        test::TestPluginSpec spec;
        spec.formatName = format;
        spec.editorWidth = 400;
        spec.editorHeight = 300;
        (inEditor ? spec.onEditorCreated : spec.onCreated) = [] { XSetErrorHandler (pluginsErrorHandler); };
        // Not added to `hosted`: the reset below has to drop the last owner for the instance to go
        // within the loop.
        auto plugin =
            std::make_shared<HostedPlugin> (plugins.list ("Handler " + juce::String (++pluginsMade), spec));
        ASSERT_TRUE (test::loadForRuntime (*plugin));
        auto editor = editorOf (*plugin);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (currentErrorHandler(), &pluginsErrorHandler) << "the plug-in set its own";
        editor.reset();
        if (inEditor)
        {
            EXPECT_EQ (currentErrorHandler(), program) << "back when the editor went";
        }

        XSetErrorHandler (pluginsErrorHandler); // the plug-in sets it again while it lives
        plugin->releaseFromRuntime();
        plugin.reset();
        ASSERT_TRUE (test::pumpMessagesUntil ([&] { return plugins.lab().instances().empty(); }))
            << "the instance goes";
        EXPECT_EQ (currentErrorHandler(), program) << "back when the instance went";
    }
}
} // namespace
} // namespace nodewharf
