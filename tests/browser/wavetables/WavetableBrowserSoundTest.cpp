/*
 * Follows a choice in the browser all the way to sound: selecting a row fires a callback, the
 * callback edits the document, and the processor's output is analysed for its strongest frequency.
 * A table holding nothing but the third harmonic makes the result audible as a tripled pitch, so a
 * wrong or stale table cannot pass. The test plays the owner of the browser, and attaches the
 * module again after every choice.
 */
#include "assets/WavetableLibrary.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"

using namespace nodewharf;
using namespace nodewharf::ui;

namespace
{
using WavetableBrowserSoundTest = nodewharf::test::ProcessorFixture;

constexpr double rate = 48000.0;
constexpr int block = 512;
// Nine semitones below 440 Hz, about 261.63 Hz.
const double middleC = 440.0 * std::pow (2.0, -9.0 / 12.0);

/** One frame holding only harmonic `harmonic`. */
WavetablePtr singleHarmonic (const juce::String& name, int harmonic)
{
    std::vector<float> samples (wavetableFrameSize);
    for (int i = 0; i < wavetableFrameSize; ++i)
        samples[(size_t) i] =
            (float) (0.8 * std::sin (juce::MathConstants<double>::twoPi * harmonic * i / wavetableFrameSize));
    return std::make_shared<const Wavetable> (name, std::move (samples));
}

// Works in whole blocks, so the result is rounded up: a request for 600 samples returns 1024. The
// buffer is as wide as the larger of the input and output counts, because processBlock reads and
// writes the same channels.
std::vector<float> render (NodewharfAudioProcessor& processor, int samples)
{
    std::vector<float> left;
    juce::MidiBuffer midi;
    for (int done = 0; done < samples; done += block)
    {
        juce::AudioBuffer<float> buffer (
            std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), block);
        buffer.clear();
        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return left;
}

double peakHz (NodewharfAudioProcessor& processor)
{
    render (processor, 16 * block); // past the output's fade and the table swap
    // 65536 samples at 48 kHz put spectral lines about 0.73 Hz apart, so the tolerances of 0.1 and
    // 0.2 Hz below rely on the peak being placed between lines.
    return test::spectralPeak (render (processor, 1 << 16), rate).hz;
}
} // namespace

TEST_F (WavetableBrowserSoundTest, ATableChosenInTheBrowserIsWhatTheOscillatorPlays)
{
    const auto libraryRoot = getSharedWavetableFolder();
    ASSERT_EQ (importWavetableToLibrary (libraryRoot, *singleHarmonic ("Third", 3)), "");

    NodewharfAudioProcessor processor;
    auto& document = processor.getDocument();
    test::TestPatch patch;
    const auto osc = patch.add (kind::wavetableOscillator);
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (osc, 0, output, outputModule::left);
    patch.connect (osc, 0, output, outputModule::right);
    document.edit ([&] (DocumentState& state) { state.patch = patch.patch; }, 1, 0);
    processor.prepareToPlay (rate, block);
    const auto token = patch.module (osc).instanceToken;

    // The canvas's part: each choice becomes a document edit, and the module goes back into the browser.
    WavetableBrowser browser (osc, token, libraryRoot.getFullPathName());
    // Works on a copy of the document state, so the record lives only for the duration of the
    // call. The module must still be in the patch, as the lookup result is dereferenced.
    const auto reattach = [&]
    {
        const auto state = document.copyState();
        browser.attachToModule (*findModuleById (state.patch, osc));
    };
    browser.onLibraryFileSelected = [&] (const juce::File& file)
    {
        juce::FileInputStream stream (file);
        // The stream is tested first, so a file that cannot be opened never reaches the document.
        // The browser is attached again in either case and so shows what the document really
        // holds.
        const auto ok =
            stream.openedOk()
            && document.importWavetableIntoModule (osc, stream, getWavetableDisplayName (file), token)
                   .isEmpty();
        reattach();
        return ok;
    };
    browser.onFactoryWavetableSelected = [&] (WavetableBank bank)
    {
        document.setBuiltinWavetable (osc, (int32_t) bank);
        reattach();
    };
    reattach();

    const auto rowOf = [&browser] (const juce::String& name)
    {
        for (int row = 0; row < browser.getNumRows(); ++row)
            if (browser.getNameForRow (row) == name)
                return row;
        return -1;
    };

    // The reference before any choice: the untouched oscillator sounds at middle C without a note
    // being sent.
    EXPECT_NEAR (peakHz (processor), middleC, 0.1);

    ASSERT_GE (rowOf ("Third"), 0);
    browser.getWavetableList().selectRow (rowOf ("Third"));
    EXPECT_EQ (browser.getEntryName (browser.getCurrentEntry()), "Third");
    // The table has no fundamental, so the peak moves to 3 * 261.63 = 784.9 Hz.
    EXPECT_NEAR (peakHz (processor), 3.0 * middleC, 0.2);

    // Going back to a factory table must also replace the imported one; if that kept playing, the
    // peak would stay at three times the pitch.
    browser.getWavetableList().selectRow (rowOf ("Basic Shapes"));
    EXPECT_EQ (browser.getCurrentEntry(), (int32_t) WavetableBank::basic);
    EXPECT_NEAR (peakHz (processor), middleC, 0.1);
}
