#pragma once

#include "framework/settings/GlobalSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace torvel
{
/** One notice. */
struct Notification
{
    juce::String title, text, link, id;
};

/** True when dotted version `a` is newer than `b`: parts compared by their leading integers (a part
    without digits counts 0), the shorter padded with zeros; equal versions are not newer. */
bool isNewerVersion (const juce::String& a, const juce::String& b);

/** The framework's news: a background thread asks the maker's notice service for the product's notice
    document, keeps the answer in the notification cache file and publishes a list of at most one notice,
    "New Version Available: v." and the published version, when that is newer than the running one.

    The service's address is the product setting "NoticeAddress"; while it is empty (its default) nothing is
    fetched. Only https addresses are asked, or http on the loopback interface. The answer is read up to
    `maximumAnswerBytes`; a longer one, a failed request or an answer holding "error" changes nothing.

    Threads: `run` on the notifier's own thread, which does one fetch and ends; everything else on any
    thread. The lists are guarded by a lock; the new-item flag is atomic. Destroying the notifier cancels a
    running fetch and waits for the thread. */
class PluginNotifications : public juce::Thread
{
public:
    /** The running version the published one is compared with. */
    static constexpr const char* runningVersion = "0.9.1";
    /** Settings key of the notice service's base address. Stored in settings; never change. */
    static constexpr const char* addressSettingKey = "NoticeAddress";
    /** The largest answer that is read. */
    static constexpr int maximumAnswerBytes = 64 * 1024;
    /** How long the connection may take to open. */
    static constexpr int connectionTimeoutMs = 5000;
    static constexpr int maximumRedirects = 5;

    /** `editionName` names the document asked for: "Nodewharf" or "Nodewharf FX". Publishes an empty list.
        The thread is not started. */
    explicit PluginNotifications (const juce::String& editionName);
    ~PluginNotifications() override;

    /** One fetch and parse; see the class comment. */
    void run() override;

    /** A copy of the current list. */
    juce::Array<Notification> copyCurrentNotifications() const;
    int getNotificationCount() const;
    /** 1 when the last parse found a notice marked as new, else 0. */
    int getNewItemFlag() const noexcept { return newItemFlag.load(); }
    void clearNewItemFlag() noexcept { newItemFlag.store (0); }

    /** Reads the cache file and publishes what it holds (an empty list when it is not a notice document). */
    void parseNews();

    // The notice document: a root element with the version and id attributes. Stored by the service.

    static constexpr const char* documentRootName = "QuillsoundNoticeV1";
    static constexpr const char* versionAttribute = "release";
    static constexpr const char* idAttribute = "nid";
    /** A notice whose id holds this is new to the user: the badge counts it. */
    static constexpr const char* newItemMarker = "notify";
    /** Row icons by id: the download icon, else the blank face, else the newspaper. */
    static constexpr const char* downloadMarker = "update";
    static constexpr const char* blankFaceMarker = "nonews";
    /** Where a new version is fetched. */
    static constexpr const char* accountPage = "https://www.quillsound.example/account/?source=pni";

private:
    void addNotificationList (juce::Array<Notification> list);
    bool fetchAnswer (juce::String& answer);
    void writeCacheFile (const juce::String& answer);

    const juce::String editionName;
    std::atomic<int> newItemFlag { 0 };
    /** Used on the notifier's thread only (the constructor's reads touch no file). */
    GlobalSettings settings;
    juce::CriticalSection lock;
    juce::OwnedArray<juce::Array<Notification>> history;
    juce::Array<Notification>* current = nullptr;

    /** The request in flight, cancelled by the destructor. */
    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PluginNotifications)
};
} // namespace torvel
