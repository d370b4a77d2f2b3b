/*
 * Computes the slot, jack centre and caption of each socket on a panel. A module record is reduced
 * to a SocketLayout, from which come the panel size, then the input and output areas, then one
 * port's slot in its area; centre and caption derive from that slot. Three kinds bypass this path
 * and place their sockets straight from the record. Layouts that depend only on kind, minimised
 * state, side and port are kept in two shared memos, so a layout that comes to read anything else
 * must be excluded in readsOnlyKind.
 */
#include "faces/model/SocketLayout.h"

#include "catalogue/CountedDescriptors.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/RectangleMemo.h"

#include <algorithm>
#include <array>
#include <limits>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;
using namespace kind;

namespace
{
// With a rise of 74 and a height of 56 the row ends 18 above the panel's bottom edge.
constexpr float rowHeight = 56.0f;
constexpr float rowRise = 74.0f;    // the row's top above the panel's bottom edge
constexpr float jackDrop = 31.0f;   // the jack's centre below the row's top
constexpr float sideGap = 28.0f;    // between the input and the output area
constexpr float singleArea = 80.0f; // the area of a side with one socket
constexpr float widestSlot = 48.0f;

// Slots set aside from the shared width, with the widths they take.
struct Reserved
{
    int inputs = 0, outputs = 0;
    float inputWidth = 0.0f, outputWidth = 0.0f;
};

// These widths are taken from the room before the rest is shared. specialInputSlot and
// specialOutputSlot hand out the same widths again, so a change here must be made there too: the
// 102 of the Euclidean are its slots of 52 and 50.
Reserved reservedSlots (Kind k)
{
    switch (k)
    {
        case euclidean:
            return { 2, 0, 102.0f, 0.0f };
        case patternBuilder:
            return { 1, 0, 54.0f, 0.0f };
        case wakeFilter:
            return { 1, 0, 48.0f, 0.0f };
        case complexOscillator:
            return { 0, 1, 0.0f, 56.0f };
        default:
            return {};
    }
}

float sideMargin (Kind k)
{
    return isTestEquipmentKind (k) ? 32.0f : 16.0f;
}

const ModuleDescriptor& layoutDescriptor (const SocketLayout& l)
{
    // Gate Buttons has a descriptor per button count; the other kinds are looked up with channel
    // count and submix flag, which decide how many ports there are. Both results are dereferenced
    // directly, so the layout must hold a kind and count that the catalogue knows.
    if (l.kind == gateButtons)
        return *getGateButtonsDescriptor (l.buttonCount);
    return *findModuleDescriptor (l.kind, l.channelCount, l.submix);
}

float gateButtonsPanelWidth (int buttons)
{
    // The same width as getPanelSizeForCount gives: 176 for one button, 232 for two. Change both
    // together.
    return std::max (176.0f, 100.0f * (float) buttons + 32.0f);
}

bool isSocketMixer (Kind k)
{
    return isMixerKind (k) || k == cvMixer;
}

SocketRow mixerRow (const SocketLayout& l, float y)
{
    const auto channels = std::max (l.channelCount, 2);
    // Submixes take 96 from the input area and give it to the outputs, as the panel width does not
    // depend on the flag here.
    const auto f = (float) (channels * mixerChannelWidth (l.kind)) - (l.submix ? 96.0f : 0.0f);
    const auto panel = (float) mixerPanelWidth (l.kind, channels);
    // The inputs end at 16 + f; the outputs start 28 further on, the usual side gap, and end 16
    // before the panel's right edge.
    return { { 16.0f, y, f, rowHeight }, { f + 44.0f, y, panel - f - 60.0f, rowHeight } };
}

SocketRow generalRow (const SocketLayout& l, float y)
{
    const auto& d = layoutDescriptor (l);
    const auto i = (int) d.inputs.size(), o = (int) d.outputs.size();
    const auto w = getSocketPanelWidth (l);
    const auto m = sideMargin (l.kind);
    const auto usable = w - 2.0f * m;
    const auto reserved = reservedSlots (l.kind);
    const auto bothSides = i > 0 && o > 0;

    // A side with a single socket gets a fixed 80 and takes no part in the sharing.
    const int singles = (i == 1 ? 1 : 0) + (o == 1 ? 1 : 0);
    const int shared = (i > 1 ? i : 0) + (o > 1 ? o : 0) - reserved.inputs - reserved.outputs;
    // The room left after margins, gap, single areas and reserved widths is split evenly, up to 48
    // a slot. A panel 256 wide with margins of 16, four inputs and one output has 224 - 28 - 80 =
    // 116, so 29 for each input: inputs from 16 to 132, the output from 160 to 240.
    const auto slot = std::min ((usable - (bothSides ? sideGap : 0.0f) - singleArea * (float) singles
                                 - reserved.inputWidth - reserved.outputWidth)
                                    / (float) std::max (shared, 1),
                                widestSlot);

    SocketRow row;
    // The outputs come first because two of the input cases below widen up to the left edge of the
    // output area.
    if (o > 0)
    {
        auto b = std::max ((float) (o - reserved.outputs) * slot + reserved.outputWidth, singleArea);
        if (l.kind == mpeControls)
            b = usable;
        row.outputs = { w - m - b, y, b, rowHeight };
    }
    if (i > 0)
    {
        auto width = std::max ((float) (i - reserved.inputs) * slot + reserved.inputWidth, singleArea);
        if (l.kind == stepSequencer)
            width = 54.0f * (float) i;
        row.inputs = { m, y, width, rowHeight };

        // Widens the inputs to 70 each, or less where the gap before the outputs would be lost.
        if (l.kind == pitchShifter)
            row.inputs.setWidth (std::min (row.outputs.getX() - sideGap - m, 70.0f * (float) i));
        else if (l.kind == parametricEq)
            row.inputs.setWidth (
                row.inputs.getWidth()
                + std::min (96.0f, std::max (row.outputs.getX() - sideGap - row.inputs.getRight(), 0.0f)));
    }
    return row;
}

// A slot table by port; a port past the table keeps its own slot.
template <size_t N>
int slotFromTable (int port, const std::array<int, N>& table)
{
    // A negative port would index outside the table; computeSocketBoundsInRow rejects those
    // beforehand.
    return port < (int) N ? table[(size_t) port] : port;
}

int inputSlot (const SocketLayout& l, int k, int count)
{
    // A slot function supplied by the kind's face takes precedence over the cases below.
    if (const auto slot = faceOf (l.kind).inputSlot)
        return slot (k);
    switch (l.kind)
    {
        case pitchShifter:
            return slotFromTable (k, std::array<int, 6> { 0, 1, 2, 5, 4, 3 });
        case echo:
            return slotFromTable (k, std::array<int, 8> { 0, 2, 1, 3, 4, 7, 6, 5 });
        case filter:
        case krohnHite3550:
            return slotFromTable (k, std::array<int, 4> { 0, 2, 3, 1 });
        case vca:
            return slotFromTable (k, std::array<int, 3> { 0, 2, 1 });
        case combResonator:
        case ironFilter:
            // The last port moves to slot 1, the first stays and the others shift right by one:
            // five ports take slots 0, 2, 3, 4, 1.
            return k == count - 1 ? 1 : k == 0 ? 0 : k + 1;
        case wakeFilter:
            return k == wakeFilterModule::right ? 1 : k == wakeFilterModule::left ? 0 : k + 1;
        case multiOut:
        {
            using namespace multiOutModule;
            // The level input comes first, the ports before it shift right by one, and a port
            // after it goes to the last slot.
            return k < levelCv ? k + 1 : k == levelCv ? 0 : count - 1;
        }
        case sequentialSwitch:
        {
            using namespace sequentialSwitchModule;
            // The ports from clock to select move to the end of the row, from slot count - 3 on.
            // The ports after them step back by three to fill the places left, so the signal
            // inputs stay side by side however many there are.
            if (k < clock)
                return k;
            if (k <= select)
                return count - 3 + (k - clock);
            return k - 3;
        }
        default:
            return k;
    }
}

int tableOutputSlot (Kind kind, int k)
{
    switch (kind)
    {
        case lfo:
        case advancedLfo:
            return slotFromTable (k, std::array<int, 3> { 2, 0, 1 });
        case combResonator:
        case ironFilter:
            return slotFromTable (k, std::array<int, 4> { 0, 2, 1, 3 });
        case wakeFilter:
            // Interleaves two groups of three: ports 0 to 5 take slots 0, 2, 4, 1, 3, 5.
            return 2 * k - 5 * (k / 3);
        case patternBuilder:
            return k == patternBuilderModule::cv ? 1 : 0;
        default:
            return k;
    }
}

int outputSlot (const ModuleDescriptor& d, Kind kind, int k)
{
    bool audio = false, other = false;
    for (const auto& port : d.outputs)
        (port.signal == Signal::audio ? audio : other) = true;
    // With one sort of signal only, the order comes from the table by kind; mixed outputs never
    // reach that table.
    if (! (audio && other))
        return tableOutputSlot (kind, k);

    // Mixed outputs: control and gate outputs first, then the audio outputs, each in port order.
    const auto isAudio = d.outputs[(size_t) k].signal == Signal::audio;
    // The slot is the number of ports that go before this one. For the outputs audio, gate, audio
    // the slots are 1, 0, 2.
    int slot = 0;
    for (int p = 0; p < (int) d.outputs.size(); ++p)
    {
        const auto audioPort = d.outputs[(size_t) p].signal == Signal::audio;
        if (isAudio ? (! audioPort || p < k) : (! audioPort && p < k))
            ++slot;
    }
    return slot;
}

Rect equalSlice (const Rect& a, int slot, int count)
{
    const auto w = a.getWidth() / (float) std::max (count, 1);
    return { a.getX() + (float) slot * w, a.getY(), w, a.getHeight() };
}

// Finds port k by walking the channels in display order, since port numbers need not follow it.
// Only the vertical place comes from the area; x is counted from the panel's left edge.
Rect mixerInput (const SocketLayout& l, const Rect& a, int k)
{
    const auto width = (float) mixerChannelWidth (l.kind);
    for (int c = 0; c < std::max (l.channelCount, 2); ++c)
    {
        const auto layout = mixerControlLayout (l.kind, c, mixerGroupedChannels);
        int listed = 0;
        for (auto socket : { layout.input, layout.rightInput, layout.levelCv, layout.panCv })
        {
            // A negative index marks a socket the channel lacks. It is skipped without being
            // counted, so the next one closes up and leaves no hole.
            if (socket < 0)
                continue;
            if (socket == k)
                return { 20.0f + (float) c * width + 44.0f * (float) listed, a.getY(), 44.0f, rowHeight };
            ++listed;
        }
    }
    return {};
}

Rect specialInputSlot (const SocketLayout& l, const Rect& a, int slot, int count, int k)
{
    switch (l.kind)
    {
        case euclidean:
        {
            // Slots 2 and 4 (the random and rotate inputs) keep their own widths.
            const auto b = (a.getWidth() - 102.0f) / (float) (count - 2);
            // The slots differ in width, so x is the sum of the widths before this one.
            auto x = a.getX();
            for (int s = 0; s < slot; ++s)
                x += s == 2 ? 52.0f : s == 4 ? 50.0f : b;
            return { x, a.getY(), slot == 2 ? 52.0f : slot == 4 ? 50.0f : b, a.getHeight() };
        }
        case wakeFilter:
        {
            const auto b = (a.getWidth() - 48.0f) / (float) (count - 1);
            // Slots after the wide one at 2 are pushed right by the amount it exceeds an ordinary
            // slot.
            const auto x = a.getX() + (float) slot * b + (slot > 2 ? 48.0f - b : 0.0f);
            return { x, a.getY(), slot == 2 ? 48.0f : b, a.getHeight() };
        }
        case parametricEq:
        {
            // What the slots leave of the area is divided into four gaps. Ports 0 and 1 form the
            // first group and each following three ports another: port 5 is in group 2 and has two
            // gaps to its left.
            const auto e = std::min (a.getWidth() / (float) count, widestSlot);
            const auto gap = (a.getWidth() - (float) count * e) / 4.0f;
            const auto group = k < 2 ? 0 : (k - 2) / 3 + 1;
            return { a.getX() + (float) k * e + gap * (float) group, a.getY(), e, a.getHeight() };
        }
        case patternBuilder:
        {
            // The start k * b makes no allowance for the wider random slot, so this holds only
            // while the random input is the last one.
            const auto b = (a.getWidth() - 54.0f) / (float) (count - 1);
            return { a.getX() + (float) k * b, a.getY(), k == patternBuilderModule::random ? 54.0f : b,
                     a.getHeight() };
        }
        default:
            return equalSlice (a, slot, count);
    }
}

Rect specialOutputSlot (Kind kind, const Rect& a, int slot, int count)
{
    switch (kind)
    {
        case combResonator:
        {
            // The first two outputs take a sixth of the width each, the other two a third each.
            const auto sixth = a.getWidth() / 6.0f;
            constexpr std::array<float, 4> starts { 0.0f, 1.0f, 2.0f, 4.0f };
            return { a.getX() + starts[(size_t) slot] * sixth, a.getY(), sixth * (slot < 2 ? 1.0f : 2.0f),
                     a.getHeight() };
        }
        case complexOscillator:
        {
            if (slot == 0)
                return { a.getX(), a.getY(), 56.0f, a.getHeight() };
            // Slot 0 keeps the 56 set aside in reservedSlots; the others share the rest evenly.
            const auto b = (a.getWidth() - 56.0f) / (float) (count - 1);
            return { a.getX() + 56.0f + (float) (slot - 1) * b, a.getY(), b, a.getHeight() };
        }
        case bouncePad:
        {
            // Slot 2 is twice as wide as slots 0 and 1, so three slots fill the four quarters.
            const auto quarter = a.getWidth() / 4.0f;
            return { a.getX() + (float) slot * quarter, a.getY(), quarter * (slot == 2 ? 2.0f : 1.0f),
                     a.getHeight() };
        }
        default:
            return equalSlice (a, slot, count);
    }
}

Rect midiInOutput (const SocketLayout& l, int k)
{
    using namespace midiInModule;
    const auto h = getSocketPanelHeight (l);
    // The ports from pressure to modulation form the lower row in slots of 48; the others stand 72
    // higher in slots of 60, with the trigger moved to slot 3.
    if (k >= pressure && k <= modulation)
        return { 16.0f + 48.0f * (float) (k - pressure), h - rowRise, 48.0f, rowHeight };
    const auto slot = k == trigger ? 3 : k;
    return { 16.0f + 60.0f * (float) slot, h - 146.0f, 60.0f, rowHeight };
}

Rect padsOutput (const SocketLayout& l, const Rect& a, int k)
{
    using namespace padsLayout;
    // The ports before the pad notes form a top row of their own, in slots of 72; starting 108
    // left of the middle centres three of them.
    if (k < firstPadNote)
        return { a.getCentreX() - 108.0f + 72.0f * (float) k, a.getY(), 72.0f, rowHeight };
    const auto pads = padCountForKind (l.kind);
    const auto j = k - firstPadNote;
    const auto width = a.getWidth() / (float) pads;
    const auto h = getSocketPanelHeight (l);
    // Below it stand two rows with one column per pad: the first set of pad ports in the upper
    // row, the next in the lower. With four pads, j = 5 is column 1 of the lower row.
    return { a.getX() + (float) (j % pads) * width, j < pads ? h - 146.0f : h - rowRise, width, rowHeight };
}

bool hasTwoRowLayout (Kind k)
{
    return k == midi || isPadsKind (k);
}

// The sockets of the kinds that place them with a function of their own.
Rect ownSocketBounds (const ModuleRecord& module, int port, bool isOutput)
{
    // The kinds listed here and in hasOwnSockets must match: a kind named only there would get
    // empty rectangles.
    switch (module.kind)
    {
        case snapshotSwitch:
            return isOutput ? Rect() : getSnapshotSwitchSocketBounds (module, port);
        case externalModule:
            return getExternalSocketBounds (module, port, isOutput);
        case host:
            return getHostSocketBounds (module, port, isOutput);
        default:
            return {};
    }
}

// Switches rather than lists: these are asked for every socket of every frame.
bool hasOwnSockets (Kind k)
{
    switch (k)
    {
        case snapshotSwitch:
        case externalModule:
        case host:
            return true;
        default:
            return false;
    }
}

bool laysOutAcrossCurrentSize (Kind k)
{
    if (faceOf (k).socketsAcrossSize)
        return true;
    switch (k)
    {
        case visualizer:
        case host:
            return true;
        default:
            return false;
    }
}

// Sockets of the layouts that read only the kind and the minimised flag, by kind, flag, side and port.
constexpr size_t memoPorts = 64;
// The four stands for the two minimised states times the two sides. Static storage starts zeroed,
// so no entry counts as ready before its first computation.
RectangleMemo<(size_t) (kind::last + 1) * 4 * memoPorts> socketMemo, centreMemo;

bool readsOnlyKind (const SocketLayout& l)
{
    // An explicit size varies from module to module, and the kinds listed below change with their
    // channel or button count. If such a kind were missing here, the first module asked would fix
    // the sockets of the others of its kind.
    if (l.width > 0.0f || l.height > 0.0f)
        return false;
    switch (l.kind)
    {
        case mixer:
        case quadMixer:
        case stereoMixer:
        case stereoQuadMixer:
        case cvMixer:
        case passiveMixer:
        case sequentialSwitch:
        case gateButtons:
            return false;
        default:
            return true;
    }
}

size_t memoKey (const SocketLayout& l, int port, bool isOutput)
{
    if (! readsOnlyKind (l) || port < 0 || port >= (int) memoPorts)
        return std::numeric_limits<size_t>::max();
    // Each combination of kind, minimised flag and side owns a block of 64 ports. Kind value 3,
    // not minimised, output 5 gives (3 * 2 * 2 + 1) * 64 + 5 = 837.
    return (((size_t) l.kind * 2 + (l.minimised ? 1 : 0)) * 2 + (isOutput ? 1 : 0)) * memoPorts
           + (size_t) port;
}
} // namespace

