/*
 * Turns a sheet view into file bytes in memory: a one-page A4 PDF drawn through QPainter with the
 * sheet fitted into the page, or a PNG of the rendered sheet image. Both write into a QBuffer and
 * return its data.
 */
#include "files/SheetPage.h"
#include "ui/Painting.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace files {

namespace {

constexpr int PdfResolution = 1200;   // the page's own unit; text and shapes stay vectors

} // namespace

QByteArray sheetPdf(const render::SheetView& view, QPageLayout::Orientation orientation, const QString& title)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(PdfResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Harmobloc"));
        QPainter p(&pdf);
        // The writer's width and height give the area inside the 10 mm margins in 1200-per-inch
        // device units, which fittedInside fills.
        const QRectF area(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
        render::drawSheet(p, view, ui::fittedInside(area, QSizeF(render::sheetSize(view))));
    }
    return out.data();
}

QByteArray sheetPng(const render::SheetView& view, int scale)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "png");
    writer.write(render::sheetImage(view, scale));
    return out.data();
}

} // namespace files
