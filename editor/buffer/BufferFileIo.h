// File helpers shared by loading and saving a text buffer: system calls that retry, the
// separators of the line-ending styles, and a descriptor that closes itself.
#pragma once

#include "editor/buffer/BufferTypes.h"

#include <cerrno>

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kxfile {

// The code a file that is not a regular one (a device, a FIFO, a socket) is refused with, as
// copy_file_range(2) refuses one.
constexpr int kNotRegularFileError = EINVAL;

// Opens a file for reading or writing (nAccess: O_RDONLY or O_WRONLY), in blocking mode, with
// its status in st. Only a regular file is opened: a folder is refused with EISDIR, any other
// kind with kNotRegularFileError. The type is taken from the descriptor of an open that cannot
// block, so that a FIFO without its other end does not hold it, and nothing is read from or
// written to a device. -1 when refused or failed, errno says why.
int OpenRegularFile(const char* pszPath, int nAccess, struct stat& st);
// Whether the path names something that exists and is neither a regular file nor a folder,
// after its symbolic links.
bool IsSpecialFile(const char* pszPath);
// The file a path names after its symbolic links, so that a file written through a link
// replaces the linked file and leaves the link in place. A path that is not a link is returned
// as it is; a loop of links gives nothing, with errno ELOOP.
std::optional<std::string> ResolveLinks(const char* pszPath);

// A file is read-only when it has no write bit at all (which holds for root too) or when
// this user may not write it.
bool IsReadOnlyFile(const char* pszPath, const struct stat& st);
// Reads until the block is full or the file ends; -1 on an error.
ssize_t ReadBlock(int fd, char* pBlock, size_t nSize);
// The same from nOffset, leaving the file position alone.
ssize_t ReadBlockAt(int fd, char* pBlock, size_t nSize, off_t nOffset);
bool WriteAll(int fd, const char* p, size_t n);
// Copies the whole file open at fdFrom, from its start, to fdTo at its current offset.
bool CopyFileBytes(int fdFrom, int fdTo);
std::string_view SeparatorOf(EolStyle style);
std::string DirectoryOf(const std::string& strPath);

struct FileCloser {
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

}  // namespace kxfile
