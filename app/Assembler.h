// Assemble (F7): saves the active document and runs the assembler of the settings on it in the
// background, shows its output in a dock pane, marks the lines it reported, and goes from one
// message to the next (F4) or the one before (Shift+F4).
#pragma once

#include "z80/AssemblerOutput.h"
#include "platform/CmdTarget.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>
#include <string_view>
#include <vector>

class CAssemblerDock;
class CAssemblerProcess;
class CMainFrame;
class CMainFrameHost;
class CSampleDoc;

// The settings of section "Tools".
constexpr const char* kToolsSection = "Tools";
// The program and its arguments, split as a shell splits words; %f is the file, %o the output.
constexpr const char* kAssemblerEntry = "Assembler";
// Seconds a run may take before it is stopped.
constexpr const char* kAssembleTimeLimitEntry = "AssembleTimeLimit";
constexpr int kDefaultAssembleTimeLimit = 30;
// The longest a run may be given: a day.
constexpr int kLongestAssembleTimeLimit = 24 * 60 * 60;

// What the main window answers for the Tools menu's assemble commands.
class CAssembler : public QObject, public CCmdTarget {
    Q_OBJECT

public:
    CAssembler(CMainFrame* pFrame, CMainFrameHost* pHost);
    ~CAssembler() override;

    // The command a run uses when the settings name none: Debian's z80asm when it is installed,
    // else pasmo. The first run stores it, so that the user finds it in the settings to change.
    static std::string DefaultCommand();

    bool IsRunning() const { return m_pProcess != nullptr; }
    const std::vector<AsmMessage>& Messages() const { return m_messages; }
    // The message the last jump went to, or -1.
    int CurrentMessage() const { return m_nCurrent; }
    CAssemblerDock* Dock() const { return m_pDock; }
    // The file a message names, as an absolute name (the system's bytes); the run's own file
    // for a message that names none.
    std::string MessageFile(const AsmMessage& message) const;
    void GoToMessage(int nMessage);
    // The run's process (for tests), or null.
    const CAssemblerProcess* Process() const { return m_pProcess; }

    // Stops the run (the program and everything it started): the reason goes to the status bar.
    void Stop(const QString& reason);
    // A document is closing: a run on it is stopped.
    void OnDocumentClosing(CSampleDoc* pDoc);

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

signals:
    // A run has ended, whatever way; the status bar says how.
    void finished();

private:
    void OnAssemble(unsigned nID);
    void OnUpdateAssemble(CCmdUI* pCmdUI);
    void OnNextError(unsigned nID);
    void OnUpdateErrorCommand(CCmdUI* pCmdUI);

    void Start(CSampleDoc* pDoc);
    void ReadOutput(bool bFlushAll);
    // Reads the line for messages and adds its row, or counts it as not shown once the pane is
    // full.
    void AddOutputLine(std::string_view line, QStringList& rows);
    void OnFinished();
    void ShowStatus(const QString& text);
    // Puts the last run's marks on the lines of the document; ClearMarks takes all of them off.
    void MarkLines(CSampleDoc* pDoc);
    void ClearMarks();
    std::vector<CSampleDoc*> OpenDocuments() const;

    CMainFrame* m_pFrame;
    CMainFrameHost* m_pHost;
    CAssemblerDock* m_pDock = nullptr;
    CAssemblerProcess* m_pProcess = nullptr;
    // The document the run is on; only compared, never used.
    const CSampleDoc* m_pRunDoc = nullptr;
    QTimer m_timeLimit;
    QString m_program;
    QString m_stopReason;
    int m_nTimeLimit = kDefaultAssembleTimeLimit;
    // The file the run was given, and the folder it was in, which the messages' file names are
    // relative to.
    std::string m_strRunFile;
    std::string m_strFolder;
    QByteArray m_pending;
    // The end of a line that was cut is still to come.
    bool m_bSkippingLine = false;
    long long m_nLinesShown = 0;
    long long m_nLinesNotShown = 0;
    // Every line is read, the pane's rows or not: a message after the pane's last row counts.
    CAsmMessageReader m_reader;
    std::vector<AsmMessage> m_messages;
    int m_nCurrent = -1;

    static const CommandEntry<CAssembler> kCommandMap[];
};
