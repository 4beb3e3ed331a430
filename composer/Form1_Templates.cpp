// Choosing a measure template and resetting the composer.
#include "app/Form1.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"

void TForm1::RAZ(QObject*)
{
    Choi->setText(QStringLiteral("8 lignes de mesures"));
    SheetHeight = sheet::heightForLines(8);
    ui::setControlEnabled(Ed1, false);
    Ed1->setCaption(composer::EmptySlot);
    ui::setControlEnabled(Ed6, false);
    ui::setControlEnabled(Ed7, false);
    for (const auto& group : {std::vector<ui::Label*>{Ed2G, Ed2D}, std::vector<ui::Label*>{Ed3G, Ed3D, Ed3B},
                              std::vector<ui::Label*>{Ed4G, Ed4H, Ed4D},
                              std::vector<ui::Label*>{Ed5G, Ed5H, Ed5D, Ed5B}}) {
        for (ui::Label* slot : group)
            ui::setControlEnabled(slot, false);
        for (ui::Label* slot : group)
            slot->setCaption(composer::EmptySlot);
    }
    for (ui::Edit* label : {Sup, Sup2, Sup3, TL})
        label->setText(QStringLiteral("texte"));
}

namespace {
void chooseTemplate(TForm1& f, int n)
{
    f.RAZ(&f);
    f.ResetSignPositions(&f);
    ui::setControlEnabled(f.Ed6, n == 6);
    ui::setControlEnabled(f.Ed7, n == 7);
    const std::vector<std::vector<ui::Label*>> groups = {
        {f.Ed1}, {f.Ed2G, f.Ed2D}, {f.Ed3G, f.Ed3D, f.Ed3B}, {f.Ed4G, f.Ed4H, f.Ed4D}, {f.Ed5G, f.Ed5H, f.Ed5D, f.Ed5B}};
    for (size_t t = 0; t < groups.size(); ++t)
        if (int(t) + 1 == n)
            for (ui::Label* s : groups[t])
                ui::setControlEnabled(s, true);
    for (size_t t = 0; t < groups.size(); ++t)
        if (int(t) + 1 != n)
            for (ui::Label* s : groups[t])
                ui::setControlEnabled(s, false);
}
} // namespace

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
