// Dialogs as QDialog: controls placed from the template in dialog units, labels as buddies of
// the edits after them, radio groups, the default button, tab order, and the handlers wired.
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtText.h"

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "res/Accelerators.h"
#include "res/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// A null pointer gives a null QString. Otherwise each byte becomes the Latin-1 character of the
// same value.
QString TextOf(const char* pszText)
{
    return pszText ? QString::fromLatin1(pszText) : QString();
}

// The rows of a list box: stored (AddString) or given by a function for the rows the view
// shows (SetListRows). A row's text is split at its tabs into the columns.
class QtListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        return m_rowText ? m_nRows : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_nColumns; }
    QVariant data(const QModelIndex& index, int nRole) const override
    {
        if (nRole != Qt::DisplayRole || !index.isValid())
            return QVariant();
        if (index.row() != m_nCachedRow) {
            m_cachedColumns = QStringFromUtf8Text(RowText(index.row())).split(QLatin1Char('\t'));
            m_nCachedRow = index.row();
        }
        return index.column() < m_cachedColumns.size() ? m_cachedColumns[index.column()] : QString();
    }

    void Clear()
    {
        beginResetModel();
        m_rows.clear();
        m_rowText = nullptr;
        m_nRows = 0;
        m_nCachedRow = -1;
        endResetModel();
    }
    // Returns the columns the row has.
    int Append(std::string_view text)
    {
        const int nRow = rowCount();
        beginInsertRows(QModelIndex(), nRow, nRow);
        if (m_rowText) {
            // A stored row after given ones: the given ones are stored first.
            for (int n = 0; n < m_nRows; ++n)
                m_rows.push_back(m_rowText(n));
            m_rowText = nullptr;
        }
        m_rows.emplace_back(text);
        endInsertRows();
        return int(std::count(text.begin(), text.end(), '\t')) + 1;
    }
    void SetRows(int nRows, std::function<std::string(int)> rowText)
    {
        beginResetModel();
        m_rows.clear();
        m_rowText = std::move(rowText);
        m_nRows = m_rowText ? std::max(nRows, 0) : 0;
        m_nCachedRow = -1;
        endResetModel();
    }
    void SetColumns(int nColumns)
    {
        if (nColumns <= m_nColumns)
            return;
        beginInsertColumns(QModelIndex(), m_nColumns, nColumns - 1);
        m_nColumns = nColumns;
        endInsertColumns();
    }

private:
    std::string RowText(int nRow) const { return m_rowText ? m_rowText(nRow) : m_rows[size_t(nRow)]; }

    std::vector<std::string> m_rows;
    std::function<std::string(int)> m_rowText;
    int m_nRows = 0;
    int m_nColumns = 1;
    // The view asks for each column of a row in turn: the row is split once.
    mutable int m_nCachedRow = -1;
    mutable QStringList m_cachedColumns;
};

class QtDialogWindow : public QDialog, public CDialogWindow {
public:
    QtDialogWindow(CDialog& dialog, const DialogTemplate& tpl, QWidget* pParent)
        : QDialog(pParent), m_dialog(dialog)
    {
        // A caption and a close box only, and a size the user cannot change.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        setWindowTitle(TextOf(tpl.pszCaption));
        setModal(true);
        // The template asks for the system's dialog font; here that is the desktop's.
        setFont(QApplication::font("QDialog"));
        // Measured from the font just set, and before BuildControls, because ToPixels scales every
        // position and size by these units.
        m_units = QtDialogBaseUnits(font());
        BuildControls(tpl);
        setFixedSize(ToPixels(tpl.cx, tpl.cy));
        if (pParent)
            move(pParent->mapToGlobal(ToPoint(tpl.x, tpl.y)));
    }

    int Run()
    {
        m_dialog.Attach(this);
        if (m_dialog.OnInitDialog())
            FocusFirstTabStop();
        // Wired after the initialisation, so that the handlers see only what the user does.
        for (const auto& [nID, pWidget] : m_items) {
            const int nItem = nID;
            if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
                connect(pEdit, &QLineEdit::textChanged, this, [this, nItem] { m_dialog.OnCommand(nItem, EN_CHANGE); });
            else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
                connect(pButton, &QAbstractButton::clicked, this, [this, nItem] { m_dialog.OnCommand(nItem, BN_CLICKED); });
            else if (auto* pList = qobject_cast<QTreeView*>(pWidget))
                WireListBox(*pList, nItem);
        }
        if (!m_nResult)
            exec();
        m_dialog.Attach(nullptr);
        return m_nResult.value_or(IDCANCEL);
    }

