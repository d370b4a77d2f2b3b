/*
 * Saves, imports and exports group files by reading each one whole into an XML tree and writing
 * that tree under a free name in the destination folder. Both batch functions call readSavedGroup
 * and then saveGroupToLibrary for each file, and turn an error into one line of their result
 * without stopping the loop. The name is chosen and the file written under one
 * SavedGroupLibraryLock, because a name found free outside it could be taken by another writer
 * before the write.
 */
#include "browser/model/SavedGroupLibrary.h"

#include "assets/SampleReferences.h"
#include "browser/model/SavedGroupFile.h"
#include "framework/platform/SpecialFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nodewharf
{
namespace
{
constexpr int maxNameLength = 96;

juce::File childFile (const juce::File& folder, const juce::String& name)
{
    // Joined by hand: getChildFile would take a name starting with "~" for the home folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

// The argument is a set of characters, not a sequence, so any mix goes: " .Bass. ." becomes
// "Bass".
juce::String stripSpacesAndStops (const juce::String& text)
{
    return text.trimCharactersAtStart (" .").trimCharactersAtEnd (" .");
}

juce::String stemOfDisplayName (const juce::String& displayName)
{
    // The search runs on a lower-case copy and the cut on the original, so "Bass.NODEWHARF-GROUP"
    // gives "Bass" with its case kept. Text after the extension goes too.
    const auto at = displayName.toLowerCase().lastIndexOf (savedGroupExtension);
    return at < 0 ? displayName : displayName.substring (0, at);
}
} // namespace

SavedGroupLibraryLock::SavedGroupLibraryLock()
{
    // JUCE's InterProcessLock is a file in the shared temporary folder, which another user can create first
    // (JUCE then reports success without locking), so the lock lives in the user's own data folder.
    const auto data = torvel::userApplicationDataFolder();
    if (data == juce::File())
        return;
    const auto folder = data.getChildFile ("Quillsound");
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return;
    // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and keep the lock
    // held after it is closed here. The file stays on disk after release: deleting it would let
    // one writer lock the old file and another a new one of the same name.
    descriptor = ::open (
        childFile (folder, juce::String (kSavedGroupLockName) + ".lock").getFullPathName().toRawUTF8(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;

    // flock belongs to the open file description, so two locks of one process exclude each other too.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) savedGroupLockWaitMs;
    for (;;)
    {
        // LOCK_NB returns at once, which lets the loop bound the wait; a blocking flock would know
        // no deadline.
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            return;
        // Only a lock held elsewhere or an interrupted call is worth another try; any other error
        // ends the wait at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() >= deadline)
            break;
        juce::Thread::sleep (1);
    }
    ::close (descriptor);
    // Makes isLocked() report false and keeps the destructor from closing this number again, which
    // the process may have reused by then.
    descriptor = -1;
}

SavedGroupLibraryLock::~SavedGroupLibraryLock()
{
    if (descriptor >= 0)
        ::close (descriptor); // releases the lock
}

juce::String cleanSavedGroupName (const juce::String& name)
{
    // The stripping comes last because the cut to 96 characters can itself leave a space or full
    // stop at the end.
    return stripSpacesAndStops (juce::File::createLegalFileName (name.trim().substring (0, maxNameLength)));
}

juce::File freeSavedGroupFile (const juce::File& folder, const juce::String& stem)
{
    const auto candidate = [&folder] (const juce::String& name)
    { return childFile (folder, name + savedGroupExtension); };
    if (! candidate (stem).exists())
        return candidate (stem);

    auto prefix = stem;
    auto number = 1;
    auto brackets = false;
    if (stem.trim().endsWithChar (')'))
    {
        brackets = true;
        const auto open = stem.lastIndexOfChar ('('), close = stem.lastIndexOfChar (')');
        // "Bass (3)" gives number 3 and prefix "Bass ", so the first try below is "Bass (4)".
        // "Bass (live)" holds no number and keeps its whole stem, giving "Bass (live)(2)".
        // Requiring open > 0 keeps the prefix from being empty: "(3)" becomes "(3)(2)".
        if (open > 0 && close > open && stem.substring (open + 1, close).containsOnly ("0123456789"))
        {
            number = stem.substring (open + 1, close).getIntValue();
            prefix = stem.substring (0, open);
        }
    }
    for (;;)
    {
        ++number;
        auto name = prefix;
        if (brackets)
            name << '(' << number << ')';
        else
            name << (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()) ? "_" : "") << number;
        if (! candidate (name).exists())
            return candidate (name);
    }
}

juce::String saveGroupToLibrary (const juce::File& folder, const juce::String& stem,
                                 const juce::XmlElement& element)
{
    // childFile joins plain text, so a separator in the stem would lead out of the folder.
    if (stem.isEmpty() || stem.containsAnyOf ("/\\"))
        return "Could not write " + stem + savedGroupExtension + ".";
    // Lives until the return expression below has been evaluated, and so covers both the choice of
    // the name and the write.
    const SavedGroupLibraryLock lock;
    if (! lock.isLocked())
        return "The Saved Groups library is busy. Try again.";
    return writeSavedGroupFile (freeSavedGroupFile (folder, stem), element);
}

juce::String savedGroupDisplayName (const juce::URL& source)
{
    if (source.isLocalFile())
        return source.getLocalFile().getFileName();
    // Passing false leaves the URL's query parameters out of the name.
    return juce::URL::removeEscapeChars (source.toString (false).fromLastOccurrenceOf ("/", false, false));
}

juce::StringArray importSavedGroupFiles (const juce::Array<juce::URL>& chosen, const juce::File& folder,
                                         const juce::File& samplesFolder)
{
    juce::StringArray failures;
    for (const auto& source : chosen)
    {
        const auto displayName = savedGroupDisplayName (source);
        SavedGroupContents contents;
        auto error = readSavedGroup (source, contents, false, samplesFolder);
        if (error.isEmpty())
        {
            auto stem = cleanSavedGroupName (stemOfDisplayName (displayName));
            // A file called just ".nodewharf-group" or "...nodewharf-group" ends up here with
            // nothing left of its name.
            if (stem.isEmpty())
                stem = "Imported Group";
            error = saveGroupToLibrary (folder, stem, *contents.root);
        }
        if (error.isNotEmpty())
            failures.add (displayName + " - " + error);
    }
    return failures;
}

juce::File savedGroupExportTarget (const juce::File& chosen)
{
    // Only the part from the last full stop counts as the extension, so "Pad.Warm" is written as
    // "Pad.Warm.nodewharf-group" and not taken as complete.
    if (chosen.getFileExtension().equalsIgnoreCase (savedGroupExtension))
        return chosen;
    return childFile (chosen.getParentDirectory(), chosen.getFileName() + savedGroupExtension);
}

bool savedGroupExportNeedsReplaceQuestion (const juce::File& chosen, const juce::File& target)
{
    return target != chosen && target.existsAsFile();
}

juce::StringArray exportSavedGroupFilesToFolder (const juce::Array<juce::File>& groups,
                                                 const juce::File& folder, const juce::File& samplesFolder)
{
    juce::StringArray failures;
    for (const auto& group : groups)
    {
        SavedGroupContents contents;
        auto error = readSavedGroup (juce::URL (group), contents, false, samplesFolder);
        // The root still carries its "SAMPLE" elements, so the copy keeps its audio. The stem is
        // passed on without cleanSavedGroupName, so the copy keeps the spelling of the group's own
        // file.
        if (error.isEmpty())
            error = saveGroupToLibrary (folder, group.getFileNameWithoutExtension(), *contents.root);
        if (error.isNotEmpty())
            failures.add (group.getFileName() + " - " + error);
    }
    return failures;
}
} // namespace nodewharf
