/*
 * Brings modules, cables, groups, macros and snapshots from older patch files into the current
 * form. As a module element is read, the per-module converters rewrite its parameter values and
 * record in a shared LegacyNotes, by module id, which older form was met. The later passes over
 * multi-out cables, group sizes and macro targets look those notes up, so the notes must be
 * complete before they run. The two snapshot functions at the end use no notes and match by
 * snapshot key instead. Converters that can refuse a file return a message, with an empty string
 * for success, and a refusal can leave the records partly converted.
 */
#include "document/LegacyPatchForms.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/MacroXml.h"
#include "document/ModuleGeometry.h"
#include "document/PatchXmlText.h"
#include "document/RecordHelpers.h"
#include "plugin/LinkedEdition.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Both bounds count as inside. Converters test the negated result, so a NaN attribute is refused
// instead of being stored.
bool isIn (double v, double lo, double hi)
{
    return v >= lo && v <= hi; // false for NaN
}

// Looks only at the key, so it serves both the sets and the maps of LegacyNotes. A frequency
// shifter mapped to false still counts as noted.
template <typename Set>
bool noted (const Set& set, int32_t id)
{
    return set.count (id) > 0;
}

// No bounds check: the index must be a valid parameter index for the module.
float& value (ModuleRecord& module, int index)
{
    return module.values[(size_t) index];
}

// The normalised position of a value of one of the module's parameters; 0 when it has no such parameter.
float normalised (const ModuleRecord& module, int parameter, float v)
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    if (parameter < 0 || (size_t) parameter >= parameters.size())
        return 0.0f;
    return parameters[(size_t) parameter].convertTo0to1 (v);
}

float normalisedCurrent (const ModuleRecord& module, int parameter)
{
    // The index is checked before the array read, since normalised() would reject a bad index only
    // after the value had been fetched.
    return parameter >= 0 && parameter < maxParameterValues
               ? normalised (module, parameter, module.values[(size_t) parameter])
               : 0.0f;
}

// The lock and MIDI CC of a parameter that older files stored under another name.
void readCompanions (const juce::XmlElement& element, ModuleRecord& module, int parameter,
                     const juce::String& oldId)
{
    // Without the old attributes the parameter ends up unlocked and with a MIDI CC of -1,
    // overwriting what the record held before.
    module.locked[(size_t) parameter] = element.getBoolAttribute ("lock_" + oldId);
    module.midiCC[(size_t) parameter] = element.getIntAttribute ("cc_" + oldId, -1);
}

const juce::String& parameterId (const ModuleRecord& module, int parameter)
{
    return getModuleDescriptor (module)->parameters[(size_t) parameter].id;
}

// clang-format off
float retriggerSetting (double v) { return v < 1.5 ? 1.0f : 0.0f; }
// Old choices 0 and 1 both become 0, then 2 becomes 1 and 3 becomes 2.
float prioritySetting (double v) { return (float) std::max (0.0, std::round (v) - 1.0); }
// clang-format on

// Reads an old MIDI In articulation attribute into its parameter, unless the file stores the parameter
// itself; false for a value out of range.
bool readLegacyArticulation (const juce::XmlElement& element, ModuleRecord& module, const char* attribute,
                             int parameter, float (*setting) (double), std::set<int32_t>& converted)
{
    // A file that stores the current parameter wins over the old attribute, and the module is then
    // not noted, so its macro ranges stay as they are.
    if (! element.hasAttribute (attribute) || element.hasAttribute (parameterId (module, parameter)))
        return true;

    const auto old = element.getDoubleAttribute (attribute);
    if (! isIn (old, 0.0, 3.0))
        return false;
    // The value, its lock and CC, and the note belong together: convertTarget later relies on the
    // note to know that macro ranges still use the old scale.
    value (module, parameter) = setting (old);
    readCompanions (element, module, parameter, attribute);
    converted.insert (module.id);
    return true;
}

juce::String convertAmplifier (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    // The presence of "gainUnit" marks a file whose gain already includes the boost. Converting it
    // again would apply the boost twice.
    if (element.hasAttribute ("gainUnit"))
        return {};

    const auto boost = element.getDoubleAttribute ("boost", 0.0);
    // Without a "gain" attribute the older default of 0.8 is used, not whatever the record holds.
    const auto gain = element.hasAttribute ("gain") ? (double) value (module, vcaModule::gain) : 0.8;
    if (! isIn (boost, 0.0, 12.0) || ! isIn (gain, 0.0, 1.0))
        return "Invalid legacy Amplifier gain.";

    // Boost is in decibels: 6 gives a factor of about 2, so a gain of 0.8 becomes about 1.6. A
    // boost of 12 gives about 3.98, and full gain is then cut to 2. The factor is noted uncut
    // because convertTarget scales macro ranges with it.
    const auto factor = std::pow (10.0, boost / 20.0);
    value (module, vcaModule::gain) = (float) std::min (2.0, factor * gain);
    notes.amplifierFactor[module.id] = (float) factor;
    return {};
}

