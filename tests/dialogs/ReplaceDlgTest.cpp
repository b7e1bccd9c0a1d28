// The Replace command and the Replace dialog, worked by scripts: presets from the settings and
// the selection, Find Next, Replace and Replace All in both scopes, the kept selection, the
// stored settings and the busy cursor.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "platform/MessageBox.h"
#include "tests/edit/EditHarness.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDialog.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using Texts = std::vector<std::string>;

namespace {

using kxtest::PrintTo;

std::string Miss(const std::string& text)
{
    return "Cannot find string\"" + text + "\"";
}

// Settings that also record the order in which they are read.
class CReadRecordingProfile : public CRecordingProfile {
public:
    int GetProfileInt(std::string_view section, std::string_view entry, int nDefault) override
    {
        m_reads.push_back(std::string(section) + "/" + std::string(entry));
        return CRecordingProfile::GetProfileInt(section, entry, nDefault);
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view strDefault) override
    {
        m_reads.push_back(std::string(section) + "/" + std::string(entry));
        return CRecordingProfile::GetProfileString(section, entry, strDefault);
    }
    std::vector<std::string> m_reads;
};

// An edit view whose Replace command shows the real dialog on scripted controls, with the
// settings in memory and the message boxes recorded (also in the window's log, so that their
// order against the busy cursor shows).
struct CReplaceHarness : CEditHarness {
    explicit CReplaceHarness(std::string_view marked) : CEditHarness(marked)
    {
        InstallReplaceDialog();
        m_previousBox = AfxSetMessageBoxHandler([this](std::string_view text, unsigned) {
            messages.emplace_back(text);
            wnd.m_log.push_back("message " + std::string(text));
            return IDOK;
        });
    }
    ~CReplaceHarness()
    {
        AfxSetMessageBoxHandler(std::move(m_previousBox));
        CVantorEditView::SetReplaceDialogFactory({});
    }

    // Issues Ctrl+H; the script works the dialog, which is cancelled when the script ends.
    void Replace(CDialogScript::Script script)
    {
        dialogs.Then(std::move(script));
        Command(ID_EDIT_REPLACE);
    }

    CReadRecordingProfile profile;
    CProfileScope profileScope{profile};
    CDialogScript dialogs;
    Texts messages;

private:
    MessageBoxHandler m_previousBox;
};

// ---- The command: presets, the kept range, the settings ------------------------------------------

TEST(ReplaceCommand, KeptRangeFollowsTheReplacementsAndIsSelectedAgain)
{
    // The first bb moves the kept end from 5 to 6, the deletion of the second a brings it back to
    // 5, and the second bb goes in exactly at the kept end, which stays before inserted text.
    CReplaceHarness h("ld b\nnop\nhalt\na [a a| a");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_TRUE(h.view.m_bKeepSelectionShown);
        wnd.Type(IDC_FIND_WHAT, "a");
        wnd.Type(IDC_REPLACE_WITH, "bb");
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.Text(), "ld b\nnop\nhalt\na [bb ]bb| a");
    EXPECT_EQ(Pos(h.view.m_ptSelFrom) + Pos(h.view.m_ptSelTo), "(2,3)(5,3)");
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(7,3)");
    EXPECT_FALSE(h.view.m_bKeepSelectionShown);
    EXPECT_EQ(h.messages, (Texts{Miss("a")}));
}

TEST(ReplaceCommand, KeptRangeFollowsChangesMadeElsewhereWhileTheDialogIsOpen)
{
    CReplaceHarness h("nop\nld [a,b|");
    h.Replace([&](CFakeDialogWindow&, CDialog&) {
        // Another view (no source) inserts a line above the range.
        int nEndLine = 0, nEndChar = 0;
        h.buffer.InsertString(nullptr, 0, 0, "halt\r\n", nEndLine, nEndChar);
    });
    EXPECT_EQ(Pos(h.view.m_ptSelFrom) + Pos(h.view.m_ptSelTo), "(3,2)(6,2)");
}

