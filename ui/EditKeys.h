#pragma once
// Where the window's command keys go while a one-line text box of the window has
// the keyboard focus. The editing keys (undo, redo, copy, paste, delete) edit the
// box's text while it is being worked in, whatever the desktop binds to them and
// whether or not the window's command of the same key can run now. Qt gives them
// to the text box, which keeps the focus when the mouse presses on a picture;
// here they follow what the user worked on last: after a press on `surface` they
// go to the window's own commands, until the text box is clicked or typed into
// again. The surface's own keys (moving its current cell, say) then go to the
// surface, which takes the keyboard focus.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QLineEdit;

namespace ui {

// Keys of the window's that edit a text box being worked in, and what they do
// to its text there.
struct TextBoxKeys {
    QList<QKeySequence> keys;
    void (*edit)(QLineEdit*);
};

class EditKeys : public QObject {
public:
    EditKeys(QWidget* window, QWidget* surface, std::vector<TextBoxKeys> keys);
    ~EditKeys() override;
    // Whether the keys now go to the window rather than to the focused text box.
    bool toWindow() const { return toWindow_; }
    // The keys (Qt::Key, without Ctrl or Alt) that go to the surface as above.
    void setSurfaceKeys(QList<int> keys) { surfaceKeys_ = std::move(keys); }
    // The window's own command keys that no text box of it keeps for itself, even
    // those a text box binds without saying so (Ctrl+E moves to the end of a line
    // on some desktops): the command runs from wherever the focus is.
    void setWindowKeys(QList<QKeySequence> keys) { windowKeys_ = std::move(keys); }
    // The program gave a text box the focus for typing: the keys go to it.
    void toField() { toWindow_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTextField(QObject* o) const;
    const TextBoxKeys* textBoxKeys(const QKeyCombination& key) const;
    static bool isAmong(const QList<QKeySequence>& keys, const QKeyCombination& key);

    QPointer<QWidget> window_;
    QPointer<QWidget> surface_;
    std::vector<TextBoxKeys> keys_;
    QList<int> surfaceKeys_;
    QList<QKeySequence> windowKeys_;
    bool toWindow_ = false;
};

} // namespace ui
