/*
 * Paints the sample player's display and the load controls used by two kinds of module, and works
 * out what a press on them hits. The pair of sample path and decoded data selects the view:
 * neither gives a drop zone, a path alone gives a note, and data gives the waveform. Painting and
 * hit testing ask the same bounds functions, so a target stays where it is drawn. The KindFace
 * built at the end ties these together: body, elements outside the display, repaint regions and
 * picture state. The live parts follow the display snapshot, while the trims come from the record.
 */
#include "faces/SampleFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/SequencerFaces.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/GranularFaceLayout.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour textColour = ui::palette::brightText, mutedColour = ui::palette::dimText;
const juce::Colour& darkColour = ui::palette::sidePanelBackground;
const juce::String libraryPrefix = "sample-library:";
constexpr int libraryHashLength = 32;
constexpr float handleWidth = 12.0f, handleHeight = 14.0f;

// A module without a descriptor gets the palette's colour for unknown modules, so painting goes
// on.
juce::Colour colourOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

// True for a network path or a drive path, with either kind of slash: "C:\a.wav" and
// "\\host\a.wav" pass, while "/home/a.wav" and "C:a.wav" do not. The drive letter must be ASCII.
bool isAbsoluteWithSlashes (const juce::String& path)
{
    const auto s = path.replaceCharacter ('\\', '/');
    if (s.startsWith ("//"))
        return true;
    return s.length() >= 3 && juce::CharacterFunctions::isLetter (s[0]) && s[0] < 128 && s[1] == ':'
           && s[2] == '/';
}

// Tests the first 32 characters and ignores the rest, so the caller checks the length beforehand.
// Upper-case digits do not count.
bool isLibraryHash (const juce::String& name)
{
    for (int i = 0; i < libraryHashLength; ++i)
        if (! juce::String ("0123456789abcdef").containsChar (name[i]))
            return false;
    return true;
}

/** The shade over the parts of the waveform outside the played region. */
juce::Colour outsideShade()
{
    // Scales a channel to about 74 percent and drops the fraction, so 100 becomes 74. The result
    // is a darker shade of the panel's background, not quite opaque, and the waveform still shows
    // faintly through it.
    const auto dim = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.7407407f); };
    return juce::Colour (dim (darkColour.getRed()), dim (darkColour.getGreen()), dim (darkColour.getBlue()),
                         (juce::uint8) 217);
}

void paintDropZone (juce::Graphics& g, bool hovered)
{
    const auto z = getSampleDropZoneBounds();
    g.setColour (textColour.withAlpha (hovered ? 0.55f : 0.28f));
    ui::drawCornerBrackets (
        g, z, 7.0f, 6.0f, 5.0f,
        juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The icon and the two text lines form one block 61 units high, which is centred in the zone.
    // The last line ends at 46 + 15 = 61, so a change to an offset below also changes that height.
    const float t = z.getY() + (z.getHeight() - 61.0f) / 2.0f;
    paintFolderIcon (g, { z.getCentreX() - 11.0f, t + 2.0f, 22.0f, 17.0f },
                     textColour.withAlpha ((juce::uint8) 148));
    ui::drawFittedLabel (
        g, "Drop an audio file or click to browse", { z.getX(), t + 26.0f, z.getWidth(), 20.0f }, 12.0f,
        textColour.withAlpha ((juce::uint8) 230), juce::Justification::centred, juce::Font::plain);
    // Every format the sample reader decodes, MP3 included.
    ui::drawFittedLabel (g, "WAV / AIFF / FLAC / OGG / MP3", { z.getX(), t + 46.0f, z.getWidth(), 15.0f },
                         9.0f, mutedColour, juce::Justification::centred, juce::Font::plain);
}

// The trims are fractions of the sample's length. With 96000 frames at 48000 Hz the whole is 2
// seconds, and trims of 0.25 and 0.75 select 1 second. A sample rate of zero gives 0 seconds and
// avoids the division, and any channel count other than one reads as stereo.
juce::String informationLine (const SampleData& sample, float start, float end)
{
    const int frames = sample.audio.getNumSamples();
    const double seconds = sample.sampleRate > 0.0 ? (double) frames / sample.sampleRate : 0.0;
    return ui::formatCompactNumber ((double) (end - start) * seconds) + " s selected / "
           + ui::formatCompactNumber (seconds) + " s  /  "
           + (sample.audio.getNumChannels() == 1 ? "MONO" : "STEREO");
}

void paintSamplePlayerBody (juce::Graphics& g, const FaceContext& face)
{
    paintSamplePlayerFace (g, face.module, face.snapshot, face.hoverPoint);
}
} // namespace

