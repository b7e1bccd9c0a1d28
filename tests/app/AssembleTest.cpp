// Assemble (F7) in the running program with the real z80asm and pasmo: the output pane and its
// messages, F4 / Shift+F4 and double-click, the margin marks and what an edit does to them, the
// status text, a program that is missing or hangs, a second F7, and awkward file names.
#include "tests/app/AppHarness.h"

#include "app/Assembler.h"
#include "app/AssemblerDock.h"
#include "app/AssemblerProcess.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"

#include <QListWidget>
#include <QMdiArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using kxtest::PrintTo;

// Two errors: line 2 (an unknown instruction) and line 4 (no register q). pasmo stops at the
// first; z80asm reports both.
constexpr const char* kTwoErrors = "start:\tld a,1\n\tfoo b\n\tld b,2\n\t  ld q,2\n\tret\n";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Whether the process is there and not yet a zombie: a killed daemon whose parent has gone
// may wait for a reaper that takes its time. ps tells the state.
bool IsAlive(long nPid)
{
    FILE* pPs = popen(("ps -o stat= -p " + std::to_string(nPid)).c_str(), "r");
    if (!pPs)
        return false;
    char szState[16] = {};
    const bool bListed = std::fgets(szState, sizeof szState, pPs) != nullptr;
    pclose(pPs);
    const char* p = szState;
    while (*p == ' ')
        ++p;
    return bListed && *p != 'Z' && *p != 'X';
}

// The numbers in a file, one a line.
std::vector<long> ReadPids(const std::string& path)
{
    std::istringstream in(ReadFile(path));
    std::vector<long> pids;
    for (long nPid = 0; in >> nPid;)
        pids.push_back(nPid);
    return pids;
}

// Polls for up to ten seconds.
template <class Condition>
bool WaitUntil(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class AssembleTest : public AppTest {
protected:
    void Open(const std::string& name, const char* pszText)
    {
        m_path = m_h.MakeFile(name, pszText);
        // The name's bytes, which need not be UTF-8.
        ASSERT_TRUE(m_h.Start(std::vector<std::string>{m_path}));
    }
    std::string MakeScript(const std::string& name, const std::string& text)
    {
        const std::string script = m_h.MakeFile(name, "#!/bin/sh\n" + text);
        EXPECT_EQ(chmod(script.c_str(), 0755), 0);
        return script;
    }
    void UseCommand(const std::string& command, int nTimeLimit = 0)
    {
        m_h.Profile().WriteProfileString(kToolsSection, kAssemblerEntry, command);
        if (nTimeLimit)
            m_h.Profile().WriteProfileInt(kToolsSection, kAssembleTimeLimitEntry, nTimeLimit);
    }
    static void RequireProgram(const char* pszName)
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(pszName)).isEmpty())
            << pszName << " is not installed (tools/debian-packages.txt)";
    }
    CAssembler& Assembler() { return *m_h.Frame().Assembler(); }
    // F7, then the events until the run has ended.
    void AssembleAndWait()
    {
        QSignalSpy spy(&Assembler(), &CAssembler::finished);
        m_h.Key(Qt::Key_F7);
        if (spy.isEmpty()) {
            ASSERT_TRUE(spy.wait(60000));
        }
        m_h.Idle();
    }
    QString Status() { return m_h.Frame().statusBar()->currentMessage(); }
    std::vector<int> MarkedLines()
    {
        std::vector<int> lines;
        CVantorTextBuffer* pBuffer = m_h.ActiveDocument()->GetTextBuffer();
        for (int i = 0; i < pBuffer->LineCount(); ++i)
            if (pBuffer->LineFlags(i) & LINEFLAG_ERROR)
                lines.push_back(i);
        return lines;
    }
    CPoint Caret() { return m_h.ActiveView()->CaretPosition(); }
    int SelectedRow() { return Assembler().Dock()->List()->currentRow(); }

    std::string m_path;
};

