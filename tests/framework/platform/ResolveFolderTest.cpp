/*
 * Checks how resolveFolder treats a missing folder, symbolic links and an empty path. The fixture
 * makes a new root with one real folder, `target`, and link() adds links beside it.
 */
#include "framework/platform/ResolveFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
class ResolveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("resolve");
        root.createDirectory();
        target = root.getChildFile ("target");
        target.createDirectory();
    }

    void TearDown() override { root.deleteRecursively(); }

    // Calls symlink directly so that `to` is stored exactly as given and a relative target stays
    // relative.
    juce::File link (const char* name, const juce::String& to) const
    {
        const auto file = root.getChildFile (name);
        // An EXPECT, because Google Test's ASSERT macros need a function that returns void.
        EXPECT_EQ (symlink (to.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        return file;
    }

    juce::File root, target;
};
} // namespace

TEST_F (ResolveFolderTest, MissingFolderIsCreatedWithItsParents)
{
    const auto folder = root.getChildFile ("a/b/c");
    // The path comes back unchanged, and a, b and c are all created on the way.
    EXPECT_EQ (torvel::resolveFolder (folder), folder);
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (ResolveFolderTest, LinkToAnAbsoluteFolderResolvesToItsTarget)
{
    const auto resolved = torvel::resolveFolder (link ("absolute", target.getFullPathName()));
    EXPECT_EQ (resolved, target);
}

TEST_F (ResolveFolderTest, OtherLinksAreKeptAndNothingIsCreatedThroughThem)
{
    struct Case
    {
        const char* what;
        const char* name;
        juce::String to;
    };
    // The relative link does lead to an existing folder, yet it is kept: only an absolute target
    // that exists is resolved.
    const Case cases[] = {
        { "relative target", "relative", "target" },
        { "absolute target that does not exist", "dangling",
          root.getChildFile ("elsewhere/deep").getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = link (c.name, c.to);
        EXPECT_EQ (torvel::resolveFolder (file), file);
    }

    EXPECT_FALSE (root.getChildFile ("elsewhere").exists()) << "a dangling link's target is never created";
}

TEST (ResolveFolder, EmptyPathStaysEmpty)
{
    // No path gives no path, and not some folder made in its place.
    EXPECT_EQ (torvel::resolveFolder (juce::File()), juce::File());
}
