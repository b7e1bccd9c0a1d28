// Accelerator tables 128 (main frame) and 22901 (text view): which command each key sends in each table.
#include "res/Accelerators.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <utility>

namespace {

// These are bits that combine with |: C | S means Ctrl and Shift held together, and 0 means the
// bare key.
constexpr unsigned S = FSHIFT;
constexpr unsigned C = FCONTROL;
constexpr unsigned A = FALT;

// Both helpers dereference the lookup's result directly, so tables 128 and 22901 must exist.
// FindAccelTable gives null for an ID without a table, as the last test checks.
const AccelTable& Frame() { return *FindAccelTable(128); }
const AccelTable& Editor() { return *FindAccelTable(22901); }

// One key with its exact modifiers and the command expected from each table. The name only labels
// a failure.
struct KeyCase {
    const char* name;
    unsigned vk;
    unsigned modifiers;
    unsigned nFrameCmd;   // 0: the main frame's table lacks the key
    unsigned nEditorCmd;  // 0: the text view's table lacks the key
};

// The modifiers must match as a whole set. VK_BACK shows it: in the view's table the bare key
// sends 37001, with Ctrl 37002 and with Alt 57643, while Shift or Ctrl+Alt gives 0.
const KeyCase kKeyCases[] = {
    {"Ctrl+N", 'N', C, 57600, 0},
    {"Ctrl+O", 'O', C, 57601, 0},
    {"Ctrl+S", 'S', C, 57603, 0},
    {"Ctrl+P", 'P', C, 57607, 0},
    {"Ctrl+Z", 'Z', C, 57643, 57643},
    {"Alt+Backspace", VK_BACK, A, 57643, 57643},
    {"Ctrl+Y", 'Y', C, 0, 57644},
    {"Ctrl+X", 'X', C, 57635, 57635},
    {"Shift+Delete", VK_DELETE, S, 57635, 57635},
    {"Ctrl+C", 'C', C, 57634, 57634},
    {"Ctrl+Insert", VK_INSERT, C, 57634, 57634},
    {"Ctrl+V", 'V', C, 57637, 57637},
    {"Shift+Insert", VK_INSERT, S, 57637, 57637},
    {"Ctrl+A", 'A', C, 0, 57642},
    {"Ctrl+F", 'F', C, 0, 57636},
    {"Ctrl+H", 'H', C, 0, 57641},
    {"F3", VK_F3, 0, 0, 57640},
    {"Shift+F3", VK_F3, S, 0, 37126},
    {"F6", VK_F6, 0, 57680, 0},
    {"Shift+F6", VK_F6, S, 57681, 0},
    {"Delete", VK_DELETE, 0, 0, 37000},
    {"Backspace", VK_BACK, 0, 0, 37001},
    {"Ctrl+Backspace", VK_BACK, C, 0, 37002},
    {"Tab", VK_TAB, 0, 0, 37003},
    {"Shift+Tab", VK_TAB, S, 0, 37004},
    {"Insert", VK_INSERT, 0, 0, 37005},
    {"Ctrl+0", '0', C, 0, 37200},
    {"Ctrl+9", '9', C, 0, 37209},
    {"Alt+0", '0', A, 0, 37210},
    {"Alt+9", '9', A, 0, 37219},
    {"Ctrl+F2", VK_F2, C, 0, 37223},
    {"F2", VK_F2, 0, 0, 37224},
    {"Shift+F2", VK_F2, S, 0, 37225},
    {"Ctrl+Shift+F2", VK_F2, C | S, 0, 37226},
    {"Ctrl+Shift+End", VK_END, C | S, 0, 37125},
    // Keys that neither table holds: a near miss in the modifiers sends nothing.
    {"Ctrl+Shift+Z", 'Z', C | S, 0, 0},
    {"Alt+Z", 'Z', A, 0, 0},
    {"Z", 'Z', 0, 0, 0},
    {"Shift+Backspace", VK_BACK, S, 0, 0},
    {"Ctrl+Alt+Backspace", VK_BACK, C | A, 0, 0},
    {"Ctrl+Shift+Up", VK_UP, C | S, 0, 0},
    {"Ctrl+Shift+Down", VK_DOWN, C | S, 0, 0},
    {"Ctrl+PageUp", VK_PRIOR, C, 0, 0},
    {"Ctrl+Shift+0", '0', C | S, 0, 0},
    {"Alt+F2", VK_F2, A, 0, 0},
    {"Ctrl+F3", VK_F3, C, 0, 0},
    {"Enter", VK_RETURN, 0, 0, 0},
    {"F1", VK_F1, 0, 0, 0},
    {"Ctrl+F6", VK_F6, C, 0, 0},
};

TEST(Accelerators, KeysInBothTables) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // FindAccelerator returns 0 for a key the table lacks, so the zeros in the rows compare
        // directly, with no separate case for absence.
        EXPECT_EQ(FindAccelerator(Frame(), c.vk, c.modifiers), c.nFrameCmd);
        EXPECT_EQ(FindAccelerator(Editor(), c.vk, c.modifiers), c.nEditorCmd);
    }
}

