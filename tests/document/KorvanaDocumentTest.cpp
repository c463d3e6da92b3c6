/*
 * Tests KorvanaDocument through a fixture that owns a recording host, a document wired to that
 * host, and a log that recording listeners append to. The cases cover the default bindings, the
 * folder suggested for Save As, reads of missing codes, and undoable and non-undoable edits of
 * bindings and settings together with the changed flag. They also cover left/right mirroring by
 * switchActions, the undo history limit, and the order of opened, changed and closing calls to
 * listeners, including self-removal and moving listeners to a replacement document. Recent-file
 * memory is checked both with and without a host.
 */
#include "DocumentTestDoubles.h"

#include "document/KorvanaDocument.h"

#include <gtest/gtest.h>

namespace korvana
{
namespace
{
using test::DocumentRecordingHost;
using test::DocumentRecordingListener;

// A Shift keyPress binding whose nativeCode equals its key code, so two of these bindings differ
// exactly when their keys differ.
GestureConfig keyBinding(GestureCode code, int key)
{
    return GestureConfig(code, ActionKind::keyPress, juce::ModifierKeys(ModifierFlag::shift), key,
                         std::uint32_t(key), {}, {});
}

class KorvanaDocumentTest : public ::testing::Test
{
protected:
    // Declared before document so it is built first and destroyed last, outliving the document
    // that keeps a pointer to it.
    DocumentRecordingHost host;
    KorvanaDocument document{"untitled", &host};
    // Shared by the recording listeners each test creates; tests clear it after registering
    // listeners to drop the opened and changed calls that adding produces.
    std::vector<std::string> log;
};

TEST_F(KorvanaDocumentTest, NewDocumentHoldsTheDefaultBindings)
{
    const auto bindings = document.getGestureConfigs();
    ASSERT_EQ(bindings.size(), 82u);

    int switchModes = 0;
    for (const auto& [code, config] : bindings)
    {
        EXPECT_EQ(code, config.gestureCode);
        // gestureHand picks the partner: a left code's twin is code + 1 and a right code's twin is
        // code - 1, so 0x1711 pairs with 0x1712.
        EXPECT_TRUE(bindings.count(gestureHand(code) == GestureHand::left ? code + 1 : code - 1))
            << code;
        // Only the rapid multi-tap category starts as switchMode, and exactly four codes fall in
        // it; every other default action is none.
        const bool multiTap = gestureCategory(code) == GestureCategory::rapidMultiTaps;
        EXPECT_EQ(config.action, multiTap ? ActionKind::switchMode : ActionKind::none) << code;
        switchModes += multiTap ? 1 : 0;
    }
    EXPECT_EQ(switchModes, 4);
    for (const GestureCode code : {0x1711, 0x10411, 0x30511, 0x30A01, 0xB02, 0x362})
        EXPECT_TRUE(document.hasGestureConfig(code)) << code;
    for (const GestureCode code : {0x10511, 0x411, 0x1712 + 0x10000})
        EXPECT_FALSE(document.hasGestureConfig(code)) << code;

    const auto defaults = KorvanaDocument::getDefaultGestureConfigs();
    ASSERT_EQ(defaults.size(), 82u);
    EXPECT_EQ(defaults.front().gestureCode, 0x1711);
    // The list starts with 0x1711, and its partner 0x1712 sits at index 41, halfway through the 82
    // entries.
    EXPECT_EQ(defaults[41].gestureCode, 0x1712);
    EXPECT_EQ(defaults.back().gestureCode, 0x30A02);
    EXPECT_EQ(document.getDocumentConfig(), DocumentConfig());
    EXPECT_EQ(document.getDocumentTitle(), "untitled");
    EXPECT_FALSE(document.hasChangedSinceSaved());
}

TEST_F(KorvanaDocumentTest, SavingStartsInAFolderThatExists)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto missing = home.getChildFile("no such folder 9f1c").getChildFile("Racing Night");
    // Asserting the parent is absent makes sure the fallback path is what gets tested.
    ASSERT_FALSE(missing.getParentDirectory().exists());
    // The suggestion falls back to the home folder, keeps the base name and adds the .kvn
    // extension.
    const auto inHome = document.getSuggestedSaveAsFile(missing);
    EXPECT_EQ(inHome.getParentDirectory(), home);
    EXPECT_TRUE(inHome.getFileName().startsWith("Racing Night")) << inHome.getFileName();
    EXPECT_TRUE(inHome.hasFileExtension(".kvn")) << inHome.getFullPathName();

