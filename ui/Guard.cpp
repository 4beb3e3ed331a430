/*
 * Runs handlers so that no exception reaches the event loop. Error is caught before
 * std::exception, so its own message is shown instead of its converted what(). The message is
 * shown by the window's error sink, or logged with qWarning when there is none.
 */
#include "ui/Guard.h"
#include "ui/Window.h"

#include <QDebug>

namespace ui {

namespace {
void report(ErrorSink* errors, const QString& message)
{
    const QString text = errorBoxText(message);
    if (errors)
        errors->showError(text);
    else
        qWarning().noquote() << text;
}
} // namespace

QString errorBoxText(const QString& message)
{
    // For example, "Disque plein" becomes "Disque plein.", while a message ending in '!' or ')',
    // which sort below '.', stays as it is.
    if (message.isEmpty() || message.back() <= QChar(u'.'))
        return message;
    return message + u'.';
}

void guarded(ErrorSink* errors, const std::function<void()>& fn)
{
    if (!fn)
        return;
    try {
        fn();
    } catch (const Error& e) {
        report(errors, e.message());
    } catch (const std::exception& e) {
        report(errors, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Foreign exceptions carry no message we can trust.
        report(errors, QString());
    }
}

void guarded(const QWidget* where, const std::function<void()>& fn)
{
    // When the control's window has no services, the message is only logged.
    const Services* services = servicesOf(where);
    guarded(services ? services->errors : nullptr, fn);
}

} // namespace ui
