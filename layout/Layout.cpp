#include "layout/Layout.h"
#include "layout/Roster.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace layout {

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString spaces(int n)
{
    return QString(n, u' ');
}

// The digits 1 to 7, each under one template picture.
QString templateNumbers()
{
    const int runs[] = {43, 43, 40, 42, 41, 40};
    QString s = QStringLiteral("1");
    for (int i = 0; i < 6; ++i)
        s += spaces(runs[i]) + QString::number(i + 2);
    return s;
}

QString instructionsText()
{
    return u8("1- Choisissez un style de Mesure (Parmi les 5 premières)") + spaces(12)
        + u8("2- DragDrop de la grille du haut vers le mot Accord désiré") + spaces(2) + u8("ou") + spaces(4)
        + u8("<\u2500") + spaces(3)
        + u8("Entrez votre accord dans la case verte (7 signes maximum) 3- DoubleClic sur 1 mot \"Accord\" ou sur "
             "l'accord à corriger")
        + spaces(13) + u8("4- Déposez par Double-Clic dans la grille du bas");
}

QString longChordText()
{
    return u8("Si 1 accord à plus de 7 symboles entrez") + spaces(2)
        + u8("le reste du texte dans 1 label ci-dessous") + spaces(2)
        + u8("et draguez le sous l'accord de la mesure") + spaces(6)
        + u8("souhaité. Puis déposez la mesure et") + spaces(9)
        + u8("récupérez les labels par Double-Clic (automatque si vous chagez de mesure");
}

using ui::FontSpec;
const FontSpec tahoma11b{"Tahoma", 11, true};
const FontSpec tahoma12b{"Tahoma", 12, true};
const FontSpec narrow11b{"Arial Narrow", 11, true};
const FontSpec narrow13b{"Arial Narrow", 13, true};
const QRgb darkGreen = rgb(0, 100, 0);
const QRgb undoColor = rgb(255, 204, 0);

