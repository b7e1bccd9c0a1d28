// The main of the Qt test programs (GUI and application tests): one QApplication on the offscreen
// platform, in Qt's test mode so that nothing Qt stores itself reaches the user's folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QStyleHints>

#include <cstdio>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform says these for every top-level window and menu it shows; nothing else
// is hidden.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support grabbing the keyboard"))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    g_defaultHandler = qInstallMessageHandler(FilterMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrix Editor Tests"));
    QApplication::setOrganizationName(QStringLiteral("Dovrel"));
    // Closing a test's main window must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // A caret that does not blink, so that grabbed pixels do not depend on timing.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
