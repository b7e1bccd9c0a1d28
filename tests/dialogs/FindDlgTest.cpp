// The Find, Find Next and Find Previous commands of the text view with the Find dialog, run
// by scripts: presets, the search from the dialog, misses, Cancel, the settings and messages.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/FindDlg.h"
#include "res/Resource.h"
#include "tests/support/BufferText.h"
#include "tests/support/FakeDialog.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Drives the text view's find commands from start to end: a test queues a step in the dialog
// script, sends a command to the view, and the step then plays the user while the modal dialog is
// open. The outcome is read back from the view's selection and caret, the recorded messages, the
// in-memory settings and the snapshots of each dialog as it opened. A step has to be queued before
// the command, because the dialog runs and closes inside it. Text, options and the enabled state
// of Find Next carry over from one search to the next within a test, so the order of the calls
// matters.
const char* const kSource = "start: ld a,b\n"
                            "        ld (ix+1),a ; ld\n"
                            "        ldir\n"
                            "        jp start";

// A view on a small source with the Find dialog installed, settings in memory and message
// boxes recorded.
class FindCommand : public testing::Test {
protected:
    explicit FindCommand(const char* pszText = kSource) : h(pszText)
    {
        // The runner is a static setting shared by all views, so the one it replaces is kept for
        // the destructor.
        m_previous = CVantorTextView::SetFindDialogRunner(&RunFindDialog);
    }
    // Puts the former runner back; otherwise the replacement would stay installed for tests that
    // run later in the same process.
    ~FindCommand() override { CVantorTextView::SetFindDialogRunner(std::move(m_previous)); }

    // Asks the view for the state of a command the way a menu or toolbar would, by sending a
    // CCmdUI through OnCmdMsg. A command the view does not handle fails the test here, rather than
    // passing as merely disabled.
    bool Enabled(unsigned nID)
    {
        CCmdUI ui(nID);
        EXPECT_TRUE(h.view.OnCmdMsg(nID, &ui));
        return ui.m_bEnabled;
    }
    // Reads the selected text back from the buffer, so a test compares the bytes that were really
    // hit and not just a position.
    std::string Selected()
    {
        CPoint ptFirst, ptLast;
        h.view.GetSelRange(ptFirst, ptLast);
        std::string strText;
        h.view.ExtractText(ptFirst, ptLast, strText);
        return strText;
    }
    // Start of the selection as a CPoint: x is the character index in the line, y the line, both
    // counted from 0. CPoint(8, 1) is thus the ninth character of the second line.
    CPoint SelFirst()
    {
        CPoint ptFirst, ptLast;
        h.view.GetSelRange(ptFirst, ptLast);
        return ptFirst;
    }
    // A Find dialog that searches for the text with the options and ends with a hit.
    void FindOnce(const std::string& strText, unsigned uFlags = 0)
    {
        // Text and flags are captured by value. The step runs later, inside h.Command, and owns
        // its copies.
        script.Then([strText, uFlags](CFakeDialogWindow& wnd, CDialog&) {
            wnd.Type(IDC_FIND_WHAT, strText);
            // Both boxes are set whether the flag is given or not, since the dialog may open with
            // options left from an earlier search. Regular expression is not touched and keeps its
            // preset.
            wnd.Check(IDC_MATCH_CASE, uFlags & SEARCH_MATCH_CASE);
            wnd.Check(IDC_WHOLE_WORD, uFlags & SEARCH_WHOLE_WORD);
            // One of the two directions is chosen explicitly, so that an upward search made
            // earlier does not leak into this one.
            wnd.ChooseRadio((uFlags & SEARCH_UPWARD) ? IDC_DIRECTION_UP : IDC_DIRECTION_DOWN);
            wnd.Press(IDOK);
            // An ASSERT in a lambda leaves just the lambda. After a miss the test records the
            // failure and still goes on behind h.Command.
            ASSERT_EQ(wnd.m_nResult, IDOK);
        });
        h.Command(ID_EDIT_FIND);
    }

