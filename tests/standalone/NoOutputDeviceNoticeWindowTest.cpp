#include "../document/PatchTestHelpers.h"
#include "canvas/SettledNativeEditor.h"
#include "canvas/editing/WiringSuggestionCard.h"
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

/** A point of the canvas's own ground (its coordinates) that a click reaches, not a panel over it. */
std::optional<juce::Point<int>> emptyCanvasPoint (nodewharf::PatchCanvas& canvas)
{
    auto& top = *canvas.getTopLevelComponent();
    for (int y = canvas.getHeight() - 20; y > 20; y -= 20)
        for (int x = 20; x < canvas.getWidth() - 20; x += 20)
            if (const juce::Point<int> at { x, y };
                canvas.isEmptyBackgroundAt (at.toFloat())
                && top.getComponentAt (top.getLocalPoint (&canvas, at)) == &canvas)
                return at;
    return std::nullopt;
}

/** Whether the screen shows `part` as `painter` (the part itself by default, else an ancestor, for a part
    drawn over its ground) draws it, nothing over it, once the screen there settles. */
testing::AssertionResult showsAsDrawn (juce::Component& part, const juce::String& name,
                                       juce::Component* painter = nullptr)
{
    if (! part.isShowing() || part.getBounds().isEmpty())
        return testing::AssertionFailure() << "it does not show";
    auto& drawer = painter != nullptr ? *painter : part;
    auto& top = *part.getTopLevelComponent();
    // The part's area grown until it lies on whole pixels of the window: one scaled for the text size puts
    // it at fractions of a pixel, where a snapshot would round otherwise than the screen.
    auto area = drawer.getLocalArea (&part, part.getLocalBounds());
    const auto inWindow = [&] { return top.getLocalArea (&drawer, area.toFloat()); };
    const auto whole = [] (float v) { return std::abs (v - std::round (v)) < 0.01f; };
    for (int step = 0; step < 8 && ! (whole (inWindow().getX()) && whole (inWindow().getY())); ++step)
        area = area.withTrimmedLeft (whole (inWindow().getX()) ? 0 : -1)
                   .withTrimmedTop (whole (inWindow().getY()) ? 0 : -1);
    for (int step = 0; step < 8 && ! (whole (inWindow().getRight()) && whole (inWindow().getBottom()));
         ++step)
        area = area.withTrimmedRight (whole (inWindow().getRight()) ? 0 : -1)
                   .withTrimmedBottom (whole (inWindow().getBottom()) ? 0 : -1);
    const auto onScreen = inWindow().toNearestInt() + nodewharf::test::shownBounds (top).getPosition();
    if (auto settled = nodewharf::test::screenSettles (onScreen); ! settled)
        return settled;
    const auto shown = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (onScreen, name));
    const auto drawn =
        drawer.createComponentSnapshot (area, true, (float) onScreen.getWidth() / (float) area.getWidth());
    if (const auto changed = nodewharf::test::shareChanged (shown, drawn); changed >= 0.02f)
        return testing::AssertionFailure()
               << "the screen shows something else at " << changed * 100.0f << " % of its pixels";
    return testing::AssertionSuccess();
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

// The card lies in a band of its own under the canvas: a plug-in's editor that reaches past the canvas's
// bottom is cut off at its edge, and the screen shows the whole card.
TEST (NoOutputDeviceNotice, APluginsEditorEndsAtTheCanvasAboveTheCard)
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
    torvel::NoOutputDeviceNotice* notice = nullptr;
    ASSERT_NO_FATAL_FAILURE (showNoticeOfABusyCard (w, notice));

    // A Host module whose editor covers the canvas and reaches below it, under the card too.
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
    const auto card = s.getLocalArea (notice, notice->getLocalBounds());
    ASSERT_TRUE (s.getLocalBounds().contains (card)) << "the editor does not reach under the whole card";
    EXPECT_FALSE (s.getVisibleRegion().intersects (card)) << "the editor's window lies over the card";
    EXPECT_TRUE (
        s.getLocalArea (&canvas, canvas.getLocalBounds()).contains (s.getVisibleRegion().getBounds()))
        << s.getVisibleRegion().getBounds().toString();

    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-notice-under-editor");
    EXPECT_TRUE (showsAsDrawn (*notice, "standalone-notice-probe"));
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

