/*
 * Calls a PatchCanvas's pointer handlers directly and collects its status texts and menus in
 * lists. A test loads a patch, gets screen points from at() or header(), passes them to press,
 * drag and release or to the gestures built from them, and reads the outcome from the document.
 * The document, the canvas and the events share clockMs, which stands still until a test changes
 * it, so timing depends on no real clock.
 */
#pragma once

#include "canvas/CableGeometry.h"
#include "canvas/PatchCanvas.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"

#include "../CanvasTestPatches.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
/** A canvas without a window on a document, at zoom 1 with no pan, with an injected clock, a record of its
    announcements and pointer events made through the event seam. */
class CanvasEditingRig : public ::testing::Test
{
protected:
    using Mods = juce::ModifierKeys;
    static constexpr int left = Mods::leftButtonModifier, right = Mods::rightButtonModifier,
                         middle = Mods::middleButtonModifier, shift = Mods::shiftModifier,
                         ctrl = Mods::ctrlModifier, alt = Mods::altModifier;

    CanvasEditingRig() { makeCanvas ({}); }

    /** A new canvas on the document, with `wavetableFolder` as its wavetable library. */
    void makeCanvas (const juce::File& wavetableFolder)
    {
        // Replaces an earlier canvas but keeps the document, the announcements and the recorded
        // menus. The callbacks belong to the canvas object, so they are set again on each new one.
        canvas =
            std::make_unique<PatchCanvas> (document, exchange, wavetableFolder, [this] { return clockMs; });
        canvas->setBounds (0, 0, 1600, 1000);
        canvas->onStatusText = [this] (const juce::String& text) { announced.add (text); };
        canvas->menuPresenter = [this] (juce::Point<float> point, juce::PopupMenu menu, int itemHeight) {
            shownMenus.push_back ({ point, std::move (menu), itemHeight });
        };
    }

    void load (Patch patch, float zoom = 1.0f)
    {
        DocumentState state;
        state.patch = std::move (patch);
        state.panX = state.panY = 0.0f;
        state.zoom = zoom;
        document.replaceState (state, true);
        // Lets the canvas take in the new state before a test asks it for positions.
        pumpMessages();
    }

    CanvasPointerEvent event (juce::Point<float> p, int flags, bool touch, int finger) const
    {
        CanvasPointerEvent e;
        e.position = p;
        e.mods = Mods (flags);
        e.isTouch = touch;
        e.sourceIndex = finger;
        e.timeMs = clockMs;
        return e;
    }
    void press (juce::Point<float> p, int flags = left, bool touch = false, int finger = 0)
    {
        // One point serves all fingers: the latest press sets it, whichever finger made it.
        pressPoint = p;
        canvas->handleMouseDown (event (p, flags, touch, finger));
    }
    void drag (juce::Point<float> p, int flags = left, bool touch = false, int finger = 0)
    {
        auto e = event (p, flags, touch, finger);
        // Measured from the press to the current point, so a pointer that returns to its start
        // counts as not dragged. After a press at (100, 100), the point (102, 100) is 2 away and
        // gives false, (103, 100) gives true.
        e.draggedSincePress = p.getDistanceFrom (pressPoint) > 2.0f;
        canvas->handleMouseDrag (e);
    }
    void release (juce::Point<float> p, int flags = left, bool touch = false, int finger = 0)
    {
        auto e = event (p, flags, touch, finger);
        e.draggedSincePress = p.getDistanceFrom (pressPoint) > 2.0f;
        canvas->handleMouseUp (e);
    }
    /** Press, drag in four steps and release. */
    void dragFromTo (juce::Point<float> from, juce::Point<float> to, int flags = left)
    {
        press (from, flags);
        // From (0, 0) to (80, 0) the drags go to 20, 40, 60 and 80, so the last one already stands
        // where the release follows.
        for (int step = 1; step <= 4; ++step)
            drag (from + (to - from) * ((float) step / 4.0f), flags);
        release (to, flags);
        pumpMessages();
    }
    // Press and release share a point, so the release reports no drag.
    void click (juce::Point<float> p, int flags = left)
    {
        press (p, flags);
        release (p, flags);
        pumpMessages();
    }

    // The id must exist. The record is returned by value because the pointer leads into a
    // temporary copy of the state, gone after this statement.
    ModuleRecord module (int32_t id) const { return *findModuleById (document.copyState().patch, id); }
    /** A socket's centre on screen. */
    juce::Point<float> at (SocketRef socket) const
    {
        return canvas->canvasToScreen (socketCanvasPosition (canvas->getState().patch, socket));
    }
    /** A point on a module's header, left of its buttons. */
    juce::Point<float> header (int32_t id) const
    {
        // The id must be in the canvas's patch. The offset is in canvas units and so scales with
        // the zoom: a module at (64, 64) gives (94, 84) before the conversion.
        const auto* m = findModuleById (canvas->getState().patch, id);
        return canvas->canvasToScreen ({ m->x + 30.0f, m->y + 20.0f });
    }
    std::vector<CableRecord> cables() const { return document.copyState().patch.cables; }
    bool saidLast (const juce::String& text) const
    {
        // Looks at the latest announcement alone, and is false when there was none.
        return ! announced.isEmpty() && announced[announced.size() - 1] == text;
    }

    double clockMs = 1000.0;
    PatchDocument document { [this] { return clockMs; } };
    EngineDisplayExchange exchange;
    // Declared after the document and the exchange it is built with, so that it is destroyed
    // before them.
    std::unique_ptr<PatchCanvas> canvas;
    juce::StringArray announced;
    juce::Point<float> pressPoint;
    /** The menus that presses opened, in order, in place of the screen. */
    struct ShownMenu
    {
        juce::Point<float> point;
        juce::PopupMenu menu;
        int itemHeight = 0;
    };
    std::vector<ShownMenu> shownMenus;
};
} // namespace nodewharf::test
