// Build tool: draws the PNG button images of the editor window and the header button, each at its own pixel
// size, into the given folder. Only the names given on the command line are drawn; an unknown name fails.
//
//   nodewharf_draw_images <folder> <file name>...

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace
{
// One picture in a unit square: filled shapes and stroked lines, the stroke width in units of the square.
struct Picture
{
    // The winding rule is part of the path and is copied with it, so a picture that needs even-odd
    // holes sets it here and drawImage keeps it.
    juce::Path fill;
    juce::Path stroke;
    // Scaled with the picture's side: 0.09 in a 38-pixel square gives a line of 3.42 pixels.
    float strokeWidth = 0.09f;
};

// JUCE's arcs take radians clockwise from twelve o'clock, so -90 degrees points left and 90 right.
float degrees (float angle)
{
    return juce::degreesToRadians (angle);
}

// The body is symmetrical about x = 0.5 and closes along its lower rim. The knob overlaps the dome
// and runs the same way round, so the default non-zero winding fills both without a hole.
Picture bell()
{
    Picture p;
    p.fill.startNewSubPath (0.12f, 0.74f);
    p.fill.quadraticTo (0.22f, 0.62f, 0.24f, 0.45f);
    p.fill.cubicTo (0.26f, 0.22f, 0.38f, 0.15f, 0.5f, 0.15f);
    p.fill.cubicTo (0.62f, 0.15f, 0.74f, 0.22f, 0.76f, 0.45f);
    p.fill.quadraticTo (0.78f, 0.62f, 0.88f, 0.74f);
    p.fill.closeSubPath();
    p.fill.addEllipse (0.4f, 0.77f, 0.2f, 0.13f);
    p.fill.addEllipse (0.445f, 0.07f, 0.11f, 0.11f);
    return p;
}

Picture bypass()
{
    Picture p;
    p.strokeWidth = 0.1f;
    // The arc runs clockwise from 40 to 320 degrees and leaves an 80-degree gap at the top for the
    // bar. The last argument starts a new sub-path.
    p.stroke.addCentredArc (0.5f, 0.55f, 0.32f, 0.32f, 0.0f, degrees (40.0f), degrees (320.0f), true);
    p.stroke.startNewSubPath (0.5f, 0.12f);
    p.stroke.lineTo (0.5f, 0.5f);
    return p;
}

Picture bin()
{
    Picture p;
    p.strokeWidth = 0.08f;
    p.stroke.startNewSubPath (0.14f, 0.24f);
    p.stroke.lineTo (0.86f, 0.24f);
    p.stroke.startNewSubPath (0.38f, 0.24f);
    p.stroke.lineTo (0.4f, 0.12f);
    p.stroke.lineTo (0.6f, 0.12f);
    p.stroke.lineTo (0.62f, 0.24f);
    // Each new sub-path lifts the pen: the bucket stays open at the top, 0.1 below the lid line.
    p.stroke.startNewSubPath (0.24f, 0.34f);
    p.stroke.lineTo (0.3f, 0.9f);
    p.stroke.lineTo (0.7f, 0.9f);
    p.stroke.lineTo (0.76f, 0.34f);

    for (auto x : { 0.42f, 0.58f })
    {
        p.stroke.startNewSubPath (x, 0.42f);
        p.stroke.lineTo (x, 0.78f);
    }

    return p;
}

Picture padlock (bool open)
{
    Picture p;
    p.strokeWidth = 0.1f;
    p.stroke.startNewSubPath (0.3f, 0.46f);
    p.stroke.lineTo (0.3f, 0.32f);
    // Continues from the left leg, since -90 degrees is exactly (0.3, 0.32). Closed, it ends at
    // (0.7, 0.32) and the right leg goes down to the body; open, it stops at 60 degrees, about
    // (0.67, 0.22), and hangs free.
    p.stroke.addCentredArc (0.5f, 0.32f, 0.2f, 0.2f, 0.0f, degrees (-90.0f), degrees (open ? 60.0f : 90.0f));

    if (! open)
        p.stroke.lineTo (0.7f, 0.46f);

    p.fill.addRoundedRectangle (0.16f, 0.46f, 0.68f, 0.46f, 0.07f);

    // The keyhole as one outline, so the even-odd fill leaves all of it clear.
    p.fill.startNewSubPath (0.47f, 0.8f);
    p.fill.lineTo (0.47f, 0.692f);
    // Goes 300 degrees clockwise over the top, from 210 to 510 (that is, 150). Its ends lie at x =
    // 0.47 and 0.53, y about 0.692, so they meet the slot's sides; a change of radius or angles
    // must move those points too.
    p.fill.addCentredArc (0.5f, 0.64f, 0.06f, 0.06f, 0.0f, degrees (210.0f), degrees (510.0f));
    p.fill.lineTo (0.53f, 0.8f);
    p.fill.closeSubPath();
    p.fill.setUsingNonZeroWinding (false);
    return p;
}

Picture midiSocket()
{
    Picture p;
    p.strokeWidth = 0.08f;
    p.stroke.addEllipse (0.1f, 0.1f, 0.8f, 0.8f);

    for (auto angle : { -90.0f, -45.0f, 0.0f, 45.0f, 90.0f })
    {
        const auto a = degrees (angle);
        // Sine for x and minus cosine for y keep the arc convention of zero at the top: 0 degrees
        // gives (0.5, 0.24), -90 gives (0.24, 0.5). The five pins fill the upper half and leave
        // the bottom to the notch.
        const auto x = 0.5f + 0.26f * std::sin (a), y = 0.5f - 0.26f * std::cos (a);
        p.fill.addEllipse (x - 0.055f, y - 0.055f, 0.11f, 0.11f);
    }

    p.fill.addRectangle (0.44f, 0.74f, 0.12f, 0.08f);
    return p;
}

Picture bars()
{
    Picture p;

    for (auto y : { 0.24f, 0.5f, 0.76f })
        p.fill.addRoundedRectangle (0.14f, y - 0.06f, 0.72f, 0.12f, 0.06f);

    return p;
}

Picture triangle (bool pointsUp)
{
    Picture p;
    p.fill.addTriangle (0.08f, 0.76f, 0.92f, 0.76f, 0.5f, 0.24f);

    // Flipping about y = 0.5 swaps 0.24 and 0.76, so both directions occupy the same area and do
    // not jump between buttons.
    if (! pointsUp)
        p.fill.applyTransform (juce::AffineTransform::scale (1.0f, -1.0f, 0.5f, 0.5f));

    return p;
}

Picture die()
{
    Picture p;
    p.strokeWidth = 0.07f;
    p.stroke.addRoundedRectangle (0.12f, 0.12f, 0.76f, 0.76f, 0.14f);

    for (auto [x, y] :
         { std::pair { 0.32f, 0.32f }, { 0.68f, 0.32f }, { 0.5f, 0.5f }, { 0.32f, 0.68f }, { 0.68f, 0.68f } })
        p.fill.addEllipse (x - 0.065f, y - 0.065f, 0.13f, 0.13f);

    return p;
}

Picture turnArrow (bool forwards)
{
    Picture p;
    p.strokeWidth = 0.09f;
    p.stroke.startNewSubPath (0.34f, 0.34f);
    p.stroke.lineTo (0.58f, 0.34f);
    // Half a turn from (0.58, 0.34) down to (0.58, 0.74), joining the two horizontal lines. The
    // upper line begins at x = 0.34, just inside the arrowhead's base at 0.36, so no seam shows.
    p.stroke.addCentredArc (0.58f, 0.54f, 0.2f, 0.2f, 0.0f, 0.0f, degrees (180.0f));
    p.stroke.lineTo (0.36f, 0.74f);
    p.fill.addTriangle (0.14f, 0.34f, 0.36f, 0.18f, 0.36f, 0.5f);

    if (forwards)
    {
        // Maps x to 1 - x, moving the arrow's tip from 0.14 to 0.86. Both paths need it, or head
        // and shaft would come apart.
        const auto mirror = juce::AffineTransform::scale (-1.0f, 1.0f, 0.5f, 0.5f);
        p.stroke.applyTransform (mirror);
        p.fill.applyTransform (mirror);
    }

    return p;
}

Picture floppyDisk()
{
    Picture p;
    p.fill.startNewSubPath (0.12f, 0.12f);
    p.fill.lineTo (0.72f, 0.12f);
    p.fill.lineTo (0.88f, 0.28f);
    p.fill.lineTo (0.88f, 0.88f);
    p.fill.lineTo (0.12f, 0.88f);
    p.fill.closeSubPath();
    p.fill.addRectangle (0.28f, 0.18f, 0.36f, 0.2f);
    p.fill.addRectangle (0.22f, 0.54f, 0.56f, 0.28f);
    p.fill.setUsingNonZeroWinding (false); // shutter and label stay clear
    // Lies inside the shutter and so within three nested outlines; an odd count is filled again
    // under the even-odd rule.
    p.fill.addRectangle (0.52f, 0.21f, 0.08f, 0.14f);
    return p;
}

// One row of the table: the file name is both the key looked up from the command line and the name
// written.
struct ImageSpec
{
    const char* fileName;
    int width, height;
    float iconSize; // side of the picture's square in pixels, centred in the image
    std::function<Picture()> draw;
    juce::Colour colour;
};

// The top bar's images are grey-scale with a black outline: the normal image in its own mid grey, the pressed
// one light grey. The header images are drawn in the text colour without an outline.
const juce::Colour& pressedGrey = torvel::buttonImagePressed;
const juce::Colour& presetGrey = torvel::buttonImagePreset;
const juce::Colour& buttonGrey = torvel::buttonImageRest;
const juce::Colour& bypassGrey = torvel::buttonImageBypass;
const juce::Colour& historyGrey = torvel::buttonImageHistory;
const juce::Colour& headerColour = torvel::headerImage;
/** The outline's width in image pixels: one pixel as the top bar draws the images, at half size. */
constexpr float outlineWidth = 2.0f;

// Names must stay unique, because the search returns the first match. The bypass pair differs from
// the others: its "on" image uses the resting grey, not the pressed one.
const ImageSpec imageSpecs[] = {
    { "bell_off_2x.png", 40, 40, 28.0f, bell, buttonGrey },
    { "bell_on_2x.png", 40, 40, 28.0f, bell, pressedGrey },
    { "bypass_off_2x.png", 40, 40, 28.0f, bypass, bypassGrey },
    { "bypass_on_2x.png", 40, 40, 28.0f, bypass, buttonGrey },
    { "delete_off_2x.png", 62, 50, 32.0f, bin, buttonGrey },
    { "delete_on_2x.png", 62, 50, 32.0f, bin, pressedGrey },
    { "lock_on_2x.png", 40, 40, 28.0f, [] { return padlock (false); }, pressedGrey },
    { "midi_on_2x.png", 40, 40, 28.0f, midiSocket, pressedGrey },
    { "more_off_2x.png", 40, 40, 26.0f, bars, buttonGrey },
    { "more_on_2x.png", 40, 40, 26.0f, bars, pressedGrey },
    { "next_off_2x.png", 42, 24, 24.0f, [] { return triangle (false); }, presetGrey },
    { "next_on_2x.png", 42, 24, 24.0f, [] { return triangle (false); }, pressedGrey },
    { "prev_off_2x.png", 42, 24, 24.0f, [] { return triangle (true); }, presetGrey },
    { "prev_on_2x.png", 42, 24, 24.0f, [] { return triangle (true); }, pressedGrey },
    { "random_off_2x.png", 62, 50, 32.0f, die, buttonGrey },
    { "random_on_2x.png", 62, 50, 32.0f, die, pressedGrey },
    { "redo_off.png", 50, 50, 38.0f, [] { return turnArrow (true); }, historyGrey },
    { "redo_on.png", 50, 50, 38.0f, [] { return turnArrow (true); }, pressedGrey },
    { "save_off_2x.png", 62, 50, 32.0f, floppyDisk, buttonGrey },
    { "save_on_2x.png", 62, 50, 32.0f, floppyDisk, pressedGrey },
    { "undo_off.png", 50, 50, 38.0f, [] { return turnArrow (false); }, historyGrey },
    { "undo_on.png", 50, 50, 38.0f, [] { return turnArrow (false); }, pressedGrey },
    { "lock.png", 64, 64, 46.0f, [] { return padlock (false); }, headerColour },
    { "unlock.png", 64, 64, 46.0f, [] { return padlock (true); }, headerColour },
};

// The width alone marks a header image, so a top bar image given a width of 64 would lose its
// black outline.
bool isHeaderImage (const ImageSpec& spec)
{
    return spec.width == 64;
}

juce::Image drawImage (const ImageSpec& spec)
{
    // Starts fully transparent, in a plain memory image that does not depend on a native graphics
    // backend.
    juce::Image image (juce::Image::ARGB, spec.width, spec.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    const auto picture = spec.draw();
    const auto left = ((float) spec.width - spec.iconSize) * 0.5f;
    const auto top = ((float) spec.height - spec.iconSize) * 0.5f;
    // Scales first, then moves by the margins. In a 62 by 50 image with a 32-pixel icon these are
    // 15 and 9, so the picture's centre (0.5, 0.5) lands on (31, 25).
    const auto toPixels = juce::AffineTransform::scale (spec.iconSize).translated (left, top);

    // The whole motif as one filled shape in pixels: the filled parts and the outlines of the strokes.
    auto shape = picture.fill;
    shape.applyTransform (toPixels);
    auto strokes = picture.stroke;
    strokes.applyTransform (toPixels);
    juce::Path stroked;
    juce::PathStrokeType (picture.strokeWidth * spec.iconSize, juce::PathStrokeType::curved,
                          juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, strokes);

    if (! isHeaderImage (spec))
    {
        g.setColour (juce::Colours::black);
        // A stroke straddles its edge, hence the doubled width: of 4 pixels the inner 2 are
        // covered by the colour later and the outer 2 remain. Inside holes they remain as well, so
        // the keyhole of a 28-pixel padlock, at most 3.4 pixels wide, turns black.
        const juce::PathStrokeType outline (outlineWidth * 2.0f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded);
        // Both outlines come before any colour; otherwise the outline of one part would cut across
        // the other where they touch, as a padlock's shackle and body do.
        g.strokePath (shape, outline);
        g.strokePath (stroked, outline);
        g.fillPath (stroked);
    }

    g.setColour (spec.colour);
    g.fillPath (shape);
    g.fillPath (stroked);
    return image;
}

// Exact, case-sensitive comparison including the extension. The pointer refers to the static table
// and stays valid; null means no such image.
const ImageSpec* findSpec (const juce::String& fileName)
{
    for (const auto& spec : imageSpecs)
        if (fileName == spec.fileName)
            return &spec;

    return nullptr;
}
} // namespace

// Returns 2 for missing arguments and 1 at the first unknown name or failed write. Images drawn
// before that point stay in the folder.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: nodewharf_draw_images <folder> <file name>...\n";
        return 2;
    }

    // A relative folder is resolved against the working directory; an absolute path is taken as it
    // is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    for (int i = 2; i < argc; ++i)
    {
        const auto* spec = findSpec (argv[i]);

        if (spec == nullptr)
        {
            std::cerr << "no drawing for " << argv[i] << '\n';
            return 1;
        }

        const auto file = folder.getChildFile (spec->fileName);
        // FileOutputStream appends to an existing file, so without this the new PNG would follow
        // the old one's bytes.
        file.deleteFile();
        juce::FileOutputStream out (file);

        // The image is drawn only once the stream is open; a folder that could not be created also
        // ends up here.
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (drawImage (*spec), out))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            return 1;
        }
    }

    return 0;
}