    // The same with Regular expression checked.
    void FindOnceRegex(const std::string& strText)
    {
        // Match Case, Whole Word and the direction are left as the dialog presets them.
        script.Then([strText](CFakeDialogWindow& wnd, CDialog&) {
            wnd.Type(IDC_FIND_WHAT, strText);
            wnd.Check(IDC_REGEXP, true);
            wnd.Press(IDOK);
            ASSERT_EQ(wnd.m_nResult, IDOK);
        });
        h.Command(ID_EDIT_FIND);
    }

    // Members are built in this order and destroyed in reverse: profile exists before profileScope
    // refers to it and outlives it, and the view in h is created after the scope, recorder and
    // script and goes before them.
    CRecordingProfile profile;
    CProfileScope profileScope{profile};
    CMessageBoxRecorder messages;
    CDialogScript script;
    CViewHarness<> h;

private:
    // The runner that was installed before this fixture; set in the constructor body and moved
    // back in the destructor.
    FindDialogRunner m_previous;
};

TEST_F(FindCommand, FirstFindPresetsFromTheSettings)
{
    // Written before the first Find, since the dialog reads the settings when the command opens
    // it.
    profile.WriteProfileInt("Find", "MatchCase", 1);
    profile.WriteProfileInt("Find", "WholeWord", 1);
    profile.WriteProfileString("Find", "FindWhat", "ix");
    // No step is queued, so the dialog opens, is recorded and ends as cancelled.
    h.Command(ID_EDIT_FIND);
    // Fatal on purpose: SeenOpen()[0] below needs a recorded dialog.
    ASSERT_EQ(script.Runs(), 1);
    const CFakeDialogWindow& seen = script.SeenOpen()[0];
    EXPECT_EQ(seen.GetItemText(IDC_FIND_WHAT), "ix");
    EXPECT_TRUE(seen.IsChecked(IDC_MATCH_CASE));
    EXPECT_TRUE(seen.IsChecked(IDC_WHOLE_WORD));
    // No direction was stored, so down is the default.
    EXPECT_TRUE(seen.IsChecked(IDC_DIRECTION_DOWN));
    EXPECT_FALSE(seen.IsChecked(IDC_DIRECTION_UP));
    EXPECT_TRUE(seen.IsItemEnabled(IDOK));
}

TEST_F(FindCommand, LaterFindPresetsFromTheLastSearchNotTheSettings)
{
    // A hit is needed here, because after a successful search the view presets from that search.
    // The settings written next contradict it in text and in Match Case, which shows which source
    // wins.
    FindOnce("ld", SEARCH_MATCH_CASE | SEARCH_UPWARD);
    profile.WriteProfileString("Find", "FindWhat", "zz");
    profile.WriteProfileInt("Find", "MatchCase", 0);
    h.view.MoveToTextStart(false);  // no selection to take the text from
    h.Command(ID_EDIT_FIND);
    // Index 1, as the dialog inside FindOnce was the first one recorded.
    const CFakeDialogWindow& seen = script.SeenOpen()[1];
    EXPECT_EQ(seen.GetItemText(IDC_FIND_WHAT), "ld");
    EXPECT_TRUE(seen.IsChecked(IDC_MATCH_CASE));
    EXPECT_FALSE(seen.IsChecked(IDC_WHOLE_WORD));
    EXPECT_TRUE(seen.IsChecked(IDC_DIRECTION_UP));
}

