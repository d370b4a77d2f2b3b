#include "../document/PatchTestHelpers.h"
#include "canvas/SettledNativeEditor.h"
#include "editor/NodewharfAudioProcessorEditor.h"
#include "hosting/HostNativeSurface.h"
#include "kit/painting/EditorPalette.h"
#include "standalone/ChoiceDevices.h"
#include "standalone/NoOutputDeviceNotice.h"
#include "standalone/StandaloneSettingsComponent.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

using nodewharf::test::ChoiceDeviceType;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
namespace palette = nodewharf::ui::palette;

namespace
{
/** The notice shown as on a machine without a sound card: a machine with one opens it at the first start, so
    a device that cannot open stands for none. */
void showNoticeOfABusyCard (nodewharf::test::OpenWindow& w, torvel::NoOutputDeviceNotice*& notice)
{
    auto& devices = w.window->getPluginHolder()->deviceManager;
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Busy cards", "The device is busy."));
    if (torvel::NoOutputDeviceNotice::hasOpenOutput (devices))
        devices.setCurrentAudioDeviceType ("Busy cards", true);
    notice = dynamic_cast<torvel::NoOutputDeviceNotice*> (
        nodewharf::test::findComponentById (*w.window, "noOutputDeviceNotice"));
    ASSERT_NE (notice, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return notice->isShowing() && ! notice->getBounds().isEmpty(); }, 5000))
        << "no notice";
}
} // namespace

// A device that does not open leaves the program silent: the window says so, its button leads to the
// settings, and a device that opens takes the notice away.
TEST (NoOutputDeviceNotice, SaysWhyNothingSoundsAndLeadsToTheSettings)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    nodewharf::test::OpenWindow w;
    auto& devices = w.window->getPluginHolder()->deviceManager;
    // On a machine without a sound card no type has a device; the settings still name one.
    EXPECT_TRUE (devices.getCurrentAudioDeviceType().isNotEmpty());

    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Busy cards", "The device is busy."));
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Test cards"));
    devices.setCurrentAudioDeviceType ("Busy cards", true);
    ASSERT_EQ (devices.getCurrentAudioDevice(), nullptr);

    auto* notice = dynamic_cast<torvel::NoOutputDeviceNotice*> (
        nodewharf::test::findComponentById (*w.window, "noOutputDeviceNotice"));
    ASSERT_NE (notice, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return notice->isShowing(); })) << "no notice";
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
    const auto content = w.window->getContentComponent()->getScreenBounds();
    EXPECT_TRUE (content.contains (notice->getScreenBounds())) << notice->getScreenBounds().toString();
    EXPECT_GT (notice->getWidth(), 300);
    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-no-output-device");

    auto& button = notice->getSettingsButton();
    ASSERT_TRUE (nodewharf::test::pointAt (button));
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (pumpUntil (
        [] { return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()); }))
        << "the button opened no dialog";
    auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    EXPECT_EQ (dialog->getName(), "Audio/MIDI Settings");
    auto* settings = dynamic_cast<torvel::StandaloneSettingsComponent*> (dialog->getContentComponent());
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (settings->getDeviceSelector().getDeviceTypeBox(), nullptr);
    EXPECT_EQ (settings->getDeviceSelector().getDeviceTypeBox()->getText(), "Busy cards");

    // A type whose default device opens, chosen in the dialog: the notice goes.
    settings->getDeviceSelector().getDeviceTypeBox()->setText ("Test cards", juce::sendNotificationSync);
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return ! notice->isVisible(); })) << "the notice stayed";
    juce::Component::SafePointer<juce::Component> closed (dialog);
    dialog->exitModalState (0);
    EXPECT_TRUE (pumpUntil ([&closed] { return closed == nullptr || ! closed->isShowing(); }))
        << "the dialog stayed";

    // A device closed without a word is noticed too.
    devices.closeAudioDevice();
    EXPECT_TRUE (pumpUntil ([&] { return notice->isShowing(); })) << "no notice after the device closed";
}

