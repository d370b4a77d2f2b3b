#include "standalone/AudioDeviceSettingsPanel.h"
#include "standalone/ChoiceDevices.h"
#include "standalone/StandaloneSettingsComponent.h"
#include "standalone/StandaloneWindowRig.h"
#include "standalone/TorvelStandalonePluginHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using nodewharf::test::ChoiceDeviceType;
using nodewharf::test::click;
using nodewharf::test::drawnBounds;
using nodewharf::test::pointAt;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::shownBounds;

namespace
{
juce::Component* currentModal()
{
    return juce::Component::getCurrentlyModalComponent();
}

/** The open pop-up menu's item that reads `text`. */
juce::Component* menuItem (juce::Component& menu, const juce::String& text)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getTitle() == text)
            return child;
    return nullptr;
}

/** Adds two device types of our own to the main window's devices and opens the dialog; the dialog, a tenth of
    a second after it shows, when the quickest person could act. */
juce::DialogWindow* openDialog (torvel::TorvelStandalonePluginHolder& holder)
{
    auto& devices = holder.deviceManager;
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Test A"));
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Test B"));
    devices.setCurrentAudioDeviceType ("Test A", true);
    if (devices.getCurrentAudioDevice() == nullptr)
        return nullptr;
    holder.showAudioSettingsDialog();
    auto* dialog = dynamic_cast<juce::DialogWindow*> (currentModal());
    // Nobody can click a window before the server shows it.
    if (dialog == nullptr || ! pumpUntil ([dialog] { return ! shownBounds (*dialog).isEmpty(); }))
        return nullptr;
    // Nor before the window manager has framed it, which a loaded machine may take a while to tell.
    if (! pumpUntil (
            [dialog]
            {
                const auto frame = dialog->getPeer() != nullptr ? dialog->getPeer()->getFrameSizeIfPresent()
                                                                : juce::ComponentPeer::OptionalBorderSize();
                return frame && frame->getTopAndBottom() > 0;
            }))
        return nullptr;
    return nodewharf::test::placedAsDrawn (*dialog) ? dialog : nullptr;
}

/** As a quick person does it: a click on the box, and as soon as its list takes clicks, a click on `text`;
    each click once the server shows what it aims at where JUCE places it. Whether the box then shows `text`. */
::testing::AssertionResult chooseQuickly (const std::function<juce::ComboBox*()>& box,
                                          const juce::String& text)
{
    auto* modalBefore = currentModal();
    if (box() == nullptr)
        return ::testing::AssertionFailure() << "no box";
    // JUCE closes a list that opens while none of the program's windows has the focus: the next click comes
    // once the dialog is active, as a person's does after the last list closed.
    if (! nodewharf::test::pumpUntilEventTaken (
            []
            {
                if (! juce::Process::isForegroundProcess())
                    return false;
                for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
                    if (juce::ComponentPeer::getPeer (i)->isFocused())
                        return true;
                return false;
            }))
        return ::testing::AssertionFailure() << "the dialog never got the focus back";
    if (auto pointed = pointAt (*box()); ! pointed)
        return ::testing::AssertionFailure() << "the box cannot be pointed at: " << pointed.message();
    if (auto clicked = click(); ! clicked)
        return ::testing::AssertionFailure() << "the box took no click: " << clicked.message();
    if (! pumpUntil ([&] { return currentModal() != modalBefore && currentModal() != nullptr; }))
        return ::testing::AssertionFailure()
               << "the list did not open (the box "
               << (box() == nullptr         ? "went"
                   : box()->isPopupActive() ? "counts its list open"
                                            : "has no list")
               << ", the program is "
               << (juce::Process::isForegroundProcess() ? "active" : "in the background") << ")";
    const auto openedAt = juce::Time::getMillisecondCounter();
    // Held safely: if the list closes by itself while the pointer travels, the test says so rather than
    // touching a deleted item.
    const juce::Component::SafePointer<juce::Component> list (currentModal());
    const juce::Component::SafePointer<juce::Component> item (menuItem (*list, text));
    if (item == nullptr)
        return ::testing::AssertionFailure() << "no item " << text;
    if (auto pointed = pointAt (*item); ! pointed || item == nullptr)
        return ::testing::AssertionFailure() << "the item cannot be pointed at: " << pointed.message()
                                             << (list == nullptr ? "; the list closed" : "");
    nodewharf::test::waitUntilMenuTakesClicks (openedAt);
    if (item == nullptr)
        return ::testing::AssertionFailure() << "the list closed before the click";
    if (auto clicked = click(); ! clicked)
        return ::testing::AssertionFailure() << "the item took no click: " << clicked.message();
    if (! pumpUntil ([&] { return currentModal() == modalBefore; }))
    {
        nodewharf::test::captureScreen ({ 0, 0, 1600, 1000 }, "standalone-audio-settings-list-stayed-open");
        return ::testing::AssertionFailure() << "the list stayed open";
    }
    if (pumpUntil ([&] { return box() != nullptr && box()->getText() == text; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows \"" << (box() != nullptr ? box()->getText() : "no box")
                                         << "\" after choosing \"" << text << "\"";
}
/** The standalone window under a window manager with its settings dialog open on two device types of our own. */
class AudioSettingsDialogShown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (manager.started);
        holder = w.window->getPluginHolder();
        ASSERT_NE (holder, nullptr);
        dialog = openDialog (*holder);
        ASSERT_NE (dialog, nullptr);
        content = dynamic_cast<torvel::StandaloneSettingsComponent*> (dialog->getContentComponent());
        ASSERT_NE (content, nullptr);
    }

    /** Closes the dialog and waits until it is gone, before the window it belongs to goes. */
    void closeDialog()
    {
        const juce::Component::SafePointer<juce::Component> shown (dialog);
        dialog->exitModalState (0);
        EXPECT_TRUE (pumpUntil ([&shown] { return shown == nullptr; })) << "the dialog stayed";
        dialog = nullptr;
    }

    const nodewharf::test::WindowManager manager;
    nodewharf::test::OpenWindow w;
    torvel::TorvelStandalonePluginHolder* holder = nullptr;
    juce::DialogWindow* dialog = nullptr;
    torvel::StandaloneSettingsComponent* content = nullptr;
};
} // namespace

