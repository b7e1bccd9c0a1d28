// The desktop clipboard: line breaks converted each way, UTF-8 text as its characters, and the
// open/close discipline of the platform's clipboard.
#include "platform/qt/QtClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

struct LineBreakCase {
    const char* name;
    std::string view;     // what a view hands over or gets back
    std::string desktop;  // what other programs see
};

void PrintTo(const LineBreakCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// Each case converts both ways: view to desktop, and desktop back to the same view text.
const LineBreakCase kRoundTrips[] = {
    {"crlf_pairs", "ld a,1\r\nnop\r\n", "ld a,1\nnop\n"},
    {"no_break", "ret", "ret"},
    {"empty_lines", "\r\n\r\nx", "\n\nx"},
    {"lone_cr_stays", "a\rb\r\nc", "a\rb\nc"},
    {"utf8_characters", "\xC3\xA9t\xE2\x86\x92\r\n\xE6\x97\xA5", "\xC3\xA9t\xE2\x86\x92\n\xE6\x97\xA5"},
    {"four_byte_character", "\xF0\x9F\x98\x80\r\n", "\xF0\x9F\x98\x80\n"},
    {"zero_byte", std::string("a\0b\r\nc", 6), std::string("a\0b\nc", 5)},
};

class QtClipboardRoundTrip : public testing::TestWithParam<LineBreakCase> {};

TEST_P(QtClipboardRoundTrip, ConvertsLineBreaksBothWays)
{
    const LineBreakCase& c = GetParam();
    EXPECT_EQ(QtClipboard::ToDesktopText(c.view), c.desktop);
    EXPECT_EQ(QtClipboard::FromDesktopText(c.desktop), c.view);
}

TEST_P(QtClipboardRoundTrip, SurvivesTheSystemClipboard)
{
    const LineBreakCase& c = GetParam();
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    ASSERT_TRUE(clipboard.SetText(c.view));
    clipboard.Close();

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.desktop.data(), qsizetype(c.desktop.size())));
    ASSERT_TRUE(clipboard.Open());
    std::string text;
    EXPECT_TRUE(clipboard.GetText(text));
    clipboard.Close();
    EXPECT_EQ(text, c.view);
}

INSTANTIATE_TEST_SUITE_P(Texts, QtClipboardRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<LineBreakCase>& info) { return info.param.name; });

struct DesktopTextCase {
    const char* name;
    QString desktop;
    std::string view;
};

