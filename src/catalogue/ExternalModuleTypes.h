#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <map>
#include <memory>
#include <mutex>

namespace nodewharf
{
/** True for a non-empty text of at most 128 bytes, each one of a-z, A-Z, 0-9, "-", "." and "_". */
bool isValidModuleIdentifier (const juce::String& text);

/** The saved state of an External Module (Kind 89): the type it names and the ports and values that travel
    with it. Held by the module record through a shared pointer. */
struct ExternalModuleState
{
    juce::String provider;
    /** The provider id, a point and a name. */
    juce::String typeId;
    juce::String version;
    /** A copy of the static External Module descriptor with the type's id, name and ports; no parameters. */
    ModuleDescriptor descriptor;
    std::map<juce::String, float> parameterValues;
    /** Opaque bytes that the provider stores with the module. */
    juce::MemoryBlock stateBlock;

    /** True when provider and type id are valid identifiers, the type id starts with the provider and a
        point, the version is not empty, and the type id is not the id of a built-in type. */
    bool hasValidIdentity() const;
};

/** One type offered by a provider of external modules. */
struct ExternalModuleType
{
    juce::String id;
};

/** A provider of external module types, shared by the registry and every look-up result that refers to it. */
struct ExternalModuleProvider
{
    juce::String id;
    juce::String version;
    std::vector<ExternalModuleType> types;
};

/** The outcome of `resolveModuleType`: a built-in descriptor, or a registered type and its provider, or
    nothing. Holding it keeps the provider (and its type entry) alive. */
struct ResolvedModuleType
{
    const ModuleDescriptor* builtIn = nullptr;
    std::shared_ptr<const ExternalModuleProvider> provider;
    const ExternalModuleType* type = nullptr;

    /** True when a registered type was found and the state names exactly that type, provider and version. */
    bool matches (const ExternalModuleState& state) const;
};

/** The external module types a document knows, by provider id. Nothing in the system registers a provider,
    so every External Module resolves to nothing; the look-up stays, since saved patches carry them. */
class ExternalModuleRegistry
{
public:
    /** Any thread. Adds or replaces the provider with its id. */
    void addProvider (std::shared_ptr<const ExternalModuleProvider> provider);

private:
    friend ResolvedModuleType resolveModuleType (const ExternalModuleRegistry&, const juce::String&);

    mutable std::mutex mutex;
    std::map<juce::String, std::shared_ptr<const ExternalModuleProvider>> providers;
};

/** Any thread. A built-in id gives its descriptor without locking; otherwise the first registered type with
    exactly this id whose provider id and a point begin it, walking providers in order of their ids. */
ResolvedModuleType resolveModuleType (const ExternalModuleRegistry& registry, const juce::String& id);
} // namespace nodewharf
