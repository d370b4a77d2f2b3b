#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** The folder a bank is unpacked into beside its target, locked for the life of this object: the lock (flock
    on the folder itself) belongs to the importing process and goes with it however it ends, so a staging
    folder whose lock nobody holds is one that no import will finish. Any one thread. */
class ImportStaging
{
public:
    /** Removes what dead imports left beside `target`, then makes and locks a staging folder for it; no
        folder when it could not. */
    explicit ImportStaging (const juce::File& target);
    ~ImportStaging();
    ImportStaging (const ImportStaging&) = delete;
    ImportStaging& operator= (const ImportStaging&) = delete;

    /** The staging folder, or none. */
    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;
    int descriptor = -1;
};

/** Any one thread. Removes the staging folders in `folder` whose import no longer runs in any process, and
    keeps those whose import still holds them. */
void removeAbandonedStaging (const juce::File& folder);
} // namespace torvel
