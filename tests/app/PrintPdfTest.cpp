// Printing to PDF files on the offscreen platform, read back with pdftotext: pages and their
// footers, wrapping at spaces, tabs, margins, the tall-line continuation; and the Print,
// Print Preview and Page Setup commands of a document window.
#include "tests/app/AppHarness.h"

#include "app/PrintJob.h"
#include "editor/view/VantorTextView.h"
#include "platform/PageSetup.h"
#include "platform/qt/QtPageSetupDialog.h"
#include "res/Resource.h"
#include "tests/support/BufferText.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/PdfText.h"

#include <QDoubleSpinBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

constexpr double kPointsPerMm = 72.0 / 25.4;

// A view on a text, printed into a PDF file with the page setup of the test's settings.
struct PdfPrintFixture : testing::Test {
    CRecordingProfile profile;
    CProfileScope scope{profile};
    CTempDir dir;
    CVantorTextBuffer buffer;
    CVantorTextView view;

    // Screen font heights in pixels at 96 per inch; the printout is half that size.
    void SetText(std::string_view text, int nScreenHeight = -32)
    {
        FillBuffer(buffer, text);
        view.ConnectBuffer(&buffer);
        LOGFONT lf;
        lf.SetFaceName("Courier New");
        lf.lfHeight = nScreenHeight;
        view.SetViewFont(lf);
    }
    void SetMarginsMm(int nLeft, int nTop, int nRight, int nBottom)
    {
        profile.WriteProfileInt("PageSetup", "LeftMargin", nLeft * 100);
        profile.WriteProfileInt("PageSetup", "TopMargin", nTop * 100);
        profile.WriteProfileInt("PageSetup", "RightMargin", nRight * 100);
        profile.WriteProfileInt("PageSetup", "BottomMargin", nBottom * 100);
    }
    std::string Print(const std::string& strName = "out.pdf")
    {
        const std::string strPdf = dir / strName;
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        EXPECT_TRUE(PrintViewOn(view, printer));
        return strPdf;
    }
    // The lines of each page.
    std::vector<Lines> PrintedPages()
    {
        std::vector<Lines> pages;
        for (const std::string& page : PdfPageTexts(Print()))
            pages.push_back(NonEmptyLines(page));
        return pages;
    }
    void TearDown() override
    {
        view.DisconnectBuffer();
        buffer.ReleaseAll();
    }
};

// The lines without their indentation.
Lines Trimmed(Lines lines)
{
    for (std::string& line : lines)
        line.erase(0, line.find_first_not_of(' '));
    return lines;
}

TEST_F(PdfPrintFixture, OnePageTextWithItsFooter)
{
    SetText("start: ld a,42\nret");
    const std::vector<Lines> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Trimmed(pages[0]), (Lines{"start: ld a,42", "ret", "Page 1/1"}));
}

// The printout shows characters: a UTF-8 document's as they are, an 8-bit document's bytes as
// their Latin-1 characters.
TEST_F(PdfPrintFixture, CharactersOfUtf8And8BitDocuments)
{
    SetText("caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac\nret");
    view.DisconnectBuffer();
    buffer.SetEncoding(TextEncoding::Utf8);
    view.ConnectBuffer(&buffer);
    std::vector<Lines> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Trimmed(pages[0]), (Lines{"caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac",
                                        "ret", "Page 1/1"}));

    view.DisconnectBuffer();
    buffer.ReleaseAll();
    SetText("caf\xe9 \xd7 2");
    view.DisconnectBuffer();
    buffer.SetEncoding(TextEncoding::EightBit);
    view.ConnectBuffer(&buffer);
    pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Trimmed(pages[0]), (Lines{"caf\xc3\xa9 \xc3\x97 2", "Page 1/1"}));
}

TEST_F(PdfPrintFixture, EmptyTextPrintsOnePageWithOnlyTheFooter)
{
    SetText("");
    const std::vector<Lines> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Trimmed(pages[0]), (Lines{"Page 1/1"}));
}