TEST(ReplaceCommand, SelectionScopeIsDisabledWithoutSelectionAndTheSearchStartsAtTheCaret)
{
    CReplaceHarness h("aa |aa aa");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "aa");
        wnd.Press(IDC_FIND_NEXT);
    });
    const CFakeDialogWindow& seen = h.dialogs.SeenOpen().at(0);
    EXPECT_FALSE(seen.IsItemEnabled(IDC_SCOPE_SELECTION));
    EXPECT_FALSE(seen.IsChecked(IDC_SCOPE_SELECTION));
    EXPECT_TRUE(seen.IsChecked(IDC_SCOPE_WHOLE_FILE));
    EXPECT_EQ(h.Text(), "aa [aa| aa");
    EXPECT_TRUE(h.messages.empty());

    // Any selection, also one within a line, preselects the Selection scope.
    h.Mark("a[a a|a aa");
    h.Replace([](CFakeDialogWindow&, CDialog&) {});
    const CFakeDialogWindow& withSelection = h.dialogs.SeenOpen().at(1);
    EXPECT_TRUE(withSelection.IsItemEnabled(IDC_SCOPE_SELECTION));
    EXPECT_TRUE(withSelection.IsChecked(IDC_SCOPE_SELECTION));
    EXPECT_FALSE(withSelection.IsChecked(IDC_SCOPE_WHOLE_FILE));
}

TEST(ReplaceCommand, SettingsAreReadAndStoredInOrderAndComeBackButTheScopeDoesNot)
{
    CReplaceHarness h("ld [a|,b");
    h.profile.WriteProfileInt("Replace", "MatchCase", 1);
    h.profile.WriteProfileString("Replace", "FindWhat", "ld");
    h.profile.WriteProfileString("Replace", "ReplaceWith", "jp");
    h.profile.TakeWrites();

    h.Replace([](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_TRUE(wnd.IsChecked(IDC_MATCH_CASE));
        EXPECT_FALSE(wnd.IsChecked(IDC_WHOLE_WORD));
        EXPECT_EQ(wnd.GetItemText(IDC_FIND_WHAT), "ld");
        EXPECT_EQ(wnd.GetItemText(IDC_REPLACE_WITH), "jp");
        // What the user changes last is stored, although the dialog is cancelled.
        wnd.Check(IDC_MATCH_CASE, false);
        wnd.Check(IDC_WHOLE_WORD, true);
        wnd.Type(IDC_FIND_WHAT, "or a");
        wnd.Type(IDC_REPLACE_WITH, "and a");
        wnd.ChooseRadio(IDC_SCOPE_WHOLE_FILE);
        wnd.Escape();
    });
    EXPECT_EQ(h.profile.m_reads,
              (Texts{"Replace/MatchCase", "Replace/WholeWord", "Replace/FindWhat", "Replace/ReplaceWith", "Replace/RegExp"}));
    EXPECT_EQ(h.profile.TakeWrites(), (Texts{"Replace/MatchCase=0", "Replace/WholeWord=1",
                                             "Replace/FindWhat=\"or a\"", "Replace/ReplaceWith=\"and a\"",
                                             "Replace/RegExp=0"}));

    h.Replace([](CFakeDialogWindow&, CDialog&) {});
    const CFakeDialogWindow& again = h.dialogs.SeenOpen().at(1);
    EXPECT_FALSE(again.IsChecked(IDC_MATCH_CASE));
    EXPECT_TRUE(again.IsChecked(IDC_WHOLE_WORD));
    EXPECT_EQ(again.GetItemText(IDC_FIND_WHAT), "or a");
    EXPECT_EQ(again.GetItemText(IDC_REPLACE_WITH), "and a");
    EXPECT_TRUE(again.IsChecked(IDC_SCOPE_SELECTION)) << "the scope follows the selection, not the last choice";
}

TEST(ReplaceCommand, ReadOnlyBufferShowsNoDialog)
{
    CReplaceHarness h("ld [a|,b");
    h.buffer.SetReadOnly();
    h.Replace([](CFakeDialogWindow& wnd, CDialog&) { wnd.Press(IDC_REPLACE_ALL); });
    EXPECT_EQ(h.dialogs.Runs(), 0);
    EXPECT_TRUE(h.profile.m_reads.empty());
    EXPECT_TRUE(h.profile.m_writes.empty());
    EXPECT_EQ(h.Text(), "ld [a|,b");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REPLACE), (Texts{"enable"})) << "the item stays enabled";
}

