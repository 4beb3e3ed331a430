#include "layout/Layout.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"

#include <array>
#include <optional>
#include <type_traits>
#include <utility>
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
constexpr FontSpec tahoma11b{"Tahoma", 11, true};
constexpr FontSpec tahoma12b{"Tahoma", 12, true};
constexpr FontSpec narrow11b{"Arial Narrow", 11, true};
constexpr FontSpec narrow13b{"Arial Narrow", 13, true};
constexpr FontSpec narrow16b{"Arial Narrow", 16, true};
constexpr QRgb darkGreen = rgb(0, 100, 0);
constexpr QRgb undoColor = rgb(255, 204, 0);
constexpr QRgb typingBack = rgb(255, 255, 204);

constexpr QRect templateAt(int t)
{
    // The templates in a row along the composer band, 7 before 6.
    constexpr int lefts[] = {22, 153, 284, 415, 546, 808, 677};
    if (t < 1 || t > composer::TemplateCount)
        return {};
    return QRect(lefts[t - 1], 207, sheet::TemplateWidth, sheet::TemplateHeight);
}

static_assert(std::size(templatePictures) == composer::TemplateCount);

// A control's text: UTF-8 written in the table, or made by a function where it is
// built from parts or kept by a rule of its own.
struct Text {
    const char* utf8 = nullptr;
    QString (*make)() = nullptr;
    constexpr Text() = default;
    constexpr Text(const char* s) : utf8(s) {}
    // Any function or capture-free lambda that makes the text.
    template <class F>
        requires std::is_convertible_v<F, QString (*)()>
    constexpr Text(F f) : make(f)
    {
    }
    QString toString() const { return make ? make() : utf8 ? u8(utf8) : QString(); }
};

// A row of the layout table. It names its control by id; the name, the kind and
// the creation order come from the roster.
struct Row {
    Id id{};
    std::optional<Id> parent;
    int x = 0, y = 0, w = 0, h = 0;
    Text text;
    FontSpec font{};
    QRgb color = 0;
    QRgb back = 0;
    Flags flags = {};
    int limit = 0;
};

// The rows by id, and which ids have one. Each way of writing a row checks that
// its control is of the kind the row is for: a mistake stops the compiler here.
struct Table {
    std::array<Row, ControlCount> rows{};
    std::array<bool, ControlCount> given{};

    constexpr void put(Kind kind, const Row& row)
    {
        if (kindOf(row.id) != kind)
            throw "this row is written for a control of another kind";
        if (given[index(row.id)])
            throw "this control has a row already";
        if (row.parent && (kindOf(*row.parent) != Kind::Panel || index(*row.parent) > index(row.id)))
            throw "a control's parent must be a panel created before it";
        given[index(row.id)] = true;
        rows[index(row.id)] = row;
    }
    constexpr void label(Id id, int x, int y, int w, int h, Text t, FontSpec f, QRgb col, Flags fl = {})
    {
        put(Kind::Label, {id, {}, x, y, w, h, t, f, col, 0, fl, 0});
    }
    constexpr void picture(Id id, QRect r, Flags fl = {})
    {
        put(Kind::Picture, {id, {}, r.x(), r.y(), r.width(), r.height(), {}, {}, 0, 0, fl, 0});
    }
    // Slots and markers where the composer's table puts them on template t.
    constexpr void slot(int t, const composer::SlotPlace& place)
    {
        const QRect r = place.rect.translated(templateAt(t).topLeft());
        label(named(place.name), r.x(), r.y(), r.width(), r.height(),
              place.caption ? Text(place.caption) : Text([] { return composer::EmptySlot; }), place.font,
              composer::SlotTextColour, place.centred ? Flags(Flag::Fixed | Flag::Centered) : Flags());
    }
    // Signs at home, as the signs' table has them, unless the window opens with
    // them `away` from there.
    constexpr void sign(Id id, QPoint away = {})
    {
        const sheet::Item& item = itemOf(id);
        picture(id, QRect(item.home + away, item.size), item.centred ? Flags(Flag::Centered) : Flags());
    }
    constexpr void button(Id id, int x, int y, int w, int h, const char* t, QRgb col)
    {
        put(Kind::SpeedButton, {id, Id::PanelMenu, x, y, w, h, t, tahoma12b, col, 0, {}, 0});
    }
    constexpr void edit(Id id, int x, int y, int w, int h, Text t, FontSpec f, QRgb col, QRgb back, Flags fl, int limit)
    {
        put(Kind::Edit, {id, {}, x, y, w, h, t, f, col, back, fl, limit});
    }

