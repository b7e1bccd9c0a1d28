// --print-to of a generated Z80 source in process: seconds, pages and pages per second; with
// --split the time of a job split into pagination and drawing (offscreen, scratch settings).
#include "app/PrintJob.h"
#include "app/SampleDoc.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/view/VantorTextView.h"
#include "platform/Profile.h"
#include "platform/qt/QtProfile.h"

#include <QApplication>
#include <QPrinter>
#include <QSettings>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Pages of a PDF file: Qt writes one "/Type /Page" object per page ("/Type /Pages" is the tree).
int CountPdfPages(const std::string& strPdf)
{
    int nPages = 0;
    // The search text is 11 characters long, so i + 11 is the character just after a match. "/Type
    // /Pages" has an 's' there and is skipped, while a match that ends the file has nothing there
    // and counts.
    for (size_t i = strPdf.find("/Type /Page"); i != std::string::npos; i = strPdf.find("/Type /Page", i + 1)) {
        if (i + 11 >= strPdf.size() || strPdf[i + 11] != 's')
            ++nPages;
    }
    return nPages;
}

// The same job through PrintViewOn with a progress that notes when the pages are counted:
// seconds of pagination and of drawing.
void PrintSplit(const std::string& strSource, const std::string& strPdf)
{
    CSampleDoc doc;
    if (!doc.OnOpenDocument(strSource)) {
        std::cerr << "print_bench: cannot open the source\n";
        return;
    }
    CVantorTextView view;
    view.ConnectBuffer(doc.GetTextBuffer());
    view.SetViewFont(doc.GetDefaultFont());
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, QString::fromStdString(strPdf));
    // The clock starts once the document is open and the view set up, so loading is in neither
    // figure. Since counted begins equal to start, a job that never reports its pagination
    // complete shows 0 s of pagination and all its time as drawing.
    const auto start = std::chrono::steady_clock::now();
    auto counted = start;
    int nPages = 0;
    PrintViewOn(view, printer, false, [&](int nDone, int nTotal, bool bPaginating) {
        // Each report with nDone equal to nTotal overwrites the time, so the last one marks the
        // border between the two phases.
        if (bPaginating && nDone == nTotal)
            counted = std::chrono::steady_clock::now();
        if (!bPaginating)
            nPages = nTotal;
        return true;
    });
    const auto end = std::chrono::steady_clock::now();
    std::printf("split: pagination %.2f s, drawing %.2f s, %d pages\n",
                std::chrono::duration<double>(counted - start).count(),
                std::chrono::duration<double>(end - counted).count(), nPages);
    // The view lets go of the buffer while doc, which supplied it, still exists.
    view.DisconnectBuffer();
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nMb = 64;
    int nRuns = 1;
    bool bUtf8 = false;
    bool bSplit = false;
    std::string strKeep;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mb=", 5) == 0)
            nMb = size_t(std::strtoul(argv[i] + 5, nullptr, 10));
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            nRuns = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strcmp(argv[i], "--utf8") == 0)
            bUtf8 = true;
        else if (std::strcmp(argv[i], "--split") == 0)
            bSplit = true;
        else if (std::strncmp(argv[i], "--source=", 9) == 0)
            strKeep = argv[i] + 9;
    }
    // This has to come before QApplication is constructed, because Qt picks its platform plugin
    // there. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    kxbench::ScratchDirectory scratch("kestrix-print-bench");
    std::string strSource = (scratch.Path() / "source.kas").string();
    // With --source= the given file is printed as it is, so --mb and --utf8 have no effect.
    if (!strKeep.empty()) {
        strSource = strKeep;
    } else {
        // The generated text lives only in this block, so its memory is released before the timed
        // runs. A size of 64 gives 64 << 20 = 67108864 bytes.
        kxbench::Z80SourceOptions options;
        options.targetBytes = nMb << 20;
        options.utf8Comments = bUtf8;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        if (!kxbench::WriteWholeFile(strSource, source.text)) {
            std::cerr << "print_bench: cannot write the source\n";
            return 1;
        }
        std::printf("source: %zu MB, %zu lines%s\n", nMb, source.lines, bUtf8 ? ", UTF-8 comments" : "");
    }
    QtProfile profile(QString::fromStdString((scratch.Path() / "settings.ini").string()), QSettings::IniFormat);
    AfxSetProfile(&profile);
    const std::string strPdf = (scratch.Path() / "out.pdf").string();
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        // Only the print call is timed; reading the PDF back and counting its pages happen after
        // the clock has stopped. Every run writes to the same path.
        const auto start = std::chrono::steady_clock::now();
        const int nExit = PrintFilesFromCommandLine({strSource}, strPdf, std::cerr);
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string strBytes;
        kxbench::ReadWholeFile(strPdf, strBytes);
        const int nPages = CountPdfPages(strBytes);
        std::printf("run %d: exit %d, %.2f s, %d pages, %.0f pages/s, %.1f MB of PDF\n", nRun + 1, nExit, dSeconds,
                    nPages, nPages / dSeconds, double(strBytes.size()) / (1 << 20));
    }
    if (bSplit)
        PrintSplit(strSource, strPdf);
    // The global pointer is cleared before profile, a local of main, is destroyed.
    AfxSetProfile(nullptr);
    return 0;
}
