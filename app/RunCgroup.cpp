// A cgroup per assembler run, found from /proc/self/mountinfo and /proc/self/cgroup, and the
// process tree walk for systems where no cgroup can be made.
#include "app/RunCgroup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

namespace {

bool WriteText(const std::string& strFile, const char* pszText)
{
    const int fd = ::open(strFile.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t nLength = std::char_traits<char>::length(pszText);
    const bool bWritten = ::write(fd, pszText, nLength) == ssize_t(nLength);
    ::close(fd);
    return bWritten;
}

std::string ReadText(const std::string& strFile)
{
    std::ifstream in(strFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mount of a cgroup file system: where it is, the folder of the hierarchy it shows, and its
// options (the v1 controllers).
struct CgroupMount {
    std::string strPoint;
    std::string strRoot;
    std::string strType;
    std::string strOptions;
};

std::vector<CgroupMount> CgroupMounts()
{
    std::vector<CgroupMount> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string strLine;
    while (std::getline(in, strLine)) {
        // "36 35 98:0 /root /mnt rw,noatime master:1 - cgroup2 cgroup2 rw"
        const size_t nDash = strLine.find(" - ");
        if (nDash == std::string::npos)
            continue;
        std::istringstream head(strLine.substr(0, nDash));
        std::istringstream tail(strLine.substr(nDash + 3));
        std::string strId, strParent, strDevice;
        CgroupMount mount;
        std::string strSource;
        if (!(head >> strId >> strParent >> strDevice >> mount.strRoot >> mount.strPoint) ||
            !(tail >> mount.strType >> strSource >> mount.strOptions))
            continue;
        // Blanks in a mount point are written as \040; a cgroup mount with one is not used.
        if (mount.strPoint.find('\\') != std::string::npos || mount.strRoot.find('\\') != std::string::npos)
            continue;
        if (mount.strType == "cgroup2" || mount.strType == "cgroup")
            mounts.push_back(std::move(mount));
    }
    return mounts;
}

bool HasOption(const std::string& strOptions, const std::string& strName)
{
    std::istringstream in(strOptions);
    for (std::string strOption; std::getline(in, strOption, ',');)
        if (strOption == strName)
            return true;
    return false;
}

// The program's own cgroup in the hierarchy of the mount ("0::/path" for v2, "N:freezer:/path"
// for v1), as a folder under the mount point; empty when the mount does not show it.
std::string OwnFolder(const CgroupMount& mount, const std::string& strController)
{
    std::ifstream in("/proc/self/cgroup");
    std::string strLine;
    while (std::getline(in, strLine)) {
        const size_t nFirst = strLine.find(':');
        const size_t nSecond = nFirst == std::string::npos ? nFirst : strLine.find(':', nFirst + 1);
        if (nSecond == std::string::npos)
            continue;
        const std::string strControllers = strLine.substr(nFirst + 1, nSecond - nFirst - 1);
        if (strController.empty() ? !strControllers.empty() : !HasOption(strControllers, strController))
            continue;
        std::string strPath = strLine.substr(nSecond + 1);
        if (mount.strRoot != "/") {
            if (strPath.compare(0, mount.strRoot.size(), mount.strRoot) != 0)
                return std::string();
            strPath.erase(0, mount.strRoot.size());
        }
        while (!strPath.empty() && strPath.back() == '/')
            strPath.pop_back();
        return mount.strPoint + strPath;
    }
    return std::string();
}

// A name no other run of this or another instance of the program has.
std::string NewCgroupName()
{
    static std::atomic<unsigned> nextRun{0};
    return "kestrix-editor-" + std::to_string(::getpid()) + "-" + std::to_string(++nextRun);
}

// Makes the run's cgroup below the folder; empty when it may not.
std::string MakeBelow(const std::string& strParent)
{
    if (strParent.empty())
        return std::string();
    std::string strFolder = strParent + "/" + NewCgroupName();
    if (::mkdir(strFolder.c_str(), 0755) != 0)
        return std::string();
    // A cgroup that no process may join is no use.
    const std::string strProcs = strFolder + "/cgroup.procs";
    if (::access(strProcs.c_str(), W_OK) != 0) {
        ::rmdir(strFolder.c_str());
        return std::string();
    }
    return strFolder;
}

std::set<pid_t> ChildrenOf(const std::set<pid_t>& parents)
{
    std::set<pid_t> children;
    DIR* pDir = ::opendir("/proc");
    if (!pDir)
        return children;
    while (const dirent* pEntry = ::readdir(pDir)) {
        char* pszEnd = nullptr;
        const long nPid = std::strtol(pEntry->d_name, &pszEnd, 10);
        if (nPid <= 0 || *pszEnd != '\0')
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses; the last ")"
        // ends it.
        const std::string strStat = ReadText("/proc/" + std::string(pEntry->d_name) + "/stat");
        const size_t nClose = strStat.rfind(')');
        if (nClose == std::string::npos)
            continue;
        char cState = 0;
        long nParent = 0;
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld", &cState, &nParent) == 2 &&
            parents.count(pid_t(nParent)) != 0)
            children.insert(pid_t(nPid));
    }
    ::closedir(pDir);
    return children;
}

}  // namespace

std::unique_ptr<CRunCgroup> CRunCgroup::Create()
{
    const std::vector<CgroupMount> mounts = CgroupMounts();
    for (const CgroupMount& mount : mounts)
        if (mount.strType == "cgroup2")
            if (std::string strFolder = MakeBelow(OwnFolder(mount, std::string())); !strFolder.empty())
                return std::unique_ptr<CRunCgroup>(new CRunCgroup(Kind::V2, std::move(strFolder)));
    for (const auto& [strController, kind] : {std::pair{std::string("freezer"), Kind::Freezer},
                                              std::pair{std::string("pids"), Kind::Pids}})
        for (const CgroupMount& mount : mounts)
            if (mount.strType == "cgroup" && HasOption(mount.strOptions, strController))
                if (std::string strFolder = MakeBelow(OwnFolder(mount, strController)); !strFolder.empty())
                    return std::unique_ptr<CRunCgroup>(new CRunCgroup(kind, std::move(strFolder)));
    return nullptr;
}

CRunCgroup::CRunCgroup(Kind kind, std::string strFolder)
    : m_kind(kind), m_strFolder(std::move(strFolder)), m_strProcs(m_strFolder + "/cgroup.procs")
{
}

CRunCgroup::~CRunCgroup()
{
    // Killed processes leave the cgroup as they exit, which takes a moment after the signal.
    for (int i = 0; i < 200 && ::rmdir(m_strFolder.c_str()) != 0 && errno == EBUSY; ++i)
        ::usleep(1000);
}

std::vector<pid_t> CRunCgroup::Processes() const
{
    std::vector<pid_t> pids;
    std::istringstream in(ReadText(m_strProcs));
    for (long nPid = 0; in >> nPid;)
        pids.push_back(pid_t(nPid));
    return pids;
}

void CRunCgroup::KillAll()
{
    if (m_kind == Kind::V2 && WriteText(m_strFolder + "/cgroup.kill", "1"))
        return;
    // A frozen process cannot fork meanwhile; it takes the signal once thawed.
    const bool bFrozen = m_kind == Kind::Freezer && WriteText(m_strFolder + "/freezer.state", "FROZEN");
    for (int nRound = 0; nRound < 100; ++nRound) {
        const std::vector<pid_t> pids = Processes();
        if (pids.empty())
            break;
        for (const pid_t pid : pids)
            ::kill(pid, SIGKILL);
        if (bFrozen)
            WriteText(m_strFolder + "/freezer.state", "THAWED");
        ::usleep(1000);
    }
}

void KillDescendantsOf(pid_t pidRoot)
{
    std::set<pid_t> killed;
    std::set<pid_t> parents{pidRoot};
    // Each round stops the children it finds, so that they fork no more, then looks below them.
    for (int nRound = 0; nRound < 100 && !parents.empty(); ++nRound) {
        std::set<pid_t> found;
        for (const pid_t pid : ChildrenOf(parents))
            if (killed.insert(pid).second) {
                ::kill(pid, SIGSTOP);
                found.insert(pid);
            }
        parents = std::move(found);
    }
    for (const pid_t pid : killed)
        ::kill(pid, SIGKILL);
}
