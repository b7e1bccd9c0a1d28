// A view that logs every notification a buffer sends it as one short line, and moves a set of
// positions with each change context the way a real view moves its caret and selection.
#pragma once

#include "editor/buffer/ChangeContext.h"
#include "platform/Geometry.h"
#include "platform/View.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Bytes a log line cannot show are written as escapes: CR as \r, LF as \n, NUL as \0.
inline std::string EscapeBytes(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

inline std::string FormatPoint(const CPoint& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// "insert(2,0)-(3,2)", "delete(3,1)-(2,4)" or "0" for no context. Positions are (character, line).
inline std::string FormatContext(const CChangeContext* pContext)
{
    if (pContext == nullptr)
        return "0";
    if (auto* pInsert = dynamic_cast<const CInsertChange*>(pContext))
        return "insert" + FormatPoint(pInsert->start) + "-" + FormatPoint(pInsert->end);
    if (auto* pDelete = dynamic_cast<const CDeleteChange*>(pContext))
        return "delete" + FormatPoint(pDelete->start) + "-" + FormatPoint(pDelete->end);
    return "other";
}

inline std::string FormatHints(unsigned nHints)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%04x", nHints);
    return sz;
}

class CRecordingView : public CView {
public:
    // The name appears as src= in the logs of every recording view when this view is the source.
    explicit CRecordingView(std::string strName = "view", std::vector<std::string>* pSharedLog = nullptr)
        : m_strName(std::move(strName)), m_pLog(pSharedLog ? pSharedLog : &m_log)
    {
    }

    void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override
    {
        std::string line = "changed";
        if (m_pLog != &m_log)
            line += " to=" + m_strName;
        line += " src=" + NameOf(pSource) + " hints=" + FormatHints(nHints) + " line=" + std::to_string(nLine) +
                " ctx=" + FormatContext(pContext);
        m_pLog->push_back(std::move(line));
        if (pContext != nullptr)
            for (CPoint& p : m_positions)
                pContext->AdjustPosition(p);
        if (m_onChanged)
            m_onChanged(pSource, pContext, nHints, nLine);
    }

    void OnAfterEdit(int nAction, std::string_view text) override
    {
        std::string line = "afteredit";
        if (m_pLog != &m_log)
            line += " to=" + m_strName;
        line += " action=" + std::to_string(nAction) + " text=" + EscapeBytes(text);
        m_pLog->push_back(std::move(line));
        if (m_onAfterEdit)
            m_onAfterEdit(nAction, text);
    }

    // The log so far, and clears it.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(*m_pLog);
        return log;
    }
    const std::vector<std::string>& Log() const { return *m_pLog; }

    std::string m_strName;
    std::vector<CPoint> m_positions;  // moved by every change context, like a view's caret
    std::function<void(CView*, CChangeContext*, unsigned, int)> m_onChanged;
    std::function<void(int, std::string_view)> m_onAfterEdit;

private:
    static std::string NameOf(CView* pView)
    {
        if (pView == nullptr)
            return "0";
        if (auto* pRecording = dynamic_cast<CRecordingView*>(pView))
            return pRecording->m_strName;
        return "?";
    }

    std::vector<std::string> m_log;
    std::vector<std::string>* m_pLog;
};