    // A temporary file guarantees a folder that exists, and there the suggestion stays in that
    // folder.
    const juce::TemporaryFile existing;
    const auto folder = existing.getFile().getParentDirectory();
    EXPECT_EQ(
        document.getSuggestedSaveAsFile(folder.getChildFile("Racing Night")).getParentDirectory(),
        folder);
}

TEST_F(KorvanaDocumentTest, MissingBindingReadsAsTheDefaultRecord)
{
    // An unknown code yields the default record with gestureCode -1, not a record carrying the
    // requested code.
    EXPECT_EQ(document.getGestureConfig(0x999999), GestureConfig());
    EXPECT_EQ(document.getGestureConfig(0x1711).gestureCode, 0x1711);
}

TEST_F(KorvanaDocumentTest, UserEditIsOneUndoStepAndMarksChanged)
{
    const auto before = document.getGestureConfig(0x1711);
    document.setGestureConfig(keyBinding(0x1711, 'A'), true);

    EXPECT_EQ(document.getGestureConfig(0x1711), keyBinding(0x1711, 'A'));
    EXPECT_TRUE(document.hasChangedSinceSaved());
    // The single edit is expected to occupy 10 units in the undo manager, and it must reach the
    // host as at least one command-status change.
    EXPECT_EQ(document.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), 10);
    EXPECT_GT(host.commandStatusChanges, 0);

    ASSERT_TRUE(document.getUndoManager().undo());
    EXPECT_EQ(document.getGestureConfig(0x1711), before);
    ASSERT_TRUE(document.getUndoManager().redo());
    EXPECT_EQ(document.getGestureConfig(0x1711), keyBinding(0x1711, 'A'));
}

TEST_F(KorvanaDocumentTest, EqualBindingAndCodeZeroChangeNothing)
{
    DocumentRecordingListener listener("L", log);
    document.addDocumentListener(&listener);
    log.clear();

    // A binding equal to the current one, and any binding for code 0, must be no-ops: no listener
    // call, no undo step, no stored code 0 and no changed flag.
    document.setGestureConfig(document.getGestureConfig(0x1711), true);
    document.setGestureConfig(keyBinding(0, 'A'), true);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(document.getUndoManager().canUndo());
    EXPECT_FALSE(document.hasGestureConfig(0));
    EXPECT_FALSE(document.hasChangedSinceSaved());
    document.removeDocumentListener(&listener);
}

TEST_F(KorvanaDocumentTest, NewCodeJoinsTheCurrentStepWithoutMarkingChanged)
{
    document.setGestureConfig(keyBinding(0x1711, 'A'), true);
    // Clearing the flag lets the next call show that adding a brand-new code leaves it clear.
    document.setChangedFlag(false);

    document.setGestureConfig(keyBinding(0x123451, 'B'), true);
    EXPECT_TRUE(document.hasGestureConfig(0x123451));
    EXPECT_FALSE(document.hasChangedSinceSaved());

    // One transaction holds both; undoing it keeps the new binding (nothing to restore).
    ASSERT_TRUE(document.getUndoManager().undo());
    // The new code joined the still-open transaction of the 'A' edit, so a single undo empties the
    // history.
    EXPECT_FALSE(document.getUndoManager().canUndo());
    EXPECT_EQ(document.getGestureConfig(0x123451), keyBinding(0x123451, 'B'));
    // 0x1711 returns to its default action none.
    EXPECT_EQ(document.getGestureConfig(0x1711).action, ActionKind::none);
}

TEST_F(KorvanaDocumentTest, TwoEditsAreTwoStepsBackToTheOriginal)
{
    const auto original = document.getGestureConfig(0x2721);
    document.setGestureConfig(keyBinding(0x2721, 'A'), true);
    document.setGestureConfig(keyBinding(0x2721, 'B'), true);

    // Each edit is its own step, so undo walks back 'B', then 'A', then reaches the original.
    ASSERT_TRUE(document.getUndoManager().undo());
    EXPECT_EQ(document.getGestureConfig(0x2721), keyBinding(0x2721, 'A'));
    ASSERT_TRUE(document.getUndoManager().undo());
    EXPECT_EQ(document.getGestureConfig(0x2721), original);
    EXPECT_FALSE(document.getUndoManager().canUndo());
}

