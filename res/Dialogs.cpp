// The dialog templates: Find, Replace, Go to Line, Go to Label and Rename Label.
#include "res/Dialogs.h"

#include "res/Resource.h"

namespace {

using K = DialogControlKind;

// Describes five dialogs as constant arrays of controls and hands out a template by its number.
// kTemplates joins each array to its caption, font and frame. Row order is tab order and also sets
// the groups: a DS_GROUP row opens a group that runs to the next such row, so Up and Down belong
// together and the flag on Find Next ends their group. A label stands right before its field,
// because its mnemonic moves the focus to the control that follows.
const DialogControl kFindControls[] = {
    {-1, K::Static, "Fi&nd what:", 4, 8, 42, 8, 0},
    {8605, K::Edit, nullptr, 47, 7, 128, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {8603, K::CheckBox, "Match &whole word only", 4, 26, 100, 12, DS_GROUP | DS_TABSTOP},
    {8604, K::CheckBox, "Match &case", 4, 42, 64, 12, DS_TABSTOP},
    {8660, K::CheckBox, "Regular e&xpression", 4, 58, 100, 12, DS_TABSTOP},
    {-1, K::GroupBox, "Direction", 107, 26, 68, 28, DS_GROUP},
    {8611, K::RadioButton, "&Up", 111, 38, 25, 12, DS_GROUP},
    {8612, K::RadioButton, "&Down", 138, 38, 35, 12, 0},
    {1, K::DefPushButton, "&Find Next", 182, 5, 50, 14, DS_GROUP | DS_TABSTOP},
    {2, K::PushButton, "Cancel", 182, 23, 50, 14, DS_TABSTOP},
};

// The search fields keep their numbers from the Find dialog (8605, 8603, 8604, 8660), but Find
// Next is 8610 here and 1 there, so code that serves both dialogs has to tell the two buttons
// apart.
const DialogControl kReplaceControls[] = {
    {-1, K::Static, "Fi&nd what:", 4, 9, 48, 8, 0},
    {8605, K::Edit, nullptr, 54, 7, 114, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {-1, K::Static, "Re&place with:", 4, 26, 48, 8, 0},
    {8609, K::Edit, nullptr, 54, 24, 114, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {8603, K::CheckBox, "Match &whole word only", 5, 46, 91, 12, DS_GROUP | DS_TABSTOP},
    {8604, K::CheckBox, "Match &case", 5, 62, 59, 12, DS_TABSTOP},
    {8660, K::CheckBox, "Regular e&xpression", 5, 78, 91, 12, DS_TABSTOP},
    {-1, K::GroupBox, "Replace in", 97, 43, 71, 37, DS_GROUP},
    {8613, K::RadioButton, "&Selection", 102, 54, 59, 10, DS_GROUP},
    {8614, K::RadioButton, "Wh&ole file", 102, 66, 58, 10, 0},
    {8610, K::DefPushButton, "&Find Next", 174, 4, 50, 14, DS_GROUP | DS_TABSTOP},
    {8607, K::PushButton, "&Replace", 174, 21, 50, 14, DS_TABSTOP},
    {8608, K::PushButton, "Replace &All", 174, 38, 50, 14, DS_TABSTOP},
    {2, K::PushButton, "Cancel", 174, 55, 50, 14, DS_TABSTOP},
};

// The prompt's text is set when the dialog opens, with the range of line numbers.
const DialogControl kGotoLineControls[] = {
    {8652, K::Static, "&Line number:", 7, 9, 110, 8, 0},
    {8653, K::Edit, nullptr, 7, 20, 110, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {1, K::DefPushButton, "OK", 124, 7, 50, 14, DS_GROUP | DS_TABSTOP},
    {2, K::PushButton, "Cancel", 124, 24, 50, 14, DS_TABSTOP},
};

// The filter's edit and the list share a right edge, 38 + 182 = 7 + 213 = 220, six units before
// the buttons at 226. Widening them means moving the buttons and widening the template too.
const DialogControl kGotoLabelControls[] = {
    {-1, K::Static, "&Filter:", 7, 9, 28, 8, 0},
    {8654, K::Edit, nullptr, 38, 7, 182, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {-1, K::Static, "&Labels:", 7, 25, 60, 8, 0},
    {8655, K::ListBox, nullptr, 7, 35, 213, 134, DS_BORDER | DS_GROUP | DS_TABSTOP},
    {1, K::DefPushButton, "OK", 226, 7, 50, 14, DS_GROUP | DS_TABSTOP},
    {2, K::PushButton, "Cancel", 226, 24, 50, 14, DS_TABSTOP},
};

// The rename's prompt names the label when the dialog opens.
const DialogControl kRenameLabelControls[] = {
    {37314, K::Static, "&New name:", 7, 9, 150, 8, 0},
    {37315, K::Edit, nullptr, 7, 20, 150, 12, DS_BORDER | DS_AUTOHSCROLL | DS_GROUP | DS_TABSTOP},
    {1, K::DefPushButton, "OK", 164, 7, 50, 14, DS_GROUP | DS_TABSTOP},
    {2, K::PushButton, "Cancel", 164, 24, 50, 14, DS_TABSTOP},
};

// Frame sizes are written by hand and have to cover the controls: in Go to Label the buttons end
// at 226 + 50 = 276 of 283 units, the list at 35 + 134 = 169 of 176. Dialog units scale with the
// font, so another font or point size resizes the whole dialog.
const DialogTemplate kTemplates[] = {
    {IDD_FIND_DIALOG, "Find", "MS Shell Dlg", 8, 30, 73, 236, 74, kFindControls},
    {IDD_REPLACE_DIALOG, "Replace", "MS Shell Dlg", 8, 36, 44, 230, 94, kReplaceControls},
    {IDD_GOTO_LINE, "Go to Line", "MS Shell Dlg", 8, 40, 60, 181, 46, kGotoLineControls},
    {IDD_GOTO_LABEL, "Go to Label", "MS Shell Dlg", 8, 30, 40, 283, 176, kGotoLabelControls},
    {IDD_RENAME_LABEL, "Rename Label", "MS Shell Dlg", 8, 40, 60, 221, 46, kRenameLabelControls},
};

}  // namespace

// IDD_FIND and IDD_FIND_DIALOG are both 8601, so either gets the first row. The result points into
// kTemplates and is not to be freed.
const DialogTemplate* FindDialogTemplate(unsigned nID)
{
    for (const DialogTemplate& t : kTemplates)
        if (t.nID == nID)
            return &t;
    return nullptr;
}
