// Printing a text view on a QPrinter: the print job that drives the view page by page, the
// Print, Print Direct and Print Preview commands of a document window, the printer that Print
// Setup chooses for the run, and printing files from the command line.
#pragma once

#include <QString>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class CVantorTextView;
class QPrinter;
class QWidget;

// Prints the view's whole text (or the pages of the printer's page range) on the printer;
// bPreview when the pages go to a print preview. False when the printer could not be started
// (a PDF file that cannot be written, say).
bool PrintViewOn(CVantorTextView& view, QPrinter& printer, bool bPreview = false);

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

// The commands: Print asks first, Print Direct prints on the printer of the run at once,
// Print Preview shows the pages. A job that fails is reported in a message box.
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
// err; 0 when everything printed, 1 otherwise. Needs the Qt application and the program's
// settings to exist.
int PrintFilesFromCommandLine(const std::vector<std::string>& files, const std::string& strPdfPath,
                              std::ostream& err);