juce::String convertFrequencyShifter (const juce::XmlElement& element, ModuleRecord& module,
                                      LegacyNotes& notes)
{
    // Any one of these attributes is enough to mark the older form. A missing "fine" then counts
    // as 0.
    const bool olderForm =
        element.hasAttribute ("fine") || element.hasAttribute ("spread") || element.hasAttribute ("delay");
    if (! olderForm)
        return {};

    const auto fine = element.getDoubleAttribute ("fine", 0.0);
    if (! isIn (fine, -50.0, 50.0))
        return "Invalid legacy Frequency Shifter fine shift.";

    constexpr double maxShift = 5000.0;
    // The fine shift is folded into the main one and limited: 4980 plus 50 gives 5000, not 5030. A
    // main shift already outside the limits, or NaN, is left untouched here.
    auto& shift = value (module, frequencyShifterModule::shift);
    if (std::abs (shift) <= maxShift)
        shift = (float) juce::jlimit (-maxShift, maxShift, shift + fine);
    // The entry is written even when fine is 0, since its key alone marks the older form. The flag
    // tells convertTarget whether the shift may have changed, so that a macro on it needs a new
    // value.
    notes.frequencyShifterFine[module.id] = fine != 0.0;
    return {};
}

juce::String convertTrio (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    // The dial needs no conversion in this form. Without "subHzTuning" the module is still noted,
    // so that a macro on the dial takes over the dial's current position.
    if (element.getBoolAttribute ("octaveTuning"))
    {
        if (! element.getBoolAttribute ("subHzTuning"))
            notes.trioTuning.insert (module.id);
        return {};
    }

    const auto dial = element.getDoubleAttribute ("dial", 44.0);
    const auto range = element.getDoubleAttribute ("range", 1.0);
    if (! isIn (dial, 10.0, 100.0) || ! isIn (range, 0.0, 3.0))
        return "Invalid legacy Trio tuning.";

    // The range must be stored first, as the dial's divisor is worked out from the stored value.
    // The old dial times a power of ten is the tuning to keep: dial 44 at range 1 means 440, which
    // is then divided by the factor of the new range.
    value (module, trioAg203Module::range) = (float) range;
    value (module, trioAg203Module::dial) =
        (float) (dial * std::pow (10.0, range) / choiceToPowerOfTwo (value (module, trioAg203Module::range)));
    notes.trioTuning.insert (module.id);
    return {};
}

// The step sequencer and the euclidean sequencer, whose rates come first.
juce::String convertSequencerTempo (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    // Lets the code below use the step sequencer's rate index for both kinds.
    static_assert ((int) euclideanModule::rate == stepSequencerModule::rate);
    const auto sync = syncControlIndex (module.kind);
    if (! element.hasAttribute ("rate"))
    {
        // The rate counts steps per second: 120 beats a minute are 2 a second, or 8 sixteenths,
        // which is 120 / 15.
        const auto tempo = element.getDoubleAttribute ("tempo", 120.0);
        if (! isIn (tempo, (double) minBpm, (double) maxBpm))
            return "Invalid legacy sequencer tempo.";

        // Older sequencers ran at sixteenth notes of their own tempo.
        value (module, stepSequencerModule::rate) = (float) (tempo / 15.0);
        // Sync is turned off so that the sequencer keeps its own converted tempo.
        value (module, sync) = 0.0f;
        if (module.kind == kind::stepSequencer && ! element.hasAttribute ("length"))
            value (module, stepSequencerModule::length) = 8.0f;
        // The note makes convertTarget translate the value of a macro that drives the rate, which
        // was stored on the tempo scale.
        notes.sequencerTempo.insert (module.id);
    }

    // Has to follow the tempo step, which may just have cleared sync. A file with neither "rate"
    // nor "host" thus ends with both off.
    if (! element.hasAttribute ("host"))
        value (module, hostPositionControlIndex (module.kind)) = value (module, sync) > 0.5f ? 1.0f : 0.0f;
    return {};
}

void convertGeigerCounter (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    if (element.getBoolAttribute ("twoStyles"))
        return;

    // Three old styles become two: 0 stays 0, 1 becomes 0 with chaos set to 0, and 2 becomes 1.
    // The tests must stay exclusive, or an old 2 turned into 1 would be converted a second time.
    auto& style = value (module, geigerCounterModule::style);
    if (style == 1.0f)
    {
        style = 0.0f;
        value (module, geigerCounterModule::chaos) = 0.0f;
    }
    else if (style == 2.0f)
    {
        style = 1.0f;
    }
    notes.geigerOneStyle.insert (module.id);
}

