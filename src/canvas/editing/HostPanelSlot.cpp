/*
 * Holds one panel at a time and replaces it as a whole: both open methods build a panel and hand
 * it to showHostPanel, which notes the module id and instance token it belongs to. The library
 * reuses a held browser while those two still match. A choice made there arrives later through the
 * callback from choiceFor, which checks canvas and module again before it writes to the document.
 */
#include "canvas/editing/HostPanelSlot.h"

#include "catalogue/Kind.h"
#include "document/RecordHelpers.h"
#include "hosting/HostedPlugin.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/HostParameters.h"

namespace nodewharf
{
namespace
{
const juce::String browserName = "hostPluginBrowser";
} // namespace

HostPanelSlot::HostPanelSlot (juce::Component& c, PatchDocument& d, std::function<void()> refresh)
    : canvas (c)
    , document (d)
    , refreshCanvas (std::move (refresh))
{
}

// Defined here because the header only forward-declares HostPanel, and deleting the panel needs
// the complete type.
HostPanelSlot::~HostPanelSlot() = default;

void HostPanelSlot::openLibrary (const ModuleRecord& module)
{
    // The name tells a browser from a parameter table held for the same module, and the token
    // tells the module from another one using the same id.
    if (panel != nullptr && panel->getName() == browserName && panelModuleId == module.id
        && panelToken == module.instanceToken)
    {
        panel->setVisible (true);
        panel->toFront (true);
        panel->grabKeyboardFocus();
        return;
    }
    BrowserOptions options;
    options.autoScan = true;
    options.persist = true;
    showHostPanel (std::make_unique<HostBrowser> (choiceFor (module.id, module.instanceToken), options),
                   module);
}

void HostPanelSlot::openParameters (const ModuleRecord& module, int labelStyle)
{
    showHostPanel (std::make_unique<HostParameters> (document, module.id, module.hostedPlugin, labelStyle),
                   module);
}

void HostPanelSlot::showHostPanel (std::unique_ptr<HostPanel> next, const ModuleRecord& module)
{
    // The previous panel is deleted by this assignment, before the new one is added.
    panel = std::move (next);
    panelModuleId = module.id;
    panelToken = module.instanceToken;
    if (panel == nullptr)
        return;
    juce::Component* over = canvas.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (over == nullptr)
        over = &canvas;
    over->addAndMakeVisible (*panel);
    panel->setBounds (over->getLocalBounds());
    panel->toFront (true);
    panel->grabKeyboardFocus();
}

std::function<void (const juce::PluginDescription&)> HostPanelSlot::choiceFor (int32_t moduleId,
                                                                               uint64_t instanceToken)
{
    // Tested before anything reached through `this`, so the slot must live as long as the canvas.
    juce::Component::SafePointer<juce::Component> alive (&canvas);
    return [this, alive, moduleId, instanceToken] (const juce::PluginDescription& description)
    {
        if (alive == nullptr)
            return;
        const auto state = document.copyState();
        const auto* module = findModuleById (state.patch, moduleId);
        if (module == nullptr || module->kind != kind::host || module->instanceToken != instanceToken)
            return;
        document.setHostedPlugin (moduleId, std::make_shared<HostedPlugin> (description), instanceToken);
        if (refreshCanvas)
            refreshCanvas();
    };
}
} // namespace nodewharf
