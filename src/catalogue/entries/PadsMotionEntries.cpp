#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
std::vector<ModuleDescriptor> makePadsMotionEntries()
{
    return {};
}
} // namespace nodewharf