juce::String resolveSampleDisplayName (const juce::String& reference)
{
    const bool library = reference.startsWith (libraryPrefix);
    auto text = library ? reference.fromFirstOccurrenceOf (libraryPrefix, false, false) : reference;
    // A backslash is a legal character in a file name under a "/" root, so such a path is left
    // alone: "/music/a\b.wav" shows "a\b.wav". Drive, network and relative paths have theirs
    // turned into slashes, so "kits\kick.wav" shows "kick.wav".
    if (! (text.startsWith ("/") && ! isAbsoluteWithSlashes (text)))
        text = text.replaceCharacter ('\\', '/');
    // Without any slash the whole text is the name.
    auto name = text.fromLastOccurrenceOf ("/", false, false);
    // The length must exceed the hash and its dash by at least one character, so the name cannot
    // become empty. This test also comes before the index and the hash check, which both rely on
    // 32 characters being there. Only library references are shortened; a plain file that happens
    // to have such a name keeps it.
    if (library && name.length() > libraryHashLength + 1 && name[libraryHashLength] == '-'
        && isLibraryHash (name))
        name = name.substring (libraryHashLength + 1);
    return name;
}

const juce::Path& buildFolderIconPath()
{
    // The function's static is built on the first call, and C++ guards that step between threads.
    // The returned reference stays valid until the program ends.
    static const juce::Path folder = []
    {
        juce::Path p;
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (10.0f, 0.0f);
        p.lineTo (14.5f, 5.5f);
        p.lineTo (24.0f, 5.5f);
        p.lineTo (24.0f, 18.0f);
        p.lineTo (0.0f, 18.0f);
        p.closeSubPath();
        return p.createPathWithRoundedCorners (4.0f);
    }();
    return folder;
}

void paintFolderIcon (juce::Graphics& g, Rect area, juce::Colour colour)
{
    const auto& folder = buildFolderIconPath();
    g.setColour (colour);
    // The transform moves the points before the stroke is made, so the line stays 1.4 units thick
    // however small the icon is.
    g.strokePath (folder,
                  juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  folder.getTransformToScaleToFit (area, true));
}

// The painter, the hover test and hitTestSampleHeader share this rectangle, which is the player's
// display area with a margin.
Rect getSampleDropZoneBounds()
{
    const auto d = getDisplayBounds (kind::samplePlayer, 2, 4);
    return { d.getX() + 14.0f, d.getY() + 6.0f, std::max (d.getWidth() - 28.0f, 0.0f),
             std::max (d.getHeight() - 12.0f, 0.0f) };
}

// Not the opposite of isSampleMissing: a module with loaded data is neither, whether or not it has
// a path.
bool hasNoSample (const ModuleRecord& module)
{
    return module.samplePath.isEmpty() && module.sample == nullptr;
}

bool isSampleMissing (const ModuleRecord& module)
{
    return module.samplePath.isNotEmpty() && module.sample == nullptr;
}

void paintSampleLoadButton (juce::Graphics& g, const ModuleRecord& module, juce::Point<float> pointer)
{
    if (module.kind == kind::samplePlayer && hasNoSample (module))
        return;
    const auto b = getSampleButtonBounds (module.kind);
    // Nothing is drawn when the button lies outside the part being repainted.
    if (! g.getClipBounds().toFloat().intersects (b))
        return;
    const bool off = module.bypassed;
    g.setColour (textColour.withAlpha (off ? 0.025f : 0.055f));
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (off ? mutedColour.withAlpha (0.2f) : colourOf (module).withAlpha (0.5f));
    g.drawRoundedRectangle (b, 5.0f, 1.0f);
    const auto ink = textColour.withAlpha ((juce::uint8) (off ? 76 : 255));
    paintFolderIcon (g, { b.getX() + 8.0f, b.getY() + 7.5f, 16.0f, 12.0f }, ink);
    ui::drawFittedLabel (g, "Load...",
                         { b.getX() + 27.0f, b.getY(), std::max (b.getWidth() - 27.0f, 0.0f), 27.0f }, 11.0f,
                         ink, juce::Justification::centred, juce::Font::plain);
    // The hover tint goes over the finished button, and a bypassed module gets none.
    if (! off && b.contains (pointer))
    {
        g.setColour (textColour.withAlpha ((juce::uint8) 23));
        g.fillRoundedRectangle (b, 5.0f);
    }
}