// ---- The dialog's buttons -------------------------------------------------------------------------

TEST(ReplaceDialog, FindNextIsEnabledOnlyWithTextWhileReplaceButtonsStayEnabled)
{
    CReplaceHarness h("|ld a,b");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_FALSE(wnd.IsItemEnabled(IDC_FIND_NEXT));
        EXPECT_TRUE(wnd.IsItemEnabled(IDC_REPLACE));
        EXPECT_TRUE(wnd.IsItemEnabled(IDC_REPLACE_ALL));
        wnd.Type(IDC_FIND_WHAT, "a");
        EXPECT_TRUE(wnd.IsItemEnabled(IDC_FIND_NEXT));
        wnd.Type(IDC_REPLACE_WITH, "");
        EXPECT_TRUE(wnd.IsItemEnabled(IDC_FIND_NEXT)) << "only the find text counts";
        wnd.Type(IDC_FIND_WHAT, "");
        EXPECT_FALSE(wnd.IsItemEnabled(IDC_FIND_NEXT));
        // Nothing to find: a miss at once.
        wnd.Press(IDC_REPLACE_ALL);
        wnd.Press(IDC_REPLACE);
    });
    EXPECT_EQ(h.messages, (Texts{Miss(""), Miss("")}));
    EXPECT_EQ(h.Text(), "|ld a,b");
}

// Each press of Find Next and the view's text after it.
struct FindNextCase {
    const char* name;
    const char* marked;
    const char* find;
    Texts trail;  // "!" stands for the miss message
};

const FindNextCase IDC_FIND_NEXTCases[] = {
    // Overlapping hits are found one character on, then a miss; the next search starts again.
    {"overlapping_hits_then_miss_then_from_the_top", "|aaaa", "aa",
     {"[aa|aa", "a[aa|a", "aa[aa|", "!", "[aa|aa"}},
    // The whole file does not wrap: from the caret behind the last hit there is a miss first.
    {"whole_file_does_not_wrap", "ld a\nld b|\nnop", "ld", {"!", "[ld| a\nld b\nnop", "ld a\n[ld| b\nnop"}},
    // In the Selection scope a hit counts when it starts inside the range, and the search starts
    // again at the range's start after a miss.
    {"selection_scope_restarts_at_range_start", "a[aaaa|a", "aa",
     {"a[aa|aaa", "aa[aa|aa", "aaa[aa|a", "aaaa[aa|", "!", "a[aa|aaa"}},
};

class FindNextTest : public ::testing::TestWithParam<FindNextCase> {};

TEST_P(FindNextTest, StepsThroughTheHits)
{
    const FindNextCase& c = GetParam();
    CReplaceHarness h(c.marked);
    Texts trail;
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, c.find);
        for (size_t i = 0; i < c.trail.size(); ++i) {
            const size_t nMessages = h.messages.size();
            wnd.Press(IDC_FIND_NEXT);
            trail.push_back(h.messages.size() > nMessages ? "!" : h.Text());
        }
    });
    EXPECT_EQ(trail, c.trail);
    for (const std::string& message : h.messages)
        EXPECT_EQ(message, Miss(c.find));
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, FindNextTest, ::testing::ValuesIn(IDC_FIND_NEXTCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceDialog, FirstReplaceOnlySelectsAndEachFurtherOneReplacesAndSelectsTheNext)
{
    CReplaceHarness h("|x a y a");
    Texts trail;
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "a");
        wnd.Type(IDC_REPLACE_WITH, "bc");
        for (int i = 0; i < 3; ++i) {
            wnd.Press(IDC_REPLACE);
            trail.push_back(h.Text());
        }
    });
    EXPECT_EQ(trail, (Texts{"x [a| y a", "x bc y [a|", "x bc y [bc|"}));
    EXPECT_EQ(h.messages, (Texts{Miss("a")}));
    // Two replacements, two undo steps each.
    EXPECT_EQ(h.UndoTrail().size(), 4u);
}

// Replace All from the dialog's start and the view's text after the command.
struct ReplaceAllCase {
    const char* name;
    const char* marked;
    const char* find;
    const char* replace;
    bool bWholeWord;
    const char* expected;
};

