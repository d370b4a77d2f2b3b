#include "editor/WindowFixture.h"
#include "editor/model/TopBarLayout.h"
#include "support/PixelProbes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

using namespace nodewharf;
using nodewharf::test::isNear;
using nodewharf::test::pumpMessages;

namespace
{
const juce::Colour topBar { 0xFF242428 };
const juce::Colour background { 0xFF15191F };
const juce::Colour browserFill { 0xFF1D232B };
const juce::Colour whiteKey { 0xFFE2E1DE };
/** The panel body of the default patch's module under the canvas probes. */
const juce::Colour module { 0xFF333441 };

struct Probe
{
    const char* area;
    /** In window units. */
    juce::Point<int> at;
    juce::Colour colour;
};

/** Checks that each probe, scaled into the editor's pixels, shows its area's colour. */
void expectAreas (const juce::Image& image, double scale, std::initializer_list<Probe> probes)
{
    for (const auto& probe : probes)
    {
        SCOPED_TRACE (probe.area);
        const auto x = juce::roundToInt (probe.at.x * scale), y = juce::roundToInt (probe.at.y * scale);
        const auto pixel = image.getPixelAt (x, y);
        EXPECT_TRUE (isNear (pixel, probe.colour, 3))
            << pixel.toDisplayString (true) << " at " << x << ", " << y;
    }
}

using EditorScreenshots = nodewharf::test::WindowFixture;
} // namespace

TEST_F (EditorScreenshots, EachAreaSitsWhereTheLayoutPutsIt)
{
    struct Case
    {
        const char* name;
        double scale;
        int flags;
        std::initializer_list<Probe> probes;
    };
    const auto defaultFlags = EditorPort::moduleBrowserVisible | EditorPort::radarEnabled;
    const auto everything = defaultFlags | EditorPort::keyboardVisible | EditorPort::macroPanelVisible;
    const Case cases[] = {
        { "editor-base-size",
          1.0,
          defaultFlags,
          { { "top bar", { 300, 30 }, topBar },
            { "module browser", { 4, 300 }, browserFill },
            { "canvas", { 700, 520 }, module },
            { "bottom gutter", { 800, 749 }, juce::Colours::black } } },
        { "editor-smallest-scale",
          0.65,
          defaultFlags,
          { { "top bar", { 300, 30 }, topBar },
            { "module browser", { 4, 300 }, browserFill },
            { "canvas", { 700, 520 }, module } } },
        { "editor-keyboard-and-macros",
          1.0,
          everything,
          { { "top bar", { 300, 30 }, topBar },
            { "module browser", { 4, 300 }, browserFill },
            { "canvas", { 700, 520 }, module },
            { "macro panel header", { 1175, 50 }, browserFill },
            { "tab strip well", { 1196, 612 }, background },
            { "performance bar's keyboard", { 600, 700 }, whiteKey },
            { "window outline", { 1, 400 }, juce::Colours::black } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.reset();
        processor->setWindowScale (c.scale);
        processor->setUiFlag (~0, false);
        processor->setUiFlag (c.flags, true);
        open();
        nodewharf::test::OnDesktop shown (*editor);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_TRUE (nodewharf::test::saveScreenshot (image, c.name));
        expectAreas (image, c.scale, c.probes);
    }
}

#ifdef NODEWHARF_VST3_BINARY
TEST (HostedEditorScreenshot, TheInstrumentVst3OpensItsEditorInAHost)
{
    // A label style chosen before, so that the first-run prompt does not cover the editor.
    {
        torvel::GlobalSettings settings;
        settings.setString ("PatchLabels", "descriptive"); // saved at once
    }
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const auto bundle =
        juce::File (NODEWHARF_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* format : formats.getFormats())
        if (format->getName() == "VST3")
            format->findAllTypesForFile (found, bundle.getFullPathName());
    ASSERT_EQ (found.size(), 1);

    juce::String error;
    auto instance = formats.createPluginInstance (*found[0], 48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;
    std::unique_ptr<juce::AudioProcessorEditor> hosted (instance->createEditor());
    ASSERT_NE (hosted, nullptr);
    EXPECT_EQ (hosted->getWidth(), 1320);
    EXPECT_EQ (hosted->getHeight(), 750);

    {
        nodewharf::test::OnDesktop shown (*hosted, { 0, 0 });
        pumpMessages (1500);
        const auto file = nodewharf::test::captureScreen (hosted->getScreenBounds(), "vst3-editor-in-host");
        ASSERT_TRUE (file.existsAsFile());
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid());
        expectAreas (image, 1.0, { { "top bar", { 300, 30 }, topBar }, { "canvas", { 700, 520 }, module } });
    }
    hosted.reset();
    instance.reset();
    pumpMessages();
}
#endif

TEST_F (EditorScreenshots, TheTopBarPlacesEachPartAtEveryWidth)
{
    const juce::Colour boxFill { 0xff1f2020 };
    const struct
    {
        const char* name;
        int width;
        bool standalone;
    } cases[] = {
        { "top-bar-plugin-1320", 1320, false },    { "top-bar-plugin-1600", 1600, false },
        { "top-bar-plugin-1000", 1000, false },    { "top-bar-standalone-1320", 1320, true },
        { "top-bar-standalone-1600", 1600, true }, { "top-bar-standalone-1000", 1000, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.reset();
        std::optional<nodewharf::test::AsStandalone> standalone;
        if (c.standalone)
            standalone.emplace();
        processor->setWindowScale (1.0);
        open();
        // A history both ways, so Undo and Redo show enabled.
        auto& document = processor->getDocument();
        document.setVoices (2);
        document.setVoices (3);
        document.undo();
        nodewharf::test::OnDesktop shown (*editor);
        window().setSize (c.width, ui::standaloneBaseHeight);
        pumpMessages (30);
        const auto image = window().createComponentSnapshot ({ 0, 0, c.width, ui::topBarHeight }, true, 1.0f);
        EXPECT_TRUE (nodewharf::test::saveScreenshot (image, c.name));

        const auto layout = ui::layoutTopBar (c.width, c.standalone);
        const auto centre = layout[ui::centreBoxItem], right = layout[ui::rightBoxItem];
        expectAreas (image, 1.0,
                     { { "centre box between Prev and Next", { centre.getX() + 10, 22 }, boxFill },
                       { "right box left of Undo", { right.getX() + 3, 22 }, boxFill },
                       { "voices box", { layout[ui::voicesBoxItem].getRight() - 4, 30 }, boxFill },
                       { "transport box", { layout[ui::transportBoxItem].getRight() - 3, 22 }, boxFill },
                       { "top bar", { layout[ui::rightBoxItem].getX() - 4, 40 }, topBar } });
        if (c.standalone)
            expectAreas (image, 1.0,
                         { { "tempo box", { layout[ui::tempoBoxItem].getX() + 3, 22 }, boxFill } });

        // Every image button draws its motif inside its own bounds.
        for (auto item : { ui::prevPresetItem, ui::nextPresetItem, ui::savePresetItem, ui::deletePresetItem,
                           ui::randomizeItem, ui::undoItem, ui::redoItem, ui::notificationsItem,
                           ui::settingsItem, ui::bypassItem })
        {
            const auto lit = nodewharf::test::countPixels (
                image, layout[item], [] (juce::Colour p) { return p.getBrightness() > 0.3f; });
            EXPECT_GT (lit, 12) << "item " << item;
        }
        EXPECT_EQ (findById (window(), "standaloneTempo") != nullptr, c.standalone);
    }
}
