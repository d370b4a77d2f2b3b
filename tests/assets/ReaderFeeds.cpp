/*
 * Turns raw bytes into calls on the asset readers and answers whether the outcome is one a reader
 * may give. The feeds that need a selector take it from byte 0, so they pass an empty input before
 * reading that byte; the XML feed splits at newlines instead. A refusal counts as a good outcome
 * as long as the output shows no trace of the attempt, while a success has its values checked
 * against the ranges the players rely on.
 */
#include "ReaderFeeds.h"

#include "assets/HeldAudio.h"
#include "assets/SampleData.h"
#include "assets/ScalaTuning.h"
#include "assets/TuningState.h"
#include "assets/WavetableFiles.h"
#include "assets/WavetableXml.h"

#include <cmath>

namespace nodewharf::test
{
namespace
{
// The frame count is bounded from below before it is cast to size_t, where a negative number would
// turn into a huge one.
bool isPlayable (const Wavetable& table)
{
    const int frames = table.getFrameCount();
    if (frames < 1 || frames > wavetableMaxFrames
        || table.samples.size() != (size_t) frames * wavetableFrameSize
        || table.filterKernels.size() != (size_t) frames)
        return false;
    // NaN needs the finite test: comparing it with 1.0f is false, so the magnitude test alone
    // would let it through.
    for (auto v : table.samples)
        if (! std::isfinite (v) || std::abs (v) > 1.0f)
            return false;
    return true;
}

// Outside bytes as a String, as a file reader makes one: malformed UTF-8 included, terminated like a read
// buffer so that making the String never looks past the bytes.
juce::String textOf (const uint8_t* data, size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    return juce::String::fromUTF8 (bytes.c_str(), (int) size);
}
} // namespace

bool feedWavetableFile (const uint8_t* data, size_t size)
{
    if (size < 1)
        return true;
    // The modulo keeps the index in range for any byte: 8 picks index 2, the mode 256.
    const int modes[] = { wavetableImportAuto, wavetableImportFromAudio, 256, 1000, 2048, 4096 };
    const int mode = modes[data[0] % std::size (modes)];

    // The stream reads the caller's bytes in place, without a copy, and ends before they do.
    juce::MemoryInputStream in (data + 1, size - 1, false);
    WavetablePtr out;
    // Starts as true so that a refusal which leaves it untouched is caught below.
    bool expanded = true;
    const auto error = loadWavetableFile (in, "fuzz", out, mode, &expanded);
    if (error.isNotEmpty())
        return out == nullptr && ! expanded;
    return out != nullptr && isPlayable (*out) && (! expanded || out->getFrameCount() == 3);
}

bool feedWavetableXml (const uint8_t* data, size_t size)
{
    // Split on the raw bytes: the parts may hold malformed UTF-8 that a String must not be asked to walk.
    const auto* end = data + size;
    // Without a newline this gives the end, and `next` stays there, so missing lines become empty
    // strings. "4" newline "A" gives the frames "4", the name "A" and an empty text.
    auto lineEnd = [end] (const uint8_t* from) { return std::find (from, end, (uint8_t) '\n'); };
    auto next = [end] (const uint8_t* at) { return at == end ? end : at + 1; };
    const auto* framesEnd = lineEnd (data);
    const auto* nameStart = next (framesEnd);
    const auto* nameEnd = lineEnd (nameStart);
    const auto* textStart = next (nameEnd);

    juce::XmlElement element ("WAVETABLE");
    element.setAttribute ("frames", textOf (data, (size_t) (framesEnd - data)));
    element.setAttribute ("name", textOf (nameStart, (size_t) (nameEnd - nameStart)));
    element.addTextElement (textOf (textStart, (size_t) (end - textStart)));

    // A null table is a refusal and passes. Otherwise the table must have as many frames as the
    // attribute reads as an integer, so a count the reader adjusted quietly would fail.
    const auto table = readWavetableXml (element);
    return table == nullptr
           || (isPlayable (*table) && table->getFrameCount() == element.getIntAttribute ("frames"));
}

bool feedTuning (const uint8_t* data, size_t size)
{
    if (size < 1)
        return true;
    const auto* text = data + 1;
    const auto* end = data + size;
    // Without a NUL byte the split is the end: the whole text is the scale, and `kbmText` keeps
    // its default.
    const auto* split = std::find (text, end, (uint8_t) 0);

    TuningSettings settings;
    // The lowest three bits count: 5 sets `enabled` and the reference note 1 but leaves `mtsEsp`
    // off.
    settings.enabled = (data[0] & 1) != 0;
    settings.mtsEsp = (data[0] & 2) != 0;
    settings.referenceNote = (data[0] & 4) != 0 ? 1 : 0;
    settings.sclText = textOf (text, (size_t) (split - text));
    if (split != end)
        settings.kbmText = textOf (split + 1, (size_t) (end - split - 1));

    TuningTable table;
    // No valid entry is negative, so -1 shows both an entry written before a failure and one left
    // unfilled on success.
    table.fill (-1.0);
    const auto error = buildTuningTable (settings, table);
    for (auto hz : table)
        if (error.isEmpty() ? ! (std::isfinite (hz) && hz >= 0.0) : hz != -1.0)
            return false;

    // The same settings go in again as XML. `readXml` must answer with the very error of the
    // direct build, and a refused state must equal default settings.
    juce::XmlElement graph ("GRAPH");
    auto* element = graph.createNewChildElement ("ScalaTuning");
    element->setAttribute ("version", 1);
    element->setAttribute ("enabled", settings.enabled ? "1" : "0");
    element->setAttribute ("mtsEsp", settings.mtsEsp ? "1" : "0");
    element->setAttribute ("referenceNote", settings.referenceNote == 1 ? "C" : "A");
    element->createNewChildElement ("Scl")->addTextElement (settings.sclText);
    element->createNewChildElement ("Kbm")->addTextElement (settings.kbmText);
    TuningState state;
    return state.readXml (graph) == error
           && (error.isEmpty() ? state.getSettings() == settings : state.getSettings() == TuningSettings());
}

bool feedSampleFile (const uint8_t* data, size_t size)
{
    if (size < 1)
        return true;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto reader =
        createWatchedReader (formats, std::make_unique<juce::MemoryInputStream> (data + 1, size - 1, false));

    // The reader is passed on unchecked, as `decodeSampleFile` answers a null one with an error.
    SampleDataPtr out;
    const bool withOctaves = (data[0] & 1) != 0;
    if (decodeSampleFile (reader.get(), out, withOctaves).isNotEmpty())
        return out == nullptr;

    const auto& audio = out->audio;
    // The cast comes before the product, so the count of values over all channels is computed in
    // 64 bits.
    if (audio.getNumChannels() < 1 || audio.getNumChannels() > 2 || audio.getNumSamples() < 1
        || (juce::int64) audio.getNumChannels() * audio.getNumSamples() > maxDecodedSampleValues)
        return false;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)) || std::abs (audio.getSample (c, i)) > 1.0f)
                return false;
    // A single sample has no copies, so `back()` must not be reached for it; from two samples on,
    // the halving ends in a copy of one.
    return ! withOctaves || audio.getNumSamples() < 2 || out->octaves.back().getNumSamples() == 1;
}
} // namespace nodewharf::test
