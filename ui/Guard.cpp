#include "ui/Guard.h"

#include <QDebug>

namespace ui {

namespace {
std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}

void report(const QString& message)
{
    const QString text = errorBoxText(message);
    if (sink())
        sink()(text);
    else
        qWarning().noquote() << text;
}
} // namespace

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString errorBoxText(const QString& message)
{
    if (message.isEmpty() || message.back() <= QChar(u'.'))
        return message;
    return message + u'.';
}

void setErrorSink(std::function<void(const QString&)> s)
{
    sink() = std::move(s);
}

void guarded(const std::function<void()>& fn)
{
    if (!fn)
        return;
    try {
        fn();
    } catch (const Error& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Foreign exceptions carry no message we can trust.
        report(QString());
    }
}

} // namespace ui
