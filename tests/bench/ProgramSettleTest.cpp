// The settle watch of the program rows: it must not stop before the paint an input causes, nor
// before the work that comes after that paint (the idle update and its repaints), and must not
// take a paint from before the input for the input's.
#include "bench/compare/ProgramSettle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using kxtable::CSettleWatch;
using namespace std::chrono_literals;

// A widget that counts its paints and runs a hook after each.
class CCountingWidget : public QWidget {
public:
    int m_nPaints = 0;
    std::function<void()> m_afterPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_nPaints;
        if (m_afterPaint)
            m_afterPaint();
    }
};

class ProgramSettle : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.resize(200, 100);
        m_view.show();
        m_status.resize(100, 20);
        m_status.show();
        Drain();
    }
    static void Drain()
    {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }

    CCountingWidget m_view;
    CCountingWidget m_status;
};

TEST_F(ProgramSettle, WaitsForTheDeferredPaintAndTheIdleWorkAfterIt)
{
    // The input's repaint comes two timer rounds later; after it an idle pass (a timer of 0 ms)
    // repaints another widget, as the main frame's update pass repaints its status panes.
    bool bIdleRan = false;
    CSettleWatch::Clock::time_point tIdle;
    m_view.m_afterPaint = [&] {
        QTimer::singleShot(0, &m_status, [&] {
            bIdleRan = true;
            tIdle = CSettleWatch::Clock::now();
            m_status.update();
        });
    };
    CSettleWatch watch;
    watch.Watch(&m_view);
    watch.BeginInput();
    const int nStatusPaints = m_status.m_nPaints;
    const int nViewPaints = m_view.m_nPaints;
    QTimer::singleShot(0, &m_view, [&] { QTimer::singleShot(0, &m_view, [&] { m_view.update(); }); });

    const CSettleWatch::Result result = watch.Settle(10s);

    EXPECT_EQ(result.outcome, CSettleWatch::Outcome::Painted);
    EXPECT_EQ(m_view.m_nPaints, nViewPaints + 1);
    ASSERT_TRUE(bIdleRan);
    EXPECT_GT(m_status.m_nPaints, nStatusPaints) << "the idle pass's repaint is inside the figure";
    EXPECT_GE(result.tSettled, tIdle) << "the settle time is not before the last work";
}

TEST_F(ProgramSettle, APaintBeforeTheInputIsNotTheInputs)
{
    CSettleWatch watch;
    watch.Watch(&m_view);
    m_view.update();
    Drain();
    watch.BeginInput();
    const auto t0 = CSettleWatch::Clock::now();

    const CSettleWatch::Result result = watch.Settle(10s, 50ms);

    EXPECT_EQ(result.outcome, CSettleWatch::Outcome::QuietUnpainted);
    EXPECT_LT(CSettleWatch::Clock::now() - t0, 5s) << "a quiet loop ends the wait, not the limit";
}

TEST_F(ProgramSettle, APaintDoneInsideTheInputCounts)
{
    CSettleWatch watch;
    watch.Watch(&m_view);
    watch.BeginInput();
    m_view.repaint();

    EXPECT_EQ(watch.Settle(10s).outcome, CSettleWatch::Outcome::Painted);
}

TEST_F(ProgramSettle, PicksAWindowThatTheInputOpens)
{
    // As Go to Label's list: the widget to wait for does not exist when the input is sent, and
    // comes after a quiet gap (an X server shows a new window a while later), which must not
    // end the wait.
    std::unique_ptr<CCountingWidget> pList;
    CSettleWatch watch;
    watch.Watch([](QWidget* p) { return p->objectName() == QLatin1String("list"); });
    watch.BeginInput();
    QTimer::singleShot(30, &m_view, [&] {
        pList = std::make_unique<CCountingWidget>();
        pList->setObjectName(QStringLiteral("list"));
        pList->resize(100, 100);
        pList->show();
    });

    const CSettleWatch::Result result = watch.Settle(10s);

    EXPECT_EQ(result.outcome, CSettleWatch::Outcome::Painted);
    ASSERT_TRUE(pList);
    EXPECT_GE(pList->m_nPaints, 1);
    EXPECT_EQ(watch.Paints(), pList->m_nPaints) << "only the picked widget's paints count";
}

}  // namespace
