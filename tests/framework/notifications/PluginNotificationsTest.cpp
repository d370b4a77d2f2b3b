/*
 * Runs the notice fetch against a real HTTP server on the loopback interface, and checks the
 * panel, rows and badge that show notices. In a fetch test the server and the address setting come
 * first, then the notifier, whose thread runs to its end before the list, flag and cache file are
 * read. The address setting and cache file outlast a notifier, so NotifierTest clears both after
 * each test. The window tests need no server and pass in rows, paint calls and a click directly.
 */
#include "framework/notifications/NotificationListEntry.h"
#include "framework/notifications/NotificationWindow.h"
#include "framework/notifications/PluginNotifications.h"
#include "framework/notifications/TorvelTopNotificationAmount.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

namespace
{
using torvel::PluginNotifications;

TEST (PluginNotificationsTest, VersionsCompareByTheirNumberedParts)
{
    const struct
    {
        const char *a, *b;
        bool newer;
    } cases[] = {
        { "1.0", "0.9.1", true },      { "0.9.1.1", "0.9.1", true }, { "0.10", "0.9.1", true },
        { "0.9.1", "0.9.1", false },   { "0.9", "0.9.1", false },    { "", "0.9.1", false },
        { "0.9.1.0", "0.9.1", false }, { "1..0", "0.9", true },      { "x.9.2", "0.9.1", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (torvel::isNewerVersion (c.a, c.b), c.newer) << c.a << " against " << c.b;
}

/** Answers every connection on the loopback interface with one fixed HTTP response, on its own thread. */
class LoopbackServer : private juce::Thread
{
public:
    explicit LoopbackServer (juce::String responseBody)
        : juce::Thread ("loopback news")
        , body (std::move (responseBody))
    {
        // Port 0 lets the system pick a free port, which address() reads back. The listener has to
        // exist before the thread starts, since run() waits on it at once.
        listener.createListener (0, "127.0.0.1");
        startThread();
    }
    ~LoopbackServer() override
    {
        // The order matters: the exit flag is set first, then closing the listener wakes a thread
        // blocked in waitForNextConnection, which returns null and ends run(). Only then is it
        // worth waiting for the thread.
        signalThreadShouldExit();
        listener.close();
        stopThread (2000);
    }
    juce::String address() const
    {
        return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/";
    }
    juce::String lastRequestLine() const
    {
        const juce::ScopedLock sl (lock);
        return requestLine;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            const auto request = readWholeRequest (*client);
            {
                // Stored before the reply is sent, so a test that has seen its answer also finds
                // the request line. The lock is needed because the test reads it from another
                // thread.
                const juce::ScopedLock sl (lock);
                requestLine = juce::String (request).upToFirstOccurrenceOf ("\r\n", false, false);
            }
            // Content-Length counts bytes, so the size is taken from the UTF-8 form and not from
            // the string's characters.
            const auto utf8 = body.toStdString();
            const auto reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                + std::to_string (utf8.size()) + "\r\n\r\n" + utf8;
            client->write (reply.data(), (int) reply.size());
        }
    }

    // The request may arrive after the connection, and closing a socket with unread request bytes resets it:
    // wait for the headers and as much body as they announce before answering.
    static std::string readWholeRequest (juce::StreamingSocket& client)
    {
        std::string request;
        char chunk[4096];
        for (;;)
        {
            // Searched again from the start after each read, because the blank line may be split
            // across two chunks.
            const auto headerEnd = request.find ("\r\n\r\n");
            if (headerEnd != std::string::npos)
            {
                const auto headers = juce::String (request.substr (0, headerEnd)).toLowerCase();
                // Header names ignore case, hence the lower-case copy. The number ends at the
                // first non-digit, so the headers after it do no harm, and a request without this
                // header gives 0 and is complete once its headers are in.
                const auto length =
                    headers.fromFirstOccurrenceOf ("content-length:", false, false).trim().getLargeIntValue();
                if ((juce::int64) (request.size() - headerEnd - 4) >= length)
                    return request;
            }
            if (client.waitUntilReady (true, 5000) != 1)
                return request;
            // With false the read returns what has arrived; with true it would wait for all 4096
            // bytes, which a short request does not fill.
            const auto got = client.read (chunk, (int) sizeof (chunk), false);
            if (got <= 0)
                return request;
            request.append (chunk, (size_t) got);
        }
    }

    juce::StreamingSocket listener;
    const juce::String body;
    juce::CriticalSection lock;
    juce::String requestLine;
};

class NotifierTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        settings.setString (PluginNotifications::addressSettingKey, {});
        juce::File (settings.getNotificationFile()).deleteFile();
    }