void paintSamplePeaks (juce::Graphics& g, Rect r, const SampleData& sample, juce::Colour colour)
{
    const float y = r.getY() + r.getHeight() / 2.0f;
    g.setColour (colour.withAlpha ((juce::uint8) 0x26));
    g.fillRect (Rect (r.getX(), (float) juce::roundToInt (y), r.getWidth(), 1.0f));
    g.setColour (colour.withAlpha ((juce::uint8) 0xB2));
    const auto columns = (float) samplePeakColumns;
    for (int i = 0; i < samplePeakColumns; ++i)
    {
        const float f = std::max (r.getHeight() * sample.peaks[(size_t) i] * 0.44f, 0.5f);
        // The bar stands at the centre of its column, rounded to a whole unit so that the thin
        // bars look alike.
        const float x = (float) juce::roundToInt (r.getX() + ((float) i + 0.5f) * r.getWidth() / columns);
        g.fillRect (Rect (x, y - f, 1.0f, 2.0f * f));
    }
}

void paintHalfRoundedBox (juce::Graphics& g, Rect box, juce::Colour colour, bool isEnd)
{
    juce::Path p;
    // The four flags are the top left, top right, bottom left and bottom right corners, so one
    // side is rounded and the other stays square.
    p.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 3.0f, 3.0f, isEnd,
                           ! isEnd, isEnd, ! isEnd);
    g.setColour (colour);
    g.fillPath (p);
    ui::drawFittedLabel (g, isEnd ? "E" : "S", box, 9.0f, darkColour, juce::Justification::centred,
                         juce::Font::bold);
}

// The order of painting matters: the shade must cover the peaks, while the playhead, the marker
// lines and their handles must stay bright above the shade.
void paintSamplePlayerFace (juce::Graphics& g, const ModuleRecord& module,
                            const ModuleDisplaySnapshot& snapshot, juce::Point<float> pointer)
{
    using namespace samplePlayerModule;
    if (hasNoSample (module))
    {
        paintDropZone (g, ! module.bypassed && getSampleDropZoneBounds().contains (pointer));
        return;
    }
    const auto colour = colourOf (module);
    const auto w = getSampleWaveformBounds();
    if (module.samplePath.isNotEmpty())
        ui::drawFittedLabel (g, resolveSampleDisplayName (module.samplePath),
                             getSampleNameBounds (module.kind), 12.0f, colour,
                             juce::Justification::centredLeft, juce::Font::bold);
    if (module.sample == nullptr)
    {
        ui::drawFittedLabel (g, "Sample unavailable. Click to locate.", w, 10.0f, mutedColour,
                             juce::Justification::centred, juce::Font::plain);
        return;
    }
    paintSamplePeaks (g, w, *module.sample, colour);

    // An end before the start counts as the start. Values of 0.6 and 0.4 give a region from 0.6 to
    // 0.6, so the shade covers both sides and the line below reports 0 seconds.
    const float from = module.values[start], to = std::max (module.values[end], from);
    const float xs = sampleWaveformX (from), xe = sampleWaveformX (to);
    g.setColour (outsideShade());
    // The widths stop at zero, so a marker at or beyond the waveform's edge adds no shade on that
    // side.
    g.fillRect (Rect (std::min (xs, w.getX()), w.getY(), std::max (xs - w.getX(), 0.0f), w.getHeight()));
    g.fillRect (Rect (xe, w.getY(), std::max (w.getRight() - xe, 0.0f), w.getHeight()));

    // A module id of zero means that the snapshot holds no live data, and then no playhead is
    // drawn. The playhead is bright in state 1 and dim otherwise.
    if (snapshot.moduleId != 0)
    {
        g.setColour (textColour.withAlpha (snapshot.state == 1 ? 0.95f : 0.35f));
        const float x = (float) juce::roundToInt (w.getX() + w.getWidth() * snapshot.position);
        g.fillRect (Rect (x, w.getY(), 1.0f, w.getHeight()));
    }

    g.setColour (colour);
    g.fillRect (Rect ((float) juce::roundToInt (xs), w.getY(), 1.0f, w.getHeight()));
    g.fillRect (Rect ((float) juce::roundToInt (xe), w.getY(), 1.0f, w.getHeight()));
    paintHalfRoundedBox (g, getSampleMarkerBounds (from, to, false), colour, false);
    paintHalfRoundedBox (g, getSampleMarkerBounds (from, to, true), colour, true);

    ui::drawFittedLabel (g, informationLine (*module.sample, from, to),
                         { w.getX(), w.getBottom() + 4.0f, w.getWidth(), 12.0f }, 8.5f, mutedColour,
                         juce::Justification::centred, juce::Font::plain);
}

