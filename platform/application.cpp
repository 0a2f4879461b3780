#include "platform/application.h"

#include "platform/classicstyle.h"
#include "platform/exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void showMessageBox(const QString &caption, const QString &text)
{
    // Over the window the user was working in, as the desktop centres a
    // program's message box.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void TApplication::Initialize()
{
    QApplication::setStyle(new ClassicStyle);
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    QCoreApplication::setApplicationName(title);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception &error)
{
    QString text = messageOf(error);
    if (!text.endsWith(u'.'))
        text += u'.';
    if (m_reporter)
        m_reporter(m_title, text);
    else
        showMessageBox(m_title, text);
}

TApplication::Reporter TApplication::setReporter(Reporter reporter)
{
    std::swap(m_reporter, reporter);
    return reporter;
}

TApplication &Application()
{
    static TApplication application;
    return application;
}
