#pragma once

#include <stdexcept>
#include <QString>

namespace db {

// A statement or query that failed. Carries the driver's text for the message box
// that the window shows; never the connection's password.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
