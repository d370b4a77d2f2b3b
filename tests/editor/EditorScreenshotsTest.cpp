/*
 * Renders the editor in several sizes and modes and probes single pixels for the colour of the
 * area that should be there. Most images are component snapshots of an editor opened by the
 * fixture; the hosted tests load the built VST3 as a host would and capture the real screen. Those
 * compile only if the build defines the path of the binary. Settings that shape the window are
 * made before it opens, and an editor leaves the desktop before it is destroyed.
 */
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
// Expected fills, compared by expectAreas with a small tolerance.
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
        // At scale 0.65 the canvas probe (700, 520) is read at (455, 338).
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
        // Each row's list is written directly in the array's initialiser, which keeps its elements
        // alive as long as the array. A list assigned later would refer to elements already gone.
        std::initializer_list<Probe> probes;
    };
    const auto defaultFlags = EditorPort::moduleBrowserVisible | EditorPort::radarEnabled;
    const auto everything = defaultFlags | EditorPort::keyboardVisible | EditorPort::macroPanelVisible;
    // The base size is 1320 by 750, so the gutter probe at 749 reads the bottom row. The last case
    // shows every optional area at once.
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
        // The processor outlives the editor, so the old editor goes first and the new one opens
        // with the settings made here.
        editor.reset();
        processor->setWindowScale (c.scale);
        // Clears all flags before setting the case's own, or the areas shown by an earlier case
        // would remain.
        processor->setUiFlag (~0, false);
        processor->setUiFlag (c.flags, true);
        open();
        nodewharf::test::OnDesktop shown (*editor);
        // The local bounds already include the window scale, which is why the probes are
        // multiplied by it.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_TRUE (nodewharf::test::saveScreenshot (image, c.name));
        expectAreas (image, c.scale, c.probes);
    }
}

