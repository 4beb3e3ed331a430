#include "ui/Cursors.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
// Qt keeps a widget's cursor as a shape, not as our id; the id rides along as a
// property so that it reads back exactly as it was set.
constexpr char kCursorProperty[] = "Cursor";

TCursor shownScreenCursor = crDefault;
} // namespace

QCursor toQCursor(TCursor id)
{
    switch (id) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crSQLWait: return QCursor(Qt::BusyCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case crDefault:
    case crArrow:
    default: return QCursor(Qt::ArrowCursor);
    }
}

void setScreenCursor(TCursor id)
{
    if (id == shownScreenCursor)
        return;
    // Qt's override cursors form a stack; ours is a single value, so it owns one
    // entry: pushed when a cursor is first set, changed in place after that, and
    // popped when the default comes back.
    if (id == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (shownScreenCursor == crDefault)
        QGuiApplication::setOverrideCursor(toQCursor(id));
    else
        QGuiApplication::changeOverrideCursor(toQCursor(id));
    shownScreenCursor = id;
}

TCursor screenCursor()
{
    return shownScreenCursor;
}

void setControlCursor(QWidget* w, TCursor id)
{
    if (!w)
        return;
    if (id == crDefault) {
        w->unsetCursor();
        w->setProperty(kCursorProperty, QVariant());
    } else {
        w->setCursor(toQCursor(id));
        w->setProperty(kCursorProperty, QVariant::fromValue<int>(id));
    }
}

TCursor controlCursor(const QWidget* w)
{
    if (!w)
        return crDefault;
    return static_cast<TCursor>(w->property(kCursorProperty).toInt());
}

} // namespace ui
