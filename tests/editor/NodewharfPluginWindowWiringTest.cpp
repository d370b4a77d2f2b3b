/*
 * Checks the wiring between the window's components and the processor: gestures made on the
 * canvas, the panels and the performance bar go in, and the calls that arrive at the EditorPort
 * come out. A recording port stands between the window and the processor, keeping live posts in
 * lists and passing other calls on, so that the flags, the document and the settings behave as
 * usual. Tests call the canvas callbacks directly, or move the real pointer and wait until JUCE
 * has taken each step. The port belongs to the test and the editor refers to it, so the editor has
 * to be destroyed first.
 */
#include "../document/PatchTestHelpers.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/DefaultPatches.h"
#include "editor/WindowFixture.h"
#include "editor/widgets/PerformanceBar.h"
#include "engine/graph/EngineMailboxes.h"
#include "faces/model/FaceAreas.h"
#include "performance/MacroPanel.h"

#include <limits>
#include <vector>

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
/** One live post as the engine would receive it. */
struct Post
{
    // One kind for each posting method of RecordingPort that fills a Post. Puck gestures and wheel
    // moves have lists of their own.
    enum Kind
    {
        byteValue,
        reset,
        unitValue,
        codedValue,
        trigger,
        snapshot,
        padGate
    };
    Kind kind;
    // The module the post is addressed to, as the window passed it on.
    int32_t moduleId;
    /** The switch, code, trigger value, snapshot slot or pad. */
    int64_t code = 0;
    // The position or strength that was posted. A pad gate uses it for its state, 1 for pressed
    // and 0 for released, since code already holds the pad.
    float value = 0.0f;
    // Optional as in the port's methods, so a post without a token differs from one that carries
    // any token at all.
    std::optional<uint64_t> token;
    /** The document generation of a snapshot request. */
    int64_t generation = 0;

    // Floats are compared exactly: what the tests send is either passed on as it is or clamped to
    // exactly 0 or 1. A NaN never equals itself, so a post holding one could not match any
    // expectation.
    bool operator== (const Post& o) const
    {
        return kind == o.kind && moduleId == o.moduleId && code == o.code && value == o.value
               && token == o.token && generation == o.generation;
    }
};

// Lets GoogleTest print a post in a failure. The kind appears as its number in the enum, and the
// token and the generation are left out, so two posts that print alike can still differ in those.
std::ostream& operator<< (std::ostream& out, const Post& post)
{
    return out << "post " << post.kind << " to " << post.moduleId << " code " << post.code << " value "
               << post.value;
}

/** The processor's port, but the live posts and the wheels are recorded instead of reaching the engine. */
class RecordingPort : public EditorPort
{
public:
    // Keeps a reference to the processor's port, which therefore has to outlive this object.
    explicit RecordingPort (EditorPort& processorPort)
        : inner (processorPort)
    {
    }