// The card lies over the canvas, and so over a plug-in's editor there: a VST2 editor's window of its own keeps
// clear of it.
TEST (NoOutputDeviceNotice, ShowsOverAPluginsEditor)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    nodewharf::test::TestPluginScope plugins;
    nodewharf::test::TestPluginSpec spec;
    spec.formatName = "VST";
    spec.editorWidth = 1200;
    spec.editorHeight = 800;
    const auto vst2 = plugins.list ("Wide Editor", spec);
    nodewharf::test::OpenWindow w;
    auto* notice = dynamic_cast<torvel::NoOutputDeviceNotice*> (
        nodewharf::test::findComponentById (*w.window, "noOutputDeviceNotice"));
    ASSERT_NE (notice, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return notice->isShowing(); }, 5000)) << "no notice";

    // A Host module whose editor covers the canvas, the notice's corner too.
    auto* processor = dynamic_cast<nodewharf::NodewharfAudioProcessor*> (w.window->getAudioProcessor());
    ASSERT_NE (processor, nullptr);
    processor->prepareToPlay (48000.0, 256); // as an open device would
    nodewharf::Patch patch;
    auto& host = nodewharf::addModule (patch, nodewharf::kind::host, 1);
    host.x = host.y = 0.0f;
    host.hostWidth = 1600.0f;
    host.hostHeight = 1200.0f;
    host.hostedPlugin = std::make_shared<nodewharf::HostedPlugin> (vst2);
    nodewharf::DocumentState state;
    state.patch = std::move (patch);
    state.zoom = 1.0f;
    processor->getDocument().replaceState (state, true);
    auto* product = dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (processor->getActiveEditor());
    ASSERT_NE (product, nullptr);
    auto& canvas = product->getWindow()->getCanvas();
    ASSERT_TRUE (pumpUntil ([&] { return nodewharf::test::settledSurface (canvas, 1) != nullptr; }));
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*notice)));
    auto& s = *nodewharf::test::settledSurface (canvas, 1);
    const auto overlap =
        s.getLocalArea (notice, notice->getLocalBounds()).getIntersection (s.getLocalBounds());
    ASSERT_EQ (overlap, s.getLocalArea (notice, notice->getLocalBounds()))
        << "the editor lies under the whole card";
    EXPECT_FALSE (s.getVisibleRegion().intersects (overlap)) << "the card is cut out of the window's shape";

    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-notice-over-editor");
    const auto shown = juce::ImageFileFormat::loadFrom (
        nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*notice), "standalone-notice-probe"));
    const auto drawn =
        w.window->createComponentSnapshot (w.window->getLocalArea (notice, notice->getLocalBounds()), false);
    EXPECT_LT (nodewharf::test::shareChanged (shown, drawn), 0.02f) << "the screen shows the card";
}

// The notice covers no module of a patch fitted while it shows: the first start's view and the Fit button's
// leave its band free, as they leave the keyboard bar.
TEST (NoOutputDeviceNotice, AFittedViewKeepsItsModulesClearOfTheNotice)
{
    nodewharf::test::OpenWindow w;
    torvel::NoOutputDeviceNotice* notice = nullptr;
    ASSERT_NO_FATAL_FAILURE (showNoticeOfABusyCard (w, notice));

    auto* processor = dynamic_cast<nodewharf::NodewharfAudioProcessor*> (w.window->getAudioProcessor());
    auto* editor = dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (processor->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    auto& canvas = editor->getWindow()->getCanvas();
    const auto settled = [&]
    {
        return ! processor->isZoomToFitPending()
               && canvas.getView() == nodewharf::ViewTransform::of (processor->getDocument().copyState());
    };
    const auto expectClear = [&] (const char* view)
    {
        SCOPED_TRACE (view);
        ASSERT_TRUE (pumpUntil (settled)) << "the view did not settle";
        const auto card = notice->getScreenBounds().toFloat();
        const auto modules = canvas.getState().patch.modules;
        ASSERT_FALSE (modules.empty());
        for (const auto& module : modules)
        {
            const auto onScreen = canvas.localAreaToGlobal (canvas.moduleScreenBounds (module.id));
            EXPECT_FALSE (onScreen.intersects (card))
                << "module " << module.id << " at " << onScreen.toString() << " under " << card.toString();
        }
    };
    expectClear ("the first start's");
    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-no-output-device-first-view");

    // Panned under the card, then fitted again.
    const auto view = canvas.getView();
    processor->getDocument().setView (view.panX, view.panY + 200.0f, view.zoom, true);
    ASSERT_TRUE (pumpUntil ([&] { return canvas.getView() != view; }));
    const auto panned = canvas.getView();
    auto* fit = dynamic_cast<juce::Button*> (nodewharf::test::findComponentById (*w.window, "workspaceFit"));
    ASSERT_NE (fit, nullptr);
    fit->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return canvas.getView() != panned; })) << "the Fit button did nothing";
    expectClear ("the Fit button's");
}

