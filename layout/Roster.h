#pragma once
// The window's controls, each with its class, in creation order (which is also the
// stacking order). This one list declares TForm1's members, orders the layout
// table that builds them, and finds them once built.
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
    X(ui::SpeedButton, SaisGrille) X(ui::SpeedButton, Transposer) X(ui::Edit, Saisie)                          \
    X(ui::Label, SaisieMotif)
