/*
 * Compares two copied document states field by field and builds on that a test fixture that holds
 * edits to the undo history. describeDifference walks the patch first, then the snapshots, the
 * view and the wiring baseline, and stops at the first mismatch. The fixture's two checks note the
 * state, the revision and the listener count before an edit and compare them afterwards; the undo
 * check then steps back and forward and compares whole states again. A field that is not compared
 * here can be lost on undo without these checks noticing, so a new document field needs a line in
 * the comparison.
 */
#pragma once

#include "../DocumentTestHelpers.h"

#include <cmath>
#include <sstream>

namespace nodewharf
{
/** Names the first field in which two document states differ, or returns an empty text when they are the
    same. Floats compare exactly (two NaNs count as equal), shared assets and plug-ins by identity. Instance
    tokens and step revisions are left out: the document renews them on undo by design. */
inline std::string describeDifference (const DocumentState& a, const DocumentState& b)
{
    std::ostringstream out;
    // Without the NaN half an untouched NaN would read as a change, because NaN == NaN is false.
    // Zero and negative zero count as the same, since == treats them alike.
    const auto same = [] (float x, float y) { return x == y || (std::isnan (x) && std::isnan (y)); };
    const auto sameArray = [&] (const auto& x, const auto& y)
    {
        // The size of x alone bounds the loop, so both arrays must have the same length. Two empty
        // arrays count as the same.
        for (size_t i = 0; i < x.size(); ++i)
            if (! same (x[i], y[i]))
                return false;
        return true;
    };

// A macro rather than a lambda, because the return has to leave describeDifference itself. The
// text is evaluated only once the condition holds, so the labels built with std::to_string cost
// nothing for equal fields. It expands to a single if statement, which is why it can be the whole
// body of a loop without braces, and it needs the local `out` in scope.
#define NODEWHARF_DIFFER(what, condition)                                                                    \
    if (condition)                                                                                           \
    {                                                                                                        \
        out << what;                                                                                         \
        return out.str();                                                                                    \
    }

    const auto& p = a.patch;
    const auto& q = b.patch;
    // The module counts are compared before the loop, so that an index valid in p is valid in q as
    // well.
    NODEWHARF_DIFFER ("tuning", p.tuning != q.tuning)
    NODEWHARF_DIFFER ("module count", p.modules.size() != q.modules.size())
    for (size_t i = 0; i < p.modules.size(); ++i)
    {
        // Modules are paired by their place in the list, not by id. The same modules in another
        // order therefore differ, and the first swapped place is reported as "id, kind or label".
        const auto& m = p.modules[i];
        const auto& n = q.modules[i];
        // Puts the module's index, not its id, in front of the field name: the third module in the
        // list gives "module 2 position".
        const auto field = [i] (const char* name) { return "module " + std::to_string (i) + " " + name; };
        NODEWHARF_DIFFER (field ("id, kind or label"),
                          m.id != n.id || m.kind != n.kind || m.customLabel != n.customLabel)
        NODEWHARF_DIFFER (field ("position"), ! same (m.x, n.x) || ! same (m.y, n.y))
        NODEWHARF_DIFFER (field ("values"), ! sameArray (m.values, n.values))
        NODEWHARF_DIFFER (field ("flags"),
                          m.filteredPlayback != n.filteredPlayback || m.bypassed != n.bypassed
                              || m.minimized != n.minimized || m.visualizerGraphOnly != n.visualizerGraphOnly
                              || m.padNotesLocked != n.padNotesLocked || m.submixes != n.submixes
                              || m.binaryModeCC != n.binaryModeCC || m.eqSliders != n.eqSliders)
        NODEWHARF_DIFFER (field ("snapshot slots"),
                          m.snapshotSlotMask != n.snapshotSlotMask || m.snapshotSlotCount != n.snapshotSlotCount)
        NODEWHARF_DIFFER (field ("counts or voice mode"),
                          m.buttons != n.buttons || m.extraInputs != n.extraInputs || m.voiceMode != n.voiceMode)
        NODEWHARF_DIFFER (field ("locks"), m.locked != n.locked)
        NODEWHARF_DIFFER (field ("MIDI controllers"), m.midiCC != n.midiCC)
        NODEWHARF_DIFFER (field ("LFO curve"),
                          ! sameArray (m.lfoPoints, n.lfoPoints) || m.lfoLoopStart != n.lfoLoopStart
                              || m.lfoLoopEnd != n.lfoLoopEnd || m.lfoPreset != n.lfoPreset)
        NODEWHARF_DIFFER (field ("host"),
                          ! same (m.hostWidth, n.hostWidth) || ! same (m.hostHeight, n.hostHeight)
                              || m.hostedPlugin != n.hostedPlugin || m.hostBufferSize != n.hostBufferSize
                              || m.hostCvAssignments != n.hostCvAssignments)
        NODEWHARF_DIFFER (field ("sizes"),
                          ! same (m.textWidth, n.textWidth) || ! same (m.textHeight, n.textHeight)
                              || ! same (m.shaperWidth, n.shaperWidth) || ! same (m.shaperHeight, n.shaperHeight)
                              || ! same (m.padSize, n.padSize))
        NODEWHARF_DIFFER (field ("notes"), m.notes != n.notes || m.notesFontSize != n.notesFontSize)
        NODEWHARF_DIFFER (field ("sample"), m.samplePath != n.samplePath || m.sample != n.sample)
        NODEWHARF_DIFFER (field ("wavetable"),
                          m.builtinWavetable != n.builtinWavetable || m.wavetable != n.wavetable)
        NODEWHARF_DIFFER (field ("formants"),
                          ! sameArray (m.formants[0], n.formants[0]) || ! sameArray (m.formants[1], n.formants[1]))
        NODEWHARF_DIFFER (field ("snapshot key or external state"),
                          m.snapshotKey != n.snapshotKey || m.external != n.external)
    }

    NODEWHARF_DIFFER ("cables", p.cables != q.cables)
    NODEWHARF_DIFFER ("group count", p.groups.size() != q.groups.size())
    for (size_t i = 0; i < p.groups.size(); ++i)
    {
        // Groups are paired by index too, so undo has to restore their order as well as their
        // contents.
        const auto& g = p.groups[i];
        const auto& h = q.groups[i];
        NODEWHARF_DIFFER ("group " + std::to_string (i),
                          g.id != h.id || g.members != h.members || ! same (g.x, h.x) || ! same (g.y, h.y)
                              || ! same (g.width, h.width) || ! same (g.height, h.height) || g.title != h.title
                              || g.colour != h.colour)
    }
    // No count is compared for the macros or for the performance positions further down, so both
    // loops rely on the two states holding equally many.
    for (size_t i = 0; i < p.macros.size(); ++i)
        NODEWHARF_DIFFER ("macro " + std::to_string (i),
                          p.macros[i].targets != q.macros[i].targets || ! same (p.macros[i].value, q.macros[i].value)
                              || p.macros[i].name != q.macros[i].name)
    NODEWHARF_DIFFER ("macro order", p.macroOrder != q.macroOrder)
    NODEWHARF_DIFFER ("initial empty macro", p.initialEmptyMacro != q.initialEmptyMacro)
    NODEWHARF_DIFFER ("macro MIDI controllers", p.macroMidiCC != q.macroMidiCC)
    for (size_t i = 0; i < p.macroPerformancePositions.size(); ++i)
    {
        const auto& r = p.macroPerformancePositions[i];
        const auto& s = q.macroPerformancePositions[i];
        NODEWHARF_DIFFER ("macro position " + std::to_string (i),
                          ! same (r.x, s.x) || ! same (r.y, s.y) || r.placed != s.placed)
    }
    NODEWHARF_DIFFER ("macro appearances", p.macroAppearances != q.macroAppearances)
    NODEWHARF_DIFFER ("performance element count", p.performanceElements.size() != q.performanceElements.size())
    for (size_t i = 0; i < p.performanceElements.size(); ++i)
    {
        // The element counts were found equal just above, which keeps this index valid in both
        // lists.
        const auto& e = p.performanceElements[i];
        const auto& f = q.performanceElements[i];
        NODEWHARF_DIFFER ("performance element " + std::to_string (i),
                          e.id != f.id || e.kind != f.kind || ! same (e.x, f.x) || ! same (e.y, f.y)
                              || ! same (e.width, f.width) || ! same (e.height, f.height)
                              || e.appearance != f.appearance || e.text != f.text || e.sourceModule != f.sourceModule
                              || e.sourcePort != f.sourcePort || e.sourceRightPort != f.sourceRightPort)
    }
    NODEWHARF_DIFFER ("tempo, voices or latency compensation",
                      ! same (p.bpm, q.bpm) || p.voices != q.voices
                          || p.hostLatencyCompensation != q.hostLatencyCompensation)

    NODEWHARF_DIFFER ("snapshots", a.snapshots != b.snapshots || a.snapshotNames != b.snapshotNames
                                       || a.currentSnapshot != b.currentSnapshot)
    NODEWHARF_DIFFER ("view", ! same (a.panX, b.panX) || ! same (a.panY, b.panY) || ! same (a.zoom, b.zoom))
    NODEWHARF_DIFFER ("wiring baseline", a.wiringBaseline != b.wiringBaseline)
#undef NODEWHARF_DIFFER
    return {};
}

/** A document test whose edits are checked against the history: an edit that changes something is one undo
    step that undo and redo take back and forth exactly, and a refused edit leaves no trace at all. */
class EditTest : public DocumentTest
{
protected:
    // Starts listening before each test body, since both checks below work from the change in
    // listenerCalls. A fixture that derives from this one and has its own SetUp must call this one
    // too.
    void SetUp() override { listen(); }

