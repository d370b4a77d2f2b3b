#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
// The special folders of the desktop, as Linux has them. Each can be moved with an environment variable
// (the tests do, so they never touch the real home folder). Any thread; nothing is created here.

/** Environment variable that replaces the per-user data folder. */
constexpr const char* userDataFolderVariable = "NODEWHARF_USER_DATA_DIR";
/** Environment variable that replaces the folder shared by all of the maker's products. */
constexpr const char* sharedDataFolderVariable = "NODEWHARF_SHARED_DATA_DIR";
/** Environment variable that replaces the per-user configuration folder. */
constexpr const char* userConfigFolderVariable = "NODEWHARF_USER_CONFIG_DIR";

/** The user's application-data folder: the override when set, else $XDG_DATA_HOME when it is absolute, else
    ~/.local/share. An empty File when none of them is known: callers must then fail, never fall back to the
    working folder or the root. */
juce::File userApplicationDataFolder();

/** The folder for documents shared by the maker's products (the public documents folder elsewhere): the
    override when set, else the user's application-data folder, since Linux has no writable public one. */
juce::File sharedDocumentsFolder();

/** The user's configuration folder, where settings files live: the override when set, else $XDG_CONFIG_HOME
    when it is absolute, else ~/.config. An empty File when none of them is known. */
juce::File userConfigurationFolder();
} // namespace torvel
