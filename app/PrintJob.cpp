// The print job over QPrinter, the print commands with their Qt dialogs, and printing files
// without a window.
#include "app/PrintJob.h"

#include "app/FileName.h"
#include "app/PrintTarget.h"
#include "app/SampleDoc.h"
#include "editor/buffer/BufferFileIo.h"
#include "editor/view/VantorTextView.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>

namespace {

// The three hooks live in function-local statics, so each exists, empty, from its first use,
// however early a setter runs. They are returned by reference because the setters assign through
// them, and an empty std::function tests false, which is how the callers pick their fallback.
PrinterProvider& Provider()
{
    static PrinterProvider provider;
    return provider;
}

PrintDialogRunner& DialogRunner()
{
    static PrintDialogRunner runner;
    return runner;
}

PrintPreviewRunner& PreviewRunner()
{
    static PrintPreviewRunner runner;
    return runner;
}

PrintProgress& ProgressRunner()
{
    static PrintProgress runner;
    return runner;
}

bool RunQPrintDialog(QPrinter& printer, QWidget* pParent, const QString& pdfName)
{
    QPrintDialog dialog(&printer, pParent);
    // With a printer chosen, the name stands ready for when the user picks Print to File.
    if (auto* pFileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); pFileName && !pdfName.isEmpty())
        pFileName->setText(pdfName);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // Where there is no printer, "Print to File (PDF)" is what the dialog offers.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void RunQPrintPreviewDialog(QPrinter& printer, QWidget* pParent, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog dialog(&printer, pParent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // Capturing paint by reference holds because exec() blocks until the preview closes, and the
    // connection ends with the dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    dialog.exec();
}

