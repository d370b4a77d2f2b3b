#include "catalogue/SpecBuilders.h"
#include "catalogue/entries/CatalogueEntries.h"

namespace nodewharf
{
std::vector<ModuleDescriptor> makeDelayEntries()
{
    return {};
}
} // namespace nodewharf
