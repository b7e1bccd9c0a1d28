// The Rename Label dialog: the new name of the label at the caret, starting as the old one. The
// caller's check decides whether a name may be taken; a name it refuses is reported with its
// message and the dialog stays open, so the user can correct it.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>

class CRenameLabelDlg : public CDialog {
public:
    // Why a name may not be taken, or empty when it may.
    using NameCheck = std::function<std::string(const std::string& strName)>;

    CRenameLabelDlg(std::string strOldName, NameCheck check);

    bool OnInitDialog() override;
    void OnOK() override;

    std::string m_strOldName;
    // After IDOK the name chosen, without blanks around it.
    std::string m_strNewName;

private:
    NameCheck m_check;
};
