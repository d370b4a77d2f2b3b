/*
 * Finds the modules that could form one playable voice around a sound or note source, and tells
 * whether that voice is already wired. findVoiceModules runs a chain of searches in which later
 * ones judge candidates by the ids and ports found earlier, so their order matters. Modules
 * already cabled into the voice win at any distance, while unconnected ones must be near the
 * source. makeVoiceCables turns the result into cables, and isSuggestedWiringPresent looks for
 * those cables in the patch. Nothing here changes the patch, and id 0 stands for a module that was
 * not found.
 */
#include "document/Suggestions.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <tuple>

namespace nodewharf
{
namespace
{
// Every sound source takes its pitch at its first input and gives its sound at its first output; the one
// stereo source, the granular oscillator, gives its right side at its second.
constexpr int32_t sourcePitch = 0, sourceOut = 0, sourceRightOut = granularOscillatorModule::rightOut;

int32_t outputNamed (Kind k, const char* name)
{
    // Looked up by name because the note sources need not have NOTE and GATE at the same index.
    // The kind must have a catalogue descriptor, since the result is used unchecked.
    return indexOfNamedEntry (findModuleDescriptor (k)->outputs, name);
}

/** The sources of the cables into one input: none, all from `expected`, or some from elsewhere. */
enum class Feed
{
    none,
    expected,
    other
};

Feed feedOf (const Patch& patch, int32_t moduleId, int32_t input, const SocketRef& expected)
{
    auto feed = Feed::none;
    for (auto& cable : patch.cables)
    {
        if (cable.to != SocketRef { moduleId, input, false })
            continue;
        // One foreign cable settles the answer, even when the expected one is also present, so a
        // mixed input counts as `other`.
        if (cable.from != expected)
            return Feed::other;
        feed = Feed::expected;
    }
    return feed;
}

float centreDistanceSquared (const ModuleRecord& a, const ModuleRecord& b)
{
    // Uses the scaled sizes, so the distance is between the centres as drawn. It is only compared,
    // so the square root is not needed.
    const auto sa = getModuleScaledSize (a), sb = getModuleScaledSize (b);
    const auto dx = (a.x + sa.width / 2.0f) - (b.x + sb.width / 2.0f);
    const auto dy = (a.y + sa.height / 2.0f) - (b.y + sb.height / 2.0f);
    return dx * dx + dy * dy;
}

/** The best candidate of a search: the lowest rank, then the smallest gap, centre distance and id. `rank`
    answers a candidate's rank, or empty to skip it; ranks of 0 count only for near candidates. */
template <typename Wanted, typename Rank>
int32_t searchModules (const Patch& patch, const ModuleRecord& source, Wanted isWanted, Rank rank)
{
    int32_t best = 0;
    std::tuple<int, float, float, int32_t> bestKey {};
    for (auto& module : patch.modules)
    {
        // A bypassed module is never suggested, even if it is already cabled into the voice.
        if (module.bypassed || ! isWanted (module.kind))
            continue;

        const auto gap = module.gapSquaredTo (source);
        // The near flag only informs the rank function; a far module stays in the search if it is
        // given a rank.
        const auto r = rank (module, gap <= suggestionNearGapSquared);
        if (! r.has_value())
            continue;

        // Tuples compare from left to right, so the rank outweighs any distance: a far module of
        // rank -2 beats a touching one of rank 0. The unique id comes last, which makes the choice
        // independent of the order of the module list.
        const auto key = std::make_tuple (*r, gap, centreDistanceSquared (module, source), module.id);
        if (best == 0 || key < bestKey)
        {
            best = module.id;
            bestKey = key;
        }
    }
    return best;
}

bool hasCable (const Patch& patch, const SocketRef& from, const SocketRef& to)
{
    return std::any_of (patch.cables.begin(), patch.cables.end(),
                        [&] (const CableRecord& c) { return c.from == from && c.to == to; });
}

// Turns a single kind into the predicate that searchModules expects.
template <Kind wanted>
bool isKind (Kind k)
{
    return k == wanted;
}
} // namespace

bool isSoundSourceKind (Kind k)
{
    switch (k)
    {
        case kind::oscillator:
        case kind::trioAg203:
        case kind::simpleOscillator:
        case kind::bk1024:
        case kind::granularOscillator:
        case kind::wavetableOscillator:
        case kind::complexOscillator:
            return true;
        default:
            return false;
    }
}

// The MIDI module is not listed: findVoiceModules looks for it as the note source of an
// oscillator, but it does not start a suggestion itself.
bool isNoteSourceKind (Kind k)
{
    return k == kind::stepSequencer || k == kind::euclidean || k == kind::arpeggiator
           || k == kind::randomNotes;
}

std::vector<CableRecord> makeVoiceCables (const VoiceModules& v)
{
    // The envelope drives the amplifier's control input, and both amplifier outputs go to the
    // output module, so even a mono oscillator reaches both sides. A mono voice has six cables and
    // a stereo one seven. The ids are not checked here, so callers must make sure that none is 0.
    std::vector<CableRecord> cables {
        makeCable (v.noteSource, v.notePort, v.oscillator, sourcePitch),
        makeCable (v.noteSource, v.gatePort, v.envelope, adsrModule::gate),
        makeCable (v.oscillator, sourceOut, v.amplifier, vcaModule::left),
        makeCable (v.envelope, adsrModule::envelope, v.amplifier, vcaModule::cv),
        makeCable (v.amplifier, vcaModule::leftOut, v.output, outputModule::left),
        makeCable (v.amplifier, vcaModule::rightOut, v.output, outputModule::right),
    };
    if (v.stereoOscillator)
        cables.push_back (makeCable (v.oscillator, sourceRightOut, v.amplifier, vcaModule::right));
    return cables;
}

VoiceModules Patch::findVoiceModules (const ModuleRecord& source) const
{
    using Rank = std::optional<int>;
    VoiceModules v;
    const bool fromNotes = isNoteSourceKind (source.kind);
    // Starting from an oscillator, the ports are those of the MIDI module, the only note source
    // searched for in that case.
    const auto noteKind = fromNotes ? source.kind : kind::midi;
    v.notePort = outputNamed (noteKind, "NOTE");
    v.gatePort = outputNamed (noteKind, "GATE");

    if (fromNotes)
    {
        // The note source is given, so the search is for an oscillator. One already playing these
        // notes is taken at any distance, a free one only when near, and one with any other pitch
        // cable is skipped.
        v.noteSource = source.id;
        const SocketRef note { source.id, v.notePort, true };
        v.oscillator = searchModules (*this, source, isSoundSourceKind,
                                      [&] (const ModuleRecord& m, bool near) -> Rank
                                      {
                                          // clang-format off
                                          switch (feedOf (*this, m.id, sourcePitch, note))
                                          {
                                              case Feed::expected: return -2;
                                              case Feed::none:     return near ? Rank (0) : std::nullopt;
                                              case Feed::other:    return std::nullopt;
                                          }
                                          // clang-format on
                                          return std::nullopt;
                                      });
    }
    else
    {
        // The oscillator is given, so the search is for a MIDI module.
        v.oscillator = source.id;
        v.noteSource = searchModules (*this, source, isKind<kind::midi>,
                                      [&] (const ModuleRecord& m, bool near) -> Rank
                                      {
                                          const SocketRef note { m.id, v.notePort, true };
                                          // This asks only whether the cable exists. Other cables
                                          // into the oscillator's pitch do not rule a MIDI module
                                          // out, unlike in the search above.
                                          if (hasCable (*this, note, { source.id, sourcePitch, false }))
                                              return -2;
                                          return near ? Rank (0) : std::nullopt;
                                      });
    }

    const auto* oscillator = findModuleById (*this, v.oscillator);
    // When no oscillator was found, the voice is treated as mono.
    v.stereoOscillator = oscillator != nullptr && oscillator->kind == kind::granularOscillator;

    const SocketRef gate { v.noteSource, v.gatePort, true };
    // An envelope fits if its gate is free or fed only by this voice's gate. The amplifier and
    // envelope searches share this test, so an amplifier is not accepted because of an envelope
    // that the next search would refuse.
    const auto usableEnvelope = [&] (const ModuleRecord& m)
    {
        return m.kind == kind::adsr && ! m.bypassed
               && feedOf (*this, m.id, adsrModule::gate, gate) != Feed::other;
    };

    // Searched before the envelope, because a cable into this amplifier's control input is what
    // marks the best envelope.
    v.amplifier = searchModules (*this, source, isKind<kind::vca>,
                                 [&] (const ModuleRecord& m, bool near) -> Rank
                                 {
                                     const SocketRef sound { v.oscillator, sourceOut, true };
                                     const SocketRef soundRight { v.oscillator, sourceRightOut, true };
                                     const auto left = feedOf (*this, m.id, vcaModule::left, sound);
                                     const auto right = feedOf (*this, m.id, vcaModule::right, soundRight);
                                     // A mono voice leaves the right input unused, so any cable
                                     // there disqualifies the amplifier, even one from the chosen
                                     // oscillator.
                                     if (left == Feed::other || right == Feed::other
                                         || (right != Feed::none && ! v.stereoOscillator))
                                         return std::nullopt;

                                     bool envelopeCables = false, fromUsableEnvelope = false;
                                     for (auto& cable : cables)
                                     {
                                         if (cable.to != SocketRef { m.id, vcaModule::cv, false })
                                             continue;
                                         envelopeCables = true;
                                         const auto* from = findModuleById (*this, cable.from.moduleId);
                                         // One usable envelope among the control cables is enough;
                                         // other modulation may be mixed in.
                                         fromUsableEnvelope |= from != nullptr && usableEnvelope (*from);
                                     }
                                     // An amplifier controlled only by other sources already has a
                                     // different job. One with a free control input passes.
                                     if (envelopeCables && ! fromUsableEnvelope)
                                         return std::nullopt;

                                     if (left == Feed::expected || right == Feed::expected)
                                         return -2;
                                     return near ? Rank (0) : std::nullopt;
                                 });

    // Ranks run from -3 for an envelope already driving the chosen amplifier, through -2 or -1 for
    // one gated by this voice, to 0 for a free one nearby.
    v.envelope = searchModules (
        *this, source, isKind<kind::adsr>,
        [&] (const ModuleRecord& m, bool near) -> Rank
        {
            if (! usableEnvelope (m))
                return std::nullopt;
            if (hasCable (*this, { m.id, adsrModule::envelope, true }, { v.amplifier, vcaModule::cv, false }))
                return -3;
            if (feedOf (*this, m.id, adsrModule::gate, gate) == Feed::expected)
            {
                // A gate cable from the source itself is a direct link, so distance does not
                // matter. When the source is an oscillator, the gate comes from a MIDI module that
                // may also serve other voices, so the envelope must be near as well; a far one
                // ends up skipped below.
                if (fromNotes)
                    return -2;
                if (near)
                    return -1;
            }
            return near ? Rank (0) : std::nullopt;
        });

    v.output = searchModules (*this, source, isKind<kind::output>,
                              [&] (const ModuleRecord& m, bool near) -> Rank
                              {
                                  const auto left = feedOf (*this, m.id, outputModule::left,
                                                            { v.amplifier, vcaModule::leftOut, true });
                                  const auto right = feedOf (*this, m.id, outputModule::right,
                                                             { v.amplifier, vcaModule::rightOut, true });
                                  // An output module with a foreign cable on either side is
                                  // skipped, even if the amplifier feeds the other side. One
                                  // correct side with the other free is enough for rank -2.
                                  if (left == Feed::other || right == Feed::other)
                                      return std::nullopt;
                                  if (left == Feed::expected || right == Feed::expected)
                                      return -2;
                                  return near ? Rank (0) : std::nullopt;
                              });
    return v;
}

bool Patch::isSuggestedWiringPresent (const ModuleRecord& source) const
{
    if (! isSoundSourceKind (source.kind) && ! isNoteSourceKind (source.kind))
        return false;

    const auto v = findVoiceModules (source);
    // Every role must be filled before the cables are built, or they would refer to module 0.
    if (v.oscillator == 0 || v.noteSource == 0 || v.envelope == 0 || v.amplifier == 0 || v.output == 0)
        return false;

    const auto present = [this] (const CableRecord& wanted)
    {
        return std::any_of (cables.begin(), cables.end(),
                            [&] (const CableRecord& c) { return c.joinsSameSockets (wanted); });
    };
    const auto voice = makeVoiceCables (v);
    // Each cable of the voice must exist, so a half-wired voice answers false. Additional cables
    // in the patch do not matter.
    return std::all_of (voice.begin(), voice.end(), present);
}
} // namespace nodewharf