void convertPulsePalette (const juce::XmlElement& element, ModuleRecord& module)
{
    constexpr int currentPalette = 2;
    // The stored palette number keeps current files out. Running the mapping on them would reset
    // valid choices, such as a current 5, to 0.
    if (element.getIntAttribute ("pulsePalette", 0) >= currentPalette)
        return;

    for (int lane = 0; lane < pinSequencer4030Module::laneCount; ++lane)
    {
        auto& v = value (module, pinSequencer4030Module::pulseParam (lane));
        // Order matters: 11 becomes 5 and 12 becomes 6 before the general test sends every other
        // value from 5 up to 0. So 7 becomes 0, while 4 stays 4.
        v = v == 11.0f ? 5.0f : v == 12.0f ? 6.0f : v >= 5.0f ? 0.0f : v;
    }
}

juce::String convertMultiOut (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    // Either attribute marks the older form. If only "fallback" is there, the destination defaults
    // to 1.
    if (! element.hasAttribute ("destination") && ! element.hasAttribute ("fallback"))
        return {};

    const auto destination = element.getDoubleAttribute ("destination", 1.0);
    if (! isIn (destination, 0.0, 8.0))
        return "Invalid legacy Audio Multi Out destination.";
    // Nothing in the module itself changes here. The note later steers convertLegacyMultiOutInput,
    // the removal of obsolete macro targets and the older width.
    notes.multiOutDestination[module.id] = (int32_t) std::round (destination);
    return {};
}

// Old size rules of the group growth: each row a module matches may set the width, the height, or both.
juce::Rectangle<float> olderRectangle (const ModuleRecord& module, juce::Rectangle<float> current,
                                       const LegacyNotes& notes)
{
    const auto k = module.kind;
    const auto id = module.id;
    // Starts from the current size, so a module that matches no row comes back unchanged. Rows run
    // in order and a later one overwrites an earlier one.
    auto width = current.getWidth(), height = current.getHeight();
    // A minimized module keeps its current height whatever the row says, but a row may still
    // change its width.
    const auto setHeight = [&] (float h)
    {
        if (! module.minimized)
            height = h;
    };
    const auto set = [&] (float w, float h)
    {
        width = w;
        setHeight (h);
    };

    if (noted (notes.visualizerMinimized, id))
        setHeight ((float) minimizedPanelHeight (kind::visualizer));
    if (k == kind::parametricEq)
        set (noted (notes.eqWithoutBypass1, id) ? 768.0f : 1040.0f, 586.0f);
    // Must come after the general equalizer row, whose size it replaces with the smaller panel of
    // a file without the fourth band.
    if (k == kind::parametricEq && noted (notes.eqWithoutBand4, id))
        set (752.0f, 442.0f);
    if (noted (notes.mixerWithoutInputs, id))
    {
        const auto w = k == kind::stereoQuadMixer ? 640.0f
                       : k == kind::quadMixer     ? 512.0f
                       : k == kind::stereoMixer   ? 384.0f
                                                  : 272.0f;
        set (w, isAdvancedMixerKind (k) ? 508.0f : 330.0f);
    }
    // One 80-wide strip per input plus a fixed 192, so 4 inputs give 512.
    if (k == kind::cvMixer)
        set (80.0f * (float) module.getInputCount() + 192.0f, 330.0f);
    if (const auto old = notes.hostOldWidth.find (id); old != notes.hostOldWidth.end())
        width = old->second;
    if (k == kind::slew)
        setHeight (330.0f);
    if (k == kind::echo)
        set (272.0f, 506.0f);
    if (k == kind::allPassFilter)
        setHeight (266.0f);
    if (k == kind::patternBuilder)
        setHeight (482.0f);
    if (k == kind::midi)
        setHeight (402.0f);
    if (k == kind::granularOscillator)
        setHeight (514.0f);
    if (k == kind::granularFx)
        setHeight (394.0f);
    if (k == kind::hp3581a)
        setHeight (618.0f * moduleScaleForKind (kind::hp3581a));
    if (k == kind::euclidean)
        width = 432.0f * moduleScaleForKind (kind::euclidean);
    if (k == kind::pitchShifter)
        set (448.0f, 330.0f);
    if (noted (notes.multiOutDestination, id))
        width = 448.0f;
    if (noted (notes.outputWithoutMix, id))
        width = 272.0f;

    // Only the size changes; the top-left corner stays where it is.
    return current.withSize (width, height);
}

