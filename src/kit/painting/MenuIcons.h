#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nodewharf::ui
{
/** Icon numbers of `makeIconPath`, named after what they stand for. */
enum Icon
{
    patchHelp = 0,
    minimize = 1,
    expand = 2,
    power = 3,
    cut = 4,
    copy = 5,
    paste = 6,
    filteredDownsampling = 7,
    voiceModeAuto = 8,
    voiceModeMono = 9,
    duplicate = 10,
    remove = 11,
    toFront = 12,
    toBack = 13,
    voiceModePoly = 14,
    group = 15,
    ungroup = 16,
    rename = 17,
    lock = 18,
    unlock = 19,
    midiLearn = 20,
    assignToMacro = 21,
    colourPalette = 22,
    knobStyle = 23,
    label = 24,
    valueBox = 25,
    controlSize = 26,
    connection = 27,
    times = 28,
    plus = 29,
    minus = 30,
    divide = 31,
    lessThan = 32,
    greaterThan = 33,
    andGate = 34,
    orGate = 35,
    xorGate = 36,
    notGate = 37,
    nandGate = 38,
    norGate = 39,
    xnorGate = 40,
    rearrange = 41,
    save = 42,
    iconCount = 43
};

/** A drawable path that fills the outline of its stroke in the graphics context's current colour, ignoring
    its own fill and stroke colours: a menu item's icon takes the item's text colour (normal, highlighted or
    disabled), a button's icon the colour the button sets. Its bounds are its stroke's. */
class MenuDrawable : public juce::DrawablePath
{
public:
    MenuDrawable() = default;
    MenuDrawable (const MenuDrawable&) = default;

    void paint (juce::Graphics&) override;
    std::unique_ptr<juce::Drawable> createCopy() const override;
};

/** Message thread. Icon `icon` on its 16 x 16 grid, stroked 1.4 wide with curved joints and rounded ends;
    an empty drawable for a number outside 0 .. `iconCount` - 1. */
std::unique_ptr<MenuDrawable> makeIconPath (int icon);

/** Message thread. Adds an item with `text`, the icon as its image, `action`, and the enabled and ticked
    flags (item id -1, as JUCE gives a text-only item). */
void addIconMenuItem (juce::PopupMenu& menu, const juce::String& text, int icon, std::function<void()> action,
                      bool enabled = true, bool ticked = false);
} // namespace nodewharf::ui
