/*
 * Exercises the parameter table of a Host module against a real document and a loaded test
 * plug-in. The fixture builds both, and each test that calls open() gets a panel over them. Edits
 * go in through the panel's own calls or its cell components, land as CV assignments in the
 * document, and come back to the table by message. That is why the tests pump messages between an
 * edit and a look at the table, while the stored assignments can be read at once.
 */
#include "hosting/panels/HostParameters.h"

#include "catalogue/Kind.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "document/RecordHelpers.h"
#include "engine/support/TestPatches.h"
#include "faces/model/SocketLabels.h"
#include "hosting/panels/PluginListStyle.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A Host module holding a loaded test plug-in with a few parameters, one of them a meter that no CV input
    may drive, and a visible parameter table over it. */
class HostParametersTest : public ::testing::Test
{
protected:
    HostParametersTest()
    {
        test::TestPluginSpec spec;
        // Cutoff 10 is listed before Cutoff 2 on purpose: plain text order would also put it
        // first, so only a sort that compares the numbers as numbers gives 2 before 10.
        spec.parameters = { { "cut10", "Cutoff 10" },
                            { "cut2", "Cutoff 2" },
                            { "drive", "Drive" },
                            { "level", "Output Level", 0, false, true, true } };
        // The fixture, the module in the document and the panel are all handed this one instance,
        // so what is loaded here is what the table reads its parameters from.
        plugin = std::make_shared<HostedPlugin> (plugins.list ("Filter", spec));
        EXPECT_TRUE (test::loadForRuntime (*plugin));
        test::TestPatch t;
        hostId = t.add (kind::host);
        t.module (hostId).hostedPlugin = plugin;
        // The lambda holds its own copy of the patch, and the document's patch is replaced by it
        // whole.
        document.edit ([p = t.patch] (DocumentState& s) { s.patch = p; }, 1, 0);
    }
    // Teardown runs in order: the panel goes first, while the plug-in it shows is still loaded,
    // then the plug-in is released to match the load in the constructor, and the last pump
    // delivers messages still queued while the document and the plug-in scope exist.
    ~HostParametersTest() override
    {
        panel.reset();
        plugin->releaseFromRuntime();
        test::pumpMessages();
    }

    // Each call replaces the panel of the call before, so a reference returned earlier is dangling
    // afterwards. The size gives the table room to lay out its rows and their cell components.
    HostParameters& open (int labelStyle = 2)
    {
        panel = std::make_unique<HostParameters> (document, hostId, plugin, labelStyle);
        panel->setSize (640, 400);
        panel->setVisible (true);
        return *panel;
    }

    // Reads a fresh copy of the document, not the panel, so it shows what was really stored. The
    // module must exist: the lookup's result is dereferenced unchecked.
    std::map<juce::String, HostCvAssignment> stored()
    {
        return findModuleById (document.copyState().patch, hostId)->hostCvAssignments;
    }

    // The visible rows hold indexes into the full parameter list, so a filter or sort changes the
    // order of the indexes and leaves the parameters where they are.
    std::vector<juce::String> visibleNames()
    {
        std::vector<juce::String> names;
        for (const auto row : panel->getVisibleRows())
            names.push_back (panel->getParameters()[(size_t) row].name);
        return names;
    }

    // A name that is not shown gives the number of visible rows, one past the last: 4 when all
    // four parameters are listed. The result holds only until the next filter or sort.
    int rowOf (const juce::String& name)
    {
        const auto names = visibleNames();
        return (int) (std::find (names.begin(), names.end(), name) - names.begin());
    }

    struct CellText
    {
        juce::String text;
        juce::Colour colour;
    };
    /** The texts that painting `column` of `row` draws. */
    std::vector<CellText> cellTexts (int row, int column)
    {
        test::RecordingGraphicsContext context (200, 34);
        juce::Graphics g (context);
        panel->paintCell (g, row, column, 200, 34, false);
        std::vector<CellText> texts;
        for (const auto* entry : context.texts())
            texts.push_back ({ entry->text, entry->colour });
        return texts;
    }

