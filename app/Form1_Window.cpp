/*
 * Builds the main window from the layout table and gives it its look. The constructor loads the
 * picture resources, sets colours, font and size, then builds the controls, binds the handlers and
 * runs FormCreate in that order, since the handlers and FormCreate reach the controls through
 * members that buildControls fills. buildControls creates each widget from its spec and names it,
 * then fetches every member by name and chains the tab order. The destructor empties every
 * control's handlers before the children are destroyed.
 */
#include "app/Form1.h"
#include "app/Layout.h"
#include "ui/InputState.h"

#include <QDir>
#include <QPainter>
#include <QResizeEvent>

// Kept outside any namespace, because Qt's Q_INIT_RESOURCE cannot be used inside one.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace {

QImage picture(const QString& name)
{
    const QString base = QStringLiteral(":/pictures/") + name;
    // Only "Vu" is stored as .bmp; every other name is looked up as .png under :/pictures/.
    QImage img(base + (name == QLatin1String("Vu") ? QStringLiteral(".bmp") : QStringLiteral(".png")));
    // Pictures with an alpha channel become premultiplied ARGB32; all others become RGB32.
    return img.format() == QImage::Format_ARGB32 || img.hasAlphaChannel()
        ? img.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : img.convertToFormat(QImage::Format_RGB32);
}

template <class T>
T* childNamed(QWidget* root, const char* name)
{
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    // The check exists only in debug builds; elsewhere a missing name returns null.
    Q_ASSERT_X(w, "TForm1", name);
    return w;
}

} // namespace

TForm1::TForm1(const ui::Services& services, QWidget* parent) : QWidget(parent), services_(services)
{
    initPictures();
    // Created this early so that pointer and key state is already being followed when the first
    // handler runs.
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
    // Runs last, once every control exists and has its handlers.
    FormCreate(this);
}

TForm1::~TForm1()
{
    // The controls die after this body, and some of them signal as they go (the
    // line chooser reports its text changing): no handler may run on a window
    // that is half gone.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* control = dynamic_cast<ui::HasHandlers*>(w))
            control->handlers() = {};
}

