/*
 * Tests the help panel that lists suggested connections for a module, and the buttons it lists
 * them with. A click on a step starts a preview and reports it through a callback; the preview
 * then ends by Escape, by a second click or by the step turning up in the patch. No canvas is
 * attached, so the tests play its part by calling setStatus, cancelConnectionPreview and
 * handleCanvasChange themselves. The later tests build single buttons and check how their chips
 * wrap, what they say and how often they are laid out.
 */
#include "browser/ModuleHelpPanel.h"
#include "catalogue/ModuleCatalogue.h"
#include "faces/model/FaceValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;
using ui::HelpConnection;
using ui::ModuleHelpPanel;

namespace
{
// Records what the panel asks of its owner: the previews started, whether an ended preview was to
// be applied, and how often the panel wanted to close.
struct HelpPanelFixture : ::testing::Test
{
    HelpPanelFixture()
    {
        panel.onPreviewConnection = [this] (const HelpConnection& c) { previews.push_back (c); };
        panel.onEndPreview = [this] (bool apply) { endings.push_back (apply); };
        panel.onClose = [this] { ++closes; };
        panel.setSize (338, 600);
    }

    // Lists visible steps only, so a step hidden because it is already in the patch drops out here
    // while its button still exists.
    juce::StringArray titles() const
    {
        juce::StringArray result;
        for (auto* b : panel.getConnectionButtons())
            if (b->isVisible())
                result.add (b->getName());
        return result;
    }

    // The index counts hidden buttons as well, so it can differ from a position in titles(). The
    // button is looked up afresh on each call, which matters after the panel refills its list.
    ModuleHelpPanel::ConnectionButton& button (int i) { return *panel.getConnectionButtons()[i]; }

    ModuleHelpPanel panel;
    std::vector<HelpConnection> previews;
    std::vector<bool> endings;
    int closes = 0;
};

bool escape (ModuleHelpPanel& panel)
{
    return panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}
} // namespace

TEST_F (HelpPanelFixture, OneCableStepsComeBeforePairsAndTheStarterRowLast)
{
    panel.showModule (kind::filter, labelStyle::hardware);
    EXPECT_EQ (
        titles().joinIntoString ("|"),
        "Filter an oscillator|Sweep the filter|Shape the filtered tone\u2019s volume|Brighten each note|"
        "Pulse the resonance|Listen through both speakers");

    panel.showModule (kind::oscillator, labelStyle::hardware);
    EXPECT_EQ (titles()[titles().size() - 1], "Build a playable voice");
    // The starter row is told apart by its wholeVoice flag, not by its title.
    EXPECT_TRUE (button (panel.getConnectionButtons().size() - 1).connection.wholeVoice);

    // The starter row's description opens with advice suited to the module and closes with the
    // words about the complete voice.
    panel.showModule (kind::arpeggiator, labelStyle::hardware);
    EXPECT_TRUE (
        button (panel.getConnectionButtons().size() - 1).getDescription().startsWith ("Hold a chord"));
    EXPECT_TRUE (
        button (panel.getConnectionButtons().size() - 1).getDescription().endsWith ("the complete voice."));
}

TEST_F (HelpPanelFixture, TitlesFollowTheLabelsStyle)
{
    struct Case
    {
        Kind kind;
        int style;
        const char* title;
    };
    // An empty title stands for the module's catalogue name: the descriptive style has a wording
    // of its own for the VCA and the control mixer but not for the filter.
    const Case cases[] = {
        { kind::vca, labelStyle::descriptive, "Amplifier" },
        { kind::cvMixer, labelStyle::descriptive, "Control Mixer" },
        { kind::vca, labelStyle::hardware, "VCA" },
        { kind::filter, labelStyle::descriptive, "" },
    };
    for (const auto& c : cases)
    {
        panel.showModule (c.kind, c.style);
        const auto* label = panel.findChildWithID ("moduleHelpTitle");
        ASSERT_NE (label, nullptr);
        const juce::String expected =
            juce::String (c.title).isEmpty() ? findModuleDescriptor (c.kind)->name : juce::String (c.title);
        EXPECT_EQ (dynamic_cast<const juce::Label*> (label)->getText(), expected) << c.kind;
    }
}

