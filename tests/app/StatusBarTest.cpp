// The status bar: nine panes in order, each as wide as its string and the message pane taking
// the rest, and what they show after typing, moving, loading files of each line-ending style,
// overwrite mode and Read Only, with the update pass run by the program itself after input.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/support/CaseName.h"
#include "tests/support/SampleSources.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QStatusBar>

#include <utility>
#include <vector>

namespace {

using kxtest::PrintTo;

enum Pane { kMessage, kPosition, kBlank, kEol, kOvr, kReadOnly, kCaps, kNum, kScrl, kTiming };

TEST_F(AppTest, StatusBarHasTenPanesInOrder)
{
    ASSERT_TRUE(m_h.Start());
    std::vector<unsigned> ids;
    for (const StatusPaneState& pane : m_h.Frame().StatusPanes())
        ids.push_back(pane.nID);
    EXPECT_EQ(ids, (std::vector<unsigned>{ID_SEPARATOR, IND_POSITION, IND_BLANK, IND_EOL_STYLE, ID_INDICATOR_OVR,
                                          IND_READ_ONLY, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
                                          IND_TIMING}));
    // On screen from left to right in that order.
    int nRight = -1;
    for (size_t i = 0; i < ids.size(); ++i) {
        QLabel* pLabel = m_h.Frame().StatusPaneLabel(int(i));
        const int x = pLabel->mapTo(m_h.Frame().statusBar(), QPoint(0, 0)).x();
        EXPECT_GT(x, nRight) << "pane " << i;
        nRight = x;
    }
}

TEST_F(AppTest, EachPaneIsAsWideAsItsStringAndTheMessagePaneTakesTheRest)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    std::vector<int> widths;
    for (size_t i = 1; i < frame.StatusPanes().size(); ++i) {
        QLabel* pLabel = frame.StatusPaneLabel(int(i));
        const QString sizing = QString::fromUtf8(ResString(frame.StatusPanes()[i].nID).data());
        const int nTextWidth = pLabel->fontMetrics().horizontalAdvance(sizing);
        EXPECT_GE(pLabel->width(), nTextWidth) << sizing.toStdString();
        // Room for the string and the frame, not much more.
        EXPECT_LE(pLabel->width(), nTextWidth + 24) << sizing.toStdString();
        widths.push_back(pLabel->width());
    }
    // "============" is wider than "===========", which is wider than "=========".
    EXPECT_GT(widths[kPosition - 1], widths[kEol - 1]);
    EXPECT_GT(widths[kEol - 1], widths[kBlank - 1]);
    // The line-end pane's widest text fits.
    QLabel* pEol = frame.StatusPaneLabel(kEol);
    EXPECT_GE(pEol->width(), pEol->fontMetrics().horizontalAdvance(QStringLiteral("UNIX / UTF-8")));

    // A wider window widens the message pane only (from a width at which every pane fits).
    frame.resize(1000, frame.height());
    m_h.Idle();
    QLabel* pMessage = frame.StatusPaneLabel(kMessage);
    const int nMessageWidth = pMessage->width();
    frame.resize(frame.width() + 200, frame.height());
    m_h.Idle();
    EXPECT_EQ(pMessage->width(), nMessageWidth + 200);
    for (size_t i = 1; i < frame.StatusPanes().size(); ++i)
        EXPECT_EQ(frame.StatusPaneLabel(int(i))->width(), widths[i - 1]) << "pane " << i;
}

// The lock panes show their text exactly while the key's lamp is on, which depends on the
// machine running the tests.
void ExpectLockPanes(const std::vector<QString>& texts)
{
    EXPECT_TRUE(texts[kCaps].isEmpty() || texts[kCaps] == "CAP");
    EXPECT_TRUE(texts[kNum].isEmpty() || texts[kNum] == "NUM");
    EXPECT_TRUE(texts[kScrl].isEmpty() || texts[kScrl] == "SCRL");
}

TEST_F(AppTest, PanesOfANewDocument)
{
    ASSERT_TRUE(m_h.Start());
    const std::vector<QString> texts = m_h.PaneTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[kMessage], "Ready");
    EXPECT_EQ(texts[kPosition], "Ln 1, Col 1");
    EXPECT_EQ(texts[kBlank], "");
    EXPECT_EQ(texts[kEol], "DOS");
    EXPECT_EQ(texts[kOvr], "");
    EXPECT_EQ(texts[kReadOnly], "");
    EXPECT_EQ(texts[kTiming], "");
    ExpectLockPanes(texts);
}