    // Null when the cell has no component or one of another type. Tests look it up anew after each
    // change, because a table may swap its cell components when it refreshes.
    HostParameters::RangeSelector* selectorOf (int row)
    {
        return dynamic_cast<HostParameters::RangeSelector*> (
            panel->getTable().getCellComponent (HostParameters::rangeColumn, row));
    }

    // Members are destroyed in reverse order, so the plug-in scope outlives the document, the
    // plug-in and the panel declared after it.
    test::TestPluginScope plugins;
    PatchDocument document;
    std::shared_ptr<HostedPlugin> plugin;
    int32_t hostId = 0;
    std::unique_ptr<HostParameters> panel;
};

TEST_F (HostParametersTest, TheSearchFiltersByNameAndTheRowsSortNaturally)
{
    auto& p = open();
    EXPECT_EQ (visibleNames(),
               (std::vector<juce::String> { "Cutoff 2", "Cutoff 10", "Drive", "Output Level" }));

    struct Case
    {
        const char* search;
        std::vector<juce::String> names;
        bool emptyShown;
    };
    for (const auto& c : { Case { "  cUToff ", { "Cutoff 2", "Cutoff 10" }, false },
                           Case { "level", { "Output Level" }, false }, Case { "chorus", {}, true } })
    {
        SCOPED_TRACE (c.search);
        // The text field posts its change as a message, so the rows are filtered only once the
        // messages are pumped.
        p.getSearchField().setText (c.search, true);
        test::pumpMessages();
        EXPECT_EQ (visibleNames(), c.names);
        // The label's text is the same in every case; only its visibility tells whether the search
        // left no rows.
        EXPECT_EQ (p.getEmptyLabel().isVisible(), c.emptyShown);
        EXPECT_EQ (p.getEmptyLabel().getText(), "No matching parameters.");
    }

    p.getSearchField().setText ("", true);
    p.getTable().getHeader().setSortColumnId (HostParameters::parameterColumn, false);
    test::pumpMessages();
    EXPECT_EQ (visibleNames(),
               (std::vector<juce::String> { "Output Level", "Drive", "Cutoff 10", "Cutoff 2" }));
}

TEST_F (HostParametersTest, AssigningMovingAndClearingAnInputKeepsItsRange)
{
    auto& p = open();
    const auto row = rowOf ("Drive");
    // Menu items count up from firstInputItem, so adding 2 picks the input with index 2, which is
    // stored as 2.
    p.applyCvInputChoice ("drive", HostParameters::firstInputItem + 2);
    EXPECT_EQ (stored().at ("drive"), (HostCvAssignment { 2, false })) << "a new assignment reads 0 to 1";

    test::pumpMessages();
    ASSERT_NE (selectorOf (row), nullptr);
    EXPECT_TRUE (selectorOf (row)->isEnabled());
    EXPECT_TRUE (selectorOf (row)->unipolar.getToggleState());
    EXPECT_EQ (cellTexts (row, HostParameters::inputColumn).at (0).text, p.cvInputLabel (2));

    // A triggered click is delivered by message, so nothing is stored until the pump below.
    selectorOf (row)->bipolar.triggerClick();
    test::pumpMessages();
    EXPECT_EQ (stored().at ("drive"), (HostCvAssignment { 2, true }));
    EXPECT_TRUE (selectorOf (row)->bipolar.getToggleState());
    EXPECT_FALSE (selectorOf (row)->unipolar.getToggleState());

    p.applyCvInputChoice ("drive", HostParameters::firstInputItem + 5);
    EXPECT_EQ (stored().at ("drive"), (HostCvAssignment { 5, true })) << "moved, still bipolar";
    test::pumpMessages();
    const auto menu = p.buildCvInputMenu (row);
    // Exactly the item of input 5 is ticked; the loop also covers the item for no input, which
    // must be unticked while an assignment exists.
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        EXPECT_EQ (item.getItem().isTicked, item.getItem().itemID == HostParameters::firstInputItem + 5)
            << item.getItem().text;

    // Choosing no input erases the entry from the map, range included, instead of storing an empty
    // assignment.
    p.applyCvInputChoice ("drive", HostParameters::noInputItem);
    EXPECT_EQ (stored().count ("drive"), 0u);
    test::pumpMessages();
    EXPECT_FALSE (selectorOf (row)->isEnabled()) << "after the document's change message";
    EXPECT_EQ (cellTexts (row, HostParameters::inputColumn).at (0).text, "None");

    EXPECT_EQ (p.setRangeMode ("drive", true), std::nullopt) << "no assignment, no range";
    EXPECT_TRUE (stored().empty());
}

