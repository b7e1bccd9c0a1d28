// Ending every process of one assembler run: a cgroup of its own where the system lets the
// program make one, and the process tree below the run's first process where it does not.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A cgroup below the program's own for one run. A process that joins it cannot leave it by
// setsid, by double forking or by losing its parent, so killing all of it ends the whole run.
class CRunCgroup {
public:
    // In the cgroup v2 hierarchy where it is mounted and writable, else in a v1 freezer or pids
    // hierarchy; null when none lets the program make a cgroup (no rights, no delegation).
    static std::unique_ptr<CRunCgroup> Create();
    // Removes the cgroup once its processes are gone; one that is not empty yet is left.
    ~CRunCgroup();
    CRunCgroup(const CRunCgroup&) = delete;
    CRunCgroup& operator=(const CRunCgroup&) = delete;

    const std::string& Folder() const { return m_strFolder; }
    // "<folder>/cgroup.procs": the started child writes "0" to it before exec, and so joins
    // before it can start anything.
    const std::string& ProcsFile() const { return m_strProcs; }
    // The processes in it now.
    std::vector<pid_t> Processes() const;
    // Kills every process in it (SIGKILL): cgroup.kill where the kernel has it, else each
    // process listed, frozen first where a freezer can hold them, until none is left.
    void KillAll();

private:
    enum class Kind { V2, Freezer, Pids };
    CRunCgroup(Kind kind, std::string strFolder);

    Kind m_kind;
    std::string m_strFolder;
    std::string m_strProcs;
};

// Kills (SIGKILL) every process whose chain of parents leads to pidRoot, pidRoot itself not
// included, read from /proc until no new one turns up. Without a cgroup this is what reaches a
// child that left the run's process group; one that has lost its parent is not found.
void KillDescendantsOf(pid_t pidRoot);
