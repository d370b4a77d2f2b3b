#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
std::vector<ModuleDescriptor> makePercussionEntries()
{
    return {};
}
} // namespace nodewharf