// Targets that drive parameters the conversions removed or replaced.
bool isObsoleteTarget (const ModuleRecord& module, int parameter, const LegacyNotes& notes)
{
    // The bare numbers are parameter indexes as the file stored them, so this check has to run
    // before convertTarget renumbers the target.
    const auto id = module.id;
    // clang-format off
    switch (module.kind)
    {
        // Needs no note: a target on this index is dropped for pads in any file.
        case kind::pads:             return parameter == 16;
        case kind::midi:             return noted (notes.midiGlide, id) && (parameter == 4 || parameter == 5);
        case kind::multiOut:
            return noted (notes.multiOutDestination, id) && (parameter == 2 || parameter == 3);
        case kind::brevo:            return noted (notes.brevoOldMode, id) && parameter == 3;
        case kind::vca:              return noted (notes.amplifierFactor, id) && parameter == 2;
        // Targets on 3 and 5 are kept, and convertTarget moves them to their new indexes.
        case kind::frequencyShifter:
            return noted (notes.frequencyShifterFine, id)
                   && (parameter == 1 || parameter == 2 || parameter == 4);
        default:                     return false;
    }
    // clang-format on
}

// A range outside 0 to 1, or with NaN, fails. Some callers then refuse the file, others leave the
// range unconverted.
bool rangeInUnit (const MacroTarget& target)
{
    return isIn (target.start, 0.0, 1.0) && isIn (target.end, 0.0, 1.0);
}

template <typename Convert>
void convertRange (MacroTarget& target, Convert&& convert)
{
    // Each end is converted on its own and the two are not reordered. That suits conversions that
    // never fall; a falling one would put start above end and needs the swap used for retrigger.
    target.start = convert (target.start);
    target.end = convert (target.end);
}

// Morph times above a minute were once allowed; the list keeps one entry at the minute instead.
void capMorphTimeEntries (MacroValueList& list)
{
    constexpr float maxMorphMs = 60000.0f;
    // Everything from the first entry at or above the minute is dropped, whatever follows it, so
    // the list is taken to be in rising order. Entries of 10000, 60000 and 90000 become 10000 and
    // 60000.
    const auto first = std::find_if (list.entries.begin(), list.entries.end(),
                                     [] (auto& entry) { return entry.value >= maxMorphMs; });
    if (first == list.entries.end())
        return;

    // The selection has to be read before the erase. The new entry is selected if any of the
    // entries it replaces was.
    const bool selected =
        std::any_of (first, list.entries.end(), [] (auto& entry) { return entry.selected; });
    list.entries.erase (first, list.entries.end());
    list.entries.push_back ({ maxMorphMs, selected });
}

