#pragma once
#include <QString>
#include <stdexcept>

namespace db {

/// A failed database operation. Thrown inside the data layer; the layer that owns the message
/// (the data services, a window) catches it, logs it and shows its own text.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, const QString& statement = QString())
        : std::runtime_error(message.toStdString()),
          m_message(message),
          m_statement(statement)
    {}
    /// The backend's own text for the failure (or ours when no backend call was made).
    const QString& message() const { return m_message; }
    /// The statement that failed, as the program wrote it: before the dialect's translation and
    /// without the parameter values. That text is the same on every backend and can be found in
    /// the source, and the translation is a fixed function of it, so a logged failure points at
    /// the code that ran it. Empty when the failure was no statement's (opening, a backup file).
    const QString& statement() const { return m_statement; }
    void setStatement(const QString& statement) { m_statement = statement; }

private:
    QString m_message;
    QString m_statement;
};

} // namespace db