float getSocketPanelWidth (const SocketLayout& l)
{
    // A size carried by the layout comes first; without one the width follows from the count or
    // from the catalogue. The formulas for counted kinds repeat those of getPanelSizeForCount and
    // must change with them.
    if (l.width > 0.0f)
        return l.width;
    if (isSocketMixer (l.kind))
        return (float) mixerPanelWidth (l.kind, std::max (l.channelCount, 2));
    switch (l.kind)
    {
        case sequentialSwitch:
            return 48.0f
                       * (float) std::clamp (l.channelCount, sequentialSwitchModule::minInputs,
                                             sequentialSwitchModule::maxInputs)
                   + 320.0f;
        case passiveMixer:
            return 48.0f
                       * (float) std::clamp (l.channelCount, passiveMixerModule::minInputs,
                                             passiveMixerModule::maxInputs)
                   + 176.0f;
        case gateButtons:
            return gateButtonsPanelWidth (l.buttonCount);
        default:
            return (float) getModulePanelSize (l.kind).width;
    }
}

float getSocketPanelHeight (const SocketLayout& l)
{
    // An explicit height also overrides the minimised one.
    if (l.height > 0.0f)
        return l.height;
    return l.minimised ? (float) minimizedPanelHeight (l.kind) : (float) getModulePanelSize (l.kind).height;
}