#ifdef NODEWHARF_VST3_BINARY
namespace
{
/** The plug-in of the VST3 `binary` as a host loads it, with a label style chosen before, so that the
    first-run prompt does not cover its editor. */
std::unique_ptr<juce::AudioPluginInstance> hostVst3 (const juce::File& binary)
{
    {
        torvel::GlobalSettings settings;
        settings.setString ("PatchLabels", "descriptive"); // saved at once
    }
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    // A VST3 binary lies in Contents and an architecture folder inside its bundle, so the bundle
    // is three levels up. The scan takes the bundle, not the binary.
    const auto bundle = binary.getParentDirectory().getParentDirectory().getParentDirectory();
    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* format : formats.getFormats())
        if (format->getName() == "VST3")
            format->findAllTypesForFile (found, bundle.getFullPathName());
    // Expectations with an early return, because the ASSERT macros need a void function. A caller
    // has to check for null.
    EXPECT_EQ (found.size(), 1);
    if (found.size() != 1)
        return {};
    juce::String error;
    auto instance = formats.createPluginInstance (*found[0], 48000.0, 256, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

/** The product name's corner of a hosted editor's top bar, as the screen shows it. */
juce::Image captureNameCorner (juce::AudioProcessorEditor& hosted, const juce::String& name)
{
    const auto file = nodewharf::test::captureScreen (hosted.getScreenBounds(), name);
    const auto image = juce::ImageFileFormat::loadFrom (file);
    // Limited to the top bar's left 300 pixels. An unreadable capture gives an invalid image,
    // which the caller must test for.
    return image.isValid() ? image.getClippedImage ({ 0, 0, 300, ui::topBarHeight }) : juce::Image();
}
} // namespace

TEST (HostedEditorScreenshot, TheInstrumentVst3OpensItsEditorInAHost)
{
    auto instance = hostVst3 (juce::File (NODEWHARF_VST3_BINARY));
    ASSERT_NE (instance, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> hosted (instance->createEditor());
    ASSERT_NE (hosted, nullptr);
    // At this size one window unit is one pixel, which is why the probes below use a scale of 1.
    EXPECT_EQ (hosted->getWidth(), 1320);
    EXPECT_EQ (hosted->getHeight(), 750);

    {
        nodewharf::test::OnDesktop shown (*hosted, { 0, 0 });
        // The capture reads the real screen, so the window must be in place and have stopped
        // changing before it is taken.
        ASSERT_TRUE (nodewharf::test::placedAsDrawn (*hosted));
        ASSERT_TRUE (nodewharf::test::screenSettles (hosted->getScreenBounds()));
        const auto file = nodewharf::test::captureScreen (hosted->getScreenBounds(), "vst3-editor-in-host");
        ASSERT_TRUE (file.existsAsFile());
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid());
        expectAreas (image, 1.0, { { "top bar", { 300, 30 }, topBar }, { "canvas", { 700, 520 }, module } });
    }
    // The editor belongs to the instance and has to go first. The messages still queued are then
    // handled before the test ends.
    hosted.reset();
    instance.reset();
    pumpMessages();
}

#ifdef NODEWHARF_FX_VST3_BINARY
// The effect edition writes "FX" after the product name. Its pixels are those the effect edition's corner has
// and the instrument's lacks; they must all lie right of the name's last pixel.
TEST (HostedEditorScreenshot, TheEffectEditionsSuffixFollowsTheProductName)
{
    // The bar's own fill has a brightness of 40 / 255 = 0.16, so it counts as unlit and only the
    // drawn lettering passes.
    const auto lit = [] (juce::Colour p) { return p.getBrightness() > 0.3f; };
    // Right of the logo, left of the preset group at the narrowest width.
    constexpr int nameFrom = 45;
    for (const auto width : { 1000, 1320, 1600 })
    {
        SCOPED_TRACE (width);
        // Index 0 is the instrument and index 1 the effect edition, captured one after the other
        // at the same width so that their pixels can be compared.
        juce::Image corners[2];
        const char* const editions[] = { NODEWHARF_VST3_BINARY, NODEWHARF_FX_VST3_BINARY };
        for (int e = 0; e < 2; ++e)
        {
            auto instance = hostVst3 (juce::File (editions[e]));
            ASSERT_NE (instance, nullptr);
            std::unique_ptr<juce::AudioProcessorEditor> hosted (instance->createEditor());
            ASSERT_NE (hosted, nullptr);
            {
                nodewharf::test::OnDesktop shown (*hosted, { 0, 0 });
                hosted->setSize (width, hosted->getHeight());
                // Checks that the editor accepted the width. The wait below is for the window
                // system, which applies the new size later.
                ASSERT_EQ (hosted->getWidth(), width);
                ASSERT_TRUE (nodewharf::test::pumpUntil (
                    [&] { return nodewharf::test::shownBounds (*hosted).getWidth() == width; }))
                    << "the server shows the window " << nodewharf::test::shownBounds (*hosted).toString();
                ASSERT_TRUE (nodewharf::test::screenSettles (hosted->getScreenBounds()));
                // Each capture gets its own name, for example vst3-fx-top-bar-1000.
                corners[e] = captureNameCorner (*hosted, juce::String (e == 0 ? "vst3" : "vst3-fx")
                                                             + "-top-bar-" + juce::String (width));
            }
            hosted.reset();
            instance.reset();
            pumpMessages();
        }
        const auto& name = corners[0];
        const auto& withSuffix = corners[1];
        ASSERT_TRUE (name.isValid() && withSuffix.isValid());

        int nameRight = -1, suffixLeft = -1, suffixRight = -1;
        // Columns form the outer loop, so the first differing pixel found is the suffix's leftmost
        // and the last lit one is the rightmost. With rows outside, the plain assignments would no
        // longer give the extremes.
        for (int x = nameFrom; x < name.getWidth(); ++x)
            for (int y = 0; y < name.getHeight(); ++y)
            {
                if (lit (name.getPixelAt (x, y)))
                    nameRight = x;
                // Lit in the effect edition alone, which removes the letters that both editions
                // draw in the same place.
                if (lit (withSuffix.getPixelAt (x, y)) && ! lit (name.getPixelAt (x, y)))
                {
                    suffixLeft = suffixLeft < 0 ? x : suffixLeft;
                    suffixRight = x;
                }
            }
        // Guards the comparisons below: with no name found, nameRight stays -1 and nearly any
        // suffix would pass.
        ASSERT_GT (nameRight, nameFrom) << "no product name drawn";
        ASSERT_GE (suffixLeft, 0) << "no suffix drawn";
        // At least one unlit column must separate them: a name ending at 120 needs a suffix from
        // 122 on.
        EXPECT_GT (suffixLeft, nameRight + 1) << "the suffix touches or covers the name";
        // Two capitals of about two thirds of the name's height, not a stray pixel.
        EXPECT_GT (suffixRight - suffixLeft, 10);
    }
}
#endif
#endif

TEST_F (EditorScreenshots, TheTopBarPlacesEachPartAtEveryWidth)
{
    // Differs from topBar by only 1, 1 and 5 in red, green and blue, so a wider tolerance in
    // expectAreas could let one pass for the other.
    const juce::Colour boxFill { 0xFF232323 };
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
        // Made only for the standalone cases and before the editor opens, so that the window is
        // built in that mode. It lasts until the end of the iteration.
        std::optional<nodewharf::test::AsStandalone> standalone;
        if (c.standalone)
            standalone.emplace();
        processor->setWindowScale (1.0);
        open();
        // A history both ways, so Undo and Redo show enabled.
        auto& document = processor->getDocument();
        document.setVoices (2);
        document.setVoices (3);
        // Two changes and one undo leave one step in each direction.
        document.undo();
        nodewharf::test::OnDesktop shown (*editor);
        // Resized after opening, so the layout has to follow a change of width and not just the
        // initial one.
        window().setSize (c.width, ui::standaloneBaseHeight);
        // The window takes the document's history at a later message.
        const auto enabled = [this] (const char* title)
        {
            for (auto* child : window().getChildren())
                if (child->getTitle() == title)
                    return child->isEnabled();
            return false;
        };
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return enabled ("Undo") && enabled ("Redo"); }))
            << "Undo and Redo never showed enabled";
        // Drawn at a scale of 1 whatever the display uses, so the layout's coordinates are pixel
        // positions in the image.
        const auto image = window().createComponentSnapshot ({ 0, 0, c.width, ui::topBarHeight }, true, 1.0f);
        EXPECT_TRUE (nodewharf::test::saveScreenshot (image, c.name));

        // The expected places come from the layout function, so this checks that the drawing
        // agrees with it at each width. The probes sit a few pixels inside an edge, and the last
        // one 4 pixels outside the right box, where the bar itself must show.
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
            // Counts bright pixels within the button's rectangle; a blank button, or one drawn
            // elsewhere, stays at or below 12.
            const auto lit = nodewharf::test::countPixels (
                image, layout[item], [] (juce::Colour p) { return p.getBrightness() > 0.3f; });
            EXPECT_GT (lit, 12) << "item " << item;
        }
        // The tempo control must exist in standalone mode and be absent in the plug-in.
        EXPECT_EQ (findById (window(), "standaloneTempo") != nullptr, c.standalone);
    }
}