    std::string GetItemText(int nID) const override
    {
        QWidget* pWidget = Item(nID);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
            return Utf8TextFromQString(pEdit->text());
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            return Utf8TextFromQString(pButton->text());
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            return Utf8TextFromQString(pLabel->text());
        return std::string();
    }
    void SetItemText(int nID, std::string_view text) override
    {
        const QString value = QStringFromUtf8Text(text);
        QWidget* pWidget = Item(nID);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
            pEdit->setText(value);
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            pButton->setText(value);
        else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            pLabel->setText(value);
    }
    bool IsChecked(int nID) const override
    {
        auto* pButton = qobject_cast<QAbstractButton*>(Item(nID));
        return pButton && pButton->isChecked();
    }
    void SetChecked(int nID, bool bChecked) override
    {
        auto* pButton = qobject_cast<QAbstractButton*>(Item(nID));
        if (!pButton)
            return;
        // An exclusive group keeps one button checked; a dialog may still clear them all.
        QButtonGroup* pGroup = pButton->group();
        if (pGroup && !bChecked)
            pGroup->setExclusive(false);
        pButton->setChecked(bChecked);
        if (pGroup && !bChecked)
            pGroup->setExclusive(true);
    }
    void EnableItem(int nID, bool bEnable) override
    {
        if (QWidget* pWidget = Item(nID))
            pWidget->setEnabled(bEnable);
    }
    bool IsItemEnabled(int nID) const override
    {
        QWidget* pWidget = Item(nID);
        return pWidget && pWidget->isEnabled();
    }
    void ResetContent(int nID) override
    {
        if (QTreeView* pList = ListBox(nID)) {
            const QScopedValueRollback quiet(m_bQuietList, true);
            ModelOf(*pList).Clear();
        }
    }
    void AddString(int nID, std::string_view text) override
    {
        QTreeView* pList = ListBox(nID);
        if (!pList)
            return;
        const QScopedValueRollback quiet(m_bQuietList, true);
        QtListModel& model = ModelOf(*pList);
        const int nColumns = model.Append(text);
        if (nColumns > model.columnCount())
            SetListColumns(*pList, nColumns);
    }
    void SetListRows(int nID, int nRows, int nColumns, std::function<std::string(int)> rowText) override
    {
        QTreeView* pList = ListBox(nID);
        if (!pList)
            return;
        const QScopedValueRollback quiet(m_bQuietList, true);
        QtListModel& model = ModelOf(*pList);
        model.SetRows(nRows, std::move(rowText));
        if (nColumns > model.columnCount())
            SetListColumns(*pList, nColumns);
    }
    int GetCount(int nID) const override
    {
        QTreeView* pList = ListBox(nID);
        return pList ? pList->model()->rowCount() : 0;
    }
    int GetCurSel(int nID) const override
    {
        QTreeView* pList = ListBox(nID);
        if (!pList)
            return -1;
        const QModelIndex current = pList->selectionModel()->currentIndex();
        if (!current.isValid() || !pList->selectionModel()->isRowSelected(current.row()))
            return -1;
        return current.row();
    }
    void SetCurSel(int nID, int nIndex) override
    {
        QTreeView* pList = ListBox(nID);
        if (!pList)
            return;
        QItemSelectionModel* pSelection = pList->selectionModel();
        const QScopedValueRollback quiet(m_bQuietList, true);
        const QModelIndex index = pList->model()->index(nIndex, 0);
        if (!index.isValid()) {
            pSelection->clear();
            return;
        }
        pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pList->scrollTo(index);
    }
    void EndDialog(int nResult) override
    {
        m_nResult = nResult;
        // exec returns once the handler that asked has returned to the event loop.
        done(nResult);
    }

    // Escape and the close box.
    void reject() override { m_dialog.OnCancel(); }

protected:
    // The navigation keys of an edit go to the dialog first.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress) {
            const auto* pKey = static_cast<QKeyEvent*>(pEvent);
            const unsigned nVirtKey = NavigationVirtKey(*pKey);
            // Only edits in the item map are offered to the dialog, and only for the keys
            // NavigationVirtKey knows. OnItemKey returning true consumes the key; false lets the
            // edit handle it as usual.
            for (const auto& [nID, pWidget] : m_items)
                if (pWidget == pWatched && nVirtKey != 0 && qobject_cast<QLineEdit*>(pWidget))
                    return m_dialog.OnItemKey(nID, nVirtKey);
        }
        return QDialog::eventFilter(pWatched, pEvent);
    }

