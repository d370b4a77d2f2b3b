/*
 * Picks the picture for a module's kind and draws it at the corner of a given box. A constant
 * table pairs each kind with a painter and the coordinate frame that painter expects; a search
 * through it yields a line, or the plain icon's line when nothing matches. drawTileIcon then
 * either passes the box's corner to the painter or moves the graphics context there first. The
 * context's state is saved beforehand, so the caller gets its transform and colour back unchanged.
 */
#include "browser/IconPainters.h"
#include "browser/ModuleIcons.h"

#include <algorithm>
#include <iterator>

namespace nodewharf::ui
{
namespace
{
/** How a painter places its picture: in its own 36-unit frame from the box's corner, or at the tile's
    coordinates, which it offsets itself. */
enum class IconFrame
{
    // drawTileIcon translates the context before the call and leaves the site at (0, 0).
    own,
    // drawTileIcon leaves the transform alone and passes the box's corner in the site.
    tile
};

// One line of the table. Its members are filled by position, so a new member or a changed order
// affects every line below.
struct KindIcon
{
    // Compared for equality only. The order of the lines matters to the reader, not to the lookup,
    // as long as no kind appears twice.
    Kind kind;
    // Has to agree with how `paint` draws. A painter that ignores the site's corner but is marked
    // `tile` gets no translation, so its picture lands at the context's origin instead of in the
    // box.
    IconFrame frame;
    // A plain function pointer with no captured state, which lets the whole table be constexpr. It
    // is called without a null check, so every line must name a painter.
    IconPainter paint;
};

// Short names that keep the table's columns narrow; drawTileIcon compares against `tile` too.
constexpr auto own = IconFrame::own;
constexpr auto tile = IconFrame::tile;

// One line per kind, in type-code order; a kind without a picture of its own shows the plain icon.
// clang-format off
constexpr KindIcon kindIcons[] = {
    { kind::midi,               own,  icons::midiIcon },
    { kind::oscillator,         tile, icons::oscillatorIcon },
    { kind::filter,             own,  icons::filterIcon },
    { kind::vca,                own,  icons::vcaIcon },
    { kind::adsr,               tile, icons::adsrIcon },
    { kind::lfo,                tile, icons::oscillatorIcon },
    { kind::noise,              tile, icons::noiseIcon },
    { kind::mixer,              own,  icons::mixerIcon },
    { kind::echo,               tile, icons::echoIcon },
    { kind::output,             own,  icons::outputIcon },
    { kind::stepSequencer,      tile, icons::stepSequencerIcon },
    { kind::euclidean,          tile, icons::euclideanIcon },
    { kind::samplePlayer,       own,  icons::samplePlayerIcon },
    { kind::quadPeakFilter,     own,  icons::quadPeakFilterIcon },
    { kind::combResonator,      own,  icons::combResonatorIcon },
    { kind::tapEcho,            own,  icons::tapEchoIcon },
    { kind::waveshaper,         own,  icons::waveshaperIcon },
    { kind::phaser,             own,  icons::phaserIcon },
    { kind::random,             own,  icons::randomIcon },
    { kind::advancedLfo,        tile, icons::advancedLfoIcon },
    { kind::decimator,          own,  icons::decimatorIcon },
    { kind::diffuser,           own,  icons::diffuserIcon },
    { kind::ringModulator,      own,  icons::ringModulatorIcon },
    { kind::envelopeFollower,   own,  icons::envelopeFollowerIcon },
    { kind::slopePair,          own,  icons::slopePairIcon },
    { kind::ironFilter,         own,  icons::ironFilterIcon },
    { kind::quadMixer,          own,  icons::quadMixerIcon },
    { kind::cvMixer,            own,  icons::cvMixerIcon },
    { kind::xyMixer,            own,  icons::xyMixerIcon },
    { kind::trioAg203,          own,  icons::trioAg203Icon },
    { kind::bk2107,             own,  icons::bk2107Icon },
    { kind::krohnHite3550,      own,  icons::krohnHite3550Icon },
    { kind::vintageScope,       own,  icons::vintageScopeIcon },
    { kind::ahd,                tile, icons::ahdIcon },
    { kind::simpleOscillator,   tile, icons::simpleOscillatorIcon },
    { kind::bk1405,             own,  icons::bk1405Icon },
    { kind::bk1024,             own,  icons::bk2107Icon },
    { kind::hp3581a,            own,  icons::bk1405Icon },
    { kind::slew,               own,  icons::slewIcon },
    { kind::par124a,            own,  icons::bk1405Icon },
    { kind::visualizer,         own,  icons::visualizerIcon },
    { kind::resonator,          own,  icons::resonatorIcon },
    { kind::flanger,            own,  icons::flangerIcon },
    { kind::springReverb,       own,  icons::springReverbIcon },
    { kind::arpeggiator,        own,  icons::arpeggiatorIcon },
    { kind::kick,               own,  icons::kickIcon },
    { kind::snare,              own,  icons::snareIcon },
    { kind::tinware,            own,  icons::tinwareIcon },
    { kind::quantizer,          own,  icons::quantizerIcon },
    { kind::clockUtility,       own,  icons::clockUtilityIcon },
    { kind::logicComparator,    own,  icons::logicComparatorIcon },
    { kind::sampleHold,         own,  icons::sampleHoldIcon },
    { kind::sequentialSwitch,   own,  icons::sequentialSwitchIcon },
    { kind::midiRange,          own,  icons::midiRangeIcon },
    { kind::randomNotes,        own,  icons::randomNotesIcon },
    { kind::midiTranspose,      own,  icons::midiTransposeIcon },
    { kind::pinSequencer4030,   own,  icons::pinSequencer4030Icon },
    { kind::geigerCounter,      own,  icons::geigerCounterIcon },
    { kind::pads,               own,  icons::padsIcon },
    { kind::stereoMixer,        own,  icons::mixerIcon },
    { kind::stereoQuadMixer,    own,  icons::stereoQuadMixerIcon },
    { kind::audioInput,         own,  icons::plainIcon },
    { kind::sidechainInput,     own,  icons::sidechainInputIcon },
    { kind::clapper,            own,  icons::clapperIcon },
    { kind::host,               tile, icons::hostIcon },
    { kind::diode,              own,  icons::diodeIcon },
    { kind::bbdEcho,            own,  icons::delayTapsIcon },
    { kind::chorus,             own,  icons::chorusIcon },
    { kind::pads4,              own,  icons::pads4Icon },
    { kind::pads8,              own,  icons::pads8Icon },
    { kind::roomReverb,         own,  icons::roomReverbIcon },
    { kind::gateButtons,        own,  icons::gateButtonsIcon },
    { kind::granularOscillator, own,  icons::granularOscillatorIcon },
    { kind::wavetableOscillator,own,  icons::wavetableOscillatorIcon },
    { kind::text,               own,  icons::textIcon },
    { kind::multiOut,           own,  icons::outputIcon },
    { kind::feedbackDelay,      own,  icons::feedbackDelayIcon },
    { kind::signalMath,         own,  icons::signalMathIcon },
    { kind::rectifier,          own,  icons::rectifierIcon },
    { kind::midiOut,            own,  icons::midiOutIcon },
    { kind::frequencyShifter,   own,  icons::frequencyShifterIcon },
    { kind::pitchShifter,       own,  icons::pitchShifterIcon },
    { kind::ladderFilter,       own,  icons::ladderFilterIcon },
    { kind::pitchRelay,         own,  icons::pitchRelayIcon },
    { kind::complexOscillator,  own,  icons::complexOscillatorIcon },
    { kind::wakeFilter,         own,  icons::wakeFilterIcon },
    { kind::wavetableFilter,    own,  icons::wavetableOscillatorIcon },
    { kind::passiveMixer,       own,  icons::mixerIcon },
    { kind::mpeControls,        own,  icons::midiIcon },
    { kind::externalModule,     own,  icons::plainIcon },
    { kind::digitalDelay,       own,  icons::delayTapsIcon },
    { kind::allPassFilter,      own,  icons::allPassFilterIcon },
    { kind::graphicEq,          own,  icons::graphicEqIcon },
    { kind::tilt,               own,  icons::tiltIcon },
    { kind::motion,             own,  icons::motionIcon },
    { kind::bouncePad,          own,  icons::bouncePadIcon },
    { kind::limiter,            own,  icons::limiterIcon },
    { kind::granularFx,         own,  icons::granularOscillatorIcon },
    { kind::imager,             own,  icons::imagerIcon },
    { kind::parametricEq,       own,  icons::graphicEqIcon },
    { kind::brevo,              own,  icons::brevoIcon },
    { kind::patternBuilder,     tile, icons::patternBuilderIcon },
    { kind::snapshotSwitch,     own,  icons::gateButtonsIcon },
    { kind::cvShaper,           own,  icons::cvShaperIcon },
    { kind::hallReverb,         own,  icons::hallReverbIcon },
    { kind::cassette,           tile, icons::cassetteIcon },
};
// clang-format on

constexpr KindIcon plainKindIcon { -1, own, icons::plainIcon };

// Returns a line for any kind, known or not, so the caller needs no check. The reference stays
// valid for the program's life, because it points either into the constant table or at
// plainKindIcon.
const KindIcon& iconOf (Kind kind)
{
    // A linear search that stops at the first match, so a second line for the same kind would
    // never be reached.
    const auto found = std::find_if (std::begin (kindIcons), std::end (kindIcons),
                                     [kind] (const KindIcon& icon) { return icon.kind == kind; });
    // A kind that was added without a table line still draws something: the plain icon, in its own
    // frame.
    return found == std::end (kindIcons) ? plainKindIcon : *found;
}
} // namespace

// Only the box's corner is used. Its width and height are ignored, so a larger box moves nothing
// and scales nothing; a caller that wants another size has to scale the context itself.
void drawTileIcon (juce::Graphics& g, juce::Rectangle<float> box, const ModuleDescriptor& descriptor)
{
    const auto& icon = iconOf (descriptor.kind);
    const auto colour = juce::Colour (descriptor.colour);
    // Must come before the transform changes. Its destructor restores the context on both ways
    // out, including the early return; otherwise each tile's translation would add to the next
    // one's.
    const juce::Graphics::ScopedSaveState state (g);
    if (icon.frame == tile)
    {
        // With the box at (10, 8) the painter gets x = 10 and y = 8 and adds them to its own
        // coordinates.
        icon.paint (IconPen { g, colour }, { descriptor, box.getX(), box.getY() });
        return;
    }
    // Moves the origin to the box's corner: with the box at (10, 8), a painter's point (18, 18)
    // appears at (28, 26).
    g.addTransform (juce::AffineTransform::translation (box.getX(), box.getY()));
    // Lets a painter that draws straight on the context start in the module's colour. The tile
    // branch does not do this, so its painters must set a colour first, as the pen's methods do.
    g.setColour (colour);
    // The site's corner stays at zero here. Passing the box's corner as well would apply the
    // offset twice.
    icon.paint (IconPen { g, colour }, { descriptor });
}
} // namespace nodewharf::ui