    static constexpr Id named(std::string_view name)
    {
        const std::optional<Id> id = idNamed(name);
        if (!id)
            throw "a table outside the layout names a control the roster lacks";
        return *id;
    }
    static constexpr const sheet::Item& itemOf(Id id)
    {
        // Searched here, not through a pointer tested against null: with the
        // sanitizers on, the compiler takes no such test as a constant.
        for (const sheet::Item& item : sheet::items)
            if (nameOf(id) == std::string_view(item.name))
                return item;
        throw "the signs' table has no item of this name";
    }
};

consteval Table build()
{
    using enum Flag;
    using enum Id;
    Table c;

    // Graphic controls.
    c.put(Kind::Shape, {Shape2, {}, 1035, 306, 489, 131, {}, {}, clAqua, clNavy, {}, 2});
    c.put(Kind::Shape, {Shape1, {}, 9, 186, 1513, 116, {}, {}, composer::BandColour, composer::BandColour, {}, 2});
    for (int t = 1; t <= composer::TemplateCount; ++t)
        c.picture(templatePictures[t - 1], templateAt(t));
    c.picture(Vu, QRect(6, 307, 1025, 684));
    c.label(Label1, 39, 190, 98, 13, "1 Accord 4 temps", tahoma11b, clBlack);
    c.label(Label2, 167, 190, 101, 13, "2 Accords 2T + 2T", tahoma11b, clBlack);
    c.label(Label3, 292, 190, 108, 13, "3 Acc. 2T + 1T + 1T", tahoma11b, clBlack);
    c.label(Label4, 424, 190, 108, 13, "3 Acc. 1T + 1T + 2T", tahoma11b, clBlack);
    c.label(Label5, 549, 190, 119, 13, "4 Acc. 1T+1T+1T+1T", tahoma11b, clBlack);
    c.label(Label6, 802, 190, 134, 13, "Même mesure qu'avant", tahoma11b, clBlack);
    c.label(Label7, 683, 190, 111, 13, "1 Mesure de silence", tahoma11b, clBlack);
    for (int t = 1; t <= composer::TemplateCount; ++t) {
        for (const composer::SlotPlace& place : composer::slotsOf(t))
            c.slot(t, place);
        if (composer::hasMarker(t))
            c.slot(t, *composer::markerOf(t));
    }
    c.label(Label8, 1063, 230, 363, 65, instructionsText, tahoma11b, clRed, WordWrap);
    c.label(Label12, 964, 205, 10, 20, "\u00D8", narrow16b, darkGreen, Fixed);
    c.label(Label13, 988, 205, 10, 20, "\u0394", narrow16b, darkGreen, Fixed);
    c.label(Label14, 1014, 205, 10, 20, "\u25A0", narrow16b, darkGreen, Fixed);
    c.label(Label11, 1030, 208, 476, 16,
            "<\u2500 Pour obtenir 1 des 3 symboles ci-contre, cliquez-dessus, il s'ajoutera dans la case verte",
            narrow13b, darkGreen);
    c.sign(BarD);
    c.sign(BarG);
    // C1 and BarG2 (and BarG3 below) start a few pixels away from their home places
    // (sheet/Signs.h) on purpose: the window opens with them here, and the first
    // template click or double-click on them sends them home.
    c.sign(C1, {5, 0});
    c.sign(S1);
    c.label(Label10, 1087, 326, 71, 15, "Les Répétitions", narrow11b, clBlue);
    c.label(Label17, 1072, 308, 420, 15,
            "Signes à déplacer par Double-clic et dragage dans la mesure choisie, sauf les 4 cases textes",
            narrow11b, clBlack);
    c.sign(BarD2);
    c.sign(BarG2, {-1, -1});
    c.sign(Intro);
    c.sign(fois1);
    c.sign(fois2);
    c.sign(fois3);
    c.sign(fois4);
    c.label(Label18, 954, 278, 87, 13, "Double-Clic efface", FontSpec{"Tahoma", 11, false}, darkGreen);
    c.label(Label19, 976, 191, 500, 13,
            "Accord à construire par vous-même dans la case verte (bémol, \u00D8, \u0394, pause \u25A0 sont admis)",
            tahoma11b, clBlack);
    c.label(Label9, 79, 288, 796, 13, templateNumbers, tahoma11b, clBlack);
    c.label(Label20, 12, 194, 7, 98, "M E S U R E S", FontSpec{"Courier New", 11, true}, darkGreen, WordWrap);
    c.sign(BarG3, {0, -1});
    c.sign(BarD3);
    c.label(Label22, 1420, 360, 51, 15, "Indications", narrow11b, clBlue);
    c.sign(Fin);
    c.label(Label15, 1191, 321, 191, 90, longChordText, narrow11b, clBlue, WordWrap);
    c.label(Label21, 1301, 412, 88, 14, "Double-clic efface", FontSpec{"Arial Narrow", 11, false}, clRed);
    c.label(Label24, 1410, 325, 105, 16, "(qui sont à draguer)", narrow13b, clBlack);

    // Controls that are windows of their own.
    c.put(Kind::Grid, {SGOr, {}, 8, 34, 1513, 145, {}, FontSpec{"Arial Rounded MT Bold", 13, false}, clWindowText,
                       rgb(244, 244, 251), {}, 0});
    c.put(Kind::Panel, {Panel1, {}, 762, 36, 4, 143, {}, {}, rgb(64, 0, 64), 0, {}, 0});
    c.edit(Edit2, 10, sheet::FieldsTop, 127, 20, [] { return sheet::DefaultTempo; },
           FontSpec{"Lucida Console", 16, true}, clRed, clWhite, {}, 11);
    c.edit(Edit3, 136, sheet::FieldsTop, 641, 20, [] { return sheet::DefaultTitle; },
           FontSpec{"Lucida Console", 19, true}, clNavy, clWhite, Centered, 58);
    c.edit(Edit4, 722, sheet::FieldsTop, 302, 20, [] { return sheet::DefaultAuthor; },
           FontSpec{"Lucida Console", 16, true}, rgb(0, 111, 0), clWhite, AlignRight, 26);
    c.edit(Edit0, 964, 252, 70, 25, "Eb79/Bb", narrow16b, clWindowText, clLime, {}, 7);
    c.put(Kind::Panel,
          {PanelMenu, {}, menuMargin, menuMargin, clientWidth - 2 * menuMargin, 28, {}, {}, clBlack, 0, {}, 0});
    c.button(Aid2, 1451, 0, 61, 28, "Aide", rgb(0, 221, 0));
    c.button(Impri, 1129, 0, 123, 28, "3- Imprimer", clLime);
    c.button(Nouv, 6, 0, 121, 28, "Nouvelle grille", clBtnFace);
    c.button(SpeedButton1, 133, 0, 188, 28, "Charger 1 Grille Existante", rgb(226, 226, 226));
    c.button(Sav, 976, 0, 155, 28, "4- Sauver une grille", clWhite);
    c.put(Kind::Label, {Label23, PanelMenu, 557, 6, 251, 14, "Choisir 1 à 8 lignes à sauver ou imprimer:", tahoma12b,
                        rgb(255, 128, 128), 0, {}, 0});
    c.button(BMTA, 330, -1, 211, 28, "Changer Mesure,Titre, Auteur", clBtnFace);
    c.put(Kind::Combo, {Choi, PanelMenu, 814, 3, 149, 22, [] { return sheet::choiceText(8); }, tahoma12b, clRed,
                        clWhite, {}, 0});
    // Undo and redo, in the free stretch between "3- Imprimer" and "Aide".
    c.button(Annul, 1258, 0, 92, 28, "Annuler", undoColor);
    c.button(Retab, 1354, 0, 94, 28, "Rétablir", undoColor);
    c.put(Kind::List, {ListBox1, {}, 1033, 440, 489, 551, {}, tahoma11b, clNavy, cl3DLight, {}, 0});
    // The text labels at home, lettered as the signs' table says.
    for (const sheet::LabelLook& look : sheet::labelLooks) {
        const Id id = Table::named(look.name);
        const sheet::Item& item = Table::itemOf(id);
        c.edit(id, item.home.x(), item.home.y(), item.size.width(), item.size.height(),
               [] { return sheet::LabelPlaceholder; }, look.font, look.color, look.back, {}, look.limit);
    }

    // Typing the chords: the button of the grid window, in the free corner of the
    // composer band right of the instructions; the one-line editor of a measure and
    // the reason it refuses one, both placed over the sheet's current cell and shown
    // only while in use.
    c.put(Kind::SpeedButton, {SaisGrille, {}, 1428, 234, 90, 24, "Saisir la grille", tahoma11b, clNavy, 0, Raised, 0});
    // Transposing the sheet, in the same corner under the grid window's button.
    c.put(Kind::SpeedButton, {Transposer, {}, 1428, 264, 90, 24, "Transposer\u2026", tahoma11b, clNavy, 0, Raised, 0});
    c.put(Kind::Edit, {Saisie, {}, 0, 0, 240, 26, {}, FontSpec{"Arial Narrow", 18, true}, clWindowText, typingBack,
                       Hidden, 0});
    c.put(Kind::Label, {SaisieMotif, {}, 0, 0, 380, 20, {}, tahoma11b, clRed, typingBack, WordWrap | Hidden, 0});
    // Hearing the grid: the button and the tempo of the playback, in the free
    // stretch between the last template and the instructions, under the symbol
    // buttons, left of the column where the repeat bars go home on the template
    // row (1052); what the playback leaves out, over the top of the quick
    // instructions and only while it plays.
    c.put(Kind::SpeedButton, {Ecouter, {}, 948, 227, 64, 23, "\u00C9couter", tahoma11b, clNavy, 0, Raised, 0});
    c.edit(TempoEcoute, 1015, 228, 34, 21, "", tahoma12b, clRed, clWhite, Centered, 3);
    c.put(Kind::Label, {EcouteNote, {}, 1033, 440, 489, 16, {}, tahoma11b, clNavy, typingBack, Fixed | Hidden, 0});
    return c;
}

