#include "ui/Command.h"
#include "ui/Drag.h"
#include "ui/Guard.h"

#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace ui {

Command::Command(QWidget* window, std::function<void()> run) : QAction(window), idle_(new QShortcut(window))
{
    setShortcutContext(Qt::WindowShortcut);
    window->addAction(this);
    connect(this, &QAction::triggered, this, [window = QPointer<QWidget>(window), run = std::move(run)] {
        if (window)
            guarded(window.data(), run);
    });
    // A disabled action lets its keys through to the focused control; this
    // shortcut, enabled only then, keeps them.
    idle_->setContext(Qt::WindowShortcut);
    idle_->setEnabled(false);
    connect(this, &QAction::changed, idle_, [this] {
        if (idle_->keys() != shortcuts())
            idle_->setKeys(shortcuts());
        idle_->setEnabled(!isEnabled());
    });
}

bool Command::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut && pointerBusy())
        return true;
    return QAction::event(e);
}

} // namespace ui