// Returns the rectangle that was hit, not just a yes. The order follows what is on show: an empty
// player has a drop zone and no button, so it is settled first, and the waveform takes a press
// only while its file is missing.
Rect hitTestSampleHeader (const ModuleRecord& module, juce::Point<float> point)
{
    const auto k = module.kind;
    if ((k != kind::samplePlayer && k != kind::granularOscillator) || module.bypassed || module.minimized)
        return {};
    if (k == kind::samplePlayer && hasNoSample (module))
    {
        const auto zone = getSampleDropZoneBounds();
        return zone.contains (point) ? zone : Rect();
    }
    if (const auto button = getSampleButtonBounds (k); button.contains (point))
        return button;
    if (isSampleMissing (module))
    {
        const auto waveform =
            k == kind::samplePlayer ? getSampleWaveformBounds() : getGranularFaceLayout().waveformA;
        if (waveform.contains (point))
            return waveform;
    }
    return {};
}

namespace
{
/** The engine plays the module's sample, as its display block reports. */
bool isSamplePlaying (const ModuleDisplaySnapshot& snapshot)
{
    return snapshot.moduleId != 0 && snapshot.state == 1;
}

void paintSampleLoadElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    if (module.minimized)
        return;
    paintSampleLoadButton (g, module, state.hoverPoint);
    // The button stays disabled until data is loaded, even if the record has a path.
    if (module.kind == kind::samplePlayer)
        paintTransportButton (g, getSamplePlayButtonBounds(), colourOf (module),
                              ! module.bypassed && module.sample != nullptr,
                              isSamplePlaying (*state.snapshot), state.hoverPoint);
}

/** The playhead and its brightness follow the engine; the trims repaint through the record. */
bool addSamplePlayerRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                             const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // Without data there is neither a playhead nor a playing button to refresh.
    if (m.sample == nullptr)
        return true;
    if (liveStateChanged (prev, cur, c) || prev.state != cur.state || prev.position != cur.position)
        out.add (getSampleWaveformBounds());
    // The button changes with the playing state alone, so a moving playhead does not repaint it.
    if (isSamplePlaying (prev) != isSamplePlaying (cur))
        out.add (getSamplePlayButtonBounds());
    return true;
}

/** The play button lies outside the display, so the picture holds its lit state. */
int samplePlayerPictureState (const ModuleRecord&, const ModulePaintState& state)
{
    return isSamplePlaying (*state.snapshot) ? 1 : 0;
}

KindFace makeSamplePlayerFace()
{
    // The body and its repaint regions come from the helper; the load and play buttons and the
    // picture state are added because they lie outside that body.
    auto face = faceWithBody (paintSamplePlayerBody, addSamplePlayerRegions);
    face.paintElements = paintSampleLoadElements;
    face.pictureState = samplePlayerPictureState;
    return face;
}
} // namespace

const KindFace sampleFaces::samplePlayer = makeSamplePlayerFace();
} // namespace nodewharf
