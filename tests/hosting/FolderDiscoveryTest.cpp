/*
 * Each test sends a request to a scan worker through requestFolderDiscovery and checks the status,
 * error text, candidates and skipped files that come back; a LogWatch made before the request
 * shows what the worker did or that none was started. The fixture points the environment at a
 * private folder tree before the test body runs, so the default folders hold only what the test
 * expects. Tests then add folders of their own through the search path. Lists are sorted before
 * they are compared whole, so the order of the search does not matter.
 */
#include "hosting/FolderDiscovery.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// Long enough for a search to finish; only the time-out test passes a shorter limit, of 1 ms.
constexpr int boundMs = 60000;
using Result = PluginScan::DiscoveryResult;

/** VST_PATH and HOME point into a folder of the test's own, so the worker's default folders are known:
    "defaults" holds two fixtures and a 32-bit library. */
struct DiscoveryTest : ::testing::Test
{
    DiscoveryTest()
    {
        environment.set ("VST_PATH", defaults().getFullPathName().toRawUTF8());
        environment.set ("HOME", (root / "home").getFullPathName().toRawUTF8());
        defaultFixtures = placeFixtures (defaults(), { "Healthy", "Noisy" });
        // The length is given because the data holds zero bytes, at which a plain C string would
        // end. The first byte has a literal of its own because E is a hexadecimal digit: joined to
        // the escape, it would be read as part of the number.
        elf32.replaceWithData ("\x7f"
                               "ELF\x01\x01\x01\0\0\0\0\0\0\0\0\0",
                               16);
    }

    juce::File defaults() const { return root / "defaults"; }

    // The defaults make a plain request: no additional folders, an empty cancel function and the
    // long limit.
    Result discover (const juce::String& format, const juce::FileSearchPath& extra = {},
                     std::function<bool()> cancel = {}, int timeoutMs = boundMs)
    {
        return requestFolderDiscovery (format, extra, std::move (cancel), timeoutMs);
    }

    TemporaryFolder root;
    ScopedEnvironment environment;
    juce::StringArray defaultFixtures;
    // Built from `root`, so it must stay declared after it.
    juce::File elf32 = root / "defaults/Old32.so";
};

// Takes its list by value, so the caller's list keeps its order; the sort is case-sensitive.
juce::StringArray sorted (juce::StringArray list)
{
    list.sort (false);
    return list;
}
} // namespace

TEST_F (DiscoveryTest, TheDefaultFoldersAloneSortFilesIntoCandidatesAndSkipped)
{
    const LogWatch log;
    const auto result = discover ("VST");
    EXPECT_EQ (result.status, Result::completed);
    EXPECT_EQ (result.errorText, "");
    EXPECT_EQ (sorted (result.candidates), sorted (defaultFixtures));
    EXPECT_EQ (result.skipped, juce::StringArray (elf32.getFullPathName()));
    EXPECT_TRUE (
        log.contains ("Discovery candidate skipped: 32-bit Linux binary; file=" + elf32.getFullPathName()));
    // The logged count covers both lists: two fixtures and the 32-bit library make 3, though only
    // two candidates are returned.
    EXPECT_TRUE (log.contains ("Folder discovery completed: format=VST, candidates=3, error="));
    EXPECT_EQ (log.count ("Scan worker started"), 1);
}

TEST_F (DiscoveryTest, AdditionalFoldersAreSearchedOnceEach)
{
    // A semicolon separates the folders in a search path written as text, so this name would fall
    // into two folders if the path were joined and split on its way to the worker.
    const auto withSemicolon = root / "with;semicolon";
    const auto extraFixture = placeFixtures (withSemicolon, { "Hanging" })[0];
    juce::FileSearchPath extra;
    extra.add (withSemicolon);
    extra.add (defaults());

    const auto result = discover ("VST", extra);
    EXPECT_EQ (result.status, Result::completed);
    EXPECT_EQ (sorted (result.candidates),
               sorted (juce::StringArray (defaultFixtures[0], defaultFixtures[1], extraFixture)))
        << "the default folder listed again is not searched twice";
}

// Two links from a folder to itself make a tree of endless paths; each folder is searched once, so the
// discovery ends with every plug-in found, each once.
TEST_F (DiscoveryTest, AFolderThatLinksToItselfIsSearchedOnce)
{
    const auto looped = root / "looped";
    const auto inLoop = placeFixtures (looped.getChildFile ("deeper"), { "Hanging" })[0];
    // Both links point back to `looped`. The second lies in "deeper", which must exist by then, so
    // the fixture is placed first.
    for (const auto* link : { "again", "deeper/back" })
        ASSERT_EQ (::symlink (looped.getFullPathName().toRawUTF8(),
                              looped.getChildFile (link).getFullPathName().toRawUTF8()),
                   0);
    juce::FileSearchPath extra;
    extra.add (looped);

    const auto result = discover ("VST", extra);
    EXPECT_EQ (result.status, Result::completed);
    EXPECT_EQ (sorted (result.candidates),
               sorted (juce::StringArray (defaultFixtures[0], defaultFixtures[1], inLoop)));
}

