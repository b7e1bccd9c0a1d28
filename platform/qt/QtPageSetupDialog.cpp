// The Page Setup dialog as a QDialog: a spin box in millimetres for each margin, OK and Cancel.
#include "platform/qt/QtPageSetupDialog.h"

#include "platform/MessageBox.h"
#include "platform/PageSetup.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The dialog's unit per millimetre: hundredths of a millimetre, or thousandths of an inch.
double UnitsPerMillimetre(unsigned dwFlags)
{
    // Thousandths of an inch come to about 39.37 per millimetre, so a 25.4 mm margin is 1000 units
    // with the inch flag and 2540 without it. Flags that lack the inch bit count as hundredths of
    // a millimetre.
    return (dwFlags & PSD_INTHOUSANDTHSOFINCHES) ? 1000.0 / 25.4 : 100.0;
}

}  // namespace

int RunQtPageSetupDialog(CPageSetupDialog& dialog, QWidget* pParent)
{
    QDialog window(pParent);
    window.setWindowTitle(QStringLiteral("Page Setup"));
    const double dUnits = UnitsPerMillimetre(dialog.m_dwFlags);

    auto* pForm = new QFormLayout;
    // Each spin box is a child of window, which lives on the stack, so the returned pointers stay
    // valid until the function returns and need no delete.
    const auto addMargin = [&](const char* pszName, const QString& label, int nValue) {
        auto* pSpin = new QDoubleSpinBox(&window);
        pSpin->setObjectName(QString::fromLatin1(pszName));
        // The range and decimals must be set before the value, because setValue clamps and rounds
        // to those in force; the default maximum of 99.99 would cut a 150 mm margin short.
        pSpin->setRange(0.0, 200.0);
        pSpin->setDecimals(1);
        pSpin->setSuffix(QStringLiteral(" mm"));
        pSpin->setValue(nValue / dUnits);
        pForm->addRow(label, pSpin);
        return pSpin;
    };
    CRect& rc = dialog.m_rtMargin;
    QDoubleSpinBox* pLeft = addMargin("leftMargin", QStringLiteral("&Left:"), rc.left);
    QDoubleSpinBox* pRight = addMargin("rightMargin", QStringLiteral("&Right:"), rc.right);
    QDoubleSpinBox* pTop = addMargin("topMargin", QStringLiteral("&Top:"), rc.top);
    QDoubleSpinBox* pBottom = addMargin("bottomMargin", QStringLiteral("&Bottom:"), rc.bottom);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(&window);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);

    if (window.exec() != QDialog::Accepted)
        return IDCANCEL;
    // Rounds to the nearest unit instead of truncating: 25.0 mm is 984.25 thousandths of an inch
    // and gives 984.
    const auto units = [dUnits](const QDoubleSpinBox* pSpin) { return int(std::lround(pSpin->value() * dUnits)); };
    // CRect takes left, top, right, bottom, unlike the order of the rows. rc refers to the
    // caller's m_rtMargin, which Cancel leaves untouched.
    rc = CRect(units(pLeft), units(pTop), units(pRight), units(pBottom));
    return IDOK;
}

void InstallQtPageSetupDialog()
{
    AfxSetPageSetupRunner([](CPageSetupDialog& dialog) { return RunQtPageSetupDialog(dialog, QApplication::activeWindow()); });
}
