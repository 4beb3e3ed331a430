#pragma once
// The sheet as a page of a PDF file and as a large PNG picture, made in memory;
// files::writeFile puts them on disk whole or not at all.
#include "render/Page.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

namespace files {

// One A4 page in `orientation` with the sheet as large as it fits inside margins
// of 10 mm, centred, its proportions kept; its texts are text in embedded fonts.
// `title` names the document in the file's properties.
QByteArray sheetPdf(const render::SheetView& view, QPageLayout::Orientation orientation, const QString& title);

// The sheet drawn at `scale` times its size, as a PNG file.
QByteArray sheetPng(const render::SheetView& view, int scale);

} // namespace files
