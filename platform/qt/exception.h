#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

// Base of the errors that the program raises. Carries a message meant for the
// user; the application's standard report shows it (see TApplication).
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by StrToInt on a text that is not a decimal integer.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