private:
    QSize ToPixels(int cx, int cy) const
    {
        return QSize(cx * m_units.width() / 4, cy * m_units.height() / 8);
    }
    QPoint ToPoint(int x, int y) const
    {
        const QSize pixels = ToPixels(x, y);
        return QPoint(pixels.width(), pixels.height());
    }
    QWidget* Item(int nID) const
    {
        auto it = m_items.find(nID);
        return it == m_items.end() ? nullptr : it->second;
    }
    QTreeView* ListBox(int nID) const { return qobject_cast<QTreeView*>(Item(nID)); }
    static QtListModel& ModelOf(QTreeView& list) { return *static_cast<QtListModel*>(list.model()); }

    static unsigned NavigationVirtKey(const QKeyEvent& key)
    {
        // Any modifier but the keypad flag leaves the key to the edit, so Shift+Down is not taken
        // as navigation, while the arrows of the keypad are.
        if (key.modifiers() & ~Qt::KeypadModifier)
            return 0;
        switch (key.key()) {
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        default:
            return 0;
        }
    }

    // A list of rows; the first column takes most of the width, the others share the rest and
    // the last one stretches to the edge.
    static void SetListColumns(QTreeView& list, int nColumns)
    {
        ModelOf(list).SetColumns(nColumns);
        // The viewport takes its size only once the dialog is laid out; the list has its own.
        const int nWidth = list.width() - 2 * list.frameWidth();
        const int nFirst = nColumns > 1 ? nWidth * 11 / 20 : nWidth;
        list.setColumnWidth(0, nFirst);
        for (int i = 1; i < nColumns; ++i)
            list.setColumnWidth(i, (nWidth - nFirst) / (nColumns - 1));
    }

    void WireListBox(QTreeView& list, int nID)
    {
        connect(list.selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, nID] {
                    if (!m_bQuietList)
                        m_dialog.OnCommand(nID, LBN_SELCHANGE);
                });
        connect(&list, &QAbstractItemView::doubleClicked, this, [this, nID] { m_dialog.OnCommand(nID, LBN_DBLCLK); });
    }

    void BuildControls(const DialogTemplate& tpl)
    {
        QLabel* pPendingLabel = nullptr;
        QButtonGroup* pRadioGroup = nullptr;
        for (const DialogControl& control : tpl.controls) {
            // The radio group is passed by reference, so consecutive radio buttons share one. Any
            // other kind of control ends the run, and the next radio button then starts a new
            // group.
            QWidget* pWidget = MakeControl(control, pRadioGroup);
            if (control.kind != DialogControlKind::RadioButton)
                pRadioGroup = nullptr;
            // A static names the edit or list right after it, and its mnemonic moves there.
            if (pPendingLabel && (control.kind == DialogControlKind::Edit || control.kind == DialogControlKind::ListBox))
                pPendingLabel->setBuddy(pWidget);
            // A label waits for one control only. In the order static, static, edit, the second
            // static becomes the edit's label.
            pPendingLabel = control.kind == DialogControlKind::Static ? static_cast<QLabel*>(pWidget) : nullptr;

            // Must come before any row is added: SetListColumns divides up the width the list has
            // at that time.
            pWidget->setGeometry(QRect(ToPoint(control.x, control.y), ToPixels(control.cx, control.cy)));
            pWidget->setObjectName(QStringLiteral("ctl%1").arg(control.nID));
            // Controls numbered -1 stay out of the map, so they cannot be looked up and send no
            // commands.
            if (control.nID != -1)
                m_items[control.nID] = pWidget;
            // Tab visits the controls in the template's order.
            if ((pWidget->focusPolicy() & Qt::TabFocus) || control.kind == DialogControlKind::RadioButton) {
                // Each call links one pair, which chains all stops. Radio buttons join even while
                // Tab skips them, because UpdateRadioStop can make any of them the stop later.
                if (!m_tabStops.empty())
                    QWidget::setTabOrder(m_tabStops.back(), pWidget);
                m_tabStops.push_back(pWidget);
            }
        }
    }

    QWidget* MakeControl(const DialogControl& control, QButtonGroup*& pRadioGroup)
    {
        const QString text = TextOf(control.pszText);
        const Qt::FocusPolicy stop = (control.nStyle & DS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
        switch (control.kind) {
        case DialogControlKind::Static: {
            auto* pLabel = new QLabel(text, this);
            pLabel->setFocusPolicy(Qt::NoFocus);
            return pLabel;
        }
        case DialogControlKind::Edit: {
            auto* pEdit = new QLineEdit(this);
            pEdit->setFocusPolicy(stop);
            pEdit->installEventFilter(this);
            return pEdit;
        }
        case DialogControlKind::ListBox: {
            auto* pList = new QTreeView(this);
            // The model is the list's for its whole life, so its selection model is too.
            pList->setModel(new QtListModel(pList));
            pList->setFocusPolicy(stop);
            pList->setHeaderHidden(true);
            pList->setRootIsDecorated(false);
            pList->setUniformRowHeights(true);
            pList->setSelectionMode(QAbstractItemView::SingleSelection);
            pList->setAllColumnsShowFocus(true);
            pList->setItemsExpandable(false);
            pList->header()->setStretchLastSection(true);
            return pList;
        }
        case DialogControlKind::CheckBox: {
            auto* pCheck = new QCheckBox(text, this);
            pCheck->setFocusPolicy(stop);
            return pCheck;
        }
        case DialogControlKind::RadioButton: {
            if (!pRadioGroup || (control.nStyle & DS_GROUP)) {
                pRadioGroup = new QButtonGroup(this);
                pRadioGroup->setExclusive(true);
                QButtonGroup* pGroup = pRadioGroup;
                connect(pGroup, &QButtonGroup::buttonToggled, this, [pGroup] { UpdateRadioStop(*pGroup); });
            }
            auto* pRadio = new QRadioButton(text, this);
            pRadioGroup->addButton(pRadio);
            UpdateRadioStop(*pRadioGroup);
            return pRadio;
        }
        case DialogControlKind::GroupBox: {
            auto* pBox = new QGroupBox(text, this);
            pBox->setFocusPolicy(Qt::NoFocus);
            // Only a frame: the controls inside it are the dialog's own and sit on top.
            pBox->lower();
            return pBox;
        }
        case DialogControlKind::PushButton:
        case DialogControlKind::DefPushButton: {
            auto* pButton = new QPushButton(text, this);
            pButton->setFocusPolicy(stop);
            pButton->setDefault(control.kind == DialogControlKind::DefPushButton);
            // Enter presses the default button wherever the focus is, as in the template's
            // system; a focused button does not take its place.
            pButton->setAutoDefault(false);
            return pButton;
        }
        }
        return new QWidget(this);
    }

    // Tab reaches a radio group once, at its checked button (the first when none is); the
    // arrow keys move within it.
    static void UpdateRadioStop(QButtonGroup& group)
    {
        const QList<QAbstractButton*> buttons = group.buttons();
        // Null while no button is checked, as after SetChecked has cleared the group.
        QAbstractButton* pStop = group.checkedButton();
        if (!pStop && !buttons.isEmpty())
            pStop = buttons.first();
        for (QAbstractButton* pButton : buttons)
            pButton->setFocusPolicy(pButton == pStop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    void FocusFirstTabStop()
    {
        for (QWidget* pWidget : m_tabStops) {
            // The Tab bit passes over the radio buttons that are not their group's stop, so with
            // the second of three checked the focus goes to the second.
            if ((pWidget->focusPolicy() & Qt::TabFocus) && pWidget->isEnabled()) {
                pWidget->setFocus(Qt::TabFocusReason);
                // With its text selected, the first key typed replaces it.
                if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
                    pEdit->selectAll();
                return;
            }
        }
    }

    CDialog& m_dialog;
    QSize m_units;
    std::map<int, QWidget*> m_items;
    std::vector<QWidget*> m_tabStops;  // in the template's order
    std::optional<int> m_nResult;
    // Set while the dialog itself fills a list or moves its selection: only the user's changes
    // are notified.
    bool m_bQuietList = false;
};

}  // namespace

QSize QtDialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded, as dialog units have always been measured.
    const int nLetters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves are rounded up in integers: letters 390 pixels wide give 390 / 26 = 15, then (15 + 1)
    // / 2 = 8 for an average of 7.5. The minimum of 1 keeps controls from collapsing to nothing.
    return QSize(qMax(1, (nLetters / 26 + 1) / 2), qMax(1, metrics.height()));
}

int RunQtDialog(CDialog& dialog, QWidget* pParent)
{
    // Without a template no window is made, OnInitDialog does not run and the result is -1.
    const DialogTemplate* pTemplate = dialog.GetTemplate();
    if (!pTemplate)
        return -1;
    QtDialogWindow window(dialog, *pTemplate, pParent);
    return window.Run();
}

void InstallQtDialogRunner(QWidget* pParent)
{
    // A QPointer turns null when its widget is destroyed, so the installed runner can outlive
    // pParent.
    QPointer<QWidget> pFallback(pParent);
    AfxSetDialogRunner([pFallback](CDialog& dialog) {
        // Asked at each run, so a dialog opened from another dialog lies over that one.
        QWidget* pOwner = QApplication::activeWindow();
        if (!pOwner)
            pOwner = pFallback.data();
        return RunQtDialog(dialog, pOwner);
    });
}