TEST_F(FindCommand, SelectionWithinOneLinePresetsItsText)
{
    profile.WriteProfileString("Find", "FindWhat", "stored");
    // "ld a" on the first line, then a selection from the first line into the second.
    h.view.SetSelRange(CPoint(7, 0), CPoint(11, 0));
    h.Command(ID_EDIT_FIND);
    // This selection crosses a line end and cannot serve as a search text, so the preset falls
    // back to the settings.
    h.view.SetSelRange(CPoint(7, 0), CPoint(3, 1));
    h.Command(ID_EDIT_FIND);
    ASSERT_EQ(script.Runs(), 2);
    EXPECT_EQ(script.SeenOpen()[0].GetItemText(IDC_FIND_WHAT), "ld a");
    // The first dialog was cancelled with "ld a", which the settings now hold.
    EXPECT_EQ(script.SeenOpen()[1].GetItemText(IDC_FIND_WHAT), "ld a");
    // Another selection over several lines, now with the setting rewritten: "stored" can come from
    // nowhere but the settings, whereas "ld a" above could also have been a leftover of the first
    // dialog.
    h.view.SetSelRange(CPoint(0, 0), CPoint(0, 2));
    profile.WriteProfileString("Find", "FindWhat", "stored");
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(script.SeenOpen()[2].GetItemText(IDC_FIND_WHAT), "stored");
}

TEST_F(FindCommand, DialogSearchesFromTheCaretAndKeepsTheSelectionDrawn)
{
    // A caret away from the start of the text, so that a search point of (0, 0) would be noticed.
    h.view.PlaceCaret(CPoint(2, 1));
    bool bKeptShown = false;
    // No valid position, so the comparison below fails if the step never ran.
    CPoint ptSearchFrom(-1, -1);
    script.Then([&](CFakeDialogWindow&, CDialog& dialog) {
        // Has to be read while the dialog is open: the view sets the flag for the run of the
        // dialog and has cleared it once the command returns.
        bKeptShown = h.view.m_bKeepSelectionShown;
        ptSearchFrom = dynamic_cast<CFindDlg&>(dialog).m_ptSearchFrom;
    });
    h.Command(ID_EDIT_FIND);
    EXPECT_TRUE(bKeptShown);
    EXPECT_FALSE(h.view.m_bKeepSelectionShown);
    EXPECT_EQ(ptSearchFrom, CPoint(2, 1));
}

TEST_F(FindCommand, HitClosesTheDialogSelectsItAndPresetsTheNextFind)
{
    h.view.PlaceCaret(CPoint(0, 1));
    FindOnce("ld");
    EXPECT_EQ(SelFirst(), CPoint(8, 1));
    EXPECT_EQ(Selected(), "ld");
    // The caret goes to the end of the hit, 8 + 2 = 10, from where Find Next goes on.
    EXPECT_EQ(h.view.m_ptCaret, CPoint(10, 1));
    EXPECT_TRUE(messages.Take().empty());
    // The hit is a selection within one line: the next Find starts with its text.
    profile.WriteProfileString("Find", "FindWhat", "other");
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(script.SeenOpen()[1].GetItemText(IDC_FIND_WHAT), "ld");
}

TEST_F(FindCommand, MissKeepsTheDialogOpenAndTheNextSearchStartsAtTheTop)
{
    h.view.PlaceCaret(CPoint(0, 1));
    // Two searches in one run of the dialog: the miss must leave it open and move its search point
    // from the caret to the start of the text, and the second search must then use that point.
    script.Then([&](CFakeDialogWindow& wnd, CDialog& dialog) {
        wnd.Type(IDC_FIND_WHAT, "xyz");
        wnd.Press(IDOK);
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(messages.Take(), Strings{"Cannot find string\"xyz\""});
        EXPECT_EQ(dynamic_cast<CFindDlg&>(dialog).m_ptSearchFrom, CPoint(0, 0));
        EXPECT_EQ(wnd.GetItemText(IDC_FIND_WHAT), "xyz");
        wnd.Type(IDC_FIND_WHAT, "ld");
        wnd.Press(IDOK);
        EXPECT_EQ(wnd.m_nResult, IDOK);
    });
    h.Command(ID_EDIT_FIND);
    // From the caret the first hit would have been the one on line 1.
    EXPECT_EQ(SelFirst(), CPoint(7, 0));
    // The miss before it does not matter; one hit is enough to enable Find Next.
    EXPECT_TRUE(Enabled(ID_EDIT_REPEAT));
}

