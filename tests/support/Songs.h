#pragma once
// Songs the suites read, once: a whole grid to export, play and read back.
#include "chart/Grid.h"

#include <QString>
#include <QtGlobal>

namespace testing {

// 32 bars of a standard in three lines: repeat bars, a volta, a repeated measure,
// FIN in the margin, a silent last measure, the header's four directives.
inline const char* const autumnLeaves = R"({title: Autumn Leaves}
{composer: J. Kosma}
{time: 4/4}
{tempo: 120}
{start_of_grid}
A |: Cm7 . . . | F7 . . . | BbM7 . . . | EbM7 . . . | AØ . . . | D7 . . . |1 Gm . . . | G7 . . . :|

B || Am7b5 . . . | D7 . . . | Gm . . . | % | Cm7 . . . | F7 . . . | BbM7 . . . | EbΔ . . . ||

Fin | Am7b5 . . . | D7 . . . | Gm7 . C7 . | Fm7 . Bb7 . | EbΔ . . . | Am7b5 . D7 . | Gm . . . | N.C. |.
{end_of_grid}
)";

// The sheet a grid text makes; an empty one, said in the log, when it does not read.
inline chart::Sheet gridOf(const QString& text)
{
    const chart::Result<chart::Sheet> r = chart::readGrid(text);
    if (!r)
        qWarning("%s", qPrintable(r.error().message));
    return r ? r.value() : chart::Sheet{};
}

} // namespace testing
