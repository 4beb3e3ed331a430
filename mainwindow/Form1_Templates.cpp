// Choosing a measure template and resetting the composer.
#include "mainwindow/Form1.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"

#include <utility>

void TForm1::RAZ(QObject*)
{
    Choi->setText(sheet::choiceText(8));
    document().setLines(sheet::Lines);
    ui::setControlEnabled(Ed1, false);
    Ed1->setCaption(composer::EmptySlot);
    ui::setControlEnabled(Ed6, false);
    ui::setControlEnabled(Ed7, false);
    for (int n = 2; n <= 5; ++n) {
        for (ui::Label* slot : templateSlots(n))
            ui::setControlEnabled(slot, false);
        for (ui::Label* slot : templateSlots(n))
            slot->setCaption(composer::EmptySlot);
    }
    for (ui::Edit* label : {Sup, Sup2, Sup3, TL})
        label->setText(sheet::LabelPlaceholder);
}

void TForm1::chooseTemplate(int n)
{
    RAZ(this);
    ResetSignPositions(this);
    ui::setControlEnabled(Ed6, n == 6);
    ui::setControlEnabled(Ed7, n == 7);
    for (ui::Label* s : templateSlots(n))
        ui::setControlEnabled(s, true);
    for (int other = 1; other <= 5; ++other)
        if (other != n)
            for (ui::Label* s : templateSlots(other))
                ui::setControlEnabled(s, false);
}

void TForm1::Img1Click(QObject*) { chooseTemplate(1); }
void TForm1::Img2Click(QObject*) { chooseTemplate(2); }
void TForm1::Img3Click(QObject*) { chooseTemplate(3); }
void TForm1::Img4Click(QObject*) { chooseTemplate(4); }
void TForm1::Img5Click(QObject*) { chooseTemplate(5); }
void TForm1::Img6Click(QObject*) { chooseTemplate(6); }
void TForm1::Img7Click(QObject*) { chooseTemplate(7); }

void TForm1::bindTemplateHandlers()
{
    using Handler = void (TForm1::*)(QObject*);
    const std::pair<ui::Picture*, Handler> pictures[] = {
        {Img1, &TForm1::Img1Click}, {Img2, &TForm1::Img2Click}, {Img3, &TForm1::Img3Click},
        {Img4, &TForm1::Img4Click}, {Img5, &TForm1::Img5Click}, {Img6, &TForm1::Img6Click},
        {Img7, &TForm1::Img7Click}};
    for (const auto& [picture, click] : pictures)
        picture->handlers().onClick = ui::handler(this, click);
}