TEST_F (HelpPanelFixture, APreviewRunsFromClickToConfirmationAndEnds)
{
    panel.showModule (kind::filter, labelStyle::hardware);
    // Calling onClick directly skips the button's own click handling, so the toggle state checked
    // below must have been set by the panel.
    button (1).onClick();
    ASSERT_EQ (previews.size(), 1u);
    EXPECT_EQ (previews[0].sourceKind, kind::lfo);
    EXPECT_TRUE (button (1).getToggleState());
    ASSERT_TRUE (panel.activeConnection().has_value());

    // The second argument is the confirm button's text; giving it one makes the button appear and
    // puts the panel into its pending state.
    panel.setStatus ({}, "Apply");
    auto* confirm = panel.findChildWithID ("confirmModuleHelpConnection");
    ASSERT_NE (confirm, nullptr);
    EXPECT_TRUE (confirm->isVisible());

    // With a confirmation pending, Escape cancels the preview and keeps the panel open.
    EXPECT_TRUE (escape (panel));
    // The false says that the preview ended without being applied.
    EXPECT_EQ (endings, std::vector<bool> { false });
    EXPECT_EQ (closes, 0);

    // With the confirmation withdrawn there is nothing left for Escape to cancel, so the next
    // press closes the panel.
    panel.cancelConnectionPreview();
    EXPECT_FALSE (confirm->isVisible());
    EXPECT_TRUE (escape (panel));
    EXPECT_EQ (closes, 1);

    // A second click on the previewed step ends its preview.
    button (2).onClick();
    button (2).onClick();
    // One entry has been added since the first Escape, by the second click; neither
    // cancelConnectionPreview nor closing the panel reported an ending.
    EXPECT_EQ (endings, (std::vector<bool> { false, false }));
    EXPECT_FALSE (button (2).getToggleState());
    EXPECT_FALSE (panel.activeConnection().has_value());
}

TEST_F (HelpPanelFixture, ARefillKeepsTheSelectedPositionAndShowModuleStartsAfresh)
{
    panel.showModule (kind::filter, labelStyle::hardware);
    button (2).onClick();
    panel.setVisible (true);
    // Changing the label style refills the list, and the selection is carried over by position, so
    // the third step stays toggled.
    panel.setLabelsStyle (labelStyle::descriptive);
    EXPECT_TRUE (button (2).getToggleState());
    EXPECT_EQ (panel.activeConnection()->targetPort, button (2).connection.targetPort);

    // Asking for the same module again is enough to drop the selection; showModule does not treat
    // it as a refill.
    panel.showModule (kind::filter, labelStyle::descriptive);
    EXPECT_FALSE (panel.activeConnection().has_value());
    EXPECT_EQ (panel.getStepViewport().getViewPositionY(), 0);
}

TEST_F (HelpPanelFixture, StepsAlreadyInThePatchHide)
{
    panel.showModule (kind::vca, labelStyle::hardware);
    button (0).onClick();
    // A copy, so the comparison below does not depend on the button once its step is hidden.
    const auto previewed = button (0).connection;
    // Wrapping one port in juce::String compares the names by their text and not by their
    // addresses.
    auto samePorts = [] (const HelpConnection& a, const HelpConnection& b)
    { return a.sourceKind == b.sourceKind && juce::String (a.targetPort) == b.targetPort; };

    // The previewed step arriving in the patch ends the preview.
    EXPECT_TRUE (
        panel.handleCanvasChange ([&] (const HelpConnection& c) { return samePorts (c, previewed); }));
    EXPECT_FALSE (button (0).isVisible());
    EXPECT_FALSE (panel.activeConnection().has_value());

    panel.setStatus ("Connected.", {});
    // Every step now counts as connected. The result is false because no preview was active to be
    // ended, even though the remaining steps disappear.
    EXPECT_FALSE (panel.handleCanvasChange ([] (const HelpConnection&) { return true; }));
    EXPECT_TRUE (titles().isEmpty());
    EXPECT_EQ (panel.statusHeight (300), 0) << "the status clears once every step is there";
}

TEST_F (HelpPanelFixture, KindsWithoutStepsShowNoStatus)
{
    for (Kind k : { kind::text, kind::externalModule })
    {
        panel.showModule (k, labelStyle::hardware);
        EXPECT_TRUE (panel.getConnectionButtons().isEmpty());
        // A status set on a panel without steps takes up no height.
        panel.setStatus ("Something", {});
        EXPECT_EQ (panel.statusHeight (300), 0);
    }
}

TEST_F (HelpPanelFixture, NarrowPanelsStackTheActionButtons)
{
    panel.showModule (kind::filter, labelStyle::hardware);
    // A running preview and a confirm text are both set up first, so that the layout has a cancel
    // and a confirm button to place.
    button (0).onClick();
    panel.setStatus ({}, "Unlock to preview");
    const auto wide = panel.computeLayout (300);
    const auto narrow = panel.computeLayout (80);
    EXPECT_EQ (wide.rowsHeight, 35);
    EXPECT_EQ (wide.cancel.getY(), wide.confirm.getY());
    // Two rows of 35 make 70; stacked, each button can take the full 80 of width.
    EXPECT_EQ (narrow.rowsHeight, 70);
    EXPECT_LT (narrow.cancel.getY(), narrow.confirm.getY()) << "cancel on top";
    EXPECT_EQ (narrow.confirm.getWidth(), 80);
}

