/*
 * Turns external module states and hosted plug-ins into XML child elements and reads them back.
 * The writers append to an element the caller passes in, and the readers look for the same tags
 * and attributes. Reading is all or nothing: the external reader fills a fresh state child by
 * child, validates the whole and returns null on a refusal, while the hosted reader gathers into
 * locals and changes the ModuleRecord after the last check has passed.
 */
#include "document/ExternalModuleXml.h"

#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "document/PatchValidation.h"
#include "document/PatchXmlText.h"
#include "hosting/HostedPlugin.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr int maxExternalPorts = 8;
constexpr size_t maxExternalValues = 80;
constexpr size_t maxStateBlockBytes = 1024 * 1024;
// The Base64 length of a 1 MiB block.
constexpr int maxStateBlockText = 1398104;
constexpr int maxHostedIdLength = 1024;

// A signal other than audio or control is written as "event", which signalFromWord reads back as
// Signal::gate, so the two functions must be changed together.
const char* signalWord (int32_t signal)
{
    // clang-format off
    switch (signal)
    {
        case Signal::audio:   return "audio";
        case Signal::control: return "control";
        default:              return "event";
    }
    // clang-format on
}

// Matching is exact, so a missing attribute, which arrives as an empty string, or a word such as
// "Audio" gives nullopt and the port is refused.
std::optional<int32_t> signalFromWord (const juce::String& word)
{
    if (word == "audio")
        return Signal::audio;
    if (word == "control")
        return Signal::control;
    if (word == "event")
        return Signal::gate;
    return std::nullopt;
}

bool hasChildElement (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            return true;
    return false;
}

// Adds up the lengths of the text nodes at any depth without joining them, so that an oversized
// text can be refused before getAllSubText builds it.
size_t subTextLength (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return (size_t) element.getText().length();

    size_t length = 0;
    for (auto* child : element.getChildIterator())
        length += subTextLength (*child);
    return length;
}

// Gives nullopt for text that does not survive a round trip. "QR==" and "QQ==" both decode to the
// single byte 'A', but 'A' encodes as "QQ==", so "QR==" is refused.
std::optional<juce::MemoryBlock> decodeStateBlock (const juce::String& text)
{
    // Long text is refused before any decoding. Text of exactly 1398104 characters can still hold
    // 349526 * 3 = 1048578 bytes, two over the limit, so the decoded size is tested as well.
    if (text.length() > maxStateBlockText)
        return std::nullopt;

    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, text) || decoded.getDataSize() > maxStateBlockBytes)
        return std::nullopt;

    // Only the canonical text is accepted, so that writing the block again gives the same file.
    if (juce::Base64::toBase64 (decoded.getData(), decoded.getDataSize()) != text)
        return std::nullopt;
    return decoded.getMemoryBlock();
}

// Takes one child into the state. False refuses the whole element, also for an unknown tag; the
// state may be partly filled by then, and readExternalModule drops it.
bool readExternalChild (const juce::XmlElement& child, ExternalModuleState& state, bool& stateSeen)
{
    if (child.hasTagName ("INPUT") || child.hasTagName ("OUTPUT"))
    {
        auto& ports = child.hasTagName ("INPUT") ? state.descriptor.inputs : state.descriptor.outputs;
        const auto signal = signalFromWord (child.getStringAttribute ("signal"));
        // Inputs and outputs are counted apart: eight of each pass, and a ninth of either is
        // refused.
        if ((int) ports.size() >= maxExternalPorts || ! signal)
            return false;

        PortSpec port;
        port.id = child.getStringAttribute ("id");
        port.name = child.getStringAttribute ("name");
        port.signal = *signal;
        ports.push_back (port);
        return true;
    }

    if (child.hasTagName ("PARAM"))
    {
        const auto value = parseWholeNumber (child.getStringAttribute ("value").trim());
        if (! value || ! std::isfinite ((float) *value) || state.parameterValues.size() >= maxExternalValues)
            return false;

        // A double just above the float maximum can round to a finite float and pass the test
        // above, so it is clamped into float range before it is stored.
        constexpr auto largest = std::numeric_limits<float>::max();
        const auto stored = (float) juce::jlimit (-(double) largest, (double) largest, *value);
        // emplace does not overwrite, so a second PARAM with the same id answers false and refuses
        // the element.
        return state.parameterValues.emplace (child.getStringAttribute ("id"), stored).second;
    }

    if (child.hasTagName ("STATE"))
    {
        // getAllSubText would also gather text from nested elements, so a STATE that contains any
        // element is refused, as is a second STATE.
        if (stateSeen || hasChildElement (child))
            return false;
        stateSeen = true;

        // Trimming comes before decoding because the comparison with the canonical text would fail
        // on surrounding white space.
        const auto block = decodeStateBlock (child.getAllSubText().trim());
        if (! block)
            return false;
        state.stateBlock = *block;
        return true;
    }

    return false;
}
} // namespace

void writeExternalPorts (juce::XmlElement& element, const juce::String& tag,
                         const std::vector<PortSpec>& ports)
{
    for (auto& port : ports)
    {
        auto* child = element.createNewChildElement (tag);
        child->setAttribute ("id", port.id);
        child->setAttribute ("name", port.name);
        child->setAttribute ("signal", signalWord (port.signal));
    }
}

