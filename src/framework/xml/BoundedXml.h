#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace torvel
{
// Every XML text from outside (files, the clipboard, a host's state, another process) is read here: checked
// by a plain scan before JUCE's parser sees it, so that what the parser would do with it is bounded in
// time, stack and memory.

/** The bounds of one kind of text. */
struct XmlBounds
{
    /** Largest text, in UTF-8 bytes (a file's size before it is read). */
    juce::int64 maxBytes = 0;
    /** Most element levels, the root counted: JUCE's parser recurses once per level. */
    int maxDepth = 64;
    /** Most distinct element and attribute names: the parser inserts each new one into a global sorted pool,
        so its time grows with the square of their count. */
    int maxNames = 1024;
    /** Most attributes on one element. */
    int maxAttributesPerElement = 1024;
    /** Most memory the tree may take beyond the characters it holds: JUCE spends about a hundred bytes on each
        element, text run and attribute, so a text of tiny elements would take many times its size. */
    juce::int64 maxNodeBytes = 0;
    /** Most bytes the parser may copy while it builds attribute values: it grows a value by each entity and
        each run between them, copying it each time, so a long value of many entities costs the square of its
        length (a megabyte of "&lt;" took a minute). */
    juce::int64 maxValueCopyBytes = 0;
};

/** Why a text was not parsed. */
enum class XmlRefusal
{
    none,
    /** No regular file: missing, a folder, a device, a FIFO or a socket, or it could not be opened. */
    notOpened,
    /** More bytes than `XmlBounds::maxBytes`, a tree past `XmlBounds::maxNodeBytes` or values past
        `XmlBounds::maxValueCopyBytes`. */
    tooLarge,
    /** More distinct names than `XmlBounds::maxNames`, or more attributes on one element than allowed. */
    tooManyNames,
    /** Elements nested deeper than `XmlBounds::maxDepth`. */
    tooDeep,
    /** Not XML; or markup the parser reads otherwise than a plain scan does (a document
        type, whose entities it would expand; an undeclared entity; markup inside a tag). */
    notXml
};

/** Deletes a tree read from outside and then lets JUCE's global name pool drop the names that nothing holds
    any more. The pool keeps every element and attribute name it has seen until it is collected, and each
    new name costs a shift of the whole pool, so without this every text of fresh names would make the next
    one slower. */
struct XmlTreeDeleter
{
    void operator() (juce::XmlElement* tree) const noexcept;
};

/** A tree read from outside; its names leave the pool with it. */
using XmlTree = std::unique_ptr<juce::XmlElement, XmlTreeDeleter>;

/** Any thread; allocates. The document element of `text`, or null with the reason in `refusal`. Bytes that
    are not UTF-8 are read as a file with the same bytes is. */
XmlTree parseBoundedXml (const juce::String& text, const XmlBounds& bounds, XmlRefusal& refusal);

/** Any thread; allocates. As `parseBoundedXml` for the content of `file`: only an existing regular file
    (links followed) of at most `bounds.maxBytes` is opened, so a FIFO or a device never blocks the
    caller. The file's bytes are let go once they are text, so that at the peak the text is held beside the
    tree being built (JUCE's parser copies a long run of element text once more on the way). */
XmlTree readBoundedXmlFile (const juce::File& file, const XmlBounds& bounds, XmlRefusal& refusal);
} // namespace torvel