TEST_F(PdfPrintFixture, SecondLineThatDoesNotFitGoesToPageTwo)
{
    // Lines of about 11 mm: the area of 297 - 10 - 253 mm less the footer band (17 mm) holds
    // one line, not two.
    SetText("ld a,b\nret", -76);
    SetMarginsMm(10, 10, 10, 253);
    const std::vector<Lines> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Trimmed(pages[0]), (Lines{"ld a,b", "Page 1/2"}));
    EXPECT_EQ(Trimmed(pages[1]), (Lines{"ret", "Page 2/2"}));
}

// Words w01 … wNN joined by single spaces.
std::string Words(int nCount)
{
    std::string text;
    for (int i = 1; i <= nCount; ++i) {
        char sz[8];
        std::snprintf(sz, sizeof sz, "w%02d", i);
        text += (i > 1 ? " " : "") + std::string(sz);
    }
    return text;
}

// The words of all the pages' lines but the footers, in order.
std::string WordsOf(const std::vector<Lines>& pages)
{
    std::string text;
    for (const Lines& page : pages)
        for (const std::string& line : page)
            if (!line.starts_with("Page ") && line.find("Page ") == std::string::npos)
                text += (text.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    return text;
}

TEST_F(PdfPrintFixture, LongLineWrapsAtSpaces)
{
    const std::string strLine = Words(60);
    SetText(strLine);
    const std::vector<Lines> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_GE(pages[0].size(), 3u) << "at least two rows and the footer";
    for (size_t i = 0; i + 1 < pages[0].size(); ++i) {
        // Every row is whole words: it starts with "w" and ends with two digits.
        const std::string row = pages[0][i].substr(pages[0][i].find_first_not_of(' '));
        EXPECT_TRUE(std::regex_match(row, std::regex("w[0-9]{2}( w[0-9]{2})*"))) << row;
    }
    EXPECT_EQ(WordsOf(pages), strLine);
}

TEST_F(PdfPrintFixture, TabsPrintToFourColumnStops)
{
    SetText("abcd\te\na\tb\nab\t\tf\n\tx");
    // Columns from the words' places: "abcd" gives the left margin and the character width.
    std::vector<PdfWord> words = PdfWords(Print());
    ASSERT_GE(words.size(), 7u);
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::lround(a.yMin) != std::lround(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    const double dLeft = words[0].xMin;
    const double dCharWidth = (words[0].xMax - words[0].xMin) / 4;
    ASSERT_EQ(words[0].text, "abcd");
    Lines columns;
    for (size_t i = 0; i < 7 && i < words.size(); ++i)
        columns.push_back(words[i].text + "@" + std::to_string(std::lround((words[i].xMin - dLeft) / dCharWidth)));
    EXPECT_EQ(columns, (Lines{"abcd@0", "e@8", "a@0", "b@4", "ab@0", "f@8", "x@4"}));
}

TEST_F(PdfPrintFixture, MarginsMoveTheText)
{
    SetText("ld a,b");
    const auto firstWord = [this](const std::string& strName) {
        const std::vector<PdfWord> words = PdfWords(Print(strName));
        EXPECT_FALSE(words.empty());
        return words.empty() ? PdfWord{} : words.front();
    };
    const PdfWord atDefault = firstWord("default.pdf");
    EXPECT_NEAR(atDefault.xMin, 10 * kPointsPerMm, 1.0);
    SetMarginsMm(60, 45, 10, 10);
    const PdfWord moved = firstWord("moved.pdf");
    EXPECT_EQ(moved.text, "ld");
    EXPECT_NEAR(moved.xMin, 60 * kPointsPerMm, 1.0);
    EXPECT_NEAR(moved.yMin - atDefault.yMin, 35 * kPointsPerMm, 1.0);
}

TEST_F(PdfPrintFixture, LineTallerThanThePageGoesOnOverTheNextPages)
{
    // 400 words in rows of about 20 characters in an area of a few rows: many pages, and
    // every word on one of them, once and in order.
    const std::string strLine = Words(400);
    SetText(strLine + "\nret", -76);
    SetMarginsMm(10, 10, 10, 200);
    const std::vector<Lines> pages = PrintedPages();
    ASSERT_GT(pages.size(), 3u);
    EXPECT_EQ(WordsOf(pages), strLine + " ret");
    const std::string strLastFooter = "Page " + std::to_string(pages.size()) + "/" + std::to_string(pages.size());
    EXPECT_EQ(Trimmed(pages.back()).back(), strLastFooter);
}

// ---- Progress and Cancel ----------------------------------------------------------------------

std::string ManyLines(int nLines)
{
    std::string text;
    for (int i = 0; i < nLines; ++i)
        text += "\tld a,(ix+" + std::to_string(i % 100) + ")\t; line " + std::to_string(i) + "\n";
    return text;
}

// The job tells the pages it printed, 1 to N of N after the counting, and a job stopped at
// page 3 ends there: Cancelled, with no PDF file left.
TEST_F(PdfPrintFixture, ProgressCountsThePagesAndCancelLeavesNoFile)
{
    SetText(ManyLines(3000));
    for (const int nStopAt : {0, 3}) {
        SCOPED_TRACE(nStopAt ? "cancelled at page 3" : "to the end");
        const std::string strPdf = dir / "progress.pdf";
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        std::vector<int> pages;
        int nTotal = 0;
        bool bCountedFirst = false;
        const PrintResult result = PrintViewOn(view, printer, false, [&](int nDone, int nAll, bool bPaginating) {
            if (bPaginating) {
                bCountedFirst = pages.empty();
                return true;
            }
            pages.push_back(nDone);
            nTotal = nAll;
            return nDone != nStopAt;
        });
        EXPECT_TRUE(bCountedFirst);
        ASSERT_GT(nTotal, 20);
        const int nPrinted = nStopAt ? nStopAt : nTotal;
        ASSERT_EQ(int(pages.size()), nPrinted);
        for (int i = 0; i < nPrinted; ++i)
            EXPECT_EQ(pages[size_t(i)], i + 1);
        if (nStopAt) {
            EXPECT_EQ(result, PrintResult::Cancelled);
            EXPECT_FALSE(std::filesystem::exists(strPdf));
        } else {
            EXPECT_EQ(result, PrintResult::Printed);
            EXPECT_EQ(int(PdfPageTexts(strPdf).size()), nTotal);
        }
    }
}

// The dialog of the program: shown once the job looks long, its Cancel stops the job.
TEST(PrintProgressDialog, ShowsThePagesAndCancelStopsTheJob)
{
    CPrintProgressDialog progress(nullptr, 0);
    EXPECT_TRUE(progress.Update(0, 100, true));
    QTest::qWait(60);
    EXPECT_TRUE(progress.Update(40, 100, true));
    EXPECT_TRUE(progress.Update(1, 30, false));
    ASSERT_TRUE(progress.Dialog().isVisible());
    EXPECT_EQ(progress.Dialog().labelText(), QStringLiteral("Printing page 1 of 30..."));
    EXPECT_EQ(progress.Dialog().maximum(), 30);

    auto* pCancel = progress.Dialog().findChild<QPushButton*>();
    ASSERT_NE(pCancel, nullptr);
    QTest::mouseClick(pCancel, Qt::LeftButton);
    EXPECT_FALSE(progress.Update(2, 30, false));
}

// ---- The commands of a document window ------------------------------------------------------------

struct PrintCommandFixture : testing::Test {
    CAppHarness app;
    PrintDialogRunner previousDialog;
    PrintPreviewRunner previousPreview;

    void SetUp() override
    {
        const std::string strFile = app.Dir() / "two.kas";
        ASSERT_TRUE(WriteFileBytes(strFile, "\tld a,b\r\n\tret\r\n"));
        ASSERT_TRUE(app.Start({QString::fromStdString(strFile)}));
    }
    void TearDown() override
    {
        SetPrintDialogRunner(std::move(previousDialog));
        SetPrintPreviewRunner(std::move(previousPreview));
    }
};

TEST_F(PrintCommandFixture, PrintWritesThePdfFileTheDialogChose)
{
    const std::string strPdf = app.Dir() / "printed.pdf";
    int nDialogs = 0;
    previousDialog = SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        ++nDialogs;
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        return true;
    });
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PRINT));
    EXPECT_EQ(nDialogs, 1);
    const std::vector<std::string> pages = PdfPageTexts(strPdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Trimmed(NonEmptyLines(pages[0])), (Lines{"ld a,b", "ret", "Page 1/1"}));

    // Print Direct asks nothing and prints with what the dialog chose before.
    std::filesystem::remove(strPdf);
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(nDialogs, 1);
    EXPECT_EQ(PdfPageTexts(strPdf).size(), 1u);
    EXPECT_TRUE(app.Messages().Shown().empty());
}

