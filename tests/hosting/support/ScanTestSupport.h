#pragma once

#include "hosting/PluginHostLog.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace nodewharf::test
{
/** A fresh folder for one test, removed with everything in it when the test ends. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::createTempFile ("scan"))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

private:
    juce::File folder;
};

/** One of the fixture plug-ins built for these tests: "Healthy", "Crashing", "Hanging" or "Noisy". */
inline juce::File fixturePlugin (const juce::String& name)
{
    return juce::File (NODEWHARF_FIXTURE_PLUGIN_DIR).getChildFile ("NodewharfFixture" + name + ".so");
}

/** Copies fixture plug-ins into `folder` (made when missing); returns the copies' paths in order. */
inline juce::StringArray placeFixtures (const juce::File& folder, const juce::StringArray& names)
{
    folder.createDirectory();
    juce::StringArray placed;
    for (const auto& name : names)
    {
        const auto copy = folder.getChildFile (fixturePlugin (name).getFileName());
        fixturePlugin (name).copyFileTo (copy);
        placed.add (copy.getFullPathName());
    }
    return placed;
}

/** What the shared log gained since this watch was made (this process and every worker it started). */
class LogWatch
{
public:
    LogWatch()
        : start (pluginHostLogFile().getSize())
    {
    }

    juce::String text() const
    {
        juce::FileInputStream input (pluginHostLogFile());
        if (! input.openedOk())
            return {};
        input.setPosition (start);
        return input.readEntireStreamAsString();
    }

    /** The messages of the new records, without their time stamps and final line feed. A message may hold
        line feeds of its own; records are told apart by the "[" that starts each. */
    juce::StringArray messages() const
    {
        juce::StringArray result;
        auto rest = text();
        while (rest.startsWithChar ('['))
        {
            const auto end = rest.indexOf ("\n[");
            const auto record = end < 0 ? rest : rest.substring (0, end + 1);
            rest = end < 0 ? juce::String() : rest.substring (end + 1);
            result.add (record.fromFirstOccurrenceOf ("] ", false, false).dropLastCharacters (1));
        }
        return result;
    }

    /** How many new records' messages begin with `prefix`. */
    int count (const juce::String& prefix) const
    {
        int n = 0;
        for (const auto& message : messages())
            n += message.startsWith (prefix) ? 1 : 0;
        return n;
    }

    bool contains (const juce::String& message) const { return messages().contains (message); }

private:
    juce::int64 start;
};

/** Polls `done` every 10 ms until it holds or `timeoutMs` passed; returns its last answer. Only for generous
    bounds on things that end by themselves. */
inline bool waitUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return done();
        juce::Thread::sleep (10);
    }
    return true;
}
} // namespace nodewharf::test
