#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <optional>

namespace ui {

// Static text drawn over whatever lies beneath it. A label in a symbol face keeps
// the cell it has when it starts sizing itself, the size of the symbol's picture,
// and draws the ordinary face's stand-in picture as large as fits inside it.
class Label : public Control<PlainWidget> {
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
    // Fills the label's box under its text, which then keeps a few pixels from its
    // edges; an invalid colour (the default) leaves it transparent.
    void setBackground(const QColor& c);
    void setCentered(bool on);
    void setWordWrap(bool on);
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void adjust();
    LabelStyle style() const;
    // The font the caption is drawn in: the label's own, or a smaller one that keeps
    // a symbol's stand-in picture inside the label. Worked out once, not at every
    // paint.
    const QFont& drawingFont();
    std::optional<QFont> drawing_;
    QString caption_;
    QString family_;
    QColor color_ = Qt::black;
    QColor background_;
    bool centered_ = false;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    QSize cell_;
};

} // namespace ui
