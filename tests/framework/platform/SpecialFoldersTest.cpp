/*
 * Pins the order in which the data, shared and configuration folders are picked from environment
 * variables: the override first, then the XDG variable, then HOME, and an empty File when none of
 * them gives an absolute path. Each test changes the variables through one ScopedEnvironment and
 * asks again after each change, so the functions under test have to read the environment on every
 * call. The steps inside a test build on what the earlier ones left set, so their order matters.
 */
#include "framework/platform/SpecialFolders.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST (SpecialFolders, OverrideThenXdgThenHome)
{
    ScopedEnvironment environment;
    environment.set (torvel::userDataFolderVariable, "/tmp/override");
    environment.set ("XDG_DATA_HOME", "/tmp/xdg");
    environment.set ("HOME", "/tmp/home");
    EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), "/tmp/override");

    environment.set (torvel::userDataFolderVariable, nullptr);
    EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), "/tmp/xdg");

    // HOME is still "/tmp/home" from above, so skipping the relative value ends in HOME plus
    // "/.local/share" instead of a path under the working folder.
    environment.set ("XDG_DATA_HOME", "relative/xdg");
    EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), "/tmp/home/.local/share")
        << "a relative XDG_DATA_HOME is ignored";

    environment.set ("HOME", nullptr);
    environment.set ("XDG_DATA_HOME", nullptr);
    EXPECT_EQ (torvel::userApplicationDataFolder(), juce::File()) << "never the working folder";
}

TEST (SpecialFolders, SharedFolderFallsBackToTheUserFolder)
{
    ScopedEnvironment environment;
    environment.set (torvel::userDataFolderVariable, "/tmp/user");
    environment.set (torvel::sharedDataFolderVariable, "/tmp/shared");
    EXPECT_EQ (torvel::sharedDocumentsFolder().getFullPathName(), "/tmp/shared");

    // The fallback is the user folder itself with nothing appended: the user override is still
    // "/tmp/user", and exactly that comes back.
    environment.set (torvel::sharedDataFolderVariable, nullptr);
    EXPECT_EQ (torvel::sharedDocumentsFolder().getFullPathName(), "/tmp/user");
}

TEST (SpecialFolders, ConfigurationFolderOverrideThenXdgThenHome)
{
    ScopedEnvironment environment;
    environment.set (torvel::userConfigFolderVariable, "/tmp/override");
    environment.set ("XDG_CONFIG_HOME", "/tmp/xdg");
    environment.set ("HOME", "/tmp/home");
    EXPECT_EQ (torvel::userConfigurationFolder().getFullPathName(), "/tmp/override");

    environment.set (torvel::userConfigFolderVariable, nullptr);
    EXPECT_EQ (torvel::userConfigurationFolder().getFullPathName(), "/tmp/xdg");

    environment.set ("XDG_CONFIG_HOME", "relative/xdg");
    EXPECT_EQ (torvel::userConfigurationFolder().getFullPathName(), "/tmp/home/.config")
        << "a relative XDG_CONFIG_HOME is ignored";

    environment.set ("HOME", nullptr);
    environment.set ("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ (torvel::userConfigurationFolder(), juce::File()) << "never the working folder";
}

TEST (SpecialFolders, OnlyPathsFromTheRootCount)
{
    // A leading "~" is not an absolute path to the desktop's rules (and HOME="~" would expand into itself),
    // so such values are passed over like any other relative one.
    struct Case
    {
        const char* what;
        const char* variable;
        const char* value;
        const char* home;
    };
    const Case cases[] = {
        { "override from the home folder", torvel::userDataFolderVariable, "~/data", "/tmp/home" },
        { "XDG folder from the home folder", "XDG_DATA_HOME", "~/xdg", "/tmp/home" },
        { "XDG folder from another user's home", "XDG_DATA_HOME", "~root/xdg", "/tmp/home" },
        { "home given as a tilde", "HOME", "~", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedEnvironment environment;
        // Both are cleared so that a value from the machine running the tests cannot win over the
        // one under test.
        environment.set (torvel::userDataFolderVariable, nullptr);
        environment.set ("XDG_DATA_HOME", nullptr);
        environment.set ("HOME", c.home);
        // Has to come after HOME is set: in the last case the variable is HOME itself, and the
        // reverse order would wipe out its "~".
        environment.set (c.variable, c.value);

        // An empty File has an empty full path, hence the empty string where no home is left to
        // fall back on.
        const auto expected = c.home == nullptr ? juce::String() : c.home + juce::String ("/.local/share");
        EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), expected);
    }
}