const ReplaceAllCase IDC_REPLACE_ALLCases[] = {
    // The inserted text is not searched again.
    {"inserted_text_holds_the_pattern", "|a a", "a", "aa", false, "aa [aa|"},
    {"whole_words_only", "|ld ldir _ld x+ld", "ld", "jp", true, "jp ldir _ld x+[jp|"},
    {"case_folds_without_match_case", "|LD Ld ld", "ld", "jr", false, "jr jr [jr|"},
    // Shorter and longer replacements within part of a line: the range's end moves with every
    // replacement, so each hit inside the selection is replaced and none behind it. The range
    // selected again ends where the last hit began: its end stays before text inserted there.
    {"selection_shrinks", "xx [xx xx| xx", "xx", "y", false, "xx [y ]y| xx"},
    {"selection_grows", "ab [ab ab| ab", "ab", "abcd", false, "ab [abcd ]abcd| ab"},
    // Replacements on the first line do not move an end on another line.
    {"selection_over_lines", "ab [ab\nab ab| ab", "ab", "x", false, "ab [x\nx ]x| ab"},
    // A hit that starts inside the range counts even where it reaches past the end.
    {"hit_reaching_past_range_end", "x[xa|b", "ab", "c", false, "x[x]c|"},
    // A CR in the replacement breaks the line: the search goes on behind the inserted text on
    // its new line instead of finding the moved hit again and again, and the range's end moves
    // down with the text behind it.
    {"replacement_breaking_the_line", "|ld a\nld b", "ld", "\r\nld", false, "\nld a\n[\nld| b"},
    {"replacement_breaking_the_line_in_a_selection", "[ld ld| ld", "ld", "x\ry", false, "[x\ny ]x\ny| ld"},
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceAllCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryHitInTheScopeAndEndsWithTheMissMessage)
{
    const ReplaceAllCase& c = GetParam();
    CReplaceHarness h(c.marked);
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, c.find);
        wnd.Type(IDC_REPLACE_WITH, c.replace);
        wnd.Check(IDC_WHOLE_WORD, c.bWholeWord);
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.Text(), c.expected);
    EXPECT_EQ(h.messages, (Texts{Miss(c.find)}));
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, ReplaceAllTest, ::testing::ValuesIn(IDC_REPLACE_ALLCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceDialog, ReplaceAllScrollsOnceToTheLastReplacementNotToEveryHit)
{
    // Two hundred hits, one per line, in a view of a few rows: the view ends at the last one.
    std::string text = "|";
    for (int i = 0; i < 200; ++i)
        text += "ld a,b\n";
    CReplaceHarness h(text);
    h.wnd.m_log.clear();
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "ld");
        wnd.Type(IDC_REPLACE_WITH, "LD");
        wnd.Press(IDC_REPLACE_ALL);
    });
    const auto nScrolls = std::count_if(h.wnd.m_log.begin(), h.wnd.m_log.end(),
                                        [](const std::string& entry) { return entry.starts_with("scroll "); });
    EXPECT_LE(nScrolls, 2);
    EXPECT_EQ(h.view.CaretPosition(), CPoint(2, 199));
    EXPECT_LE(h.view.m_nTopLine, 199);
    EXPECT_GT(h.view.m_nTopLine + h.view.m_nVisibleLines, 199);
    EXPECT_EQ(h.buffer.LineText(123), "LD a,b");
}

TEST(ReplaceDialog, ReplaceAllAfterAFindNextStartsWithThePendingHit)
{
    CReplaceHarness h("|a a a");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "a");
        wnd.Type(IDC_REPLACE_WITH, "b");
        wnd.Press(IDC_FIND_NEXT);
        wnd.Press(IDC_FIND_NEXT);
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.Text(), "a b [b|");
}

TEST(ReplaceDialog, ReplaceAllShowsTheBusyCursorAndEndsItBeforeTheMessage)
{
    CReplaceHarness h("|a a a");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "a");
        wnd.Type(IDC_REPLACE_WITH, "b");
        h.wnd.ClearLog();
        wnd.Press(IDC_REPLACE_ALL);
    });
    Texts order;
    for (const std::string& line : h.wnd.m_log)
        if (line.rfind("wait", 0) == 0 || line.rfind("message", 0) == 0)
            order.push_back(line);
    EXPECT_EQ(order, (Texts{"wait begin", "wait end", "message " + Miss("a")}));
}