TEST_F(FindCommand, CancelStoresTextAndOptionsButEnablesNothing)
{
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "jp");
        wnd.Check(IDC_WHOLE_WORD, true);
        wnd.ChooseRadio(IDC_DIRECTION_UP);
        wnd.Escape();
    });
    // Drops what was written so far, so that the list below holds the writes of this dialog alone.
    // It is compared with its order.
    profile.TakeWrites();
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(profile.TakeWrites(), (Strings{"Find/MatchCase=0", "Find/WholeWord=1", "Find/FindWhat=\"jp\"", "Find/RegExp=0"}));
    EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
    EXPECT_FALSE(Enabled(CMD_FIND_PREVIOUS));
    // Cancel runs no search, so the caret has not moved.
    EXPECT_EQ(h.view.m_ptCaret, CPoint(0, 0));
    // Not enabled, so the next dialog takes the settings; the direction is not among them.
    h.Command(ID_EDIT_FIND);
    const CFakeDialogWindow& seen = script.SeenOpen()[1];
    EXPECT_EQ(seen.GetItemText(IDC_FIND_WHAT), "jp");
    EXPECT_TRUE(seen.IsChecked(IDC_WHOLE_WORD));
    EXPECT_TRUE(seen.IsChecked(IDC_DIRECTION_DOWN));
}

TEST_F(FindCommand, FindNextAndPreviousOnlyAfterASuccessfulFind)
{
    EXPECT_TRUE(Enabled(ID_EDIT_FIND));
    EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
    EXPECT_FALSE(Enabled(CMD_FIND_PREVIOUS));
    // Disabled commands that run anyway do nothing.
    h.Command(ID_EDIT_REPEAT);
    EXPECT_TRUE(messages.Take().empty());
    FindOnce("jp");
    EXPECT_TRUE(Enabled(ID_EDIT_REPEAT));
    EXPECT_TRUE(Enabled(CMD_FIND_PREVIOUS));
    // A reset of the view ends it; the text is kept for the next dialog.
    h.view.ConnectBuffer(&h.buffer);
    EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
}

TEST_F(FindCommand, FindNextWrapsAndKeepsSelectingASingleHit)
{
    // "jp" occurs once, so Find Next has to go round the whole text and come back to the same
    // place without reporting a miss.
    FindOnce("jp");
    EXPECT_EQ(SelFirst(), CPoint(8, 3));
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(SelFirst(), CPoint(8, 3));
    EXPECT_TRUE(messages.Take().empty());

    FindOnce("ld", SEARCH_WHOLE_WORD);
    Strings hits;
    for (int i = 0; i < 4; ++i) {
        // Recorded before the command, so the first entry is the dialog's own hit and the other
        // three come from Find Next.
        hits.push_back(std::to_string(SelFirst().y) + ":" + std::to_string(SelFirst().x));
        h.Command(ID_EDIT_REPEAT);
    }
    // "ldir" is not a whole word; after the last hit the search wraps to the first.
    EXPECT_EQ(hits, (Strings{"0:7", "1:8", "1:22", "0:7"}));
}

TEST_F(FindCommand, FindNextMissShowsTheMessageAndLeavesTheSelection)
{
    FindOnce("jp");
    h.buffer.DeleteRaw(nullptr, 3, 8, 3, 10);  // the only hit goes
    // A selection unrelated to the search, which must survive the miss together with the caret.
    h.view.SetSelRange(CPoint(1, 0), CPoint(3, 0));
    const CPoint ptCaret = h.view.m_ptCaret;
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(messages.Take(), Strings{"Cannot find string\"jp\""});
    EXPECT_EQ(h.view.m_ptCaret, ptCaret);
    EXPECT_EQ(SelFirst(), CPoint(1, 0));
}