// Works in a fixed order: first the file's numbering, then the module's, then ranges and values.
// `p` refers to the target's own index, so each change to it is stored at once. A macro's value is
// refreshed only when it has a single full-range target, since only then does one position stand
// for one parameter.
juce::String convertTarget (Macro& macro, MacroTarget& target, const ModuleRecord& module,
                            const LegacyNotes& notes, bool singleFullRange, int snapshotMorphMaxMs)
{
    const auto id = module.id;
    const auto k = module.kind;
    auto& p = target.parameterIndex;

    // This shift is in the file's numbering and must happen before the mapping below. With 8
    // inputs, 8 to 15 move up to 9 to 16, and 16 is refused.
    if (noted (notes.wideQuadMixerWithoutMaster, id) && p >= 8)
    {
        // Older wide quad mixers had no master level, which now sits at parameter 8.
        if (p >= 2 * module.getInputCount())
            return "Invalid legacy mixer macro target.";
        ++p;
    }

    // From here on `p` is in module numbering and can be compared with the module constants.
    p = macroTargetModuleIndex (k, p);

    // The old two modes sat at positions 0 and 1. With three modes they are the first two, at 0
    // and 0.5.
    if (noted (notes.pitchShifterTwoModes, id) && p == pitchShifterModule::mode)
    {
        if (! rangeInUnit (target))
            return "Invalid legacy pitch mode macro range.";
        convertRange (target, [] (float x) { return x * 0.5f; });
    }

    // The old off and on are now modes 1 and 2 of 0 to 2, as in convertLegacyFormants, so position
    // 0 moves to 0.5 and 1 stays 1.
    if (noted (notes.pitchShifterFormantMode, id) && p == pitchShifterModule::formantMode)
    {
        if (! rangeInUnit (target))
            return "Invalid legacy formant macro range.";
        convertRange (target, [] (float x) { return x * 0.5f + 0.5f; });
        for (auto& range : target.values.ranges)
            if (range.begin < 0 || range.end > 2)
                return "Invalid legacy formant macro values.";
        // Runs after all ranges have been checked, so a refusal never leaves some value ranges
        // shifted and others not. A range of 0 to 2 becomes 1 to 3.
        for (auto& range : target.values.ranges)
        {
            ++range.begin;
            ++range.end;
        }
    }

    if (k == kind::snapshotSwitch && p == snapshotSwitchModule::morphTime && snapshotMorphMaxMs > 0
        && snapshotMorphMaxMs != 60000 && rangeInUnit (target))
    {
        // Positions were relative to the file's own maximum. With 30000 an old 1.0 becomes 0.5;
        // with 120000 an old 0.25 becomes 0.5 and 0.8 is cut to 1.0.
        const auto scale = (float) snapshotMorphMaxMs / 60000.0f;
        convertRange (target, [scale] (float x) { return std::min (1.0f, x * scale); });
        // Scaling may have narrowed the range, so fullness is tested again before the macro takes
        // over the parameter's position.
        if (singleFullRange && target.isFullRange())
            macro.value = normalisedCurrent (module, snapshotSwitchModule::morphTime);
        if (snapshotMorphMaxMs > 60000)
            capMorphTimeEntries (target.values);
    }

    // The old gain ran from 0 to 1, so a position is also the old gain. It is multiplied by the
    // boost factor and turned into a position on the current gain scale.
    if (const auto factor = notes.amplifierFactor.find (id);
        factor != notes.amplifierFactor.end() && p == vcaModule::gain && rangeInUnit (target))
        convertRange (target,
                      [&] (float x) { return normalised (module, vcaModule::gain, factor->second * x); });

    const bool retrigger = noted (notes.midiRetrigger, id) && p == midiInModule::legato;
    const bool priority = noted (notes.midiPriority, id) && p == midiInModule::keyPriority;
    if (retrigger || priority)
    {
        // The range is still the whole parameter, so it stays, and only the macro's value is
        // matched to the converted setting.
        if (singleFullRange)
        {
            macro.value = normalisedCurrent (module, p);
        }
        else if (rangeInUnit (target))
        {
            const auto setting = [&] (float x)
            {
                // Undoes the old scale: position 2/3 was choice 2, which is priority 1 now.
                const auto old = x * 3.0;
                return normalised (module, p, retrigger ? retriggerSetting (old) : prioritySetting (old));
            };
            // The retrigger setting falls from 1 to 0 as the old choice rises, so the converted
            // ends can come out swapped. They are stored in rising order and the direction is kept
            // in `inverted`.
            const auto a = setting (target.start), b = setting (target.end);
            target.start = std::min (a, b);
            target.end = std::max (a, b);
            target.inverted = a > b;
        }
    }

    if (noted (notes.eddyFilter, id) && p == wakeFilterModule::drive)
    {
        if (singleFullRange)
            macro.value = normalisedCurrent (module, wakeFilterModule::drive);
        else if (rangeInUnit (target))
            convertRange (target,
                          [&] (float x) { return normalised (module, wakeFilterModule::drive, x * 5.0f); });
    }

    if (noted (notes.chorusMode, id) && p == chorusModule::mode)
    {
        // Matches convertLegacyChorus, where old modes 0 and 1 share the first mode. Position 2/3,
        // old mode 2, becomes 0.5, and all up to 1/3 becomes 0.
        if (! singleFullRange && rangeInUnit (target))
            convertRange (target,
                          [] (float x) { return x <= 1.0f / 3.0f ? 0.0f : (3.0f * x - 1.0f) / 2.0f; });
        // Tests the range after conversion instead of `singleFullRange`, since a partial range
        // from 1/3 to 1 becomes 0 to 1 and so can turn full.
        if (macro.targets.size() == 1 && target.isFullRange())
            macro.value = normalisedCurrent (module, chorusModule::mode);
    }

    // One else-if chain, so an index that was just moved is not tested against the next old
    // number. The shift's macro value is refreshed only if the old fine shift was not 0.
    if (const auto fine = notes.frequencyShifterFine.find (id); fine != notes.frequencyShifterFine.end())
    {
        // The older shifter kept Regen at 3 and Mix at 5.
        if (p == 3)
            p = frequencyShifterModule::feedback;
        else if (p == 5)
            p = frequencyShifterModule::mix;
        else if (singleFullRange && p == frequencyShifterModule::shift && fine->second)
            macro.value = normalisedCurrent (module, frequencyShifterModule::shift);
    }

    // The flag survives only on the depth of an LFO and is cleared on any other target.
    target.unipolarAmount = target.unipolarAmount && k == kind::lfo && p == lfoModule::depth;

    if (singleFullRange)
    {
        if (noted (notes.trioTuning, id) && p == trioAg203Module::dial)
            macro.value = normalisedCurrent (module, trioAg203Module::dial);
        // Old styles sat at 0, 0.5 and 1. The limit of 0.75 lies halfway between the last two, so
        // only old style 2 gives 1.
        if (noted (notes.geigerOneStyle, id) && p == geigerCounterModule::style)
            macro.value = macro.value >= 0.75f ? 1.0f : 0.0f;
        // These three depend on no note: in any file, a single full-range macro takes over the
        // feedback or tail value that the module holds.
        if ((k == kind::echo && p == tapeEchoModule::feedback)
            || (k == kind::tapEcho && p == tapEchoModule::tail)
            || (k == kind::bbdEcho && p == bbdEchoModule::feedback))
            macro.value = normalisedCurrent (module, p);
        // The macro's old 0 to 1 covered tempos from 20 to 300. A value of 0.5 means 160, or 160 /
        // 15 = 10.67 steps a second.
        if (noted (notes.sequencerTempo, id) && p == stepSequencerModule::rate)
            macro.value =
                normalised (module, stepSequencerModule::rate, (macro.value * 280.0f + 20.0f) / 15.0f);
    }
    return {};
}
} // namespace

