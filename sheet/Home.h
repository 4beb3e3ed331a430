#pragma once
// Home positions of the movable signs and text labels.
#include <QPoint>
#include <array>

namespace sheet {

struct Home {
    const char* item;
    QPoint pos;   // Left, Top in the window
};

// In the order they are put back.
inline constexpr std::array<Home, 18> homePositions = {{
    {"BarD", {1169, 344}},  {"BarD2", {1103, 344}}, {"BarD3", {1123, 344}}, {"BarG2", {1052, 344}},
    {"BarG", {1149, 344}},  {"BarG3", {1072, 344}}, {"C1", {1465, 347}},    {"TL", {1388, 412}},
    {"Fin", {1435, 347}},   {"Intro", {1392, 347}}, {"fois1", {1404, 376}}, {"fois2", {1456, 376}},
    {"fois3", {1404, 394}}, {"fois4", {1456, 394}}, {"S1", {1493, 347}},    {"Sup", {1197, 412}},
    {"Sup2", {1234, 412}},  {"Sup3", {1267, 412}},
}};

} // namespace sheet
