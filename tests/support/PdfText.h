// Reading a printed PDF file back with pdftotext (poppler-utils): the text of each page as
// laid out, and each word with its place on the page in points.
#pragma once

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#ifndef KX_PDFTOTEXT
#define KX_PDFTOTEXT "pdftotext"
#endif

// The output of a command, or nothing when it could not run or failed.
inline bool RunForOutput(const std::string& strCommand, std::string& strOut)
{
    strOut.clear();
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pPipe)) > 0)
        strOut.append(buf, n);
    return pclose(pPipe) == 0;
}

inline std::string ShellQuoted(const std::string& s)
{
    std::string q = "'";
    for (char ch : s)
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// The text of every page with its layout kept (pdftotext -layout), form feeds taken out;
// empty when pdftotext failed.
inline std::vector<std::string> PdfPageTexts(const std::string& strPdf)
{
    std::string strOut;
    if (!RunForOutput(std::string(KX_PDFTOTEXT) + " -layout " + ShellQuoted(strPdf) + " - 2>&1", strOut))
        return {};
    std::vector<std::string> pages;
    size_t nStart = 0;
    for (size_t nFeed; (nFeed = strOut.find('\f', nStart)) != std::string::npos; nStart = nFeed + 1)
        pages.push_back(strOut.substr(nStart, nFeed - nStart));
    return pages;
}

// The lines of a page's text without empty ones and without trailing spaces.
inline std::vector<std::string> NonEmptyLines(const std::string& strPage)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart <= strPage.size()) {
        size_t nEnd = strPage.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strPage.size();
        std::string line = strPage.substr(nStart, nEnd - nStart);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        nStart = nEnd + 1;
    }
    return lines;
}

struct PdfWord {
    int nPage;  // from 1
    double xMin;
    double yMin;
    double xMax;
    std::string text;
};

// Every word with its top-left corner in points from the page's top-left (pdftotext -bbox).
inline std::vector<PdfWord> PdfWords(const std::string& strPdf)
{
    std::string strOut;
    if (!RunForOutput(std::string(KX_PDFTOTEXT) + " -bbox " + ShellQuoted(strPdf) + " - 2>&1", strOut))
        return {};
    std::vector<PdfWord> words;
    int nPage = 0;
    const std::regex re(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (std::sregex_iterator it(strOut.begin(), strOut.end(), re), end; it != end; ++it) {
        if ((*it)[0].str() == "<page ") {
            ++nPage;
            continue;
        }
        words.push_back({nPage, std::stod((*it)[1].str()), std::stod((*it)[2].str()), std::stod((*it)[3].str()),
                         (*it)[4].str()});
    }
    return words;
}
