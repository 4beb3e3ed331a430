#pragma once
// Every handler runs inside guarded(): an exception that escapes it is shown in
// one error box and the program goes on, as the event loop must never see it.
// The box is the error service of the window the handler's control lies in.
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace ui {

// The program's own exception, carrying a user-facing (French) message.
class Error : public std::runtime_error {
public:
    // Defined here, so that code which only throws needs nothing else of the ui layer.
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The error box's text: the message with a full stop added, unless it is empty or
// already ends in a character at or below '.'.
QString errorBoxText(const QString& message);

class ErrorSink;

// Runs fn; an exception escaping it is shown by `errors`, or logged without one.
void guarded(ErrorSink* errors, const std::function<void()>& fn);
// Runs a handler of the control `where`; an exception escaping it is shown by the
// error service of the control's window.
void guarded(const QWidget* where, const std::function<void()>& fn);

} // namespace ui
