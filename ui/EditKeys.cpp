/*
 * Decides, for a whole window, whether editing keys pressed in one of its text boxes edit the box
 * or go to the window, using one flag, toWindow_, kept by an application-wide event filter. A
 * press on the surface sets it; a press in a text box, Tab into one, or typing a key that is not
 * an editing key clears it. Each key press then either goes to the surface, runs the matching edit
 * function on the box, or passes on. At ShortcutOverride the filter decides beforehand whether Qt
 * treats the key as the box's or as a window shortcut.
 */
#include "ui/EditKeys.h"
#include "ui/Drag.h"
#include "ui/Edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

EditKeys::EditKeys(QWidget* window, QWidget* surface, std::vector<TextBoxKeys> keys)
    : QObject(window), window_(window), surface_(surface), keys_(std::move(keys))
{
    // Installed on the application, so presses and keys of every widget pass through here, the
    // inner line edit of a combo box included.
    qApp->installEventFilter(this);
}

EditKeys::~EditKeys()
{
    qApp->removeEventFilter(this);
}

bool EditKeys::isTextField(QObject* o) const
{
    return textFieldIn(window_, o) != nullptr;
}

bool EditKeys::isAmong(const QList<QKeySequence>& keys, const QKeyCombination& key)
{
    // A single key is compared as a one-key sequence, so a multi-key sequence in the list never
    // matches it.
    const QKeySequence pressed(key);
    for (const QKeySequence& k : keys)
        if (k == pressed)
            return true;
    return false;
}

const TextBoxKeys* EditKeys::textBoxKeys(const QKeyCombination& key) const
{
    // The first entry holding the key wins when two entries share it.
    for (const TextBoxKeys& k : keys_)
        if (isAmong(k.keys, key))
            return &k;
    return nullptr;
}

bool EditKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press anywhere else, neither on the surface nor in a text box, leaves the flag as it
        // was.
        if (watched == surface_)
            toWindow_ = true;
        else if (isTextField(watched) || (watched->parent() && isTextField(watched->parent())))
            toWindow_ = false;
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab and Backtab count here, because a click was already counted at its press and
        // the program's own focus moves go through toField().
        if (isTextField(watched) && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            toWindow_ = false;
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Control: case Qt::Key_Shift: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
            break;   // the first half of a shortcut, not typing
        default: {
            // Shift may be held, so Shift+Down still counts. For example, with Qt::Key_Down among
            // the surface keys and toWindow_ set, Down in a box moves the focus to the surface, so
            // the box hears its exit, and the same event is sent there.
            if (toWindow_ && surface_ && isTextField(watched) && surfaceKeys_.contains(key->key())
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                moveFocus(surface_);
                QCoreApplication::sendEvent(surface_, key);
                return true;
            }
            const TextBoxKeys* editing = textBoxKeys(key->keyCombination());
            if (editing && !toWindow_ && isTextField(watched)) {
                // Kept from the window's commands at ShortcutOverride below. The
                // text waits for the mouse too.
                if (!pointerBusy())
                    editing->edit(textFieldIn(window_, watched));
                // The key is swallowed even when the mouse is busy, so the line edit never applies
                // it by itself.
                return true;
            }
            // For example, typing a letter in the box hands the keys back to it.
            if (isTextField(watched) && !editing)
                toWindow_ = false;
        }
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
        if (!isTextField(watched))
            break;
        if (isAmong(windowKeys_, key) || (toWindow_ && textBoxKeys(key)))
            return true;   // not accepted: the key is left to the window's commands
        if (textBoxKeys(key)) {
            event->accept();   // the text box's: the key press edits its text
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace ui