void PrintTo(const DesktopTextCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// Text that other programs put there: LF and CR LF alike reach the view as CR LF, every
// character as UTF-8, and zero bytes are kept.
const DesktopTextCase kDesktopTexts[] = {
    {"lf", QStringLiteral("a\nb"), "a\r\nb"},
    {"crlf_kept", QStringLiteral("a\r\nb\n"), "a\r\nb\r\n"},
    {"leading_lf", QStringLiteral("\nx"), "\r\nx"},
    {"beyond_latin1", QString::fromUtf8("1\xE2\x82\xAC"), "1\xE2\x82\xAC"},
    {"latin1_character", QString(QChar(0xE9)), "\xC3\xA9"},
    {"beyond_the_first_plane", QString::fromUtf8("\xF0\x9F\x98\x80\n"), "\xF0\x9F\x98\x80\r\n"},
    {"nul_kept", QString::fromLatin1("ab\0cd", 5), std::string("ab\0cd", 5)},
};

class QtClipboardFromDesktop : public testing::TestWithParam<DesktopTextCase> {};

TEST_P(QtClipboardFromDesktop, ReadsAsTheViewExpects)
{
    QGuiApplication::clipboard()->setText(GetParam().desktop);
    QtClipboard clipboard;
    EXPECT_TRUE(clipboard.IsTextAvailable());
    ASSERT_TRUE(clipboard.Open());
    std::string text;
    EXPECT_TRUE(clipboard.GetText(text));
    clipboard.Close();
    EXPECT_EQ(text, GetParam().view);
}

INSTANTIATE_TEST_SUITE_P(Texts, QtClipboardFromDesktop, testing::ValuesIn(kDesktopTexts),
                         [](const testing::TestParamInfo<DesktopTextCase>& info) { return info.param.name; });

// A byte of a view's text that is no UTF-8 sequence goes out as its Latin-1 character, on the
// clipboard and in drags; drag data comes back as UTF-8.
TEST(QtClipboard, StrayBytesGoOutAsLatin1AndDragsCarryUtf8)
{
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    ASSERT_TRUE(clipboard.SetText("caf\xE9 \xE6\x97\xA5"));
    clipboard.Close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9 \xE6\x97\xA5"));

    std::unique_ptr<QMimeData> pData(MimeDataFromViewText("\xE6\x97\xA5\xE6\x9C\xAC\r\nx"));
    EXPECT_EQ(pData->text(), QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\nx"));
    EXPECT_EQ(ViewTextFromMimeData(pData.get()), std::optional<std::string>("\xE6\x97\xA5\xE6\x9C\xAC\r\nx"));
}

TEST(QtClipboard, OnlyOneHolderAtATime)
{
    QtClipboard first, second;
    ASSERT_TRUE(first.Open());
    EXPECT_FALSE(first.Open());
    EXPECT_FALSE(second.Open());
    // The refused one may not touch it, nor release the holder's hold.
    EXPECT_FALSE(second.SetText("x"));
    second.Close();
    EXPECT_FALSE(second.Open());
    first.Close();
    EXPECT_TRUE(second.Open());
    second.Close();
}

TEST(QtClipboard, ClosedClipboardRefusesTextAndKeepsItsContent)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QtClipboard clipboard;
    std::string text = "unchanged";
    EXPECT_FALSE(clipboard.SetText("new"));
    EXPECT_FALSE(clipboard.GetText(text));
    EXPECT_EQ(text, "unchanged");
    clipboard.Empty();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(QtClipboard, EmptyRemovesTheText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    EXPECT_FALSE(clipboard.IsTextAvailable());
    std::string text;
    EXPECT_FALSE(clipboard.GetText(text));
    clipboard.Close();
}

TEST(QtClipboard, DestroyedHolderReleasesTheClipboard)
{
    {
        QtClipboard holder;
        ASSERT_TRUE(holder.Open());
    }
    QtClipboard other;
    EXPECT_TRUE(other.Open());
    other.Close();
}

// Whether there is text is asked of the desktop once per change, whoever made it, and the
// answer follows each change: ours through Open/SetText/Empty and another's straight to Qt.
TEST(QtClipboard, TextStateIsAskedOncePerChangeAndFollowsEveryChange)
{
    QtClipboard clipboard;
    struct Change {
        const char* name;
        std::function<void()> make;
        bool bText;
    };
    const Change kChanges[] = {
        {"outside_text", [] { QGuiApplication::clipboard()->setText(QStringLiteral("ld a,b")); }, true},
        {"outside_clear", [] { QGuiApplication::clipboard()->clear(); }, false},
        {"our_text", [&] {
             ASSERT_TRUE(clipboard.Open());
             clipboard.Empty();
             clipboard.SetText("nop");
             clipboard.Close();
         }, true},
        {"our_empty", [&] {
             ASSERT_TRUE(clipboard.Open());
             clipboard.Empty();
             clipboard.Close();
         }, false},
        {"outside_image_only", [] {
             auto* pData = new QMimeData;
             pData->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
             QGuiApplication::clipboard()->setMimeData(pData);
         }, false},
    };
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        const uint64_t nSerial = QtClipboard::ChangeSerial();
        change.make();
        EXPECT_GT(QtClipboard::ChangeSerial(), nSerial);
        const uint64_t nQueries = QtClipboard::TextQueries();
        EXPECT_EQ(clipboard.IsTextAvailable(), change.bText);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(clipboard.IsTextAvailable(), change.bText);
        EXPECT_EQ(QtClipboard::TextQueries(), nQueries + 1);
    }
}

}  // namespace
