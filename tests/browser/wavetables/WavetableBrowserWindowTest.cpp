/*
 * Builds a WavetableBrowser over a temporary library folder and drives it the way a user would,
 * then checks both what the screen shows and what is left on disk. Tables are synthesised,
 * imported into the folder as library files and assigned to a module record that the browser is
 * attached to. Focus, layout and message boxes change at later messages, so the tests poll for
 * them instead of reading them straight after a call. The folder must be filled before the browser
 * is built or refreshed, since the rows and bank names come from it.
 */
#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBankDialog.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "document/DefaultPatches.h"
#include "support/PixelProbes.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::ui;
using nodewharf::test::pumpMessages;

namespace
{
// Sums sines at 1/h amplitude, adding partials from frame to frame so that the frames differ. With
// 8 frames and 12 harmonics, frame 0 holds 1 partial, frame 3 holds 1 + 36 / 7 = 6 and frame 7
// holds 13.
WavetablePtr harmonicTable (const juce::String& name, int frames, int harmonics)
{
    std::vector<float> samples ((size_t) frames * wavetableFrameSize);
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < wavetableFrameSize; ++i)
        {
            double value = 0.0;
            // The max keeps a table of one frame from dividing by zero; that frame then holds just
            // the fundamental.
            for (int h = 1; h <= 1 + (harmonics * frame) / std::max (1, frames - 1); ++h)
                value += std::sin (juce::MathConstants<double>::twoPi * h * i / wavetableFrameSize) / h;
            // The partial sums of sin(hx) / h stay below about 1.86, so half of that keeps every
            // sample within -1 to 1.
            samples[(size_t) (frame * wavetableFrameSize + i)] = (float) (0.5 * value);
        }
    return std::make_shared<const Wavetable> (name, std::move (samples));
}
} // namespace

TEST (WavetableBrowserWindowTest, TheBrowserShowsFactoryAndLibraryTablesOnScreen)
{
    // The name is used for a folder, which a plain file delete can't remove once it has contents.
    // That is why the test ends with a recursive delete.
    juce::TemporaryFile temporary ("wavetables");
    const auto root = temporary.getFile();
    const auto glass = harmonicTable ("Glass Bells", 8, 12);
    // An import returns an error text, so the empty string means it succeeded.
    ASSERT_EQ (importWavetableToLibrary (root, *glass), "");
    ASSERT_EQ (importWavetableToLibrary (root.getChildFile ("Pads"), *harmonicTable ("Wide Pad", 4, 6)), "");
    root.getChildFile ("Pads").createDirectory();

    juce::Component host;
    host.setSize (960, 600);
    WavetableBrowser browser (3, 9, root.getFullPathName());
    host.addAndMakeVisible (browser);
    EXPECT_EQ (browser.getBounds(), host.getLocalBounds());

    // The 3 and the token 9 repeat the browser's first two constructor arguments, so the record
    // stands for the module the browser was made for.
    auto module = makeModuleRecord (kind::wavetableOscillator, 3, {});
    module.instanceToken = 9;
    module.wavetable = glass;
    module.values[0] = 0.3f;
    browser.attachToModule (module);
    {
        // The braces limit how long the host is on the desktop: it comes down before the library
        // folder is deleted.
        nodewharf::test::OnDesktop shown (host);
        browser.present();
        EXPECT_TRUE (
            nodewharf::test::pumpUntil ([&] { return browser.getSearchField().hasKeyboardFocus (false); }))
            << "the search field never took the focus";

        // The module's library table is the selected row, drawn in the accent's tint once the server shows it.
        ASSERT_GE (browser.getWavetableList().getSelectedRow(), 0);
        EXPECT_EQ (browser.getNameForRow (browser.getWavetableList().getSelectedRow()), "Glass Bells");
        // The expected row colour lies 16 % of the way from the dark base colour to the accent.
        const auto tint = juce::Colour (0xFF1D232B).interpolatedWith (getBrowserAccentColour(), 0.16f);
        int tinted = -1, rowWidth = 0;
        nodewharf::test::pumpUntil (
            [&]
            {
                // The row position is relative to the list, so the list's own offset is added to
                // match the captured image. It is read again on each poll because the list may
                // still be scrolling or laying out.
                const auto row =
                    browser.getWavetableList()
                        .getRowPosition (browser.getWavetableList().getSelectedRow(), true)
                        .translated (browser.getWavetableList().getX(), browser.getWavetableList().getY());
                rowWidth = row.getWidth();
                const auto image = juce::ImageFileFormat::loadFrom (
                    nodewharf::test::captureScreen (host.getScreenBounds(), "wavetable-browser"));
                // Insetting the row by 4 leaves its edges out of the count. A missing screenshot
                // gives -1, which can't pass the comparison with the row width.
                tinted = image.isValid()
                             ? nodewharf::test::countPixels (image, row.reduced (4),
                                                             [tint] (juce::Colour c)
                                                             { return nodewharf::test::isNear (c, tint, 6); })
                             : -1;
                // More tinted pixels than the row is wide means more than a single line of colour:
                // a row 300 wide needs at least 301.
                return tinted > rowWidth;
            });
        EXPECT_GT (tinted, rowWidth) << "tinted pixels of the selected row (-1: no screenshot)";

        // The factory tables and the Pads bank are listed too.
        EXPECT_EQ (browser.getVisibleEntries().size(), 2u + (size_t) factoryWavetableCount);
        EXPECT_EQ (browser.getLibrary().bankNames[5], "Pads");

        browser.showBankDialog ("Wide Pad.wav", [] (const juce::File&) {});
        // The capture waits until the screen has stopped changing, otherwise the picture could
        // show a half-drawn dialog.
        EXPECT_TRUE (nodewharf::test::screenSettles (host.getScreenBounds()));
        EXPECT_TRUE (nodewharf::test::captureScreen (host.getScreenBounds(), "wavetable-browser-bank-dialog")
                         .existsAsFile());
        browser.getBankDialog()->close();

        // The host shrinks from 960 to 600 wide; the browser has to follow its parent and switch
        // layout without being resized directly.
        host.setSize (600, 640);
        EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return browser.getLayout().narrow; }))
            << "the browser kept its wide layout";
        EXPECT_TRUE (nodewharf::test::screenSettles (host.getScreenBounds()));
        EXPECT_TRUE (nodewharf::test::captureScreen (host.getScreenBounds(), "wavetable-browser-narrow")
                         .existsAsFile());
    }
    root.deleteRecursively();
}