std::vector<ControlSpec> build()
{
    using enum Flag;
    const Kind L = Kind::Label, P = Kind::Picture;
    std::vector<ControlSpec> c;
    auto label = [&](const char* n, int x, int y, int w, int h, QString t, FontSpec f, QRgb col, Flags fl = {}) {
        c.push_back({n, L, nullptr, x, y, w, h, std::move(t), f, col, 0, fl, 0});
    };
    // Slots and markers where the composer's table puts them on their template.
    auto slot = [&](const composer::SlotSpec& spec) {
        const QRect r = spec.rect.translated(templateRect(spec.name[2] - '0').topLeft());
        label(spec.name, r.x(), r.y(), r.width(), r.height(), spec.caption ? u8(spec.caption) : composer::EmptySlot,
              spec.font, composer::SlotTextColour, spec.centred ? Flags(Fixed | Centered) : Flags());
    };
    auto picture = [&](const char* n, int x, int y, int w, int h, Flags fl = {}) {
        c.push_back({n, P, nullptr, x, y, w, h, {}, {}, 0, 0, fl, 0});
    };
    auto templatePicture = [&](int t) {
        static const char* const names[] = {"Img1", "Img2", "Img3", "Img4", "Img5", "Img6", "Img7"};
        const QRect r = templateRect(t);
        picture(names[t - 1], r.x(), r.y(), r.width(), r.height());
    };
    // Signs at home, as the signs' table has them, unless the window opens with
    // them `away` from there.
    auto sign = [&](const char* n, QPoint away = {}) {
        const sheet::Item& item = *sheet::itemNamed(n);
        const QPoint at = item.home + away;
        picture(n, at.x(), at.y(), item.size.width(), item.size.height(), item.centred ? Flags(Centered) : Flags());
    };
    auto button = [&](const char* n, int x, int y, int w, int h, const char* t, QRgb col) {
        c.push_back({n, Kind::SpeedButton, "PanelMenu", x, y, w, h, u8(t), tahoma12b, col, 0, {}, 0});
    };
    auto edit = [&](const char* n, int x, int y, int w, int h, QString t, FontSpec f, QRgb col, QRgb back,
                    Flags fl, int limit) {
        c.push_back({n, Kind::Edit, nullptr, x, y, w, h, std::move(t), f, col, back, fl, limit});
    };

    // Graphic controls, in creation order.
    c.push_back({"Shape2", Kind::Shape, nullptr, 1035, 306, 489, 131, {}, {}, clAqua, clNavy, {}, 2});
    c.push_back({"Shape1", Kind::Shape, nullptr, 9, 186, 1513, 116, {}, {}, composer::BandColour, composer::BandColour, {}, 2});
    templatePicture(1);
    picture("Vu", 6, 307, 1025, 684);
    templatePicture(5);
    templatePicture(2);
    templatePicture(3);
    templatePicture(4);
    templatePicture(6);
    label("Label1", 39, 190, 98, 13, u8("1 Accord 4 temps"), tahoma11b, clBlack);
    label("Label2", 167, 190, 101, 13, u8("2 Accords 2T + 2T"), tahoma11b, clBlack);
    label("Label3", 292, 190, 108, 13, u8("3 Acc. 2T + 1T + 1T"), tahoma11b, clBlack);
    label("Label4", 424, 190, 108, 13, u8("3 Acc. 1T + 1T + 2T"), tahoma11b, clBlack);
    label("Label5", 549, 190, 119, 13, u8("4 Acc. 1T+1T+1T+1T"), tahoma11b, clBlack);
    label("Label6", 802, 190, 134, 13, u8("Même mesure qu'avant"), tahoma11b, clBlack);
    templatePicture(7);
    label("Label7", 683, 190, 111, 13, u8("1 Mesure de silence"), tahoma11b, clBlack);
    for (const composer::SlotSpec& spec : composer::allSlotSpecs())
        slot(spec);
    label("Label8", 1063, 230, 363, 65, instructionsText(), tahoma11b, clRed, WordWrap);
    label("Label12", 964, 205, 10, 20, u8("\u00D8"), FontSpec{"Arial Narrow", 16, true}, darkGreen, Fixed);
    label("Label13", 988, 205, 10, 20, u8("\u0394"), FontSpec{"Arial Narrow", 16, true}, darkGreen, Fixed);
    label("Label14", 1014, 205, 10, 20, u8("\u25A0"), FontSpec{"Arial Narrow", 16, true}, darkGreen, Fixed);
    label("Label11", 1030, 208, 476, 16,
          u8("<\u2500 Pour obtenir 1 des 3 symboles ci-contre, cliquez-dessus, il s'ajoutera dans la case verte"),
          narrow13b, darkGreen);
    sign("BarD");
    sign("BarG");
    // C1 and BarG2 (and BarG3 below) start a few pixels away from their home places
    // (sheet/Signs.h) on purpose: the window opens with them here, and the first
    // template click or double-click on them sends them home.
    sign("C1", {5, 0});
    sign("S1");
    label("Label10", 1087, 326, 71, 15, u8("Les Répétitions"), narrow11b, clBlue);
    label("Label17", 1072, 308, 420, 15,
          u8("Signes à déplacer par Double-clic et dragage dans la mesure choisie, sauf les 4 cases textes"),
          narrow11b, clBlack);
    sign("BarD2");
    sign("BarG2", {-1, -1});
    sign("Intro");
    sign("fois1");
    sign("fois2");
    sign("fois3");
    sign("fois4");
    label("Label18", 954, 278, 87, 13, u8("Double-Clic efface"), FontSpec{"Tahoma", 11, false}, darkGreen);
    label("Label19", 976, 191, 500, 13,
          u8("Accord à construire par vous-même dans la case verte (bémol, \u00D8, \u0394, pause \u25A0 sont admis)"),
          tahoma11b, clBlack);
    label("Label9", 79, 288, 796, 13, templateNumbers(), tahoma11b, clBlack);
    label("Label20", 12, 194, 7, 98, u8("M E S U R E S"), FontSpec{"Courier New", 11, true}, darkGreen, WordWrap);
    sign("BarG3", {0, -1});
    sign("BarD3");
    label("Label22", 1420, 360, 51, 15, u8("Indications"), narrow11b, clBlue);
    sign("Fin");
    label("Label15", 1191, 321, 191, 90, longChordText(), narrow11b, clBlue, WordWrap);
    label("Label21", 1301, 412, 88, 14, u8("Double-clic efface"), FontSpec{"Arial Narrow", 11, false}, clRed);
    label("Label24", 1410, 325, 105, 16, u8("(qui sont à draguer)"), narrow13b, clBlack);

    // Controls that are windows of their own, in creation order.
    c.push_back({"SGOr", Kind::Grid, nullptr, 8, 34, 1513, 145, {}, FontSpec{"Arial Rounded MT Bold", 13, false},
                 clWindowText, rgb(244, 244, 251), {}, 0});
    c.push_back({"Panel1", Kind::Panel, nullptr, 762, 36, 4, 143, {}, {}, rgb(64, 0, 64), 0, {}, 0});
    edit("Edit2", 10, sheet::FieldsTop, 127, 20, sheet::DefaultTempo, FontSpec{"Lucida Console", 16, true}, clRed, clWhite, {}, 11);
    edit("Edit3", 136, sheet::FieldsTop, 641, 20, sheet::DefaultTitle, FontSpec{"Lucida Console", 19, true}, clNavy, clWhite,
         Centered, 58);
    edit("Edit4", 722, sheet::FieldsTop, 302, 20, sheet::DefaultAuthor, FontSpec{"Lucida Console", 16, true}, rgb(0, 111, 0),
         clWhite, AlignRight, 26);
    edit("Edit0", 964, 252, 70, 25, u8("Eb79/Bb"), FontSpec{"Arial Narrow", 16, true}, clWindowText, clLime, {}, 7);
    c.push_back({"PanelMenu", Kind::Panel, nullptr, menuMargin, menuMargin, clientWidth - 2 * menuMargin, 28, {}, {},
                 clBlack, 0, {}, 0});
    button("Aid2", 1451, 0, 61, 28, "Aide", rgb(0, 221, 0));
    button("Impri", 1129, 0, 123, 28, "3- Imprimer", clLime);
    button("Nouv", 6, 0, 121, 28, "Nouvelle grille", clBtnFace);
    button("SpeedButton1", 133, 0, 188, 28, "Charger 1 Grille Existante", rgb(226, 226, 226));
    button("Sav", 976, 0, 155, 28, "4- Sauver une grille", clWhite);
    c.push_back({"Label23", L, "PanelMenu", 557, 6, 251, 14, u8("Choisir 1 à 8 lignes à sauver ou imprimer:"),
                 tahoma12b, rgb(255, 128, 128), 0, {}, 0});
    button("BMTA", 330, -1, 211, 28, "Changer Mesure,Titre, Auteur", clBtnFace);
    c.push_back({"Choi", Kind::Combo, "PanelMenu", 814, 3, 149, 22, sheet::choiceText(8), tahoma12b, clRed,
                 clWhite, {}, 0});
    // Undo and redo, in the free stretch between "3- Imprimer" and "Aide".
    button("Annul", 1258, 0, 92, 28, "Annuler", undoColor);
    button("Retab", 1354, 0, 94, 28, "Rétablir", undoColor);
    c.push_back({"ListBox1", Kind::List, nullptr, 1033, 440, 489, 551, {}, tahoma11b, clNavy, cl3DLight, {}, 0});
    for (const sheet::LabelLook& look : sheet::labelLooks) {
        const sheet::Item& item = *sheet::itemNamed(look.name);
        edit(look.name, item.home.x(), item.home.y(), item.size.width(), item.size.height(), sheet::LabelPlaceholder,
             look.font, look.color, look.back, {}, look.limit);
    }

    // Typing the chords: the button of the grid window, in the free corner of the
    // composer band right of the instructions; the one-line editor of a measure and
    // the reason it refuses one, both placed over the sheet's current cell and shown
    // only while in use.
    c.push_back({"SaisGrille", Kind::SpeedButton, nullptr, 1428, 234, 90, 24, u8("Saisir la grille"), tahoma11b,
                 clNavy, 0, Raised, 0});
    // Transposing the sheet, in the same corner under the grid window's button.
    c.push_back({"Transposer", Kind::SpeedButton, nullptr, 1428, 264, 90, 24, u8("Transposer\u2026"), tahoma11b,
                 clNavy, 0, Raised, 0});
    c.push_back({"Saisie", Kind::Edit, nullptr, 0, 0, 240, 26, {}, FontSpec{"Arial Narrow", 18, true}, clWindowText,
                 rgb(255, 255, 204), Hidden, 0});
    c.push_back({"SaisieMotif", L, nullptr, 0, 0, 380, 20, {}, tahoma11b, clRed, rgb(255, 255, 204), WordWrap | Hidden,
                 0});
    return c;
}


