// The zoom of the text of every view: its steps and limits, the setting that keeps it, the
// zoomed font, and the View menu's commands, keys and Ctrl+wheel that change it.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Font.h"

#include <QObject>

class CMainFrame;
class CVantorTextView;

inline constexpr const char* kZoomSection = "View";
inline constexpr const char* kZoomEntry = "Zoom";
// Percentages of the font's size.
inline constexpr int kZoomMin = 50;
inline constexpr int kZoomMax = 400;
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomNormal = 100;

// The zoom of the settings; a value outside the limits is the normal size.
int StoredZoomPercent();
// The next step up or down from nPercent, held at the limits; a value between steps goes to the
// step beside it.
int ZoomedIn(int nPercent);
int ZoomedOut(int nPercent);
// The description at nPercent of its size: height and width scaled and rounded, never to 0 when
// they were not 0 (a height of 0, the default size, stays the default size).
LOGFONT ZoomedFont(const LOGFONT& lf, int nPercent);
// Sets the view's font so that the caret's line stays where it was on the screen (its top within
// half a row of its old place) when the caret was in view; else the top line stays.
void SetViewFontKeepingCaretLine(CVantorTextView& view, const LOGFONT& lf);

// The main window's zoom commands. Watches the program's keys and wheel turns for the zoom keys
// of IDR_ZOOM_KEYS and Ctrl with the wheel over a view, in the main window only.
class CZoom : public QObject, public CCmdTarget {
public:
    explicit CZoom(CMainFrame* pFrame);
    ~CZoom() override;

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    int Percent() const { return m_nPercent; }
    // Stores the zoom and gives every view of the main window its document's font at it.
    void SetPercent(int nPercent);
    // Gives every view its document's font at the zoom now (after the font setting changed).
    void ApplyToAllViews();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnZoom(unsigned nID);

    CMainFrame* m_pFrame;
    int m_nPercent;
    // Eighths of a degree turned with Ctrl held that made no step yet (a touchpad's small turns).
    int m_nWheelRemainder = 0;

    static const CommandEntry<CZoom> kCommandMap[];
};
