#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** The user's trash in the layout desktop file managers share: "files" holds what was trashed
    and "info" one "<name>.trashinfo" per entry with its original path and deletion date, so a file manager
    can list and restore it. Any thread; touches the disk. */

/** The home trash: "Trash" in the user's data folder (see SpecialFolders.h), or an empty File when that
    folder is unknown. */
juce::File homeTrashFolder();

/** Moves `file` (a file or a folder, not followed when it is a link) into the trash in `trashFolder`,
    creating its "files" and "info" folders (mode 0700) when missing. The entry takes the file's name, or
    the name with " 2", " 3" ... before its extension when that is taken; its info file is created first,
    exclusively, so two trashing processes never pick one name. Across file systems the file is copied and
    the original deleted. On any failure the info file is removed and the message says what failed; the
    file is then where it was (or, when only deleting the original failed, in both places). */
juce::Result moveToTrash (const juce::File& file, const juce::File& trashFolder = homeTrashFolder());
} // namespace torvel
