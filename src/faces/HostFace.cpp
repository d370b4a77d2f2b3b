/*
 * Draws the Host module's body, footer captions and latency line, and builds the text of that
 * line. Wording and painting are separate steps: formatHostLatencyStatus turns the compensation
 * status into text and a warning flag, and paintHostLatencyLine places and colours that result.
 * The painters take their size from getModuleSize and measure the footer up from the bottom edge,
 * so the offsets from the height in one painter must stay in step with those in the others.
 */
#include "faces/HostFace.h"

#include "catalogue/ValueTexts.h"
#include "document/ModuleGeometry.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "faces/model/FaceValues.h"
#include "faces/model/SocketLayout.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "hosting/HostedPlugin.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour text = ui::palette::brightText;
const juce::Colour muted = ui::palette::dimText;
const juce::Colour dark = ui::palette::sidePanelBackground;
const juce::Colour warningColour = ui::palette::accent;
constexpr float margin = 16.0f, panelTop = 47.0f;
constexpr int statusLines = 3;
constexpr float captionHeight = 13.3f, minimumCaptionScale = 0.75f;
// Socket indexes, both ends included, that the parameter caption spans. The plug-in's extra inputs
// lie on either side of this range.
constexpr int firstParameterInput = 6, lastParameterInput = 13;

namespace compensationState
{
// Values of CompensationStatus::state. They must match what the engine stores there; a value not
// listed adds nothing to the latency line.
constexpr int32_t updating = 1, feedbackLoop = 2, delayLimit = 3, memoryLimit = 4;
}

const juce::String& separator()
{
    // Built once on first use, even if several threads arrive together, which
    // formatHostLatencyStatus relies on as it may run on any thread.
    static const juce::String separatorText =
        juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + juce::String (" ");
    return separatorText;
}

juce::String milliseconds (double samples, double sampleRate)
{
    // A sample rate of zero or less gives 0 instead of a division by zero. 480 samples at 48000 Hz
    // give 10.
    return ui::formatCompactNumber (sampleRate > 0.0 ? samples * 1000.0 / sampleRate : 0.0) + " ms";
}

bool isInFeedbackList (const CompensationStatus& status, int32_t id)
{
    // Searches the whole array with no count of filled entries, so the caller first rules out ids
    // of 0 or below.
    return std::find (std::begin (status.feedbackModuleIds), std::end (status.feedbackModuleIds), id)
           != std::end (status.feedbackModuleIds);
}
} // namespace

bool hostOffersExtraInputs (const ModuleRecord& module)
{
    // A plug-in with more than a stereo pair of inputs offers its side-chain channels.
    return module.hostedPlugin != nullptr && module.hostedPlugin->getDescription().numInputChannels > 2;
}

HostLatencyStatus formatHostLatencyStatus (const ModuleRecord& module, const CompensationStatus& status,
                                           double sampleRate, bool compensationOn)
{
    const auto& sep = separator();
    HostLatencyStatus result;
    result.text = "Latency" + sep + "Rack " + milliseconds (status.latency, sampleRate);
    if (const auto* plugin = module.hostedPlugin.get())
    {
        // Bypass takes precedence over the Host's own latency. An instance that is not yet
        // published counts as 0 and adds no text. Otherwise the buffer is added to the plug-in's
        // figure: 64 + 512 samples at 48000 Hz read as 12 ms.
        if (module.bypassed)
            result.text << sep << "Host bypassed";
        else if (const int latency =
                     plugin->isInstancePublished() ? plugin->getLatencySamples() + module.hostBufferSize : 0;
                 latency > 0)
            result.text << sep << "Host " << milliseconds (latency, sampleRate);
    }
    // Returns before the switch, so no compensation state is reported while compensation is off.
    if (! compensationOn)
    {
        result.text << sep << "Compensation off";
        result.warning = true;
        return result;
    }
    switch (status.state)
    {
        // The one listed state that adds text without raising the warning.
        case compensationState::updating:
            result.text << sep << "Updating";
            break;
        case compensationState::feedbackLoop:
        {
            // A bypassed Host reports the loop as elsewhere even when its id is in the list.
            const bool here = module.id > 0 && ! module.bypassed && isInFeedbackList (status, module.id);
            result.text << sep << (here ? "Feedback here" : "Feedback elsewhere");
            result.warning = true;
            break;
        }
        case compensationState::delayLimit:
            result.text << sep << "Delay limit";
            result.warning = true;
            break;
        case compensationState::memoryLimit:
            result.text << sep << "Memory limit";
            result.warning = true;
            break;
        default:
            break;
    }
    return result;
}