// The card lies in the window's layers right above the canvas, in its band under it: the settings panel's
// last row, scrolled to the end, lies over it and takes a click, and the status line shows at the canvas's
// bottom, above the band.
TEST (NoOutputDeviceNotice, LiesUnderThePanelsAndInABandUnderTheCanvasAndItsStatusLine)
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
    const auto band = window.localAreaToGlobal (window.getCanvasCardBand());
    const auto above = canvas.getScreenBounds();
    EXPECT_TRUE (band.contains (notice->getScreenBounds())) << "the card lies outside its band";
    EXPECT_EQ (band,
               juce::Rectangle<int> (above.getX(), above.getBottom(), above.getWidth(), band.getHeight()))
        << "the band lies elsewhere than right under the canvas at " << above.toString();

    // Everything selected from the keys, the canvas clicked first: the status line says so above the card.
    const auto empty = emptyCanvasPoint (canvas);
    ASSERT_TRUE (empty.has_value()) << "the canvas shows no empty ground";
    ASSERT_TRUE (nodewharf::test::moveTo (nodewharf::test::drawnBounds (canvas).getPosition() + *empty));
    ASSERT_TRUE (nodewharf::test::click());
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
    const auto goldShown = [&] (const juce::String& name)
    {
        const auto shown = juce::ImageFileFormat::loadFrom (
            nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*notice), name));
        return nodewharf::test::countPixels (shown, shown.getBounds(),
                                             [] (juce::Colour c)
                                             { return nodewharf::test::isNear (c, palette::accent, 24); });
    };
    const auto& button = notice->getSettingsButton();
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*notice)));
    EXPECT_GT (goldShown ("standalone-notice-probe-before"), button.getWidth() * button.getHeight() / 2)
        << "the card's button shows no gold: its absence below would prove nothing";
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
    auto* about = panel.findRow ("About");
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (notice->getScreenBounds().intersects (about->getScreenBounds()))
        << "the card no longer lies under the last row: the check shows nothing";
    EXPECT_TRUE (nodewharf::test::isOnTop (*about)) << "the card takes the row's clicks";
    // The panel and its dim lie over the card: nowhere does the screen show its button's bright gold, which
    // it showed before the panel opened.
    ASSERT_TRUE (nodewharf::test::screenSettles (nodewharf::test::drawnBounds (*w.window)));
    nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*w.window),
                                    "standalone-notice-under-settings");
    EXPECT_EQ (goldShown ("standalone-notice-probe"), 0) << "the card shows over the settings panel";

    ASSERT_TRUE (nodewharf::test::pointAt (*about));
    ASSERT_TRUE (nodewharf::test::click());
    auto* aboutWindow = nodewharf::test::findPart<torvel::AboutWindow> (window);
    ASSERT_NE (aboutWindow, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return aboutWindow->isShowing(); })) << "the click on About did nothing";
}

namespace
{
/** An open window whose no-device card shows, and the product's parts in it. */
struct CardShown
{
    nodewharf::test::OpenWindow w;
    torvel::NoOutputDeviceNotice* notice = nullptr;
    nodewharf::NodewharfAudioProcessor* processor = nullptr;
    nodewharf::NodewharfPluginWindow* window = nullptr;

