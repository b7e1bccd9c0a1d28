// The Outline pane in the running program: its rows and their nesting, the rows after edits
// typed into the document, the label of the caret selected, a click and Enter going to a label,
// the filter, the active document followed, and whether it shows kept in the settings. The
// model alone: random edits, each followed by the model's update, checked by Qt's model tester
// and against a model read afresh.
#include "tests/app/AppHarness.h"

#include "app/OutlineDock.h"
#include "res/Resource.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QTreeView>

#include <random>

namespace {

using kxtest::PrintTo;

// A local above every global label, constants, globals with locals (a constant among them),
// labels in a block comment.
constexpr const char* kSource = "; the outline's fixture\n"  // 0
                                ".early: nop\n"              // 1
                                "SCREEN equ 0x4000\n"        // 2
                                "%define WIDTH 32\n"         // 3
                                "first:\n"                   // 4
                                ".loop: djnz .loop\n"        // 5
                                "COUNT equ 3\n"              // 6
                                ".done: ret\n"               // 7
                                "\n"                         // 8
                                "second: nop\n"              // 9
                                ".loop: ret\n"               // 10
                                "/* hidden:\n"               // 11
                                "also_hidden: */\n"          // 12
                                "third:\n";                  // 13

constexpr const char* kSourceRows = ".early\n"
                                    "SCREEN  (equ)\n"
                                    "WIDTH  (define)\n"
                                    "first\n"
                                    "  .loop\n"
                                    "  COUNT  (equ)\n"
                                    "  .done\n"
                                    "second\n"
                                    "  .loop\n"
                                    "third\n";

// The rows as lines, a child indented under its parent.
std::string Rows(const QAbstractItemModel& model)
{
    std::string text;
    for (int nTop = 0; nTop < model.rowCount(); ++nTop) {
        const QModelIndex top = model.index(nTop, 0);
        text += top.data().toString().toStdString() + "\n";
        for (int nChild = 0; nChild < model.rowCount(top); ++nChild)
            text += "  " + model.index(nChild, 0, top).data().toString().toStdString() + "\n";
    }
    return text;
}

std::string FreshRows(const CLabelIndex* pIndex, const QString& filter = QString())
{
    COutlineModel fresh;
    fresh.SetFilter(filter);
    fresh.SetIndex(pIndex);
    return Rows(fresh);
}

class OutlineTest : public AppTest {
protected:
    void StartWith(const char* pszText, const char* pszName = "main.kas")
    {
        m_strMain = m_h.MakeFile(pszName, pszText);
        ASSERT_TRUE(m_h.Start({QString::fromStdString(m_strMain)}));
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_VIEW_OUTLINE));
        m_h.Idle();
        ASSERT_TRUE(Dock().isVisible());
    }
    COutlineDock& Dock() { return *m_h.Frame().Outline(); }
    COutlineModel& Model() { return *Dock().Model(); }
    QTreeView& Tree() { return *Dock().Tree(); }
    CPaneView& View() { return *m_h.ActiveView(); }
    void PlaceCaret(int nChar, int nLine)
    {
        View().PlaceCaret(CPoint(nChar, nLine));
        View().SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
        m_h.Frame().UpdateCommandUI();
    }
    // The text of the row the tree has selected, or empty.
    std::string Selected()
    {
        const QModelIndexList rows = Tree().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().data().toString().toStdString() : std::string();
    }
    int SelectedLine()
    {
        const QModelIndexList rows = Tree().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().data(COutlineModel::kLineRole).toInt() : -1;
    }
    QModelIndex RowNamed(const char* pszName)
    {
        const QModelIndexList found =
            Model().match(Model().index(0, 0), Qt::DisplayRole, QString::fromLatin1(pszName), 1,
                          Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.front();
    }

    std::string m_strMain;
};

