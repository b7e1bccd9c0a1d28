// The route of a command from one object on: the object asks its own handlers, then hands the
// command to the next object it was given when it was made.
#pragma once

#include "platform/CmdTarget.h"

class CCmdRoute {
public:
    // Runs the command (pCmdUI null) or its update handler at the first target from here on
    // that has one; false when none has.
    virtual bool RouteCmdMsg(unsigned nID, CCmdUI* pCmdUI) = 0;

protected:
    ~CCmdRoute() = default;
};