    void show()
    {
        ASSERT_NO_FATAL_FAILURE (showNoticeOfABusyCard (w, notice));
        ASSERT_TRUE (nodewharf::test::framedAsDrawn (*w.window));
        processor = dynamic_cast<nodewharf::NodewharfAudioProcessor*> (w.window->getAudioProcessor());
        auto* editor = dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (processor->getActiveEditor());
        ASSERT_NE (editor, nullptr);
        window = editor->getWindow();
        ASSERT_TRUE (pumpUntil ([this] { return ! processor->isZoomToFitPending(); }));
    }
    nodewharf::NodewharfAudioProcessorEditor& editor()
    {
        return *dynamic_cast<nodewharf::NodewharfAudioProcessorEditor*> (processor->getActiveEditor());
    }
    nodewharf::PatchCanvas& canvas() { return window->getCanvas(); }
    nodewharf::PatchDocument& document() { return processor->getDocument(); }
    size_t modules() { return document().copyState().patch.modules.size(); }
    /** Once the canvas shows the document's patch and view. */
    testing::AssertionResult settled() { return nodewharf::test::canvasShowsDocument (canvas(), document()); }
};

/** The card shows whole, as it draws itself, outside the canvas, and its band beside it shows the window's
    ground alone: nothing of the patch, which the canvas draws, lies under it. */
void expectHidesNothing (CardShown& s, const juce::String& name)
{
    auto& notice = *s.notice;
    ASSERT_TRUE (pumpUntil ([&] { return notice.isShowing() && ! notice.getBounds().isEmpty(); }))
        << "the card went";
    EXPECT_FALSE (s.canvas().getScreenBounds().intersects (notice.getScreenBounds()))
        << "the card lies over the canvas at " << s.canvas().getScreenBounds().toString();
    EXPECT_TRUE (showsAsDrawn (notice, name));
    auto beside = s.window->getCanvasCardBand();
    beside.setRight (s.window->getLocalArea (&notice, notice.getLocalBounds()).getX());
    const auto shown = juce::ImageFileFormat::loadFrom (nodewharf::test::captureScreen (
        beside + nodewharf::test::drawnBounds (*s.window).getPosition(), name + "-band"));
    ASSERT_TRUE (shown.isValid());
    EXPECT_EQ (nodewharf::test::countPixels (
                   shown, shown.getBounds(),
                   [] (juce::Colour c)
                   { return ! nodewharf::test::isNear (c, palette::sidePanelBackground, 6); }),
               0)
        << "something is drawn in the card's band";
}

/** Every module lies wholly in the canvas: none hangs out of it, under the card's band or elsewhere. */
void expectEveryModuleInTheCanvas (CardShown& s)
{
    auto& canvas = s.canvas();
    const auto shown = canvas.getLocalBounds().toFloat().expanded (1.0f);
    for (const auto& module : canvas.getState().patch.modules)
        EXPECT_TRUE (shown.contains (canvas.moduleScreenBounds (module.id)))
            << "module " << module.id << " at " << canvas.moduleScreenBounds (module.id).toString() << " in "
            << shown.toString();
}

/** The canvas's suggestion card shows whole with its close button, in the canvas, clear of the card. */
void expectSuggestionCardShown (CardShown& s, const juce::String& name)
{
    auto& card = s.canvas().getSuggestionCard();
    ASSERT_TRUE (pumpUntil ([&card] { return card.isShowing(); })) << "no suggestion card";
    EXPECT_TRUE (s.canvas().getScreenBounds().contains (card.getScreenBounds()))
        << card.getBounds().toString();
    EXPECT_FALSE (card.getScreenBounds().intersects (s.notice->getScreenBounds()));
    EXPECT_TRUE (nodewharf::test::isOnTop (card.dismissButton)) << "its close button is hidden";
    // The card is drawn over the canvas's ground: the screen shows what the canvas draws there.
    EXPECT_TRUE (showsAsDrawn (card, name, &s.canvas()));
}

/** Drags the browser's tile of `id` with the real pointer to `target` and lets go there. */
void dropTileAt (CardShown& s, const juce::String& id, juce::Point<int> target)
{
    auto* browser = nodewharf::test::findPart<nodewharf::ModuleBrowser> (*s.window);
    ASSERT_NE (browser, nullptr);
    nodewharf::ModuleBrowser::Tile* tile = nullptr;
    for (auto* each : browser->getTiles())
        if (each->getDescriptor().id == id)
            tile = each;
    ASSERT_NE (tile, nullptr);
    ASSERT_TRUE (nodewharf::test::pointAt (*tile));
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto moveAndWait = [&mouse] (juce::Point<int> to)
    {
        ASSERT_TRUE (nodewharf::test::moveTo (to));
        ASSERT_TRUE (pumpUntil ([&] { return mouse.getScreenPosition().roundToInt() == to; }));
    };
    const auto start = nodewharf::test::drawnBounds (*tile).getCentre();
    auto& desktop = juce::Desktop::getInstance();
    const auto windows = desktop.getNumComponents();
    ASSERT_TRUE (nodewharf::test::xdotool ({ "mousedown", "1" }));
    ASSERT_TRUE (pumpUntil ([&mouse] { return mouse.isDragging(); })) << "JUCE saw no press";
    for (const auto step : { 3, 8, 40 })
        ASSERT_NO_FATAL_FAILURE (moveAndWait (start + juce::Point<int> (step, 0)));
    ASSERT_TRUE (pumpUntil ([&] { return s.window->isDragAndDropActive(); })) << "the drag never started";
    for (const auto share : { 0.5f, 0.9f, 1.0f })
        ASSERT_NO_FATAL_FAILURE (moveAndWait (start + ((target - start).toFloat() * share).roundToInt()));
    ASSERT_TRUE (nodewharf::test::xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (pumpUntil ([&] { return ! s.window->isDragAndDropActive(); })) << "the drag goes on";
    // The module's picture, dropped where nothing takes it, slides back to the tile in a window of its own.
    ASSERT_TRUE (pumpUntil ([&] { return desktop.getNumComponents() == windows; })) << "the picture stays";
    // Where the picture slid, the virtual display under openbox is left unpainted, and JUCE hears of no
    // exposure there: the window draws itself again before it is looked at.
    s.w.window->repaint();
}

const juce::KeyPress copyKey ('c', juce::ModifierKeys::ctrlModifier, 0),
    pasteKey ('v', juce::ModifierKeys::ctrlModifier, 0);
} // namespace

// Whatever puts a module or a card of the canvas at the bottom right, the no-device card hides none of it:
// it lies in a band of its own under the canvas. Each case at the window's first size of 1320 x 750 unless
// it says otherwise.
TEST (NoOutputDeviceNotice, HidesNothingOfThePatchWhereverItsModulesAndCardsGo)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started) << "openbox is missing: scripts/install-deps.sh installs it";
    const auto factory = juce::File (NODEWHARF_FACTORY_PRESETS).getChildFile ("Nodewharf");
    const struct
    {
        const char* what;
        const char* shot;
        std::function<void (CardShown&)> act;
    } cases[] = {
        { "seventeen pastes of a module, each stepped down and right", "pastes",
          [] (CardShown& s)
          {
              auto& canvas = s.canvas();
              const auto id = canvas.getState().patch.modules.front().id;
              canvas.setSelection ({ id }, id);
              ASSERT_TRUE (canvas.keyPressed (copyKey));
              for (int paste = 1; paste <= 17; ++paste)
              {
                  const auto before = s.modules();
                  ASSERT_TRUE (canvas.keyPressed (pasteKey));
                  ASSERT_TRUE (pumpUntil ([&] { return s.modules() == before + 1; })) << "paste " << paste;
              }
              ASSERT_TRUE (s.settled());
          } },
        { "a tile dropped on the card", "tile-drop",
          [] (CardShown& s)
          {
              const auto before = s.modules();
              ASSERT_NO_FATAL_FAILURE (
                  dropTileAt (s, "noise", nodewharf::test::drawnBounds (*s.notice).getCentre()));
              EXPECT_EQ (s.modules(), before) << "the drop on the card added a module";
          } },
        { "five factory presets whose sockets reach the bottom right", "presets",
          [&factory] (CardShown& s)
          {
              for (const auto* name : { "Plucks/Comb Pluck", "Plucks/Ladder Pluck", "Leads/Sync Lead",
                                        "Drums/Drum Pattern", "MPE/MPE Pressure" })
              {
                  SCOPED_TRACE (name);
                  s.window->loadPreset (
                      factory.getChildFile (juce::String (name) + ".qsp").getFullPathName());
                  ASSERT_TRUE (pumpUntil ([&] { return ! s.processor->isZoomToFitPending(); }));
                  ASSERT_TRUE (s.settled());
                  expectEveryModuleInTheCanvas (s);
                  expectHidesNothing (s, juce::String ("standalone-notice-preset-")
                                             + juce::File (name).getFileName());
              }
          } },
        { "the keyboard bar opened at 2048 x 1280 on the default patch", "keyboard-bar",
          [] (CardShown& s)
          {
              const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
              s.editor().setFullScreen (true);
              ASSERT_TRUE (pumpUntil ([&] { return nodewharf::test::shownBounds (*s.w.window) == screen; }));
              auto* keyboard = dynamic_cast<juce::Button*> (
                  nodewharf::test::findComponentById (*s.window, "toggleWorkspaceKeyboard"));
              ASSERT_NE (keyboard, nullptr);
              const auto keyboardShown = [&]
              { return (s.processor->getUiFlags() & nodewharf::EditorPort::keyboardVisible) != 0; };
              if (keyboardShown())
                  keyboard->triggerClick();
              ASSERT_TRUE (pumpUntil ([&] { return ! keyboardShown(); }));
              ASSERT_TRUE (s.settled());
              keyboard->triggerClick();
              ASSERT_TRUE (pumpUntil (keyboardShown));
              ASSERT_TRUE (s.settled());
              expectEveryModuleInTheCanvas (s);
          } },
        { "the starter card with the right panel open", "starter-card",
          [] (CardShown& s)
          {
              s.canvas().setWiringSuggestionsEnabled (true);
              s.document().edit ([] (nodewharf::DocumentState& state) { state.patch = {}; }, 1, 0);
              ASSERT_TRUE (s.settled());
              auto* panel = dynamic_cast<juce::Button*> (
                  nodewharf::test::findComponentById (*s.window, "toggleMacroPanel"));
              ASSERT_NE (panel, nullptr);
              panel->triggerClick();
              ASSERT_TRUE (pumpUntil (
                  [&]
                  { return (s.processor->getUiFlags() & nodewharf::EditorPort::macroPanelVisible) != 0; }));
              expectSuggestionCardShown (s, "standalone-notice-beside-starter-card");
          } },
        { "a wiring suggestion at Text Size 125 %", "wiring-suggestion",
          [] (CardShown& s)
          {
              s.canvas().setWiringSuggestionsEnabled (true);
              nodewharf::Patch patch;
              nodewharf::addModule (patch, nodewharf::kind::oscillator, 1);
              nodewharf::addModule (patch, nodewharf::kind::output, 2).x = 640.0f;
              s.document().edit ([&patch] (nodewharf::DocumentState& state) { state.patch = patch; }, 1, 0);
              ASSERT_TRUE (s.settled());
              // Kept in the settings that later tests read: set back as it was.
              const auto textSize = s.processor->getTextSize();
              s.editor().setTextSize (2);
              expectSuggestionCardShown (s, "standalone-notice-beside-wiring-suggestion");
              s.editor().setTextSize (textSize);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CardShown s;
        ASSERT_NO_FATAL_FAILURE (s.show());
        c.act (s);
        const auto shot = juce::String ("standalone-notice-after-") + c.shot;
        expectHidesNothing (s, shot);
        nodewharf::test::captureScreen (nodewharf::test::drawnBounds (*s.w.window), shot + "-window");
    }
}
