// Names of the keys of the accelerator tables, and the first key of a command.
#include "res/AccelText.h"

#include "res/Resource.h"

namespace {

// Turns accelerator entries into the text a user reads. CommandKeyText walks the tables,
// AccelKeyText puts an entry's modifiers before the name KeyNameOf gives its key, and a key
// without a name comes back as an empty text, which sends the search on to the next entry.
// kKeyNames is scanned only for keys that the letter, digit, function and keypad ranges leave
// over.
struct KeyName {
    unsigned vk;
    const char* pszName;
};

constexpr KeyName kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},         {VK_RETURN, "Enter"},      {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDown"},    {VK_END, "End"},         {VK_HOME, "Home"},         {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"},     {VK_DOWN, "Down"},         {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},     {VK_ADD, "Num++"},       {VK_SUBTRACT, "Num+-"},    {VK_OEM_PLUS, "="},
    {VK_OEM_MINUS, "-"},    {VK_OEM_2, "/"},
};

std::string KeyNameOf(unsigned vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return std::string(1, char(vk));
    // The codes from VK_F1 to VK_F12 are consecutive, so VK_F3 gives 0x72 - 0x70 + 1 = 3 and the
    // name "F3".
    if (vk >= VK_F1 && vk <= VK_F12)
        return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return "Num+" + std::to_string(vk - VK_NUMPAD0);
    for (const KeyName& name : kKeyNames)
        if (name.vk == vk)
            return name.pszName;
    return std::string();
}

}  // namespace

std::string AccelKeyText(const AccelEntry& entry)
{
    unsigned fModifiers = entry.fModifiers;
    std::string strKey = KeyNameOf(entry.vk);
    if (entry.vk == VK_OEM_PLUS && (fModifiers & FSHIFT)) {
        strKey = "+";
        // The plus sign already stands for the held Shift; with the bit left in, the text would
        // read "Ctrl+Shift++".
        fModifiers &= ~FSHIFT;
    }
    if (strKey.empty())
        return std::string();
    std::string strText;
    if (fModifiers & FCONTROL)
        strText += "Ctrl+";
    if (fModifiers & FALT)
        strText += "Alt+";
    if (fModifiers & FSHIFT)
        strText += "Shift+";
    return strText + strKey;
}

std::string CommandKeyText(unsigned nCmd)
{
    for (unsigned nTable : {IDR_EDITOR_KEYS, IDR_MAINFRAME, IDR_TOOLS_KEYS, IDR_ZOOM_KEYS}) {
        const AccelTable* pTable = FindAccelTable(nTable);
        if (!pTable)
            continue;
        for (const AccelEntry& entry : pTable->entries)
            if (entry.nCmd == nCmd) {
                std::string strText = AccelKeyText(entry);
                // VK_SPACE has no name, so CMD_COMPLETE_WORD (Ctrl+Space) passes through all four
                // tables and ends empty.
                if (!strText.empty())
                    return strText;
            }
    }
    return std::string();
}
