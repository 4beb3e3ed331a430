// Choosing a measure template and resetting the composer.
#include "app/Form1.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"

// Empties the composer: choice text and sheet height for 8 lines, every slot of templates 1 to 5
// disabled and reading "Accord", both markers off, and the four text boxes back to "texte".
void TForm1::RAZ(QObject*)
{
    Choi->setText(sheet::choiceText(8));
    SheetHeight = sheet::heightForLines(8);
    ui::setControlEnabled(Ed1, false);
    Ed1->setCaption(composer::EmptySlot);
    ui::setControlEnabled(Ed6, false);
    ui::setControlEnabled(Ed7, false);
    // Ed1 is handled above; this loop covers the slots of templates 2 to 5.
    for (int n = 2; n <= 5; ++n) {
        for (ui::Label* slot : templateSlots(n))
            ui::setControlEnabled(slot, false);
        for (ui::Label* slot : templateSlots(n))
            slot->setCaption(composer::EmptySlot);
    }
    for (ui::Edit* label : {Sup, Sup2, Sup3, TL})
        label->setText(QStringLiteral("texte"));
}

namespace {
// RAZ runs first, so every slot reads "Accord" and is disabled before anything is enabled; sign
// positions are then reset, a marker is enabled only when n is 6 or 7, template n's slots are
// enabled, and those of the other templates 1 to 5 are disabled.
void chooseTemplate(TForm1& f, int n)
{
    f.RAZ(&f);
    f.ResetSignPositions(&f);
    ui::setControlEnabled(f.Ed6, n == 6);
    ui::setControlEnabled(f.Ed7, n == 7);
    for (ui::Label* s : f.templateSlots(n))
        ui::setControlEnabled(s, true);
    for (int other = 1; other <= 5; ++other)
        if (other != n)
            for (ui::Label* s : f.templateSlots(other))
                ui::setControlEnabled(s, false);
}
} // namespace

// Each template picture's click calls chooseTemplate with its own number; bindTemplateHandlers
// wires these up.
void TForm1::Img1Click(QObject*) { chooseTemplate(*this, 1); }
void TForm1::Img2Click(QObject*) { chooseTemplate(*this, 2); }
void TForm1::Img3Click(QObject*) { chooseTemplate(*this, 3); }
void TForm1::Img4Click(QObject*) { chooseTemplate(*this, 4); }
void TForm1::Img5Click(QObject*) { chooseTemplate(*this, 5); }
void TForm1::Img6Click(QObject*) { chooseTemplate(*this, 6); }
void TForm1::Img7Click(QObject*) { chooseTemplate(*this, 7); }

void TForm1::bindTemplateHandlers()
{
    Img1->handlers().onClick = ui::handler(this, &TForm1::Img1Click);
    Img2->handlers().onClick = ui::handler(this, &TForm1::Img2Click);
    Img3->handlers().onClick = ui::handler(this, &TForm1::Img3Click);
    Img4->handlers().onClick = ui::handler(this, &TForm1::Img4Click);
    Img5->handlers().onClick = ui::handler(this, &TForm1::Img5Click);
    Img6->handlers().onClick = ui::handler(this, &TForm1::Img6Click);
    Img7->handlers().onClick = ui::handler(this, &TForm1::Img7Click);
}