juce::String convertLegacyModule (const juce::XmlElement& element, ModuleRecord& module, bool isEddyFilter,
                                  LegacyNotes& notes)
{
    const auto id = module.id;
    switch (module.kind)
    {
        case kind::vca:
            return convertAmplifier (element, module, notes);

        // Position and axes share attribute names, so only numbers within -1 to 1 are taken as
        // axes; larger ones can only be a position. The module's position itself is left as read.
        case kind::tilt:
            // Older files named the manual axes "x" and "y", the same names as the position.
            if (! element.hasAttribute ("manualX") && ! element.hasAttribute ("manualY")
                && std::abs (module.x) <= 1.0f && std::abs (module.y) <= 1.0f)
            {
                value (module, tiltModule::x) = module.x;
                value (module, tiltModule::y) = module.y;
            }
            return {};

        case kind::parametricEq:
            // A file without the fourth band is noted only as that, even if it lacks "bypass1"
            // too.
            if (! element.hasAttribute ("frequency4"))
                notes.eqWithoutBand4.insert (id);
            else if (! element.hasAttribute ("bypass1"))
                notes.eqWithoutBypass1.insert (id);
            return {};

        case kind::brevo:
            if (element.hasAttribute ("mode") && ! element.hasAttribute ("soft-clip"))
                notes.brevoOldMode.insert (id);
            return {};

        case kind::wakeFilter:
            if (isEddyFilter)
            {
                auto& drive = value (module, wakeFilterModule::drive);
                // Only drives from 0 up to 1 are raised to 1; others stay as read. The note is set
                // either way, because macro ranges need converting in both cases.
                if (drive >= 0.0f && drive < 1.0f)
                    drive = 1.0f;
                notes.eddyFilter.insert (id);
            }
            return {};

        case kind::pitchShifter:
            if (! element.getBoolAttribute ("threeModes"))
                notes.pitchShifterTwoModes.insert (id);
            // Separate from the "threeModes" test: a missing mode means 1, whichever form the file
            // has.
            if (! element.hasAttribute ("mode"))
                value (module, pitchShifterModule::mode) = 1.0f;
            return {};

        case kind::frequencyShifter:
            return convertFrequencyShifter (element, module, notes);

        case kind::multiOut:
            return convertMultiOut (element, module, notes);

        case kind::geigerCounter:
            convertGeigerCounter (element, module, notes);
            return {};

        case kind::pinSequencer4030:
            convertPulsePalette (element, module);
            return {};

        case kind::trioAg203:
            return convertTrio (element, module, notes);

        case kind::bk2107:
            // Depends on no marker, so a function of 2 becomes 0 in any file.
            if (value (module, bk2107Module::function) == 2.0f)
                value (module, bk2107Module::function) = 0.0f;
            return {};

        case kind::stepSequencer:
        case kind::euclidean:
            return convertSequencerTempo (element, module, notes);

        case kind::output:
            if (isEffectEditionLinked() && ! element.hasAttribute ("mix"))
                notes.outputWithoutMix.insert (id);
            return {};

        default:
            return {};
    }
}

juce::String convertLegacyMidiArticulation (const juce::XmlElement& element, ModuleRecord& module,
                                            LegacyNotes& notes)
{
    // The second call runs only if the first succeeds, so an invalid "retrigger" leaves "priority"
    // unread.
    if (! readLegacyArticulation (element, module, "retrigger", midiInModule::legato, retriggerSetting,
                                  notes.midiRetrigger)
        || ! readLegacyArticulation (element, module, "priority", midiInModule::keyPriority, prioritySetting,
                                     notes.midiPriority))
        return "Invalid legacy MIDI In articulation.";

    // No value is converted here. The note only makes isObsoleteTarget drop macro targets on the
    // old glide parameters.
    if (element.hasAttribute ("portamento") || element.hasAttribute ("glideTime"))
        notes.midiGlide.insert (module.id);
    return {};
}

