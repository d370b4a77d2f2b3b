#pragma once

#include "framework/platform/DesktopOpener.h"

namespace nodewharf::test
{
/** Stands in for the desktop while it lives: records what it was asked to open or reveal instead of starting
    a program. */
struct RecordingOpener : torvel::DesktopOpener
{
    RecordingOpener() { torvel::setDesktopOpener (this); }
    ~RecordingOpener() override { torvel::setDesktopOpener (nullptr); }
    RecordingOpener (const RecordingOpener&) = delete;
    RecordingOpener& operator= (const RecordingOpener&) = delete;

    bool open (const juce::String& target) override
    {
        opened.add (target);
        return true;
    }

    bool reveal (const juce::File& item) override
    {
        revealed.add (item);
        return true;
    }

    juce::StringArray opened;
    juce::Array<juce::File> revealed;
};
} // namespace nodewharf::test
