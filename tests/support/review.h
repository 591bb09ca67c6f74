#pragma once

// What a test says when it looks at something: positions compared within a tolerance that print
// both values when they differ, and pictures for review written only when asked.
#include <QDir>
#include <QString>
#include <QTest>

// QCOMPARE with a tolerance: fails unless |actual - expected| <= tolerance, naming the expression
// and both values.
#define KALMO_COMPARE_NEAR(actual, expected, tolerance)                                            \
    do {                                                                                           \
        const double kalmoActual_ = static_cast<double>(actual);                                   \
        const double kalmoExpected_ = static_cast<double>(expected);                               \
        if (!(qAbs(kalmoActual_ - kalmoExpected_) <= static_cast<double>(tolerance)))              \
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3 within %4")                     \
                                 .arg(QLatin1String(#actual))                                      \
                                 .arg(kalmoActual_)                                                \
                                 .arg(kalmoExpected_)                                              \
                                 .arg(static_cast<double>(tolerance))));                           \
    } while (false)

namespace testsupport
{

// The file a picture for review goes to ("<name>.png" in the folder KALMO_TEST_SCREENSHOTS names,
// made when missing); empty when the setting is not there, and then nothing is written.
inline QString screenshotPath(const QString& name)
{
    const QString folder = qEnvironmentVariable("KALMO_TEST_SCREENSHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
}

} // namespace testsupport
