#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace nodewharf::render
{
/** The file a render writes. It is written as a temporary file beside the target, which is only ever
    replaced whole, by renaming the finished temporary file over it; a target that exists and is not a
    regular file (a folder, a device, a pipe, a socket or a symbolic link) is never touched. The temporary
    file has no name (O_TMPFILE) until it is complete, so an interrupted render leaves nothing; where the file
    system has no unnamed files it has a short hidden name, which SIGINT, SIGTERM and SIGHUP remove before
    they end the program. An unfinished temporary file is removed. The temporary name is short, so targets
    whose names reach the file system's limit work. Linux only; one output file at a time per program. */
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);
    /** Removes the temporary file unless `commit` succeeded. */
    ~OutputFile();

    /** "" when the target may be written: its folder exists, its name fits the file system and it names
        nothing or a regular file. Else the message, which says that the target is left as it is. */
    juce::String checkTarget() const;

    /** "" when the target is not `input`, a file the render reads (named by `role`, such as "input" or "patch"),
        by its path or by another path to the same file (a link, a hard link, a ".." in a path: the same device
        and inode where both exist). Else the message, which says that the target is left as it is. */
    juce::String checkIsNot (const juce::File& input, const juce::String& role) const;

    /** Checks the target and creates the temporary file beside it (with the permissions of the file it
        replaces, or those a new file gets); "" or the message. */
    juce::String create();

    /** After a successful `create`: a buffered stream into the temporary file, for a writer that takes
        ownership of it. It must be destroyed before `commit`. */
    std::unique_ptr<juce::OutputStream> makeStream();

    /** Writes the temporary file out and renames it over the target, checked once more; "" or the message.
        The target is left as it was when anything failed. */
    juce::String commit();

    /** After a write through the stream failed: the message with the system's reason ("No space left on
        device"). */
    juce::String describeWriteFailure() const;

private:
    class PendingTemporary;

    juce::String cannotWrite (const char* reason) const;
    juce::String cannotWriteBecause (int error) const;

    const juce::File target;
    /** The temporary file's name; empty while it has none. */
    juce::String temporary;
    /** Removes a named temporary file on an interrupting signal. */
    std::unique_ptr<PendingTemporary> pending;
    int descriptor = -1;
    /** Set by the stream to the errno of the first write that failed. */
    int writeError = 0;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};
} // namespace nodewharf::render