namespace
{
/** The message box on screen: its title, after which it is answered with `result`. */
juce::String answerBox (int result)
{
    // A box opened by the code under test may appear only once pending messages have run.
    pumpMessages();
    auto* box =
        dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    // With no message box on screen the result is empty, so the caller's comparison with a title
    // fails rather than crashing here.
    if (box == nullptr)
        return {};
    // The title is copied out now because the box is deleted before this function returns.
    const auto text = box->getName();
    juce::Component::SafePointer<juce::Component> answered (box);
    box->exitModalState (result);
    // The answer's callback runs, and the box goes, at a later message.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&answered] { return answered == nullptr; }))
        << "the box stayed";
    return text;
}
} // namespace

// Covers two paths that end in a message box. Confirming a bank whose folder is gone must leave
// the dialog open without calling back, and a delete must touch the file only after a yes.
TEST (WavetableBrowserWindowTest, AVanishedBankIsReportedAndADeleteAsksFirst)
{
    juce::TemporaryFile temporary ("wavetables");
    const auto root = temporary.getFile();
    const auto wide = harmonicTable ("Wide Pad", 4, 6);
    ASSERT_EQ (importWavetableToLibrary (root.getChildFile ("Pads"), *wide), "");
    const auto wideFile = makeLibraryWavetableFile (root.getChildFile ("Pads"), *wide);

    juce::Component host;
    host.setSize (900, 560);
    WavetableBrowser browser (3, 9, root.getFullPathName());
    host.addAndMakeVisible (browser);
    auto module = makeModuleRecord (kind::wavetableOscillator, 3, {});
    module.instanceToken = 9;
    module.wavetable = wide;
    browser.attachToModule (module);
    nodewharf::test::OnDesktop shown (host);

    int chosen = 0;
    // The bank is looked up by name, so the test doesn't depend on how many names precede it.
    browser.selectBank (browser.getLibrary().bankNames.indexOf ("Pads"));
    browser.showBankDialog ("x.wav", [&chosen] (const juce::File&) { ++chosen; });
    // The folder disappears between opening the dialog and confirming, while the browser's bank
    // list still names it.
    root.getChildFile ("Pads").deleteRecursively();
    browser.getBankDialog()->confirm();
    EXPECT_EQ (answerBox (1), "Wavetable Bank");
    EXPECT_TRUE (browser.getBankDialog()->isVisible());
    EXPECT_EQ (chosen, 0);
    browser.getBankDialog()->close();

    // The bank is put back on disk first, then read again, then listed; the delete below needs the
    // table's row to be selected.
    ASSERT_EQ (importWavetableToLibrary (root.getChildFile ("Pads"), *wide), "");
    browser.refreshLibrary();
    browser.rebuildWavetableList();
    ASSERT_EQ (browser.getNameForRow (browser.getWavetableList().getSelectedRow()), "Wide Pad");
    // The refusal comes first because an accepted delete removes the file. Answer 0 must leave
    // both file and selection in place for the second round, where answer 1 deletes.
    for (const auto& [answer, kept] : { std::pair { 0, true }, std::pair { 1, false } })
    {
        browser.confirmDeleteSelected();
        EXPECT_EQ (answerBox (answer), "Delete Wavetable");
        EXPECT_EQ (wideFile.existsAsFile(), kept);
    }
    EXPECT_EQ (browser.getStatusText(), "Wavetable removed from the library.");
    root.deleteRecursively();
}
