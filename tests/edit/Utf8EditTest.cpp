// Editing UTF-8, 8-bit and undecided (ASCII) documents: Backspace, Delete and overwrite take whole
// characters, and typed, pasted, dropped and replacing text comes in as each kind holds it, or is
// refused with a message in the status bar and no change.
#include "tests/edit/EditHarness.h"

#include "tests/support/DragLoop.h"
#include "tests/support/CaseName.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// The characters of the tests, as the bytes of a UTF-8 document.
#define E_ACUTE "\xc3\xa9"   // é U+00E9
#define ARROW "\xe2\x86\x92" // → U+2192
#define NI "\xe6\x97\xa5"    // 日 U+65E5 (two cells)
#define HON "\xe6\x9c\xac"   // 本 U+672C
#define ACUTE "\xcc\x81"     // U+0301 combining acute, no cell of its own
#define GRIN "\xf0\x9f\x98\x80" // U+1F600

// For the names of the parameterised cases.
const char* Name(TextEncoding enc)
{
    return enc == TextEncoding::Utf8 ? "utf8" : enc == TextEncoding::EightBit ? "8bit" : "undecided";
}

// An edit view whose buffer is of a kind before the view first sees it, with the settings in memory.
struct CKindHarness : CEditHarness {
    CKindHarness(TextEncoding enc, std::string_view marked, const char* pszNewEncoding = nullptr)
        : CEditHarness(marked)
    {
        if (pszNewEncoding)
            profile.WriteProfileString("Text", "NewTextEncoding", pszNewEncoding);
        UseEncoding(*this, enc);
        Mark(marked);
    }
    ~CKindHarness() { EXPECT_EQ(buffer.CheckInvariants(), ""); }

    CMemoryProfile profile;
    CProfileScope scope{profile};
};

std::string Refusal(const char* pszChar, const char* pszCode)
{
    return std::string("Cannot insert \"") + pszChar + "\" (" + pszCode +
           "): an 8-bit document holds characters up to U+00FF";
}

// ---- Backspace, Delete and overwrite ------------------------------------------------------------

struct KeyCase {
    const char* name;
    TextEncoding enc;
    const char* before;
    unsigned vk;
    const char* after;
};

const KeyCase kKeyCases[] = {
    {"utf8_backspace_two_bytes", TextEncoding::Utf8, "caf" E_ACUTE "|", VK_BACK, "caf|"},
    {"utf8_backspace_wide", TextEncoding::Utf8, NI "|" HON, VK_BACK, "|" HON},
    {"utf8_backspace_four_bytes", TextEncoding::Utf8, "a" GRIN "|b", VK_BACK, "a|b"},
    // A combining mark is a character of its own: Backspace takes it alone.
    {"utf8_backspace_combining_mark", TextEncoding::Utf8, "e" ACUTE "|", VK_BACK, "e|"},
    {"utf8_delete_three_bytes", TextEncoding::Utf8, "|" ARROW "x", VK_DELETE, "|x"},
    {"utf8_delete_before_mark", TextEncoding::Utf8, "|e" ACUTE, VK_DELETE, "|" ACUTE},
    {"utf8_delete_wide", TextEncoding::Utf8, "a|" NI HON, VK_DELETE, "a|" HON},
    // The same bytes in an 8-bit document are two characters.
    {"8bit_backspace_one_byte", TextEncoding::EightBit, E_ACUTE "|", VK_BACK, "\xc3|"},
    {"8bit_delete_one_byte", TextEncoding::EightBit, "|" ARROW, VK_DELETE, "|\x86\x92"},
    {"8bit_backspace_latin1", TextEncoding::EightBit, "caf\xe9|", VK_BACK, "caf|"},
    {"undecided_backspace", TextEncoding::Undecided, "ld a|", VK_BACK, "ld |"},
};

class Utf8Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Utf8Keys, TakeWholeCharacters)
{
    const KeyCase& c = GetParam();
    CKindHarness h(c.enc, c.before);
    ASSERT_TRUE(h.Key(c.vk));
    EXPECT_EQ(h.Text(), c.after);
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.buffer.LineText(0), ParseMarked(c.before).text) << "one step brings the whole character back";
}

INSTANTIATE_TEST_SUITE_P(Edit, Utf8Keys, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Overwrite, ReplacesAWholeCharacter)
{
    CKindHarness utf8(TextEncoding::Utf8, "|" NI HON);
    utf8.view.m_bOverwrite = true;
    utf8.view.OnChar(0xE9);
    EXPECT_EQ(utf8.Text(), E_ACUTE "|" HON);

    CKindHarness eightBit(TextEncoding::EightBit, "|" E_ACUTE);
    eightBit.view.m_bOverwrite = true;
    eightBit.view.OnChar('x');
    EXPECT_EQ(eightBit.Text(), "x|\xa9");
}

