// One run of the assembler as a child process: started by fork and exec with nothing of Qt's
// in the child, in a process group and (where the system allows) a cgroup of its own, and
// ended whole.
#pragma once

#include "app/RunCgroup.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

class CAssemblerProcess : public QObject {
    Q_OBJECT

public:
    explicit CAssemblerProcess(QObject* pParent = nullptr);
    // Ends what is still running of the run and waits for its first process.
    ~CAssemblerProcess() override;

    // Runs strProgram (a path, the system's bytes, never looked up on the PATH) with argv
    // (argv[0] first) in strFolder: standard input from /dev/null, standard output and error
    // into one pipe, so that the order of errors and other output stays. The child joins a
    // process group and a cgroup of its own before it execs, and dies with the program
    // (PR_SET_PDEATHSIG). False, with the reason in strError, when it could not be started.
    bool Start(const std::string& strProgram, const std::vector<std::string>& argv, const std::string& strFolder,
               QString& strError);
    // What the run printed since the last call.
    QByteArray ReadAll();
    // Kills every process of the run now; finished follows once its first process has gone.
    void Kill();

    pid_t ProcessId() const { return m_pid; }
    bool IsRunning() const { return m_pid > 0; }
    // The run's cgroup (for tests), or null where none could be made.
    const CRunCgroup* Cgroup() const { return m_pCgroup.get(); }
    // After finished: whether a signal ended the program, and its exit code otherwise.
    bool Crashed() const { return m_bCrashed; }
    int ExitCode() const { return m_nExitCode; }

signals:
    void readyRead();
    // The first process has ended and what was left of the run has been killed; the output
    // that had been written is all in ReadAll.
    void finished();

private:
    void OnOutput();
    // Reads what the pipe holds now; false at its end.
    bool ReadPipe(size_t nMost);
    void ClosePipe();
    void OnExitPossible();
    // Kills what the run left (a daemon it started), by cgroup, tree and group.
    void KillRest();

    pid_t m_pid = -1;
    int m_fdOutput = -1;
    int m_fdExit = -1;
    QSocketNotifier* m_pOutputNotifier = nullptr;
    QSocketNotifier* m_pExitNotifier = nullptr;
    QTimer* m_pExitPoll = nullptr;
    std::unique_ptr<CRunCgroup> m_pCgroup;
    QByteArray m_output;
    bool m_bCrashed = false;
    int m_nExitCode = 0;
};
