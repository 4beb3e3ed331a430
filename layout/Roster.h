#pragma once
// The window's controls, each with its class, in creation order (which is also the
// stacking order). This is the one list of them: it declares TForm1's members and
// builds them, and gives each control the compile-time id (layout::Id) that its row
// of the layout table is keyed by, its name and its kind.
#define HARMOBLOC_CONTROLS(X)                                                                                   \
    X(ui::Shape, Shape2) X(ui::Shape, Shape1)                                                                   \
    X(ui::Picture, Img1) X(ui::Picture, Vu) X(ui::Picture, Img5) X(ui::Picture, Img2) X(ui::Picture, Img3)      \
    X(ui::Picture, Img4) X(ui::Picture, Img6)                                                                   \
    X(ui::Label, Label1) X(ui::Label, Label2) X(ui::Label, Label3) X(ui::Label, Label4) X(ui::Label, Label5)     \
    X(ui::Label, Label6) X(ui::Picture, Img7) X(ui::Label, Label7)                                              \
    X(ui::Label, Ed1) X(ui::Label, Ed2G) X(ui::Label, Ed3D) X(ui::Label, Ed2D) X(ui::Label, Ed3G)               \
    X(ui::Label, Ed4D) X(ui::Label, Ed3B) X(ui::Label, Ed4G) X(ui::Label, Ed4H) X(ui::Label, Ed5G)              \
    X(ui::Label, Ed5H) X(ui::Label, Ed5B) X(ui::Label, Ed6) X(ui::Label, Ed7)                                   \
    X(ui::Label, Label8) X(ui::Label, Label12) X(ui::Label, Label13) X(ui::Label, Label14) X(ui::Label, Label11) \
    X(ui::Picture, BarD) X(ui::Picture, BarG) X(ui::Picture, C1) X(ui::Picture, S1)                             \
    X(ui::Label, Label10) X(ui::Label, Label17)                                                                 \
    X(ui::Picture, BarD2) X(ui::Picture, BarG2) X(ui::Picture, Intro)                                           \
    X(ui::Picture, fois1) X(ui::Picture, fois2) X(ui::Picture, fois3) X(ui::Picture, fois4)                     \
    X(ui::Label, Label18) X(ui::Label, Label19) X(ui::Label, Label9) X(ui::Label, Label20)                      \
    X(ui::Picture, BarG3) X(ui::Picture, BarD3) X(ui::Label, Label22) X(ui::Picture, Fin)                       \
    X(ui::Label, Label15) X(ui::Label, Label21) X(ui::Label, Label24) X(ui::Label, Ed5D)                        \
    X(ui::StringGrid, SGOr) X(ui::Panel, Panel1)                                                                \
    X(ui::Edit, Edit2) X(ui::Edit, Edit3) X(ui::Edit, Edit4) X(ui::Edit, Edit0)                                 \
    X(ui::Panel, PanelMenu)                                                                                     \
    X(ui::SpeedButton, Aid2) X(ui::SpeedButton, Impri) X(ui::SpeedButton, Nouv)                                 \
    X(ui::SpeedButton, SpeedButton1) X(ui::SpeedButton, Sav) X(ui::Label, Label23) X(ui::SpeedButton, BMTA)     \
    X(ui::ComboBox, Choi) X(ui::SpeedButton, Annul) X(ui::SpeedButton, Retab) X(ui::ListBox, ListBox1)          \
    X(ui::Edit, Sup) X(ui::Edit, Sup2) X(ui::Edit, Sup3) X(ui::Edit, TL)                                       \
    X(ui::SpeedButton, SaisGrille) X(ui::SpeedButton, Transposer)                                              \
    X(ui::SpeedButton, Ecouter) X(ui::Edit, TempoEcoute) X(ui::Label, EcouteNote)                              \
    X(ui::Edit, Saisie) X(ui::Label, SaisieMotif)

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The classes the roster names; declared, not defined, so that code which only
// needs the controls' names and order does not pull in the widgets.
namespace ui {
class Shape;
class Picture;
class Label;
class StringGrid;
class Panel;
class Edit;
class SpeedButton;
class ComboBox;
class ListBox;
} // namespace ui

namespace layout {

enum class Kind { Label, Picture, Shape, SpeedButton, Edit, Combo, List, Grid, Panel };

// Each control class and its kind, both ways in one place: a class without a kind
// here does not compile as a control.
template <class T>
struct KindOf;
template <> struct KindOf<ui::Label> { static constexpr Kind value = Kind::Label; };
template <> struct KindOf<ui::Picture> { static constexpr Kind value = Kind::Picture; };
template <> struct KindOf<ui::Shape> { static constexpr Kind value = Kind::Shape; };
template <> struct KindOf<ui::SpeedButton> { static constexpr Kind value = Kind::SpeedButton; };
template <> struct KindOf<ui::Edit> { static constexpr Kind value = Kind::Edit; };
template <> struct KindOf<ui::ComboBox> { static constexpr Kind value = Kind::Combo; };
template <> struct KindOf<ui::ListBox> { static constexpr Kind value = Kind::List; };
template <> struct KindOf<ui::StringGrid> { static constexpr Kind value = Kind::Grid; };
template <> struct KindOf<ui::Panel> { static constexpr Kind value = Kind::Panel; };

// Every control as a compile-time id, numbered in creation order.
enum class Id : int {
#define HARMOBLOC_CONTROL_ID(type, name) name,
    HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_ID)
#undef HARMOBLOC_CONTROL_ID
};

inline constexpr std::size_t ControlCount = 0
#define HARMOBLOC_CONTROL_ONE(type, name) +1
    HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_ONE)
#undef HARMOBLOC_CONTROL_ONE
    ;

constexpr std::size_t index(Id id) { return static_cast<std::size_t>(id); }

// The controls' names, which are also their object names, in creation order.
inline constexpr std::array<std::string_view, ControlCount> controlNames = {
#define HARMOBLOC_CONTROL_NAME(type, name) #name,
    HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_NAME)
#undef HARMOBLOC_CONTROL_NAME
};

inline constexpr std::array<Kind, ControlCount> controlKinds = {
#define HARMOBLOC_CONTROL_KIND(type, name) KindOf<type>::value,
    HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_KIND)
#undef HARMOBLOC_CONTROL_KIND
};

// A string literal: the names are the roster's identifiers spelt out.
constexpr const char* nameOf(Id id) { return controlNames[index(id)].data(); }
constexpr Kind kindOf(Id id) { return controlKinds[index(id)]; }

// Template t's picture, t from 1 to 7.
inline constexpr Id templatePictures[] = {Id::Img1, Id::Img2, Id::Img3, Id::Img4, Id::Img5, Id::Img6, Id::Img7};

// The control named `name`, for tables outside the window that name controls by
// text; none for a name the roster lacks.
constexpr std::optional<Id> idNamed(std::string_view name)
{
    for (std::size_t i = 0; i < ControlCount; ++i)
        if (controlNames[i] == name)
            return static_cast<Id>(i);
    return std::nullopt;
}

} // namespace layout
