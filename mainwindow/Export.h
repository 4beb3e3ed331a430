#pragma once
// What saving and printing share: the picture that leaves the program, and the
// focus moved out of the header fields before the strip is copied.
#include "mainwindow/Form1.h"

#include <QImage>
#include <memory>

namespace files {

// Holds the picture that leaves the program for exactly one save or print, so
// that nothing of it stays behind when the operation fails half-way.
class ExportScope {
public:
    ExportScope(std::unique_ptr<QImage>& slot, QImage picture) : slot_(slot)
    {
        slot_ = std::make_unique<QImage>(std::move(picture));
    }
    ~ExportScope() { slot_.reset(); }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;
    const QImage& picture() const { return *slot_; }

private:
    std::unique_ptr<QImage>& slot_;
};

// For one save or print: the focus on the palette, then, once done, back where
// the user had it (the sheet, a field), so that the keys go on from there; the
// palette takes no keys.
class PaletteFocus {
public:
    explicit PaletteFocus(TForm1& f) : back_(&f) { f.focusPalette(); }

private:
    ui::FocusComesBack back_;
};


} // namespace files
