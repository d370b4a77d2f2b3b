#pragma once

#include "document/PatchDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nodewharf
{
class HostPanel;

/** The one Host module panel a canvas owns at a time, shown over the editor that holds the canvas, and the
    library's choice, which attaches a new hosted plug-in to the module it was opened for. Message thread. */
class HostPanelSlot
{
public:
    /** `refreshCanvas` retakes the canvas's copy of the document after a plug-in was attached. */
    HostPanelSlot (juce::Component& canvas, PatchDocument& document, std::function<void()> refreshCanvas);
    ~HostPanelSlot();

    /** Shows the plug-in library for `module`: the browser already held for this module id and instance
        token again, else a new one in place of the held panel. */
    void openLibrary (const ModuleRecord& module);
    /** Shows a new parameter table of `module`'s plug-in in place of the held panel, its CV inputs named in
        `labelStyle`. */
    void openParameters (const ModuleRecord& module, int labelStyle);
    /** Deletes the held panel and shows `panel` as a child filling the nearest editor above the canvas (the
        canvas itself without one), in front and with the keyboard focus. */
    void showHostPanel (std::unique_ptr<HostPanel> panel, const ModuleRecord& module);

    /** What choosing `description` in a library opened for this module id and token does: while the canvas
        exists and the module still has that token, attaches a new plug-in of it as one undo step. */
    std::function<void (const juce::PluginDescription&)> choiceFor (int32_t moduleId, uint64_t instanceToken);

    HostPanel* getPanel() const noexcept { return panel.get(); }

private:
    juce::Component& canvas;
    PatchDocument& document;
    std::function<void()> refreshCanvas;
    std::unique_ptr<HostPanel> panel;
    int32_t panelModuleId = 0;
    uint64_t panelToken = 0;
};
} // namespace nodewharf
