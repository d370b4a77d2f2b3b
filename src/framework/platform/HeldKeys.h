#pragma once

namespace torvel
{
/** Message thread. Whether the X server holds a Control key down now, asked on a connection of our own; true
    when the server cannot be asked. JUCE learns of a key's release only from a key event, and one that went
    to another window meanwhile leaves it believing the key is still held. */
bool isControlKeyHeld();
} // namespace torvel