TEST_F(KorvanaDocumentTest, SettingsEditsAreUndoableAndEqualOnesIgnored)
{
    document.setDocumentConfig(document.getDocumentConfig(), true);
    EXPECT_FALSE(document.getUndoManager().canUndo());

    const auto edited = DocumentConfig().withLeftXaxisSpeed(80);
    document.setDocumentConfig(edited, true);
    EXPECT_EQ(document.getDocumentConfig(), edited);
    EXPECT_TRUE(document.hasChangedSinceSaved());

    ASSERT_TRUE(document.getUndoManager().undo());
    EXPECT_EQ(document.getDocumentConfig(), DocumentConfig());
}

TEST_F(KorvanaDocumentTest, NonUndoableSettingsDoNotMarkChanged)
{
    // false stores the settings outside undo history and leaves the changed flag clear.
    document.setDocumentConfig(DocumentConfig().withName("Loaded"), false);
    EXPECT_EQ(document.getDocumentConfig().getName(), "Loaded");
    EXPECT_FALSE(document.hasChangedSinceSaved());
}

TEST_F(KorvanaDocumentTest, SwitchActionsTwiceRestoresAndUndoRestoresExactly)
{
    document.setGestureConfig(keyBinding(0x1711, 'L'), true);
    document.setGestureConfig(keyBinding(0x1712, 'R'), true);
    document.setGestureConfig(keyBinding(0x5550, 'N'), false); // hand field 0, new code
    document.setGestureConfig(keyBinding(0x5553, 'X'), false); // hand field 3, new code
    document.setDocumentConfig(DocumentConfig().withLeftXaxisSpeed(90).withRightYaxisRest(5), true);
    const auto bindings = document.getGestureConfigs();
    const auto settings = document.getDocumentConfig();

    // switchActions swaps each left binding with its right partner while each record keeps its own
    // gesture code, and the settings become settings.mirrored().
    document.switchActions();
    EXPECT_EQ(document.getGestureConfig(0x1711), keyBinding(0x1711, 'R'));
    EXPECT_EQ(document.getGestureConfig(0x1712), keyBinding(0x1712, 'L'));
    EXPECT_EQ(document.getGestureConfig(0x5550), keyBinding(0x5550, 'N')); // 0 stays, 3 dropped
    EXPECT_FALSE(document.hasGestureConfig(0x5553));
    EXPECT_EQ(document.getDocumentConfig(), settings.mirrored());
    EXPECT_TRUE(document.hasChangedSinceSaved());

    // The whole switch is a single undo step, and undoing it also restores the dropped 0x5553.
    ASSERT_TRUE(document.getUndoManager().undo());
    EXPECT_EQ(document.getGestureConfigs(), bindings);
    EXPECT_EQ(document.getDocumentConfig(), settings);

    document.switchActions();
    document.switchActions();
    // Two switches in a row restore the pairs and the settings, but not the binding with hand
    // field 3, hence the erase.
    auto expected = bindings;
    expected.erase(0x5553);
    EXPECT_EQ(document.getGestureConfigs(), expected);
    EXPECT_EQ(document.getDocumentConfig(), settings);
}

TEST_F(KorvanaDocumentTest, HistoryKeepsThirtyTransactionsAfterFortyEdits)
{
    // Keys run 'A'..'Z' and then 'A'+100 onward, so every edit differs from the previous one and
    // none is ignored as equal.
    for (int i = 0; i < 40; ++i)
        document.setGestureConfig(keyBinding(0x1711, 'A' + (i % 26) + (i / 26) * 100), true);

    auto& undo = document.getUndoManager();
    int steps = 0;
    while (undo.undo())
        ++steps;
    // History keeps 30 transactions, so the first 10 of the 40 edits can no longer be undone.
    EXPECT_EQ(steps, 30);
    // The oldest kept step put back the binding of edit 10 (index 9).
    EXPECT_EQ(document.getGestureConfig(0x1711), keyBinding(0x1711, 'A' + 9));
}

