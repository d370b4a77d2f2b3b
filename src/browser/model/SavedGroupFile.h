#pragma once

#include "document/DocumentState.h"
#include "document/PatchXmlFiles.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace nodewharf
{
// A saved group is one ".nodewharf-group" file: a "NodewharfSavedGroup" root (version 1) around one patch
// element of the patch format, and beside it zero or more "SAMPLE" elements that carry the audio files its
// sample modules play, Base64 text named by the MD5 digest of their bytes. Stored on disk and shared between
// programs; the names and the layout never change.

/** The file extension of a saved group. Stored on disk; never change. */
constexpr const char* savedGroupExtension = ".nodewharf-group";

/** What a saved-group row drags: this prefix and the group file's full path. Never change. */
constexpr const char* savedGroupDragPrefix = "nodewharf-saved-group:";

/** Largest saved-group file that is read or written: the patch text's own bound, so every group file is
    parsed under the patch file's limits. */
constexpr juce::int64 kMaxSavedGroupFileBytes = maxPatchTextBytes;

/** Largest total of decoded "SAMPLE" data in one file. */
constexpr juce::int64 kMaxEmbeddedSampleBytes = 128 * 1024 * 1024;

/** What `readSavedGroup` hands over. Constructed empty. */
struct SavedGroupContents
{
    /** The whole document as parsed (root, patch element, any "SAMPLE" elements), unchanged, so import and
        export pass embedded samples on. */
    torvel::XmlTree root;
    /** The group. After a read that extracted samples, each sample module that names a file holds its decoded
        sample, one shared copy per distinct path; otherwise sample modules hold only their paths. */
    Patch patch;
};

/** Any thread; allocates. The root element of a group file for `patch`: "NodewharfSavedGroup" with
    "version" 1 around the patch element of a default document holding only `patch`, written with no base
    folder. No "SAMPLE" elements. */
std::unique_ptr<juce::XmlElement> makeSavedGroupXml (const Patch& patch);

/** Reads the group file at `source` (a local file; nothing else is opened) into `out`: "" on success, when
    `out` is replaced, else the user-facing message, when `out` is left as it was. Every "SAMPLE" element is
    checked (its name a digest-named sample-library file that a module of the group plays, named once, its
    data Base64 of at most the remaining `kMaxEmbeddedSampleBytes` and matching the digest). With
    `writeSamples` the embedded samples are stored in `samplesFolder` (the sample library; an empty File
    refuses) under their names, a file of the same content there is reused, and every sample module gets
    its decoded sample; without it nothing is written or decoded. Any thread without `writeSamples`; the
    message thread with it. */
juce::String readSavedGroup (const juce::URL& source, SavedGroupContents& out, bool writeSamples,
                             const juce::File& samplesFolder);

/** Writes `element` to `target` whole or not at all (`torvel::writeWholeFile`): "" or the user-facing message,
    with the system's reason. A group larger than a reader takes is refused before anything is written. Any
    thread. */
juce::String writeSavedGroupFile (const juce::File& target, const juce::XmlElement& element);
} // namespace nodewharf