TEST (ModuleHelpConnectionButton, ChipsWrapAsTheButtonNarrows)
{
    const auto steps = ui::makeModuleHelpSteps (kind::vca);
    ModuleHelpPanel::ConnectionButton b (steps[0], labelStyle::hardware); // Oscillator OUT → VCA L
    // References into the button, so they show the new areas after each heightForWidth call below.
    const auto& source = b.getSourceChip();
    const auto& target = b.getTargetChip();
    const int allOnOneLine = source.nameWidth + source.portWidth + target.nameWidth + target.portWidth + 24;

    // Called for its side effect: it lays out the chips for this width, and the areas are read
    // afterwards. This is the narrowest width that keeps everything on one line.
    b.heightForWidth (allOnOneLine + 22);
    EXPECT_EQ (b.getArrowArea().getY(), 0);
    EXPECT_EQ (target.portArea.getY(), 0);
    const int oneLineHeight = b.heightForWidth (allOnOneLine + 22);

    // One pixel less and the target wraps as a whole, while the source's name and port stay
    // together on the first line.
    b.heightForWidth (allOnOneLine + 21);
    EXPECT_EQ (b.getArrowArea().getY(), 28) << "arrow and target move 28 below the source port";
    EXPECT_EQ (target.nameArea.getY(), 28);
    EXPECT_EQ (source.portArea.getY(), 0);

    // Now just the source name fits on its line, so its port goes to y 28 and the arrow one line
    // further, to 2 * 28 = 56.
    b.heightForWidth (source.nameWidth + 22);
    EXPECT_EQ (source.portArea.getY(), 28) << "each port pill drops below its name";
    EXPECT_EQ (b.getArrowArea().getY(), 56);
    EXPECT_GT (b.heightForWidth (source.nameWidth + 22), oneLineHeight);
}

TEST (ModuleHelpConnectionButton, PortTextsAndColoursComeFromTheSockets)
{
    struct Case
    {
        ui::HelpConnection connection;
        const char* sourceText;
        juce::Colour sourceColour;
    };
    // Two different source ports are joined with a plus sign, a port used twice is named once, and
    // a null second port means a single cable. The two LFO entries differ in colour, so the colour
    // belongs to the socket and not to the module.
    const Case cases[] = {
        { { kind::simpleOscillator, "SIN", "SAW", kind::xyMixer, "A", "B", false },
          "SIN + SAW",
          juce::Colour (0xFFEFB082) },
        { { kind::simpleOscillator, "SIN", "SIN", kind::par124a, "IN", "REF", false },
          "SIN",
          juce::Colour (0xFFEFB082) },
        { { kind::lfo, "WOBBLE", nullptr, kind::filter, "FREQ", nullptr, false },
          "WOBBLE",
          juce::Colour (0xFFA2AAB3) },
        { { kind::lfo, "MIX", nullptr, kind::filter, "FREQ", nullptr, false },
          "MIX",
          juce::Colour (0xFFBCA5EB) },
    };
    for (const auto& c : cases)
    {
        ModuleHelpPanel::ConnectionButton b ({ "Step", "Hint.", c.connection }, labelStyle::hardware);
        EXPECT_EQ (b.getSourceChip().portText, juce::String (c.sourceText));
        EXPECT_EQ (b.getSourceChip().colour, c.sourceColour) << c.sourceText;
    }

    ModuleHelpPanel::ConnectionButton b ({ "Sweep the filter", "Hint.", cases[3].connection },
                                         labelStyle::hardware);
    // The title contains a middle dot written as UTF-8 bytes, so the literal must go through
    // CharPointer_UTF8; juce::String expects plain ASCII from a bare char pointer.
    EXPECT_EQ (b.getTitle(), juce::String (juce::CharPointer_UTF8 (
                                 "Sweep the filter. LFO \xc2\xb7 MIX to Multimode Filter \xc2\xb7 FREQ")));
    EXPECT_EQ (b.getDescription(), "Hint. Select to preview this connection.");
    EXPECT_EQ (b.getTooltip(), "Preview this connection");
}

TEST (ModuleHelpConnectionButton, HeightsAtOneWidthAreLaidOutOnce)
{
    const auto steps = ui::makeModuleHelpSteps (kind::filter);
    ModuleHelpPanel::ConnectionButton b (steps[0], labelStyle::hardware);
    const int h = b.heightForWidth (300);
    EXPECT_EQ (b.heightForWidth (300), h);
    // The second call with the same width reuses the first layout, so the count stays at 1.
    EXPECT_EQ (b.getLayoutCount(), 1);

    ModuleHelpPanel::WrappedLabel label (14.0f, juce::Colours::white, false);
    label.setText ("A summary long enough to wrap onto a second line at this width.",
                   juce::dontSendNotification);
    const int lh = label.heightForWidth (120);
    label.heightForWidth (120);
    EXPECT_EQ (label.getLayoutCount(), 1);
    // A different width must not return the remembered height: the text wraps at 120 and needs
    // less height at 1000.
    EXPECT_GT (lh, label.heightForWidth (1000));
}