void writeExternalModule (juce::XmlElement& moduleElement, const ExternalModuleState& state)
{
    auto* element = moduleElement.createNewChildElement ("EXTERNAL");
    element->setAttribute ("provider", state.provider);
    element->setAttribute ("version", state.version);
    element->setAttribute ("name", state.descriptor.name);
    writeExternalPorts (*element, "INPUT", state.descriptor.inputs);
    writeExternalPorts (*element, "OUTPUT", state.descriptor.outputs);

    for (auto& [id, value] : state.parameterValues)
    {
        auto* param = element->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        setRealAttribute (*param, "value", value);
    }

    // An empty block gets no STATE child, and a missing STATE leaves the state block untouched on
    // reading.
    if (state.stateBlock.getSize() > 0)
        element->createNewChildElement ("STATE")->addTextElement (
            juce::Base64::toBase64 (state.stateBlock.getData(), state.stateBlock.getSize()));
}

std::shared_ptr<ExternalModuleState> readExternalModule (const juce::String& typeId,
                                                         const juce::XmlElement& element)
{
    auto state = std::make_shared<ExternalModuleState>();
    // The ports read below are appended to this descriptor's lists, so any port it already holds
    // counts towards the limit.
    state->descriptor = getExternalModuleDescriptor();
    state->provider = element.getStringAttribute ("provider");
    state->typeId = typeId;
    state->version = element.getStringAttribute ("version");
    state->descriptor.id = typeId;
    state->descriptor.name = element.getStringAttribute ("name");

    // Lives outside the loop so that a second STATE is noticed across calls.
    bool stateSeen = false;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement() && ! readExternalChild (*child, *state, stateSeen))
            return nullptr;

    // The checks so far look at one child at a time; this one judges the finished state, with its
    // type id, name and ports together.
    return validateExternalModuleState (*state) ? state : nullptr;
}

void writeHostedPluginElement (juce::XmlElement& moduleElement, const ModuleRecord& module)
{
    if (module.hostedPlugin == nullptr)
        return;

    auto* element = moduleElement.createNewChildElement ("HOSTED_PLUGIN");
    // addChildElement takes ownership of the raw pointer, hence the release.
    element->addChildElement (module.hostedPlugin->getDescription().createXml().release());

    // Taken once, so the state text and the parameter values written below come from the same
    // call.
    const auto saved = module.hostedPlugin->getSavedState();
    element->createNewChildElement ("STATE")->addTextElement (saved.stateText);

    for (auto& [id, value] : saved.parameterValues)
    {
        auto* edit = element->createNewChildElement ("PARAM_EDIT");
        edit->setAttribute ("id", id);
        setRealAttribute (*edit, "value", value);
    }

    for (auto& [parameter, assignment] : module.hostCvAssignments)
    {
        auto* cv = element->createNewChildElement ("CV");
        cv->setAttribute ("parameter", parameter);
        // Inputs are stored from 0 but written from 1: stored input 0 becomes "1", and the reader
        // subtracts 1 again.
        cv->setAttribute ("input", assignment.input + 1);
        if (assignment.bipolar)
            cv->setAttribute ("bipolar", "1");
    }
}

juce::String readHostedPluginElement (const juce::XmlElement& element, ModuleRecord& module)
{
    juce::PluginDescription description;
    const auto* plugin = element.getChildByName ("PLUGIN");
    if (plugin == nullptr || ! description.loadFromXml (*plugin))
        return "Invalid hosted plugin description.";

    std::map<juce::String, float> edits;
    for (auto* edit : element.getChildWithTagNameIterator ("PARAM_EDIT"))
    {
        const auto id = edit->getStringAttribute ("id");
        const auto value = edit->getDoubleAttribute ("value", -1.0);
        // The default of -1 makes a missing value fail the range test. The test is negated as a
        // whole so that NaN, for which both comparisons are false, is refused too.
        if (id.isEmpty() || id.length() > maxHostedIdLength || ! (value >= 0.0 && value <= 1.0)
            || ! edits.emplace (id, (float) value).second)
            return "Invalid hosted parameter edit.";
    }

    juce::String stateText;
    // STATE is optional here: without it the plug-in is made with an empty state text.
    if (const auto* state = element.getChildByName ("STATE"))
    {
        // Bounded before the text is gathered into one string and handed to the plug-in.
        if (subTextLength (*state) > (size_t) maxHostedStateTextLength)
            return "The hosted plugin state is too large.";
        stateText = state->getAllSubText();
    }

    std::map<juce::String, HostCvAssignment> assignments;
    for (auto* cv : element.getChildWithTagNameIterator ("CV"))
    {
        const auto parameter = cv->getStringAttribute ("parameter");
        // A missing attribute reads as 0 and is refused below, since the file counts inputs from 1
        // to cvCount.
        const auto input = cv->getIntAttribute ("input");
        const HostCvAssignment assignment { input - 1, cv->getBoolAttribute ("bipolar") };
        if (parameter.isEmpty() || parameter.length() > maxHostedIdLength || input < 1
            || input > hostModule::cvCount || ! assignments.emplace (parameter, assignment).second)
            return "Invalid Host CV assignment.";
    }

    // Nothing before this point changes the module, so a refusal leaves its earlier plug-in and
    // assignments in place. Assignments are replaced, not merged: an element without CV children
    // clears them.
    module.hostedPlugin = std::make_shared<HostedPlugin> (description, stateText, edits);
    module.hostCvAssignments = std::move (assignments);
    return {};
}
} // namespace nodewharf