TEST_F(FindCommand, FindPreviousSearchesAgainstTheLastDirection)
{
    // Two more hits to the right of the first one on line 1.
    int nEndLine = 0, nEndChar = 0;
    h.buffer.InsertRaw(nullptr, 1, 0, "ld ld ld ", nEndLine, nEndChar);
    h.view.PlaceCaret(CPoint(0, 1));
    FindOnce("ld", SEARCH_WHOLE_WORD);
    EXPECT_EQ(SelFirst(), CPoint(0, 1));
    h.Command(CMD_FIND_PREVIOUS);
    EXPECT_EQ(SelFirst(), CPoint(3, 1)) << "the rest of the start line comes first";
    h.Command(CMD_FIND_PREVIOUS);
    EXPECT_EQ(SelFirst(), CPoint(6, 1));
    h.Command(CMD_FIND_PREVIOUS);
    EXPECT_EQ(SelFirst(), CPoint(17, 1));
    h.Command(CMD_FIND_PREVIOUS);
    EXPECT_EQ(SelFirst(), CPoint(31, 1));
    h.Command(CMD_FIND_PREVIOUS);
    EXPECT_EQ(SelFirst(), CPoint(7, 0)) << "then the leftmost hit of the line above";
    // The last direction is restored: Find Next goes down again.
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(SelFirst(), CPoint(0, 1));
}

TEST_F(FindCommand, UpwardDialogSearchesTheRestOfTheLineThenAbove)
{
    h.view.PlaceCaret(CPoint(10, 1));
    FindOnce("ld", SEARCH_UPWARD);
    EXPECT_EQ(SelFirst(), CPoint(22, 1));
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(SelFirst(), CPoint(7, 0));
}

TEST_F(FindCommand, MessageShowsTheUserTextAsItIs)
{
    // A first success, needed so that Find Next is enabled after the Cancel below.
    FindOnce("jp");
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        // Holds printf conversions: the message must show them literally and not use the typed
        // text as a format.
        wnd.Type(IDC_FIND_WHAT, "100%s%n");
        wnd.Press(IDOK);
        // The miss left the dialog open, so the field can still be emptied. Cancel then makes the
        // empty text the one Find Next looks for, while the enabled state from "jp" remains.
        wnd.Type(IDC_FIND_WHAT, "");
        wnd.Escape();
    });
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(messages.Take(), Strings{"Cannot find string\"100%s%n\""});
    // Cancelled with an empty field after a success: Find Next runs and reports the miss.
    EXPECT_TRUE(Enabled(ID_EDIT_REPEAT));
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(messages.Take(), Strings{"Cannot find string\"\""});
}

TEST_F(FindCommand, FindNextButtonOnlyWithText)
{
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_FALSE(wnd.IsItemEnabled(IDOK));
        wnd.Press(IDOK);  // disabled: nothing happens
        EXPECT_FALSE(wnd.IsEnded());
        wnd.Type(IDC_FIND_WHAT, "l");
        EXPECT_TRUE(wnd.IsItemEnabled(IDOK));
        wnd.Type(IDC_FIND_WHAT, "");
        EXPECT_FALSE(wnd.IsItemEnabled(IDOK));
        wnd.Escape();
    });
    h.Command(ID_EDIT_FIND);
    // The snapshot taken at opening shows that the button starts disabled, before any change of
    // the text.
    EXPECT_FALSE(script.SeenOpen()[0].IsItemEnabled(IDOK));
    EXPECT_TRUE(messages.Take().empty());
}

