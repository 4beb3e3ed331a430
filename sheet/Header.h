#pragma once
// Rules of the sheet's head: the header fields and their strip, the line count,
// and the height every sheet is brought to.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace sheet {

// Texts the three header fields show on a new sheet and after BMTA.
inline const QString DefaultTempo = QStringLiteral("MesureTempo");
inline const QString DefaultTitle = QStringLiteral("Titre de la chanson...");
inline const QString DefaultAuthor = QStringLiteral("Auteur du Titre");

inline constexpr int FieldsTop = 313;           // window y of the three fields
inline constexpr int StripWidth = 1017;         // the header strip, from Edit2's top-left
inline constexpr int StripHeight = 20;
inline constexpr int StripTop = 6;              // sheet row the strip lands on
inline constexpr int SaveStripLeft = 4;
inline constexpr int PrintStripLeft = 10;

// Where the header strip lands in the sheet for a destination left edge:
// left .. 1016, rows 6 .. 25, narrower than the strip by `left` pixels.
QRect stripDestination(int left);

// The line chooser's item for `lines` (1 to 8): "1 ligne de mesures", "2 lignes de
// mesures", ...
QString choiceText(int lines);
// The chooser's eight items, 1 to 8 lines.
QStringList choiceItems();

// The line count a chooser text names, 1 to 8; nothing when the text is not one
// of the eight items exactly.
std::optional<int> linesForChoice(const QString& text);
// Rows kept for a chooser text; nothing when the text is not one of the eight
// items exactly (letter case and spaces count).
std::optional<int> heightForChoice(const QString& text);

// What the three header fields say: measure and tempo, title, author.
struct HeaderTexts {
    QString tempo, title, author;
    bool operator==(const HeaderTexts&) const = default;
};

// Whether two header texts make the same head. The title is compared as centred:
// leaving its field pads it with spaces, which its centred field shows as before.
bool sameHeader(const HeaderTexts& a, const HeaderTexts& b);

// The title padded with (57 - n) / 2 spaces on both sides, n its length in
// characters; a title longer than 56 characters stays as it is.
QString centredTitle(const QString& title);
// The title before centredTitle padded it: the text it was made from, or `title`
// itself when no centring gives it. The padding places the title on the page;
// it is not part of the song's name.
QString uncentredTitle(const QString& title);

// `picture` brought to `rows` rows: cut at the bottom, or extended there with
// white rows. The width is kept; the result is Format_RGB32.
QImage withRows(const QImage& picture, int rows);

} // namespace sheet
