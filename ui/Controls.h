#pragma once
// The window's controls on top of Qt widgets. Each behaves as the window's handlers
// expect: mouse events arrive as MouseDown, Click, MouseUp, DblClick in that order,
// disabled controls let the mouse through to what lies beneath, and every handler
// runs inside the error guard.
#include "ui/Events.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace ui {

// Enables or disables a control; a disabled one also stops taking mouse input,
// so presses reach the control beneath it.
void setControlEnabled(QWidget* w, bool enabled);

ShiftState shiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool isDouble);

// Turns Qt's Press, Release, DblClick, Release into the handlers' order:
// press -> MouseDown; release -> Click (after a single left press released over the
// control) -> MouseUp; second press of a double click -> DblClick, then MouseDown
// marked Double.
class MouseDispatch {
public:
    void press(QWidget* self, Handlers& h, QMouseEvent* e, bool isDouble);
    void release(QWidget* self, Handlers& h, QMouseEvent* e);
    void move(QWidget* self, Handlers& h, QMouseEvent* e);

private:
    bool clicked_ = false;
};

template <class Base>
class Control : public Base, public HasHandlers {
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Base::mousePressEvent(e);
        dispatch_.press(this, handlers(), e, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Base::mouseDoubleClickEvent(e);
        dispatch_.press(this, handlers(), e, true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Base::mouseReleaseEvent(e);
        dispatch_.release(this, handlers(), e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        dispatch_.move(this, handlers(), e);
    }

private:
    MouseDispatch dispatch_;
};

// A plain QWidget whose own mouse handling does nothing; Qt's default would turn a
// double click into a second press.
class PlainWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
};

// Static text drawn over whatever lies beneath it.
class Label : public Control<PlainWidget> {
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
    void setCentered(bool on);
    void setWordWrap(bool on);
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void adjust();
    QString caption_;
    QString family_;
    QColor color_ = Qt::black;
    bool centered_ = false;
    bool wordWrap_ = false;
    bool autoSize_ = false;
};

// A picture; transparent where the image has alpha 0.
class Picture : public Control<PlainWidget> {
public:
    explicit Picture(QWidget* parent);
    void setImage(const QImage& image);   // sizes the control to the image unless fixed
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }    // call update() after changing pixels
    void setCentered(bool on);
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    bool centered_ = false;
    bool autoSize_ = true;
};

// A filled rectangle with a border.
class Shape : public PlainWidget {
public:
    Shape(QWidget* parent, const QColor& fill, const QColor& pen, int penWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_, pen_;
    int penWidth_;
};

// A plain coloured container.
class Panel : public PlainWidget {
public:
    Panel(QWidget* parent, const QColor& color);
};

// A flat tool button: glyph left of the caption, the glyph's bottom-left pixel
// colour drawn transparent, a raised frame under the mouse.
class SpeedButton : public Control<PlainWidget> {
public:
    explicit SpeedButton(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setGlyph(const QImage& glyph);
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString caption_;
    QImage glyph_;
    QColor color_ = Qt::black;
    bool hover_ = false;
};

// A one-line text box. The typing limit restrains the keyboard only: text set by
// the program is never cut.
class Edit : public Control<QLineEdit> {
public:
    explicit Edit(QWidget* parent);
    void setTypingLimit(int maxChars);
    int typingLimit() const { return limit_; }
    void setFontSpec(const FontSpec& font);
    void setColors(const QColor& text, const QColor& background);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    int limit_ = 0;
};

// An editable drop-down list. onChange runs when the user picks an item or edits
// the text, not when the program sets it.
class ComboBox : public QComboBox, public HasHandlers {
public:
    explicit ComboBox(QWidget* parent);
    void setText(const QString& text);
    QString text() const { return currentText(); }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
};

// A list of fixed text lines.
class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent);
    void setLines(const QStringList& lines, int lineHeight);
    void setFontSpec(const FontSpec& font);
    void setColors(const QColor& text, const QColor& background);
};

// A grid of text cells of fixed pitch (cell size plus one pixel of grid line).
// A grid line belongs to the cell left of or above it; the last pixel column and
// row of the control lie on no cell.
class StringGridBase : public PlainWidget {
public:
    StringGridBase(QWidget* parent, int cols, int rows, int cellW, int cellH);
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Column and row under a point of the control, or (-1, -1).
    QPoint cellAt(int x, int y) const;
    QPoint currentCell() const { return current_; }
    void setCellColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int cols_, rows_, cellW_, cellH_;
    std::vector<QString> cells_;
    QPoint current_{0, 0};
    QColor cellColor_ = Qt::white;
};
class StringGrid : public Control<StringGridBase> {
public:
    using Control<StringGridBase>::Control;
};

} // namespace ui
