/*
 * Checks how stored settings turn into a cable style, and that the settings broadcaster reaches
 * its listeners. The fixture points the configuration folders at a temporary place, writes values
 * through one settings object and reads the style through another. The broadcaster test stands
 * apart from the fixture and drains the message queue by hand.
 */
#include "editor/SettingsBroadcaster.h"
#include "framework/platform/SpecialFolders.h"
#include "framework/settings/GlobalSettings.h"
#include "kit/model/CableStyle.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand to reach JUCE's own function; the namespace and signature must match its
// definition, or the test does not link.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Settings in an empty configuration folder of the test's own.
class CableStyleTest : public ::testing::Test
{
protected:
    // Both variables are set before the settings object is made, so it starts out with the test's
    // folders and not the user's.
    void SetUp() override
    {
        root = juce::File::createTempFile ("cables");
        root.createDirectory();
        environment.set (torvel::sharedDataFolderVariable,
                         root.getChildFile ("shared").getFullPathName().toRawUTF8());
        environment.set (torvel::userConfigFolderVariable,
                         root.getChildFile ("config").getFullPathName().toRawUTF8());
        settings = std::make_unique<torvel::GlobalSettings>();
    }

    void TearDown() override
    {
        // The settings go before the folder they belong to is deleted.
        settings.reset();
        root.deleteRecursively();
    }

    /** Stores `values` (key, text) as another window would, then reads the style back. */
    nodewharf::CableStyle readWith (std::initializer_list<std::pair<const char*, const char*>> values)
    {
        {
            // The writer is saved and destroyed before the read. `settings` has existed since
            // `SetUp`, so the style shows whether it picks up a change made by another object.
            torvel::GlobalSettings writer;
            for (const auto& [key, text] : values)
                writer.setString (key, text);
            writer.save();
        }
        return nodewharf::readCableStyle (*settings);
    }

    juce::File root;
    ScopedEnvironment environment;
    std::unique_ptr<torvel::GlobalSettings> settings;
};
} // namespace

TEST_F (CableStyleTest, StoredIndicesBecomeFactors)
{
    struct Case
    {
        const char* what;
        const char* key;
        const char* text;
        // A pointer to member lets one table check different fields of the style.
        float nodewharf::CableStyle::*field;
        float expect;
    };
    using nodewharf::CableStyle;
    // The stored numbers are indices, not amounts, and opacity is out of order: 3 gives 0.2, 0
    // gives 0.45 and 4 gives 1.25. The unknown 5 falls back to 1.0, while text without a number
    // counts as index 0, so "sag" gives a slack of 0.
    const Case cases[] = {
        { "thin", "CableThickness", "0", &CableStyle::thickness, 0.5f },
        { "extra thick", "CableThickness", "3", &CableStyle::thickness, 2.8f },
        { "very low opacity is stored as 3", "CableOpacity", "3", &CableStyle::opacity, 0.2f },
        { "low opacity is stored as 0", "CableOpacity", "0", &CableStyle::opacity, 0.45f },
        { "an old 4 is high opacity", "CableOpacity", "4", &CableStyle::opacity, 1.25f },
        { "an unknown opacity keeps the default", "CableOpacity", "5", &CableStyle::opacity, 1.0f },
        { "straight cables", "CableSlack", "0", &CableStyle::slack, 0.0f },
        { "deep sag", "CableSlack", "3", &CableStyle::slack, 3.5f },
        { "text that is no number reads as 0", "CableSlack", "sag", &CableStyle::slack, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The folder is kept between cases, but each case overwrites the key whose field it then
        // checks.
        const auto style = readWith ({ { c.key, c.text } });
        EXPECT_FLOAT_EQ (style.*c.field, c.expect);
    }
}

TEST_F (CableStyleTest, EmptySettingsGiveTheDefaults)
{
    EXPECT_EQ (nodewharf::readCableStyle (*settings), nodewharf::CableStyle());
}

TEST_F (CableStyleTest, PickerModeFallsBackToTheOlderSwitch)
{
    struct Case
    {
        const char* what;
        const char* radial;
        const char* mode;
        int expect;
    };
    // A mode in range wins, so "0" gives 0 even with radial on. A missing mode or one out of
    // range, such as "7" or "-1", leaves the answer to the radial switch: "1" gives 1 and "0"
    // gives 0.
    const Case cases[] = {
        { "radial off, no mode", "0", nullptr, 0 },        { "radial on, mode out of range", "1", "7", 1 },
        { "radial off, mode out of range", "0", "-1", 0 }, { "strip", "1", "2", 2 },
        { "bypass chosen with radial on", "1", "0", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Removes what the case before stored, so its mode cannot stand in for a missing one.
        root.getChildFile ("config").deleteRecursively();
        const auto style =
            c.mode != nullptr
                ? readWith ({ { "RadialCablePicker", c.radial }, { "CablePickerMode", c.mode } })
                : readWith ({ { "RadialCablePicker", c.radial } });
        EXPECT_EQ (style.pickerMode, c.expect);
    }
}

TEST (SettingsBroadcaster, OneChangeReachesEveryListener)
{
    struct Window : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    } first, second;
    auto& broadcaster = nodewharf::getSettingsBroadcaster();
    // Each call must return the same object, or listeners and senders would not meet.
    EXPECT_EQ (&broadcaster, &nodewharf::getSettingsBroadcaster());
    broadcaster.addChangeListener (&first);
    broadcaster.addChangeListener (&second);
    broadcaster.sendChangeMessage();
    EXPECT_EQ (first.changes, 0); // asynchronous
    // Passing true makes the call return false once no message is pending, so the loop empties the
    // queue and ends.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
    // The broadcaster outlives this test while the listeners are locals, so they must be taken off
    // before they go.
    broadcaster.removeChangeListener (&first);
    broadcaster.removeChangeListener (&second);
    EXPECT_EQ (first.changes, 1);
    EXPECT_EQ (second.changes, 1);
}
