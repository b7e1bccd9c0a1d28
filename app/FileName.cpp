// File names as the system's bytes, and their QString forms for showing them.
#include "app/FileName.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <filesystem>
#include <system_error>

QString FileNameForDisplay(const std::string& strPath)
{
    return QFile::decodeName(QByteArray::fromStdString(strPath));
}

std::string FileNameFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string FileNameFromUrl(const QUrl& url)
{
    // toLocalFile() decodes into a QString, which would lose a byte that is not UTF-8.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::string AbsoluteFileName(const std::string& strPath)
{
    // std::filesystem works on the bytes as they are on this system.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(strPath), error);
    if (error)
        path = std::filesystem::path(strPath);
    std::string strAbsolute = path.lexically_normal().string();
    if (strAbsolute.size() > 1 && strAbsolute.back() == '/')
        strAbsolute.pop_back();
    return strAbsolute;
}

std::string LastPartOfFileName(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

std::string FolderOfFileName(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return std::string();
    return nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash);
}

bool IsFolder(const std::string& strPath)
{
    std::error_code error;
    return !strPath.empty() && std::filesystem::is_directory(std::filesystem::path(strPath), error);
}