void paintHostLatencyLine (juce::Graphics& g, const ModuleRecord& module, const HostLatencyStatus& status)
{
    const auto size = getModuleSize (module);
    // Ends at h - 79, one unit above the separator that paintHostSocketPanel draws.
    const Rect line (margin, size.height - 109.0f, size.width - 2.0f * margin, 30.0f);
    if (! g.clipRegionIntersects (line.getSmallestIntegerContainer()))
        return;
    ui::drawFittedLabel (g, status.text, line, 10.0f, status.warning ? warningColour : text,
                         juce::Justification::centred, juce::Font::bold);
}

void paintHostSocketPanel (juce::Graphics& g, const ModuleRecord& module, int labelStyle)
{
    const auto size = getModuleSize (module);
    const float w = size.width, h = size.height;
    // The cast selects the overload that takes alpha as 0 to 255; 0x38 is 56, about 22% opaque.
    g.setColour (text.withAlpha ((juce::uint8) 0x38));
    g.drawLine (margin, h - 78.0f, w - margin, h - 78.0f, 1.0f);

    // Width of one socket column, which stops growing at 48 once the module is 832 wide. A width
    // of 640 gives 36.
    const float pitch = std::min ((w - 64.0f) / 16.0f, 48.0f);
    // The caption below is one pitch wider than this count: 4 pitches, or 6 with the extra inputs.
    const float inputColumns = hostOffersExtraInputs (module) ? 5.0f : 3.0f;
    g.setColour (muted);
    g.setFont (torvel::makeEmbeddedFont (captionHeight, juce::Font::bold));
    g.drawFittedText ("INPUTS",
                      Rect (margin, h - 74.65f, (inputColumns + 1.0f) * pitch, captionHeight).toNearestInt(),
                      juce::Justification::centred, 1, minimumCaptionScale);
    g.drawFittedText (
        "OUTPUTS", Rect (w - margin - 2.0f * pitch, h - 74.65f, 2.0f * pitch, captionHeight).toNearestInt(),
        juce::Justification::centred, 1, minimumCaptionScale);

    const auto first = getHostSocketBounds (module, firstParameterInput, false);
    const auto last = getHostSocketBounds (module, lastParameterInput, false);
    // If the last socket has no place, the caption keeps to the first one.
    const auto span = last.isEmpty() ? first : first.getUnion (last);
    g.setFont (torvel::makeEmbeddedFont (9.5f, juce::Font::bold));
    // The parameter does not hide the labelStyle scope here, because a name before :: is looked up
    // only among namespaces and types.
    g.drawText (labelStyle != labelStyle::descriptive ? "PARAMETER MODULATION" : "PARAMETERS CV",
                span.withHeight (12.0f), juce::Justification::centred, true);
}

void paintHostFace (juce::Graphics& g, const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    const float w = size.width, h = size.height;
    g.setColour (dark);
    g.fillRoundedRectangle (Rect (margin, panelTop, w - 2.0f * margin, h - 197.0f), 6.0f);

    const auto* plugin = module.hostedPlugin.get();
    Rect status;
    g.setColour (text);
    g.setFont (torvel::makeEmbeddedFont (16.0f, juce::Font::bold));
    if (plugin != nullptr)
    {
        g.drawText (plugin->getDescription().name, Rect (margin, panelTop, w - 2.0f * margin, 32.0f),
                    juce::Justification::centred, true);
        // Starts below the name row and ends 10 units above the panel's bottom. The clamps keep a
        // small module from producing a negative size.
        status = { 26.0f, 85.0f, std::max (w - 52.0f, 0.0f),
                   std::max (std::max (h - 217.0f, 0.0f) - 28.0f, 0.0f) };
    }
    else
    {
        // Centres the two rows, 30 + 22 = 52 units, in a panel of h - 197, hence h - 249. With h =
        // 400 the rows run from 122.5 to 174.5, around the panel's centre at 148.5.
        const float t = (h - 249.0f) / 2.0f + panelTop;
        g.drawText ("Load an external plugin", Rect (margin, t, w - 2.0f * margin, 30.0f),
                    juce::Justification::centred, true);
        status = { 26.0f, t + 30.0f, std::max (w - 52.0f, 0.0f), 22.0f };
    }
    g.setColour (muted);
    g.setFont (torvel::makeEmbeddedFont (14.0f, juce::Font::plain));
    g.drawFittedText (plugin != nullptr ? plugin->getStatusText()
                                        : "Instruments and effects | AU / VST2 / VST3",
                      status.toNearestInt(), juce::Justification::centred, statusLines);
}
} // namespace nodewharf