// The lock panes follow the lock keys pressed in the program: a press on the focused pane (which
// passes the key on to the windows around it) or on the main window toggles once, the pane
// lighting up on the update pass after the key, and each lock is on its own.
TEST_F(AppTest, LockPanesFollowTheLockKeys)
{
    ASSERT_TRUE(m_h.Start());
    struct Press {
        Qt::Key key;
        bool bOnMainWindow;
        QString caps, num, scrl;  // afterwards
    };
    const Press kPresses[] = {
        {Qt::Key_CapsLock, false, "CAP", "", ""},
        {Qt::Key_NumLock, true, "CAP", "NUM", ""},
        {Qt::Key_ScrollLock, false, "CAP", "NUM", "SCRL"},
        {Qt::Key_CapsLock, true, "", "NUM", "SCRL"},
        {Qt::Key_NumLock, false, "", "", "SCRL"},
        {Qt::Key_ScrollLock, true, "", "", ""},
    };
    ASSERT_TRUE(m_h.PaneTexts()[kCaps].isEmpty() && m_h.PaneTexts()[kNum].isEmpty() &&
                m_h.PaneTexts()[kScrl].isEmpty())
        << "the offscreen platform starts with every lock off";
    int nStep = 0;
    for (const Press& press : kPresses) {
        ++nStep;
        QWidget* pTarget = press.bOnMainWindow ? &m_h.Frame() : QApplication::focusWidget();
        ASSERT_NE(pTarget, nullptr);
        QTest::keyClick(pTarget, press.key);
        m_h.Idle();
        const std::vector<QString> texts = m_h.PaneTexts();
        EXPECT_EQ(texts[kCaps], press.caps) << "step " << nStep;
        EXPECT_EQ(texts[kNum], press.num) << "step " << nStep;
        EXPECT_EQ(texts[kScrl], press.scrl) << "step " << nStep;
    }
    // Caps Lock held down: the repeats of the key do not toggle it again.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_CapsLock);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_CapsLock);
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kCaps], "CAP");
}

TEST_F(AppTest, PositionPaneFollowsTheCaretAfterInput)
{
    const std::string path = m_h.MakeFile("lines.kas", "start:\n\tld a,1\n\tld b,2\n\tret\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    // Keys alone: the program runs its update pass once they have been handled.
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 2);
    m_h.Key(Qt::Key_Right, Qt::NoModifier, 4);
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 3, Col 5");
    m_h.Type("xy");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 3, Col 7");
    m_h.Key(Qt::Key_Home);
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 3, Col 2");
}

struct EolFileCase {
    const char* pszName;
    const char* pszBytes;
    const char* pszPane;
};

class EolFileTest : public testing::TestWithParam<EolFileCase> {
protected:
    CAppHarness m_h;
};

TEST_P(EolFileTest, TheEolPaneNamesTheLoadedFilesStyle)
{
    const EolFileCase& c = GetParam();
    const std::string path = m_h.MakeFile("style.kas", c.pszBytes);
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    EXPECT_EQ(m_h.PaneTexts()[kEol], c.pszPane);
}

INSTANTIATE_TEST_SUITE_P(Styles, EolFileTest,
                         testing::Values(EolFileCase{"lf", "\tld a,1\n\tret\n", "UNIX"},
                                         EolFileCase{"crlf", "\tld a,1\r\n\tret\r\n", "DOS"},
                                         EolFileCase{"lfcr", "\tld a,1\n\r\tret\n\r", "MAC"},
                                         // With a byte above 0x7F the pane names the encoding too.
                                         EolFileCase{"utf8_lf", "; caf\xc3\xa9\n\tret\n", "UNIX / UTF-8"},
                                         EolFileCase{"latin1_crlf", "; caf\xe9\r\n\tret\r\n", "DOS / 8-bit"}),
                         [](const testing::TestParamInfo<EolFileCase>& info) { return info.param.pszName; });

