/*
 * Checks the preview pictures beside presets: the column widths that leave room for them, loading
 * on a worker, the cache, and the drawing of a patch. paintRow paints a row into an image and
 * reads one pixel, so a tile's state is told from its colour: emptyTile while a picture is awaited
 * or where there is none, the loader's solid colour once it is there. Tests that paint rows set
 * their own loader before the first paint, because painting is what requests a picture, and then
 * pump messages until isPreviewPending turns false. The last test calls renderPatchPreview without
 * a browser.
 */
#include "presets/NodewharfPresetBrowser.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/ModuleGeometry.h"
#include "presets/PatchPreview.h"
#include "presets/PresetBrowserRig.h"

using nodewharf::test::pumpMessagesUntil;
using Rig = nodewharf::test::PresetBrowserRig<nodewharf::ui::NodewharfPresetBrowser>;
using namespace nodewharf;
using namespace nodewharf::ui;

namespace
{
constexpr int rowHeight = 68;
const juce::Colour emptyTile { 0xff15191f };

/** Paints preset row `row` as the list would and answers the colour at the preview tile's middle. */
juce::Colour paintRow (Rig& rig, int row)
{
    juce::Image image (juce::Image::ARGB, 600, rowHeight, true);
    juce::Graphics g (image);
    rig.browser.paintPresetRow (g, row, image.getWidth(), image.getHeight(), false);
    // The tile's left edge is at x 31 and half its width is 30, so the pixel read is (61, 34).
    return image.getPixelAt (31 + 30, rowHeight / 2);
}

juce::Image solidPicture (juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, 120, 120, true);
    picture.clear (picture.getBounds(), colour);
    return picture;
}
} // namespace

TEST (NodewharfPresetBrowser, TheProductWidensItsPanelAndMakesRoomForThePreviews)
{
    ui::NodewharfPresetBrowser browser;
    EXPECT_EQ (browser.getPreferredPanelWidth(), 920);
    EXPECT_EQ (browser.getPresetList().getRowHeight(), rowHeight);
    EXPECT_EQ (browser.getColumnWidth (torvel::PresetBrowser::nameColumn), 252);
    EXPECT_EQ (browser.getColumnWidth (torvel::PresetBrowser::tagsColumn), 230);
    // A wider list gives Tags nothing more (it is at its preferred width) and Name the rest.
    browser.getPresetList().setSize (30 + 252 + 76 + 230 + 142 + 100, 300);
    // The list is now 830 wide, 100 more than the 730 its parts need, so Name grows from 252 to
    // 352.
    browser.fitColumns();
    EXPECT_EQ (browser.getColumnWidth (torvel::PresetBrowser::nameColumn), 352);
    EXPECT_EQ (browser.getColumnWidth (torvel::PresetBrowser::tagsColumn), 230);
}

TEST (NodewharfPresetBrowser, PreviewsRenderOffTheMessageThreadWhileTheListPaints)
{
    Rig rig;
    rig.tree.write ("Mine/One.qsp");
    rig.tree.write ("Mine/Two.qsp");
    rig.scan();
    rig.showBank ("Mine");

    juce::WaitableEvent release;
    // Starts as true so that the check for false below also proves that the loader ran; atomic
    // because the worker writes it and the test reads it.
    std::atomic<bool> ranOnMessageThread { true };
    rig.browser.setPreviewLoader (
        [&] (const juce::File&)
        {
            ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            release.wait (30000); // held until the test lets it go; the bound only ends a failing test
            return solidPicture (juce::Colours::red);
        });

    // The worker is held: painting goes on with empty tiles and asks for no second picture.
    EXPECT_EQ (paintRow (rig, 0), emptyTile);
    EXPECT_TRUE (rig.browser.isPreviewPending());
    // Rows 0 and 1 take turns, so neither the row being loaded nor the one still without a picture
    // may block the painting.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (paintRow (rig, i % 2), emptyTile);
    EXPECT_TRUE (rig.browser.getPreviewCachePaths().isEmpty());

    release.signal();
    ASSERT_TRUE (pumpMessagesUntil ([&rig] { return ! rig.browser.isPreviewPending(); }));
    EXPECT_FALSE (ranOnMessageThread);
    EXPECT_EQ (paintRow (rig, 0), juce::Colours::red);
}

