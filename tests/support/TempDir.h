// A temporary folder that removes itself, byte-exact file helpers, and running a piece of a test
// in a child process (for file-size limits and for dropping root's rights).
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class CTempDir {
public:
    CTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~CTempDir()
    {
        if (m_path.empty())
            return;
        // A test may have taken rights away from a folder or file inside; give them back first
        // so that everything can be removed.
        std::error_code ec;
        chmod(m_path.c_str(), 0700);
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0700);
        std::filesystem::remove_all(m_path, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

inline bool WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a folder that begin with prefix (the saver's temporary files begin with "VNT").
inline std::vector<std::string> FilesWithPrefix(const std::string& folder, std::string_view prefix)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix))
            names.push_back(name);
    }
    return names;
}

inline unsigned PermissionBits(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return ~0u;
    return unsigned(st.st_mode & 07777);
}

inline bool IsRoot() { return geteuid() == 0; }

// The unprivileged user and group a child drops to when the tests run as root.
constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNobodyGid = 65534;

// Runs body in a forked child and returns its exit code, or -1 when the child did not exit
// normally. The child leaves with _exit, so no test framework state or exit handler runs twice.
// With bDropRoot and running as root, the child first becomes kNobodyUid/kNobodyGid; a child
// that cannot drop its rights exits with 125.
inline int RunInChild(const std::function<int()>& body, bool bDropRoot = false)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (bDropRoot && IsRoot()) {
            if (setgroups(0, nullptr) != 0 || setgid(kNobodyGid) != 0 || setuid(kNobodyUid) != 0)
                _exit(125);
        }
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