// Copies from the record just what the layout depends on, so the functions that take a
// SocketLayout need no record.
SocketLayout getSocketLayout (const ModuleRecord& module)
{
    SocketLayout l;
    l.kind = module.kind;
    l.minimised = module.minimized;
    l.channelCount = module.getInputCount();
    l.submix = module.submixes;
    l.buttonCount = module.buttons;
    // The freely sized modules, and the Host whose size follows its plug-in's editor, lay out their band
    // across their current size.
    if (laysOutAcrossCurrentSize (module.kind))
    {
        const auto size = getModuleSize (module);
        l.width = size.width;
        l.height = size.height;
    }
    return l;
}

SocketRow getSocketRowBounds (const SocketLayout& l)
{
    const auto w = getSocketPanelWidth (l);
    const auto h = getSocketPanelHeight (l);
    // Measured from the bottom edge, so the row moves with the panel's height, minimised or not.
    const auto y = h - rowRise;

    if (isSocketMixer (l.kind))
        return mixerRow (l, y);
    switch (l.kind)
    {
        case passiveMixer:
            // The output area starts 64 after the inputs end and keeps its width of 80. Its count
            // is limited to 2..16.
            return { { 16.0f, y, 48.0f * (float) l.channelCount, rowHeight },
                     { 48.0f * (float) std::clamp (l.channelCount, 2, 16) + 80.0f, y, 80.0f, rowHeight } };
        case gateButtons:
            return { {}, { 16.0f, y, gateButtonsPanelWidth (l.buttonCount) - 32.0f, rowHeight } };
        case midi:
            // Covers both rows of outputs, from 146 to 18 above the bottom edge; midiInOutput
            // places the slots itself. The pads area below spans three rows in the same way.
            return { {}, { 16.0f, h - 146.0f, 240.0f, 128.0f } };
        case pads:
        case pads4:
        case pads8:
            return { {}, { 16.0f, h - 214.0f, w - 32.0f, 196.0f } };
        case bouncePad:
        {
            // Two areas of 96 with at least 8 between them: below a panel width of 232 the margins
            // shrink instead of the gap, to 8 at a width of 216.
            const auto m = std::min ((w - 200.0f) / 2.0f, 16.0f);
            return { { m, y, 96.0f, rowHeight }, { w - m - 96.0f, y, 96.0f, rowHeight } };
        }
        default:
            return generalRow (l, y);
    }
}

