#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
std::vector<ModuleDescriptor> makeSourceEntries()
{
    return {};
}
} // namespace nodewharf
