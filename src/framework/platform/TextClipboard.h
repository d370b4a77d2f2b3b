#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** The text clipboard the editor copies patches through. The system one is the desktop's clipboard (on
    Linux the X11 CLIPBOARD selection, which needs a display); tests install one that keeps the text in
    memory. Plain text only. Message thread. */
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;

    virtual void copyText (const juce::String& text) = 0;
    /** The clipboard's text, empty when it holds none. */
    virtual juce::String getText() = 0;
};

/** The clipboard in use: the one `setTextClipboard` installed, else the system's. */
TextClipboard& getTextClipboard();

/** Installs `clipboard` (not owned) until it is called again; null restores the system's. */
void setTextClipboard (TextClipboard* clipboard);
} // namespace torvel
