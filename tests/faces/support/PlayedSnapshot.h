#pragma once

#include "engine/support/EffectRig.h"
#include "faces/model/DisplaySnapshotReaders.h"

#include <optional>

namespace nodewharf::test
{
/** The display block the engine last published for the rig's effect; none when it published none. */
inline std::optional<ModuleDisplaySnapshot> publishedSnapshot (EffectRig& rig)
{
    auto saved = std::make_unique<DisplaySnapshotBank>(), bank = std::make_unique<DisplaySnapshotBank>();
    int32_t sequence = -1;
    if (rig.harness.exchange == nullptr
        || ! readDisplaySnapshots (*rig.harness.exchange, *saved, sequence, *bank))
        return std::nullopt;
    const auto id = rig.patch.module (rig.effect).id;
    for (const auto& s : *bank)
        if (s.moduleId == id)
            return s;
    return std::nullopt;
}

/** Starts `rig` with a display exchange, renders `blocks` blocks of 512 samples and reads back the display
    block the engine published for the rig's effect; none when it published none. */
inline std::optional<ModuleDisplaySnapshot> playedSnapshot (EffectRig& rig, int blocks = 8)
{
    rig.harness.withExchange();
    rig.start();
    for (int b = 0; b < blocks; ++b)
        rig.harness.render (rig.engine, 512);
    return publishedSnapshot (rig);
}
} // namespace nodewharf::test
