#include "render/BuiltInPictures.h"
#include "mainwindow/Form1.h"
#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QResizeEvent>

#include <array>

namespace {

using layout::ControlSpec;
using layout::Flag;

QImage picture(const ControlSpec& s)
{
    // The blank sheet is drawn rather than decoded: that spares reading and
    // converting a stored copy of its 2.8 MB.
    if (s.id == layout::Id::Vu)
        return sheet::blankSheet();
    return render::builtInPicture(QString::fromLatin1(s.name));
}

// Each control class is set up from its row by its own overload: the class the
// roster gives a control chooses how its row is read.
void setUp(ui::Label* l, const ControlSpec& s)
{
    l->setWordWrap(s.flags.testFlag(Flag::WordWrap));
    l->setAutoSize(!(s.flags.testFlag(Flag::Fixed)));
    l->setCentered(s.flags.testFlag(Flag::Centered));
    l->setFontSpec(s.font);
    l->setTextColor(QColor(s.color));
    if (s.back)
        l->setBackground(QColor(s.back));
    l->setCaption(s.text);
}

void setUp(ui::Picture* p, const ControlSpec& s)
{
    p->setCentered(s.flags.testFlag(Flag::Centered));
    // Signs keep the control's size; the picture is centred or at the top left.
    p->setAutoSize(!(s.flags.testFlag(Flag::Centered)));
    p->setImage(picture(s));
}

void setUp(ui::Shape*, const ControlSpec&) {}
void setUp(ui::Panel*, const ControlSpec&) {}

void setUp(ui::SpeedButton* b, const ControlSpec& s)
{
    b->setFontSpec(s.font);
    b->setTextColor(QColor(s.color));
    b->setCaption(s.text);
    b->setGlyph(picture(s));
    b->setRaised(s.flags.testFlag(Flag::Raised));
}

void setUp(ui::Edit* e, const ControlSpec& s)
{
    e->setFontSpec(s.font);
    e->setColors(QColor(s.color), QColor(s.back));
    e->setAlignment(s.flags.testFlag(Flag::Centered)     ? Qt::AlignCenter
                    : s.flags.testFlag(Flag::AlignRight) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                         : (Qt::AlignLeft | Qt::AlignVCenter));
    e->setTypingLimit(s.limit);
    e->setText(s.text);
}

void setUp(ui::ComboBox* c, const ControlSpec& s)
{
    c->setFontSpec(s.font);
    c->setTextColor(QColor(s.color));
    c->addItems(sheet::choiceItems());
    c->setMaxVisibleItems(17);
    c->setText(s.text);
}

void setUp(ui::ListBox* l, const ControlSpec& s)
{
    l->setFontSpec(s.font);
    l->setColors(QColor(s.color), QColor(s.back));
    l->setLines(layout::quickInstructions(), 13);
}

void setUp(ui::StringGrid* g, const ControlSpec& s)
{
    g->setFont(ui::makeFont(s.font));
    g->setCellColor(QColor(s.back));
}

// The constructors that take more than the parent.
template <class T>
T* construct(QWidget* parent, const ControlSpec&)
{
    return new T(parent);
}
template <>
ui::Shape* construct<ui::Shape>(QWidget* parent, const ControlSpec& s)
{
    return new ui::Shape(parent, QColor(s.color), QColor(s.back), s.limit);
}
template <>
ui::Panel* construct<ui::Panel>(QWidget* parent, const ControlSpec& s)
{
    return new ui::Panel(parent, QColor(s.color));
}
template <>
ui::StringGrid* construct<ui::StringGrid>(QWidget* parent, const ControlSpec&)
{
    return new ui::StringGrid(parent, 24, 9, 62, 15);
}

// Builds the controls one by one in the roster's order, each as the class the
// roster gives it, inside the panel its row names or the window.
class Builder {
public:
    explicit Builder(QWidget* window) : window_(window) {}

    template <class T>
    T* make(layout::Id id)
    {
        const ControlSpec& s = layout::control(id);
        QWidget* parent = s.parentId ? built_[layout::index(*s.parentId)] : window_;
        auto* control = construct<T>(parent, s);
        // A control shown only when the program calls for it is hidden before it
        // is set up: what only a shown control needs then waits for its showing.
        if (s.flags.testFlag(Flag::Hidden))
            control->hide();
        control->setGeometry(s.x, s.y, s.w, s.h);
        setUp(control, s);
        control->setObjectName(QString::fromLatin1(s.name));
        built_[layout::index(id)] = control;
        return control;
    }

    QWidget* operator[](layout::Id id) const { return built_[layout::index(id)]; }

private:
    QWidget* window_;
    std::array<QWidget*, layout::ControlCount> built_{};
};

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
    // In the roster's order, which is the stacking order.
    Builder built(this);
#define HARMOBLOC_MAKE_CONTROL(type, name) name = built.make<type>(layout::Id::name);
    HARMOBLOC_CONTROLS(HARMOBLOC_MAKE_CONTROL)
#undef HARMOBLOC_MAKE_CONTROL

    // The palette takes the focus from a click and from a save or a print, which
    // move it there; Tab passes it by.
    SGOr->setFocusPolicy(Qt::ClickFocus);
    QWidget* previous = nullptr;
    for (const layout::Id id : layout::tabStops()) {
        QWidget* w = built[id];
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