TEST_F(AssembleTest, Z80asmReportsBothErrorsAndF4GoesThroughThem)
{
    RequireProgram("z80asm");
    Open("two.kas", kTwoErrors);
    UseCommand("z80asm -o %o -- %f");
    AssembleAndWait();

    EXPECT_EQ(Status(), QStringLiteral("Assembled: 2 errors, 0 warnings"));
    ASSERT_EQ(Assembler().Messages().size(), 2u);
    EXPECT_EQ(Assembler().Messages()[0].nLine, 2);
    EXPECT_EQ(Assembler().Messages()[1].nLine, 4);
    ASSERT_NE(Assembler().Dock(), nullptr);
    EXPECT_TRUE(Assembler().Dock()->isVisible());
    EXPECT_EQ(m_h.Frame().dockWidgetArea(Assembler().Dock()), Qt::BottomDockWidgetArea);
    // The pane takes room from the window area; the document window shrinks to stay inside it,
    // so no line of its view hides behind the pane.
    const QRect rcArea = m_h.Frame().MdiArea()->viewport()->rect();
    EXPECT_TRUE(rcArea.contains(m_h.ActiveFrame()->geometry()))
        << "area " << rcArea.height() << ", window bottom " << m_h.ActiveFrame()->geometry().bottom();
    EXPECT_EQ(Assembler().Dock()->List()->item(0)->text().toStdString(),
              "two.kas:2: error: command or comment expected (was foo b )");
    EXPECT_EQ(MarkedLines(), (std::vector<int>{1, 3}));

    // Each jump: the caret at the line's text start, the message's row highlighted; both wrap.
    struct Jump {
        Qt::KeyboardModifiers modifiers;
        CPoint caret;
        int nRow;
    };
    for (const Jump& jump : {Jump{Qt::NoModifier, CPoint(1, 1), 0}, Jump{Qt::NoModifier, CPoint(3, 3), 1},
                             Jump{Qt::NoModifier, CPoint(1, 1), 0}, Jump{Qt::ShiftModifier, CPoint(3, 3), 1},
                             Jump{Qt::ShiftModifier, CPoint(1, 1), 0}}) {
        m_h.Key(Qt::Key_F4, jump.modifiers);
        EXPECT_EQ(Caret(), jump.caret);
        EXPECT_EQ(SelectedRow(), jump.nRow);
    }

    // Double-click on the second message, as a user gives it: a click, then the second press.
    QListWidget* pList = Assembler().Dock()->List();
    const QRect rcRow = pList->visualItemRect(pList->item(1));
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
    QTest::mouseDClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
    // QTest's double-click leaves the button down; the user lets go of it.
    QTest::mouseRelease(pList->viewport(), Qt::LeftButton, Qt::NoModifier, rcRow.center());
    m_h.Idle();
    EXPECT_EQ(Caret(), CPoint(3, 3));
    EXPECT_EQ(SelectedRow(), 1);

    // Typing on line 4 takes its mark off; line 2 keeps its own.
    m_h.Type("x");
    EXPECT_EQ(MarkedLines(), (std::vector<int>{1}));
    // Enter before line 2 moves its mark down with it without editing it.
    m_h.Key(Qt::Key_Up, Qt::NoModifier, 3);
    m_h.Key(Qt::Key_Home, Qt::ControlModifier);
    m_h.Key(Qt::Key_End);
    m_h.Key(Qt::Key_Return);
    EXPECT_EQ(MarkedLines(), std::vector<int>{2});
}

TEST_F(AssembleTest, PasmoStopsAtTheFirstErrorAndTheNextRunClearsTheMarks)
{
    RequireProgram("pasmo");
    Open("two.kas", kTwoErrors);
    UseCommand("pasmo %f %o");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 1 error, 0 warnings"));
    ASSERT_EQ(Assembler().Messages().size(), 1u);
    EXPECT_EQ(Assembler().Messages()[0].strText, "Unexpected 'B' used as instruction");
    EXPECT_EQ(MarkedLines(), std::vector<int>{1});
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Caret(), CPoint(1, 1));

    // The first error mended (F7 saves first): the next run takes the old mark off and pasmo
    // gets as far as the second.
    m_h.Key(Qt::Key_Delete, Qt::NoModifier, 3);
    m_h.Type("nop ;");
    AssembleAndWait();
    EXPECT_EQ(ReadFile(m_path).substr(0, 23), std::string("start:\tld a,1\n\tnop ; b\n"));
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 1 error, 0 warnings"));
    EXPECT_EQ(MarkedLines(), std::vector<int>{3});
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Caret(), CPoint(3, 3));
}

