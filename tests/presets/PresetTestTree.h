#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's step of the message loop; the test binaries build JUCE without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf::test
{
/** A temporary folder with a presets root inside, deleted with the tree. */
struct PresetTree
{
    PresetTree() { root.createDirectory(); }
    ~PresetTree() { base.deleteRecursively(); }
    PresetTree (const PresetTree&) = delete;
    PresetTree& operator= (const PresetTree&) = delete;

    /** Writes `text` as the file at `relative` below the root, making its folders. */
    juce::File write (const juce::String& relative, const juce::String& text = "<Nodewharf/>") const
    {
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::String path (const juce::String& relative) const
    {
        return root.getChildFile (relative).getFullPathName();
    }

    const juce::File base = juce::File::createTempFile ("presets");
    const juce::File root = base.getChildFile ("Presets");
};

/** Every file (with its size and time) and folder below `folder`, one line each, sorted: what a test compares
    before and after an operation that must change nothing. Folders show by name only, since making and
    removing a temporary folder inside one touches its time; a link to a folder shows as one, not entered. */
inline juce::StringArray listTree (const juce::File& folder)
{
    juce::StringArray lines;
    for (const auto& entry : juce::RangedDirectoryIterator (
             folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto name = entry.getFile().getRelativePathFrom (folder);
        lines.add (entry.isDirectory() ? name + "/"
                                       : name + " " + juce::String (entry.getFileSize()) + " "
                                             + juce::String (entry.getModificationTime().toMilliseconds()));
    }
    lines.sort (false);
    return lines;
}

/** Delivers messages until `done` holds or `timeoutMs` passed; `done`'s last answer. The bound only ends a
    failing test: scans and decodes on a loaded machine under the sanitizers take many times longer. */
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done())
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return done();
        juce::Thread::sleep (2);
    }
    return true;
}
} // namespace nodewharf::test
