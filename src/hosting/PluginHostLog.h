#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
// The plug-in host data folder and the log that every scanning or hosting process shares, "plugin_host.log".
// The scan worker (NodewharfHost) compiles the same code.

/** Largest size of the log and of each of its two rotated predecessors, in bytes. */
constexpr juce::int64 pluginHostLogMaxBytes = 1048576;
/** Longest record, in characters (code points); a longer one is cut and marked. */
constexpr int pluginHostLogMaxRecordLength = 16384;
/** How long a record waits for the lock that all processes share before it is dropped, in ms. */
constexpr int pluginHostLogLockWaitMs = 250;

/** Any thread. The user's configuration folder + "Quillsound/Nodewharf/PluginHost", created with its parents
    when missing. An empty File when the user's folder is unknown: the log then drops its records and the
    folder's files cannot be written. */
juce::File pluginHostDataFolder();

/** Any thread. "plugin_host.log" in the data folder, located once per process; empty when the folder is
    unknown. */
juce::File pluginHostLogFile();

/** Any thread. Appends one record "[<local ISO 8601 time>] <message>\n" to the log, under a process-wide
    lock and then the lock shared with every other process of this user (waited for at most 250 ms). Never
    fails visibly: a record that cannot get the lock or meets a file error is lost. A message longer than
    16,384 characters is cut first; the record is cut again to 16,384 characters, so only the record's marker
    "\n[record truncated]\n" reaches the file. */
void appendPluginHostLog (const juce::String& message);

/** Any thread; never returns the lock. Waits until a record that another thread of this process is writing
    is complete and keeps every later record out. A process that ends itself with `_exit` calls it first, so
    the log holds only whole records: each record reaches the file when it is appended. */
void holdPluginHostLogForExit();

/** Any thread, under the log's locks. Writes one record to `log`: deletes a rotated log larger than 1 MiB,
    cuts a log larger than 1 MiB to its last 1 MiB, cuts the record to 16,384 characters, rotates when the
    record would take the log past 1 MiB (log -> ".1" -> ".2", the old ".2" deleted) and appends. Any failure
    drops the record silently. Exposed for the log's tests. */
void writeLogRecord (const juce::File& log, const juce::String& record);

/** The sibling of `log` with ".n" appended: rotated log n, 1 the newer. */
juce::File rotatedLogFile (const juce::File& log, int n);

} // namespace nodewharf