// The table in the roster's order: the roster alone says which controls exist and
// in what order they are created; the table above gives each one its place, text,
// font and colours, written in whatever order reads best.
std::vector<ControlSpec> inRosterOrder(std::vector<ControlSpec> table)
{
    static constexpr const char* roster[] = {
#define HARMOBLOC_CONTROL_NAME(type, name) #name,
        HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_NAME)
#undef HARMOBLOC_CONTROL_NAME
    };
    std::vector<ControlSpec> ordered;
    ordered.reserve(std::size(roster));
    for (const char* name : roster) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const ControlSpec& s) { return std::string_view(s.name) == name; });
        if (found == table.end())
            throw std::logic_error(std::string("the layout table has no place for ") + name);
        ordered.push_back(std::move(*found));
        table.erase(found);
    }
    if (!table.empty())
        throw std::logic_error(std::string("the layout table places a control the roster lacks: ") + table.front().name);
    return ordered;
}

} // namespace

QRect templateRect(int t)
{
    // The templates in a row along the composer band, 7 before 6.
    static constexpr int lefts[] = {22, 153, 284, 415, 546, 808, 677};
    if (t < 1 || t > composer::TemplateCount)
        return {};
    return QRect(lefts[t - 1], 207, sheet::TemplateWidth, sheet::TemplateHeight);
}