// Every drop-down list of the dialog, twenty times over, with the next click as soon as the last choice is
// made: each choice shows in its box. JACK has no server here; two device types of our own stand in.
TEST_F (AudioSettingsDialogShown, QuickClicksOnEachListSelectWhatWasClicked)
{
    auto& selector = content->getDeviceSelector();
    const auto panel = [&selector] { return selector.getSettingsPanel(); };

    const struct
    {
        const char* list;
        std::function<juce::ComboBox*()> box;
        /** The entries to go through: not the real device types, which have no devices here, and not "no
            device", which would take the rate and size lists away. */
        std::function<bool (const juce::String&)> chosen;
    } lists[] = {
        { "device type", [&] { return selector.getDeviceTypeBox(); },
          [] (const juce::String& t) { return t.startsWith ("Test "); } },
        { "device", [&] { return panel() != nullptr ? panel()->getOutputDeviceBox() : nullptr; },
          [] (const juce::String& t) { return t != "<< none >>"; } },
        { "sample rate", [&] { return panel() != nullptr ? panel()->getSampleRateBox() : nullptr; }, {} },
        { "buffer size", [&] { return panel() != nullptr ? panel()->getBufferSizeBox() : nullptr; }, {} },
        { "MIDI output", [&] { return selector.getMidiOutputBox(); }, {} },
    };
    constexpr int repetitions = 20;
    for (int r = 0; r < repetitions; ++r)
        for (const auto& list : lists)
        {
            SCOPED_TRACE (juce::String (list.list) + " " + juce::String (r));
            auto* box = list.box();
            ASSERT_NE (box, nullptr);
            // The next entry after the shown one (the only one when there is one).
            const auto count = box->getNumItems();
            // The entry after the shown one.
            juce::StringArray texts;
            for (int i = 0; i < count; ++i)
                if (list.chosen == nullptr || list.chosen (box->getItemText (i)))
                    texts.add (box->getItemText (i));
            ASSERT_FALSE (texts.isEmpty());
            const auto text = texts[(texts.indexOf (box->getText()) + 1) % texts.size()];
            EXPECT_TRUE (chooseQuickly (list.box, text));
        }
    nodewharf::test::captureScreen (dialog->getScreenBounds(),
                                    "standalone-audio-settings-after-quick-clicks");
    closeDialog();
}