TEST_F (HostParametersTest, AMeterIsUnavailableAndOpensNoMenu)
{
    auto& p = open();
    const auto row = rowOf ("Output Level");
    EXPECT_EQ (cellTexts (row, HostParameters::inputColumn).at (0).text, "Unavailable");
    EXPECT_EQ (cellTexts (row, HostParameters::parameterColumn).at (0).colour,
               ui::palette::pluginList::secondaryText);
    EXPECT_EQ (p.buildCvInputMenu (row).getNumItems(), 0);
    // Calls the edit directly, past the empty menu, to show that the panel itself refuses an input
    // for a meter.
    p.applyCvInputChoice ("level", HostParameters::firstInputItem);
    EXPECT_TRUE (stored().empty());
    test::pumpMessages();
    ASSERT_NE (selectorOf (row), nullptr);
    EXPECT_FALSE (selectorOf (row)->isEnabled());
}

TEST_F (HostParametersTest, TheLabelStyleNamesTheColumnsAndTheInputs)
{
    struct Case
    {
        int style;
        const char* input;
        const char* range;
    };
    // Styles 0 and 2 give the same column names, and only style 1 speaks of modulation. Every case
    // opens a new panel, since the style is given at construction.
    for (const auto& c : { Case { 1, "Modulation Input", "Modulation Range" },
                           Case { 2, "CV Input", "CV Range" }, Case { 0, "CV Input", "CV Range" } })
    {
        SCOPED_TRACE (c.style);
        auto& p = open (c.style);
        auto& header = p.getTable().getHeader();
        EXPECT_EQ (header.getColumnName (HostParameters::inputColumn), c.input);
        EXPECT_EQ (header.getColumnName (HostParameters::rangeColumn), c.range);
        const auto* descriptor = findModuleDescriptor (kind::host);
        EXPECT_EQ (
            p.cvInputLabel (0),
            getShortSocketLabel (*descriptor, descriptor->inputs[(size_t) hostModule::cvInput (0)], c.style));
    }
}

TEST_F (HostParametersTest, DeletingTheModuleClosesThePanelAndUndoDoesNotReopenIt)
{
    auto& p = open();
    // The panel hides when the document's change message arrives, not inside this call, hence the
    // pump.
    document.removeModules ({ hostId }, false);
    test::pumpMessages();
    EXPECT_FALSE (p.isVisible());
    document.undo();
    test::pumpMessages();
    EXPECT_FALSE (p.isVisible());
    // The undo has brought the module back, so the edit has a module it could reach; the empty map
    // shows that the hidden panel refused it.
    p.applyCvInputChoice ("drive", HostParameters::firstInputItem);
    EXPECT_TRUE (stored().empty()) << "a hidden panel edits nothing";
}

TEST_F (HostParametersTest, APluginWithoutAnInstanceShowsNoParameters)
{
    // Made from the description alone and never loaded, so there is no instance to ask for
    // parameters. The label then gives a different text from the one for a search without matches.
    auto unloaded = std::make_shared<HostedPlugin> (plugin->getDescription());
    HostParameters p (document, hostId, unloaded, 2);
    EXPECT_TRUE (p.getVisibleRows().empty());
    EXPECT_TRUE (p.getEmptyLabel().isVisible());
    EXPECT_EQ (p.getEmptyLabel().getText(), "This plugin exposes no parameters.");
}
} // namespace
} // namespace nodewharf
