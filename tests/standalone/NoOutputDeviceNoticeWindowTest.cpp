#include "standalone/ChoiceDevices.h"
#include "standalone/NoOutputDeviceNotice.h"
#include "standalone/StandaloneSettingsComponent.h"
#include "standalone/StandaloneWindowRig.h"

#include <gtest/gtest.h>

using nodewharf::test::ChoiceDeviceType;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;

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
    ASSERT_TRUE (pumpUntil ([&] { return notice->isShowing(); }, 5000)) << "no notice";
    // JUCE learns where the window manager put the framed window when the window next moves.
    pumpMessages (1000);
    w.window->setTopLeftPosition (w.window->getPosition() + juce::Point<int> (1, 1));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto* peer = w.window->getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
            return frame && frame->getTop() > 0;
        },
        10000));
    pumpMessages (300);
    const auto content = w.window->getContentComponent()->getScreenBounds();
    EXPECT_TRUE (content.contains (notice->getScreenBounds())) << notice->getScreenBounds().toString();
    EXPECT_GT (notice->getWidth(), 300);
    nodewharf::test::captureScreen (w.window->getScreenBounds(), "standalone-no-output-device");

    auto& button = notice->getSettingsButton();
    ASSERT_TRUE (nodewharf::test::pointAt (button))
        << "the pointer is not over " << button.getScreenBounds().toString();
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (pumpUntil (
        [] { return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()); },
        5000))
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
    EXPECT_TRUE (pumpUntil ([&] { return ! notice->isVisible(); }, 5000)) << "the notice stayed";
    dialog->exitModalState (0);
    pumpMessages (100);

    // A device closed without a word is noticed too.
    devices.closeAudioDevice();
    EXPECT_TRUE (pumpUntil ([&] { return notice->isShowing(); }, 5000));
}

// The notice covers no module of a patch fitted while it shows: the first start's view and the Fit button's
// leave its band free, as they leave the keyboard bar.
TEST (NoOutputDeviceNotice, AFittedViewKeepsItsModulesClearOfTheNotice)
{
    nodewharf::test::OpenWindow w;
    auto& devices = w.window->getPluginHolder()->deviceManager;
    // A machine with a sound card opens one at the first start; a device that cannot open stands for none.
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Busy cards", "The device is busy."));
    if (torvel::NoOutputDeviceNotice::hasOpenOutput (devices))
        devices.setCurrentAudioDeviceType ("Busy cards", true);
    auto* notice = dynamic_cast<torvel::NoOutputDeviceNotice*> (
        nodewharf::test::findComponentById (*w.window, "noOutputDeviceNotice"));
    ASSERT_NE (notice, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return notice->isShowing() && ! notice->getBounds().isEmpty(); }, 5000))
        << "no notice";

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
