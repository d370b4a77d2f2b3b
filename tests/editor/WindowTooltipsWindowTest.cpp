#include "editor/WindowFixture.h"
#include "standalone/StandaloneWindowRig.h"
#include "support/PixelProbes.h"

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;

namespace
{
class WindowTooltipsTest : public nodewharf::test::WindowFixture
{
protected:
    /** The button with `id`, or else the one titled so (the top bar's image buttons have no id). */
    juce::Button& buttonCalled (const juce::String& name)
    {
        if (auto* found = dynamic_cast<juce::Button*> (findById (window(), name)))
            return *found;
        if (auto* found = findByTitle (window(), name))
            return *found;
        throw std::runtime_error (("no button " + name).toStdString());
    }

    static juce::Button* findByTitle (juce::Component& parent, const juce::String& title)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getTitle() == title)
                return b;
            if (auto* found = findByTitle (*child, title))
                return found;
        }
        return nullptr;
    }
};
const juce::Colour tooltipFill { 0xffd2d2d2 };
/** How long after a tip went JUCE counts it as just gone, in ms. */
constexpr juce::uint32 tipJustGoneMs = 500;
} // namespace

// Under a window manager, as a person sees it: nothing at first, the tip after the pointer rests on a button.
TEST_F (WindowTooltipsTest, ATipShowsOverNavigationAndTopBarButtonsAfterTheRestingDelay)
{
    const nodewharf::test::WindowManager manager;
    ASSERT_TRUE (manager.started);
    open();
    // A window the manager manages (a temporary one it would not give the focus), in front and active: JUCE
    // shows tips only while its program is the active one.
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    // A point of the top bar where nothing has a tip.
    const auto rest = window().localPointToGlobal (juce::Point (300, 40));
    // The manager may refuse a window that asks for the focus by itself; a person's click activates it.
    if (! pumpUntil ([] { return juce::Process::isForegroundProcess(); }, 3000))
    {
        ASSERT_TRUE (moveTo (rest));
        ASSERT_TRUE (nodewharf::test::click());
    }
    ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
    auto* tooltips = editor->getTooltips();
    ASSERT_NE (tooltips, nullptr);

    const struct
    {
        const char* id;
        const char* tip;
    } cases[] = {
        { "toggleWorkspaceBrowser", "Hide module browser" },
        { "workspaceZoomIn", "Zoom in" },
        { "workspaceSelectionTool", "Selection tool (Shift to add)" },
        { "patchVoices", "Patch voices" },
        // Right of the window's middle, where a tip placed by the pointer went under the left neighbour.
        { "moreButton", "Settings" },
        { "Randomize Patch", "Randomize Patch" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& target = buttonCalled (c.id);
        ASSERT_TRUE (moveTo (rest));
        ASSERT_TRUE (pumpUntil ([&] { return ! tooltips->isVisible(); }));
        // JUCE shows the next tip at once while the last one has just gone: until its clock, which its timer
        // reads, is past that time.
        const auto gone = juce::Time::getMillisecondCounter();
        pumpUntil ([gone] { return juce::Time::getApproximateMillisecondCounter() > gone + tipJustGoneMs; });

        const auto centre = target.localPointToGlobal (target.getLocalBounds().getCentre());
        // Before the pointer arrives: the pointer has rested no longer than this.
        const auto moved = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (moveTo (centre));
        pumpMessages();
        if (juce::Time::getMillisecondCounter() - moved < (juce::uint32) WindowTooltips::restingDelayMs)
        {
            EXPECT_FALSE (tooltips->isVisible()) << "shown before the pointer rested";
        }
        // Generous: the resting delay is 0.7 s, but a loaded machine may starve the tooltip timer.
        ASSERT_TRUE (pumpUntil ([&] { return tooltips->isVisible(); }));
        EXPECT_EQ (tooltips->getTipFor (target), c.tip);

        // The card hangs under its own button, inside the editor, in the tooltip colour.
        const auto card = tooltips->getScreenBounds();
        const auto control = target.getScreenBounds();
        EXPECT_TRUE (editor->getScreenBounds().contains (card));
        EXPECT_LT (card.getConstrainedPoint (centre).getDistanceFrom (centre), 40);
        EXPECT_TRUE (control.getHorizontalRange().contains (card.getCentreX()))
            << card.toString() << " beside " << control.toString();
        EXPECT_GE (card.getY(), control.getBottom()) << card.toString() << " over " << control.toString();
        // The X server shows the card once its window is mapped and painted, later on a loaded machine.
        const auto inCard = card.translated (40 - card.getX(), 20 - card.getY());
        int filled = 0;
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                const auto file =
                    nodewharf::test::captureScreen (card.expanded (40, 20), juce::String ("tooltip-") + c.id);
                filled = nodewharf::test::countPixels (juce::ImageFileFormat::loadFrom (file), inCard,
                                                       [] (juce::Colour p)
                                                       { return test::isNear (p, tooltipFill, 3); });
                return filled > inCard.getWidth() * inCard.getHeight() / 2;
            }))
            << filled << " of the card's " << inCard.getWidth() * inCard.getHeight() << " pixels filled";
    }
    ASSERT_TRUE (moveTo (rest));
    EXPECT_TRUE (pumpUntil ([&] { return ! tooltips->isVisible(); }));
    editor->removeFromDesktop();
}
