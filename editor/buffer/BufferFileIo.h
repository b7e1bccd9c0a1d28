// File helpers shared by loading and saving a text buffer: system calls that retry, the
// separators of the line-ending styles, and a descriptor that closes itself.
#pragma once

#include "editor/buffer/BufferTypes.h"

#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kxfile {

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