    // Once the thread has ended, results can be read without a race. A failed ASSERT_TRUE leaves
    // this helper but not the calling test.
    void fetch (PluginNotifications& notifier)
    {
        notifier.startThread();
        ASSERT_TRUE (notifier.waitForThreadToExit (30000));
    }

    // Builds a one-element document from the notifier's own names. Both values go in unescaped, so
    // they must not hold quotes or markup characters.
    static juce::String notice (const juce::String& version, const juce::String& id)
    {
        return "<?xml version=\"1.0\"?>\n<" + juce::String (PluginNotifications::documentRootName) + " "
               + PluginNotifications::versionAttribute + "=\"" + version + "\" "
               + PluginNotifications::idAttribute + "=\"" + id + "\"/>\n";
    }

    torvel::GlobalSettings settings;
};

TEST_F (NotifierTest, ANewerVersionFromTheServiceIsCachedAndPublished)
{
    LoopbackServer server (notice ("1.0.0", "release-notify"));
    settings.setString (PluginNotifications::addressSettingKey, server.address());

    PluginNotifications notifier ("Nodewharf");
    fetch (notifier);

    // The path takes its name from the notifier's constructor argument, and the space after it
    // shows that no query follows.
    EXPECT_TRUE (server.lastRequestLine().startsWith ("POST /Nodewharf.qsn ")) << server.lastRequestLine();
    const auto list = notifier.copyCurrentNotifications();
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0].title, "New Version Available: v.1.0.0");
    EXPECT_EQ (list[0].text, "Log in to your account to download the new version.");
    EXPECT_EQ (list[0].link, PluginNotifications::accountPage);
    EXPECT_EQ (list[0].id, "release-notify");
    EXPECT_EQ (notifier.getNewItemFlag(), 1);

    // The cache holds the answer with CRLF line ends.
    const juce::File cache (settings.getNotificationFile());
    // Read as raw bytes, so that the line ends are compared exactly as stored.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (cache.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), notice ("1.0.0", "release-notify").replace ("\n", "\r\n"));
}

// Entry, flag and cache follow separate rules. A newer version is listed even without the marker,
// but the flag needs both. The cache is written for any of these answers except the one with the
// error word, even when no entry results.
TEST_F (NotifierTest, AnswersThatChangeNothing)
{
    const struct
    {
        const char* what;
        juce::String body;
        int entries, flag;
        bool cached;
    } cases[] = {
        { "an answer holding the error word", "<error/>", 0, 0, false },
        { "a version that is not newer", notice ("0.9.1", "x-notify"), 0, 0, true },
        { "a newer version without the marker", notice ("2.0", "plain"), 1, 0, true },
        { "another document", "<Other release=\"9\"/>", 0, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each row starts without a cache file, so finding one afterwards can be put down to that
        // row's answer.
        juce::File (settings.getNotificationFile()).deleteFile();
        LoopbackServer server (c.body);
        settings.setString (PluginNotifications::addressSettingKey, server.address());
        PluginNotifications notifier ("Nodewharf");
        fetch (notifier);
        EXPECT_EQ (notifier.getNotificationCount(), c.entries);
        EXPECT_EQ (notifier.getNewItemFlag(), c.flag);
        EXPECT_EQ (juce::File (settings.getNotificationFile()).existsAsFile(), c.cached);
    }
}

TEST_F (NotifierTest, NothingIsAskedWithoutAnAddressOrOverPlainHttpElsewhere)
{
    const juce::File cache (settings.getNotificationFile());
    // A notice that would be listed if it were read: a count of 0 shows that the old cache is not
    // used as a substitute for an answer.
    cache.replaceWithText (notice ("3.0", "a-notify"));
    const auto cached = cache.loadFileAsString();
    for (const auto* address : { "", "http://example.invalid/", "ftp://127.0.0.1/" })
    {
        settings.setString (PluginNotifications::addressSettingKey, address);
        PluginNotifications notifier ("Nodewharf");
        fetch (notifier);
        EXPECT_EQ (notifier.getNotificationCount(), 0) << address;
        EXPECT_EQ (cache.loadFileAsString(), cached);
    }
}

TEST_F (NotifierTest, DestroyingTheNotifierWhileAServerStallsEndsTheFetch)
{
    // A listener that never answers: the request hangs until the notifier cancels it.
    juce::StreamingSocket silent;
    // The system completes a connection on a listening socket before anyone accepts it, so the
    // notifier connects and then waits for a reply.
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));
    settings.setString (PluginNotifications::addressSettingKey,
                        "http://127.0.0.1:" + juce::String (silent.getBoundPort()) + "/");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    {
        PluginNotifications notifier ("Nodewharf");
        notifier.startThread();
        // Destroyed while its request waits: once the listener has the connection.
        ASSERT_EQ (silent.waitUntilReady (true, 30000), 1) << "the notifier never connected";
    }
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started,
               PluginNotifications::connectionTimeoutMs + 3000.0);
}