TEST_F(OutlineTest, RowsNestLocalsUnderTheirGlobalLabelAndMarkConstants)
{
    StartWith(kSource);
    EXPECT_EQ(Rows(Model()), kSourceRows);
    // The kind and the line of each row are there for whoever reads them.
    const QModelIndex count = RowNamed("COUNT  (equ)");
    ASSERT_TRUE(count.isValid());
    EXPECT_EQ(count.data(Qt::UserRole).toInt(), int(LabelKind::Equ));
    EXPECT_EQ(count.data(COutlineModel::kLineRole).toInt(), 6);
    EXPECT_EQ(count.parent().data().toString(), QStringLiteral("first"));
    EXPECT_EQ(RowNamed("WIDTH  (define)").data(Qt::UserRole).toInt(), int(LabelKind::Define));
}

TEST_F(OutlineTest, CommonDialectNestsAtAtLocalsToo)
{
    StartWith("main:\n@@wait: halt\n  jr @@wait\nVALUE equ 1\nnext:\n.x: ret\n", "main.asm");
    EXPECT_EQ(Rows(Model()), "main\n  @@wait\n  VALUE  (equ)\nnext\n  .x\n");
}

// Edits typed at the caret (or a selection deleted); the rows after it, which must also be what
// a model read afresh shows.
struct EditCase {
    const char* name;
    int nLine, nChar;
    // A selection to delete with the Delete key, when nToLine >= 0: the line's text, not its end
    // (a whole line deleted this way makes the view read its width cache past the end).
    int nToLine, nToChar;
    const char* pszTyped;
    const char* pszRows;
};

