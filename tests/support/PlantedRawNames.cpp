// Parameterised suites for the case-name check to judge, built but never run as tests: one whose
// case struct has no printer (its names show raw bytes), and the readable kinds beside it.
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace unprinted {

// No PrintTo reaches this struct, so gtest prints its bytes.
struct RawCase {
    const char* name;
    int nValue;
};

const RawCase kRawCases[] = {{"one", 1}, {"two", 2}};

class RawNames : public testing::TestWithParam<RawCase> {};

TEST_P(RawNames, ShowBytes) { EXPECT_GT(GetParam().nValue, 0); }

INSTANTIATE_TEST_SUITE_P(Planted, RawNames, testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace unprinted

// The printer taken in at global scope does not reach a struct of another namespace: the fault
// the check was made for.
using kxtest::PrintTo;

namespace {

struct FarCase {
    const char* name;
    int nValue;
};

const FarCase kFarCases[] = {{"far", 3}};

class FarNames : public testing::TestWithParam<FarCase> {};

TEST_P(FarNames, ShowBytesToo) { EXPECT_GT(GetParam().nValue, 0); }

INSTANTIATE_TEST_SUITE_P(Planted, FarNames, testing::ValuesIn(kFarCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace printed {

using kxtest::PrintTo;

struct NamedCase {
    const char* name;
    int nValue;
};

const NamedCase kNamedCases[] = {{"named", 4}};

class NamedCases : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedCases, PrintTheirNames) { EXPECT_GT(GetParam().nValue, 0); }

INSTANTIATE_TEST_SUITE_P(Planted, NamedCases, testing::ValuesIn(kNamedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain value prints as itself.
class PlainValues : public testing::TestWithParam<int> {};

TEST_P(PlainValues, PrintThemselves) { EXPECT_GT(GetParam(), 0); }

INSTANTIATE_TEST_SUITE_P(Planted, PlainValues, testing::Values(5, 6));

}  // namespace printed
