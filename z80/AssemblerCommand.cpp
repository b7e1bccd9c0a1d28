// Splitting the assembler's command line into words and putting the file names into them.
#include "z80/AssemblerCommand.h"

// Works in a single pass in which bare and quoted pieces that touch build up the same word: a"b
// c"d gives the one word "ab cd". An empty or all-blank command gives an empty list, not nullopt.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that '' or "" still yields an empty argument.
    bool bInWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (bInWord)
                words.push_back(std::move(word));
            word.clear();
            bInWord = false;
            continue;
        }
        bInWord = true;
        if (c == '\\') {
            // A backslash that ends the command adds no character.
            if (++i < command.size())
                word += command[i];
        } else if (c == '\'') {
            const size_t nEnd = command.find('\'', i + 1);
            if (nEnd == std::string_view::npos)
                return std::nullopt;
            word.append(command.substr(i + 1, nEnd - i - 1));
            // Leaves i on the closing quote; the loop's own ++i steps past it.
            i = nEnd;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= command.size())
                    return std::nullopt;
                if (command[i] == '"')
                    break;
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::string_view("\"\\$`").find(command[i + 1]) != std::string_view::npos)
                    ++i;
                word += command[i];
            }
        } else {
            word += c;
        }
    }
    if (bInWord)
        words.push_back(std::move(word));
    return words;
}

// One word in gives one word out, so blanks or quotes in a file name never split an argument.
std::vector<std::string> ExpandCommandWords(const std::vector<std::string>& words, const std::string& strFile,
                                            const std::string& strOutput)
{
    std::vector<std::string> expanded;
    for (const std::string& word : words) {
        std::string out;
        // Scans only the template word, never the inserted text: a source named "%o.asm" is not
        // expanded again. An unknown pair such as "%x", or a final "%", is copied as it stands.
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i] == '%' && i + 1 < word.size()) {
                const char c = word[i + 1];
                if (c == 'f' || c == 'o') {
                    out += c == 'f' ? strFile : strOutput;
                    ++i;
                    continue;
                }
                if (c == '%') {
                    out += '%';
                    ++i;
                    continue;
                }
            }
            out += word[i];
        }
        // Tests the word before expansion, so an option written out, as in "-o%o", gets no "./".
        const bool bStartsWithName = word.rfind("%f", 0) == 0 || word.rfind("%o", 0) == 0;
        if (bStartsWithName && !out.empty() && out.front() == '-')
            out.insert(0, "./");
        expanded.push_back(std::move(out));
    }
    return expanded;
}

std::string OutputFileFor(const std::string& strFileName)
{
    const size_t nSlash = strFileName.rfind('/');
    const size_t nDot = strFileName.rfind('.');
    // The dot must lie inside the last path part and not open it: "src.d/main" and "dir/.asm" have
    // no extension and just gain ".bin".
    const bool bHasExtension = nDot != std::string::npos && nDot > 0 &&
                               (nSlash == std::string::npos || nDot > nSlash + 1);
    std::string strOutput = (bHasExtension ? strFileName.substr(0, nDot) : strFileName) + ".bin";
    // A source named *.bin keeps its name whole, so that the output never overwrites it.
    if (strOutput == strFileName)
        strOutput += ".bin";
    return strOutput;
}