const EditCase kEdits[] = {
    {"global_label_inserted", 8, 0, -1, 0, "added:",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\nadded\nsecond\n  .loop\nthird\n"},
    {"local_label_inserted", 8, 0, -1, 0, ".more:",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\n  .more\nsecond\n  .loop\nthird\n"},
    {"local_label_deleted", 7, 0, 7, 10, "",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\nsecond\n  .loop\nthird\n"},
    {"global_label_deleted_its_locals_go_up", 9, 0, 9, 11, "",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\n  .loop\nthird\n"},
    {"global_made_local_takes_its_locals_along", 9, 0, -1, 0, ".",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\n  .second\n  .loop\nthird\n"},
    {"global_renamed", 4, 5, -1, 0, "x",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirstx\n  .loop\n  COUNT  (equ)\n  .done\nsecond\n  .loop\nthird\n"},
    {"first_global_made_local_its_locals_go_to_the_top", 4, 0, -1, 0, ".",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\n.first\n.loop\nCOUNT  (equ)\n.done\nsecond\n  .loop\nthird\n"},
    {"typed_in_a_block_comment", 11, 4, -1, 0, "x", kSourceRows},
    {"block_comment_closed_above_a_label", 11, 10, -1, 0, " */",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\nsecond\n  .loop\nalso_hidden\nthird\n"},
    {"block_comment_opened_over_labels", 9, 0, -1, 0, "/*",
     ".early\nSCREEN  (equ)\nWIDTH  (define)\nfirst\n  .loop\n  COUNT  (equ)\n  .done\nthird\n"},
};

class OutlineEditTest : public OutlineTest, public testing::WithParamInterface<EditCase> {};

TEST_P(OutlineEditTest, RowsFollowTheEditAndKeepWhatIsExpanded)
{
    const EditCase& c = GetParam();
    StartWith(kSource);
    // "second" is expanded and stays so while it stays; a row held on to keeps its label.
    Tree().expand(RowNamed("second"));
    const QPersistentModelIndex third(RowNamed("third"));
    const bool bSecondStays = std::string(c.pszRows).find("\nsecond\n") != std::string::npos;

    PlaceCaret(c.nChar, c.nLine);
    if (c.nToLine >= 0) {
        View().SetSelRange(CPoint(c.nChar, c.nLine), CPoint(c.nToChar, c.nToLine));
        m_h.Key(Qt::Key_Delete);
    } else {
        m_h.Type(c.pszTyped);
    }
    EXPECT_EQ(Rows(Model()), c.pszRows);
    EXPECT_EQ(Rows(Model()), FreshRows(m_h.ActiveDocument()->GetLabelIndex()));
    EXPECT_TRUE(third.isValid());
    EXPECT_EQ(third.data().toString(), QStringLiteral("third"));
    if (bSecondStays) {
        EXPECT_TRUE(Tree().isExpanded(RowNamed("second")));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, OutlineEditTest, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlineTest, TheLabelTheCaretIsUnderIsSelectedAndTheViewKeepsTheFocus)
{
    StartWith(kSource);
    QWidget* pPane = m_h.ActivePane();
    ASSERT_EQ(QApplication::focusWidget(), pPane);
    struct CaretCase {
        int nLine;
        const char* pszSelected;
        int nLabelLine;
    };
    const CaretCase kCarets[] = {
        {0, "", -1},  // above every label
        {1, ".early", 1},      {5, ".loop", 5}, {6, "COUNT  (equ)", 6}, {8, ".done", 7},
        {12, ".loop", 10},  // the comment's lines are under the label above it
        {13, "third", 13},     {4, "first", 4},
    };
    for (const CaretCase& c : kCarets) {
        SCOPED_TRACE(c.nLine);
        PlaceCaret(0, c.nLine);
        EXPECT_EQ(Selected(), c.pszSelected);
        EXPECT_EQ(SelectedLine(), c.nLabelLine);
    }
    EXPECT_EQ(QApplication::focusWidget(), pPane);
    // The caret moved by keys, the update pass after them.
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 6);
    EXPECT_EQ(View().CaretPosition().y, 10);
    EXPECT_EQ(Selected(), ".loop");
    EXPECT_EQ(SelectedLine(), 10);
    EXPECT_EQ(QApplication::focusWidget(), pPane);
}

TEST_F(OutlineTest, AClickOrEnterGoesToTheLabelAndFocusesTheView)
{
    StartWith(kSource);
    PlaceCaret(0, 0);
    Tree().expandAll();
    m_h.Idle();
    const QModelIndex done = RowNamed(".done");
    ASSERT_TRUE(done.isValid());
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, Tree().visualRect(done).center());
    m_h.Idle();
    EXPECT_EQ(View().CaretPosition().y, 7);
    EXPECT_EQ(QApplication::focusWidget(), m_h.ActivePane());
    EXPECT_EQ(Selected(), ".done");

    // Enter on the row the keys moved to.
    Tree().setFocus();
    Tree().setCurrentIndex(RowNamed("third"));
    m_h.Key(Qt::Key_Return);
    EXPECT_EQ(View().CaretPosition().y, 13);
    EXPECT_EQ(QApplication::focusWidget(), m_h.ActivePane());
}

TEST_F(OutlineTest, FilterKeepsMatchingNamesAndTheGlobalLabelsOfMatchingLocals)
{
    StartWith(kSource);
    QLineEdit& filter = *Dock().Filter();
    struct FilterCase {
        const char* pszFilter;
        const char* pszRows;
    };
    const FilterCase kFilters[] = {
        {"LOOP", "first\n  .loop\nsecond\n  .loop\n"},
        {"o", "first\n  .loop\n  COUNT  (equ)\n  .done\nsecond\n  .loop\n"},
        {"ir", "first\nthird\n"},
        {"zzz", ""},
        {"", kSourceRows},
    };
    for (const FilterCase& c : kFilters) {
        SCOPED_TRACE(c.pszFilter);
        filter.setText(QString::fromLatin1(c.pszFilter));
        m_h.Idle();
        EXPECT_EQ(Rows(Model()), c.pszRows);
        EXPECT_EQ(Rows(Model()), FreshRows(m_h.ActiveDocument()->GetLabelIndex(), filter.text()));
    }
    filter.setText(QStringLiteral("LOOP"));
    EXPECT_EQ(Rows(Model()), "first\n  .loop\nsecond\n  .loop\n");
    EXPECT_TRUE(Tree().isExpanded(RowNamed("second")));
    // Typing while filtered: the new name shows when it matches.
    PlaceCaret(0, 8);
    m_h.Type(".loop2:");
    EXPECT_EQ(Rows(Model()), "first\n  .loop\n  .loop2\nsecond\n  .loop\n");
    // Enter in the field goes to the row selected (the caret's label), Down into the list.
    PlaceCaret(0, 10);
    filter.setFocus();
    m_h.Key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), &Tree());
    filter.setFocus();
    PlaceCaret(0, 0);
    m_h.Key(Qt::Key_Return);
    EXPECT_EQ(View().CaretPosition().y, 4);  // nothing selected above the labels: the first row
    EXPECT_EQ(QApplication::focusWidget(), m_h.ActivePane());
}

TEST_F(OutlineTest, FollowsTheActiveDocumentAndIsEmptyWithoutOne)
{
    const std::string strOther = m_h.MakeFile("other.kas", "alpha:\r\n.a: nop\r\nbeta:\r\n");
    StartWith(kSource);
    EXPECT_EQ(Rows(Model()), kSourceRows);
    m_h.App().OpenDocumentFile(strOther);
    m_h.Idle();
    EXPECT_EQ(Rows(Model()), "alpha\n  .a\nbeta\n");
    m_h.Frame().ActivateFrame(m_h.Frames().front());
    m_h.Idle();
    EXPECT_EQ(Rows(Model()), kSourceRows);
    // The second document's edits while the first is shown come in when it is active again.
    CSampleDoc* pOther = m_h.Frames().back()->GetDocument();
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(pOther->GetTextBuffer()->InsertString(nullptr, 2, 0, "gamma:\r\n", nEndLine, nEndChar));
    m_h.Frame().ActivateFrame(m_h.Frames().back());
    m_h.Idle();
    EXPECT_EQ(Rows(Model()), "alpha\n  .a\ngamma\nbeta\n");
    m_h.Messages().Answer(IDNO);  // the edited one is not saved
    for (CChildFrame* pFrame : m_h.Frames())
        pFrame->close();
    m_h.Idle();
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(Model().Index(), nullptr);
}

TEST_F(OutlineTest, WhetherItShowsIsKeptInTheSettings)
{
    ASSERT_TRUE(m_h.Start());
    EXPECT_TRUE(m_h.Frame().Outline()->isHidden());  // off until turned on
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_VIEW_OUTLINE));
    m_h.Idle();
    EXPECT_TRUE(m_h.Frame().Outline()->isVisible());
    EXPECT_EQ(m_h.Profile().GetProfileInt("Outline", "Visible", -1), 1);
    EXPECT_EQ(m_h.Frame().dockWidgetArea(m_h.Frame().Outline()), Qt::LeftDockWidgetArea);
    m_h.Stop();
    ASSERT_TRUE(m_h.Start());
    EXPECT_TRUE(m_h.Frame().Outline()->isVisible());
    // Its own close button turns it off as the menu item does.
    m_h.Frame().Outline()->close();
    m_h.Idle();
    EXPECT_EQ(m_h.Profile().GetProfileInt("Outline", "Visible", -1), 0);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_VIEW_OUTLINE));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_VIEW_OUTLINE));
    EXPECT_TRUE(m_h.Frame().Outline()->isHidden());
    EXPECT_EQ(m_h.Profile().GetProfileInt("Outline", "Visible", -1), 0);
}

