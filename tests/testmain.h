#pragma once

// The main() of every Qt Test program: the application started as the
// program's own main() starts it (startup/startup.h: the title, the version, the
// classic style), so that the tests see the window users see.

#include "classlib/sysutils.h"
#include "startup/startup.h"

#include <QApplication>
#include <QTest>

// The class library's strings, as a failed comparison shows them.
namespace QTest {
template <> inline char *toString(const String &text)
{
    return QTest::toString(QString::fromStdU16String(text));
}
} // namespace QTest

#define VAKKENWERK_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication application(argc, argv);                                                      \
        startApplication();                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
