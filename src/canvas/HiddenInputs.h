#pragma once

#include "document/DocumentState.h"

namespace nodewharf
{
class PatchDocument;

// The canvas shows no socket, and so no cable, for the inputs a module hides: the inputs its face hides (the
// triggers of empty snapshot slots), and the extra inputs of a Host without a plug-in that has any. The cables
// stay in the document and come back on the canvas once the input shows again.

/** False for an input the module hides; outputs always show. */
bool isSocketShownOnCanvas (const ModuleRecord& module, int port, bool isOutput);

/** Removes, keeping the order, every cable that ends on a hidden input. */
void removeCablesIntoHiddenInputs (DocumentState& state);

/** The document's live state, copied under its lock, without the cables into hidden inputs. */
DocumentState copyDocumentStateForCanvas (const PatchDocument& document);
} // namespace nodewharf