const std::vector<ControlSpec>& controls()
{
    static const std::vector<ControlSpec> c = inRosterOrder(build());
    return c;
}

const ControlSpec& control(std::string_view name)
{
    for (const ControlSpec& c : controls())
        if (name == c.name)
            return c;
    throw std::logic_error("the layout table has no control named " + std::string(name));
}

QStringList tabOrder()
{
    // The sheet first, where the window opens; then the header above it. The
    // palette is no stop: the keys do nothing there, and it shows no focus.
    return {"Vu", "Edit2", "Edit3", "Edit4", "Edit0", "Choi", "ListBox1", "Sup", "Sup2", "Sup3", "TL"};
}

QStringList quickInstructions()
{
    return {
        spaces(57) + u8("MODE D'EMPLOI RAPIDE"),
        QString(),
        u8("La grille du haut contient les accords les plus employés. Accord: en 7 caractères."),
        QString(),
        u8("Les 7 cases de mesures (Fond en Vert clair):"),
        QString(54, u'-'),
        u8("1ere  = 1 accord pour 1 mesure. "),
        u8("2eme = 2 accords pour 1 mesure."),
        u8("3eme = 3 accords pour 1 mesure, 2 temps, 1 temps, 1 temps."),
        u8("4eme = 3 accords pour 1 mesure, 1 temps, 1 temps, 2 temps."),
        u8("5eme = 4 accords pour 1 mesure, 1 temps, 1 temps, 1temps, 1 temps."),
        u8("6eme = Symbole pour même mesure que la précédente."),
        u8("7eme = Symbole pour1 silence de 1 mesure."),
        QString(),
        u8("La grille blanche du bas recevra toutes les mesures complètes, les silences,"),
        u8("ainsi que N°, Titre et Nom d'auteur "),
        u8("Elle est la Tablature d'accord que vous pourrez utiliser, sauver et imprimer.") + spaces(56),
        QString(),
        u8("1- Cliquez sur une des 7 mesures que vous désirez construire."),
        QString(),
        u8("2- Draguez l'accord de votre choix de la grille bleu vers un mot \"Accord\" de la "),
        u8("case de mesure que vous venez de sélectionner."),
        u8("Recommencez l'opération si plus de 1 accord dans la mesure."),
        QString(),
        u8("* Si l'accord désiré ne se trouve pas dans la grille bleu, vous pouvez en écrire"),
        u8("un dans le petit cadre vert, double-cliquez sur le mot \"Accord\" de votre choix"),
        u8("(Ou l'accord à remplacer) dans la mesure qui a été sélectionnée."),
        QString(),
        u8("** Si l'accord possede plus de 7 caractères, vous pouvez écrire les caratàres"),
        u8("manquant dans un petit Label texte et le draguer sous l'accord en question."),
        u8("Attention ne draguez jamais des Labels textes sur la grille blanche du bas,"),
        u8("ils ne seraient pas pris en compte, le logiciel remontera le label vous n'aurez"),
        u8("qu'à le placer à l'endoit de la mesure voulue."),
        u8("Si vous changez s'avis et que vous ne voulez plus du Label, double-cliquez "),
        u8("dessus et il retournra à sa position innitiale."),
        u8("NB: Regardez les exemples en cliquant au menu sur \"Aide\" ou particulièrement "),
        u8("la figure: \"4-Signes.jpg\" se trouvant dans le répertoire \"HTML\"."),
        QString(),
        u8("*** Si vous avez sélectionné la 6eme ou 7eme case de mesure, donc sans besoin "),
        u8("de dragage, vous pouvez passer directement à la ligne ci-après."),
        QString(),
        u8("3- Double-Cliquez sur une case de la Grille du bas pour y déposer la mesure "),
        u8("sélectionnée et complètement renseignée. "),
        u8("(c.à.d. Tous les mots \"Accords\" de la mesure sélectionnée devront être "),
        u8("remplacés au préalable par le nom d'un accord, ayant été dragué ou créé.)"),
        u8("Vous pouvez cliquer sur plusieurs cases si cette mesure se répète à plusieurs "),
        u8("endroits."),
        QString(),
        u8("4- Double-cliquez sur Mesure/tempo, Titre et Auteur pour renseigner la grille"),
        u8("de tablature, une fois terminé."),
        QStringLiteral(" "),
        u8("Pour Enregistrer votre travail ou le reprendre plus tard, sauvez-le en cliquant "),
        u8("sur: \"Sauver une Grille\". "),
        u8("Si vous souhaitez reprendre votre travail: Sauver sur \"8 Lignes\"."),
        QString(),
        u8("Pour Imprimer, vous avez 3 Choix, en cliquant sur \"Imprimer\""),
        QString(),
        u8("1- Choisissez: OUI pour imprimer sue une page en mode: \"Paysage\", "),
        u8("c.à.d. dans le sens le plus large de la feuille."),
        QString(),
        u8("2- Choisissez: NON pour imprimer sue une page en mode: \"Portrait\", "),
        u8("c.à.d. dans le sens le moins large."),
        QString(),
        u8("3- Enregistrer votre travail et utilisez un logiciel dessin possédant d'autres"),
        u8("possibilités de résultats, au niveaux tailles et réglages de l'imprimerie etc."),
        QString(),
        spaces(68) + u8("AU CLAVIER"),
        QString(),
        u8("Le cadre bleu montre la case courante de la grille du bas; les flèches, Début"),
        u8("et Fin le déplacent. Au démarrage, après Nouvelle grille, Charger, Saisir la"),
        u8("grille ou Transposer, le clavier est déjà sur la grille: pas besoin de clic."),
        QString(),
        u8("Pour taper une mesure: Entrée, ou la 1ère lettre de l'accord, sur la case"),
        u8("courante, puis la mesure (ex.: Dm7 G7). Entrée ou Tab la dépose et passe à la"),
        u8("case suivante, Échap abandonne."),
        QString(),
        u8("Pour corriger un accord: Entrée sur la mesure déjà déposée (ou clic droit,"),
        u8("\"Corriger la mesure\"), changez l'accord, puis Entrée."),
        QString(),
        u8("\"Saisir la grille\" (Ctrl+E): toute la grille en texte, Ctrl+Entrée l'applique."),
        u8("\"Charger 1 Grille Existante\" ouvre aussi les fichiers ChordPro (.cho ...)."),
        u8("\"Transposer…\" (Ctrl+T): monte ou descend tous les accords de la grille."),
        u8("Ctrl+Maj+E: exporte les accords de la grille dans un fichier ChordPro."),
        QString(),
        u8("Annuler: Ctrl+Z, Rétablir: Ctrl+Y. Suppr efface la case courante, Ctrl+C la"),
        u8("copie, Ctrl+V y colle la case copiée (ou clic droit sur la case)."),
        u8("Ces raccourcis et les autres marchent partout, sauf dans une case de texte"),
        u8("qui se sert de la touche (Ctrl+Z, Ctrl+C, Ctrl+V, Suppr y éditent le texte)."),
        QString(),
        u8("Le nombre de lignes à sauver ou imprimer se choisit juste avant de sauver:"),
        u8("Nouvelle grille et Charger le remettent à 8 lignes, la saisie au clavier et"),
        u8("Transposer n'y touchent pas."),
        QString(),
        u8("Ctrl+Q quitte le logiciel, après avoir demandé s'il faut sauver la grille."),
    };
}

} // namespace layout
