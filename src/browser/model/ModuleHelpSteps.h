#pragma once

#include "catalogue/Kind.h"

#include <vector>

namespace nodewharf::ui
{
/** One suggested cable, or a pair of cables, between two kinds. Port names are the catalogue's socket names;
    the texts are static literals, so the record owns nothing and copies freely. */
struct HelpConnection
{
    Kind sourceKind = 0;
    const char* sourcePort = nullptr;
    /** A second output; null for a single cable. Set or null together with `targetPort2`. */
    const char* sourcePort2 = nullptr;
    Kind targetKind = 0;
    const char* targetPort = nullptr;
    const char* targetPort2 = nullptr;
    /** Stands for the whole starter voice around the module instead of the named cables. */
    bool wholeVoice = false;

    bool isPair() const noexcept { return sourcePort2 != nullptr && targetPort2 != nullptr; }
};

/** A guided step of the module help panel: a button title, the hint shown once the cable is there, and the
    cable it suggests. */
struct ModuleHelpStep
{
    const char* title = "";
    const char* hint = "";
    HelpConnection connection;
};

/** The help steps of a kind in the order the panel lists them; empty for the text module, the External Module
    and every code outside the catalogue. Built afresh on each call; any thread. */
std::vector<ModuleHelpStep> makeModuleHelpSteps (Kind kind);

/** The three steps of an effect kind: the test-source step (a snare hit or an oscillator into L), its own step
    and listening to its L and R outputs on both speakers. */
std::vector<ModuleHelpStep> makeEffectHelpSteps (Kind kind, const ModuleHelpStep& ownStep, bool snareSource);
} // namespace nodewharf::ui