TEST_F (DiscoveryTest, FailuresComeBackWithTheirTexts)
{
    const auto unknown = discover ("LADSPA");
    EXPECT_EQ (unknown.status, Result::failed);
    EXPECT_EQ (unknown.errorText, "The requested plug-in format is unavailable.");
    EXPECT_TRUE (unknown.candidates.isEmpty() && unknown.skipped.isEmpty());

    // A folder of many files takes the worker far longer to search and check than the shortest time-out:
    // it stands for a folder that does not answer.
    const auto slow = root / "slow";
    slow.createDirectory();
    for (int i = 0; i < 20000; ++i)
        slow.getChildFile ("p" + juce::String (i) + ".so").create();
    juce::FileSearchPath extra;
    extra.add (slow);
    const LogWatch log;
    // With a limit of 1 ms the request must end while the worker is still searching, so the text
    // is that of the time-out and no completion is logged.
    const auto timedOut = discover ("VST", extra, {}, 1);
    EXPECT_EQ (timedOut.status, Result::timedOut);
    EXPECT_EQ (timedOut.errorText, "Folder discovery timed out. Check unavailable or network scan folders.");
    EXPECT_EQ (log.count ("Folder discovery completed"), 0) << "its worker was killed";
}

TEST_F (DiscoveryTest, CancellingStopsAtOnce)
{
    const LogWatch log;
    // Answers true at the first poll, so the request ends before it has a worker.
    const auto before = discover ("VST", {}, [] { return true; });
    EXPECT_EQ (before.status, Result::cancelled);
    EXPECT_EQ (log.count ("Scan worker started"), 0) << "no worker is started";

    int polls = 0;
    // The first poll answers false, which gets past the check that ended the request above; the
    // second answers true. Later polls would answer false again, so one true answer has to be
    // enough.
    const auto during = discover ("VST", {}, [&] { return ++polls == 2; });
    EXPECT_EQ (during.status, Result::cancelled);
    EXPECT_TRUE (during.candidates.isEmpty() && during.errorText.isEmpty());
}

TEST_F (DiscoveryTest, FiftyThousandFilesAreListedAndOneMoreIsTooMany)
{
    const auto many = root / "many";
    many.createDirectory();
    // The skipped library counts in the logged total, as the first test shows, so it goes: the two
    // default fixtures and 49998 new files then make exactly 50000. The new files are empty and
    // still count as candidates.
    elf32.deleteFile();
    for (int i = 0; i < 50000 - 2; ++i)
        many.getChildFile ("p" + juce::String (i) + ".so").create();
    juce::FileSearchPath extra;
    extra.add (many);

    const auto atLimit = discover ("VST", extra);
    EXPECT_EQ (atLimit.status, Result::completed);
    EXPECT_EQ (atLimit.candidates.size(), 50000);

    many.getChildFile ("one-more.so").create();
    const LogWatch log;
    const auto tooMany = discover ("VST", extra);
    EXPECT_EQ (tooMany.status, Result::failed);
    EXPECT_EQ (tooMany.errorText, "Too many plug-in candidates. Narrow the additional scan folders.");
    EXPECT_TRUE (tooMany.candidates.isEmpty() && tooMany.skipped.isEmpty());
    // The log names the count that broke the limit, 50001, while the result itself carries no
    // files.
    EXPECT_TRUE (log.contains ("Folder discovery completed: format=VST, candidates=50001, error="
                               "Too many plug-in candidates. Narrow the additional scan folders."));
}

#ifdef NODEWHARF_EFFECT_VST3_BUNDLE
TEST_F (DiscoveryTest, AVst3BundleIsAVst3CandidateAndItsBinaryNoVst2One)
{
    const juce::File bundle (NODEWHARF_EFFECT_VST3_BUNDLE);
    juce::FileSearchPath extra;
    extra.add (bundle.getParentDirectory());

    const auto vst3 = discover ("VST3", extra);
    EXPECT_EQ (vst3.status, Result::completed);
    // The folder is not one the test filled, so the checks look for single paths and do not
    // compare whole lists.
    EXPECT_TRUE (vst3.candidates.contains (bundle.getFullPathName()))
        << vst3.candidates.joinIntoString ("\n");

    const auto vst2 = discover ("VST", extra);
    // The shared library inside the bundle also ends in .so, so a VST search comes upon it; it
    // must land among the skipped files.
    const auto binary = bundle.getChildFile ("Contents/x86_64-linux/NodewharfFX.so").getFullPathName();
    EXPECT_TRUE (vst2.skipped.contains (binary)) << vst2.skipped.joinIntoString ("\n");
    EXPECT_FALSE (vst2.candidates.contains (binary));
}
#endif