// The dialog's text is UTF-8. The hit is that text in the document's bytes: one byte for é in an
// 8-bit document, two in a UTF-8 one; only ASCII letters fold without Match Case.
class FindUtf8 : public FindCommand {
protected:
    FindUtf8() : FindCommand("x CAF\xc3\xa9 caf\xc3\xa9") {}
    // Replaces the text and its encoding, so one test can search several documents. The view lets
    // go of the buffer before the lines are released, and caret and selection return to the start
    // because a search begins at the caret and a selection would preset the dialog.
    void MakeKind(TextEncoding enc, const char* pszLine)
    {
        h.view.DisconnectBuffer();
        h.buffer.ReleaseAll();
        FillBuffer(h.buffer, pszLine);
        UseEncoding(h, enc);
        h.view.PlaceCaret(CPoint(0, 0));
        h.view.SetSelRange(CPoint(0, 0), CPoint(0, 0));
    }
};

TEST_F(FindUtf8, HitIsTheTextInTheDocumentsBytes)
{
    MakeKind(TextEncoding::Utf8, "x CAF\xc3\xa9 caf\xc3\xa9");
    FindOnce("caf\xc3\xa9");
    EXPECT_EQ(SelFirst(), CPoint(2, 0)) << "ASCII letters fold";
    EXPECT_EQ(Selected(), "CAF\xc3\xa9");
    // The caret is behind the first word, so this finds the é of the second one, with both of its
    // bytes selected.
    FindOnce("\xc3\xa9", SEARCH_MATCH_CASE);
    EXPECT_EQ(Selected(), "\xc3\xa9");

    // In an 8-bit document \xe9 is é, and the bytes \xc3\xa9 at column 7 are two other characters.
    // A search for the typed UTF-8 bytes as they are would hit column 7; the right hit is the
    // single byte at 5.
    MakeKind(TextEncoding::EightBit, "x caf\xe9 \xc3\xa9");
    FindOnce("\xc3\xa9");
    EXPECT_EQ(SelFirst(), CPoint(5, 0));
    EXPECT_EQ(Selected(), "\xe9");
    EXPECT_TRUE(messages.Take().empty());
}

TEST_F(FindUtf8, MissesOfTextsThatAreNotInTheDocumentsBytes)
{
    struct Miss {
        const char* pszWhy;
        TextEncoding enc;
        const char* pszLine;
        const char* pszFind;
    };
    // In the second row the line holds the very bytes of the arrow, but in an 8-bit document they
    // are three separate characters, so it must still be a miss.
    for (const Miss& m : {Miss{"e_acute_does_not_fold", TextEncoding::Utf8, "x caf\xc3\xa9", "CAF\xc3\x89"},
                          Miss{"8bit_cannot_hold_arrow", TextEncoding::EightBit, "x \xe2\x86\x92", "\xe2\x86\x92"},
                          // Bytes that are not UTF-8 would match part of a character.
                          Miss{"not_utf8", TextEncoding::Utf8, "x caf\xc3\xa9", "\xc3"}}) {
        SCOPED_TRACE(m.pszWhy);
        MakeKind(m.enc, m.pszLine);
        script.Then([&m](CFakeDialogWindow& wnd, CDialog&) {
            wnd.Type(IDC_FIND_WHAT, m.pszFind);
            wnd.Press(IDOK);
            // The miss keeps the dialog open, so it has to be closed explicitly.
            wnd.Press(IDCANCEL);
        });
        h.Command(ID_EDIT_FIND);
        EXPECT_EQ(messages.Take(), Strings{"Cannot find string\"" + std::string(m.pszFind) + "\""});
    }
}

