#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Any thread. The worker executable "NodewharfHost" in the folder of the module that holds this code (the
    program, or the plug-in's binary inside its bundle: `torvel::runningModuleFile`). */
juce::File scanWorkerExecutable();

/** Any thread; blocks up to about 1 s. Kills the process if it still runs and waits for it to end, polling
    every 2 ms for at most 1000 ms. */
void terminateWorkerProcess (juce::ChildProcess& process);

/** A fresh folder only this user can enter (mode 0700) for one scan pipe: an absolute path without blanks,
    under the temporary folder when that path has none, else under "/tmp", named after this process. An empty
    File when it cannot be made. The caller removes it; the folders of this user's scanning processes that
    ended without removing theirs (killed with SIGKILL) are removed here, once a minute old. */
juce::File makePrivatePipeFolder();
} // namespace nodewharf