// Tab in overwrite mode moves to the next stop by cells: 日 takes two.
TEST(Utf8Overwrite, TabStepsOverCells)
{
    CKindHarness h(TextEncoding::Utf8, "|" NI NI NI "x");
    h.view.m_bOverwrite = true;
    ASSERT_TRUE(h.Key(VK_TAB));
    EXPECT_EQ(h.Text(), NI NI "|" NI "x");
    // Back from column 6 to the stop at 4.
    h.Mark(NI NI NI "|x");
    ASSERT_TRUE(h.Key(VK_TAB, FSHIFT));
    EXPECT_EQ(h.Text(), NI NI "|" NI "x");
}

// ---- Typed characters ---------------------------------------------------------------------------

struct TypedCase {
    const char* name;
    TextEncoding enc;
    const char* pszSetting;  // Text/NewTextEncoding, or none
    const char* before;
    unsigned nChar;
    const char* after;
    TextEncoding encAfter;
    std::string status;  // the status-bar message, or none
};

const TypedCase kTypedCases[] = {
    {"undecided_e_acute_default", TextEncoding::Undecided, nullptr, "d|", 0xE9, "d" E_ACUTE "|", TextEncoding::Utf8, ""},
    {"undecided_arrow_utf8", TextEncoding::Undecided, "UTF-8", "d|", 0x2192, "d" ARROW "|", TextEncoding::Utf8, ""},
    {"undecided_emoji_utf8", TextEncoding::Undecided, "UTF-8", "|", 0x1F600, GRIN "|", TextEncoding::Utf8, ""},
    {"undecided_ascii_stays", TextEncoding::Undecided, nullptr, "d|", 'x', "dx|", TextEncoding::Undecided, ""},
    {"undecided_e_acute_8bit", TextEncoding::Undecided, "8-bit", "d|", 0xE9, "d\xe9|", TextEncoding::EightBit, ""},
    {"undecided_arrow_8bit", TextEncoding::Undecided, "8-bit", "d|", 0x2192, "d|", TextEncoding::Undecided,
     Refusal(ARROW, "U+2192")},
    // Text built without a load is undecided whatever its bytes, and shown as 8-bit text: with a
    // byte above 0x7F it stays 8-bit, also when its bytes would be UTF-8.
    {"undecided_with_latin1_bytes", TextEncoding::Undecided, nullptr, "\xff|", 0xE9, "\xff\xe9|",
     TextEncoding::EightBit, ""},
    {"undecided_with_utf8_bytes", TextEncoding::Undecided, nullptr, E_ACUTE "|", 0xE9, E_ACUTE "\xe9|",
     TextEncoding::EightBit, ""},
    {"utf8_e_acute", TextEncoding::Utf8, "8-bit", "caf|", 0xE9, "caf" E_ACUTE "|", TextEncoding::Utf8, ""},
    {"utf8_wide", TextEncoding::Utf8, nullptr, NI "|", 0x672C, NI HON "|", TextEncoding::Utf8, ""},
    {"utf8_emoji", TextEncoding::Utf8, nullptr, "a|b", 0x1F600, "a" GRIN "|b", TextEncoding::Utf8, ""},
    {"8bit_e_acute", TextEncoding::EightBit, "UTF-8", "caf|", 0xE9, "caf\xe9|", TextEncoding::EightBit, ""},
    {"8bit_arrow_refused", TextEncoding::EightBit, "UTF-8", "caf\xe9|", 0x2192, "caf\xe9|", TextEncoding::EightBit,
     Refusal(ARROW, "U+2192")},
    {"8bit_emoji_refused", TextEncoding::EightBit, nullptr, "|\xe9", 0x1F600, "|\xe9", TextEncoding::EightBit,
     Refusal(GRIN, "U+1F600")},
    // No character: a surrogate and a value past U+10FFFF do nothing and say nothing.
    {"surrogate_ignored", TextEncoding::Utf8, nullptr, "a|", 0xD800, "a|", TextEncoding::Utf8, ""},
    {"past_unicode_ignored", TextEncoding::Undecided, nullptr, "a|", 0x110000, "a|", TextEncoding::Undecided, ""},
};

class Utf8Typing : public testing::TestWithParam<TypedCase> {};