namespace
{
Rect computeSocketBoundsInRow (const SocketLayout& l, int k, bool isOutput)
{
    const auto& d = layoutDescriptor (l);
    const auto count = (int) (isOutput ? d.outputs.size() : d.inputs.size());
    // An unknown port gives an empty rectangle. The slot functions called below rely on this range
    // check.
    if (k < 0 || k >= count)
        return {};

    // The audio mixers place their sockets as without the submix adjustment of their areas.
    auto unadjusted = l;
    // Clears the flag for the audio mixers only; the CV mixer keeps its narrower inputs. The
    // descriptor above was read with the true flag, so count still includes the submix outputs.
    unadjusted.submix = unadjusted.submix && ! isMixerKind (l.kind);
    const auto row = getSocketRowBounds (unadjusted);
    const auto a = isOutput ? row.outputs : row.inputs;
    const auto h = getSocketPanelHeight (l);

    switch (l.kind)
    {
        case cvMixer:
        {
            if (! isOutput)
                return equalSlice (a, k, std::max (l.channelCount, 2));
            // SUM and INV change places.
            return equalSlice (a, k < 2 ? 1 - k : k, 2 * (l.submix ? 1 : 0) + 2);
        }
        case mixer:
        case quadMixer:
        case stereoMixer:
        case stereoQuadMixer:
            return isOutput ? equalSlice (a, k, count) : mixerInput (l, a, k);
        case passiveMixer:
            // The output fills its whole area; the inputs keep 48 each whatever the area's width.
            return isOutput ? a : Rect (a.getX() + 48.0f * (float) k, a.getY(), 48.0f, a.getHeight());
        case gateButtons:
        {
            // Centres the columns of 100: a single button starts at (176 - 100) / 2 = 38, two
            // start at 16.
            const auto b = (float) l.buttonCount;
            return { (gateButtonsPanelWidth (l.buttonCount) - 100.0f * b) / 2.0f + 100.0f * (float) k,
                     h - rowRise, 100.0f, rowHeight };
        }
        case midi:
            return midiInOutput (l, k);
        case pads:
        case pads4:
        case pads8:
            return padsOutput (l, a, k);
        default:
            break;
    }

    if (isOutput)
        return specialOutputSlot (l.kind, a, outputSlot (d, l.kind, k), count);
    // Both the slot and the port are passed on, because some kinds place their inputs by port
    // number rather than by slot.
    return specialInputSlot (l, a, inputSlot (l, k, count), count, k);
}
} // namespace

