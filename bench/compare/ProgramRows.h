// The rows of the table measured in the program itself: the application with its main frame,
// document window, status panes, label index and idle update, driven as a user drives it.
#pragma once

#include <string>

namespace kxtable {

class CTable;

struct ProgramRowsOptions {
    std::string strPath;      // the source
    std::string strDir;       // a scratch folder for the settings and the PDF
    int nReps = 3;            // runs of each row; the median is reported
    bool bPrint = true;       // --print-to of the source
};

// Starts the program on the source and adds the rows 12a–12f to the table.
void AddProgramRows(const ProgramRowsOptions& options, CTable& table);

// The child of the memory row of the program: the resident KiB of the program with its empty
// window and after the file is open and every update done, printed as two numbers.
int ProgramMemoryChild(const char* pszPath, const char* pszSettingsFile);

}  // namespace kxtable