    // The switch is stored as 1 or 0 in code and the value stays 0, which is how the expected rows
    // for "switch on" and "switch off" are written.
    void postByteValue (int32_t moduleId, bool play, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::byteValue, moduleId, play ? 1 : 0, 0.0f, token });
    }
    void postReset (int32_t moduleId, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::reset, moduleId, 0, 0.0f, token });
    }
    void postUnitValue (int32_t moduleId, float x, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::unitValue, moduleId, 0, x, token });
    }
    // The unsigned 32-bit code fits into the record's 64-bit field without loss, so the same field
    // can serve signed slots and pads too.
    void postCodedValue (int32_t moduleId, uint32_t code, float x, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::codedValue, moduleId, code, x, token });
    }
    void postModuleTrigger (int32_t moduleId, uint8_t value, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::trigger, moduleId, value, 0.0f, token });
    }
    // Records first and then gives the prepared answer, so a refused gate is still found in the
    // list.
    bool setPadGate (int32_t moduleId, int pad, bool pressed, std::optional<uint64_t> token) override
    {
        posts.push_back ({ Post::padGate, moduleId, pad, pressed ? 1.0f : 0.0f, token });
        return answer;
    }
    // The gesture record is kept whole in a list of its own, as it has more numbers than a Post
    // can hold.
    bool postBouncePadGesture (int32_t moduleId, uint64_t token,
                               const BouncePadGesture::Record& gesture) override
    {
        pucks.push_back ({ moduleId, token, gesture });
        return answer;
    }
    // Takes the request apart into the fields of a Post, so a snapshot row can be compared in the
    // same table as the other gestures. Nothing is applied to the document.
    void applySnapshotRequest (int index, int64_t generation, const SnapshotSwitchSource& request) override
    {
        posts.push_back (
            { Post::snapshot, request.moduleId, index, 0.0f, request.instanceToken, generation });
    }
    // Unlike the posts, a wheel move is recorded and also passed on, so a test can check the
    // recorded values and the processor's display value after the same drag.
    void setWheelValue (bool isModWheel, int value) override
    {
        wheels.emplace_back (isModWheel, value);
        inner.setWheelValue (isModWheel, value);
    }

    // From here on the port passes its calls straight to the processor's port, so what the window
    // stores or reads is the processor's real state. A new pure virtual method of EditorPort needs
    // an override here before this class can be created again.
    PatchDocument& getDocument() noexcept override { return inner.getDocument(); }
    GraphMidiControl& getMidiControl() noexcept override { return inner.getMidiControl(); }
    EngineDisplayExchange& getDisplayExchange() noexcept override { return inner.getDisplayExchange(); }
    juce::MidiKeyboardState& getKeyboardState() noexcept override { return inner.getKeyboardState(); }
    juce::CriticalSection& getProcessorLock() noexcept override { return inner.getProcessorLock(); }
    torvel::GlobalSettings& getSettings() noexcept override { return inner.getSettings(); }
    torvel::TorvelParameterBool& getBypassParameter() noexcept override { return inner.getBypassParameter(); }
    MacroParameter& getMacroParameter (int index) noexcept override
    {
        return inner.getMacroParameter (index);
    }
    torvel::TorvelLookAndFeel& getLookAndFeel() noexcept override { return inner.getLookAndFeel(); }
    torvel::PluginNotifications& getNotifications() noexcept override { return inner.getNotifications(); }
    int getUiFlags() const noexcept override { return inner.getUiFlags(); }
    void setUiFlag (int bits, bool on) override { inner.setUiFlag (bits, on); }
    bool areCablesLocked() const noexcept override { return inner.areCablesLocked(); }
    void setCablesLocked (bool locked) override { inner.setCablesLocked (locked); }
    bool isSignalFlowEnabled() const noexcept override { return inner.isSignalFlowEnabled(); }
    void setSignalFlowEnabled (bool enabled) override { inner.setSignalFlowEnabled (enabled); }
    bool isSidechainFromMain() const noexcept override { return inner.isSidechainFromMain(); }
    void setSidechainFromMain (bool fromMain) override { inner.setSidechainFromMain (fromMain); }
    bool takeZoomToFitPending() noexcept override { return inner.takeZoomToFitPending(); }
    void deliverPendingUpdate() override { inner.deliverPendingUpdate(); }
    MpeZoneSettings getMpeZoneSettings() const noexcept override { return inner.getMpeZoneSettings(); }
    void setMpeZoneSettings (const MpeZoneSettings& settings) override
    {
        inner.setMpeZoneSettings (settings);
    }
    MpeResponseSettings getMpeResponse() const noexcept override { return inner.getMpeResponse(); }
    void setMpeResponse (const MpeResponseSettings& response) noexcept override
    {
        inner.setMpeResponse (response);
    }
    void saveMpeResponseSettings() override { inner.saveMpeResponseSettings(); }
    bool hasMtsEspMaster() const noexcept override { return inner.hasMtsEspMaster(); }
    juce::File getScalaFolder() const override { return inner.getScalaFolder(); }
    double getStandaloneTempo (double defaultTempo) const noexcept override
    {
        return inner.getStandaloneTempo (defaultTempo);
    }
    void setStandaloneTempo (double bpm) override { inner.setStandaloneTempo (bpm); }
    void applyHostMacroValues() override { inner.applyHostMacroValues(); }
    void applyModuleValueReports() override { inner.applyModuleValueReports(); }
    void flushPendingValues() override { inner.flushPendingValues(); }
    void setMacroValue (int index, double position) override { inner.setMacroValue (index, position); }
    juce::String loadPreset (const juce::File& file, juce::String* warnings = nullptr) override
    {
        return inner.loadPreset (file, warnings);
    }
    juce::String savePreset (const juce::File& file) override { return inner.savePreset (file); }
    juce::String getCurrentPresetPath() const override { return inner.getCurrentPresetPath(); }
    void setCurrentPresetPath (const juce::String& path) override { inner.setCurrentPresetPath (path); }
    juce::File getPresetsFolder() override { return inner.getPresetsFolder(); }
    juce::File getFactoryPresetsFolder() override { return inner.getFactoryPresetsFolder(); }
    bool isPresetModified() const noexcept override { return inner.isPresetModified(); }
    void setPresetModified (bool modified) noexcept override { inner.setPresetModified (modified); }
    double getWindowScale() const noexcept override { return inner.getWindowScale(); }
    void setWindowScale (double scale) override { inner.setWindowScale (scale); }
    std::pair<int, int> getHostedWindowSize() const noexcept override { return inner.getHostedWindowSize(); }
    void setHostedWindowSize (int width, int height) override { inner.setHostedWindowSize (width, height); }
    int getTextSize() const noexcept override { return inner.getTextSize(); }
    void setTextSize (int size) noexcept override { inner.setTextSize (size); }
    int getToolboxSize() const noexcept override { return inner.getToolboxSize(); }
    void setToolboxSize (int size) override { inner.setToolboxSize (size); }
    int getRenderQuality() const noexcept override { return inner.getRenderQuality(); }
    void setRenderQuality (int quality) override { inner.setRenderQuality (quality); }
    int getMidiChannel() const noexcept override { return inner.getMidiChannel(); }
    void setMidiChannel (int channel) override { inner.setMidiChannel (channel); }
    void saveMidiChannelAndTextSize() override { inner.saveMidiChannelAndTextSize(); }
    bool isGuiAccelerated() const noexcept override { return inner.isGuiAccelerated(); }
    bool getMpeEnabledByDefault() override { return inner.getMpeEnabledByDefault(); }
    void setMpeEnabledByDefault (bool enabled) override { inner.setMpeEnabledByDefault (enabled); }
    bool getWiringSuggestions() override { return inner.getWiringSuggestions(); }
    void setWiringSuggestions (bool enabled) override { inner.setWiringSuggestions (enabled); }
    int getPatchLabelsMode() override { return inner.getPatchLabelsMode(); }
    void setPatchLabelsMode (int mode) override { inner.setPatchLabelsMode (mode); }
    int getAutoPatchOnRemove() override { return inner.getAutoPatchOnRemove(); }
    void setAutoPatchOnRemove (int mode) override { inner.setAutoPatchOnRemove (mode); }
    int getFeedbackConnections() override { return inner.getFeedbackConnections(); }
    void setFeedbackConnections (int mode) override { inner.setFeedbackConnections (mode); }

    // In the order of arrival, which lets a test check that a press comes before its release. A
    // test that opens a window or loads a patch first clears the list before the gesture it is
    // about.
    std::vector<Post> posts;
    struct Puck
    {
        int32_t moduleId;
        uint64_t token;
        BouncePadGesture::Record gesture;
    };
    std::vector<Puck> pucks;
    // The first of each pair is true for the mod wheel and false for the pitch wheel; the second
    // is the value sent.
    std::vector<std::pair<bool, int>> wheels;
    /** What the pad and puck posts answer. */
    bool answer = true;

