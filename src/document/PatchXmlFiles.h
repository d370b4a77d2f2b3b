#pragma once

#include "document/DocumentState.h"
#include "framework/xml/BoundedXml.h"

#include <juce_core/juce_core.h>

namespace nodewharf
{
// The patch tree as text and as a file. Texts from outside (files, presets, the clipboard, a host's saved
// state) are bounded before they are parsed.

/** Largest patch text that is parsed: 256 MiB of UTF-8. */
constexpr juce::int64 maxPatchTextBytes = 256 * 1024 * 1024;

/** Most element levels that a parsed text may open, the root counted; a written patch has 6. */
constexpr int maxPatchElementDepth = 64;

/** Most distinct element and attribute names that a parsed text may hold. The parser's time grows with the
    square of their count (300,000 take about a minute); a written patch holds at most a few thousand, every
    kind's parameters with their lock and controller names among them. */
constexpr int maxPatchXmlNames = 16384;

/** Most attributes on one element; a module's element holds at most a few hundred (its parameters, their
    locks and controllers, and its settings). */
constexpr int maxPatchXmlAttributes = 1024;

/** Most memory the parsed tree may take beyond its characters (see `torvel::XmlBounds::maxNodeBytes`).
    A text of tiny elements would otherwise take twelve times its size; the largest patch the format allows,
    128 modules and 64 snapshots each holding every parameter of every module, takes under half of this. */
constexpr juce::int64 maxPatchNodeBytes = 128 * 1024 * 1024;

/** Most bytes the parser may copy while it builds attribute values (see
    `torvel::XmlBounds::maxValueCopyBytes`). 128 Text modules whose notes are 8192 line breaks each take about
    half of this. */
constexpr juce::int64 maxPatchValueCopyBytes = 2048ll * 1024 * 1024;

/** The message of a text refused for its size or for the size of its tree. */
constexpr const char* patchTextTooLarge = "This patch is too large.";

/** Any thread; allocates. The element tree of a patch text, or null with the user-facing message in `error`:
    a text over `maxPatchTextBytes`, one whose tree would take more than `maxPatchNodeBytes` or whose values
    would cost the parser more than `maxPatchValueCopyBytes` of copying, a text with a
    document type declaration (whose entities the parser would expand), one nested deeper than
    `maxPatchElementDepth` or holding markup the writer never writes (inside a tag, an undeclared entity), one
    with more than `maxPatchXmlNames` distinct names or an element with more than `maxPatchXmlAttributes`
    attributes (refused before parsing), or one that is not XML. The tree's names leave JUCE's name pool with
    it, so reading many texts costs the same each time. Bytes that are not UTF-8 are decoded as
    `loadPatchXmlFile` decodes them. Nothing else is checked; `readPatchXml` reads the tree. */
torvel::XmlTree parsePatchXmlText (const juce::String& text, juce::String& error);

/** Any thread; allocates. The element tree of a patch file: only an existing regular file of at most
    `maxPatchTextBytes` is opened. Null with the user-facing message in `error` otherwise. */
torvel::XmlTree loadPatchXmlFile (const juce::File& file, juce::String& error);

/** Any thread; allocates. The tree as the text that files and the clipboard carry: XML with line width 60
    and CRLF line ends. */
juce::String writePatchXmlText (const juce::XmlElement& root);

/** Any thread; allocates. Writes the tree to `file` as `writePatchXmlText` does, whole or not at all
    (`torvel::writeWholeFile`); on failure the result holds the system's reason ("No space left on device"). */
juce::Result writePatchXmlFile (const juce::XmlElement& root, const juce::File& file);
} // namespace nodewharf
