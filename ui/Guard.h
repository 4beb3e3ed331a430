#pragma once
// Every handler runs inside guarded(): an exception that escapes it is shown in
// one error box and the program goes on, as the event loop must never see it.
#include <QString>
#include <functional>
#include <stdexcept>

namespace ui {

// The program's own exception, carrying a user-facing (French) message.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// The error box's text: the message with a full stop added, unless it is empty or
// already ends in a character at or below '.'.
QString errorBoxText(const QString& message);

// Where error boxes go; set once by the window with its dialog service.
void setErrorSink(std::function<void(const QString& text)> sink);

// Runs fn; an exception escaping it is reported through the sink.
void guarded(const std::function<void()>& fn);

} // namespace ui
