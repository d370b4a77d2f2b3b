#pragma once

#include "framework/platform/FolderWalk.h"

namespace torvel
{
// The one rule for which folders and files of a preset library count, shared by the preset browser's scan,
// the top bar's preset menu, the save form and the browser's folder operations, so that their lists, menus
// and counts agree.

/** The name start of the preset browser's temporary folders and files. */
extern const juce::String temporaryNamePrefix;

/** A folder the preset listings neither show nor enter: a link, the browser's temporary folders
    (".torvel-...") or an excluded name (ignoring case). */
bool isSkippedPresetFolder (const juce::File& folder, const juce::StringArray& excludedFolderNames);

/** Any thread; touches the disk. Walks `root` as the preset scan does, within the bounds of
    `walkUserFolder`: gives `visit` each folder it enters (every folder but the skipped ones) and each preset
    file (".qsp" in any case, but the temporary files of a save that was killed), depth first in the file
    system's order, a folder before its contents. `shouldExit`, when set, is asked before each entry. False
    when `visit` or `shouldExit` ended it; `cutShort` as for `walkUserFolder`. */
bool walkPresetFolder (const juce::File& root, const juce::StringArray& excludedFolderNames,
                       const std::function<bool (const FolderWalkEntry&)>& visit,
                       const std::function<bool()>& shouldExit = {}, bool* cutShort = nullptr);
} // namespace torvel
