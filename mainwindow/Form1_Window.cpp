#include "render/BuiltInPictures.h"
#include "mainwindow/Form1.h"
#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"
#include "ui/InputState.h"
#include "ui/Lookup.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QResizeEvent>

namespace {

QImage picture(const QString& name)
{
    // The blank sheet is drawn rather than decoded: that spares reading and
    // converting a stored copy of its 2.8 MB.
    if (name == QLatin1String("Vu"))
        return sheet::blankSheet();
    return render::builtInPicture(name);
}

} // namespace

TForm1::TForm1(const ui::Services& services, QWidget* parent) : ui::Window(services, parent)
{
    ui::InputState::instance();   // starts following the pointer and keys
    setWindowTitle(QStringLiteral("HARMOBLOC"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(layout::windowColor));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(ui::makeFont({"Tahoma", 11, false}));
    resize(layout::clientWidth, layout::clientHeight);
    buildControls();
    bindHandlers();
    FormCreate(this);
}

// No handler runs while the window is taken down: ui::Window drops them all first.
TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    using layout::Kind;
    // In the roster's order, which the layout table follows.
    for (const layout::ControlSpec& s : layout::controls()) {
        QWidget* parent = s.parent ? ui::childNamed<QWidget>(this, s.parent) : this;
        QWidget* w = nullptr;
        // A control shown only when the program calls for it is hidden before it
        // is set up: what only a shown control needs then waits for its showing.
        const auto made = [&](auto* control) {
            if (s.flags.testFlag(layout::Flag::Hidden))
                control->hide();
            return control;
        };
        switch (s.kind) {
        case Kind::Label: {
            auto* l = made(new ui::Label(parent));
            l->setGeometry(s.x, s.y, s.w, s.h);
            l->setWordWrap(s.flags.testFlag(layout::Flag::WordWrap));
            l->setAutoSize(!(s.flags.testFlag(layout::Flag::Fixed)));
            l->setCentered(s.flags.testFlag(layout::Flag::Centered));
            l->setFontSpec(s.font);
            l->setTextColor(QColor(s.color));
            if (s.back)
                l->setBackground(QColor(s.back));
            l->setCaption(s.text);
            w = l;
            break;
        }
        case Kind::Picture: {
            auto* p = made(new ui::Picture(parent));
            p->setGeometry(s.x, s.y, s.w, s.h);
            p->setCentered(s.flags.testFlag(layout::Flag::Centered));
            // Signs keep the control's size; the picture is centred or at the top left.
            p->setAutoSize(!(s.flags.testFlag(layout::Flag::Centered)));
            p->setImage(picture(QString::fromLatin1(s.name)));
            w = p;
            break;
        }
        case Kind::Shape:
            w = made(new ui::Shape(parent, QColor(s.color), QColor(s.back), s.limit));
            w->setGeometry(s.x, s.y, s.w, s.h);
            break;
        case Kind::Panel:
            w = made(new ui::Panel(parent, QColor(s.color)));
            w->setGeometry(s.x, s.y, s.w, s.h);
            break;
        case Kind::SpeedButton: {
            auto* b = made(new ui::SpeedButton(parent));
            b->setGeometry(s.x, s.y, s.w, s.h);
            b->setFontSpec(s.font);
            b->setTextColor(QColor(s.color));
            b->setCaption(s.text);
            b->setGlyph(picture(QString::fromLatin1(s.name)));
            b->setRaised(s.flags.testFlag(layout::Flag::Raised));
            w = b;
            break;
        }
        case Kind::Edit: {
            auto* e = made(new ui::Edit(parent));
            e->setGeometry(s.x, s.y, s.w, s.h);
            e->setFontSpec(s.font);
            e->setColors(QColor(s.color), QColor(s.back));
            e->setAlignment(s.flags.testFlag(layout::Flag::Centered)     ? Qt::AlignCenter
                            : s.flags.testFlag(layout::Flag::AlignRight) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                           : (Qt::AlignLeft | Qt::AlignVCenter));
            e->setTypingLimit(s.limit);
            e->setText(s.text);
            w = e;
            break;
        }
        case Kind::Combo: {
            auto* c = made(new ui::ComboBox(parent));
            c->setGeometry(s.x, s.y, s.w, s.h);
            c->setFontSpec(s.font);
            c->setTextColor(QColor(s.color));
            c->addItems(sheet::choiceItems());
            c->setMaxVisibleItems(17);
            c->setText(s.text);
            w = c;
            break;
        }
        case Kind::List: {
            auto* l = made(new ui::ListBox(parent));
            l->setGeometry(s.x, s.y, s.w, s.h);
            l->setFontSpec(s.font);
            l->setColors(QColor(s.color), QColor(s.back));
            l->setLines(layout::quickInstructions(), 13);
            w = l;
            break;
        }
        case Kind::Grid: {
            auto* g = made(new ui::StringGrid(parent, 24, 9, 62, 15));
            g->setGeometry(s.x, s.y, s.w, s.h);
            g->setFont(ui::makeFont(s.font));
            g->setCellColor(QColor(s.back));
            w = g;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(s.name));
    }

#define HARMOBLOC_TAKE_CONTROL(type, name) name = ui::childNamed<type>(this, #name);
    HARMOBLOC_CONTROLS(HARMOBLOC_TAKE_CONTROL)
#undef HARMOBLOC_TAKE_CONTROL

    // The palette takes the focus from a click and from a save or a print, which
    // move it there; Tab passes it by.
    SGOr->setFocusPolicy(Qt::ClickFocus);
    QWidget* previous = nullptr;
    for (const QString& name : layout::tabOrder()) {
        QWidget* w = ui::childNamed(this, name);
        // A control in the Tab order takes the focus from the Tab key at least.
        if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::TabFocus);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The menu bar alone follows the window's width.
    if (PanelMenu)
        PanelMenu->resize(std::max(0, width() - 2 * layout::menuMargin), PanelMenu->height());
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Work that was not saved is not lost without a word. An error while saving
    // keeps the window open, as cancelling does.
    bool close = false;
    ui::guarded(this, [&] { close = settleUnsavedWork(); });
    if (close)
        e->accept();
    else
        e->ignore();
}

QImage TForm1::grabClient(const QRect& r)
{
    QImage img(r.size(), QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    img.fill(palette().color(QPalette::Window));
    render(&img, QPoint(0, 0), QRegion(r), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return img;
}
