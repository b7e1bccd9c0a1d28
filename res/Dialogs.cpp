// The Find and Replace dialog templates.
#include "res/Dialogs.h"

#include "res/Resource.h"

namespace {

using K = DialogControlKind;

const DialogControl kFindControls[] = {
    {-1, K::Static, "Fi&nd what:", 4, 8, 42, 8, 0},
    {8605, K::Edit, nullptr, 47, 7, 128, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {8603, K::CheckBox, "Match &whole word only", 4, 26, 100, 12, DS_GROUP | DS_TABSTOP},
    {8604, K::CheckBox, "Match &case", 4, 42, 64, 12, DS_TABSTOP},
    {-1, K::GroupBox, "Direction", 107, 26, 68, 28, DS_GROUP},
    {8611, K::RadioButton, "&Up", 111, 38, 25, 12, DS_GROUP},
    {8612, K::RadioButton, "&Down", 138, 38, 35, 12, 0},
    {1, K::DefPushButton, "&Find Next", 182, 5, 50, 14, DS_GROUP | DS_TABSTOP},
    {2, K::PushButton, "Cancel", 182, 23, 50, 14, DS_TABSTOP},
};

const DialogControl kReplaceControls[] = {
    {-1, K::Static, "Fi&nd what:", 4, 9, 48, 8, 0},
    {8605, K::Edit, nullptr, 54, 7, 114, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {-1, K::Static, "Re&place with:", 4, 26, 48, 8, 0},
    {8609, K::Edit, nullptr, 54, 24, 114, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {8603, K::CheckBox, "Match &whole word only", 5, 46, 91, 12, DS_GROUP | DS_TABSTOP},
    {8604, K::CheckBox, "Match &case", 5, 62, 59, 12, DS_TABSTOP},
    {-1, K::GroupBox, "Replace in", 97, 43, 71, 37, DS_GROUP},
    {8613, K::RadioButton, "&Selection", 102, 54, 59, 10, DS_GROUP},
    {8614, K::RadioButton, "Wh&ole file", 102, 66, 58, 10, 0},
    {8610, K::DefPushButton, "&Find Next", 174, 4, 50, 14, DS_GROUP | DS_TABSTOP},
    {8607, K::PushButton, "&Replace", 174, 21, 50, 14, DS_TABSTOP},
    {8608, K::PushButton, "Replace &All", 174, 38, 50, 14, DS_TABSTOP},
    {2, K::PushButton, "Cancel", 174, 55, 50, 14, DS_TABSTOP},
};

const DialogTemplate kTemplates[] = {
    {IDD_FIND_DIALOG, "Find", "MS Shell Dlg", 8, 30, 73, 236, 62, kFindControls},
    {IDD_REPLACE_DIALOG, "Replace", "MS Shell Dlg", 8, 36, 44, 230, 88, kReplaceControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(unsigned nID)
{
    for (const DialogTemplate& t : kTemplates)
        if (t.nID == nID)
            return &t;
    return nullptr;
}
