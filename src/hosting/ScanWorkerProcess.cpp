#include "hosting/ScanWorkerProcess.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace nodewharf
{
namespace
{
constexpr int killWaitMs = 1000;
constexpr int killPollMs = 2;

juce::File resolvedModuleFile (const char* loaderName)
{
    const juce::String name (juce::CharPointer_UTF8 (loaderName != nullptr ? loaderName : ""));
    if (! juce::File::isAbsolutePath (name))
        return juce::File::getSpecialLocation (juce::File::hostApplicationPath);

    // A module loaded through a symbolic link keeps its worker beside the real file.
    char resolved[PATH_MAX];
    if (::realpath (name.toRawUTF8(), resolved) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (resolved));
    return juce::File (name);
}

bool isUsablePipeBase (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    return juce::File::isAbsolutePath (path) && ! path.containsAnyOf (" \t\r\n") && folder.isDirectory();
}
} // namespace

juce::File scanWorkerExecutable()
{
    Dl_info info {};
    if (::dladdr (reinterpret_cast<void*> (&scanWorkerExecutable), &info) == 0)
        return {};

    const auto module = resolvedModuleFile (info.dli_fname);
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