constexpr Table table = build();

// Every control of the roster has its row: for one that lacks it, the compiler
// names it in the failing instantiation.
template <Id id>
constexpr bool hasRow()
{
    static_assert(table.given[index(id)], "a control of the roster has no row in the layout table");
    return true;
}
template <std::size_t... i>
constexpr bool everyControlHasRow(std::index_sequence<i...>)
{
    return (hasRow<static_cast<Id>(i)>() && ...);
}
static_assert(everyControlHasRow(std::make_index_sequence<ControlCount>()));

} // namespace

QRect templateRect(int t)
{
    return templateAt(t);
}

const std::vector<ControlSpec>& controls()
{
    static const std::vector<ControlSpec> specs = [] {
        std::vector<ControlSpec> c;
        c.reserve(ControlCount);
        for (const Row& r : table.rows)
            c.push_back({nameOf(r.id), kindOf(r.id), r.parent ? nameOf(*r.parent) : nullptr, r.x, r.y, r.w, r.h,
                         r.text.toString(), r.font, r.color, r.back, r.flags, r.limit, r.id, r.parent});
        return c;
    }();
    return specs;
}

const ControlSpec& control(Id id)
{
    return controls()[index(id)];
}

const ControlSpec& control(std::string_view name)
{
    if (const std::optional<Id> id = idNamed(name))
        return control(*id);
    throw std::logic_error("the window has no control named " + std::string(name));
}

std::span<const Id> tabStops()
{
    // The sheet first, where the window opens; then the header above it. The
    // palette is no stop: the keys do nothing there, and it shows no focus.
    using enum Id;
    static constexpr Id stops[] = {Vu, Edit2, Edit3, Edit4, Edit0, TempoEcoute, Choi, ListBox1, Sup, Sup2, Sup3, TL};
    return stops;
}

QStringList tabOrder()
{
    QStringList names;
    for (Id id : tabStops())
        names << QString::fromLatin1(nameOf(id));
    return names;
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
