// The Page Setup dialog's call and its replaceable runner.
#include "platform/PageSetup.h"

#include "platform/MessageBox.h"

#include <utility>

namespace {
PageSetupRunner& Runner()
{
    static PageSetupRunner runner;
    return runner;
}
}  // namespace

int CPageSetupDialog::DoModal()
{
    return Runner() ? Runner()(*this) : IDCANCEL;
}

PageSetupRunner AfxSetPageSetupRunner(PageSetupRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}