Rect getSocketBoundsInRow (const SocketLayout& l, int port, bool isOutput)
{
    // The computation runs only on a miss or for a layout that is not kept. It must depend on
    // nothing but the layout, port and side, as several threads may fill the same entry.
    return socketMemo.get (memoKey (l, port, isOutput),
                           [&] { return computeSocketBoundsInRow (l, port, isOutput); });
}

Point getSocketCentre (const SocketLayout& l, int port, bool isOutput)
{
    // The centre is stored as the position of a rectangle without size, so that the same memo type
    // can hold it.
    const auto centre = centreMemo.get (memoKey (l, port, isOutput),
                                        [&]
                                        {
                                            const auto slot = getSocketBoundsInRow (l, port, isOutput);
                                            // Kinds with several rows measure from the slot's own
                                            // top. For the others 43 is the rise of 74 less the
                                            // drop of 31, which puts the jack at the same place in
                                            // the row.
                                            const auto y = hasTwoRowLayout (l.kind)
                                                               ? slot.getY() + jackDrop
                                                               : getSocketPanelHeight (l) - 43.0f;
                                            return Rect (slot.getCentreX(), y, 0.0f, 0.0f);
                                        });
    return centre.getPosition();
}

Point getSocketPosition (const ModuleRecord& module, int port, bool isOutput)
{
    if (hasOwnSockets (module.kind))
    {
        const auto r = ownSocketBounds (module, port, isOutput);
        return { r.getCentreX(), r.getY() + jackDrop };
    }
    return getSocketCentre (getSocketLayout (module), port, isOutput);
}

