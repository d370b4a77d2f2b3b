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
    dialog->exitModalState (0);
    pumpMessages (100);

    // A device closed without a word is noticed too.
    devices.closeAudioDevice();
    EXPECT_TRUE (pumpUntil ([&] { return notice->isShowing(); })) << "no notice after the device closed";
}
