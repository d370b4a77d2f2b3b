#pragma once

#include "editor/placeholders/PlaceholderPanel.h"
#include "engine/processor/EditorPort.h"

namespace nodewharf
{
/** Stands in for the snapshot panel until it is built. Message thread. */
class SnapshotPanel : public ui::PlaceholderPanel
{
public:
    explicit SnapshotPanel (EditorPort&)
        : ui::PlaceholderPanel ("Snapshots")
    {
    }
};
} // namespace nodewharf