private:
    // The processor itself, seen through its port interface; not owned.
    EditorPort& inner;
};

/** A window on the recording port. */
class WiringTest : public nodewharf::test::WindowFixture
{
protected:
    // The editor refers to port, a member of this class, and C++ destroys the members of a derived
    // class before those of its base. Left to the fixture's destructor, the editor would outlive
    // the port it uses, so it goes here, before the fixture's own teardown.
    void TearDown() override
    {
        editor.reset();
        nodewharf::test::WindowFixture::TearDown();
    }

    // Takes the place of the fixture's open(): the editor is built on the recording port instead
    // of the processor's own. Flags that the window should start with have to be set before this
    // call.
    NodewharfPluginWindow& openRecorded()
    {
        editor = std::make_unique<NodewharfAudioProcessorEditor> (*processor, port);
        return window();
    }

    // Fetched from the window, so one of the two ways of opening it must have run before.
    const CanvasCallbacks& callbacks() { return window().getCanvasCallbacks(); }

    // Finds the first direct child of the given type. It returns a reference and so has no null to
    // give back; the exception makes the test fail with a message instead.
    template <typename Panel>
    Panel& panel()
    {
        for (auto* child : window().getChildren())
            if (auto* found = dynamic_cast<Panel*> (child))
                return *found;
        throw std::runtime_error ("no such panel");
    }

    /** Answers the open message box with `result`; its title and text, or empty when none is open. */
    static juce::String answerBox (int result)
    {
        // The box may open in a later message, so the queue is pumped until an alert window is the
        // front modal component.
        pumpUntil (
            []
            {
                return dynamic_cast<juce::AlertWindow*> (
                           juce::ModalComponentManager::getInstance()->getModalComponent (0))
                       != nullptr;
            });
        // Looked up again, because the wait can also end without a box. Any other modal component
        // counts as none and gives an empty text, which then fails the caller's comparison.
        auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (dynamic_cast<juce::AlertWindow*> (box) == nullptr)
            return {};
        // Read before the box is closed, since it is deleted soon after.
        const auto description = box->getDescription();
        // The answer's callback runs in a message of the manager's, which then deletes the box.
        juce::Component::SafePointer<juce::Component> answered (box);
        // Only ends the modal state. The wait on the next line lets the callback run and the box
        // be deleted, at which point the safe pointer turns null, so a caller can check the
        // callback's effect as soon as this function returns.
        box->exitModalState (result);
        pumpUntil ([&answered] { return answered == nullptr; });
        return description;
    }

    // Initialised while the test object is built, after the base class, so the fixture must have
    // its processor by then. Tests on this port must not replace the processor, because the port
    // would go on referring to the old one.
    RecordingPort port { *processor };
};