TEST_P(Utf8Typing, TextEncodingAndMessage)
{
    const TypedCase& c = GetParam();
    CKindHarness h(c.enc, c.before, c.pszSetting);
    h.view.OnChar(c.nChar);
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_EQ(h.buffer.GetEncoding(), c.encAfter);
    const std::vector<std::string> expected = c.status.empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.status};
    EXPECT_EQ(h.StatusLines(), expected);
    if (!c.status.empty()) {
        EXPECT_FALSE(h.buffer.HasUndo()) << "a refused character records nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Edit, Utf8Typing, testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Paste, middle paste, drop and replacement: one rule ---------------------------------------

enum class Way { Paste, MiddlePaste, Drop, Substitute };

const char* Name(Way way)
{
    switch (way) {
    case Way::Paste:
        return "paste";
    case Way::MiddlePaste:
        return "middle_paste";
    case Way::Drop:
        return "drop";
    default:
        return "substitute";
    }
}

// Brings desktop text into "a[b]|c" (the b selected) the given way, at the b: Paste and the
// replacement take the selection's place, the middle button and a drop go before the b.
bool BringIn(CKindHarness& h, Way way, const std::string& text)
{
    const CPoint ptOverB(20 + kFakeCellWidth * 1 + 2, kFakeRowHeight / 2);
    switch (way) {
    case Way::Paste:
        h.wnd.m_clipboard.m_text = text;
        h.Command(ID_EDIT_PASTE);
        return true;
    case Way::MiddlePaste:
        h.wnd.m_clipboard.SetPrimaryFromOtherProgram(text);
        h.view.OnMButtonDown(ptOverB);
        return true;
    case Way::Drop: {
        CTextData data{text};
        return h.view.InsertDroppedText(data, ptOverB);
    }
    default:
        return h.view.SubstituteSelection(text);
    }
}

struct InsertCase {
    Way way;
    TextEncoding enc;
};

std::string InsertCaseName(const testing::TestParamInfo<InsertCase>& info)
{
    return std::string(Name(info.param.way)) + "_" + Name(info.param.enc);
}

void PrintTo(const InsertCase& c, std::ostream* pOut)
{
    *pOut << Name(c.way) << "_" << Name(c.enc);
}

std::vector<InsertCase> AllInsertCases()
{
    std::vector<InsertCase> cases;
    for (Way way : {Way::Paste, Way::MiddlePaste, Way::Drop, Way::Substitute})
        for (TextEncoding enc : {TextEncoding::Utf8, TextEncoding::EightBit, TextEncoding::Undecided})
            cases.push_back({way, enc});
    return cases;
}

class Utf8Insert : public testing::TestWithParam<InsertCase> {};

// "→ü日" goes into a UTF-8 document as it is and makes undecided text UTF-8; an 8-bit document
// cannot hold → and 日, so nothing at all changes there, and the status bar says why.
TEST_P(Utf8Insert, NonLatin1TextComesInOrIsRefusedWhole)
{
    const InsertCase& c = GetParam();
    CKindHarness h(c.enc, "a[b|c");
    const bool bDone = BringIn(h, c.way, ARROW "\xc3\xbc" NI);
    const bool bReplaces = c.way == Way::Paste || c.way == Way::Substitute;
    if (c.enc == TextEncoding::EightBit) {
        EXPECT_FALSE(bDone && (c.way == Way::Drop || c.way == Way::Substitute)) << "reported as refused";
        EXPECT_EQ(h.buffer.LineText(0), "abc");
        EXPECT_FALSE(h.buffer.HasUndo());
        EXPECT_EQ(h.StatusLines(), (std::vector<std::string>{Refusal(ARROW, "U+2192")}));
        EXPECT_EQ(h.buffer.GetEncoding(), TextEncoding::EightBit);
        return;
    }
    EXPECT_TRUE(bDone);
    EXPECT_EQ(h.buffer.LineText(0), bReplaces ? "a" ARROW "\xc3\xbc" NI "c" : "a" ARROW "\xc3\xbc" NI "bc");
    EXPECT_EQ(h.buffer.GetEncoding(), TextEncoding::Utf8);
    EXPECT_TRUE(h.StatusLines().empty());
}

// "é" has a Latin-1 byte: an 8-bit document takes that byte, the others the UTF-8 bytes.
TEST_P(Utf8Insert, Latin1TextComesInAsTheDocumentHoldsIt)
{
    const InsertCase& c = GetParam();
    CKindHarness h(c.enc, "a[b|c");
    EXPECT_TRUE(BringIn(h, c.way, E_ACUTE));
    const std::string strE = c.enc == TextEncoding::EightBit ? "\xe9" : E_ACUTE;
    const bool bReplaces = c.way == Way::Paste || c.way == Way::Substitute;
    EXPECT_EQ(h.buffer.LineText(0), "a" + strE + (bReplaces ? "c" : "bc"));
    EXPECT_TRUE(h.StatusLines().empty());
}

// Bytes that are not UTF-8 cannot come from the desktop's text: they are refused by name in
// every kind of document rather than put into one as they are.
TEST_P(Utf8Insert, TextThatIsNotUtf8IsRefused)
{
    const InsertCase& c = GetParam();
    CKindHarness h(c.enc, "a[b|c");
    BringIn(h, c.way, "x\xe9y");
    EXPECT_EQ(h.buffer.LineText(0), "abc");
    EXPECT_FALSE(h.buffer.HasUndo());
    EXPECT_EQ(h.StatusLines(), (std::vector<std::string>{"Cannot insert the text: it is not valid UTF-8"}));
}

INSTANTIATE_TEST_SUITE_P(Edit, Utf8Insert, testing::ValuesIn(AllInsertCases()), InsertCaseName);

TEST(Utf8Insert, RefusedPasteKeepsTheSelection)
{
    CKindHarness h(TextEncoding::EightBit, "caf[\xe9|");
    h.wnd.m_clipboard.m_text = NI;
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(), "caf[\xe9|") << "the refused paste leaves the selection";
}

}  // namespace