Rect getSnapshotSwitchSocketBounds (const ModuleRecord& module, int port)
{
    using namespace snapshotSwitchModule;
    if (port < 0 || port >= inputCount)
        return {};

    // The panel's height without its added trigger rows.
    const auto saved = juce::countNumberOfBits ((juce::uint64) module.snapshotSlotMask);
    // Six triggers fill a row and at least one row is counted: 13 saved slots make three rows.
    // Taking off the added rows gives the height from which the first row is placed, so further
    // rows grow downwards.
    const auto rows = std::max ((saved + 5) / 6, 1);
    const auto base = getModuleSize (module).height - 52.0f * (float) (rows - 1);
    if (port == select)
        return { 354.0f, base - rowRise, 62.0f, rowHeight };

    // The select input sits among the trigger ports without a slot of its own, so the ports after
    // it are one ahead of their slot.
    const auto slot = port < select ? port : port - 1;
    // Keeps only the mask bits below this slot; their number is the trigger's place among the
    // saved ones. With slots 1, 2 and 4 saved, slot 4 has rank 2 and stands third, so unsaved
    // slots leave no holes.
    const auto below = module.snapshotSlotMask & ((uint64_t (1) << slot) - 1);
    const auto rank = juce::countNumberOfBits ((juce::uint64) below);
    // Six triggers to a row, rows one row pitch apart and as high, so that two rows do not overlap; the jack
    // and the caption keep their places in the slot.
    constexpr float triggerWidth = 55.333332f, triggerRowPitch = 52.0f;
    return { (float) (rank % 6) * triggerWidth + 16.0f, (float) (rank / 6) * triggerRowPitch + base - rowRise,
             triggerWidth, triggerRowPitch };
}