// Runs fn with the printer of the run, or with a printer of its own when nobody provides one.
template <class Fn>
void WithPrinter(Fn&& fn)
{
    if (Provider()) {
        // The first call gets the provider, the second asks it for the printer. What fn changes on
        // that printer stays for the next job, while the local printer below takes its settings
        // with it.
        fn(Provider()());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    fn(printer);
}

// A PDF printer without a file has nowhere to write: there is no printer on this machine and
// the user has not chosen a file yet.
bool HasSomewhereToPrint(const QPrinter& printer)
{
    return printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

void ReportPrintFailure(const QPrinter& printer)
{
    std::string strMessage = "The document could not be printed";
    if (printer.outputFormat() == QPrinter::PdfFormat)
        strMessage += " to \"" + printer.outputFileName().toStdString() + "\"";
    AfxMessageBox(strMessage + ".", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool PrintViewOn(CVantorTextView& view, QPrinter& printer, bool bPreview)
{
    return PrintViewOn(view, printer, bPreview, PrintProgress()) == PrintResult::Printed;
}

PrintResult PrintViewOn(CVantorTextView& view, QPrinter& printer, bool bPreview, const PrintProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintResult::Failed;
    QtPrintSurface dc(painter, printer);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, printer.width(), printer.height());
    info.m_bPreview = bPreview;
    if (progress)
        info.m_pagination = [&progress](int nLine, int nLines) { return progress(nLine, nLines, true); };

    int nFirst = 1;
    int nLast = INT_MAX;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        nFirst = printer.fromPage();
        nLast = printer.toPage() >= nFirst ? printer.toPage() : INT_MAX;
    }
    view.OnBeginPrinting(dc, info);
    for (int nPage = nFirst; nPage <= nLast; ++nPage) {
        info.m_nCurPage = nPage;
        view.OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        dc.Flush();
        if (nPage > nFirst && !printer.newPage())
            break;
        view.OnPrint(dc, info);
        if (info.m_bCancelled)
            break;
        const int nPages = view.GetPrintPageCount();
        if (progress && !progress(std::min(nPage, nPages) - nFirst + 1, std::min(nLast, nPages) - nFirst + 1, false)) {
            info.m_bCancelled = true;
            break;
        }
        // A range that starts past the last page ends once the page table says so.
        if (nPage == nFirst && nPage > nPages)
            break;
    }
    view.OnEndPrinting(dc, info);
    dc.Flush();
    if (!info.m_bCancelled)
        return painter.end() ? PrintResult::Printed : PrintResult::Failed;
    // A printer job is dropped where the printer can drop it; what a PDF file got so far goes.
    printer.abort();
    painter.end();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return PrintResult::Cancelled;
}

CPrintProgressDialog::CPrintProgressDialog(QWidget* pParent, int nMinimumMs)
    : m_pDialog(std::make_unique<QProgressDialog>(pParent))
{
    m_pDialog->setWindowTitle(QStringLiteral("Print"));
    m_pDialog->setWindowModality(Qt::WindowModal);
    m_pDialog->setMinimumDuration(nMinimumMs);
    // One dialog for both steps: it neither closes nor starts again when counting ends.
    m_pDialog->setAutoReset(false);
    m_pDialog->setAutoClose(false);
    m_pDialog->setLabelText(QStringLiteral("Counting pages..."));
}

CPrintProgressDialog::~CPrintProgressDialog() = default;

bool CPrintProgressDialog::Update(int nDone, int nTotal, bool bPaginating)
{
    constexpr qint64 kUpdateMs = 16;
    const bool bNewStep = bPaginating != m_bPaginating || nTotal != m_nTotal;
    if (!bNewStep && nDone < nTotal && m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < kUpdateMs)
        return !m_pDialog->wasCanceled();
    m_sinceUpdate.start();
    if (bNewStep) {
        m_bPaginating = bPaginating;
        m_nTotal = nTotal;
        m_pDialog->setMaximum(std::max(nTotal, 1));
    }
    if (!bPaginating)
        m_pDialog->setLabelText(QStringLiteral("Printing page %1 of %2...").arg(nDone).arg(nTotal));
    else if (bNewStep)
        m_pDialog->setLabelText(QStringLiteral("Counting pages..."));
    m_pDialog->setValue(std::min(nDone, std::max(nTotal, 1)));
    return !m_pDialog->wasCanceled();
}

void SetUpPdfPrinter(QPrinter& printer, const QString& path)
{
    // Set explicitly, so that a path without a .pdf suffix gets PDF output too.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// An empty provider brings back a new printer per job. Clear it before the object it refers to
// goes, as the destructor of CSampleApp does.
void SetPrinterProvider(PrinterProvider provider)
{
    Provider() = std::move(provider);
}

PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner)
{
    // Handing back the old runner lets a caller restore it later; an empty one restores the Qt
    // dialog.
    return std::exchange(DialogRunner(), std::move(runner));
}

PrintPreviewRunner SetPrintPreviewRunner(PrintPreviewRunner runner)
{
    return std::exchange(PreviewRunner(), std::move(runner));
}

PrintProgress SetPrintProgressRunner(PrintProgress runner)
{
    return std::exchange(ProgressRunner(), std::move(runner));
}

void RunFilePrint(CVantorTextView& view, QWidget* pParent, bool bDirect, const QString& pdfName)
{
    WithPrinter([&](QPrinter& printer) {
        if (!bDirect) {
            // A file of the document's name rather than the last job's file, or Qt's
            // print.pdf in the home folder.
            if (printer.outputFormat() == QPrinter::PdfFormat && !pdfName.isEmpty())
                printer.setOutputFileName(pdfName);
            const bool bChosen =
                DialogRunner() ? DialogRunner()(printer, pParent) : RunQPrintDialog(printer, pParent, pdfName);
            if (!bChosen)
                return;
        } else if (!HasSomewhereToPrint(printer)) {
            AfxMessageBox("There is no printer to print on. Choose Print... to print to a PDF file.",
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        PrintResult result;
        if (ProgressRunner()) {
            result = PrintViewOn(view, printer, false, ProgressRunner());
        } else {
            CPrintProgressDialog progress(pParent);
            result = PrintViewOn(view, printer, false, [&progress](int nDone, int nTotal, bool bPaginating) {
                return progress.Update(nDone, nTotal, bPaginating);
            });
        }
        if (result == PrintResult::Failed)
            ReportPrintFailure(printer);
        // The page range was for this job only.
        printer.setPrintRange(QPrinter::AllPages);
    });
}

void RunFilePrintPreview(CVantorTextView& view, QWidget* pParent)
{
    WithPrinter([&](QPrinter& printer) {
        // Each request for pages is a complete job on the printer the preview passes in, which
        // need not be the one captured outside.
        const auto paint = [&view](QPrinter& target) { PrintViewOn(view, target, true); };
        if (PreviewRunner())
            PreviewRunner()(printer, pParent, paint);
        else
            RunQPrintPreviewDialog(printer, pParent, paint);
    });
}

QString SuggestedPdfName(const std::string& strPath, const std::string& strTitle, const QString& folder)
{
    if (strPath.empty())
        return QDir(folder).filePath(QFile::decodeName(QByteArray::fromStdString(strTitle)) + QStringLiteral(".pdf"));
    std::string strName = LastPartOfFileName(strPath);
    // "main.kas" gives "main.pdf"; ".hidden" has no extension to replace.
    if (const size_t nDot = strName.rfind('.'); nDot != std::string::npos && nDot > 0)
        strName.erase(nDot);
    return QFile::decodeName(QByteArray::fromStdString(FolderOfFileName(strPath))) + QLatin1Char('/') +
           QFile::decodeName(QByteArray::fromStdString(strName)) + QStringLiteral(".pdf");
}

int PrintFilesFromCommandLine(const std::vector<std::string>& files, const std::string& strPdfPath,
                              std::ostream& err)
{
    // The names are the system's bytes all the way: a QString could not give back one that is
    // not UTF-8.
    CPrintTarget target;
    if (!strPdfPath.empty()) {
        std::string strWhyNot;
        if (!target.Prepare(strPdfPath, files, strWhyNot)) {
            err << "cannot print to \"" << strPdfPath << "\": " << strWhyNot << "\n";
            return 1;
        }
    }
    int nExit = 0;
    for (const std::string& strFile : files) {
        CSampleDoc doc;
        const std::string strPath = AbsoluteFileName(strFile);
        errno = 0;
        if (!doc.OnOpenDocument(strPath)) {
            const int nError = errno != 0 ? errno : EIO;
            err << "cannot print \"" << strFile << "\": "
                << (kxfile::IsSpecialFile(strPath.c_str()) ? "it is not a regular file" : std::strerror(nError))
                << "\n";
            nExit = 1;
            continue;
        }
        CVantorTextView view;
        view.ConnectBuffer(doc.GetTextBuffer());
        view.SetViewFont(doc.GetDefaultFont());

        if (strPdfPath.empty() && QPrinterInfo::defaultPrinter().isNull()) {
            err << "cannot print \"" << strFile
                << "\": there is no default printer (--print-to writes a PDF file instead)\n";
            nExit = 1;
            view.DisconnectBuffer();
            continue;
        }
        bool bPrinted;
        {
            // Gone before the PDF file is put in place, so that all it wrote is in the file.
            QPrinter printer(QPrinter::HighResolution);
            if (!strPdfPath.empty())
                SetUpPdfPrinter(printer, target.WriteName());
            bPrinted = PrintViewOn(view, printer);
        }
        // Only a complete PDF file takes the target's place.
        const bool bPlaced = !bPrinted || strPdfPath.empty() || target.Commit();
        if (!bPrinted || !bPlaced) {
            err << "cannot print \"" << strFile << "\"";
            if (!strPdfPath.empty())
                err << " to \"" << strPdfPath << "\"";
            if (!bPlaced)
                err << ": " << (errno == EIO ? "the PDF file could not be written whole" : std::strerror(errno));
            err << "\n";
            nExit = 1;
        }
        view.DisconnectBuffer();
    }
    return nExit;
}
