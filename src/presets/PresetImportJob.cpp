/*
 * Runs one archive import on a background thread and posts its progress and outcome back to the
 * message thread. The thread's lambda and each posted message hold a shared pointer, so the job
 * outlives them all. `cancelled` crosses threads as an atomic, and `done` is guarded by
 * `doneLock`, which pairs `markDone` with `cancelAndWait`.
 */
#include "presets/PresetImportJob.h"

#include "framework/platform/BackgroundJobs.h"

#include <juce_events/juce_events.h>

namespace torvel
{
std::shared_ptr<PresetImportJob> PresetImportJob::start (const juce::File& archive,
                                                         const PresetImportPlan& plan, bool replace,
                                                         std::function<void (int, int)> progress,
                                                         std::function<void (Outcome)> finished)
{
    std::shared_ptr<PresetImportJob> job (new PresetImportJob());
    job->onProgress = std::move (progress);
    job->onFinished = std::move (finished);
    const auto started = startBackgroundJob (
        [job, archive, plan, replace]
        {
            PresetImportProgress hooks;
            // The hooks borrow the lambda's own `job` and must not be called once this lambda has
            // returned.
            hooks.report = [&job] (int done, int total) { job->postProgress (done, total); };
            hooks.cancelled = [&job] { return job->cancelled.load(); };
            Outcome outcome;
            outcome.error =
                importPresetArchive (archive, plan, replace, outcome.imported, outcome.replaced, hooks);
            job->deliver (std::move (outcome));
            job->markDone();
        });
    return started ? job : nullptr;
}

void PresetImportJob::cancelAndWait()
{
    // Set before waiting, so the import can see it through the hook and messages already queued do
    // nothing.
    cancelled = true;
    std::unique_lock<std::mutex> lock (doneLock);
    // A thread that finished earlier has left `done` true, so this returns at once.
    doneChanged.wait (lock, [this] { return done; });
    // What the callbacks hold goes here, on the message thread, not with the job's thread.
    onProgress = nullptr;
    onFinished = nullptr;
}

void PresetImportJob::postProgress (int doneSoFar, int total)
{
    progressDone = doneSoFar;
    progressTotal = total;
    // Reports 3, 4 and 5 of 10 made before the message runs give one call with 5 of 10.
    if (progressPosted.exchange (true))
        return;
    juce::MessageManager::callAsync (
        [self = shared_from_this()]
        {
            // Cleared before the values are read, so a later report posts a new message and is not
            // lost.
            self->progressPosted = false;
            if (! self->cancelled && ! self->delivered && self->onProgress != nullptr)
                self->onProgress (self->progressDone, self->progressTotal);
        });
}

void PresetImportJob::deliver (Outcome outcome)
{
    juce::MessageManager::callAsync (
        [self = shared_from_this(), outcome = std::move (outcome)]
        {
            if (self->cancelled || self->delivered)
                return;
            self->delivered = true;
            // Both callbacks leave the job before the call, so inside `finished` the job already
            // counts as ended.
            const auto finished = std::move (self->onFinished);
            self->onFinished = nullptr;
            self->onProgress = nullptr;
            if (finished != nullptr)
                finished (outcome);
        });
}

void PresetImportJob::markDone()
{
    {
        // Changing `done` under the lock keeps a waiter from missing the wake-up between its test
        // and its sleep.
        const std::lock_guard<std::mutex> lock (doneLock);
        done = true;
    }
    doneChanged.notify_all();
}
} // namespace torvel
