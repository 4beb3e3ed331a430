#pragma once
// Finding a control of the window by the name a table gives. A name that matches
// nothing, or a control of another class, is a fault of the tables: it stops the
// program with the name, in every build, rather than leaving a null pointer.
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace ui {

template <class T = QWidget>
T* childNamed(const QWidget* root, const QString& name)
{
    T* w = dynamic_cast<T*>(root->findChild<QWidget*>(name));
    if (!w)
        throw std::logic_error("no control of the expected class is named " + name.toStdString());
    return w;
}

template <class T = QWidget>
T* childNamed(const QWidget* root, const char* name)
{
    return childNamed<T>(root, QString::fromLatin1(name));
}

// The control that sent an event, as the class its handler was written for.
template <class T>
T* senderAs(QObject* sender)
{
    T* w = dynamic_cast<T*>(sender);
    if (!w)
        throw std::logic_error(std::string("a handler got a sender of another class than it serves: ")
                               + (sender ? sender->metaObject()->className() : "none"));
    return w;
}

} // namespace ui
