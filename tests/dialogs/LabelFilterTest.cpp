// The Go to Label filter against the matching rule written plainly (GotoLabelMatches): random
// labels and random sequences of filters, typed, erased, replaced and pasted around, must give
// exactly the labels the rule gives, in their order, at every step.
#include "editor/dialogs/GotoLabelDlg.h"
#include "editor/dialogs/LabelFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Few distinct characters, so that filters often match: letters in both cases, the label
// characters that are no letters, and bytes above 0x7F (matched as they are, never folded).
constexpr char kAlphabet[] = "aAbBlLoO._$?@0\xc3\xa9\xe9\xc9";

std::string RandomText(std::mt19937& rng, int nMost)
{
    std::uniform_int_distribution<int> length(0, nMost);
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string text;
    for (int n = length(rng); n > 0; --n)
        text.push_back(kAlphabet[pick(rng)]);
    return text;
}

std::vector<GotoLabelItem> RandomLabels(std::mt19937& rng)
{
    std::vector<GotoLabelItem> items;
    std::string strScope;
    for (int n = 0; n < 300; ++n) {
        GotoLabelItem item;
        if (rng() % 3 == 0 && !strScope.empty()) {
            item.strName = "." + RandomText(rng, 5);
            item.strScope = strScope;
        } else {
            item.strName = RandomText(rng, 7);
            strScope = item.strName;
        }
        item.nLine = n;
        items.push_back(item);
    }
    return items;
}

std::vector<int> Expected(const std::vector<GotoLabelItem>& items, const std::string& filter)
{
    std::vector<int> matches;
    for (size_t i = 0; i < items.size(); ++i)
        if (GotoLabelMatches(items[i], filter))
            matches.push_back(int(i));
    return matches;
}

// The next filter from the last: what a person does in the edit.
std::string NextFilter(std::mt19937& rng, const std::string& filter)
{
    switch (rng() % 7) {
    case 0:
    case 1:
        return filter + RandomText(rng, 1);  // a character typed at the end
    case 2:
        return RandomText(rng, 1) + filter;  // ... at the start
    case 3:
        return filter.empty() ? filter : filter.substr(0, filter.size() - 1);  // Backspace
    case 4:
        return RandomText(rng, 2) + filter + RandomText(rng, 2);  // pasted around it
    case 5:
        return RandomText(rng, 3);  // replaced: no extension of the last
    default:
        return std::string();  // cleared
    }
}

class LabelFilterProperty : public testing::TestWithParam<unsigned> {};

TEST_P(LabelFilterProperty, MatchesTheRuleAtEveryStep)
{
    std::mt19937 rng(GetParam());
    const std::vector<GotoLabelItem> items = RandomLabels(rng);
    CLabelFilter filter;
    for (const GotoLabelItem& item : items)
        filter.Add(item.strScope, item.strName);
    ASSERT_EQ(filter.Count(), int(items.size()));
    std::string text;
    for (int nStep = 0; nStep < 400; ++nStep) {
        text = NextFilter(rng, text);
        ASSERT_EQ(filter.Apply(text), Expected(items, text)) << "step " << nStep << ", filter \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelFilterProperty, testing::Values(1u, 2u, 3u, 27u, 4096u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// The cases a random walk may miss: case folding of ASCII only, a filter across the scope and the
// local's name, and an upper-case byte above 0x7F that must not match its lower-case form.
TEST(LabelFilter, FoldsAsciiOnlyAndReadsScopeAndNameAsOneKey)
{
    const std::vector<GotoLabelItem> items = {
        {"Main", "", 0, ""}, {".Loop", "Main", 1, ""}, {"caf\xc3\xa9", "", 2, ""}, {"CAF\xc3\x89", "", 3, ""}};
    CLabelFilter filter;
    for (const GotoLabelItem& item : items)
        filter.Add(item.strScope, item.strName);
    EXPECT_EQ(filter.Apply("MAIN"), (std::vector<int>{0, 1}));
    EXPECT_EQ(filter.Apply("main.l"), (std::vector<int>{1}));
    EXPECT_EQ(filter.Apply("in.LO"), (std::vector<int>{1}));
    EXPECT_EQ(filter.Apply("\xc3\xa9"), (std::vector<int>{2}));
    EXPECT_EQ(filter.Apply("caf"), (std::vector<int>{2, 3}));
    EXPECT_EQ(filter.Apply(""), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
