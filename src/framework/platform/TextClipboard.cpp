/*
 * Hands out one process-wide clipboard: the installed one, or a fallback that passes text straight
 * to JUCE's system clipboard. Only the installed object's address is kept, so it must outlive its
 * use here.
 */
#include "framework/platform/TextClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
namespace
{
class SystemTextClipboard : public TextClipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String getText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};

TextClipboard* installedClipboard = nullptr;
} // namespace

TextClipboard& getTextClipboard()
{
    // Built on the first call, even when another clipboard is installed.
    static SystemTextClipboard systemClipboard;
    return installedClipboard != nullptr ? *installedClipboard : systemClipboard;
}

void setTextClipboard (TextClipboard* clipboard)
{
    installedClipboard = clipboard;
}
} // namespace torvel
