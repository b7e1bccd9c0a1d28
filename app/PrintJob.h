// Printing a text view on a QPrinter: the print job that drives the view page by page, the
// Print, Print Direct and Print Preview commands of a document window, the printer that Print
// Setup chooses for the run, and printing files from the command line.
#pragma once

#include <QString>

#include <QElapsedTimer>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CVantorTextView;
class QPrinter;
class QProgressDialog;
class QWidget;

// How far a print job has come: while bPaginating, lines of the text counted into pages;
// then pages printed. Returning false stops the job.
using PrintProgress = std::function<bool(int nDone, int nTotal, bool bPaginating)>;

enum class PrintResult { Printed, Failed, Cancelled };

// Prints the view's whole text (or the pages of the printer's page range) on the printer;
// bPreview when the pages go to a print preview. False when the printer could not be started
// (a PDF file that cannot be written, say).
bool PrintViewOn(CVantorTextView& view, QPrinter& printer, bool bPreview = false);
// The same, telling progress on the way. A job that progress stops prints no more pages and
// leaves no PDF file behind; it is Cancelled, not Failed.
PrintResult PrintViewOn(CVantorTextView& view, QPrinter& printer, bool bPreview, const PrintProgress& progress);

// The progress of a print job in a window-modal dialog with a Cancel button. Qt shows it only
// once the job looks like taking longer than nMinimumMs; while it shows, Update lets events
// through, so that Cancel can be pressed (and the modal dialog keeps the document from edits).
class CPrintProgressDialog {
public:
    explicit CPrintProgressDialog(QWidget* pParent, int nMinimumMs = 500);
    ~CPrintProgressDialog();
    CPrintProgressDialog(const CPrintProgressDialog&) = delete;
    CPrintProgressDialog& operator=(const CPrintProgressDialog&) = delete;

    // A PrintProgress: false once Cancel was pressed.
    bool Update(int nDone, int nTotal, bool bPaginating);
    QProgressDialog& Dialog() { return *m_pDialog; }

private:
    std::unique_ptr<QProgressDialog> m_pDialog;
    // Since the dialog was last told: it is told about 60 times a second, not per page.
    QElapsedTimer m_sinceUpdate;
    bool m_bPaginating = false;
    int m_nTotal = -1;
};

// A printer that writes a PDF file, with no margins of its own: the page margins are the
// Page Setup's alone.
void SetUpPdfPrinter(QPrinter& printer, const QString& path);

// The printer of this run: the one Print Setup and the Print dialog set up, which the next
// job uses. The application provides it; without a provider every job gets a new one.
using PrinterProvider = std::function<QPrinter&()>;
void SetPrinterProvider(PrinterProvider provider);

// Asks which printer and pages to use before Print; false when the user cancelled. Tests
// replace the QPrintDialog. Returns the previous one.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* pParent)>;
PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);
// Shows a print preview modally; tests replace the QPrintPreviewDialog. The preview asks for
// its pages through paint (as often as it likes). Returns the previous one.
using PrintPreviewRunner =
    std::function<void(QPrinter& printer, QWidget* pParent, const std::function<void(QPrinter&)>& paint)>;
PrintPreviewRunner SetPrintPreviewRunner(PrintPreviewRunner runner);

// Shows the progress of Print and Print Direct in place of the CPrintProgressDialog; tests
// replace it. Returns the previous one.
PrintProgress SetPrintProgressRunner(PrintProgress runner);

// The commands: Print asks first, Print Direct prints on the printer of the run at once,
// Print Preview shows the pages. A job that fails is reported in a message box; one cancelled
// in its progress dialog is not.
// Print suggests pdfName (a path) for a PDF file where the dialog prints to one.
void RunFilePrint(CVantorTextView& view, QWidget* pParent, bool bDirect, const QString& pdfName = QString());
void RunFilePrintPreview(CVantorTextView& view, QWidget* pParent);

// The PDF file Print suggests for a document: its name with ".pdf" in place of its extension, in
// its folder; for a document without a file, its title in strFolder.
QString SuggestedPdfName(const std::string& strPath, const std::string& strTitle, const QString& folder);

// Prints each file on the default printer, or with a PDF path the one file into that file, with
// the saved page setup and font; names are the system's bytes. A PDF path that names a source
// (by any of its names) or something other than a regular file is refused before anything is
// printed, and the PDF file replaces the target only once complete. Every failure is told on
// err; 0 when everything printed, 1 otherwise. Nothing tells progress. Needs the Qt application and the program's
// settings to exist.
int PrintFilesFromCommandLine(const std::vector<std::string>& files, const std::string& strPdfPath,
                              std::ostream& err);