TEST_F(AssembleTest, ACleanFileHasNoMessagesAndNowhereToGo)
{
    RequireProgram("z80asm");
    Open("clean.kas", "\tld a,1\n\tret\n");
    UseCommand("z80asm -o %o -- %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 0 errors, 0 warnings"));
    EXPECT_TRUE(Assembler().Messages().empty());
    EXPECT_FALSE(m_h.Frame().ExecuteCommand(CMD_NEXT_ERROR));
    EXPECT_TRUE(MarkedLines().empty());
}

// z80asm names line 0 when an included file is missing ("nothere.inc:0: error: unable to open
// file nothere.inc"): an error of that file, counted, marked nowhere, and F4 goes to the file,
// which the opening reports missing.
TEST_F(AssembleTest, AMissingIncludeIsAnErrorOfThatFile)
{
    RequireProgram("z80asm");
    Open("inc.asm", "\tld a,1\n\tinclude \"nothere.inc\"\n\tret\n");
    UseCommand("z80asm -o %o -- %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 1 error, 0 warnings"));
    ASSERT_EQ(Assembler().Messages().size(), 1u);
    EXPECT_EQ(Assembler().Messages()[0].nLine, 0);
    const std::string strMissing = m_h.Dir() / "nothere.inc";
    EXPECT_EQ(Assembler().MessageFile(Assembler().Messages()[0]), strMissing);
    EXPECT_EQ(Assembler().Dock()->List()->item(0)->text().toStdString(),
              "nothere.inc:0: error: unable to open file nothere.inc");
    EXPECT_TRUE(MarkedLines().empty());

    m_h.Messages().Clear();
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(m_h.Messages().Texts(),
              std::vector<std::string>{"Cannot open the file \"" + strMissing + "\".\nNo such file or directory."});
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

// pasmo's error without a place ("ERROR: IF without ENDIF" after the end of the file) is one of
// the run's own file: F4 brings that document forward and leaves its caret where it is.
TEST_F(AssembleTest, AnErrorNamingNoFileIsOneOfTheRunsFile)
{
    RequireProgram("pasmo");
    Open("if.asm", "\tif 1\n\tnop\n");
    UseCommand("pasmo %f %o");
    m_h.Key(Qt::Key_Down);
    m_h.Key(Qt::Key_Right, Qt::NoModifier, 2);
    ASSERT_EQ(Caret(), CPoint(2, 1));
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 1 error, 0 warnings"));
    ASSERT_EQ(Assembler().Messages().size(), 1u);
    EXPECT_EQ(Assembler().Messages()[0].strText, "IF without ENDIF");
    EXPECT_EQ(Assembler().MessageFile(Assembler().Messages()[0]), m_path);
    EXPECT_TRUE(MarkedLines().empty());
    m_h.Messages().Clear();
    m_h.Key(Qt::Key_F4);
    EXPECT_TRUE(m_h.Messages().Texts().empty());
    // The message's row is the second of the output, under "ERROR detected after end of file".
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Caret(), CPoint(2, 1));
}

// A run that fails without printing an error of a known form is no success.
TEST_F(AssembleTest, AFailedRunWithoutAnErrorIsNoSuccess)
{
    MakeScript("fail.sh", "echo cannot go on\nexit 3\n");
    Open("t.asm", "\tnop\n");
    UseCommand("./fail.sh %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembly failed: ./fail.sh exited with code 3; see the Assembler Output pane"));
    // The pane's title says it too, in full where the status bar may be too narrow.
    EXPECT_EQ(Assembler().Dock()->windowTitle(), QStringLiteral("Assembler Output: ") + Status());
    EXPECT_TRUE(Assembler().Messages().empty());
}

// An assembler that prints one error twice counts it twice ("3 errors found"); the pane marks
// it once, and the summary says why it counts fewer.
TEST_F(AssembleTest, TheSummaryNamesTheErrorsPrintedAgain)
{
    MakeScript("twice.sh", "echo 't.asm:1: error: bad'\necho 't.asm:1: error: bad'\n"
                           "echo 't.asm:2: error: worse'\necho 't.asm:2: warning: late'\n"
                           "echo '*** 3 errors found ***'\nexit 1\n");
    Open("t.asm", "\tfoo\n\tbar\n");
    UseCommand("./twice.sh %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 2 errors (1 repeated), 1 warning"));
    EXPECT_EQ(Assembler().Messages().size(), 3u);
    EXPECT_EQ(MarkedLines(), (std::vector<int>{0, 1}));
}