// Specs are created in table order, and a parent is found by name among the widgets already made,
// so each parent's spec must come before its children's.
void TForm1::buildControls()
{
    using layout::Kind;
    for (const layout::ControlSpec& s : layout::controls()) {
        QWidget* parent = s.parent ? childNamed<QWidget>(this, s.parent) : this;
        QWidget* w = nullptr;
        switch (s.kind) {
        case Kind::Label: {
            auto* l = new ui::Label(parent);
            l->setGeometry(s.x, s.y, s.w, s.h);
            l->setWordWrap(s.flags & layout::WordWrap);
            l->setAutoSize(!(s.flags & layout::Fixed));
            l->setCentered(s.flags & layout::Centered);
            l->setFontSpec(s.font);
            l->setTextColor(QColor(s.color));
            l->setCaption(s.text);
            w = l;
            break;
        }
        case Kind::Picture: {
            auto* p = new ui::Picture(parent);
            p->setGeometry(s.x, s.y, s.w, s.h);
            p->setCentered(s.flags & layout::Centered);
            // Signs keep the control's size; the picture is centred or at the top left.
            p->setAutoSize(!(s.flags & layout::Centered));
            p->setImage(picture(QString::fromLatin1(s.name)));
            w = p;
            break;
        }
        case Kind::Shape:
            w = new ui::Shape(parent, QColor(s.color), QColor(s.back), s.limit);
            w->setGeometry(s.x, s.y, s.w, s.h);
            break;
        case Kind::Panel:
            w = new ui::Panel(parent, QColor(s.color));
            w->setGeometry(s.x, s.y, s.w, s.h);
            break;
        case Kind::SpeedButton: {
            auto* b = new ui::SpeedButton(parent);
            b->setGeometry(s.x, s.y, s.w, s.h);
            b->setFontSpec(s.font);
            b->setTextColor(QColor(s.color));
            b->setCaption(s.text);
            b->setGlyph(picture(QString::fromLatin1(s.name)));
            w = b;
            break;
        }
        case Kind::Edit: {
            auto* e = new ui::Edit(parent);
            e->setGeometry(s.x, s.y, s.w, s.h);
            e->setFontSpec(s.font);
            e->setColors(QColor(s.color), QColor(s.back));
            e->setAlignment(s.flags & layout::Centered     ? Qt::AlignCenter
                            : s.flags & layout::AlignRight ? (Qt::AlignRight | Qt::AlignVCenter)
                                                           : (Qt::AlignLeft | Qt::AlignVCenter));
            e->setTypingLimit(s.limit);
            e->setText(s.text);
            w = e;
            break;
        }
        case Kind::Combo: {
            auto* c = new ui::ComboBox(parent);
            c->setGeometry(s.x, s.y, s.w, s.h);
            c->setFontSpec(s.font);
            c->setTextColor(QColor(s.color));
            c->addItems(layout::choiItems());
            c->setMaxVisibleItems(17);
            c->setText(s.text);
            w = c;
            break;
        }
        case Kind::List: {
            auto* l = new ui::ListBox(parent);
            l->setGeometry(s.x, s.y, s.w, s.h);
            l->setFontSpec(s.font);
            l->setColors(QColor(s.color), QColor(s.back));
            l->setLines(layout::quickInstructions(), 13);
            w = l;
            break;
        }
        case Kind::Grid: {
            auto* g = new ui::StringGrid(parent, 24, 9, 62, 15);
            g->setGeometry(s.x, s.y, s.w, s.h);
            g->setFont(ui::makeFont(s.font));
            g->setCellColor(QColor(s.back));
            w = g;
            break;
        }
        }
        // The name is set on every kind of widget; the parent lookups above and the member lookups
        // below both depend on it.
        w->setObjectName(QString::fromLatin1(s.name));
    }

// Each member is fetched by its own name as a string, so a control's name in the layout table must
// match the member's name exactly.
#define TAKE(type, name) name = childNamed<type>(this, #name)
    TAKE(ui::Shape, Shape2); TAKE(ui::Shape, Shape1);
    TAKE(ui::Picture, Img1); TAKE(ui::Picture, Vu); TAKE(ui::Picture, Img5); TAKE(ui::Picture, Img2);
    TAKE(ui::Picture, Img3); TAKE(ui::Picture, Img4); TAKE(ui::Picture, Img6); TAKE(ui::Picture, Img7);
    TAKE(ui::Label, Label1); TAKE(ui::Label, Label2); TAKE(ui::Label, Label3); TAKE(ui::Label, Label4);
    TAKE(ui::Label, Label5); TAKE(ui::Label, Label6); TAKE(ui::Label, Label7); TAKE(ui::Label, Label8);
    TAKE(ui::Label, Label9); TAKE(ui::Label, Label10); TAKE(ui::Label, Label11); TAKE(ui::Label, Label12);
    TAKE(ui::Label, Label13); TAKE(ui::Label, Label14); TAKE(ui::Label, Label15); TAKE(ui::Label, Label17);
    TAKE(ui::Label, Label18); TAKE(ui::Label, Label19); TAKE(ui::Label, Label20); TAKE(ui::Label, Label21);
    TAKE(ui::Label, Label22); TAKE(ui::Label, Label23); TAKE(ui::Label, Label24);
    TAKE(ui::Label, Ed1); TAKE(ui::Label, Ed2G); TAKE(ui::Label, Ed2D); TAKE(ui::Label, Ed3G);
    TAKE(ui::Label, Ed3D); TAKE(ui::Label, Ed3B); TAKE(ui::Label, Ed4G); TAKE(ui::Label, Ed4H);
    TAKE(ui::Label, Ed4D); TAKE(ui::Label, Ed5G); TAKE(ui::Label, Ed5H); TAKE(ui::Label, Ed5D);
    TAKE(ui::Label, Ed5B); TAKE(ui::Label, Ed6); TAKE(ui::Label, Ed7);
    TAKE(ui::Picture, BarD); TAKE(ui::Picture, BarG); TAKE(ui::Picture, BarD2); TAKE(ui::Picture, BarG2);
    TAKE(ui::Picture, BarD3); TAKE(ui::Picture, BarG3); TAKE(ui::Picture, C1); TAKE(ui::Picture, S1);
    TAKE(ui::Picture, Intro); TAKE(ui::Picture, Fin); TAKE(ui::Picture, fois1); TAKE(ui::Picture, fois2);
    TAKE(ui::Picture, fois3); TAKE(ui::Picture, fois4);
    TAKE(ui::StringGrid, SGOr); TAKE(ui::Panel, Panel1);
    TAKE(ui::Edit, Edit2); TAKE(ui::Edit, Edit3); TAKE(ui::Edit, Edit4); TAKE(ui::Edit, Edit0);
    TAKE(ui::Panel, PanelMenu);
    TAKE(ui::SpeedButton, Aid2); TAKE(ui::SpeedButton, Impri); TAKE(ui::SpeedButton, Nouv);
    TAKE(ui::SpeedButton, SpeedButton1); TAKE(ui::SpeedButton, Sav); TAKE(ui::SpeedButton, BMTA);
    TAKE(ui::ComboBox, Choi); TAKE(ui::ListBox, ListBox1);
    TAKE(ui::Edit, Sup); TAKE(ui::Edit, Sup2); TAKE(ui::Edit, Sup3); TAKE(ui::Edit, TL);
#undef TAKE

    QWidget* previous = nullptr;
    // Chains the named widgets so that each follows the one before it in the list.
    for (const QString& name : layout::tabOrder()) {
        QWidget* w = findChild<QWidget*>(name);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // Keyboard focus starts on the chord palette.
    SGOr->setFocus();
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The menu bar alone follows the window's width.
    if (PanelMenu)
        PanelMenu->resize(std::max(0, width() - 2 * layout::menuMargin), PanelMenu->height());
}

// Renders the region `r` of the window into an image of r's size. The device pixel ratio of 1
// keeps one pixel per logical unit, and the fill gives the window's colour to anything the
// rendering leaves untouched.
QImage TForm1::grabClient(const QRect& r)
{
    QImage img(r.size(), QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    img.fill(palette().color(QPalette::Window));
    render(&img, QPoint(0, 0), QRegion(r), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return img;
}