    /** Runs `edit`, which must make exactly one document edit with change flags `changeFlags` (0 or 1):
        undo must then give back the state before it and redo the state after it. The document is left as
        the edit left it. */
    void expectOneUndoStep (const std::function<void()>& edit, int changeFlags)
    {
        // The revision and the listener count are noted here and compared as differences, so a
        // test may make other edits before this call.
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        const auto calls = listenerCalls;

        edit();
        const auto after = document.copyState();
        // Two edits would leave the revision at + 2, and the single undo below would then land
        // between them instead of at `before`. The assertion ends this helper at that point, but
        // the calling test carries on.
        ASSERT_EQ (document.getStateRevision(), revision + 1) << "not exactly one edit";
        // Any non-zero flags mean exactly one listener call and 0 means none. Which flags the
        // listener received is not checked here.
        EXPECT_EQ (listenerCalls - calls, changeFlags != 0 ? 1 : 0) << "change flags";
        ASSERT_TRUE (document.canUndo());
        // Without this check an edit that raises the revision but alters nothing would pass, since
        // undo and redo would compare equal states.
        EXPECT_FALSE (describeDifference (before, after).empty()) << "the edit changed nothing";

        // Undo has to come first and redo last: the redo both proves the way forward and leaves
        // the document in the edited state for the rest of the test.
        document.undo();
        EXPECT_EQ (describeDifference (document.copyState(), before), "") << "undo";
        document.redo();
        EXPECT_EQ (describeDifference (document.copyState(), after), "") << "redo";
    }

    /** Runs `edit`, which must change nothing: no edit, no notification, the same state. */
    void expectNoChange (const std::function<void()>& edit)
    {
        const auto before = document.copyState();
        const auto revision = document.getStateRevision();
        // Noted rather than assumed false, because the document may already have undo steps from
        // earlier edits in the same test.
        const bool couldUndo = document.canUndo();
        const auto calls = listenerCalls;

        edit();
        EXPECT_EQ (document.getStateRevision(), revision) << "an edit was made";
        EXPECT_EQ (document.canUndo(), couldUndo);
        EXPECT_EQ (listenerCalls, calls);
        // Catches a change that was written into the state without raising the revision or calling
        // the listener, which the checks above would miss.
        EXPECT_EQ (describeDifference (document.copyState(), before), "");
    }
};
} // namespace nodewharf