// ---- UTF-8 and 8-bit documents --------------------------------------------------------------------

// A harness whose document is of a kind from the start.
struct CKindReplaceHarness : CReplaceHarness {
    CKindReplaceHarness(TextEncoding enc, std::string_view marked) : CReplaceHarness(marked)
    {
        UseEncoding(*this, enc);
        Mark(marked);
    }
};

// Replace All stops at the first hit whose replacement the 8-bit document cannot hold: that hit
// stays selected, the status bar says why, and no miss is reported.
TEST(ReplaceUtf8, ReplacementThe8BitDocumentCannotHoldStopsAtTheHit)
{
    CKindReplaceHarness h(TextEncoding::EightBit, "|a\xe9 a\xe9");
    h.Replace([](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "\xc3\xa9");
        wnd.Type(IDC_REPLACE_WITH, "\xe2\x86\x92");
        wnd.Press(IDC_REPLACE_ALL);
        wnd.Press(IDC_REPLACE);
    });
    EXPECT_EQ(h.Text(), "a[\xe9| a\xe9");
    EXPECT_TRUE(h.messages.empty());
    const std::string refusal =
        "Cannot insert \"\xe2\x86\x92\" (U+2192): an 8-bit document holds characters up to U+00FF";
    EXPECT_EQ(h.StatusLines(), (Texts{refusal, refusal}));
}

// Replace All with the dialog's UTF-8 texts: in an 8-bit document é is one byte, so each hit is
// one byte long and the text after it stays; an undecided (ASCII) document becomes UTF-8.
struct Utf8ReplaceCase {
    const char* name;
    TextEncoding enc;
    const char* line;
    const char* find;
    const char* with;
    const char* after;
    TextEncoding encAfter;
};

const Utf8ReplaceCase kUtf8ReplaceCases[] = {
    {"8bit_hits_are_latin1_bytes", TextEncoding::EightBit, "\xe9x \xe9y", "\xc3\xa9", "\xc3\xbc", "\xfcx \xfcy",
     TextEncoding::EightBit},
    {"utf8_wide_hits", TextEncoding::Utf8, "\xe6\x97\xa5x \xe6\x97\xa5y", "\xe6\x97\xa5", "\xc3\xa9",
     "\xc3\xa9x \xc3\xa9y", TextEncoding::Utf8},
    {"undecided_becomes_utf8", TextEncoding::Undecided, "caf caf", "caf", "\xe6\x97\xa5", "\xe6\x97\xa5 \xe6\x97\xa5",
     TextEncoding::Utf8},
};

class ReplaceUtf8All : public testing::TestWithParam<Utf8ReplaceCase> {};

