#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** Hands a web address, a folder or a file to the user's desktop, which opens it in the browser or shows it
    in the file manager. The system one starts its programs with an argument list (never through a shell, so
    no text of a target is ever read as a command) and does not wait for them. Message thread. */
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    /** Starts opening `target`; false when nothing could be started. */
    virtual bool open (const juce::String& target) = 0;

    /** Starts showing `item` (an existing file or folder) selected in the file manager; false when nothing
        could be started. The system one asks the session bus's FileManager1 service through dbus-send, and
        opens the item's parent folder when that cannot be asked or fails. */
    virtual bool reveal (const juce::File& item) = 0;
};

/** The opener in use: the one `setDesktopOpener` installed, else the system's. */
DesktopOpener& getDesktopOpener();

/** Installs `opener` (not owned; tests pass a recording one) until it is called again; null restores the
    system's. */
void setDesktopOpener (DesktopOpener* opener);

/** True for an http or https address with a host: the only links a notice or a menu may open. Empty
    texts, "#" and every other scheme are refused. */
bool isOpenableWebLink (const juce::String& address);

/** Opens `address` in the browser when `isOpenableWebLink` allows it; false otherwise or when nothing
    could be started. */
bool openWebLink (const juce::String& address);

/** Opens `folder` (an existing folder) in the file manager; false otherwise. */
bool openFolder (const juce::File& folder);

/** Shows `item` (an existing file or folder) selected in the file manager; false otherwise. */
bool revealInFileManager (const juce::File& item);
} // namespace torvel
