// Parameterised tests print their cases by name: ctest lists each test with its parameter, and
// without a printer a case struct shows as bytes that change from build to build. A test file
// takes the printer into the namespace of its case structs with `using kxtest::PrintTo;`.
#pragma once

#include <ostream>

namespace kxtest {

template <class TCase>
    requires requires(const TCase& c) { *static_cast<std::ostream*>(nullptr) << c.name; }
void PrintTo(const TCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

template <class TCase>
    requires requires(const TCase& c) { *static_cast<std::ostream*>(nullptr) << c.pszName; }
void PrintTo(const TCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

}  // namespace kxtest