TEST_P(ReplaceUtf8All, ReplacesEveryHitInTheDocumentsBytes)
{
    const Utf8ReplaceCase& c = GetParam();
    CKindReplaceHarness h(c.enc, "|" + std::string(c.line));
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, c.find);
        wnd.Type(IDC_REPLACE_WITH, c.with);
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.buffer.LineText(0), c.after);
    EXPECT_EQ(h.buffer.GetEncoding(), c.encAfter);
    EXPECT_EQ(h.messages, (Texts{Miss(c.find)}));
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, ReplaceUtf8All, testing::ValuesIn(kUtf8ReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts that older builds stored as Latin-1 bytes come back as their characters.
TEST(ReplaceUtf8, StoredLatin1TextsAreReadAsTheirCharacters)
{
    CKindReplaceHarness h(TextEncoding::Utf8, "|x");
    h.profile.WriteProfileString("Replace", "FindWhat", "caf\xe9");
    h.profile.WriteProfileString("Replace", "ReplaceWith", "\xc3\xa9");
    h.Replace([](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_EQ(wnd.GetItemText(IDC_FIND_WHAT), "caf\xc3\xa9");
        EXPECT_EQ(wnd.GetItemText(IDC_REPLACE_WITH), "\xc3\xa9");
    });
}

// ---- Regular expressions ------------------------------------------------------------------------

struct RegexReplaceCase {
    const char* name;
    const char* marked;
    const char* find;
    const char* replace;
    const char* expected;
};

const RegexReplaceCase kRegexReplaceCases[] = {
    {"groups_swapped", "|ld a,b\nld c,d", "ld (\\w),(\\w)", "ld \\2,$1", "ld b,a\n[ld d,c|"},
    {"whole_hit_and_escapes", "|ld a", "a", "[\\0]\\t\\\\", "ld [[a]\t\\|"},
    {"line_break_in_the_replacement", "|a;b", ";", "\\n", "a[\n|b"},
    {"empty_hits_at_line_starts", "|a\n\nb", "^", "; ", "; a\n; \n[; |b"},
    {"empty_hits_between_characters", "|ab", "x*", "-", "-a-b[-|"},
    {"empty_hit_after_a_longer_one", "|aab", "a*", "-", "-b[-|"},
    {"anchor_at_the_text_end", "|ld a\nld b", "$", ";", "ld a;\nld b[;|"},
    {"the_issue_pattern", "|ld a,1\nld a, b\n ld  a ,2", "ld\\s+a\\s*,\\s*[0-9]", "X", "X\nld a, b\n [X|"},
    {"in_a_selection_only", "ld 1 [ld 2 ld 3| ld 4", "ld (\\d)", "\\1", "ld 1 [2 ]3| ld 4"},
};

class RegexReplaceAllTest : public ::testing::TestWithParam<RegexReplaceCase> {};

TEST_P(RegexReplaceAllTest, ReplacesEveryHitWithTheGroupsPutIn)
{
    const RegexReplaceCase& c = GetParam();
    CReplaceHarness h(c.marked);
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, c.find);
        wnd.Type(IDC_REPLACE_WITH, c.replace);
        wnd.Check(IDC_REGEXP, true);
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.Text(), c.expected);
    EXPECT_EQ(h.messages, (Texts{Miss(c.find)}));
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, RegexReplaceAllTest, ::testing::ValuesIn(kRegexReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceDialog, RegexReplaceOneHitAtATimeAndGroupsOfAnEightBitDocument)
{
    // The 8-bit document's byte E9 is "é" in the dialog; the group carries it over whole.
    CReplaceHarness h("|x \xe9t\xe9 y");
    UseEncoding(h, TextEncoding::EightBit);
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "(\\S)t(\\S)");
        wnd.Type(IDC_REPLACE_WITH, "$2T$1");
        wnd.Check(IDC_REGEXP, true);
        wnd.Press(IDC_REPLACE);  // finds
        wnd.Press(IDC_REPLACE);  // replaces, then misses
    });
    EXPECT_EQ(std::string(h.buffer.LineChars(0), size_t(h.buffer.LineLength(0))), "x \xe9T\xe9 y");
    EXPECT_EQ(h.messages, (Texts{Miss("(\\S)t(\\S)")}));
}

TEST(ReplaceDialog, InvalidRegexIsReportedAndTheDialogStaysOpen)
{
    CReplaceHarness h("|ld a");
    h.Replace([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_FIND_WHAT, "ld (");
        wnd.Check(IDC_REGEXP, true);
        wnd.Press(IDC_REPLACE_ALL);
        EXPECT_FALSE(wnd.IsEnded());
        wnd.Type(IDC_FIND_WHAT, "ld (a)");
        wnd.Type(IDC_REPLACE_WITH, "jp \\1");
        wnd.Press(IDC_REPLACE_ALL);
    });
    EXPECT_EQ(h.messages, (Texts{"The regular expression is not valid at offset 4: missing closing parenthesis",
                                 Miss("ld (a)")}));
    EXPECT_EQ(h.Text(), "[jp a|");
}

TEST(ReplaceCommand, RegExpIsStoredAndComesBack)
{
    CReplaceHarness h("|ld a");
    h.Replace([](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_FALSE(wnd.IsChecked(IDC_REGEXP));
        wnd.Check(IDC_REGEXP, true);
    });
    EXPECT_EQ(h.profile.GetProfileInt("Replace", "RegExp", 0), 1);
    h.Replace([](CFakeDialogWindow& wnd, CDialog&) { EXPECT_TRUE(wnd.IsChecked(IDC_REGEXP)); });
}

}  // namespace
