/*
 * Tests the module search from the query text up to the browser's result list. The first tests
 * take the query and its ranking alone: the text is trimmed and split into words, and an entry is
 * put into the first bucket it satisfies. The fixture tests then type into a real browser and
 * check the order of the results, the visible tiles and the titles in both label styles.
 */
#include "browser/ModuleBrowser.h"
#include "browser/model/ModuleTexts.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
/** Types `text` into the browser's search field and runs the refresh its change message would. */
void type (nodewharf::ModuleBrowser& browser, const juce::String& text)
{
    // No change message is sent because of the false argument, so the refresh below stands in for
    // it.
    browser.getSearchEditor().setText (text, false);
    browser.refresh (true);
}

/** A window-mode browser of a usual side-panel size. */
struct SearchFixture : ::testing::Test
{
    SearchFixture() { browser.setSize (280, 700); }

    // Returns the ids in the order the browser ranks them, which is what the ranking test
    // compares.
    juce::StringArray search (const juce::String& text)
    {
        type (browser, text);
        juce::StringArray ids;
        for (auto* tile : browser.getResults())
            ids.add (tile->getDescriptor().id);
        return ids;
    }

    // Counts over all tiles and not over the results, so a tile left showing by mistake makes the
    // two numbers differ.
    int visibleTiles() const
    {
        int count = 0;
        for (auto* tile : browser.getTiles())
            count += tile->isVisible() ? 1 : 0;
        return count;
    }

    ModuleBrowser browser { ModuleBrowser::windowMode };
};
} // namespace

TEST (ModuleSearchQuery, TrimsAndSplitsAtWhiteSpace)
{
    // Trimming affects the ends only: the space and tab between the words stay in text, while
    // words is split at the whole run of white space.
    const ModuleSearchQuery query ("  sine \t random\r\n ");
    EXPECT_EQ (query.text, "sine \t random");
    EXPECT_EQ (query.words, juce::StringArray ({ "sine", "random" }));
    EXPECT_TRUE (ModuleSearchQuery ("   ").text.isEmpty());
}

TEST (ModuleSearchQuery, EachEntryFallsIntoItsFirstBucket)
{
    const ModuleSearchEntry vca { "VCA", "VCA", "Amplifier", "VCA VCA Amplifier Signal Tools Stereo gain" };
    struct Case
    {
        const char* query;
        SearchBucket bucket;
    };
    // The order of the buckets decides: "amplifier" is also a prefix of the name but counts as
    // exact. Words may be parts of words in any order, as in "fier ampl". In "gain vca" the first
    // word is found only in the long text, which moves the whole query to wordsAnywhere, and
    // "stereo filter" matches nothing because one of its words is missing.
    const Case cases[] = {
        { "amplifier", SearchBucket::exact },
        { "VCA", SearchBucket::exact },
        { "amp", SearchBucket::prefix },
        { "lifi", SearchBucket::wordsInName },
        { "fier ampl", SearchBucket::wordsInName },
        { "stereo signal", SearchBucket::wordsAnywhere },
        { "gain vca", SearchBucket::wordsAnywhere },
        { "stereo filter", SearchBucket::none },
        { "", SearchBucket::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (searchBucket (vca, ModuleSearchQuery (c.query)), c.bucket) << c.query;
}

TEST_F (SearchFixture, TypingRanksByTheFourBucketsInBothLabelStyles)
{
    struct Case
    {
        const char* query;
        /** The first results, in order. */
        juce::StringArray first;
    };
    const Case cases[] = {
        { "amplifier", { "vca" } },
        { "vca", { "vca" } },
        { "osc", { "oscillator", "complex-oscillator", "granular-oscillator", "simple-oscillator" } },
        { "reverb", { "hall-reverb", "room-reverb", "spring-reverb" } },
        { "tape", { "echo" } },
        { "  lfo  ", { "lfo", "advanced-lfo" } },
        { "pitch shift", { "pitch-shifter" } },
        { "sine  random", { "bk-1024" } },
        { "control mixer", { "cv-mixer" } },
    };
    // The same first results are expected in both styles, so "amplifier" must find the VCA even
    // while its tile reads VCA.
    for (const auto style : { labelStyle::hardware, labelStyle::descriptive })
    {
        browser.setPatchLabelStyle (style);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.query) + " in style " + juce::String (style));
            const auto ids = search (c.query);
            // More results than listed are allowed; having fewer stops here, before the loop
            // indexes past the end.
            ASSERT_GE (ids.size(), c.first.size());
            for (int i = 0; i < c.first.size(); ++i)
                EXPECT_EQ (ids[i], c.first[i]) << "result " << i;
            EXPECT_EQ (visibleTiles(), ids.size());
        }
    }
}

TEST_F (SearchFixture, TheVcaReadsAmplifierOnlyInTheDescriptiveStyle)
{
    search ("amplifier");
    ASSERT_FALSE (browser.getResults().isEmpty());
    EXPECT_EQ (browser.getResults()[0]->getTitleText(), "VCA");
    // The search is not typed again: changing the style has to rename the tiles already listed.
    browser.setPatchLabelStyle (labelStyle::descriptive);
    EXPECT_EQ (browser.getResults()[0]->getTitleText(), "Amplifier");
    EXPECT_EQ (browser.getResults()[0]->getTitle(), "Amplifier");
}

TEST_F (SearchFixture, NoMatchListsNothingAndBlankTextBringsTheSectionsBack)
{
    EXPECT_TRUE (search ("zzzq").isEmpty());
    EXPECT_EQ (visibleTiles(), 0);
    // Blank text also gives no results, but unlike a search without matches it shows the tiles of
    // the expanded sections again.
    EXPECT_TRUE (search ("   ").isEmpty());
    EXPECT_GT (visibleTiles(), 0);
    EXPECT_TRUE (browser.getSections()[0]->isVisible());
}
