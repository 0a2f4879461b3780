#pragma once

#include "platform/qt/application.h"

#include <QStringList>

#include <functional>

// Records the application's error reports instead of showing message boxes,
// for as long as it lives.
class ReportCatcher
{
public:
    ReportCatcher()
    {
        m_previous =
            qtApplication().setReporter([this](const QString &caption, const QString &text) {
                reports << caption + u'|' + text;
                texts << text;
                if (whenReported)
                    whenReported();
            });
    }
    ~ReportCatcher() { qtApplication().setReporter(m_previous); }
    ReportCatcher(const ReportCatcher &) = delete;
    ReportCatcher &operator=(const ReportCatcher &) = delete;

    QStringList reports; // "caption|text"
    QStringList texts;
    std::function<void()> whenReported; // called as each report is made

private:
    QtApplication::Reporter m_previous;
};