// The first two rows need 64 each plus 2, giving 66 and 130. A third leaves the height at 130 and
// brings the scroll bar, which widens the drawn panel by 10.
TEST (NotificationWindowTest, ThePanelSizesItselfForItsRows)
{
    const struct
    {
        int rows, height;
        float drawnWidth;
        bool scrolls;
    } cases[] = { { 1, 66, 289.0f, false }, { 2, 130, 289.0f, false }, { 3, 130, 299.0f, true } };
    for (const auto& c : cases)
    {
        torvel::NotificationWindow window;
        window.setBounds (0, 0, 800, 600);
        // The anchor gives the panel's right edge, x 700, and its top lies 24 below the anchor, at
        // 20 + 24 = 44.
        window.setAnchor (700, 20);
        for (int i = 0; i < c.rows; ++i)
            window.addNotification ("Title", "Text", "#", "nonews");
        window.show();
        EXPECT_EQ (window.getPanelBounds().getHeight(), c.height) << c.rows;
        EXPECT_FLOAT_EQ (window.getDrawnPanelBounds().getWidth(), c.drawnWidth) << c.rows;
        EXPECT_EQ (window.getViewport().isVerticalScrollBarShown(), c.scrolls) << c.rows;
        EXPECT_EQ (window.getPanelBounds().getRight(), 700);
        EXPECT_EQ (window.getPanelBounds().getY(), 44);
    }
}

TEST (NotificationWindowTest, OnlyWebLinksShowTheHandAndTheBadgeCountsWhenAboveZero)
{
    torvel::NotificationList list;
    list.setSize (280, 0);
    for (const auto* link : { "#", "", "javascript:alert(1)", "https://www.quillsound.example/" })
        list.addEntry ("T", "x", link, "id");
    EXPECT_EQ (list.getHeight(), 4 * torvel::NotificationList::rowHeight);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (list.getEntry (i)->getMouseCursor(), juce::MouseCursor::NormalCursor) << i;
    EXPECT_EQ (list.getEntry (3)->getMouseCursor(), juce::MouseCursor::PointingHandCursor);

    torvel::TorvelTopNotificationAmount badge;
    badge.setTopLeftPosition (10, 20);
    badge.setCount (1);
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (10, 20, 11, 16));
    juce::Image image (juce::Image::ARGB, 11, 16, true);
    {
        juce::Graphics g (image);
        // Painting starts at the badge's own origin, so its position (10, 20) does not shift the
        // pixels. The image begins cleared, so alpha 0 means nothing was drawn.
        badge.paintEntireComponent (g, false);
    }
    EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (0xffe74f47));

    badge.setCount (0);
    juce::Image empty (juce::Image::ARGB, 11, 16, true);
    {
        juce::Graphics g (empty);
        badge.paintEntireComponent (g, false);
    }
    EXPECT_EQ (empty.getPixelAt (3, 3).getAlpha(), 0);
}
} // namespace

namespace
{
TEST (NotificationWindowTest, AClickOnARowOpensOnlyAWebLink)
{
    nodewharf::test::RecordingOpener recorder;

    torvel::NotificationList list;
    list.setSize (280, 0);
    for (const auto* link : { "#", "file:///etc/passwd", "https://www.quillsound.example/account/" })
        list.addEntry ("T", "x", link, "id");
    for (int i = 0; i < list.getNumEntries(); ++i)
    {
        auto& row = *list.getEntry (i);
        // The event is built by hand and given straight to the row, so no window or message loop
        // is needed.
        row.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, &row, &row, juce::Time(), {}, juce::Time(),
                                         1, false));
    }
    // The whole list is compared, so the web link must be opened exactly once and the other two
    // links not at all.
    EXPECT_EQ (recorder.opened, juce::StringArray ("https://www.quillsound.example/account/"));
}
} // namespace