// Its value has no meaning in these tests. It only has to come out of the port as it went into the
// callback.
constexpr uint64_t token = 0x5eed;
// Used for the not-finite cases: neither NaN nor infinity has a sensible place in the range, and
// both are expected to be dropped and not clamped.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST_F (WiringTest, LiveGesturesPostWhatTheEngineTakesAndDropTheRest)
{
    openRecorded();
    // Read before the gestures, none of which edits the document, so the snapshot row must carry
    // this same number.
    const auto generation = processor->getDocument().getGeneration();
    // A gesture, how to make it and what must arrive. An empty list of posts means that the
    // gesture is dropped.
    struct Case
    {
        const char* gesture;
        std::function<void (const CanvasCallbacks&)> make;
        std::vector<Post> posted;
    };
    // A finite value outside 0 to 1 is clamped: 1.7 arrives as 1, -3 as 0 and a spring strength of
    // 2 as 1. A spring number is never clamped: 5 is accepted, while 6 and -1 post nothing, as
    // moving them into range would address another spring. The posts list kind, module, code,
    // value, token and, for snapshots, the generation.
    const Case cases[] = {
        { "switch on",
          [] (auto& c) { c.onModuleSwitch (7, true, token); },
          { { Post::byteValue, 7, 1, 0, token } } },
        { "switch off",
          [] (auto& c) { c.onModuleSwitch (7, false, token); },
          { { Post::byteValue, 7, 0, 0, token } } },
        { "value",
          [] (auto& c) { c.onModuleValue (7, 0.25f, token); },
          { { Post::unitValue, 7, 0, 0.25f, token } } },
        { "value above 1",
          [] (auto& c) { c.onModuleValue (7, 1.7f, token); },
          { { Post::unitValue, 7, 0, 1, token } } },
        { "value below 0",
          [] (auto& c) { c.onModuleValue (7, -3, token); },
          { { Post::unitValue, 7, 0, 0, token } } },
        { "NaN value", [] (auto& c) { c.onModuleValue (7, notANumber, token); }, {} },
        { "infinite value", [] (auto& c) { c.onModuleValue (7, infinity, token); }, {} },
        { "spring 3",
          [] (auto& c) { c.onModuleSubValue (7, 3, 0.5f, token); },
          { { Post::codedValue, 7, 3, 0.5f, token } } },
        { "spring 5, too strong",
          [] (auto& c) { c.onModuleSubValue (7, 5, 2, token); },
          { { Post::codedValue, 7, 5, 1, token } } },
        { "spring 6", [] (auto& c) { c.onModuleSubValue (7, 6, 0.5f, token); }, {} },
        { "spring -1", [] (auto& c) { c.onModuleSubValue (7, -1, 0.5f, token); }, {} },
        { "NaN spring strength", [] (auto& c) { c.onModuleSubValue (7, 2, notANumber, token); }, {} },
        { "first drum pad",
          [] (auto& c) { c.onDrumTrigger (9, false, token); },
          { { Post::trigger, 9, 0, 0, token } } },
        { "second drum pad",
          [] (auto& c) { c.onDrumTrigger (9, true, token); },
          { { Post::trigger, 9, 1, 0, token } } },
        { "reset", [] (auto& c) { c.onModuleTrigger (4, token); }, { { Post::reset, 4, 0, 0, token } } },
        { "snapshot row",
          [] (auto& c) { c.onSnapshotRequest (12, token, 5); },
          { { Post::snapshot, 12, 5, 0, token, generation } } },
        { "pad pressed",
          [] (auto& c) { c.onPadGate (6, 3, true, token); },
          { { Post::padGate, 6, 3, 1, token } } },
        { "pad released",
          [] (auto& c) { c.onPadGate (6, 3, false, token); },
          { { Post::padGate, 6, 3, 0, token } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gesture);
        // Keeps posts made while the window opened, or by the row before, out of this row's
        // comparison.
        port.posts.clear();
        c.make (callbacks());
        // Compares the whole list, so a gesture that posts twice fails as well.
        EXPECT_EQ (port.posts, c.posted);
    }
}

// The canvas learns from the return value whether its gesture was taken, so the port's answer has
// to come back through the callback unchanged, for yes and for no.
TEST_F (WiringTest, PadAndPuckGesturesAnswerWhetherTheEngineTookThem)
{
    openRecorded();
    const auto& c = callbacks();
    // Contains -1.5 and 2, outside the 0 to 1 that plain values are clamped to, so clamping on the
    // way would show up in the comparison below.
    const BouncePadGesture::Record puck { 0.25f, 0.75f, -1.5f, 2.0f, 1 };
    for (const bool taken : { true, false })
    {
        SCOPED_TRACE (taken);
        port.answer = taken;
        port.pucks.clear();
        EXPECT_EQ (c.onPadGate (6, 2, true, token), taken);
        EXPECT_EQ (c.onBouncePadGesture (8, token, puck), taken);
        // Stops before the list is indexed. The gate posted above goes to the other list and does
        // not count here, and a refused puck is still recorded.
        ASSERT_EQ (port.pucks.size(), 1u);
        EXPECT_EQ (port.pucks[0].moduleId, 8);
        EXPECT_EQ (port.pucks[0].token, token);
        EXPECT_EQ (port.pucks[0].gesture, puck) << "the puck goes whole";
    }
}

TEST_F (WiringTest, CanvasRequestsReachMidiLearnMpeTheSidePanelAndTheCableLock)
{
    openRecorded();
    const auto& c = callbacks();

    c.onBeginMidiLearn (3, 2);
    EXPECT_TRUE (processor->getMidiControl().isLearning (3, 2));
    EXPECT_TRUE (c.isMidiLearning (3, 2));
    // Another parameter of the same module, so the answer depends on the exact pair and not just
    // on whether anything is learning.
    EXPECT_FALSE (c.isMidiLearning (3, 1));
    c.onCancelMidiLearn();
    EXPECT_FALSE (c.isMidiLearning (3, 2));

    // The settings are copied, changed and written back whole. The 7 is there to be found again:
    // enabling MPE through the callback must leave the other settings as the user had them.
    auto zones = processor->getMpeZoneSettings();
    zones.enabled = false;
    zones.lowerMembers = 7;
    processor->setMpeZoneSettings (zones);
    EXPECT_FALSE (c.isMpeEnabled());
    EXPECT_TRUE (c.onEnableMpe());
    EXPECT_TRUE (c.isMpeEnabled());
    EXPECT_EQ (processor->getMpeZoneSettings().lowerMembers, 7) << "only the switch changes";

    const auto side = [this]
    { return processor->getUiFlags() & (EditorPort::macroPanelVisible | EditorPort::snapshotsSelected); };
    // Starts with the Snapshots tab selected and the panel hidden, so the request has to do two
    // things: open the panel and clear the snapshot bit.
    processor->setUiFlag (EditorPort::snapshotsSelected, true);
    c.onShowMacroPanel();
    EXPECT_EQ (side(), EditorPort::macroPanelVisible);
    EXPECT_TRUE (panel<MacroPanel>().isVisible());
    // The flag is cleared on the processor directly, so resized() is called to lay the window out
    // with it. The next request then starts from a hidden panel again.
    processor->setUiFlag (EditorPort::macroPanelVisible, false);
    window().resized();
    c.onShowSnapshots();
    EXPECT_EQ (side(), EditorPort::macroPanelVisible | EditorPort::snapshotsSelected);
    EXPECT_TRUE (panel<SnapshotPanel>().isVisible());

    processor->setCablesLocked (true);
    // The lock was set on the processor, behind the window's back. This brings the canvas up to
    // date, and the assertion after it makes sure there is a lock to undo.
    window().syncCableLockButton (false);
    ASSERT_TRUE (window().getCanvas().areCablesLocked());
    c.onUnlockCables();
    EXPECT_FALSE (processor->areCablesLocked());
    EXPECT_FALSE (window().getCanvas().areCablesLocked());
    EXPECT_FALSE (button ("toggleCableLock").getToggleState());
    EXPECT_EQ (button ("toggleCableLock").getTooltip(), "Lock cables");
    // A second call on unlocked cables: a callback that merely flipped the flag would lock them
    // again here.
    c.onUnlockCables();
    EXPECT_FALSE (processor->areCablesLocked()) << "unlocked cables stay unlocked";
}

TEST_F (WiringTest, TheCanvasQuestionsAnswerFromTheStoredChoiceOrAsk)
{
    openRecorded();
    const auto& c = callbacks();
    // Collect the answers in order, so the tests can also see how many came and that a question
    // still open has given none.
    std::vector<bool> reconnect;
    std::vector<ui::FeedbackDecision> feedback;
    const auto askRemoval = [&] { c.onAskRemovalReconnect ([&] (bool r) { reconnect.push_back (r); }); };
    const auto askFeedback = [&]
    { c.onAskFeedbackPlacement ([&] (ui::FeedbackDecision d) { feedback.push_back (d); }); };

    // Choice 1 answers yes and choice 2 answers no. The queue is not pumped before the check, so a
    // stored choice has to answer within the call itself.
    processor->setAutoPatchOnRemove (1);
    askRemoval();
    processor->setAutoPatchOnRemove (2);
    askRemoval();
    EXPECT_EQ (reconnect, (std::vector<bool> { true, false }));
    // For feedback cables, choice 2 is a refusal: the decision comes back with connect off and
    // nobody is asked.
    processor->setFeedbackConnections (2);
    askFeedback();
    ASSERT_EQ (feedback.size(), 1u);
    EXPECT_FALSE (feedback[0].connect);

    // With choice 0 the window asks: a dialog is up, and the count stays at 2 because the callback
    // waits for the user.
    processor->setAutoPatchOnRemove (0);
    askRemoval();
    EXPECT_NE (window().getPatchChoiceDialog(), nullptr) << "asked";
    EXPECT_EQ (reconnect.size(), 2u);
}

TEST_F (WiringTest, TheMacroPanelsRemovalRunsOnlyAfterOk)
{
    openRecorded();
    auto& macros = panel<MacroPanel>();
    // Calling an empty std::function throws, so the test first makes sure that the window has
    // connected the hook.
    ASSERT_TRUE (macros.onConfirmMacroRemoval);
    // The number is the result the box is closed with: 1 stands for OK and 0 for cancelling.
    for (const auto& [answer, removes] : { std::pair { 1, true }, std::pair { 0, false } })
    {
        bool removed = false;
        // The macro's index starts at 0 while the text counts from 1, so index 0 is asked about as
        // Macro 1. The 2 is the number of assigned parameters named in the question.
        macros.onConfirmMacroRemoval (0, 2, [&removed] { removed = true; });
        EXPECT_EQ (answerBox (answer),
                   "Remove Macro 1. Remove Macro 1 and unassign its 2 assigned parameters?");
        // Can be read at once, because answerBox() returns only after the box and its callback are
        // done.
        EXPECT_EQ (removed, removes) << "answer " << answer;
    }
}

// The macro panel's highlights
TEST_F (WiringTest, TheMacroPanelsHighlightsMarkTheTargetsOnTheCanvas)
{
    openRecorded();
    auto& macros = panel<MacroPanel>();
    ASSERT_TRUE (macros.onHighlightMacroTargets);
    // The panel's dialogs need a component to appear in, and that has to be the window.
    EXPECT_EQ (macros.dialogHost.getComponent(), &window());
    // Taken from the patch that the processor starts with, so the target names a module the canvas
    // can mark. at() throws if that patch were empty.
    const auto id = processor->getDocument().copyState().patch.modules.at (0).id;
    MacroTarget target;
    target.moduleId = id;
    // The second argument asks for the targets to be selected too, so the two checks below cover
    // the marks and the selection.
    macros.onHighlightMacroTargets ({ target }, true);
    EXPECT_EQ (window().getCanvas().getHighlightRefs(), (std::vector<HighlightRef> { { id, 0 } }));
    EXPECT_EQ (window().getCanvas().getSelection(), std::set<int32_t> { id }) << "select also selects";
}

TEST_F (WiringTest, TheBarsWheelsAndKeysPlayIntoTheProcessorAndHidingItEndsTheNote)
{
    // Set before the window is built, so the bar is there from the start and can be reached with
    // the pointer.
    processor->setUiFlag (EditorPort::keyboardVisible, true);
    openRecorded();
    nodewharf::test::OnDesktop shown (*editor);
    auto* bar = dynamic_cast<PerformanceBar*> (findById (window(), "performanceBar"));
    ASSERT_NE (bar, nullptr);
    ASSERT_TRUE (bar->isShowing());

    // Each wheel pulled from its middle to above its top, then let go.
    for (auto* wheel : { &bar->getModWheel(), &bar->getPitchWheel() })
    {
        // The pointer is moved in screen coordinates, which exist only because the window is on
        // the desktop.
        const auto area = wheel->getScreenBounds();
        ASSERT_TRUE (moveTo (area.getCentre()));
        ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
        // The press travels through the window system and reaches JUCE some time later. Moving on
        // before JUCE has taken it would be a mere hover, and the wheel would not turn.
        ASSERT_TRUE (
            pumpUntil ([] { return juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE never took the press";
        // The top edge of the wheel is its highest position: 127 for the mod wheel and 16383, the
        // largest 14-bit value, for the pitch wheel.
        ASSERT_TRUE (moveTo ({ area.getCentreX(), area.getY() }));
        ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
        ASSERT_TRUE (
            pumpUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
            << "JUCE never took the release";
    }
    // Waits for the last entry to be the pitch wheel's middle, 8192. The pitch wheel is pulled
    // second, so nothing from the mod wheel can follow it in the list.
    EXPECT_TRUE (pumpUntil (
        [this] {
            return ! port.wheels.empty() && port.wheels.back() == std::pair { false, 8192 };
        }))
        << "the pitch wheel never sprang back";
    // At least the mod wheel's top, the pitch wheel's top and the return to the middle. The drags
    // may add values in between, which is why the tops are searched for and not expected at fixed
    // places.
    ASSERT_GE (port.wheels.size(), 3u);
    EXPECT_NE (std::find (port.wheels.begin(), port.wheels.end(), std::pair { true, 127 }),
               port.wheels.end());
    EXPECT_NE (std::find (port.wheels.begin(), port.wheels.end(), std::pair { false, 16383 }),
               port.wheels.end());
    EXPECT_EQ (port.wheels.back(), (std::pair { false, 8192 })) << "the pitch wheel springs back";
    // The recording port passes wheel moves on, so the processor's display value has followed: 127
    // of 127 is 1.
    EXPECT_FLOAT_EQ (processor->getDisplayExchange().modWheel.load(), 1.0f);

    // A key held down, then the bar closed under it.
    auto& keyboard = bar->getKeyboard();
    // The state shared between the on-screen keyboard and the processor. The note is looked for
    // here and not in the port's lists.
    auto& keys = processor->getKeyboardState();
    // Note 48 is a C and so has a white key. The point is taken in the middle of the key's width
    // and then turned into screen coordinates.
    const auto key = keyboard.localPointToGlobal (keyboard.whiteKeyBounds (48).getCentre().withY (80.0f));
    ASSERT_TRUE (moveTo (key.roundToInt()));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    EXPECT_TRUE (pumpUntil ([&keys] { return keys.isNoteOn (1, 48); })) << "the pressed key plays no note";
    // The button is clicked by message, since the real pointer is still holding the key down.
    button ("toggleWorkspaceKeyboard").triggerClick();
    EXPECT_TRUE (pumpUntil ([bar] { return ! bar->isVisible(); })) << "the posted click never hid the bar";
    // The mask has a bit for each of the 16 MIDI channels, so the note must have ended on
    // whichever channel it was played. The pointer is still down here, so it was the closing that
    // ended it.
    EXPECT_FALSE (keys.isNoteOnForChannels (0xffff, 48)) << "closing the bar ends its note";
    // Lets go of the real mouse button, which would otherwise stay pressed for whatever uses the
    // pointer next.
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (pumpUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }))
        << "JUCE never took the release";
}

TEST_F (WiringTest, ALabelStyleStoredByAnotherWindowRetitlesAndReranksTheBrowser)
{
    openRecorded();
    nodewharf::test::OnDesktop shown (*editor);
    ModuleBrowser* browser = nullptr;
    for (auto* child : window().getChildren())
        if (auto* found = dynamic_cast<ModuleBrowser*> (child))
            browser = found;
    ASSERT_NE (browser, nullptr);
    // The second argument makes the editor report the change, so the browser searches as if the
    // text had been typed.
    browser->getSearchEditor().setText ("control mixer", true);
    // An empty list gives an empty text, so the waits below can ask again and again while the
    // results are being rebuilt.
    const auto first = [browser]
    { return browser->getResults().isEmpty() ? juce::String() : browser->getResults()[0]->getTitleText(); };
    ASSERT_EQ (window().getPatchLabelStyle(), 1);
    EXPECT_TRUE (pumpUntil ([&first] { return first() == "Control Mixer"; }))
        << "the first result: " << first();

    // A second processor with a window of its own. The style is set there and nowhere in the first
    // window, so it can reach that one only through what the two share.
    NodewharfAudioProcessor otherProcessor;
    {
        // createEditor() hands over ownership. The inner block ends the editor before its
        // processor, which is declared outside.
        std::unique_ptr<juce::AudioProcessorEditor> other (otherProcessor.createEditor());
        auto* otherEditor = dynamic_cast<NodewharfAudioProcessorEditor*> (other.get());
        ASSERT_NE (otherEditor, nullptr);
        otherEditor->getWindow()->setPatchLabelStyle (2);
        // Waits for the four places together, as they need not change in the same message: the
        // window, the canvas, the browser, and the search result with its new title and rank.
        EXPECT_TRUE (pumpUntil (
            [&]
            {
                return window().getPatchLabelStyle() == 2 && window().getCanvas().getPatchLabels() == 2
                       && browser->getPatchLabelStyle() == 2 && first() == "CV Mixer";
            }))
            << "the window's style " << window().getPatchLabelStyle() << ", the first result " << first();
    }
    // Asked again after the other window has closed, so the style must not have been tied to that
    // window's life.
    EXPECT_EQ (window().getPatchLabelStyle(), 2);
    EXPECT_EQ (window().getCanvas().getPatchLabels(), 2);
    EXPECT_EQ (browser->getPatchLabelStyle(), 2);
    EXPECT_EQ (first(), "CV Mixer");
    EXPECT_TRUE (browser->getResults()[0]->isShowing());
    EXPECT_TRUE (nodewharf::test::captureScreen (browser->getScreenBounds(), "module-browser-hardware-labels")
                     .existsAsFile());
}

TEST_F (WiringTest, ADrumTriggerReachesTheEngineOnlyForAModuleItHolds)
{
    // Opened with the fixture's open() on the processor's own port, because here the post has to
    // get as far as the engine's mailbox.
    open();
    const auto state = processor->getDocument().copyState();
    const auto& module = state.patch.modules.front();
    // Three triggers of which one is good: the first fits, the second names an id the patch does
    // not hold, and the third has the right id with a token that is not the module's.
    callbacks().onDrumTrigger (module.id, true, module.instanceToken);
    callbacks().onDrumTrigger (module.id + 1000, false, module.instanceToken);
    callbacks().onDrumTrigger (module.id, false, module.instanceToken + 1);

    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    // Must be exactly one, and the test stops otherwise, since the entry is read next.
    ASSERT_EQ (processor->getEngine().mailboxes.readTriggers (triggers), 1)
        << "unknown id and old token dropped";
    // The 1 is the second drum pad, which the callback was given as true. The two dropped triggers
    // were sent with false, so neither could be mistaken for this one.
    EXPECT_EQ (triggers[0], (TriggerEntry { module.id, 1, module.instanceToken }));
}

TEST_F (WiringTest, TheParameterMenuLearnsThroughTheWindow)
{
    openRecorded();
    Patch patch;
    // The id 1 is the module number that the learn checks at the end of the test ask about.
    addModule (patch, kind::lfo, 1);
    DocumentState state;
    state.patch = patch;
    processor->getDocument().replaceState (state, true);
    // The canvas has to show the new patch before its state is used to work out where to click.
    ASSERT_TRUE (canvasShowsDocument());
    auto& canvas = window().getCanvas();
    const auto& lfo = canvas.getState().patch.modules.front();
    // The control's bounds are in the module's own units, so they are scaled for the module's kind
    // first, then moved by the module's place on the canvas, and then turned into a screen point
    // with the current pan and zoom.
    const auto local = controlHitBounds (lfo, lfoModule::rate).getCentre() * moduleScaleForKind (lfo.kind);
    const auto point = canvas.canvasToScreen ({ lfo.x + local.x, lfo.y + local.y });

    // Builds the menu anew on each call, because its entries depend on whether the parameter is
    // learning. It searches submenus too and returns a copy of the action, which can be run after
    // the menu is gone. A missing or disabled entry gives an empty function.
    const auto learnItem = [&canvas, point] (const juce::String& text)
    {
        const auto menu = canvas.showParameterMenu (point);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text && it.getItem().isEnabled)
                return it.getItem().action;
        return std::function<void()>();
    };
    auto learn = learnItem ("Learn...");
    ASSERT_TRUE (learn != nullptr);
    learn();
    EXPECT_TRUE (processor->getMidiControl().isLearning (1, lfoModule::rate));
    // Asked for only after learning has begun, so that the menu is built from the changed state.
    auto stop = learnItem ("Stop Learning");
    ASSERT_TRUE (stop != nullptr);
    stop();
    EXPECT_FALSE (processor->getMidiControl().isLearning (1, lfoModule::rate));
}

TEST_F (WiringTest, APadPressedOnTheCanvasPostsItsGateAndItsRelease)
{
    openRecorded();
    nodewharf::test::OnDesktop shown (*editor);
    DocumentState state;
    // The patch holds this one module, with id 1, so the id in the expected posts is known
    // beforehand.
    state.patch.modules.push_back (makeModuleRecord (kind::pads4, 1, { 200.0f, 0.0f }));
    state.zoom = 1.0f;
    processor->getDocument().replaceState (state, true);
    ASSERT_TRUE (canvasShowsDocument());
    auto& canvas = window().getCanvas();
    // Copied from the canvas's state, because the expected posts need the token of the module as
    // the canvas holds it.
    const auto pads = canvas.getState().patch.modules.front();
    // Pad 3, aimed at a point 20 units above the middle of its cell, before the module's scale is
    // applied.
    const auto cell = getPadGridCellBounds (kind::pads4, 3).getCentre().translated (0.0f, -20.0f);
    const auto scale = moduleScaleForKind (kind::pads4);
    const auto point = canvas.canvasToScreen ({ pads.x + cell.x * scale, pads.y + cell.y * scale });

    // Drops anything posted while the window opened and the patch was loaded, so that only the
    // click is left to compare.
    port.posts.clear();
    ASSERT_TRUE (moveTo (canvas.localPointToGlobal (point).roundToInt()));
    ASSERT_TRUE (nodewharf::test::click());
    // A click is a press and a release, so there are two posts for the same pad and token: value 1
    // first, then 0.
    const std::vector<Post> gateAndRelease { { Post::padGate, 1, 3, 1, pads.instanceToken },
                                             { Post::padGate, 1, 3, 0, pads.instanceToken } };
    EXPECT_TRUE (pumpUntil ([&] { return port.posts.size() >= gateAndRelease.size(); }))
        << port.posts.size() << " posts";
    // The wait ends at two posts or more, and this comparison also rejects a third one or a wrong
    // order.
    EXPECT_EQ (port.posts, gateAndRelease);
}

TEST_F (WiringTest, AClickedStepTakesTheNextKeyOfTheOnScreenKeyboardOnce)
{
    // The notes are to come from the on-screen keyboard, so it has to be visible when the window
    // opens.
    processor->setUiFlag (EditorPort::keyboardVisible, true);
    openRecorded();
    nodewharf::test::OnDesktop shown (*editor);
    DocumentState state;
    state.patch.modules.push_back (makeModuleRecord (kind::stepSequencer, 1, { 200.0f, 0.0f }));
    state.zoom = 1.0f;
    processor->getDocument().replaceState (state, true);
    ASSERT_TRUE (canvasShowsDocument());
    auto& canvas = window().getCanvas();
    const auto sequencer = canvas.getState().patch.modules.front();
    // The note parameter of the step with index 1. The click, the reading of the value and the
    // check at the end all refer to this one.
    const auto step = stepSequencerModule::noteParam (1);
    const auto local = controlBounds (sequencer, step).getCentre();
    const auto scale = moduleScaleForKind (kind::stepSequencer);
    const auto point =
        canvas.canvasToScreen ({ sequencer.x + local.x * scale, sequencer.y + local.y * scale });
    // Reads the document afresh on each call, so the wait below sees the value change.
    const auto stepValue = [this, step]
    { return processor->getDocument().copyState().patch.modules.front().values[(size_t) step]; };

    ASSERT_TRUE (moveTo (canvas.localPointToGlobal (point).roundToInt()));
    // The click on the step is what makes it wait for a note. It comes before any key is pressed,
    // since a key alone would have no step to go to.
    ASSERT_TRUE (nodewharf::test::click());
    pumpMessages();
    auto* bar = dynamic_cast<PerformanceBar*> (findById (window(), "performanceBar"));
    ASSERT_NE (bar, nullptr);
    auto& keyboard = bar->getKeyboard();
    // Clicks a white key with the real pointer and answers whether both the move and the click
    // worked. The notes used, 50 and 52, are D and E, which have white keys.
    const auto press = [&keyboard] (int note)
    {
        const auto key =
            keyboard.localPointToGlobal (keyboard.whiteKeyBounds (note).getCentre().withY (80.0f));
        return moveTo (key.roundToInt()) && nodewharf::test::click();
    };
    ASSERT_TRUE (press (50));
    // The note number itself is stored as the step's value, so key 50 has to give 50.
    EXPECT_TRUE (pumpUntil ([&] { return stepValue() == 50.0f; }))
        << "the first key sets the step, which holds " << stepValue();
    // A key reaches the step as JUCE takes its press, and the click returns once JUCE took it.
    ASSERT_TRUE (press (52));
    // The first key used up the step's waiting, so the second one only plays: 52 must not replace
    // the 50.
    EXPECT_EQ (stepValue(), 50.0f) << "the first key only";
}
