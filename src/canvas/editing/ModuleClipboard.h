#pragma once

#include "canvas/CanvasView.h"
#include "document/DocumentState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace nodewharf
{
// The canvas's module clipboard: copied modules travel as the patch XML of a document holding only them,
// its root marked "moduleClipboard". The text comes from outside (any program may have put it there), so
// it is bounded before it is parsed and its samples load under a patch file's checks.

/** Longest clipboard text a paste reads, in UTF-8 bytes: room for several full embedded wavetables, far
    above the text of a whole patch without them. Longer texts are refused unparsed. */
constexpr int maxModuleClipboardBytes = 16 * 1024 * 1024;

/** Allocates. The clipboard text of a patch fragment: the patch XML of a default document holding it, with
    "moduleClipboard" set to "1" on the root, in the patch file's text form. */
juce::String writeModuleClipboardText (const Patch& fragment);

/** Allocates; decodes the samples the text names (regular files within the sample size cap, in a known
    format; anything else is a missing sample). The document in a module clipboard text. Nothing, with
    `error` empty, for a text over `maxModuleClipboardBytes`, one the bounded patch parser refuses or one
    whose root is not marked true; nothing with the reader's message in `error` when the reader refuses
    it. */
std::optional<DocumentState> readModuleClipboardText (const juce::String& text, juce::String& error);

/** Any thread. The smallest rectangle holding every module (at its position, its size times its drawing
    scale) and every group frame, skipping those without area; (0, 0, 0, 0) when none has any. */
juce::Rectangle<float> boundsOfModuleRecords (const Patch& patch);

/** The offset in whole 16-unit grid steps that brings the centre of `bounds` (canvas units) nearest to
    the screen point `target` under `view`; halves round away from zero. */
juce::Point<float> gridOffsetCentring (juce::Rectangle<float> bounds, juce::Point<float> target,
                                       const ViewTransform& view);

/** The text of a successful fragment insertion: "Inserted " and the name, or, when macros found slots,
    "Macro slot " or "Macro slots " and the 0-based slots counted from 1, joined by ", ". */
juce::String insertedFragmentMessage (const juce::String& name, const std::vector<int32_t>& macroSlots);

/** What the canvas keeps for its clipboard and its removals. Message thread. */
struct CanvasClipboard
{
    /** The clipboard text of the last successful paste; emptied by every successful copy. */
    juce::String lastPastedClipboardText;
    /** The offset the last successful paste applied, canvas units. */
    juce::Point<float> lastPasteOffset;
    /** The question before a removal that empties the patch, while it is open. */
    std::unique_ptr<juce::AlertWindow> removeAllConfirmation;
};
} // namespace nodewharf
