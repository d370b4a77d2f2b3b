#include "kit/MessageBoxes.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using nodewharf::test::pumpMessages;

namespace
{
/** The box on screen, answered as if its button `result` was clicked. */
void answer (int result)
{
    pumpMessages (50);
    auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (dynamic_cast<juce::AlertWindow*> (box), nullptr);
    box->exitModalState (result);
    pumpMessages (50);
}
} // namespace

TEST (MessageBoxes, AnOkCancelBoxCallsBackOnlyForOkWhileItsOwnerExists)
{
    struct Case
    {
        const char* what;
        int answer;
        bool deleteOwner;
        int calls;
    };
    const Case cases[] = {
        { "OK", 1, false, 1 },
        { "Cancel", 0, false, 0 },
        { "owner closed before OK", 1, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto owner = std::make_unique<juce::Component>();
        int calls = 0, lastResult = -1;
        nodewharf::ui::showOkCancelBoxAsync (owner.get(), "Remove Macro", "Remove it?",
                                             [&] (int result)
                                             {
                                                 ++calls;
                                                 lastResult = result;
                                             });
        if (c.deleteOwner)
            owner.reset();
        answer (c.answer);
        EXPECT_EQ (calls, c.calls);
        if (calls > 0)
        {
            EXPECT_EQ (lastResult, 1);
        }
    }
}

TEST (MessageBoxes, AMessageBoxPassesItsResultUnlessItsOwnerWentFirst)
{
    auto owner = std::make_unique<juce::Component>();
    int calls = 0;
    nodewharf::ui::showMessageBoxAsync (owner.get(), "Patch", "This is not a supported Nodewharf patch.",
                                        [&calls] (int) { ++calls; });
    answer (0);
    EXPECT_EQ (calls, 1);

    nodewharf::ui::showMessageBoxAsync (owner.get(), "Patch", "Gone before the answer",
                                        [&calls] (int) { ++calls; });
    owner.reset();
    answer (0);
    EXPECT_EQ (calls, 1);

    // An empty callback is allowed.
    juce::Component other;
    nodewharf::ui::showMessageBoxAsync (&other, "Patch", "No callback", {});
    answer (0);
}