TEST_F(PrintCommandFixture, CancelledPrintDialogPrintsNothing)
{
    const std::string strPdf = app.Dir() / "never.pdf";
    previousDialog = SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        return false;
    });
    app.Frame().ExecuteCommand(ID_FILE_PRINT);
    EXPECT_FALSE(std::filesystem::exists(strPdf));
}

TEST_F(PrintCommandFixture, PrintToAFileThatCannotBeWrittenIsReported)
{
    previousDialog = SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        SetUpPdfPrinter(printer, QString::fromStdString(app.Dir() / "no-such-folder/out.pdf"));
        return true;
    });
    app.Frame().ExecuteCommand(ID_FILE_PRINT);
    ASSERT_EQ(app.Messages().Shown().size(), 1u);
    EXPECT_TRUE(app.Messages().Texts()[0].starts_with("The document could not be printed to \""))
        << app.Messages().Texts()[0];
}

// Cancel in the progress of Print: no PDF file, no message, and the next job prints whole.
TEST_F(PrintCommandFixture, CancelledPrintLeavesNoFileAndNoMessage)
{
    const std::string strPdf = app.Dir() / "cancelled.pdf";
    previousDialog = SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        return true;
    });
    int nCalls = 0;
    PrintProgress previousProgress = SetPrintProgressRunner([&](int, int, bool) { return ++nCalls < 2; });
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PRINT));
    EXPECT_EQ(nCalls, 2);
    EXPECT_FALSE(std::filesystem::exists(strPdf));
    EXPECT_TRUE(app.Messages().Shown().empty());

    SetPrintProgressRunner([](int, int, bool) { return true; });
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(PdfPageTexts(strPdf).size(), 1u);
    SetPrintProgressRunner(std::move(previousProgress));
}

