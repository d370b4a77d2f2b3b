#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nodewharf::test
{
/** One path that a reader of chosen or found files must refuse at once. */
struct HostileFile
{
    const char* what;
    juce::File file;
};

/** The paths a reader must refuse without blocking, made in `folder`, each named `stem` followed by a tag and
    `extension`, so that readers that look at the name go on to open them: a FIFO, a link to a FIFO, a link to
    /dev/zero (a device that never ends), a folder, and a sparse regular file one byte over `limit`. */
class HostileFiles
{
public:
    HostileFiles (const juce::File& folder, const juce::String& stem, const juce::String& extension,
                  juce::int64 limit)
    {
        const auto named = [&] (const char* tag) { return folder.getChildFile (stem + tag + extension); };
        folder.createDirectory();

        const auto fifo = named (" fifo");
        ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
        const auto fifoLink = named (" fifo link");
        ::symlink (fifo.getFullPathName().toRawUTF8(), fifoLink.getFullPathName().toRawUTF8());
        const auto zeroLink = named (" zero");
        ::symlink ("/dev/zero", zeroLink.getFullPathName().toRawUTF8());
        const auto subfolder = named (" folder");
        subfolder.createDirectory();
        oversized = named (" oversized");
        oversized.create();
        std::filesystem::resize_file (oversized.getFullPathName().toStdString(), (std::uintmax_t) limit + 1);

        fifos = { fifo };
        blocking = { { "a FIFO", fifo },
                     { "a link to a FIFO", fifoLink },
                     { "a link to /dev/zero", zeroLink },
                     { "a folder", subfolder } };
    }

    /** The FIFO, its link, the device link and the folder. */
    std::vector<HostileFile> blocking;
    /** One byte over the limit. */
    juce::File oversized;
    /** What a blocked reader waits on: opening them for writing lets it go. */
    std::vector<juce::File> fifos;
};

/** Runs `read` on a thread of its own; true when it came back within a bound that only a blocked reader
    exceeds. A reader still blocked then is let go by opening `fifos` for writing, so that the test goes on
    and fails instead of hanging. */
inline bool returnsWithoutBlocking (std::function<void()> read, const std::vector<juce::File>& fifos)
{
    constexpr auto bound = std::chrono::seconds (20);
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread reader (
        [done, read = std::move (read)]
        {
            read();
            done->set_value();
        });
    if (finished.wait_for (bound) == std::future_status::ready)
    {
        reader.join();
        return true;
    }
    for (const auto& fifo : fifos)
    {
        const auto descriptor = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0)
            ::close (descriptor);
    }
    if (finished.wait_for (bound) == std::future_status::ready)
        reader.join();
    else
        reader.detach(); // a reader of an endless device: nothing lets it go
    return false;
}
} // namespace nodewharf::test
