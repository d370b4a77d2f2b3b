#pragma once

#include "presets/PresetArchives.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace torvel
{
/** One archive import on a background thread (`startBackgroundJob`): a large archive writes and flushes one
    file per preset, which takes far too long for the message thread. Its progress and its end reach the
    message thread, and neither arrives after `cancelAndWait`, which the owner calls before it goes. */
class PresetImportJob : public std::enable_shared_from_this<PresetImportJob>
{
public:
    /** What the import came to. */
    struct Outcome
    {
        juce::String error;
        int imported = 0;
        bool replaced = false;
    };

    /** Message thread. Starts importing `archive` by `plan`. `progress` hears how many presets are unpacked of
        how many (not every step: at most one report waits at a time), `finished` the outcome; both on the
        message thread. Null when no thread could be started. */
    static std::shared_ptr<PresetImportJob> start (const juce::File& archive, const PresetImportPlan& plan,
                                                   bool replace, std::function<void (int, int)> progress,
                                                   std::function<void (Outcome)> finished);

    /** Message thread. Stops the import at its next preset (a stopped import removes what it unpacked and
        leaves the target as it was) and waits until its thread is done with it. */
    void cancelAndWait();

    /** Message thread. True until the outcome has been delivered or the job cancelled. */
    bool isRunning() const noexcept { return ! delivered && ! cancelled; }

private:
    PresetImportJob() = default;

    /** The import's thread. */
    void postProgress (int done, int total);
    void deliver (Outcome outcome);
    void markDone();

    std::function<void (int, int)> onProgress;
    std::function<void (Outcome)> onFinished;
    std::atomic<bool> cancelled { false };
    std::atomic<int> progressDone { 0 }, progressTotal { 0 };
    std::atomic<bool> progressPosted { false };
    /** Message thread only. */
    bool delivered = false;
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
};
} // namespace torvel