TEST_F(PrintCommandFixture, PreviewDrawsThePagesOfTheText)
{
    int nPagesDrawn = -1;
    previousPreview = SetPrintPreviewRunner([&](QPrinter& printer, QWidget*, const auto& paint) {
        // What the preview widget does: it draws on a printer of its own into a picture.
        const std::string strPdf = app.Dir() / "preview.pdf";
        SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
        paint(printer);
        nPagesDrawn = int(PdfPageTexts(strPdf).size());
    });
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(nPagesDrawn, 1);
}

TEST_F(PrintCommandFixture, PageSetupDialogStoresMillimetresAsHundredths)
{
    InstallQtPageSetupDialog();
    QTimer::singleShot(0, [] {
        QWidget* pDialog = QApplication::activeModalWidget();
        ASSERT_NE(pDialog, nullptr);
        auto* pLeft = pDialog->findChild<QDoubleSpinBox*>("leftMargin");
        auto* pBottom = pDialog->findChild<QDoubleSpinBox*>("bottomMargin");
        ASSERT_TRUE(pLeft && pBottom);
        EXPECT_DOUBLE_EQ(pLeft->value(), 10.0) << "the default margin";
        pLeft->setValue(25.0);
        pBottom->setValue(12.5);
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });
    EXPECT_TRUE(app.Frame().ExecuteCommand(ID_FILE_PAGE_SETUP));
    AfxSetPageSetupRunner(nullptr);
    EXPECT_EQ(app.Profile().GetProfileInt("PageSetup", "LeftMargin", 0), 2500);
    EXPECT_EQ(app.Profile().GetProfileInt("PageSetup", "BottomMargin", 0), 1250);
    EXPECT_EQ(app.Profile().GetProfileInt("PageSetup", "TopMargin", 0), 1000);
}

}  // namespace