// A first click at once when the dialog shows, framed by the window manager only after it showed: the list
// opens against the box as it is drawn, and the entry clicked where it is drawn is chosen.
TEST_F (AudioSettingsDialogShown, AClickAsSoonAsItShowsOpensTheListAtTheBox)
{
    auto* box = content->getDeviceSelector().getDeviceTypeBox();
    ASSERT_NE (box, nullptr);

    const auto boxShown = drawnBounds (*box);
    // Where JUCE opens the list and looks for the pointer, before any click could make the server tell it.
    EXPECT_EQ (box->getScreenBounds(), boxShown);
    ASSERT_TRUE (nodewharf::test::moveTo (boxShown.getCentre()) && click());
    ASSERT_TRUE (pumpUntil ([this] { return currentModal() != dialog && currentModal() != nullptr; }))
        << "the list did not open";
    const auto openedAt = juce::Time::getMillisecondCounter();
    auto* list = currentModal();
    ASSERT_TRUE (pumpUntil ([list] { return ! shownBounds (*list).isEmpty(); }));
    const auto listShown = shownBounds (*list);
    EXPECT_TRUE (listShown.getY() == boxShown.getBottom() || listShown.getBottom() == boxShown.getY())
        << "the list shows at " << listShown.toString() << ", the box at " << boxShown.toString();

    const juce::Component::SafePointer<juce::Component> item (menuItem (*list, "Test B"));
    ASSERT_NE (item, nullptr);
    nodewharf::test::waitUntilMenuTakesClicks (openedAt);
    ASSERT_NE (item, nullptr) << "the list closed before the click";
    ASSERT_TRUE (nodewharf::test::moveTo (drawnBounds (*item).getCentre()) && click());
    EXPECT_TRUE (pumpUntil ([this] { return currentModal() == dialog; })) << "the list stayed open";
    EXPECT_EQ (box->getText(), "Test B");
    EXPECT_EQ (holder->deviceManager.getCurrentAudioDeviceType(), "Test B");
    closeDialog();
}

// Choosing a device again after "no device" brings back its lists, and the dialog grows: all of it is painted
// again, no row is left blank as the bare window shows.
TEST_F (AudioSettingsDialogShown, AfterGrowingItIsPaintedWhole)
{
    auto& selector = content->getDeviceSelector();
    const auto deviceBox = [&selector]
    {
        auto* panel = selector.getSettingsPanel();
        return panel != nullptr ? panel->getOutputDeviceBox() : nullptr;
    };

    ASSERT_TRUE (chooseQuickly (deviceBox, "<< none >>"));
    // The server shows the smaller dialog a while after JUCE made it so.
    ASSERT_TRUE (pumpUntil ([&] { return shownBounds (*dialog).getHeight() == dialog->getHeight(); }))
        << "shown " << shownBounds (*dialog).toString() << ", made " << dialog->getBounds().toString();
    const auto smallHeight = shownBounds (*dialog).getHeight();
    // Chosen as the list's click chooses it, but without the list: after a list the blank part shows only
    // at times.
    deviceBox()->setText ("Card 2", juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&] { return shownBounds (*dialog).getHeight() > smallHeight; }));
    // Rows that stay blank are the fault; under load the repaint after the growth may come late, so the
    // screen is looked at again until it is whole or the time is up.
    const auto countBlankRows = [this]
    {
        const auto shot =
            nodewharf::test::captureScreen (shownBounds (*dialog), "standalone-audio-settings-grown");
        const auto image = juce::ImageFileFormat::loadFrom (shot);
        if (! image.isValid())
            return -1;
        int blank = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int white = 0;
            for (int x = 0; x < image.getWidth(); ++x)
                white += image.getPixelAt (x, y) == juce::Colours::white ? 1 : 0;
            blank += white > image.getWidth() / 2 ? 1 : 0;
        }
        return blank;
    };
    int blankRows = -1;
    pumpUntil ([&] { return (blankRows = countBlankRows()) == 0; });
    EXPECT_EQ (blankRows, 0) << "rows left blank (-1: no screenshot)";
    closeDialog();
}

// Choosing a device type opens its default device at once: no second choice in the device list is needed.
TEST (AudioSettingsDialog, ChoosingADeviceTypeOpensItsDefaultDevice)
{
    juce::AudioDeviceManager devices;
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Test A"));
    devices.addAudioDeviceType (std::make_unique<ChoiceDeviceType> ("Test B"));
    devices.setCurrentAudioDeviceType ("Test A", true);
    juce::AudioDeviceManager::AudioDeviceSetup cardTwo;
    cardTwo.outputDeviceName = cardTwo.inputDeviceName = "Card 2";
    ASSERT_EQ (devices.setAudioDeviceSetup (cardTwo, true), "");
    torvel::TorvelAudioDeviceSelectorComponent selector (devices, 0, 2, false);
    selector.setSize (500, 600);

    auto* types = selector.getDeviceTypeBox();
    ASSERT_NE (types, nullptr);
    for (const auto* type : { "Test B", "Test A" })
    {
        SCOPED_TRACE (type);
        types->setText (type, juce::sendNotificationSync);
        pumpMessages();
        ASSERT_EQ (devices.getCurrentAudioDeviceType(), type);
        ASSERT_NE (devices.getCurrentAudioDevice(), nullptr) << "the type's default device is not open";
        auto* panel = selector.getSettingsPanel();
        ASSERT_NE (panel, nullptr);
        ASSERT_NE (panel->getOutputDeviceBox(), nullptr);
        EXPECT_EQ (panel->getOutputDeviceBox()->getText(), devices.getCurrentAudioDevice()->getName());
        EXPECT_NE (panel->getSampleRateBox(), nullptr);
    }
}
