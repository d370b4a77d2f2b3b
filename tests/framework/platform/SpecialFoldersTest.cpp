#include "framework/platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace
{
// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        for (auto& [name, value] : saved)
            value ? setenv (name.c_str(), value->c_str(), 1) : unsetenv (name.c_str());
    }

    void set (const char* name, const char* value)
    {
        if (saved.count (name) == 0)
        {
            const char* old = std::getenv (name);
            saved[name] = old ? std::optional<std::string> (old) : std::nullopt;
        }
        value ? setenv (name, value, 1) : unsetenv (name);
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};
} // namespace

TEST (SpecialFolders, OverrideThenXdgThenHome)
{
    ScopedEnvironment environment;
    environment.set (torvel::userDataFolderVariable, "/tmp/override");
    environment.set ("XDG_DATA_HOME", "/tmp/xdg");
    environment.set ("HOME", "/tmp/home");
    EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), "/tmp/override");

    environment.set (torvel::userDataFolderVariable, nullptr);
    EXPECT_EQ (torvel::userApplicationDataFolder().getFullPathName(), "/tmp/xdg");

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

    environment.set (torvel::sharedDataFolderVariable, nullptr);
    EXPECT_EQ (torvel::sharedDocumentsFolder().getFullPathName(), "/tmp/user");
}