TEST_F(KorvanaDocumentTest, ListenerGetsOpenedThenChangedBeforeAddReturns)
{
    DocumentRecordingListener a("A", log);
    document.addDocumentListener(&a);
    document.addDocumentListener(&a); // not added twice, but told again
    document.addDocumentListener(nullptr);
    // Adding a listener calls opened and then changed at once; a repeated add is not stored twice
    // yet repeats both calls, and nullptr is ignored.
    EXPECT_EQ(log, (std::vector<std::string>{"A opened", "A changed", "A opened", "A changed"}));
    EXPECT_EQ(a.lastDocument, &document);

    log.clear();
    document.notifyDocumentChanged();
    EXPECT_EQ(log, std::vector<std::string>{"A changed"});
    document.removeDocumentListener(&a);
}

TEST_F(KorvanaDocumentTest, ListenersAreCalledNewestFirst)
{
    DocumentRecordingListener a("A", log), b("B", log), c("C", log);
    for (auto* l : {&a, &b, &c})
        document.addDocumentListener(l);
    log.clear();

    document.setGestureConfig(keyBinding(0x1711, 'A'), true);
    // Listeners are called newest first: C, then B, then A.
    EXPECT_EQ(log, (std::vector<std::string>{"C changed", "B changed", "A changed"}));

    log.clear();
    document.notifyDocumentClosing();
    EXPECT_EQ(log, (std::vector<std::string>{"C closing", "B closing", "A closing"}));
    // Closing also leaves the changed flag clear after the edit.
    EXPECT_FALSE(document.hasChangedSinceSaved());
}

TEST_F(KorvanaDocumentTest, ListenerMayRemoveItselfDuringACall)
{
    struct Leaving : DocumentListener
    {
        int calls = 0;
        void documentChanged(KorvanaDocument* d) override
        {
            ++calls;
            d->removeDocumentListener(this);
        }
    } leaving;
    DocumentRecordingListener a("A", log);
    document.addDocumentListener(&a);
    // Adding calls documentChanged at once, so leaving removes itself during its own add and
    // counts exactly one call.
    document.addDocumentListener(&leaving); // removes itself from within the add
    log.clear();

    document.notifyDocumentChanged();
    document.notifyDocumentChanged();
    // Later notifications reach only A, and calling on through the listeners survives a removal
    // made during a call.
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A changed", "A changed"}));
}

TEST_F(KorvanaDocumentTest, ReplacingTheDocumentMovesListenersInOrder)
{
    DocumentRecordingListener a("A", log), b("B", log);
    document.addDocumentListener(&a);
    document.addDocumentListener(&b);
    log.clear();

    KorvanaDocument next("next", &host);
    document.notifyDocumentClosing();
    // Listeners move over oldest first, each told opened and changed by next as it arrives; the
    // next notification then runs newest first, B before A.
    next.takeListenersFrom(document);
    next.notifyDocumentChanged();

    EXPECT_EQ(log, (std::vector<std::string>{"B closing", "A closing", "A opened", "A changed",
                                             "B opened", "B changed", "B changed", "A changed"}));
    EXPECT_EQ(a.lastDocument, &next);
    next.removeDocumentListener(&a);
    next.removeDocumentListener(&b);
    // Removing a and b from the fixture document as well, since that document outlives both
    // listeners.
    document.removeDocumentListener(&a);
    document.removeDocumentListener(&b);
}

TEST_F(KorvanaDocumentTest, RecentFilesGoThroughTheHost)
{
    // With a host, the last opened file is stored and read back through the host; nothing is
    // stored at the start.
    EXPECT_EQ(document.getLastDocumentOpened(), juce::File());
    const juce::File file("/tmp/one.kvn");
    document.setLastDocumentOpened(file);
    EXPECT_EQ(document.getLastDocumentOpened(), file);

    KorvanaDocument alone("alone"); // without an application nothing is remembered
    alone.setLastDocumentOpened(file);
    EXPECT_EQ(alone.getLastDocumentOpened(), juce::File());
}

} // namespace
} // namespace korvana