// The pane starts low, under the windows, and each run shows it again after the user closed it.
TEST_F(AssembleTest, EachRunShowsTheOutputPane)
{
    RequireProgram("z80asm");
    Open("clean.kas", "\tld a,1\n\tret\n");
    UseCommand("z80asm -o %o -- %f");
    AssembleAndWait();
    ASSERT_TRUE(Assembler().Dock()->isVisible());
    EXPECT_LE(Assembler().Dock()->height(), m_h.Frame().height() / 3);
    Assembler().Dock()->close();
    m_h.Idle();
    AssembleAndWait();
    EXPECT_TRUE(Assembler().Dock()->isVisible());
}

TEST_F(AssembleTest, AProgramThatDoesNotExistIsReported)
{
    Open("t.kas", "\tnop\n");
    UseCommand("kx-no-such-assembler %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Cannot start kx-no-such-assembler: no such program"));
    EXPECT_FALSE(Assembler().IsRunning());
}

// A relative program name with a folder in it ("./build.sh") is found from the folder the run
// is in, the source file's, not from wherever the editor was started.
TEST_F(AssembleTest, ARelativeProgramIsFoundBesideTheSource)
{
    const std::string script = m_h.MakeFile("build.sh", "#!/bin/sh\necho ran > ran.txt\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Open("t.kas", "\tnop\n");
    ASSERT_NE(std::filesystem::current_path().string(), m_h.Dir().Path());
    UseCommand("./build.sh %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 0 errors, 0 warnings"));
    EXPECT_EQ(ReadFile(m_h.Dir() / "ran.txt"), "ran\n");
}

