// String table: the texts code loads by number, and the behaviour of a lookup that finds nothing.
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected entry: a string number and its exact text. The number also serves as the trace that
// names the failing entry in the loops below.
struct StringCase {
    unsigned nID;
    const char* text;
};

// Texts that code formats, shows or measures; any change in them is visible.
const StringCase kStringCases[] = {
    {128, "Kestrix Editor"},
    {129, "\nSource\nSource\nKXAsm Files (*.kas)\n.kas\nKXAsm.Document\nKXAsm Document"},
    {8606, "Cannot find string\"%s\""},
    {8615, "&Undo %s\tCtrl+Z"},
    {8616, "&Redo %s\tCtrl+Y"},
    {8617, "&Undo\tCtrl+Z"},
    {8618, "&Redo\tCtrl+Y"},
    {8640, "Cannot insert \"%s\" (%s): an 8-bit document holds characters up to U+00FF"},
    {8642, "R&eopen as 8-bit"},
    {8643, "R&eopen as UTF-8"},
    {32800, "Set default font"},
    {37126, "Find the previous occurrence of the specified text\nFind Previous"},
    {37900, "========="},
    {37901, "Read"},
    // Wide enough for "UNIX / UTF-8".
    {37902, "==========="},
    {37903, "============"},
    {57344, "Kestrix Editor"},
    {57345, "Ready"},
    {57600, "Create a new document\nNew"},
    {57602, "Close the active document\nClose"},
    {57608, "OLE initialization failed"},
    {57632, "Erase the selection\nErase"},
    {57633, "Erase everything\nErase All"},
    {57650, "Arrange windows so they overlap\nCascade Windows"},
    {57653, "Split the active window into panes\nSplit"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57680, "Switch to the next window pane\nNext Pane"},
    {57681, "Switch back to the previous window pane\nPrevious Pane"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "OVR"},
    {59141, "REC"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
};

TEST(StringTable, TextsByNumber) {
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(ResString(c.nID), c.text);
        // The output starts with other text, so a load that reports success without writing
        // anything fails the comparison.
        std::string out = "previous";
        EXPECT_TRUE(LoadResString(c.nID, out));
        EXPECT_EQ(out, c.text);
    }
}

// The action descriptions follow the action codes 0..10; their numbers do not:
// Delete (code 9) sits at 8623 between Cut and Typing.
TEST(StringTable, ActionDescriptionsInCodeOrder) {
    // The position in the array is the action code. Adding the code to 8619 works only up to code
    // 3: code 4, Typing, is 8624 and not 8623, which belongs to code 9.
    const StringCase kByCode[] = {
        {8619, "Unknown"}, {8620, "Paste"},  {8621, "Delete Selection"}, {8622, "Cut"},
        {8624, "Typing"},  {8625, "Backspace"}, {8626, "Indent"},      {8627, "Drag And Drop"},
        {8628, "Replace"}, {8623, "Delete"}, {8629, "Auto Indent"},
    };
    for (const StringCase& c : kByCode) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(ResString(c.nID), c.text);
    }
}

TEST(StringTable, RecentFileEntriesShareOnePrompt) {
    // Both ends are included, which makes sixteen entries; the first, 57616, is also the command
    // of the grayed Recent File item in the menus.
    for (unsigned n = 57616; n <= 57631; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ResString(n), "Open this document");
    }
    // The numbers on either side show where the shared prompt stops: 57615 has no string and 57632
    // has its own.
    EXPECT_EQ(ResString(57615), "");
    EXPECT_EQ(ResString(57632), "Erase the selection\nErase");
}

TEST(StringTable, BothTileCommandsShareOneText) {
    EXPECT_EQ(ResString(57651), "Arrange windows as non-overlapping tiles\nTile Windows");
    // The line above has already compared 57651 with a literal, so this equality cannot pass
    // merely because both lookups came back empty.
    EXPECT_EQ(ResString(57652), ResString(57651));
}

// Numbers next to real strings, and commands that have no prompt.
TEST(StringTable, MissingNumbersLeaveTheOutputAlone) {
    const unsigned kMissing[] = {0, 1, 127, 130, 8605, 8607, 8614, 8630, 32795, 32797, 37000,
                                 37002, 37125, 37127, 37223, 37307, 37905, 57343, 57346, 57610,
                                 57654, 59142, 59394, 22901, 0xFFFFFFFFu};
    for (unsigned nID : kMissing) {
        SCOPED_TRACE(nID);
        std::string out = "unchanged";
        EXPECT_FALSE(LoadResString(nID, out));
        EXPECT_EQ(out, "unchanged");
        EXPECT_TRUE(ResString(nID).empty());
    }
}

TEST(StringTable, LoadReplacesWholeOutput) {
    // The start text is longer than the result, so overwriting only its first four characters
    // would leave "Readch longer text" and so on.
    std::string out = "a much longer text than the string that replaces it";
    ASSERT_TRUE(LoadResString(37901, out));
    EXPECT_EQ(out, "Read");
}

// Every string that has a tooltip has exactly one: prompt, newline, tooltip,
// neither part empty.
TEST(StringTable, PromptsHaveOneNonEmptyTooltip) {
    // Scanning the whole 16-bit range covers new strings without a change here. A number without a
    // string gives an empty text, has no newline and is skipped.
    for (unsigned nID = 0; nID < 65536; ++nID) {
        std::string_view s = ResString(nID);
        // String 129 is a list of seven fields separated by six newlines, the first field empty,
        // so the prompt rule does not apply to it.
        if (nID == 129 || s.find('\n') == std::string_view::npos)
            continue;
        SCOPED_TRACE(nID);
        std::size_t nl = s.find('\n');
        // The first and last newline coincide only if there is exactly one. For "Create a new
        // document\nNew" it is at 21 and the size is 25, so both parts have text; a closing
        // newline would make nl + 1 equal the size and fail.
        EXPECT_EQ(nl, s.rfind('\n'));
        EXPECT_GT(nl, 0u);
        EXPECT_LT(nl + 1, s.size());
    }
}

// Each "%s" takes the next argument; an argument that holds "%s" is not formatted again, and
// missing arguments leave the rest of the format as it is.
TEST(StringTable, FormatFillsTheArgumentsInOrder) {
    EXPECT_EQ(FormatResString(8615, {"Typing"}), "&Undo Typing\tCtrl+Z");
    EXPECT_EQ(FormatResString(8615, {""}), "&Undo \tCtrl+Z");
    EXPECT_EQ(FormatResString(8640, {"%s", "U+2192"}),
              "Cannot insert \"%s\" (U+2192): an 8-bit document holds characters up to U+00FF");
    EXPECT_EQ(FormatResString(8640, {"x"}), "Cannot insert \"x\" (%s): an 8-bit document holds characters up to U+00FF");
    EXPECT_EQ(FormatResString(1, {"x"}), "");
}

}  // namespace
