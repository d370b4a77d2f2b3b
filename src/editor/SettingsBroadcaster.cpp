/*
 * Creates the shared broadcaster on the first call and returns that same object from then on.
 */
#include "editor/SettingsBroadcaster.h"

namespace nodewharf
{
juce::ChangeBroadcaster& getSettingsBroadcaster()
{
    static juce::ChangeBroadcaster broadcaster;
    return broadcaster;
}
} // namespace nodewharf