Rect getExternalSocketBounds (const ModuleRecord& module, int port, bool isOutput)
{
    // A module without its external description uses the general descriptor, so it still has a
    // port count.
    const auto& d = module.external != nullptr ? module.external->descriptor : getExternalModuleDescriptor();
    const auto count = (int) (isOutput ? d.outputs.size() : d.inputs.size());
    if (port < 0 || port >= count)
        return {};
    const auto size = getModuleSize (module);
    // Inputs run from the left margin, outputs end at the right one: with two outputs on a panel
    // 400 wide they start at 288 and 336.
    const auto x = isOutput ? size.width - 16.0f - 48.0f * (float) count + 48.0f * (float) port
                            : 16.0f + 48.0f * (float) port;
    return { x, size.height - rowRise, 48.0f, rowHeight };
}

Rect getHostSocketBounds (const ModuleRecord& module, int port, bool isOutput)
{
    using namespace hostModule;
    if (port < 0 || port >= (isOutput ? outputCount : inputCount))
        return {};

    const auto size = getModuleSize (module);
    const auto w = size.width;
    // Slots shrink with the panel and reach their full 48 at a width of 832.
    const auto d = std::min ((w - 64.0f) / 16.0f, widestSlot);
    const auto y = size.height - rowRise;
    // The outputs are placed back from the right edge, with room for two slots before the margin
    // of 16.
    if (isOutput)
        return { (float) port * d + w - 16.0f - 2.0f * d, y, d, rowHeight };
    if (port < firstCv)
        return { (float) port * d + 16.0f, y, d, rowHeight };

    // The CV inputs are centred between all six fixed inputs and the outputs, whether or not the plug-in has
    // a side chain: centred after only the first four, they would lie on the side-chain inputs of a narrow
    // panel.
    const auto firstCvX = ((float) firstCv * d + 16.0f + (w - 16.0f - 2.0f * d) - (float) cvCount * d) / 2.0f;
    return { (float) (port - firstCv) * d + firstCvX, y, d, rowHeight };
}

Rect getSocketLabelBounds (const ModuleRecord& module, int port, bool isOutput)
{
    if (hasOwnSockets (module.kind))
    {
        // Captions start 46 below the slot's top, just as in the general case, where the jack's
        // drop of 31 and the 15 below it add up to the same.
        const auto r = ownSocketBounds (module, port, isOutput);
        if (module.kind == snapshotSwitch)
            return { r.getX() + 1.0f, r.getY() + 46.0f, r.getWidth() - 2.0f, 14.0f };
        if (module.kind == externalModule)
            return { r.getX() + 2.0f, r.getY() + 46.0f, r.getWidth() - 4.0f, 14.0f };
        return { r.getX(), r.getY() + 46.0f, r.getWidth(), 14.0f };
    }

    const auto layout = getSocketLayout (module);
    const auto slot = getSocketBoundsInRow (layout, port, isOutput);
    const auto centre = getSocketCentre (layout, port, isOutput);
    // The caption is a little narrower than its slot so that neighbours do not touch, and is
    // centred on the jack.
    const auto width = slot.getWidth() - (module.kind == combResonator && isOutput ? 8.0f : 4.0f);
    return { centre.x - width / 2.0f, centre.y + 15.0f, width, 14.0f };
}
} // namespace nodewharf
