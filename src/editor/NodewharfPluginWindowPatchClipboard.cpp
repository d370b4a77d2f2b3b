#include "editor/NodewharfPluginWindow.h"

#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "framework/platform/TextClipboard.h"
#include "kit/MessageBoxes.h"

// The whole patch through the system clipboard, as the text of its file.

namespace nodewharf
{
void NodewharfPluginWindow::copyPatchToClipboard()
{
    const auto state = port.getDocument().copyState();
    if (const auto root = writePatchXml (state, {}); root != nullptr)
        torvel::getTextClipboard().copyText (writePatchXmlText (*root));
}

void NodewharfPluginWindow::pasteFromClipboard()
{
    const auto text = torvel::getTextClipboard().getText();
    juce::String error;
    torvel::XmlTree root;
    if (text.getNumBytesAsUTF8() <= (size_t) maximumPastedBytes)
        root = parsePatchXmlText (text, error);
    if (root == nullptr)
    {
        ui::showMessageBoxAsync (this, "Nodewharf", "The clipboard does not contain a Nodewharf patch.", {});
        return;
    }

    DocumentState state;
    if (const auto readError = readPatchXml (*root, state, true, {}); readError.isNotEmpty())
    {
        ui::showMessageBoxAsync (this, "Nodewharf", readError, {});
        return;
    }
    auto& document = port.getDocument();
    // A pasted patch changes the current preset's patch: the name stays, marked as changed.
    state.presetPath = document.getPresetPath();
    document.replaceState (std::move (state), false);
    document.dispatchPendingMessages();
}
} // namespace nodewharf
