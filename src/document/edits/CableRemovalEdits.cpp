/*
 * Removes cables from the patch by value, by socket or by position in the cable list. Each way
 * checks first that there is something to remove, so a call that matches nothing makes no edit.
 */
#include "document/PatchDocument.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// An output socket is compared with the cable's source end, an input socket with its target end.
bool belongsTo (const CableRecord& cable, const SocketRef& socket)
{
    return (socket.isOutput ? cable.from : cable.to) == socket;
}
} // namespace

void PatchDocument::removeCable (const CableRecord& cable)
{
    // Held from the search to the removal, so the index found still names the same cable.
    // removeCableAt takes the lock again, which a JUCE critical section allows on the same thread.
    const juce::ScopedLock sl (lock);
    const auto& cables = state.patch.cables;
    const auto found = std::find (cables.begin(), cables.end(), cable);
    if (found != cables.end())
        removeCableAt ((int) (found - cables.begin()));
}

void PatchDocument::disconnectSocket (const SocketRef& socket)
{
    const juce::ScopedLock sl (lock);
    const auto& cables = state.patch.cables;
    if (std::none_of (cables.begin(), cables.end(),
                      [&] (const CableRecord& c) { return belongsTo (c, socket); }))
        return;

    // However many cables the socket has, they go in one edit.
    edit (
        [socket] (DocumentState& s)
        {
            auto& list = s.patch.cables;
            list.erase (std::remove_if (list.begin(), list.end(),
                                        [&] (const CableRecord& c) { return belongsTo (c, socket); }),
                        list.end());
        },
        1, 0);
}

void PatchDocument::removeCableAt (int index)
{
    const juce::ScopedLock sl (lock);
    // Taken unsigned, so a negative index is out of range too.
    if ((size_t) (unsigned) index >= state.patch.cables.size())
        return;

    edit ([index] (DocumentState& s) { s.patch.cables.erase (s.patch.cables.begin() + index); }, 1, 0);
}
} // namespace nodewharf
