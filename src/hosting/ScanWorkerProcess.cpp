#include "hosting/ScanWorkerProcess.h"

#include "framework/platform/InstalledFolders.h"

#include <cstdlib>

namespace nodewharf
{
namespace
{
constexpr int killWaitMs = 1000;
constexpr int killPollMs = 2;

bool isUsablePipeBase (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    return juce::File::isAbsolutePath (path) && ! path.containsAnyOf (" \t\r\n") && folder.isDirectory();
}
} // namespace

juce::File scanWorkerExecutable()
{
    const auto module = torvel::runningModuleFile();
    return module == juce::File() ? juce::File() : module.getSiblingFile ("NodewharfHost");
}

void terminateWorkerProcess (juce::ChildProcess& process)
{
    if (! process.isRunning())
        return;

    process.kill();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) killWaitMs;
    while (process.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (killPollMs);
}

juce::File makePrivatePipeFolder()
{
    auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (! isUsablePipeBase (base))
        base = juce::File ("/tmp");

    // mkdtemp makes the folder with mode 0700.
    auto pattern = (base.getFullPathName() + "/nodewharf-scan-XXXXXX").toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String (pattern));
}
} // namespace nodewharf
