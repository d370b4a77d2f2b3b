/*
 * Fetches a notice document, caches it and turns it into a published list. On the notifier's
 * thread, run takes the answer from fetchAnswer and writes it to the cache file; parseNews then
 * reads that file back and publishes the result, so the parser's input is the file rather than the
 * downloaded text. One lock guards the published list; a second guards the pointer through which
 * the destructor cancels a running request. An early return before publishing leaves the earlier
 * list and flag as they were.
 */
#include "framework/notifications/PluginNotifications.h"

#include "framework/platform/WholeFileWrite.h"
#include "framework/xml/BoundedXml.h"

namespace torvel
{
namespace
{
// The parts of a dotted version: an empty text has none, an empty text between dots is one.
juce::StringArray versionParts (const juce::String& version)
{
    juce::StringArray parts;
    if (version.isNotEmpty())
        parts.addTokens (version, ".", {});
    return parts;
}

int leadingInteger (const juce::String& part)
{
    auto rest = part;
    const auto negative = rest.startsWithChar ('-');
    if (negative || rest.startsWithChar ('+'))
        rest = rest.substring (1);
    // Takes nine digits at most, so the value stays below the int limit; "12b" gives 12 and "beta"
    // gives 0.
    const auto value = rest.initialSectionContainingOnly ("0123456789").substring (0, 9).getIntValue();
    return negative ? -value : value;
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

/** The request for the edition's notice document, or an invalid URL when the address is empty or may not
    be asked: https anywhere, plain http only on this machine. */
juce::URL noticeRequest (const juce::String& baseAddress, const juce::String& editionName)
{
    if (baseAddress.trim().isEmpty())
        return {};
    // Nothing is put between the parts, so the base address must bring its own closing separator.
    const juce::URL url (baseAddress.trim() + editionName + ".qsn");
    const auto scheme = url.getScheme().toLowerCase();
    if (scheme == "https" || (scheme == "http" && isLoopbackHost (url.getDomain())))
        return url;
    return {};
}
} // namespace

bool isNewerVersion (const juce::String& a, const juce::String& b)
{
    auto left = versionParts (a), right = versionParts (b);
    // Padding makes 1.2 equal to 1.2.0. Numbers decide, not text: 0.10 is newer than 0.9.1 because
    // 10 beats 9 in the second part.
    while (left.size() < right.size())
        left.add ("0");
    while (right.size() < left.size())
        right.add ("0");
    for (int i = 0; i < left.size(); ++i)
    {
        const auto x = leadingInteger (left[i]), y = leadingInteger (right[i]);
        if (y < x)
            return true;
        if (x < y)
            return false;
    }
    return false;
}

PluginNotifications::PluginNotifications (const juce::String& edition)
    : juce::Thread ("QuillsoundPN")
    , editionName (edition)
{
    addNotificationList ({});
}

PluginNotifications::~PluginNotifications()
{
    // The signal must come before the lock is taken: fetchAnswer checks it under the same lock
    // before registering its stream, so either it gives up there or the stream is seen and
    // cancelled here.
    signalThreadShouldExit();
    {
        const juce::ScopedLock sl (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    notify();
    // Waits without a time limit, since the thread uses this object's members.
    stopThread (-1);
}

void PluginNotifications::addNotificationList (juce::Array<Notification> list)
{
    const juce::ScopedLock sl (lock);
    // The history owns the published lists; current only points at the newest, and readers copy
    // from it under the lock.
    current = history.add (new juce::Array<Notification> (std::move (list)));
}

juce::Array<Notification> PluginNotifications::copyCurrentNotifications() const
{
    const juce::ScopedLock sl (lock);
    return current != nullptr ? *current : juce::Array<Notification>();
}

int PluginNotifications::getNotificationCount() const
{
    const juce::ScopedLock sl (lock);
    return current != nullptr ? current->size() : 0;
}

void PluginNotifications::run()
{
    juce::String answer;
    if (! fetchAnswer (answer) || threadShouldExit() || answer.contains ("error"))
        return;
    writeCacheFile (answer);
    parseNews();
}

bool PluginNotifications::fetchAnswer (juce::String& answer)
{
    settings.reload();
    const auto url = noticeRequest (settings.getString (addressSettingKey, {}), editionName);
    if (url.isEmpty())
        return false;

    juce::WebInputStream stream (url, true);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maximumRedirects);
    {
        const juce::ScopedLock sl (streamLock);
        if (threadShouldExit())
            return false;
        activeStream = &stream;
    }
    // The stream is local to this call, so each way out after registering must clear the pointer
    // first, or the destructor could cancel a dead object.
    const auto release = [this]
    {
        const juce::ScopedLock sl (streamLock);
        activeStream = nullptr;
    };

    // A failed connection counts as status 0, which the range check below refuses.
    const auto status = stream.connect (nullptr) ? stream.getStatusCode() : 0;
    if (status < 200 || status >= 300 || threadShouldExit())
    {
        release();
        return false;
    }

    juce::MemoryBlock data;
    char buffer[4096];
    for (;;)
    {
        // Both the end of the answer and a failure finish this loop; isError tells them apart
        // afterwards, so a read that failed is not used.
        const auto read = stream.read (buffer, (int) sizeof (buffer));
        if (read <= 0 || threadShouldExit())
            break;
        // Checked before appending: 65536 bytes in all are accepted, one more drops the whole
        // answer.
        if (data.getSize() + (size_t) read > (size_t) maximumAnswerBytes)
        {
            release();
            return false;
        }
        data.append (buffer, (size_t) read);
    }
    const auto complete = ! stream.isError() && ! threadShouldExit();
    release();
    if (! complete)
        return false;
    answer = juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());
    return true;
}

void PluginNotifications::writeCacheFile (const juce::String& answer)
{
    const juce::File target (settings.getNotificationFile());
    if (target == juce::File())
        return;
    // When it cannot be written the old content is parsed all the same.
    writeWholeFile (target, [&answer] (juce::OutputStream& out)
                    { return out.writeText (answer, false, false, "\r\n"); });
}

void PluginNotifications::parseNews()
{
    const juce::File cache (settings.getNotificationFile());
    // The file holds what we wrote, CRLF at most doubling it.
    static constexpr XmlBounds bounds {
        (juce::int64) maximumAnswerBytes * 2, 64, 1024, 1024, 16 * 1024 * 1024, 16 * 1024 * 1024,
    };
    auto refusal = XmlRefusal::none;
    const auto root = readBoundedXmlFile (cache, bounds, refusal);

    int flag = 0;
    juce::Array<Notification> list;
    if (root != nullptr && root->hasTagName (documentRootName))
    {
        const auto version = root->getStringAttribute (versionAttribute);
        const auto id = root->getStringAttribute (idAttribute);
        if (isNewerVersion (version, runningVersion))
        {
            list.add ({ "New Version Available: v." + version,
                        "Log in to your account to download the new version.", accountPage, id });
            if (id.contains (newItemMarker))
                flag = 1;
        }
    }

    if (threadShouldExit())
        return;
    // Each parse that gets here overwrites the flag, so a document without the marker or without a
    // newer version clears it.
    newItemFlag.store (flag);
    addNotificationList (std::move (list));
}
} // namespace torvel
