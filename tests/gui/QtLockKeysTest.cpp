// The lock-key state: a lock key press toggles its lock once, however many widgets the event
// passes on its way from the focused widget to the window; repeats and releases do not toggle.
// On the offscreen platform there is no X server whose lamps could say otherwise.
#include "platform/qt/QtLockKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain widgets nested nDepth deep; none of them takes a key, so each press passes them all.
struct NestedWidgets {
    explicit NestedWidgets(int nDepth)
    {
        QWidget* pParent = &window;
        for (int i = 1; i < nDepth; ++i)
            pParent = new QWidget(pParent);
        pInnermost = pParent;
    }
    QWidget window;
    QWidget* pInnermost = nullptr;
};

class LockKeysDepth : public testing::TestWithParam<int> {};

TEST_P(LockKeysDepth, EachPressTogglesItsLockOnce)
{
    NestedWidgets widgets(GetParam());
    QtLockKeys locks;
    ASSERT_FALSE(locks.IsOn(QtLockKeys::CapsLock));
    struct Press {
        Qt::Key key;
        bool bCaps, bNum, bScroll;  // afterwards
    };
    const Press kPresses[] = {
        {Qt::Key_CapsLock, true, false, false}, {Qt::Key_NumLock, true, true, false},
        {Qt::Key_ScrollLock, true, true, true}, {Qt::Key_CapsLock, false, true, true},
        {Qt::Key_A, false, true, true},         {Qt::Key_ScrollLock, false, true, false},
    };
    for (const Press& press : kPresses) {
        QTest::keyClick(widgets.pInnermost, press.key);
        EXPECT_EQ(locks.IsOn(QtLockKeys::CapsLock), press.bCaps) << QTest::toString(press.key);
        EXPECT_EQ(locks.IsOn(QtLockKeys::NumLock), press.bNum) << QTest::toString(press.key);
        EXPECT_EQ(locks.IsOn(QtLockKeys::ScrollLock), press.bScroll) << QTest::toString(press.key);
    }
}

INSTANTIATE_TEST_SUITE_P(Widgets, LockKeysDepth, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return "depth_" + std::to_string(info.param);
                         });

TEST(LockKeys, RepeatsAndReleasesDoNotToggle)
{
    NestedWidgets widgets(2);
    QtLockKeys locks;
    QTest::keyPress(widgets.pInnermost, Qt::Key_CapsLock);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(widgets.pInnermost, &repeat);
    }
    QTest::keyRelease(widgets.pInnermost, Qt::Key_CapsLock);
    QTest::keyRelease(widgets.pInnermost, Qt::Key_NumLock);
    EXPECT_TRUE(locks.IsOn(QtLockKeys::CapsLock));
    EXPECT_FALSE(locks.IsOn(QtLockKeys::NumLock));
}

}  // namespace
