// Proves the note increment's lanes over every float note an oscillator takes (-60 .. 160): on every lane
// `libraryExp2Lanes` calls sure, on SSE2 and on AVX2 lanes, its 2^((note - 69) / 12) is the library's
// exp2 bit for bit, and `carrierIncrementBlock` gives `carrierIncrement`'s bits at 48 kHz. Prints how many
// notes the lanes leave to the library and every note that differs; exits 1 if any does.
//
//   nodewharf_note_increment_check [--threads N]
#include "NoteIncrementLanesCheck.h"
#include "dsp/FastMathBlocks.h"
#include "dsp/NoteIncrement.h"
#include "dsp/NoteIncrementLanes.h"
#include "dsp/Sse2Lanes.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace nodewharf;

namespace
{
// A multiple of both lane widths, 2 and 4, so a full chunk leaves no remainder for either.
constexpr int chunk = 4096;
constexpr double rate = 48000.0;

// Results are compared as bits because == would take +0 and -0 for equal.
uint32_t bitsOf (float x)
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

float floatOf (uint32_t b)
{
    float x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}

uint64_t bitsOf (double x)
{
    uint64_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

// One per worker. `differences` counts reports, not notes: a note that fails in the SSE2, the AVX2
// and the block form adds 3.
struct Tally
{
    uint64_t notes = 0, unsureSse2 = 0, unsureAvx2 = 0, differences = 0;
};

/** Notes of the bit patterns first .. last (inclusive), `chunk` at a time. */
void check (uint32_t first, uint32_t last, bool avx2, Tally& tally, std::mutex& printing)
{
    std::vector<float> notes (chunk);
    std::vector<double> x (chunk), y (chunk), sure (chunk), increments (chunk), library (chunk);
    const auto report = [&] (const char* form, float note, double got, double want)
    {
        // The tally belongs to the calling thread and needs no lock; `printing` only guards the
        // output. %a prints the exact value, so even a difference in the last bit is visible.
        ++tally.differences;
        const std::lock_guard<std::mutex> lock (printing);
        std::printf ("%s differs at note %a: %a, the library %a\n", form, (double) note, got, want);
    };

    // 64 bits wide, since a 32-bit counter would wrap to 0 for a `last` close to 2^32 and never
    // end.
    for (uint64_t start = first; start <= last; start += chunk)
    {
        // `last` is inclusive, hence the + 1. The range that ends at note 160 (0x43200000) starts
        // at 0x43000000 and holds 2^21 + 1 patterns, so its final chunk is that single note.
        const int count = (int) std::min<uint64_t> (chunk, (uint64_t) last + 1 - start);
        for (int k = 0; k < count; ++k)
        {
            notes[(size_t) k] = floatOf ((uint32_t) (start + (uint64_t) k));
            x[(size_t) k] = ((double) notes[(size_t) k] - 69.0) / 12.0;
            library[(size_t) k] = std::exp2 (x[(size_t) k]);
        }
        tally.notes += (uint64_t) count;

        // Whole pairs only: in a chunk of one note this does nothing, and that note is covered by
        // the `carrierIncrementBlock` comparison alone.
        for (int i = 0; i + 2 <= count; i += 2)
        {
            const auto power = libraryExp2Lanes (fastmath::F64x2::load (x.data() + i));
            fastmath::store (y.data() + i, power.value);
            fastmath::store (sure.data() + i, power.sure);
        }
        for (int k = 0; k + 1 < count; ++k)
        {
            // A sure lane is all ones, which as a double is NaN and so not equal to 0.0. Unsure
            // lanes are counted but not compared, since their value is not claimed to be the
            // library's.
            if (sure[(size_t) k] == 0.0)
                ++tally.unsureSse2;
            else if (bitsOf (y[(size_t) k]) != bitsOf (library[(size_t) k]))
                report ("SSE2 lane", notes[(size_t) k], y[(size_t) k], library[(size_t) k]);
        }
        if (avx2)
        {
            // count / 4 * 4 rounds down to whole lanes: 4096 stays 4096 and 1 becomes 0.
            libraryExp2Avx2 (x.data(), y.data(), sure.data(), count / 4 * 4);
            for (int k = 0; k < count / 4 * 4; ++k)
            {
                if (sure[(size_t) k] == 0.0)
                    ++tally.unsureAvx2;
                else if (bitsOf (y[(size_t) k]) != bitsOf (library[(size_t) k]))
                    report ("AVX2 lane", notes[(size_t) k], y[(size_t) k], library[(size_t) k]);
            }
        }

        carrierIncrementBlock (notes.data(), rate, increments.data(), count);
        for (int k = 0; k < count; ++k)
        {
            // Multiplying before dividing matters, as another order could round differently and
            // change the last bit. Note 69 gives 440 * 1 / 48000, about 0.00917; note 160 gives
            // about 1.76 and is held at 0.45.
            const auto want = std::clamp (440.0 * library[(size_t) k] / rate, 1.0e-6, 0.45);
            // Covers the scalar `carrierIncrement` as well. The line printed shows the block's
            // value, so two equal numbers in it mean that the scalar form is the one that differs.
            if (bitsOf (increments[(size_t) k]) != bitsOf (want)
                || bitsOf (want) != bitsOf (carrierIncrement (notes[(size_t) k], rate)))
                report ("block", notes[(size_t) k], increments[(size_t) k], want);
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    int threads = (int) std::thread::hardware_concurrency();
    for (int a = 1; a < argc; ++a)
    {
        if (std::strcmp (argv[a], "--help") == 0 || std::strcmp (argv[a], "-h") == 0)
        {
            std::printf ("Usage: %s [--threads N]\n"
                         "Checks the note increments on every float note from -60 to 160 against the "
                         "library's exp2.\n",
                         argv[0]);
            return 0;
        }
        if (std::strcmp (argv[a], "--threads") == 0 && a + 1 < argc)
            threads = std::max (1, std::atoi (argv[++a]));
        else
        {
            if (std::strcmp (argv[a], "--threads") == 0)
                std::fprintf (stderr, "The option --threads needs a number.\n");
            else
                std::fprintf (stderr, "Unknown option %s.\n", argv[a]);
            std::fprintf (stderr, "Usage: %s [--threads N]\n", argv[0]);
            return 2;
        }
    }

    // Every float from -60 to 160: the positive ones by their bit patterns 0 .. 160, the negative ones
    // -0 .. -60.
    struct Range
    {
        uint32_t first, last;
    };
    std::vector<Range> ranges;
    const auto split = [&ranges] (uint32_t first, uint32_t last)
    {
        // 2^22 patterns are 1024 full chunks. The two calls below make 269 and 266 pieces, small
        // enough to keep the threads evenly busy.
        constexpr uint32_t piece = 1u << 22;
        for (uint64_t s = first; s <= last; s += piece)
            ranges.push_back ({ (uint32_t) s, (uint32_t) std::min<uint64_t> (last, s + piece - 1) });
    };
    split (0u, bitsOf (160.0f));
    // As bits, negative floats grow with their magnitude, so -0 is the first pattern and -60 the
    // last. Both zeros are checked.
    split (bitsOf (-0.0f), bitsOf (-60.0f));

    const bool avx2 = fastmath::processorHasAvx2();
    // Sized before the threads start, so the references the workers hold into it stay valid.
    std::vector<Tally> tallies ((size_t) threads);
    std::atomic<size_t> next { 0 };
    std::mutex printing;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [&, t]
            {
                // The atomic counter hands each range to one worker, and a worker that finishes
                // early takes the next.
                for (size_t r = next++; r < ranges.size(); r = next++)
                    check (ranges[r].first, ranges[r].last, avx2, tallies[(size_t) t], printing);
            });
    for (auto& w : workers)
        w.join();

    Tally total;
    for (const auto& t : tallies)
    {
        total.notes += t.notes;
        total.unsureSse2 += t.unsureSse2;
        total.unsureAvx2 += t.unsureAvx2;
        total.differences += t.differences;
    }
    std::printf ("%" PRIu64 " notes; left to the library: %" PRIu64 " on SSE2 lanes (1 in %.0f), %" PRIu64
                 " on AVX2 lanes%s; %" PRIu64 " differ\n",
                 total.notes, total.unsureSse2,
                 (double) total.notes / (double) std::max<uint64_t> (1, total.unsureSse2), total.unsureAvx2,
                 avx2 ? "" : " (not run: no AVX2)", total.differences);
    return total.differences == 0 ? 0 : 1;
}
