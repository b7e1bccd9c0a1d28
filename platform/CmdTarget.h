// Base of every object that takes part in command routing, with creation by class name.
#pragma once

#include <string_view>

class CCmdTarget;

// A class that can be created by its name at run time.
struct CRuntimeClass {
    const char* m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pNext;  // the registry is a list threaded through the classes

    CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(std::string_view name);
    // Adds a class to the registry; called by the static registrar of each class.
    static void Register(CRuntimeClass* pClass);
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // The run-time class of a dynamically creatable class, null for others.
    virtual const CRuntimeClass* GetRuntimeClass() const { return nullptr; }
};

// Makes a class creatable by name. The class must be default-constructible.
#define KX_DECLARE_DYNCREATE(className)                                   \
public:                                                                   \
    static CRuntimeClass class##className;                                \
    static CCmdTarget* CreateObject();                                    \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##className; }

#define KX_IMPLEMENT_DYNCREATE(className)                                 \
    CRuntimeClass className::class##className = {#className, &className::CreateObject, nullptr}; \
    CCmdTarget* className::CreateObject() { return new className; }       \
    namespace {                                                           \
    const bool kRegistered##className =                                   \
        (CRuntimeClass::Register(&className::class##className), true);    \
    }