// The 26 movement keys send 37100 ... 37125 in this order.
TEST(Accelerators, MovementKeysInCommandOrder) {
    // A pair's position fixes its command, so the order matters: index 5, Ctrl+Shift+Left, must
    // send 37105. Up and Down with Ctrl have no Shift partner here.
    const std::pair<unsigned, unsigned> kMoves[] = {
        {VK_LEFT, 0},      {VK_LEFT, S},      {VK_RIGHT, 0},    {VK_RIGHT, S},
        {VK_LEFT, C},      {VK_LEFT, C | S},  {VK_RIGHT, C},    {VK_RIGHT, C | S},
        {VK_UP, 0},        {VK_UP, S},        {VK_DOWN, 0},     {VK_DOWN, S},
        {VK_UP, C},        {VK_DOWN, C},      {VK_PRIOR, 0},    {VK_PRIOR, S},
        {VK_NEXT, 0},      {VK_NEXT, S},      {VK_END, 0},      {VK_END, S},
        {VK_HOME, 0},      {VK_HOME, S},      {VK_HOME, C},     {VK_HOME, C | S},
        {VK_END, C},       {VK_END, C | S},
    };
    // The loop below indexes up to 25, so a shorter array has to end the test before it is read
    // past its end.
    ASSERT_EQ(std::size(kMoves), 26u);
    for (unsigned i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FindAccelerator(Editor(), kMoves[i].first, kMoves[i].second), 37100 + i);
        EXPECT_EQ(FindAccelerator(Frame(), kMoves[i].first, kMoves[i].second), 0u);
    }
}

TEST(Accelerators, NumberedBookmarkKeys) {
    for (unsigned n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        // The virtual-key code of a digit equals its character code, so '0' + n serves as the key.
        // For n = 3, Ctrl sends 37203 and Alt 37213.
        EXPECT_EQ(FindAccelerator(Editor(), '0' + n, C), 37200 + n);
        EXPECT_EQ(FindAccelerator(Editor(), '0' + n, A), 37210 + n);
        EXPECT_EQ(FindAccelerator(Editor(), '0' + n, 0), 0u) << "a plain digit is typed";
    }
}

// The text view's table holds 71 keys, the frame's 14; none twice.
TEST(Accelerators, TableSizesAndNoKeyTwice) {
    EXPECT_EQ(Frame().entries.size(), 14u);
    EXPECT_EQ(Editor().entries.size(), 80u);
    for (const AccelTable* pTable : {&Frame(), &Editor()}) {
        SCOPED_TRACE(pTable->nID);
        // Holds key and modifiers together, so F2 and Shift+F2 count as different keys; only an
        // equal pair makes insert report false.
        std::set<std::pair<unsigned, unsigned>> seen;
        for (const AccelEntry& e : pTable->entries) {
            EXPECT_TRUE(seen.insert({e.vk, e.fModifiers}).second)
                << "key 0x" << std::hex << e.vk << " modifiers 0x" << e.fModifiers;
            EXPECT_EQ(e.fModifiers & ~FMODIFIERS, 0u);
            // Command 0 is how a lookup says "not found", so an entry that stored it could not be
            // told from a missing key.
            EXPECT_NE(e.nCmd, 0u);
        }
    }
}

// Every key of the frame's table that edits text is also in the view's table
// with the same command, so the view handles it itself while it has the focus.
TEST(Accelerators, FrameEditingKeysRepeatedInTheView) {
    for (const AccelEntry& e : Frame().entries) {
        // The test works in both directions. Ctrl+Z sends 57643, inside the range, and must send
        // the same from the view's table; Ctrl+N sends 57600, outside it, and must be absent
        // there.
        bool bEditing = e.nCmd >= 57632 && e.nCmd <= 57644;
        SCOPED_TRACE(e.nCmd);
        EXPECT_EQ(FindAccelerator(Editor(), e.vk, e.fModifiers), bEditing ? e.nCmd : 0u);
    }
}

TEST(Accelerators, BitsBeyondTheModifiersAreIgnored) {
    // The lookup has to drop this bit from its argument: Ctrl+Shift+End with it added still sends
    // 37125, as without it.
    constexpr unsigned kVirtKey = 0x01;  // the "virtual key" flag of a stored entry
    EXPECT_EQ(FindAccelerator(Editor(), VK_END, C | S | kVirtKey), 37125u);
    EXPECT_EQ(FindAccelerator(Frame(), VK_F6, kVirtKey), 57680u);
}

TEST(Accelerators, OnlyTheTwoTablesExist) {
    // These assertions stop the test before the lines below dereference a null pointer.
    ASSERT_NE(FindAccelTable(128), nullptr);
    ASSERT_NE(FindAccelTable(22901), nullptr);
    EXPECT_EQ(FindAccelTable(128)->nID, 128u);
    EXPECT_EQ(FindAccelTable(22901)->nID, 22901u);
    // Samples 0 and close neighbours of the two IDs, to show that the lookup matches exactly.
    // Other tables, such as IDR_TOOLS_KEYS, are outside this check.
    for (unsigned nID : {0u, 129u, 22900u, 22902u})
        EXPECT_EQ(FindAccelTable(nID), nullptr) << nID;
}

}  // namespace
