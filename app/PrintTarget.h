// The PDF file --print-to writes: refused when it is one of the files printed or not a regular
// file, written under a temporary name beside it and put in its place only once complete.
#pragma once

#include <QString>

#include <string>
#include <vector>

class CPrintTarget {
public:
    CPrintTarget() = default;
    // A temporary file that was not put in place is removed.
    ~CPrintTarget();
    CPrintTarget(const CPrintTarget&) = delete;
    CPrintTarget& operator=(const CPrintTarget&) = delete;

    // Checks the target (after its symbolic links) against the sources and makes the temporary
    // file beside it. False when the target is refused or no temporary file could be made; the
    // reason, for a message, is in strWhyNot. The target is not touched either way.
    bool Prepare(const std::string& strTarget, const std::vector<std::string>& sources, std::string& strWhyNot);
    // The name the printer writes to: the temporary file's, in a form Qt gives back to the
    // system byte for byte.
    const QString& WriteName() const { return m_writeName; }
    // Puts the written file in the target's place once it holds a whole PDF file; false with
    // errno when it could not (EIO: the file was cut short), the target as it was.
    bool Commit();

private:
    std::string m_strTarget;
    std::string m_strTemp;
    QString m_writeName;
    int m_fd = -1;
};
