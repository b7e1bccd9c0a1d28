// The comparison bench built without QScintilla: no reference editor, only the system figures.
#include "bench/compare/TableBench.h"

namespace kxtable {

void KeepReferenceAccessibilityOut() {}

std::unique_ptr<CEditorSide> MakeReferenceSide()
{
    return nullptr;
}

std::string ReferenceAccessibilityNote()
{
    return "no reference editor in this build";
}

}  // namespace kxtable
