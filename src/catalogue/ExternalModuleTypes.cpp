/*
 * Checks the identifiers of external module types and resolves a type id to a built-in descriptor
 * or to a type offered by a registered provider. Built-in ids win, both in the look-up and in
 * hasValidIdentity, which refuses a saved state that names one. The registry's map is read and
 * changed under its mutex.
 */
#include "catalogue/ExternalModuleTypes.h"

#include "catalogue/ModuleCatalogue.h"

namespace nodewharf
{
bool isValidModuleIdentifier (const juce::String& text)
{
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes == 0 || bytes > 128)
        return false;

    const auto* utf8 = text.toRawUTF8();
    for (size_t i = 0; i < bytes; ++i)
    {
        const auto c = (unsigned char) utf8[i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                             || c == '-' || c == '.' || c == '_';
        if (! allowed)
            return false;
    }
    return true;
}

bool ExternalModuleState::hasValidIdentity() const
{
    return isValidModuleIdentifier (provider) && isValidModuleIdentifier (typeId)
           && typeId.startsWith (provider + ".") && version.isNotEmpty()
           && findModuleDescriptorById (typeId) == nullptr;
}

bool ResolvedModuleType::matches (const ExternalModuleState& state) const
{
    return type != nullptr && provider != nullptr && state.typeId == type->id
           && state.provider == provider->id && state.version == provider->version;
}

void ExternalModuleRegistry::addProvider (std::shared_ptr<const ExternalModuleProvider> provider)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // std::move is only a cast; the pointer is emptied inside the assignment, after provider->id
    // has chosen the entry.
    providers[provider->id] = std::move (provider);
}

ResolvedModuleType resolveModuleType (const ExternalModuleRegistry& registry, const juce::String& id)
{
    if (const auto* builtIn = findModuleDescriptorById (id))
        return { builtIn, nullptr, nullptr };

    const std::lock_guard<std::mutex> lock (registry.mutex);
    for (const auto& [providerId, provider] : registry.providers)
    {
        // The added point keeps a provider "ab" from matching "abc.x".
        if (! id.startsWith (providerId + "."))
            continue;
        // A matching provider that lacks the type does not end the walk, since "a.b.c" can belong
        // to "a" or to "a.b".
        for (const auto& type : provider->types)
            if (type.id == id)
                return { nullptr, provider, &type };
    }
    return {};
}
} // namespace nodewharf