TEST (NodewharfPresetBrowser, TheCacheKeeps128PicturesAndDropsTheLeastRecentlyPainted)
{
    Rig rig;
    constexpr int presets = 131;
    // Three digits with leading zeros make name order equal number order, so row 7 shows Preset
    // 007.
    for (int i = 0; i < presets; ++i)
        rig.tree.write ("Mine/Preset " + juce::String (i).paddedLeft ('0', 3) + ".qsp");
    rig.scan();
    rig.showBank ("Mine");
    int renders = 0;
    rig.browser.setPreviewLoader (
        [&renders] (const juce::File& file)
        {
            ++renders;
            // A preset that has no picture is remembered as such.
            return file.getFileName().contains ("007") ? juce::Image() : solidPicture (juce::Colours::blue);
        });
    // ASSERT_TRUE needs a function that returns void; when it fails it leaves this lambda and not
    // the test.
    const auto paintAndWait = [&rig] (int row)
    {
        paintRow (rig, row);
        ASSERT_TRUE (pumpMessagesUntil ([&rig] { return ! rig.browser.isPreviewPending(); }));
    };
    for (int row = 0; row < 128; ++row)
        paintAndWait (row);
    EXPECT_EQ (renders, 128);
    // Row 7 got a null image earlier. Painting it again must start no new load, and its tile stays
    // empty.
    paintRow (rig, 7);
    EXPECT_FALSE (rig.browser.isPreviewPending());
    EXPECT_EQ (paintRow (rig, 7), emptyTile);
    paintRow (rig, 0); // painted again: most recent
    // Three more pictures go into a full cache, so three must leave: 128 + 3 - 3 = 128.
    for (int row = 128; row < presets; ++row)
        paintAndWait (row);

    const auto cached = rig.browser.getPreviewCachePaths();
    EXPECT_EQ (cached.size(), 128);
    EXPECT_TRUE (cached[0].endsWith ("Preset 130.qsp"));
    // Rows 1, 2 and 3 were the least recently painted; 0 and 7 were painted again and stay.
    for (const auto* name : { "Preset 001.qsp", "Preset 002.qsp", "Preset 003.qsp" })
        EXPECT_FALSE (cached.joinIntoString ("|").contains (name)) << name;
    for (const auto* name : { "Preset 000.qsp", "Preset 007.qsp", "Preset 004.qsp" })
        EXPECT_TRUE (cached.joinIntoString ("|").contains (name)) << name;
    // One render for each of the 131 presets: the second paints of rows 0 and 7 were answered from
    // the cache.
    EXPECT_EQ (renders, presets);
}

TEST (PatchPreview, ModulesAreBlocksInTheirColourFittedIntoTheTile)
{
    Patch patch;
    EXPECT_FALSE (renderPatchPreview (patch, 60).isValid());

    ModuleRecord module;
    module.id = 1;
    module.kind = kind::oscillator;
    patch.modules.push_back (module);
    const auto size = getModuleRectangle (module);
    // Tells which axis the edge checks below probe, since the block reaches the margin along its
    // longer side alone.
    const auto wide = size.getWidth() >= size.getHeight();
    // The expected block colour lies a quarter of the way from the dark base to the module's
    // colour: for the bypassed grey, red goes from 29 to about 49.
    const auto fill = [] (juce::Colour colour)
    { return juce::Colour (0xff1d232b).interpolatedWith (colour, 0.25f); };

    struct Case
    {
        const char* what;
        bool bypassed;
        juce::Colour colour;
    };
    const Case cases[] = {
        { "in its kind's colour", false, juce::Colour (findModuleDescriptor (kind::oscillator)->colour) },
        { "bypassed", true, juce::Colour (0xff6e7884) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // push_back copied the module, so the change has to be made in the patch and not in
        // `module`.
        patch.modules[0].bypassed = c.bypassed;
        const auto image = renderPatchPreview (patch, 60);
        ASSERT_TRUE (image.isValid());
        // A side of 60 units gives 120 pixels, two for each unit. The margin of 5 units is thus 10
        // pixels wide: pixel 12 lies in the block, pixel 8 in the transparent margin.
        EXPECT_EQ (image.getWidth(), 120);
        EXPECT_EQ (image.getPixelAt (60, 60).toDisplayString (true), fill (c.colour).toDisplayString (true));
        // One module fills the square (5 units in from each edge) along its longer side.
        EXPECT_GT ((wide ? image.getPixelAt (12, 60) : image.getPixelAt (60, 12)).getAlpha(), 0);
        EXPECT_EQ ((wide ? image.getPixelAt (8, 60) : image.getPixelAt (60, 8)).getAlpha(), 0);
    }
}