// A whole source from disk rather than one made by the test: our LF fixture, and an LF file of
// the corpus when it is there.
TEST_F(AppTest, AnLfSourceFileShowsUnix)
{
    // Our fixture holds a byte that is no UTF-8, so it is an 8-bit document; the corpus file is ASCII.
    std::vector<std::pair<QString, QString>> paths{{QString::fromStdString(FixturePath("lf.kas")), "UNIX / 8-bit"}};
    const QString corpusFile = QStringLiteral(KX_CORPUS_DIR "/KnightOS_kernel/src/00/boot.asm");
    if (QFileInfo::exists(corpusFile))
        paths.push_back({corpusFile, "UNIX"});
    for (const auto& [path, eol] : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(m_h.Start({path}));
        EXPECT_EQ(m_h.PaneTexts()[kEol], eol);
        EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 1");
        m_h.Stop();
    }
}

// A key whose text is the UTF-8 characters, sent to the pane with the focus as a keyboard layout
// that has them sends it.
void TypeCharacters(CAppHarness& h, const char* pszUtf8)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(pszUtf8));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    h.Idle();
}

// Typed characters as the keyboard gives them: é and → go into a UTF-8 document; in an 8-bit one
// é is its Latin-1 byte and → is refused, which the message pane says, and the text keeps.
TEST_F(AppTest, TypedCharactersGoInAsTheDocumentHoldsThemOrTheMessagePaneSaysWhy)
{
    const std::string utf8 = m_h.MakeFile("utf8.kas", "; caf\xc3\xa9\n");
    const std::string latin1 = m_h.MakeFile("latin1.kas", "; caf\xe9\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(utf8)}));
    m_h.Key(Qt::Key_End);
    TypeCharacters(m_h, " \xc3\xa9\xe2\x86\x92");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "; caf\xc3\xa9 \xc3\xa9\xe2\x86\x92\n");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 10");
    m_h.Stop();

    ASSERT_TRUE(m_h.Start({QString::fromStdString(latin1)}));
    m_h.Key(Qt::Key_End);
    TypeCharacters(m_h, " \xc3\xa9\xe2\x86\x92");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "; caf\xe9 \xe9\n");
    EXPECT_EQ(m_h.Frame().MessageText(),
              "Cannot insert \"\xe2\x86\x92\" (U+2192): an 8-bit document holds characters up to U+00FF");
}

TEST_F(AppTest, PanesFollowTheActiveDocument)
{
    const std::string path = m_h.MakeFile("unix.kas", "a\nb\nc\n");
    ASSERT_TRUE(m_h.Start());
    m_h.Type("x");
    ASSERT_NE(m_h.App().OpenDocumentFile(QString::fromStdString(path)), nullptr);
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kEol], "UNIX");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 1");

    m_h.Frame().ActivateFrame(m_h.Frames().front());
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kEol], "DOS");
    EXPECT_EQ(m_h.PaneTexts()[kPosition], "Ln 1, Col 2");
}

TEST_F(AppTest, OverwriteAndReadOnlyPanes)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Key(Qt::Key_Insert);
    EXPECT_EQ(m_h.PaneTexts()[kOvr], "OVR");
    m_h.Key(Qt::Key_Insert);
    EXPECT_EQ(m_h.PaneTexts()[kOvr], "");

    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_READ_ONLY));
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kReadOnly], "Read");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_READ_ONLY));
    m_h.Idle();
    EXPECT_EQ(m_h.PaneTexts()[kReadOnly], "");
    // The blank pane stays blank whatever happens.
    EXPECT_EQ(m_h.PaneTexts()[kBlank], "");
}

TEST_F(AppTest, WithoutADocumentTheViewPanesAreEmpty)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Key(Qt::Key_Insert);
    ASSERT_EQ(m_h.PaneTexts()[kOvr], "OVR");
    m_h.ActiveFrame()->close();
    m_h.Idle();
    const std::vector<QString> texts = m_h.PaneTexts();
    EXPECT_EQ(texts[kMessage], "Ready");
    for (Pane pane : {kPosition, kBlank, kEol, kOvr, kReadOnly}) {
        EXPECT_EQ(texts[pane], "") << "pane " << pane;
        EXPECT_FALSE(m_h.Frame().StatusPaneLabel(pane)->isEnabled()) << "pane " << pane;
    }
    ExpectLockPanes(texts);
}

}  // namespace