// The card lies in the window's layers right above the canvas: the settings panel's last rows, scrolled to
// the end, lie over it and take a click; the status line shows above its band; a module added from the picker
// in the band or from a browser tile on the fitted patch lands clear of it.
TEST (NoOutputDeviceNotice, LiesUnderThePanelsAndKeepsTheStatusLineAndNewModulesClear)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    nodewharf::test::OpenWindow w;
    torvel::NoOutputDeviceNotice* notice = nullptr;
    ASSERT_NO_FATAL_FAILURE (showNoticeOfABusyCard (w, notice));
    ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));

    auto* processor = dynamic_cast<nodewharf::NodewharfAudioProcessor*> (w.window->getAudioProcessor());
    auto* editor = dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (processor->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    auto& window = *editor->getWindow();
    auto& canvas = window.getCanvas();
    ASSERT_TRUE (pumpUntil ([&] { return ! processor->isZoomToFitPending(); }));
    const auto card = [&] { return notice->getScreenBounds().toFloat(); };
    const auto band = [&]
    {
        return canvas.localAreaToGlobal (
            canvas.getLocalBounds().withTop (canvas.getHeight() - canvas.getReservedBottom()).toFloat());
    };
    ASSERT_TRUE (band().contains (card())) << "the canvas keeps no band for " << card().toString();
    const auto added = [&] (size_t count)
    { return pumpUntil ([&] { return canvas.getState().patch.modules.size() == count; }); };
    const auto expectClear = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        const auto& module = canvas.getState().patch.modules.back();
        const auto onScreen = canvas.localAreaToGlobal (canvas.moduleScreenBounds (module.id));
        EXPECT_FALSE (onScreen.intersects (band())) << onScreen.toString() << " in " << band().toString();
        EXPECT_TRUE (canvas.getScreenBounds().toFloat().contains (onScreen)) << onScreen.toString();
    };
    auto count = canvas.getState().patch.modules.size();

    // The picker opened by a double click in the band, left of the card.
    const auto inBand = canvas.getLocalPoint (nullptr, notice->getScreenBounds().getCentre())
                        - juce::Point<int> (notice->getWidth() / 2 + 60, 0);
    ASSERT_TRUE (canvas.isEmptyBackgroundAt (inBand.toFloat()));
    ASSERT_TRUE (nodewharf::test::moveTo (nodewharf::test::drawnBounds (canvas).getPosition() + inBand));
    ASSERT_TRUE (nodewharf::test::click (2));
    juce::TextEditor* search = nullptr;
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            search = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
            return search != nullptr && search->findParentComponentOfClass<juce::CallOutBox>() != nullptr;
        }))
        << "the picker's search has no focus";
    ASSERT_TRUE (nodewharf::test::xdotool ({ "type", "--delay", "30", "vca" }));
    // The search lists its results on a message of the editor's.
    auto* picker = search->findParentComponentOfClass<nodewharf::ModuleBrowser>();
    ASSERT_NE (picker, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return picker->getHighlightedModuleId() == "vca"; })) << search->getText();
    ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "Return" }));
    ASSERT_TRUE (added (++count)) << "the picker added nothing";
    expectClear ("from the picker");

    // A browser tile's double click: the centre of the view is taken, the nearest free place is not the band.
    nodewharf::ModuleBrowser* browser = nodewharf::test::findPart<nodewharf::ModuleBrowser> (window);
    ASSERT_NE (browser, nullptr);
    nodewharf::ModuleBrowser::Tile* noise = nullptr;
    for (auto* tile : browser->getTiles())
        if (tile->getDescriptor().id == "noise")
            noise = tile;
    ASSERT_NE (noise, nullptr);
    ASSERT_TRUE (nodewharf::test::pointAt (*noise));
    ASSERT_TRUE (nodewharf::test::click (2));
    ASSERT_TRUE (added (++count)) << "the tile added nothing";
    expectClear ("from a tile");

    // Everything selected from the keys: the status line says so above the card.
    ASSERT_TRUE (nodewharf::test::xdotool ({ "key", "ctrl+a" }));
    const auto& line = window.getCanvasStatusLine();
    ASSERT_TRUE (pumpUntil ([&] { return line.isShowing() && line.getText().contains ("selected"); }))
        << "no status line";
    EXPECT_FALSE (line.getScreenBounds().intersects (notice->getScreenBounds()))
        << line.getScreenBounds().toString() << " under " << notice->getScreenBounds().toString();
    EXPECT_TRUE (canvas.getScreenBounds().contains (line.getScreenBounds()));
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*w.window)));
    nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*w.window),
                                    "standalone-notice-status-line");

    // The settings panel over the card, scrolled to its end by the wheel.
    auto* settings = nodewharf::test::findComponentById (window, "moreButton");
    ASSERT_NE (settings, nullptr);
    ASSERT_TRUE (nodewharf::test::pointAt (*settings));
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (pumpUntil ([&] { return window.getSettingsPanel() != nullptr; })) << "no settings panel";
    auto& panel = *window.getSettingsPanel();
    auto& viewport = panel.getViewport();
    ASSERT_TRUE (nodewharf::test::pointAt (viewport));
    const auto atEnd = [&]
    {
        auto* list = viewport.getViewedComponent();
        return list != nullptr && viewport.getViewPositionY() + viewport.getViewHeight() >= list->getHeight();
    };
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            nodewharf::test::xdotool ({ "click", "5" });
            return atEnd();
        }))
        << "the panel did not scroll to its end";
    auto* fullScreen = panel.findRow ("Full Screen (F11)");
    auto* about = panel.findRow ("About");
    ASSERT_NE (fullScreen, nullptr);
    ASSERT_NE (about, nullptr);
    for (auto* row : { fullScreen, about })
    {
        SCOPED_TRACE (row->getName());
        EXPECT_TRUE (notice->getScreenBounds().intersects (row->getScreenBounds()))
            << "the card no longer lies under the row: the check shows nothing";
        EXPECT_TRUE (nodewharf::test::isOnTop (*row)) << "the card takes the row's clicks";
    }
    // The panel and its dim lie over the card: nowhere does the screen show its button's bright gold.
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*w.window)));
    nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*w.window),
                                    "standalone-notice-under-settings");
    const auto shown = juce::ImageFileFormat::loadFrom (
        nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*notice), "standalone-notice-probe"));
    ASSERT_TRUE (shown.isValid());
    const auto gold = nodewharf::test::countPixels (
        shown, shown.getBounds(),
        [] (juce::Colour c) { return nodewharf::test::isNear (c, palette::accent, 24); });
    EXPECT_EQ (gold, 0) << "the card shows over the settings panel";

    ASSERT_TRUE (nodewharf::test::pointAt (*about));
    ASSERT_TRUE (nodewharf::test::click());
    auto* aboutWindow = nodewharf::test::findPart<torvel::AboutWindow> (window);
    ASSERT_NE (aboutWindow, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return aboutWindow->isShowing(); })) << "the click on About did nothing";
}
