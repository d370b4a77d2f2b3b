#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
// The saved-group library: one folder of group files that every instance of every edition shares. Writers
// into a folder take one lock for the choice of a free name and the write, so two writers never pick the
// same file; readers take none, since every file is written whole before it replaces its target.

/** The name of the lock that serialises every write into a saved-group folder. Shared by every edition;
    never change. */
constexpr const char* kSavedGroupLockName = "Quillsound Nodewharf Saved Groups";

/** How long a writer waits for the lock, in milliseconds. */
constexpr int savedGroupLockWaitMs = 1000;

/** Holds the library's lock for as long as it lives, across processes and across threads of one process,
    waiting at most `savedGroupLockWaitMs`. The lock is a file named after `kSavedGroupLockName` in the
    user's own data folder, so no other user can take it; when that folder is unknown or the file cannot be
    opened the lock is not held. Any thread; blocks. */
class SavedGroupLibraryLock
{
public:
    SavedGroupLibraryLock();
    ~SavedGroupLibraryLock();

    SavedGroupLibraryLock (const SavedGroupLibraryLock&) = delete;
    SavedGroupLibraryLock& operator= (const SavedGroupLibraryLock&) = delete;

    /** True while the lock is held. */
    bool isLocked() const noexcept { return descriptor >= 0; }

private:
    int descriptor = -1;
};

/** Any thread; pure. The library file-name stem for a typed name or a file name stem: trimmed, the first 96
    characters, made a legal file name, spaces and full stops stripped from both ends. Possibly empty. */
juce::String cleanSavedGroupName (const juce::String& name);

/** Any thread; reads the disk. The file `stem` + ".nodewharf-group" in `folder` when nothing of that name
    exists there, else the first free name with a number from 2 added: directly ("Bass2"), after "_" when
    the stem ends in a digit ("Take 1_2"), or in brackets when it ends with ")", counting on from a bracketed
    number ("Bass (4)" after "Bass (3)"). Always a child of `folder`, whatever the stem begins with. */
juce::File freeSavedGroupFile (const juce::File& folder, const juce::String& stem);

/** Message thread; writes the disk. Writes `element` into `folder` as a new group file named after `stem`
    (`freeSavedGroupFile`) under the library's lock: "" on success, else the user-facing message. A stem
    that is empty or holds a separator is refused. */
juce::String saveGroupToLibrary (const juce::File& folder, const juce::String& stem,
                                 const juce::XmlElement& element);

/** Any thread; pure. The name a chosen group file is reported under: a local file's name, else the text
    after the URL's last "/" with %-escapes decoded. */
juce::String savedGroupDisplayName (const juce::URL& source);

/** Message thread; writes the disk. Imports the chosen files into the library `folder`, each read with
    `readSavedGroup` (nothing extracted; `samplesFolder` is the sample library) and saved whole, embedded
    samples included, under its cleaned name without the extension ("Imported Group" when that is empty).
    Goes on after a failure; the result holds one line per failed file: its display name, " - " and the
    message. */
juce::StringArray importSavedGroupFiles (const juce::Array<juce::URL>& chosen, const juce::File& folder,
                                         const juce::File& samplesFolder);

/** Any thread; pure. Where an export chosen as `chosen` is written: `chosen` when its extension is
    ".nodewharf-group" in any letter case, else the file of that name with ".nodewharf-group" added. */
juce::File savedGroupExportTarget (const juce::File& chosen);

/** Any thread; reads the disk. The export to `target` must ask before it replaces a file: the extension was
    added to `chosen` and a file (not a folder) of that name exists, which the system's dialog did not ask
    about. */
bool savedGroupExportNeedsReplaceQuestion (const juce::File& chosen, const juce::File& target);

/** Message thread; writes the disk. Copies each group file, read with `readSavedGroup` (nothing extracted),
    into `folder` under its name without the extension, numbered when that is taken; existing files are
    never touched. Goes on after a failure; the result holds one line per failed group: its file name,
    " - " and the message. */
juce::StringArray exportSavedGroupFilesToFolder (const juce::Array<juce::File>& groups,
                                                 const juce::File& folder, const juce::File& samplesFolder);
} // namespace nodewharf