juce::String convertLegacyFormants (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    if (element.hasAttribute ("formantMode"))
        return {};

    const auto formants = element.getDoubleAttribute ("formants", 0.0);
    if (! isIn (formants, 0.0, 1.0))
        return "Invalid legacy formant mode.";
    // Exactly 0.5 counts as off and gives 1. convertLegacySnapshotFormants uses the same limit, so
    // patch and snapshots agree.
    value (module, pitchShifterModule::formantMode) = formants > 0.5 ? 2.0f : 1.0f;
    readCompanions (element, module, pitchShifterModule::formantMode, "formants");
    notes.pitchShifterFormantMode.insert (module.id);
    return {};
}

juce::String convertLegacyChorus (const juce::XmlElement& element, ModuleRecord& module, LegacyNotes& notes)
{
    if (element.getBoolAttribute ("threeModes"))
        return {};

    // Rounded before the check, so 3.4 passes as 3, while 3.5 becomes 4 and is refused.
    const auto mode = std::round (element.getDoubleAttribute ("mode", 1.0));
    if (! isIn (mode, 0.0, 3.0))
        return "Invalid legacy Chorus mode.";

    // Mode 0 of the older chorus was off.
    if (mode == 0.0)
        module.bypassed = true;
    // Old modes 1 to 3 become 0 to 2. Old mode 0 also gets 0, with the bypass set above standing
    // in for off.
    value (module, chorusModule::mode) = (float) std::max (0.0, mode - 1.0);
    notes.chorusMode.insert (module.id);
    return {};
}

juce::String convertLegacyMultiOutInput (CableRecord& cable, const LegacyNotes& notes)
{
    const auto destination = notes.multiOutDestination.find (cable.to.moduleId);
    if (destination == notes.multiOutDestination.end())
        return {};

    // The older module had one pair, L and R, then LEVEL and PAN.
    constexpr int oldLevel = 2, oldInputs = 4;
    // A reference, so the cable itself is renumbered. Run this once per cable: a second run would
    // take the new number for an old one.
    auto& input = cable.to.port;
    if (input < 0 || input >= oldInputs)
        return "Invalid legacy Audio Multi Out input.";
    // For destination 3, old input 1 (R) becomes the left input of bus 3 plus 1, and old input 3
    // (PAN) becomes the input after the level CV.
    input = input < oldLevel ? multiOutModule::busLeft (destination->second) + input
                             : multiOutModule::levelCv + input - oldLevel;
    return {};
}

void growGroupsForOlderSizes (Patch& patch, const LegacyNotes& notes)
{
    constexpr float defaultHeader = 26.0f, tolerance = 0.01f;

    for (auto& group : patch.groups)
    {
        const auto content = group.getContentArea();
        // The small tolerance keeps members that touch the group's edge from failing the test
        // through float rounding.
        const auto widened = content.expanded (tolerance);
        auto covered = content;

        for (auto memberId : group.members)
        {
            const auto* module = findModuleById (patch, memberId);
            // A member id without a module is skipped and does not affect the size.
            if (module == nullptr)
                continue;

            const auto current = getModuleRectangle (*module);
            const auto scale = moduleScaleForKind (module->kind);

            // Panels whose header grew taller: the member fitted while its header was the default.
            const auto extraHeader =
                (float) (getModulePanelSize (module->kind).height - getModuleBodySize (module->kind).height)
                - defaultHeader;
            // The extra header is in unscaled panel units, so it is scaled before it is trimmed.
            // With a header of 40 and a scale of 2, (40 - 26) * 2 = 28 is taken off the bottom.
            if (! module->minimized && extraHeader > 0.0f
                && widened.contains (current.withTrimmedBottom (extraHeader * scale)))
                covered = covered.getUnion (current);

            const auto older = olderRectangle (*module, current, notes);
            // The group grows only if the member sticks out now but fitted at its older size. One
            // that already stuck out then leaves the group alone.
            if (older != current && ! widened.contains (current) && widened.contains (older))
                covered = covered.getUnion (current);
        }

        // Only the right and bottom edges move. The group's origin stays, and a group never
        // shrinks.
        group.width += std::max (0.0f, covered.getRight() - content.getRight());
        group.height += std::max (0.0f, covered.getBottom() - content.getBottom());
    }
}

