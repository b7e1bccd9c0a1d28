// The registry of classes that can be created by name.
#include "platform/CmdTarget.h"

namespace {
const CRuntimeClass* g_pFirstClass = nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* pClass)
{
    pClass->m_pNext = g_pFirstClass;
    g_pFirstClass = pClass;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name)
{
    for (const CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNext)
        if (name == p->m_lpszClassName)
            return p;
    return nullptr;
}