TEST_F(AssembleTest, TheTimeLimitEndsAProgramThatHangs)
{
    // A script that starts a child of its own and waits: stopping it must stop both.
    const std::string script = m_h.MakeFile("hang.sh", "#!/bin/sh\nsleep 300 &\nwait\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Open("t.kas", "\tnop\n");
    UseCommand("'" + script + "' %f", 1);
    AssembleAndWait();
    EXPECT_FALSE(Assembler().IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Assemble stopped: ") + QString::fromStdString(script) +
                            QStringLiteral(" ran out of time (limit 1 s)"));
}

// A program gone wild (a binary given as source, a loop that prints): the pane keeps a bounded
// number of rows of bounded length and says what it left out, and the messages before it count.
TEST_F(AssembleTest, HugeOutputIsCutToWhatThePaneCanShow)
{
    const std::string script = m_h.MakeFile("flood.sh", "#!/bin/sh\n"
                                                        "echo 't.kas:1: error: first'\n"
                                                        "head -c 3000000 /dev/zero | tr '\\0' x\n"
                                                        "echo\n"
                                                        "seq 1 200000\n"
                                                        "exit 1\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Open("t.kas", "\tnop\n");
    UseCommand("'" + script + "' %f");
    AssembleAndWait();
    QListWidget* pList = Assembler().Dock()->List();
    ASSERT_GT(pList->count(), 2);
    EXPECT_LT(pList->count(), 200000);
    int nLongest = 0;
    for (int i = 0; i < pList->count(); ++i)
        nLongest = std::max(nLongest, int(pList->item(i)->text().size()));
    EXPECT_LE(nLongest, 4096);
    EXPECT_TRUE(pList->item(pList->count() - 1)->text().contains(QStringLiteral("not shown")))
        << pList->item(pList->count() - 1)->text().toStdString();
    ASSERT_EQ(Assembler().Messages().size(), 1u);
    EXPECT_EQ(MarkedLines(), std::vector<int>{0});
}

TEST_F(AssembleTest, ASecondF7WhileItRunsOffersToStopIt)
{
    Open("t.kas", "\tnop\n");
    UseCommand("sleep 300");
    m_h.Key(Qt::Key_F7);
    ASSERT_TRUE(Assembler().IsRunning());

    m_h.Messages().Answer(IDNO);
    m_h.Key(Qt::Key_F7);
    ASSERT_EQ(m_h.Messages().Texts(), std::vector<std::string>{"The assembler is still running. Stop it?"});
    EXPECT_TRUE(Assembler().IsRunning());

    QSignalSpy spy(&Assembler(), &CAssembler::finished);
    m_h.Messages().Answer(IDYES);
    m_h.Key(Qt::Key_F7);
    if (spy.isEmpty()) {
        ASSERT_TRUE(spy.wait(60000));
    }
    EXPECT_FALSE(Assembler().IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Assemble stopped"));
}

TEST_F(AssembleTest, CancellingSaveAsCancelsTheRun)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("\tnop");
    UseCommand("sleep 300");
    m_h.AnswerFileDialog("");
    m_h.Key(Qt::Key_F7);
    EXPECT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_FALSE(Assembler().IsRunning());
    EXPECT_EQ(Assembler().Dock(), nullptr);
}

// The program gets exactly the file: a name that begins with "-" as "./-name", and blanks and
// quotes as they are, never through a shell.
struct NameCase {
    const char* name;
    const char* pszFile;
    const char* pszArgument;
};

const NameCase kNameCases[] = {
    {"leading_dash", "-lead.kas", "./-lead.kas"},
    {"blanks_and_quotes", "a b 'c\" $x.kas", "a b 'c\" $x.kas"},
};

class AssembleNameTest : public AssembleTest, public testing::WithParamInterface<NameCase> {};

TEST_P(AssembleNameTest, TheAssemblerGetsExactlyThatFile)
{
    const std::string script = m_h.MakeFile("args.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\ncat < \"$1\" > got.txt\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    Open(GetParam().pszFile, "\tld a,7\n");
    UseCommand("'" + script + "' %f");
    AssembleAndWait();
    EXPECT_EQ(ReadFile(m_h.Dir() / "args.txt"), std::string(GetParam().pszArgument) + "\n");
    EXPECT_EQ(ReadFile(m_h.Dir() / "got.txt"), "\tld a,7\n");
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 0 errors, 0 warnings"));
}

INSTANTIATE_TEST_SUITE_P(Names, AssembleNameTest, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name that is not UTF-8 reaches the program as its bytes, and a message that names it by
// those bytes is the document's.
TEST_F(AssembleTest, ANameThatIsNotUtf8ReachesTheAssemblerAsItsBytes)
{
    const std::string script = MakeScript("args.sh", "printf '%s\\n' \"$@\" > args.txt\n"
                                                     "printf '%s:2: error: here\\n' \"$1\"\nexit 1\n");
    Open("caf\xe9.kas", "\tnop\n\tfoo\n");
    UseCommand("'" + script + "' %f");
    AssembleAndWait();
    EXPECT_EQ(ReadFile(m_h.Dir() / "args.txt"), "caf\xe9.kas\n");
    ASSERT_EQ(Assembler().Messages().size(), 1u);
    EXPECT_EQ(Assembler().MessageFile(Assembler().Messages()[0]), m_path);
    EXPECT_EQ(MarkedLines(), std::vector<int>{1});
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(m_h.Frames().size(), 1u);
    EXPECT_EQ(Caret(), CPoint(1, 1));
}

// The pane keeps 20,000 rows; the messages after them still count, are marked and reached.
TEST_F(AssembleTest, MessagesAfterThePanesLastRowCount)
{
    const std::string script = MakeScript("long.sh", "seq 1 660000\n"
                                                     "echo 't.kas:2: error: late'\n"
                                                     "echo 't.kas:3: warning: later'\n"
                                                     "exit 1\n");
    Open("t.kas", "\tnop\n\tfoo\n\tnop\n");
    UseCommand("'" + script + "' %f");
    AssembleAndWait();
    EXPECT_EQ(Status(), QStringLiteral("Assembled: 1 error, 1 warning"));
    ASSERT_EQ(Assembler().Messages().size(), 2u);
    EXPECT_EQ(Assembler().Messages()[0].nOutputLine, 660000);
    EXPECT_EQ(MarkedLines(), (std::vector<int>{1, 2}));
    EXPECT_LE(Assembler().Dock()->List()->count(), 20001);
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Caret(), CPoint(1, 1));
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Caret(), CPoint(1, 2));
}

// The run starts in a process group of its own, and in a cgroup of its own where the system
// lets the program make one; it is started by the program's own fork, not by Qt's.
TEST_F(AssembleTest, TheRunHasAProcessGroupAndCgroupOfItsOwn)
{
    Open("t.kas", "\tnop\n");
    UseCommand("sleep 300");
    m_h.Key(Qt::Key_F7);
    ASSERT_TRUE(Assembler().IsRunning());
    const pid_t pid = Assembler().Process()->ProcessId();
    // A child of this process (waitid answers only for children; WNOWAIT reaps nothing), in a
    // group of its own.
    siginfo_t info{};
    EXPECT_EQ(waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT), 0) << std::strerror(errno);
    EXPECT_EQ(long(getpgid(pid)), long(pid));
    if (const CRunCgroup* pCgroup = Assembler().Process()->Cgroup()) {
        EXPECT_EQ(pCgroup->Processes(), std::vector<pid_t>{pid});
    }
    else
        std::cout << "[ NOTE ] no cgroup could be made here; the run has its process group only\n";
}

// Every way a run ends takes everything it started with it: a child in the background, one in
// a session of its own (setsid), one that lost its parent and one started by nohup.
enum class RunEnd { DocumentClosed, ProgramExits, RunFinishes };

struct EndCase {
    const char* name;
    RunEnd end;
};

const EndCase kEndCases[] = {
    {"document_closed", RunEnd::DocumentClosed},
    {"program_exits", RunEnd::ProgramExits},
    {"run_finishes", RunEnd::RunFinishes},
};

class AssembleEndTest : public AssembleTest, public testing::WithParamInterface<EndCase> {};

TEST_P(AssembleEndTest, NoProcessOfTheRunIsLeft)
{
    const bool bFinishes = GetParam().end == RunEnd::RunFinishes;
    const std::string pids = m_h.Dir() / "pids.txt";
    const std::string script = MakeScript(
        "spawn.sh", "echo $$ >> pids.txt\n"
                    "sleep 300 & echo $! >> pids.txt\n"
                    "setsid sleep 300 & echo $! >> pids.txt\n"
                    "( setsid sleep 300 > /dev/null 2>&1 & echo $! >> pids.txt )\n"
                    "nohup sleep 300 > /dev/null 2>&1 & echo $! >> pids.txt\n"
                    "echo done >> pids.txt\n" +
                        std::string(bFinishes ? "exit 0\n" : "wait\n"));
    Open("t.kas", "\tnop\n");
    UseCommand("'" + script + "' %f", 60);
    QSignalSpy spy(&Assembler(), &CAssembler::finished);
    m_h.Key(Qt::Key_F7);
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(pids).find("done") != std::string::npos; }));
    const std::vector<long> started = ReadPids(pids);
    ASSERT_EQ(started.size(), 5u);
    // Whether this system lets the program make cgroups (the run's may be gone already).
    const bool bCgroup = CRunCgroup::Create() != nullptr;

    switch (GetParam().end) {
    case RunEnd::DocumentClosed:
        m_h.Key(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(m_h.Frames().empty());
        if (spy.isEmpty()) {
            ASSERT_TRUE(spy.wait(10000));
        }
        EXPECT_EQ(Status(), QStringLiteral("Assemble stopped: its document was closed"));
        break;
    case RunEnd::ProgramExits:
        m_h.Stop();
        break;
    case RunEnd::RunFinishes:
        if (spy.isEmpty()) {
            ASSERT_TRUE(spy.wait(10000));
        }
        EXPECT_EQ(Status(), QStringLiteral("Assembled: 0 errors, 0 warnings"));
        break;
    }
    for (size_t i = 0; i < started.size(); ++i) {
        // Without a cgroup a child whose parent has gone is out of reach: the one orphaned at
        // once, and the one in a session of its own once the script has ended.
        if (!bCgroup && (i == 3 || (i == 2 && bFinishes)))
            continue;
        EXPECT_TRUE(WaitUntil([&] { return !IsAlive(started[i]); })) << "process " << i << " is left";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AssembleEndTest, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