juce::String convertMacroTargets (Patch& patch, const LegacyNotes& notes, int snapshotMorphMaxMs)
{
    // The older pads had a fourth shared output that no longer exists.
    constexpr int oldPadsOutput = 3;
    auto& cables = patch.cables;
    // Cables are matched by their source module, and only pads noted with the older outputs lose
    // theirs.
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [&] (const CableRecord& cable) {
                                      return noted (notes.padsWithVelocity, cable.from.moduleId)
                                             && cable.from.port == oldPadsOutput;
                                  }),
                  cables.end());

    for (auto& macro : patch.macros)
    {
        // Taken before targets are removed or converted, because the macro's stored value belongs
        // to the old set of targets. A macro left with one target by the removal does not count as
        // single here.
        const bool singleFullRange = macro.targets.size() == 1 && macro.targets.front().isFullRange();

        auto& targets = macro.targets;
        // Runs while indexes are still in the file's numbering. Targets whose module is not found
        // are kept here and skipped below.
        targets.erase (std::remove_if (targets.begin(), targets.end(),
                                       [&] (const MacroTarget& target)
                                       {
                                           const auto* module = findModuleById (patch, target.moduleId);
                                           return module != nullptr
                                                  && isObsoleteTarget (*module, target.parameterIndex, notes);
                                       }),
                       targets.end());
        if (targets.empty())
            macro.value = 0.0f;

        for (auto& target : targets)
        {
            const auto* module = findModuleById (patch, target.moduleId);
            if (module == nullptr)
                continue;
            // A refusal stops at once, with earlier macros already converted, so the patch is then
            // in a mixed state.
            auto error = convertTarget (macro, target, *module, notes, singleFullRange, snapshotMorphMaxMs);
            if (error.isNotEmpty())
                return error;
        }

        if (targets.size() != 1)
            continue;

        // A macro on a rate whose twin is driven now shows the twin's value.
        const auto& target = targets.front();
        const auto* module = findModuleById (patch, target.moduleId);
        if (module == nullptr || target.alternateParameterIndex (module->kind) < 0)
            continue;
        // The copy is used only to find which parameter is really driven; the target stays on its
        // stored index.
        const auto resolved = macroTargetsResolvedCopy (macro, target, *module);
        if (resolved.parameterIndex != target.parameterIndex && resolved.isFullRange())
            macro.value = normalisedCurrent (*module, resolved.parameterIndex);
    }
    return {};
}

void captureLegacySnapshot (const Patch& snapshotGraph, Patch& patch, SnapshotParameters& snapshot)
{
    for (auto& old : snapshotGraph.modules)
    {
        auto found = std::find_if (patch.modules.begin(), patch.modules.end(),
                                   [&] (const ModuleRecord& m) { return m.id == old.id; });
        // Id and kind must both match, as an id alone could belong to a different module by now. A
        // key on the old record must match as well, while a record without one is accepted on id
        // and kind.
        if (found == patch.modules.end() || found->kind != old.kind
            || (old.snapshotKey != SnapshotKey {} && old.snapshotKey != found->snapshotKey))
            continue;

        const auto& parameters = getModuleDescriptor (old)->parameters;
        // Snapshot switches are left out, so a snapshot holds no values for them.
        if (old.kind == kind::snapshotSwitch || parameters.empty())
            continue;

        // The key must exist before the map is accessed, or several modules without one would
        // share a single entry. It is written to the patch's module, so later lookups find the
        // same entry.
        if (found->snapshotKey == SnapshotKey {})
        {
            const juce::Uuid uuid;
            std::memcpy (found->snapshotKey.data(), uuid.getRawData(), found->snapshotKey.size());
        }

        auto& stored = snapshot.moduleParameters[found->snapshotKey];
        // Stops at the shorter of the two lists. `emplace` keeps a value already stored under the
        // same parameter id.
        for (size_t i = 0; i < parameters.size() && i < old.values.size(); ++i)
            stored.emplace (parameters[i].id, old.values[i]);
    }
}

juce::String convertLegacySnapshotFormants (const Patch& patch, SnapshotParameters& snapshot)
{
    for (auto& module : patch.modules)
    {
        if (module.kind != kind::pitchShifter)
            continue;
        const auto found = snapshot.moduleParameters.find (module.snapshotKey);
        if (found == snapshot.moduleParameters.end())
            continue;

        auto& parameters = found->second;
        const auto formants = parameters.find ("formants");
        if (formants == parameters.end())
            continue;
        if (! isIn (formants->second, 0.0, 1.0))
            return "Invalid legacy snapshot formant mode.";

        // The mode is worked out before the erase, which makes `formants` invalid. If the snapshot
        // already holds a "formantMode", `emplace` leaves that one in place.
        const auto mode = formants->second > 0.5f ? 2.0f : 1.0f;
        parameters.erase (formants);
        parameters.emplace ("formantMode", mode);
    }
    return {};
}
} // namespace nodewharf
