/*
 * Reads and writes the XML for macros, their targets and value lists, the look of controls and the
 * performance elements. Writers and readers must stay mirrors of each other: many attributes are
 * left out at their default, so a default changed on one side alters what stored patches mean.
 * writeMacroElement and readMacroElement lead the macro part and hand targets, lists and
 * appearance to the helpers. Readers report failure by false, an empty optional or a message, and
 * fill the patch as they go, so a failed read can leave it partly changed.
 */
#include "document/MacroXml.h"

#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/ModuleXml.h"
#include "document/PatchXmlText.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"

#include <array>

namespace nodewharf
{
namespace
{
constexpr size_t maxTargetsPerMacro = 12288;
constexpr size_t maxValueEntries = 128;

// Advanced mixers: the file keeps the controls of the first four channels grouped by role, the levels, then
// the pans, then Master (both advanced mixers number them alike).
constexpr int fileChannels = 4;
// Indexed by module parameter, this gives the file's number. With four channels the levels become
// 0 to 3, the pans 4 to 7 and Master 8, wherever levelParam, panParam and master place them in the
// module.
constexpr std::array<int, quadMixerModule::paramCount (fileChannels)> quadMixerFileOrder = []
{
    using namespace quadMixerModule;
    std::array<int, paramCount (fileChannels)> file {};
    for (int j = 0; j < fileChannels; ++j)
    {
        file[(size_t) levelParam (j)] = j;
        file[(size_t) panParam (j)] = fileChannels + j;
    }
    file[(size_t) master] = 2 * fileChannels;
    return file;
}();

// toHexString leaves out leading zeros, but readColour insists on eight digits: 0x00ff8000 gives
// "ff8000" and is padded to "00ff8000".
juce::String colourText (uint32_t colour)
{
    return juce::String::toHexString ((int) colour).paddedLeft ('0', 8);
}

std::optional<uint32_t> readColour (const juce::XmlElement& element, juce::StringRef name)
{
    // An absent colour reads as 0, the value for which the writer leaves the attribute out.
    // Malformed text gives no result instead, so callers can tell the two apart.
    if (! element.hasAttribute (name))
        return 0u;
    const auto text = element.getStringAttribute (name);
    if (text.length() != 8 || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;
    return (uint32_t) text.getHexValue32();
}

// A style attribute: exactly one character of `allowed`, `fallback` when absent.
std::optional<int> readStyle (const juce::XmlElement& element, juce::StringRef name, const char* allowed,
                              const char* fallback)
{
    const auto text = element.getStringAttribute (name, fallback);
    if (text.length() != 1 || ! text.containsOnly (allowed))
        return std::nullopt;
    return text.getIntValue();
}

// `fallback` must equal the one readStyle uses for the same name, or a value left out here would
// come back changed.
void setStyle (juce::XmlElement& element, const juce::Identifier& name, int value, int fallback)
{
    if (value != fallback)
        element.setAttribute (name, value);
}

// Parses text such as "2:5,8:10" into two ranges. Empty text, an empty item or a trailing comma
// fails for want of a colon. On failure the ranges before the bad one stay in `ranges`.
bool readRanges (const juce::String& text, std::vector<MacroValueRange>& ranges)
{
    int start = 0;
    while (true)
    {
        const auto comma = text.indexOfChar (start, ',');
        const auto item = comma < 0 ? text.substring (start) : text.substring (start, comma);
        const auto colon = item.indexOfChar (':');
        if (colon < 0)
            return false;

        const auto beginText = item.substring (0, colon), endText = item.substring (colon + 1);
        if (! isShortDecimalInteger (beginText) || ! isShortDecimalInteger (endText))
            return false;

        const MacroValueRange range { beginText.getIntValue(), endText.getIntValue() };
        // Ranges ascend with a gap between them.
        if (range.begin >= range.end
            || (! ranges.empty()
                && (range.begin <= ranges.front().begin || range.begin <= ranges.back().end)))
            return false;
        ranges.push_back (range);

        if (comma < 0)
            return true;
        start = comma + 1;
    }
}
} // namespace

// In the CV mixer's block the parameters before amountParam (2) move up by two and the others down
// by two. Applying the swap twice gives the first index back, which lets macroTargetModuleIndex
// call this function for the opposite direction.
int macroTargetFileIndex (Kind kind, int parameterIndex)
{
    // The CV mixer's file keeps the amounts of A to D together, then Offset and Master.
    if (kind == kind::cvMixer && parameterIndex >= cvMixerModule::offset
        && parameterIndex <= cvMixerModule::amountParam (3))
        return parameterIndex < cvMixerModule::amountParam (2) ? parameterIndex + 2 : parameterIndex - 2;
    if ((kind == kind::quadMixer || kind == kind::stereoQuadMixer) && parameterIndex >= 0
        && parameterIndex < (int) quadMixerFileOrder.size())
        return quadMixerFileOrder[(size_t) parameterIndex];
    return parameterIndex;
}

int macroTargetModuleIndex (Kind kind, int fileIndex)
{
    if (kind == kind::cvMixer)
        return macroTargetFileIndex (kind, fileIndex);
    // The table is searched by its contents here, the inverse of the lookup in
    // macroTargetFileIndex; a file index not found in it is returned as it is.
    if (kind == kind::quadMixer || kind == kind::stereoQuadMixer)
        for (size_t i = 0; i < quadMixerFileOrder.size(); ++i)
            if (quadMixerFileOrder[i] == fileIndex)
                return (int) i;
    return fileIndex;
}

void writeMacroValueList (juce::XmlElement& element, const MacroValueList& list)
{
    if (! list.ranges.empty())
    {
        juce::StringArray items;
        for (auto& range : list.ranges)
            items.add (juce::String (range.begin) + ":" + juce::String (range.end));
        element.setAttribute ("values", items.joinIntoString (","));
    }

    for (auto& entry : list.entries)
    {
        auto* child = element.createNewChildElement (entry.selected ? "VALUE" : "UNSELECTED_VALUE");
        setRealAttribute (*child, "number", entry.value);
    }

    // A list in use with a selection needs no attribute, because the reader assumes that state.
    // One in use without a selection gets both: `valuesEnabled` 0 alone would read back as
    // `listOff`.
    const bool inUseButEmpty = list.mode == MacroValueList::listInUse && ! list.hasSelection();
    if (list.mode == MacroValueList::listOff || inUseButEmpty)
        element.setAttribute ("valuesEnabled", "0");
    if (inUseButEmpty)
        element.setAttribute ("emptyValueList", "1");
}

// Ranges and entries are added to what `list` already holds, so it has to arrive empty.
bool readMacroValueList (const juce::XmlElement& element, MacroValueList& list)
{
    if (element.hasAttribute ("values") && ! readRanges (element.getStringAttribute ("values"), list.ranges))
        return false;

    for (auto* child : element.getChildIterator())
    {
        const bool selected = child->hasTagName ("VALUE");
        // Other children, such as ALTERNATE_RATE_VALUES, are not part of this list and are passed
        // over.
        if (! selected && ! child->hasTagName ("UNSELECTED_VALUE"))
            continue;

        const auto number = parseFloatText (child->getStringAttribute ("number"));
        if (list.entries.size() >= maxValueEntries || ! number)
            return false;
        list.entries.push_back ({ *number, selected });
    }

    const bool anySelected = ! list.ranges.empty()
                             || std::any_of (list.entries.begin(), list.entries.end(),
                                             [] (auto& entry) { return entry.selected; });
    // The order matters: an empty list in use carries `valuesEnabled` 0 as well, and testing that
    // first would turn it off. With neither attribute, a selection means in use, entries without
    // one mean off, and an empty list keeps `noList`.
    if (element.getBoolAttribute ("emptyValueList"))
        list.mode = MacroValueList::listInUse;
    else if (element.getBoolAttribute ("valuesEnabled", anySelected))
        list.mode = MacroValueList::listInUse;
    else if (element.hasAttribute ("valuesEnabled") || ! list.isEmpty())
        list.mode = MacroValueList::listOff;
    return true;
}

void writeMacroTarget (const Patch& patch, juce::XmlElement& element, const MacroTarget& target)
{
    const auto* module = findModuleById (patch, target.moduleId);
    // For a module that can't be found the oscillator stands in: its parameters keep their numbers
    // and it gets no bipolar attribute.
    const auto k = module != nullptr ? module->kind : kind::oscillator;

    element.setAttribute ("module", target.moduleId);
    element.setAttribute ("parameter", macroTargetFileIndex (k, target.parameterIndex));
    if (target.inverted)
        element.setAttribute ("inverted", "1");
    if (k == kind::lfo && target.parameterIndex == lfoModule::depth && ! target.unipolarAmount)
        element.setAttribute ("bipolarAmount", "1");
    writeMacroValueList (element, target.values);
    // The second list gets an element of its own, so its VALUE children don't mix with those of
    // the first.
    if (target.alternateRateValues.mode != MacroValueList::noList)
    {
        auto* alternate = element.createNewChildElement ("ALTERNATE_RATE_VALUES");
        writeMacroValueList (*alternate, target.alternateRateValues);
    }
}

// Appends the target only once both lists have been read, so a failure leaves `targets` as it was.
bool readMacroTarget (const juce::XmlElement& element, std::vector<MacroTarget>& targets)
{
    MacroTarget target;
    target.moduleId = element.getIntAttribute ("module");
    // This is the file's number; macroTargetModuleIndex isn't applied here, since it needs the
    // module's kind, which isn't passed in.
    target.parameterIndex = element.getIntAttribute ("parameter");
    target.start = getRealAttribute (element, "start", 0.0);
    target.end = getRealAttribute (element, "end", 1.0);
    // Without the attribute the amount is unipolar, the opposite of the struct's default; the
    // writer sets it only for a bipolar LFO depth.
    target.unipolarAmount = ! element.getBoolAttribute ("bipolarAmount");
    target.inverted = element.getBoolAttribute ("inverted");
    // The file holds the range in sweep order. Start 0.8 and end 0.2 with `inverted` become 0.2
    // and 0.8, and effectiveStart gives 0.8 again. Without either attribute the swap yields 1 and
    // 0, so an inverted full-range target stays full range.
    if (target.inverted)
        std::swap (target.start, target.end);

    if (! readMacroValueList (element, target.values))
        return false;
    if (const auto* alternate = element.getChildByName ("ALTERNATE_RATE_VALUES"))
        if (! readMacroValueList (*alternate, target.alternateRateValues))
            return false;

    targets.push_back (std::move (target));
    return true;
}

// Settings are written only where they differ from the reader's defaults; note that `controlSize`
// defaults to 1, not 0.
void writePerformanceAppearance (juce::XmlElement& element, const PerformanceAppearance& appearance)
{
    if (appearance.uiColour != 0)
        element.setAttribute ("uiColour", colourText (appearance.uiColour));
    if (appearance.uiBackgroundColour != 0)
        element.setAttribute ("uiBackgroundColour", colourText (appearance.uiBackgroundColour));
    setStyle (element, "knobStyle", appearance.knobStyle, 0);
    setStyle (element, "controlLayout", appearance.controlLayout, 0);
    setStyle (element, "faderStyle", appearance.faderStyle, 0);
    setStyle (element, "controlSize", appearance.controlSize, 1);
    setStyle (element, "buttonStyle", appearance.buttonStyle, 0);
    setStyle (element, "boxStyle", appearance.boxStyle, 0);
    if (! appearance.showLabel)
        element.setAttribute ("showLabel", "0");
    if (! appearance.showValue)
        element.setAttribute ("showValue", "0");
}

bool readPerformanceAppearance (const juce::XmlElement& element, PerformanceAppearance& appearance)
{
    const auto colour = readColour (element, "uiColour");
    if (! colour)
        return false;
    const auto knobStyle = readStyle (element, "knobStyle", "01234", "0");
    if (! knobStyle)
        return false;
    const auto background = readColour (element, "uiBackgroundColour");
    if (! background)
        return false;
    appearance.uiColour = *colour;
    appearance.uiBackgroundColour = *background;
    appearance.knobStyle = *knobStyle;

    const auto layout = readStyle (element, "controlLayout", "0123", "0");
    if (! layout)
        return false;
    // Layout 3 was a fader layout; it is layout 1 with the second fader style.
    const bool oldFaderLayout = *layout == 3;
    appearance.controlLayout = oldFaderLayout ? 1 : *layout;

    // An explicit `faderStyle` wins; the style implied by layout 3 is only the fallback.
    const auto fader = readStyle (element, "faderStyle", "01", oldFaderLayout ? "1" : "0");
    const auto widgetLayout = readStyle (element, "widgetLayout", "012", "0");
    if (! fader || ! widgetLayout)
        return false;
    appearance.faderStyle = *fader;

    // `widgetLayout` isn't written by writePerformanceAppearance. It only supplies the size when
    // `controlSize` is absent: 0 gives size 1, while 1 and 2 give size 2.
    const auto size = readStyle (element, "controlSize", "012", *widgetLayout == 0 ? "1" : "2");
    const auto button = readStyle (element, "buttonStyle", "0123", "0");
    const auto box = readStyle (element, "boxStyle", "0123", "0");
    if (! size || ! button || ! box)
        return false;
    appearance.controlSize = *size;
    appearance.buttonStyle = *button;
    appearance.boxStyle = *box;
    appearance.showLabel = element.getBoolAttribute ("showLabel", true);
    appearance.showValue = element.getBoolAttribute ("showValue", true);
    return appearance.isValid();
}

void writeMacroElement (juce::XmlElement& graph, const Patch& patch, int slot)
{
    const auto& macro = patch.macros[(size_t) slot];
    auto& e = *graph.createNewChildElement ("MACRO");
    e.setAttribute ("index", slot);
    setRealAttribute (e, "value", macro.value);
    if (macro.name.isNotEmpty())
        e.setAttribute ("name", macro.name);
    // A negative controller number means none and is left out; the reader falls back to -1.
    if (patch.macroMidiCC[(size_t) slot] >= 0)
        e.setAttribute ("midiCC", patch.macroMidiCC[(size_t) slot]);

    // A lone full-range target is stored on the MACRO element itself, without start and end,
    // because the reader's defaults 0 and 1 restore it. In all other cases each target gets a
    // TARGET child with its range.
    if (macro.getSingleFullRangeTarget() != nullptr)
    {
        writeMacroTarget (patch, e, macro.targets.front());
    }
    else
    {
        for (auto& target : macro.targets)
        {
            auto* child = e.createNewChildElement ("TARGET");
            writeMacroTarget (patch, *child, target);
            // The file keeps the range in sweep order; an inverted target is exchanged back on reading.
            setRealAttribute (*child, "start", target.effectiveStart());
            setRealAttribute (*child, "end", target.effectiveEnd());
        }
    }

    writePerformanceAppearance (e, patch.macroAppearances[(size_t) slot]);
    const auto& position = patch.macroPerformancePositions[(size_t) slot];
    if (position.placed)
    {
        setRealAttribute (e, "performanceX", position.x);
        setRealAttribute (e, "performanceY", position.y);
    }
}

// Returns an empty string on success, else a message. `slotsRead` gathers the slots over repeated
// calls, so a second MACRO with the same index is refused.
juce::String readMacroElement (const juce::XmlElement& element, Patch& patch, std::set<int>& slotsRead)
{
    const auto slot = element.getIntAttribute ("index", -1);
    if (slot < 0 || slot >= macroSlotCount || ! slotsRead.insert (slot).second)
        return "Invalid macro slot.";

    auto& macro = patch.macros[(size_t) slot];
    const auto value = element.getDoubleAttribute ("value", 0.0);
    macro.value = (float) value;
    macro.name = sanitiseSingleLine (element.getStringAttribute ("name"));
    patch.macroMidiCC[(size_t) slot] = element.getIntAttribute ("midiCC", -1);
    // Tested as a double, before rounding could hide an excess: 1.00000001 would become 1 as a
    // float. NaN fails too.
    if (! (value >= 0.0 && value <= 1.0))
        return "Invalid macro value.";

    for (auto* target : element.getChildWithTagNameIterator ("TARGET"))
    {
        if (macro.targets.size() >= maxTargetsPerMacro)
            return "Too many macro targets.";
        if (! readMacroTarget (*target, macro.targets))
            return "Invalid selection of macro target values.";
    }

    // Target attributes on the MACRO element count only when there was no TARGET child; a module
    // of 0 or none means the macro has no target.
    if (macro.targets.empty() && element.getIntAttribute ("module") != 0)
        if (! readMacroTarget (element, macro.targets))
            return "Invalid selection of macro target values.";

    if (! readPerformanceAppearance (element, patch.macroAppearances[(size_t) slot]))
        return "Invalid control appearance.";

    const bool hasX = element.hasAttribute ("performanceX"), hasY = element.hasAttribute ("performanceY");
    if (hasX != hasY)
        return "Incomplete performance position.";
    if (hasX)
        patch.macroPerformancePositions[(size_t) slot] = { getRealAttribute (element, "performanceX", 0.0),
                                                           getRealAttribute (element, "performanceY", 0.0),
                                                           true };
    return {};
}

void writePerformanceElement (juce::XmlElement& graph, const PerformanceElement& element)
{
    auto& e = *graph.createNewChildElement ("UI_ELEMENT");
    e.setAttribute ("id", element.id);
    e.setAttribute ("type", performanceElementKindName (element.kind));
    setRealAttribute (e, "x", element.x);
    setRealAttribute (e, "y", element.y);
    setRealAttribute (e, "width", element.width);
    setRealAttribute (e, "height", element.height);
    writePerformanceAppearance (e, element.appearance);
    if (isLabelElementKind (element.kind))
        e.setAttribute ("text", element.text);
    // The three are written together as soon as one differs from its default of 0, -1 or -1.
    if (element.sourceModule != 0 || element.sourcePort != -1 || element.sourceRightPort != -1)
    {
        e.setAttribute ("sourceModule", element.sourceModule);
        e.setAttribute ("sourcePort", element.sourcePort);
        e.setAttribute ("sourceRightPort", element.sourceRightPort);
    }
}

juce::String readPerformanceElement (const juce::XmlElement& element, Patch& patch)
{
    const auto kind = parsePerformanceElementKind (element.getStringAttribute ("type"));
    if (! kind || (int) patch.performanceElements.size() >= maxPerformanceElements)
        return "Unsupported performance element.";

    PerformanceElement read;
    read.id = element.getIntAttribute ("id");
    read.kind = *kind;
    read.x = getRealAttribute (element, "x", 0.0);
    read.y = getRealAttribute (element, "y", 0.0);
    read.width = getRealAttribute (element, "width", 0.0);
    read.height = getRealAttribute (element, "height", 0.0);
    read.text = element.getStringAttribute ("text", "Label");
    // The element joins the patch before its sources and appearance are read, so it stays there
    // when those fail. The pointers below lead into it, so nothing else may be appended while they
    // are in use.
    auto& appended = patch.performanceElements.emplace_back (read);

    const std::pair<const char*, int32_t*> sources[] = { { "sourceModule", &appended.sourceModule },
                                                         { "sourcePort", &appended.sourcePort },
                                                         { "sourceRightPort", &appended.sourceRightPort } };
    for (auto& [name, field] : sources)
    {
        if (! element.hasAttribute (name))
            continue;
        const auto text = element.getStringAttribute (name);
        if (! isShortDecimalInteger (text))
            return "Invalid performance connection.";
        *field = text.getIntValue();
    }

    if (! readPerformanceAppearance (element, appended.appearance))
        return "Invalid element appearance.";
    return {};
}
} // namespace nodewharf
