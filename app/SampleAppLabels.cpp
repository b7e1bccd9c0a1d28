// The include tree of a document as the label tooltips walk it: the labels and lines of a file
// that is open come from its document, so that its unsaved changes count.
#include "app/FileName.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "z80/IncludedLabels.h"

CLabelIndex* CSampleApp::OpenLabelIndexOf(const std::string& strPath)
{
    const std::string strAbsolute = AbsoluteFileName(strPath);
    for (const std::unique_ptr<CSampleDoc>& pDoc : GetDocuments())
        if (pDoc->GetPathName() == strAbsolute)
            return pDoc->GetLabelIndex();
    return nullptr;
}

std::unique_ptr<CIncludedLabels> CSampleDoc::MakeIncludedLabels()
{
    CDocumentHost* pHost = GetHost();
    return std::make_unique<CIncludedLabels>(
        [pHost](const std::string& strPath) { return pHost ? pHost->OpenLabelIndexOf(strPath) : nullptr; },
        DialectSettingOf);
}