// Runs the dialog without the fixture and its find commands. Members go to the controls on
// opening, and come back on closing even when the dialog is cancelled, which is what lets the view
// store the options after Cancel.
TEST(FindDialog, ExchangesItsMembersWithTheControls)
{
    CDialogScript script;
    CTestView<> view;
    CFindDlg dlg(&view);
    EXPECT_EQ(dlg.GetTemplateID(), IDD_FIND_DIALOG);
    EXPECT_EQ(dlg.m_pTargetView, &view);
    dlg.m_strFindWhat = "nop";
    // The index of the radio button in its group: 0 is up, 1 is down.
    dlg.m_iDirection = 0;
    dlg.m_bWholeWordsOnly = true;
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "halt");
        wnd.Check(IDC_MATCH_CASE, true);
        wnd.Check(IDC_WHOLE_WORD, false);
        wnd.ChooseRadio(IDC_DIRECTION_DOWN);
        wnd.Press(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const CFakeDialogWindow& seen = script.SeenOpen()[0];
    EXPECT_EQ(seen.GetItemText(IDC_FIND_WHAT), "nop");
    EXPECT_TRUE(seen.IsChecked(IDC_DIRECTION_UP));
    EXPECT_TRUE(seen.IsChecked(IDC_WHOLE_WORD));
    EXPECT_EQ(dlg.m_strFindWhat, "halt");
    EXPECT_TRUE(dlg.m_bCaseSensitive);
    EXPECT_FALSE(dlg.m_bWholeWordsOnly);
    EXPECT_EQ(dlg.m_iDirection, 1);
}

// ---- Regular expressions ------------------------------------------------------------------------

TEST_F(FindCommand, RegexFindSelectsTheWholeHitAndFindNextGoesOn)
{
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "ld\\s+\\(?[a-z]+");
        wnd.Check(IDC_REGEXP, true);
        wnd.Press(IDOK);
        EXPECT_EQ(wnd.m_nResult, IDOK);
    });
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(Selected(), "ld a");
    h.Command(ID_EDIT_REPEAT);
    EXPECT_EQ(Selected(), "ld (ix");
    EXPECT_EQ(SelFirst(), CPoint(8, 1));
    h.Command(CMD_FIND_PREVIOUS);  // the rest of line 1 first, then upward: line 0
    EXPECT_EQ(SelFirst(), CPoint(7, 0));
    EXPECT_TRUE(messages.Take().empty());
}

TEST_F(FindCommand, InvalidRegexIsReportedAndTheDialogStaysOpen)
{
    // "ld [a" has five characters, so offset 5 is its end, where the closing bracket is missed.
    // Once corrected, the box is still checked and the same dialog finds "ld a".
    script.Then([this](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "ld [a");
        wnd.Check(IDC_REGEXP, true);
        wnd.Press(IDOK);
        EXPECT_FALSE(wnd.IsEnded());
        EXPECT_EQ(messages.Take(),
                  Strings{"The regular expression is not valid at offset 5: missing terminating ] for character class"});
        wnd.Type(IDC_FIND_WHAT, "ld [a]");
        wnd.Press(IDOK);
        EXPECT_EQ(wnd.m_nResult, IDOK);
    });
    h.Command(ID_EDIT_FIND);
    EXPECT_EQ(Selected(), "ld a");
}

TEST_F(FindCommand, EmptyRegexHitsStepOnAndWrap)
{
    FindOnceRegex("^");
    EXPECT_EQ(h.view.m_ptCaret, CPoint(0, 0));
    std::vector<CPoint> visited;
    for (int i = 0; i < 5; ++i) {
        h.Command(ID_EDIT_REPEAT);
        visited.push_back(h.view.m_ptCaret);
    }
    EXPECT_EQ(visited, (std::vector<CPoint>{{0, 1}, {0, 2}, {0, 3}, {0, 0}, {0, 1}}));
    EXPECT_TRUE(messages.Take().empty());
}

TEST_F(FindCommand, RegExpIsStoredAndComesBackInTheNextDialog)
{
    // Nothing is stored at first, so the 1 read below was written by the search.
    EXPECT_EQ(profile.GetProfileInt("Find", "RegExp", 0), 0);
    FindOnceRegex("jp\\s");
    EXPECT_EQ(profile.GetProfileInt("Find", "RegExp", 0), 1);
    h.Command(ID_EDIT_FIND);
    EXPECT_TRUE(script.SeenOpen().back().IsChecked(IDC_REGEXP));
}

}  // namespace