// ---- The model alone ---------------------------------------------------------------------------

const std::string_view kPieces[] = {"\r\n", "main:", ".l:", "  nop", "x", ".", "/*", "*/", "C equ 1",
                                    "%define D", ";", "\r\nnext:\r\n.a:\r\n", "g:"};

struct SeedCase {
    const char* name;
    uint32_t nSeed;
    const char* pszFilter;
};

const SeedCase kSeeds[] = {{"seed_3", 3, ""}, {"seed_41", 41, ""}, {"seed_2027", 2027, ""},
                           {"seed_5_filtered", 5, "l"}, {"seed_88_filtered", 88, "A"}};

// The model tester's complaints as failures of the test, but one kind: the rows beside an insert
// or a removal are compared by their data before and after it, and the model reads the index,
// whose labels have changed before the model hears of it; the rows themselves are compared with a
// fresh model after each step instead.
class CTesterFailures {
public:
    CTesterFailures() { m_previous = qInstallMessageHandler(&CTesterFailures::Handle); }
    ~CTesterFailures() { qInstallMessageHandler(m_previous); }
    static std::vector<std::string>& Failures()
    {
        static std::vector<std::string> failures;
        return failures;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
    {
        if (type == QtWarningMsg && message.startsWith(QStringLiteral("FAIL!")) &&
            !message.contains(QStringLiteral("model->data(")))
            Failures().push_back(message.toStdString());
    }
    QtMessageHandler m_previous = nullptr;
};

class OutlineModelRandom : public testing::TestWithParam<SeedCase> {};

TEST_P(OutlineModelRandom, UpdatesEqualAFreshModelAfterEveryStep)
{
    CTesterFailures failures;
    CTesterFailures::Failures().clear();
    CVantorTextBuffer buffer;
    FillBuffer(buffer, SplitLines("top:\n.a: nop\n.b: nop\nC equ 2\nnext:\n.a: ret\n/*\nin:\n*/\nlast:"));
    CLabelIndex index(buffer);
    index.Sync();
    COutlineModel model;
    model.SetFilter(QString::fromLatin1(GetParam().pszFilter));
    model.SetIndex(&index);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // What a view holds on to: an expanded row and the selected one.
    QTreeView tree;
    tree.setModel(&model);
    tree.expandAll();
    std::mt19937 rng(GetParam().nSeed);
    const auto below = [&rng](int n) { return int(rng() % uint32_t(n)); };
    for (int nStep = 0; nStep < 300; ++nStep) {
        const int nLine = below(buffer.LineCount());
        int nEndLine = 0, nEndChar = 0;
        std::string strStep;
        if (below(3) == 0 && buffer.LineCount() > 1) {
            const int nTo = std::min(buffer.LineCount() - 1, nLine + below(3));
            ASSERT_TRUE(buffer.DeleteRange(nullptr, nLine, 0, nTo, nTo == nLine ? buffer.LineLength(nTo) : 0));
            strStep = "delete " + std::to_string(nLine) + ".." + std::to_string(nTo);
        } else {
            const int nChar = below(buffer.LineLength(nLine) + 1);
            const std::string_view piece = kPieces[below(int(std::size(kPieces)))];
            ASSERT_TRUE(buffer.InsertString(nullptr, nLine, nChar, piece, nEndLine, nEndChar));
            strStep = "insert at " + std::to_string(nLine) + "," + std::to_string(nChar) + ": " + std::string(piece);
        }
        if (model.rowCount() > 0)
            tree.setCurrentIndex(model.index(below(model.rowCount()), 0));
        const QPersistentModelIndex current = tree.currentIndex();
        const int nCurrentLabel = model.LabelOf(current);
        const std::string strCurrentName =
            nCurrentLabel >= 0 ? index.Labels()[size_t(nCurrentLabel)].strName : std::string();
        index.Sync();
        model.Update();
        ASSERT_EQ(Rows(model), FreshRows(&index, QString::fromLatin1(GetParam().pszFilter)))
            << "step " << nStep << ": " << strStep;
        ASSERT_EQ(CTesterFailures::Failures(), std::vector<std::string>()) << "step " << nStep << ": " << strStep;
        // A row that stays keeps its label, unless the label's line was read again (a name
        // typed into keeps its row).
        const CLabelChange& change = index.LastChange();
        const int nNow = model.LabelOf(current);
        const bool bReread = change.bAll || (nNow >= 0 && size_t(nNow) >= change.nFirst &&
                                             size_t(nNow) < change.nFirst + change.nNewCount);
        if (current.isValid() && nNow >= 0 && !bReread && index.Labels()[size_t(nNow)].strName != strCurrentName)
            ADD_FAILURE() << "step " << nStep << ": the current row moved from " << strCurrentName << " to "
                          << index.Labels()[size_t(model.LabelOf(current))].strName << " (" << strStep << ")";
    }
    buffer.ReleaseAll();
}

INSTANTIATE_TEST_SUITE_P(Seeds, OutlineModelRandom, testing::ValuesIn(kSeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
