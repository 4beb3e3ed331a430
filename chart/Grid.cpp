/*
 * Reads a chord-grid text, made of ChordPro-style directives and bar-separated measures, into a
 * Sheet of cells, and writes a Sheet back as such text. On reading, checkText first rejects
 * overlong text or control characters. splitLines and tokens then cut each line into plain, quoted
 * and note tokens, splitting bars typed against chords. Reader walks the lines: it gathers header
 * directives, reads each grid line's margins and bars, and closes measures into cells, with
 * measureOf choosing a template. The first fault is thrown as a Failure and caught in run().
 * readGridFile decodes bytes before this, from a BOM, strict UTF-8 or Latin-1. The writer quotes
 * chords, labels and header values wherever plain words would read back differently.
 */
#include "chart/Grid.h"

#include <QLocale>
#include <QStringList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <tuple>
#include <vector>

namespace chart {

namespace {

// ---------------------------------------------------------------------------
// Text, lines and tokens

struct Token {
    Token() = default;
    // A token's text is a view into the text being read, so that text must outlive the token; pos
    // is an offset into the whole text, not into the line.
    Token(QStringView t, int p) : text(t), pos(p) {}
    QStringView text;   // as written
    int pos = 0;        // in the whole text
    enum Kind { Plain, Quoted, Note } kind = Plain;   // Note: an annotation, "*..."
    QString value;      // a quoted token's text, or a note's
    // Set for a note written as *"..."; its value is then taken as a label as written, never as a
    // sign word or as the left double bar "*||".
    bool quotedNote = false;
    // Set only by tokens(); checkQuoting raises it as an error when the token is used, so an
    // unreadable token that is never used reports nothing.
    QString fault;      // why its quoting cannot be read
};

struct TextLine {
    int number;   // from 1
    int start;    // offset of its first character
    QStringView text;
};

// Breaks on "\n", "\r" or "\r\n", counting each break once. The loop runs up to i == size so the
// last line is always pushed, even when it is empty. For example, "a\r\nb\n" gives "a" at 0, "b"
// at 3 and "" at 5.
std::vector<TextLine> splitLines(QStringView text)
{
    std::vector<TextLine> lines;
    int start = 0;
    int number = 1;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.push_back({number++, start, text.mid(start, i - start)});
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// Gives -1 for any character that is not a hex digit, so callers test the result with >= 0.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Declared ahead because readQuoted's fault message quotes the bad escape with it.
QString quoted(QStringView s);

// Reads the quoted text opening at t[at] into `value`; gives the index past its
// closing quote, or t.size() when it is not closed. `fault` tells what cannot be
// read: no closing quote, or a backslash that starts no known escape.
int readQuoted(QStringView t, int at, QString& value, QString& fault)
{
    int i = at + 1;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == u'"')
            return i + 1;
        if (c != u'\\') {
            value += c;
            ++i;
            continue;
        }
        // A backslash before '"' or another backslash stands for that character.
        if (i + 1 < t.size() && (t[i + 1] == u'"' || t[i + 1] == u'\\')) {
            value += t[i + 1];
            i += 2;
            continue;
        }
        if (i + 5 < t.size() && t[i + 1] == u'u') {
            int unit = 0;
            bool hex = true;
            for (int k = 2; k < 6; ++k) {
                const int h = hexValue(t[i + k]);
                hex = hex && h >= 0;
                unit = unit * 16 + std::max(h, 0);
            }
            if (hex) {
                value += QChar(char16_t(unit));
                i += 6;
                continue;
            }
        }
        // Only the first bad escape is reported. The backslash is kept in the value and reading
        // goes on, so the closing quote is still found and the token ends where it should.
        if (fault.isEmpty())
            fault = quoted(t.mid(i, std::min<qsizetype>(2, t.size() - i)))
                + QStringLiteral(" : entre guillemets, « \\ » ne s'écrit que dans « \\\" », « \\\\ » et "
                                 "« \\uXXXX » (quatre chiffres hexadécimaux).");
        value += c;
        ++i;
    }
    // An unclosed quote takes the rest of the line into the token.
    if (fault.isEmpty())
        fault = QStringLiteral("les guillemets ouverts ici ne sont pas fermés sur la ligne.");
    return int(t.size());
}

// Whether a bar starts at s[k]: "|", or ":" before one. A "|" right after "~"
// belongs to a pair, where it is a fault the pair's reading tells.
bool barStartsAt(QStringView s, qsizetype k)
{
    // For example, in "C~|G" the '|' is not a bar start, so splitGlued keeps the word whole and
    // measureOf reports the malformed pair.
    const bool bar = s[k] == u'|' || (s[k] == u':' && k + 1 < s.size() && s[k + 1] == u'|');
    return bar && (k == 0 || s[k - 1] != u'~');
}

// Where the bar starting at s[k] ends: ":|", "|", then "|", "." or ":" or a volta's digits.
qsizetype barEnd(QStringView s, qsizetype k)
{
    if (s[k] == u':')
        ++k;
    ++k;
    // Only one more character is taken, and digits are read only when none of these follow. So
    // "|:" ends at 2, ":|:" at 3 and ":|2" after its digit; parseBar checks the volta's range
    // later.
    if (k < s.size() && (s[k] == u'|' || s[k] == u'.' || s[k] == u':'))
        return k + 1;
    while (k < s.size() && s[k] >= u'0' && s[k] <= u'9')
        ++k;
    return k;
}

// A word without spaces, t[begin, end), as tokens. Bars typed against the chords
// ("|Cm7|F7|", "C:|") stand apart from them; a word whose only bar is at its
// start ("|x") stays whole, so that an unknown bar is told as one.
void splitGlued(QStringView t, qsizetype begin, qsizetype end, int lineStart, std::vector<Token>& out)
{
    // For example, "|Cm7|F7|" becomes "|", "Cm7", "|", "F7" and "|", each with its own offset in
    // the whole text.
    const QStringView word = t.mid(begin, end - begin);
    const qsizetype lead = barStartsAt(word, 0) ? std::min(barEnd(word, 0), word.size()) : 0;
    bool inner = false;
    // The scan begins past a leading bar, and at index 1 at least, so a bar only at the word's
    // start never splits it.
    for (qsizetype k = std::max<qsizetype>(lead, 1); k < word.size() && !inner; ++k)
        inner = barStartsAt(word, k);
    if (!inner) {
        out.emplace_back(word, lineStart + int(begin));
        return;
    }
    qsizetype k = 0;
    while (k < word.size()) {
        qsizetype next = k;
        if (barStartsAt(word, k)) {
            next = barEnd(word, k);
        } else {
            while (next < word.size() && !barStartsAt(word, next))
                ++next;
        }
        out.emplace_back(word.mid(k, next - k), lineStart + int(begin + k));
        k = next;
    }
}

std::vector<Token> tokens(const TextLine& line)
{
    std::vector<Token> out;
    const QStringView t = line.text;
    int i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        if (i >= t.size())
            break;
        const int begin = i;
        Token token;
        // A '*' opens a note only when a non-space follows it; a lone "*" is a plain word.
        const bool note = t[i] == u'*' && i + 1 < t.size() && !t[i + 1].isSpace();
        const int quote = note ? i + 1 : i;
        if (t[quote] == u'"') {
            i = readQuoted(t, quote, token.value, token.fault);
            token.kind = note ? Token::Note : Token::Quoted;
            token.quotedNote = note;
            // Text glued after a closing quote is taken into the token and reported, so a quoted
            // token always ends at a space or at the line's end.
            if (i < t.size() && !t[i].isSpace()) {
                if (token.fault.isEmpty())
                    token.fault = QStringLiteral("après des guillemets fermés, une espace est attendue.");
                while (i < t.size() && !t[i].isSpace())
                    ++i;
            }
        } else {
            while (i < t.size() && !t[i].isSpace())
                ++i;
            // Notes are never split on bars: "*||" is one note whose value is "||", which the
            // reader later takes as a left double bar.
            if (note) {
                token.kind = Token::Note;
                token.value = t.mid(begin + 1, i - begin - 1).toString();
            } else {
                // splitGlued pushes its own tokens, so the push below is skipped.
                splitGlued(t, begin, i, line.start, out);
                continue;
            }
        }
        token.text = t.mid(begin, i - begin);
        token.pos = line.start + begin;
        out.push_back(std::move(token));
    }
    return out;
}

// Any word opening with '|' or ':' counts as a bar here; parseBar decides later whether it is a
// known one.
bool isBarLike(QStringView t)
{
    return t.startsWith(u'|') || t.startsWith(u':');
}

// Quoted tokens and notes are never bars, so a quoted "|" reads as a chord.
bool isBarLike(const Token& t)
{
    return t.kind == Token::Plain && isBarLike(t.text);
}

bool isPlainBar(const Token& t)
{
    return t.kind == Token::Plain && t.text == u"|";
}

// Where a grid line's right margin starts: the words after its last bar, when a
// measure closed before that bar. -1 for none. A line whose only measure lacks
// its closing bar ("| C . . .") keeps reading it as a measure.
qsizetype rightMarginStart(const std::vector<Token>& all)
{
    qsizetype first = -1, last = -1;
    for (qsizetype k = 0; k < qsizetype(all.size()); ++k) {
        if (isBarLike(all[size_t(k)])) {
            if (first < 0)
                first = k;
            last = k;
        }
    }
    // With no bar, or with a bar as the last token, the line has no right margin.
    if (last < 0 || last + 1 == qsizetype(all.size()))
        return -1;
    // A non-bar token between the first and last bar means a measure closed before the last bar.
    // For example, in "| C . . . | Fin" the bars are at 0 and 5, so the margin starts at 6.
    for (qsizetype k = first + 1; k < last; ++k)
        if (!isBarLike(all[size_t(k)]))
            return last + 1;
    // Two plain bars in a row also close a measure, the empty one readLine reads from "| |".
    for (qsizetype k = first; k < last; ++k)
        if (isPlainBar(all[size_t(k)]) && isPlainBar(all[size_t(k + 1)]))
            return last + 1;
    return -1;
}

// The line (from 1) and the measure on it (from 1) of a place in the text, for
// faults found outside the reading of a line.
std::pair<int, int> locate(QStringView text, int pos)
{
    int line = 1;
    int lineStart = 0;
    for (int i = 0; i < pos && i < text.size(); ++i) {
        // A '\r' counts as a break only when no '\n' follows it, so "\r\n" counts once, as in
        // splitLines.
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    // Measures closed before the place: a bar after some beats closes one.
    int closed = 0;
    bool beats = false;
    const QStringView before = text.mid(lineStart, pos - lineStart);
    // The line is tokenized again up to pos. For example, with pos at "G" in "| C . | G", the
    // tokens "|", "C", ".", "|" close one measure, so the result is measure 2.
    for (const Token& t : tokens({line, lineStart, before})) {
        if (!isBarLike(t)) {
            beats = true;
        } else if (beats) {
            ++closed;
            beats = false;
        }
    }
    return {line, closed + 1};
}

Error errorAt(QStringView text, int pos, int length, const QString& what)
{
    const auto [line, measure] = locate(text, pos);
    // The message is prefixed with where(); pos and length mark the span in the text that the
    // error points at.
    return {where(line, measure) + what, line, measure, pos, length};
}

QString number(qint64 n)
{
    // Digits are grouped the French way for the length messages.
    return QLocale(QLocale::French).toString(n);
}

// Characters no text holds: controls other than tab, line breaks and form feed.
bool isControl(char16_t c)
{
    // DEL counts as a control character as well as the C0 range; tab, LF, CR and form feed are
    // allowed.
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') || c == 0x7F;
}

QString controlMessage(uint c)
{
    // The code is shown as uppercase hex, padded to at least four digits.
    return QStringLiteral("ce n'est pas un texte (caractère de contrôle U+%1) : une grille s'écrit en texte.")
        .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
}

QString tooLongMessage(qint64 size, const char* unit)
{
    return QStringLiteral("le texte est trop long (%1 %2) ; une grille en admet %3 au plus.")
        .arg(number(size), QString::fromUtf8(unit), number(MaxTextLength));
}

std::optional<Error> checkText(const QString& text)
{
    // An overlong text is reported at offset MaxTextLength with zero length, and no control check
    // follows; otherwise the first control character is reported with a span of one.
    if (text.size() > MaxTextLength)
        return errorAt(text, int(MaxTextLength), 0, tooLongMessage(text.size(), "caractères"));
    for (int i = 0; i < text.size(); ++i)
        if (isControl(text[i].unicode()))
            return errorAt(text, i, 1, controlMessage(text[i].unicode()));
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Directives

struct Directive {
    QString name;    // lower case
    QString value;   // trimmed
};

std::optional<Directive> directive(QStringView line)
{
    const QStringView t = line.trimmed();
    // A line is a directive only when, once trimmed, it starts with '{' and ends with '}'.
    if (t.size() < 2 || !t.startsWith(u'{') || !t.endsWith(u'}'))
        return std::nullopt;
    const QStringView inner = t.mid(1, t.size() - 2).trimmed();
    int i = 0;
    // The name runs to the first ':' or space, and the ':' after it is optional. So "{title: X}",
    // "{title X}" and "{TITLE:X}" all give the name "title" and the value "X".
    while (i < inner.size() && inner[i] != u':' && !inner[i].isSpace())
        ++i;
    Directive d{inner.left(i).toString().toLower(), QString()};
    QStringView rest = inner.mid(i).trimmed();
    if (rest.startsWith(u':'))
        rest = rest.mid(1);
    d.value = rest.trimmed().toString();
    // A value written in quotes, as the writer quotes outer spaces and control
    // characters; anything else is taken as it stands.
    if (d.value.size() >= 2 && d.value.startsWith(u'"')) {
        QString value, fault;
        if (readQuoted(d.value, 0, value, fault) == d.value.size() && fault.isEmpty())
            d.value = value;
    }
    return d;
}

bool isGridStart(const Directive& d)
{
    return d.name == QLatin1String("start_of_grid") || d.name == QLatin1String("sog");
}

bool isGridEnd(const Directive& d)
{
    return d.name == QLatin1String("end_of_grid") || d.name == QLatin1String("eog");
}

bool isComment(QStringView line)
{
    return line.trimmed().startsWith(u'#');
}

// A grid's shape: cells ("16"), measures by beats ("4x4"), either with room for
// a left margin before it and a right one after it ("1+4x4+1").
bool isShape(QStringView s)
{
    // Each number has one to three digits, and \z anchors at the very end. So "16", "4x4", "4x4+1"
    // and "1+4x4+1" match, while "4x" and "x4" do not.
    static const QRegularExpression shape(QStringLiteral("^(?:\\d{1,3}\\+)?\\d{1,3}(?:x\\d{1,3})?(?:\\+\\d{1,3})?\\z"));
    return shape.match(s.toString()).hasMatch();
}

// What the opening of a grid section says.
struct Opening {
    QString shape;
    QString label;
    bool properties = false;   // written as shape="..." label="..."
    QString fault;             // why it cannot be read
};

bool isPropertyName(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// {start_of_grid shape="4x4" label="Intro"}, or the older {start_of_grid: 4x4 Intro}
// and {start_of_grid: Intro}. Property values are quoted as the grid's tokens are
// (or in single quotes, or bare words); properties other than shape and label
// are left to the programs that know them.
Opening opening(const QString& value)
{
    Opening o;
    qsizetype i = 0;
    while (i < value.size() && isPropertyName(value[i]))
        ++i;
    qsizetype eq = i;
    while (eq < value.size() && value[eq].isSpace())
        ++eq;
    // With no name=value at the start, the older form is read. A first word that is a shape
    // becomes the shape and the rest the label, so "4x4 Intro" gives "4x4" and "Intro". Any other
    // value, such as "Verse 1", is all label.
    if (i == 0 || eq >= value.size() || value[eq] != u'=') {
        const qsizetype space = value.indexOf(u' ');
        const QString first = value.left(space < 0 ? value.size() : space);
        if (isShape(first)) {
            o.shape = first;
            o.label = value.mid(first.size()).trimmed();
        } else {
            o.label = value;
        }
        return o;
    }
    o.properties = true;
    i = 0;
    while (i < value.size()) {
        while (i < value.size() && value[i].isSpace())
            ++i;
        if (i >= value.size())
            break;
        const qsizetype start = i;
        while (i < value.size() && isPropertyName(value[i]))
            ++i;
        const QString name = value.mid(start, i - start).toLower();
        while (i < value.size() && value[i].isSpace())
            ++i;
        // A word with no '=' after it stops the reading with a fault; no later property is read.
        if (name.isEmpty() || i >= value.size() || value[i] != u'=') {
            o.fault = QStringLiteral("les propriétés s'écrivent nom=\"valeur\", comme shape=\"4x4\" label=\"Intro\".");
            return o;
        }
        ++i;
        while (i < value.size() && value[i].isSpace())
            ++i;
        QString v;
        if (i < value.size() && value[i] == u'"') {
            QString fault;
            i = readQuoted(value, int(i), v, fault);
            if (!fault.isEmpty()) {
                o.fault = fault;
                return o;
            }
        } else if (i < value.size() && value[i] == u'\'') {
            // Single-quoted values have no escapes: they run to the next single quote.
            const qsizetype close = value.indexOf(u'\'', i + 1);
            if (close < 0) {
                o.fault = QStringLiteral("les guillemets ouverts ici ne sont pas fermés.");
                return o;
            }
            v = value.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype from = i;
            while (i < value.size() && !value[i].isSpace())
                ++i;
            v = value.mid(from, i - from);
        }
        // A value glued to the next word is a fault, as with the grid's quoted tokens.
        if (i < value.size() && !value[i].isSpace()) {
            o.fault = QStringLiteral("après une valeur, une espace est attendue.");
            return o;
        }
        // Names other than shape and label are read and dropped; a repeated name keeps its last
        // value.
        if (name == QLatin1String("shape"))
            o.shape = v;
        else if (name == QLatin1String("label"))
            o.label = v;
    }
    // The shape is checked once, after all properties are read, so a bad shape is reported only
    // when no earlier fault was.
    if (!o.shape.isEmpty() && !isShape(o.shape))
        o.fault = QStringLiteral("la forme « %1 » ne se lit pas ; elle s'écrit comme « 4x4 » ou « 1+4x4+1 ».").arg(o.shape);
    return o;
}

// ---------------------------------------------------------------------------
// The reader

struct Failure {
    // Thrown by Reader::fail to unwind out of the reading; run() turns it into the result.
    Error error;
};

struct Bar {
    bool endRepeat = false;
    bool startRepeat = false;
    bool isDouble = false;
    // 0 for none; parseBar only gives 1 to 4.
    int volta = 0;
};

struct Pending {
    // What bars said about the next measure: its left edge and volta. place() moves them onto the
    // next cell. The tokens are kept so that a fault can point at the bar.
    Edge left = Edge::None;
    Token leftToken{};
    int volta = 0;
    Token voltaToken{};
    bool any() const { return left != Edge::None || volta != 0; }
};

QString quoted(QStringView s)
{
    return QStringLiteral("« ") + s.toString() + QStringLiteral(" »");
}

QString beatsText(const std::vector<int>& halves)
{
    // Each entry is in half beats. For example, {4, 2, 2} reads "2+1+1" and {3, 1} reads
    // "1,5+0,5".
    QStringList parts;
    for (int h : halves)
        parts << (h % 2 ? QString::number(h / 2) + QStringLiteral(",5") : QString::number(h / 2));
    return parts.join(u'+');
}

class Reader {
public:
    // With oneMeasure, every non-empty line is grid text, with no directives or sections. The text
    // must outlive the reader, since every token is a view into it.
    Reader(QStringView text, bool oneMeasure) : text_(text), oneMeasure_(oneMeasure) {}

    Result<Sheet> run()
    {
        // read() then finish(). When a measure has already landed past the sheet, the limit error
        // is returned in place of any later fault.
        try {
            read();
            return finish();
        } catch (const Failure& f) {
            if (limit_)
                return limitError();
            return f.error;
        }
    }

    // Where each measure read landed, for the one-measure reader.
    int cellsRead() const { return cellCount_; }
    const std::vector<Token>& measureSpans() const { return spans_; }

private:
    QStringView text_;
    bool oneMeasure_;
    Sheet sheet_;
    // Marks gathered for each cell as the text is read; finish() lays them on the filled cells.
    std::array<Marks, CellCount> marks_{};
    std::vector<Token> spans_;   // each measure's text
    // The offset just past the grid's opening directive line; the "no measure" error points there.
    int gridStart_ = 0;

    // Where the next measure goes, and how many were read.
    int line_ = 0;
    int column_ = 0;
    int cellCount_ = 0;
    int lastLine_ = -1;         // the last sheet line holding a cell
    int placedLine_ = 0;        // the line of the last measure read, past the sheet too
    int lastCell_ = -1;         // the last measure read: its cell, or -1
    // Whether the last measure read had content; an empty one ('.') may carry no bar edge or sign.
    bool lastFilled_ = false;
    // False when the last measure fell past the sheet; its right edge and right-margin signs are
    // then dropped without a fault.
    bool lastOnSheet_ = false;

    // The text line being read.
    const TextLine* current_ = nullptr;
    // The number of measures closed on the current text line. It gives the measure number in
    // faults, and while it is 0, the line's margin still waits for its first measure.
    int closedOnLine_ = 0;
    std::vector<Token> margin_;
    Pending pending_;

    // A measure past the sheet's end: the fault is told once the whole grid is counted.
    enum class Limit { Measures, Lines };
    // The first kind of overflow met; reading goes on so that limitError can give the whole count.
    std::optional<Limit> limit_;
    Token limitToken_{};
    int limitLine_ = 1;
    int limitMeasure_ = 1;

    std::optional<QString> title_, artist_, composer_, tempo_, time_;
    std::optional<Key> key_;
    int sheetLines_ = 0;   // as {x_sheet_lines} gives it; 0 for none

    // Each text line a sheet line, as ChordPro grids are written, rather than
    // measures running on until an empty line.
    bool rows_ = false;
    // The grid section's label, for its first line's first measure.
    std::optional<Token> label_;

    [[noreturn]] void fail(const Token& at, const QString& what, int measure = -1)
    {
        // While a line is being read, the measure defaults to the one in progress (closed + 1).
        // Outside a line, locate() works out the line and measure from the token's offset.
        int line = 0;
        int m = 0;
        if (current_) {
            line = current_->number;
            m = measure > 0 ? measure : closedOnLine_ + 1;
        } else {
            std::tie(line, m) = locate(text_, at.pos);
        }
        throw Failure{{where(line, m) + what, line, m, at.pos, int(at.text.size())}};
    }

    void read()
    {
        const std::vector<TextLine> lines = splitLines(text_);
        bool hasSection = false;
        // A section exists when any line is a grid-start directive; without one, the whole text is
        // the grid.
        if (!oneMeasure_)
            for (const TextLine& l : lines)
                if (const auto d = directive(l.text); d && isGridStart(*d))
                    hasSection = true;
        // The grid's text lines: those of the first section, or all of them.
        std::vector<bool> inGrid(lines.size(), false);
        if (oneMeasure_) {
            for (size_t k = 0; k < lines.size(); ++k)
                inGrid[k] = !lines[k].text.trimmed().isEmpty();
        } else {
            // 0 before the first section, 1 inside it, 2 after it.
            int section = hasSection ? 0 : 1;
            for (size_t k = 0; k < lines.size(); ++k) {
                const TextLine& l = lines[k];
                // Directives are never grid lines. Only the first section counts, since once the
                // state is 2 nothing returns it to 1.
                if (const auto d = directive(l.text)) {
                    if (isGridStart(*d) && section == 0)
                        section = 1;
                    else if (isGridEnd(*d) && section == 1 && hasSection)
                        section = 2;
                    continue;
                }
                inGrid[k] = section == 1 && !isComment(l.text) && !l.text.trimmed().isEmpty();
                // Words after a line's last bar are ChordPro's right margin: such a
                // text is written a sheet line to a text line.
                if (inGrid[k] && rightMarginStart(tokens(l)) >= 0)
                    rows_ = true;
            }
        }
        bool opened = !hasSection;
        for (size_t k = 0; k < lines.size(); ++k) {
            const TextLine& l = lines[k];
            if (!oneMeasure_) {
                if (const auto d = directive(l.text)) {
                    // take() sees every directive, inside the section or out, and keeps the first
                    // value of each header field.
                    take(*d, l);
                    if (isGridStart(*d) && !opened) {
                        opened = true;
                        gridStart_ = l.start + int(l.text.size());
                        open(*d, l);
                    }
                    continue;
                }
            }
            // Inside the grid, an empty line starts a new sheet line, but comment lines do not;
            // before the section opens, empty lines do nothing.
            if (!inGrid[k]) {
                if (opened && !isComment(l.text) && l.text.trimmed().isEmpty())
                    newSheetLine();
                continue;
            }
            if (rows_)
                newSheetLine();
            readLine(l);
        }
        // A left edge or a volta still pending after the last line has no measure to land on.
        current_ = nullptr;
        if (pending_.left != Edge::None)
            fail(pending_.leftToken, quoted(pending_.leftToken.text) + QStringLiteral(" n'a pas de mesure après lui."));
        if (pending_.volta)
            fail(pending_.voltaToken, quoted(pending_.voltaToken.text) + QStringLiteral(" n'a pas de mesure après lui."));
    }

    void newSheetLine()
    {
        // The sheet line moves on only when it holds a cell. So several empty lines in a row make
        // one break, and empty lines at the start make none.
        if (column_ > 0) {
            ++line_;
            column_ = 0;
        }
    }

    void open(const Directive& d, const TextLine& l)
    {
        // The whole trimmed directive line, at its offset in the text, is where opening faults
        // point and where the label token lies.
        const Token whole{l.text.trimmed(), l.start + int(l.text.indexOf(l.text.trimmed()))};
        const Opening o = opening(d.value);
        if (!o.fault.isEmpty())
            fail(whole, quoted(whole.text) + QStringLiteral(" : ") + o.fault);
        // A bare opening, properties or a shape that leaves room for margins are
        // how ChordPro grids are written today: a text line to a sheet line. An
        // older bare value ({sog: 4x4}) reads as this program always read it.
        if (d.value.isEmpty() || o.properties || o.shape.contains(u'+'))
            rows_ = true;
        // The label becomes a quoted token at the front of the first grid line's margin. This way
        // it is stored as a label, never taken as a sign word.
        if (!o.label.isEmpty()) {
            Token label = whole;
            label.kind = Token::Quoted;
            label.value = o.label;
            label_ = label;
        }
    }

    void take(const Directive& d, const TextLine& l)
    {
        // The first value wins; later directives of the same name are ignored.
        auto set = [&](std::optional<QString>& field) {
            if (!field)
                field = d.value;
        };
        if (d.name == QLatin1String("title") || d.name == QLatin1String("t"))
            set(title_);
        else if (d.name == QLatin1String("artist"))
            set(artist_);
        else if (d.name == QLatin1String("composer"))
            set(composer_);
        else if (d.name == QLatin1String("tempo"))
            set(tempo_);
        else if (d.name == QLatin1String("time"))
            set(time_);
        else if (d.name == QLatin1String("key") && !key_) {
            // Only the first {key} is parsed; an unreadable one fails at its directive line.
            key_ = parseKey(d.value);
            if (!key_)
                fail({l.text.trimmed(), l.start + int(l.text.indexOf(l.text.trimmed()))},
                     QStringLiteral("{key} donne la tonalité du morceau, comme « G », « Bb » ou « F#m » : ")
                         + quoted(d.value) + QStringLiteral(" n'en est pas une."));
        }
        else if (d.name == QLatin1String("x_sheet_lines") && !sheetLines_) {
            bool ok = false;
            const int n = d.value.toInt(&ok);
            // The count must be an integer from 1 to Lines; anything else fails at the directive
            // line.
            if (!ok || n < 1 || n > Lines)
                fail({l.text.trimmed(), l.start + int(l.text.indexOf(l.text.trimmed()))},
                     QStringLiteral("{x_sheet_lines} donne le nombre de lignes de la feuille, de 1 à %1 : ")
                             .arg(Lines)
                         + quoted(d.value) + QStringLiteral(" n'en est pas un."));
            sheetLines_ = n;
        }
    }

    void readLine(const TextLine& l)
    {
        current_ = &l;
        closedOnLine_ = 0;
        margin_.clear();
        const std::vector<Token> all = tokens(l);
        const bool anyBar = std::any_of(all.begin(), all.end(), [](const Token& t) { return isBarLike(t); });
        // A measure typed alone may leave out its opening bar ("C . . . :|"): words
        // before the first bar are the margin only when a measure follows them.
        bool hasMargin = anyBar;
        // In one-measure mode, words before the first bar are the margin only when a non-bar
        // follows that bar. So "C . . . :|" keeps C as the measure, while "Intro | C . . . |" has
        // the margin "Intro".
        if (oneMeasure_ && anyBar) {
            const auto firstBar =
                std::find_if(all.begin(), all.end(), [](const Token& t) { return isBarLike(t); });
            hasMargin = std::any_of(firstBar, all.end(), [](const Token& t) { return !isBarLike(t); });
        }
        size_t i = 0;
        if (hasMargin || !oneMeasure_)
            while (i < all.size() && !isBarLike(all[i])) {
                checkQuoting(all[i]);
                margin_.push_back(all[i++]);
            }
        // The section's label goes before the line's own margin words, and only on the first grid
        // line read.
        if (label_ && !oneMeasure_) {
            margin_.insert(margin_.begin(), *label_);
            label_.reset();
        }
        const qsizetype marginAt = oneMeasure_ ? -1 : rightMarginStart(all);
        const size_t end = marginAt < 0 ? all.size() : size_t(marginAt);
        // In a grid, a line without any bar is a fault. A measure typed alone may have no bar at
        // all.
        if (!anyBar && !oneMeasure_)
            fail({l.text.trimmed(), l.start + int(l.text.indexOf(l.text.trimmed()))},
                 QStringLiteral("pas de barre de mesure sur cette ligne : une ligne de grille s'écrit comme "
                                "« | C . . . | G7 . . . | »."));
        std::vector<Token> content;
        // Each bar closes the words gathered before it as one measure; words past marginAt are
        // left to rightMargin.
        for (; i < end; ++i) {
            if (!isBarLike(all[i])) {
                checkQuoting(all[i]);
                content.push_back(all[i]);
                continue;
            }
            if (!content.empty()) {
                closeMeasure(content);
                content.clear();
            } else if (i > 0 && isPlainBar(all[i]) && isPlainBar(all[i - 1])) {
                // "| |": a measure left empty, as "| . |" is.
                static const QString dot = QStringLiteral(".");
                // The dot is a view into a static string, so the token stays valid after this line
                // ends.
                closeMeasure({Token(dot, all[i].pos)});
            }
            // The bar is applied after the measure before it closes. This way ":|" sets that
            // measure's right edge, while "|:" and a volta wait for the next one.
            applyBar(parseBar(all[i]), all[i]);
        }
        // Words after the last bar still make a measure, as in "| C . . ." with no closing bar.
        if (!content.empty())
            closeMeasure(content);
        if (marginAt >= 0)
            rightMargin(all, size_t(marginAt));
        // A margin with no measure closed on its line has nothing to attach to.
        if (!margin_.empty() && closedOnLine_ == 0)
            fail(span(margin_), quoted(span(margin_).text)
                                    + QStringLiteral(" n'a pas de mesure sur sa ligne pour s'y poser."));
        current_ = nullptr;
    }

    // The words after a line's last bar: kept as the sheet line's margin, but
    // FIN and coda there are the signs of its last measure, where a French grille
    // writes FIN.
    void rightMargin(const std::vector<Token>& all, size_t from)
    {
        QStringList words;
        std::optional<Token> sign;
        bool fin = false, coda = false;
        for (size_t k = from; k < all.size(); ++k) {
            const Token& w = all[k];
            checkQuoting(w);
            if (w.kind == Token::Quoted) {
                words << w.value;
                continue;
            }
            const QString lower = w.text.toString().toLower();
            if (w.kind == Token::Plain && (lower == QLatin1String("fin") || lower == QLatin1String("fine"))) {
                fin = true;
                sign = w;
            } else if (w.kind == Token::Plain && lower == QLatin1String("coda")) {
                coda = true;
                sign = w;
            } else {
                words << w.text.toString();
            }
        }
        // Quoting was still checked for every word. Past the sheet, the words and signs are
        // dropped.
        if (!lastOnSheet_)
            return;
        // FIN or coda in the right margin marks the line's last measure, which must not be empty.
        if (sign) {
            if (!lastFilled_)
                fail(*sign, QStringLiteral("une mesure vide ne porte pas de signe : ") + quoted(sign->text) + u'.',
                     std::max(1, closedOnLine_));
            Marks& marks = marks_[size_t(lastCell_)];
            marks.fin = marks.fin || fin;
            marks.coda = marks.coda || coda;
        }
        const QString text = words.join(u' ');
        if (text.isEmpty())
            return;
        // The text goes to the sheet line of the last measure read, after any margin text it
        // already has.
        QString& margin = sheet_.margins[size_t(placedLine_)];
        margin = margin.isEmpty() ? text : margin + u' ' + text;
    }

    Token span(const std::vector<Token>& ts) const
    {
        // ts must not be empty. The token covers the source from the first token's start to the
        // last one's end, spaces included.
        const int begin = ts.front().pos;
        const int end = ts.back().pos + int(ts.back().text.size());
        return {text_.mid(begin, end - begin), begin};
    }

    Bar parseBar(const Token& t)
    {
        QStringView s = t.text;
        Bar bar;
        auto unknown = [&] {
            fail(t, QStringLiteral("symbole de barre inconnu ") + quoted(s)
                        + QStringLiteral(" ; les barres sont | || |. |: :| :|: et |1 à |4."),
                 std::max(1, closedOnLine_));
        };
        // Exact forms first; anything longer is read as an optional ":|" or "|" followed by volta
        // digits.
        if (s == u"|")
            return bar;
        if (s == u"||" || s == u"|.") {
            bar.isDouble = true;
            return bar;
        }
        if (s == u"|:") {
            bar.startRepeat = true;
            return bar;
        }
        if (s == u":|:") {
            bar.endRepeat = bar.startRepeat = true;
            return bar;
        }
        // ":|2" ends a repeat and gives the next measure volta 2.
        if (s.startsWith(u":|")) {
            bar.endRepeat = true;
            s = s.mid(2);
        } else if (s.startsWith(u'|')) {
            s = s.mid(1);
        } else {
            unknown();
        }
        if (s.isEmpty())
            return bar;
        // Anything after the bar other than digits, as in "|x" or "::", reports the whole token as
        // unknown.
        if (!std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            s = t.text;
            unknown();
        }
        bool ok = false;
        const int v = s.toInt(&ok);
        // toInt fails only on a run of digits too long for an int. Outside 1 to 4, for example
        // "|5", the volta is refused.
        if (!ok || v < 1 || v > 4)
            fail(t, QStringLiteral("la volta ") + quoted(t.text)
                        + QStringLiteral(" n'a pas de signe : il n'y a que « 1e fois » à « 4e fois »."),
                 std::max(1, closedOnLine_));
        bar.volta = v;
        return bar;
    }

    void applyBar(const Bar& bar, const Token& t)
    {
        const int m = std::max(1, closedOnLine_);
        if (bar.endRepeat) {
            // An end repeat needs at least one measure before it anywhere in the grid.
            if (cellCount_ == 0)
                fail(t, quoted(t.text) + QStringLiteral(" ferme une reprise qui n'a pas de mesure avant."), m);
            setRight(Edge::Repeat, t);
        }
        if (bar.isDouble) {
            // A double bar after a measure on this line closes that measure. At the line's start,
            // it is the left edge of the next measure.
            if (closedOnLine_ > 0)
                setRight(Edge::Double, t);
            else
                setLeft(Edge::Double, t);
        }
        if (bar.startRepeat)
            setLeft(Edge::Repeat, t);
        if (bar.volta) {
            // Two voltas before one measure are a fault.
            if (pending_.volta)
                fail(t, QStringLiteral("deux voltas pour une même mesure."), m);
            pending_.volta = bar.volta;
            pending_.voltaToken = t;
        }
    }

    void setRight(Edge e, const Token& t)
    {
        const int m = std::max(1, closedOnLine_);
        // A bar after a measure that fell past the sheet is dropped.
        if (!lastOnSheet_)
            return;
        if (!lastFilled_)
            fail(t, QStringLiteral("une mesure vide ne porte pas de signe : ") + quoted(t.text) + u'.', m);
        Marks& marks = marks_[size_t(lastCell_)];
        // Each measure takes one right edge; ":| ||" on the same measure is a fault.
        if (marks.right != Edge::None)
            fail(t, QStringLiteral("deux barres sur le bord droit d'une même mesure."), m);
        marks.right = e;
    }

    void setLeft(Edge e, const Token& t)
    {
        // Each measure takes one left edge, whether it comes from a bar or from a "*||" note.
        if (pending_.left != Edge::None)
            fail(t, QStringLiteral("deux barres sur le bord gauche d'une même mesure."), closedOnLine_ + 1);
        pending_.left = e;
        pending_.leftToken = t;
    }

    void checkQuoting(const Token& t)
    {
        if (!t.fault.isEmpty())
            fail(t, quoted(t.text) + QStringLiteral(" : ") + t.fault);
    }

    static bool is(const Token& t, QStringView plain) { return t.kind == Token::Plain && t.text == plain; }
    static bool isBeat(const Token& t) { return is(t, u".") || is(t, u"/"); }
    static bool isLeftDouble(const Token& t) { return t.kind == Token::Note && !t.quotedNote && t.value == u"||"; }

    void closeMeasure(const std::vector<Token>& content)
    {
        // What the measure's margin says: the line's margin on its first measure,
        // and the annotations before its chords.
        std::vector<Token> words;
        // Only the line's first measure takes the line's margin; later ones take only their own
        // leading notes.
        if (closedOnLine_ == 0)
            words = margin_;
        const auto firstChord =
            std::find_if(content.begin(), content.end(), [](const Token& t) { return t.kind != Token::Note; });
        const std::vector<Token> notes(content.begin(), firstChord);
        // Notes with no chord after them annotate nothing.
        if (firstChord == content.end())
            fail(span(notes), quoted(span(notes).text)
                                  + QStringLiteral(" n'annote aucune mesure : écrivez ses accords après, comme "
                                                   "« *Coda C . . . »."));
        words.insert(words.end(), notes.begin(), notes.end());
        for (const Token& w : words)
            if (isLeftDouble(w))
                setLeft(Edge::Double, w);
        const std::vector<Token> chords(firstChord, content.end());
        std::optional<Measure> m = measureOf(chords, span(chords));
        // The count rises before place(), so the measure numbers in place()'s faults and in its
        // limit record are this measure's.
        ++closedOnLine_;
        place(std::move(m), span(content), words);
    }

    std::optional<Measure> measureOf(const std::vector<Token>& content, const Token& whole)
    {
        // A measure of dots only is an empty cell, stored as no Measure.
        if (std::all_of(content.begin(), content.end(), [](const Token& t) { return is(t, u"."); }))
            return std::nullopt;
        const Token& first = content.front();
        if (isBeat(first))
            fail(first, QStringLiteral("la mesure commence par ") + quoted(first.text)
                            + QStringLiteral(" : chaque modèle commence par un accord."));
        for (const Token& t : content)
            if (is(t, u"%%"))
                fail(t, QStringLiteral("« %% » n'a pas de modèle : écrivez « % » dans chacune des deux mesures."));
        const bool onlyBeatsAfter =
            std::all_of(content.begin() + 1, content.end(), [](const Token& t) { return isBeat(t); });
        // "%" or "N.C." followed by beats only is a measure of its own: template 6 or 7, with no
        // chords.
        if (onlyBeatsAfter && (is(first, u"%") || is(first, u"N.C."))) {
            Measure m;
            m.templ = first.text == u"%" ? 6 : 7;
            return m;
        }

        QStringList chords;
        std::vector<int> halves;   // each chord's length in half beats
        bool beatMarks = false;
        for (const Token& t : content) {
            if (isBeat(t)) {
                halves.back() += 2;
                beatMarks = true;
            } else if (t.kind == Token::Quoted) {
                chords << t.value;
                halves.push_back(2);
            } else if (t.kind == Token::Note) {
                fail(t, quoted(t.text)
                            + QStringLiteral(" : une annotation se place au début de la mesure, avant ses accords ; "
                                             "un accord qui commence par « * » s'écrit entre guillemets."));
            } else if (t.text.contains(u'~')) {
                // "C~G" must be exactly two non-empty parts, neither a bar nor made of beats; each
                // part gets half a beat.
                const QList<QStringView> parts = t.text.split(u'~');
                if (parts.size() != 2 || std::any_of(parts.begin(), parts.end(), [](QStringView p) {
                        return p.isEmpty() || isBarLike(p)
                            || std::all_of(p.begin(), p.end(), [](QChar c) { return c == u'.' || c == u'/'; });
                    }))
                    fail(t, quoted(t.text) + QStringLiteral(" : « ~ » joint deux accords dans un temps, comme « C~G »."));
                for (QStringView p : parts) {
                    chords << p.toString();
                    halves.push_back(1);
                }
                beatMarks = true;
            } else if (std::all_of(t.text.begin(), t.text.end(), [](QChar c) { return c == u'.' || c == u'/'; })) {
                fail(t, quoted(t.text) + QStringLiteral(" : séparez les temps par des espaces, comme « C . . . »."));
            } else {
                chords << t.text.toString();
                halves.push_back(2);
            }
        }
        const int n = int(chords.size());
        // More than four chords fit no template.
        if (n > 4)
            fail(whole, QStringLiteral("%1 accords dans une mesure ; un modèle en montre 4 au plus.").arg(n));
        // Without beat marks, the count picks the template: 1, 2 or 3 chords give 1, 2 or 3, and
        // four give 5. With marks, "C . G7 ." gives halves {4, 4}, which is template 2.
        const int t = beatMarks ? templateForBeats(halves) : (n == 4 ? 5 : n);
        if (t == 0)
            fail(whole, QStringLiteral("aucun modèle ne montre ces temps (%1) ; les modèles montrent 4, 2+2, "
                                       "2+1+1, 1+1+2 et 1+1+1+1.")
                            .arg(beatsText(halves)));
        Measure m;
        m.templ = t;
        m.chords = chords;
        return m;
    }

    // Only proportions count: one chord is 1, two equal ones are 2, {4, 2, 2} is 3, {2, 2, 4} is 4
    // and four equal ones are 5. Any other shape is 0, which measureOf refuses.
    static int templateForBeats(const std::vector<int>& d)
    {
        switch (d.size()) {
        case 1:
            return 1;
        case 2:
            return d[0] == d[1] ? 2 : 0;
        case 3:
            if (d[0] == 2 * d[1] && d[1] == d[2])
                return 3;
            if (d[2] == 2 * d[0] && d[0] == d[1])
                return 4;
            return 0;
        case 4:
            return d[0] == d[1] && d[1] == d[2] && d[2] == d[3] ? 5 : 0;
        default:
            return 0;
        }
    }

    void place(std::optional<Measure> m, const Token& whole, const std::vector<Token>& words)
    {
        // A full row wraps to the next sheet line before the cell is chosen.
        if (column_ == Columns) {
            ++line_;
            column_ = 0;
        }
        ++cellCount_;
        spans_.push_back(whole);
        // Only the first overflow is recorded, with its text line and measure; later measures are
        // still counted.
        if (!limit_ && (cellCount_ > CellCount || line_ >= Lines)) {
            limit_ = cellCount_ > CellCount ? Limit::Measures : Limit::Lines;
            limitToken_ = whole;
            limitLine_ = current_->number;
            limitMeasure_ = closedOnLine_;
        }
        const int cell = line_ * Columns + column_;
        placedLine_ = line_;
        ++column_;
        lastFilled_ = m.has_value();
        lastOnSheet_ = !limit_;
        // Past the sheet, nothing is stored, and pending edges are cleared so they do not fail at
        // the end of read().
        if (limit_) {
            lastCell_ = -1;
            pending_ = {};
            return;
        }
        lastCell_ = cell;
        lastLine_ = line_;

        Marks& marks = marks_[size_t(cell)];
        // An empty cell may not take a pending left edge or volta.
        if (!m && pending_.any()) {
            const Token& t = pending_.left != Edge::None ? pending_.leftToken : pending_.voltaToken;
            fail(t, QStringLiteral("une mesure vide ne porte pas de signe : ") + quoted(t.text) + u'.', closedOnLine_);
        }
        marks.left = pending_.left;
        marks.volta = pending_.volta;
        pending_ = {};
        if (!words.empty()) {
            if (!m)
                fail(span(words), quoted(span(words).text) + QStringLiteral(" se pose sur une mesure vide."),
                     closedOnLine_);
            QStringList labels;
            for (const Token& w : words) {
                // Quoted words and quoted notes are labels as written. Other words matching intro,
                // fin, fine, coda or segno, in any case, set signs; the rest join the label with
                // spaces.
                if (w.kind == Token::Quoted || w.quotedNote) {
                    labels << w.value;
                    continue;
                }
                const QString word = w.kind == Token::Note ? w.value : w.text.toString();
                const QString lower = word.toLower();
                // "*||" has already set the left edge in closeMeasure.
                if (isLeftDouble(w))
                    continue;
                if (lower == QLatin1String("intro"))
                    marks.intro = true;
                else if (lower == QLatin1String("fin") || lower == QLatin1String("fine"))
                    marks.fin = true;
                else if (lower == QLatin1String("coda"))
                    marks.coda = true;
                else if (lower == QLatin1String("segno"))
                    marks.segno = true;
                else
                    labels << word;
            }
            marks.label = labels.join(u' ');
        }
        sheet_.cells[size_t(cell)] = std::move(m);
    }

    Error limitError() const
    {
        QString what;
        // cellCount_ now holds every measure read, including those past the sheet.
        if (*limit_ == Limit::Measures)
            what = QStringLiteral("la grille compte %1 mesures ; la feuille en tient %2 au plus.")
                       .arg(cellCount_)
                       .arg(CellCount);
        else
            what = QStringLiteral("la grille occupe %1 lignes de mesures ; la feuille en tient %2 au plus.")
                       .arg(placedLine_ + 1)
                       .arg(Lines);
        return {where(limitLine_, limitMeasure_) + what, limitLine_, limitMeasure_, limitToken_.pos,
                int(limitToken_.text.size())};
    }

    Result<Sheet> finish()
    {
        if (limit_)
            return limitError();
        bool any = false;
        for (size_t i = 0; i < sheet_.cells.size(); ++i) {
            // Each filled cell gets its gathered marks through layMarks; marks on empty cells are
            // not used.
            if (std::optional<Measure>& m = sheet_.cells[i]) {
                layMarks(*m, marks_[i]);
                any = true;
            }
        }
        // In one-measure mode, readMeasure reports an empty result itself.
        if (!any && !oneMeasure_)
            return errorAt(text_, gridStart_, 0,
                           QStringLiteral("la grille ne contient aucune mesure : écrivez par exemple "
                                          "« | C . . . | G7 . . . | »."));
        // The sheet is as tall as its last used line, at least 1, or taller when {x_sheet_lines}
        // says so.
        sheet_.lines = std::max({1, lastLine_ + 1, sheetLines_});
        Header& h = sheet_.header;
        h.title = title_;
        // The artist is preferred; the composer is used only when no artist was given.
        h.author = artist_ ? artist_ : composer_;
        sheet_.key = key_;
        if (time_ || tempo_) {
            QStringList parts;
            // The time and the tempo are joined with a space, skipping empty ones. For example,
            // "3/4" and "120" give "3/4 120", which gridText splits back.
            for (const std::optional<QString>& p : {time_, tempo_})
                if (p && !p->isEmpty())
                    parts << *p;
            h.tempo = parts.join(u' ');
        }
        return sheet_;
    }
};

// ---------------------------------------------------------------------------
// The writer

// Characters written as \uXXXX inside quotes: the controls, which no text line
// may hold or which break it, and halves of surrogate pairs standing alone.
bool needsEscape(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    // Control characters and lone surrogate halves are escaped; a well-formed surrogate pair is
    // written as it stands.
    if (c.category() == QChar::Other_Control)
        return true;
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s[i - 1].isHighSurrogate();
    return false;
}

bool anyEscape(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (needsEscape(s, i))
            return true;
    return false;
}

QString quote(QStringView s)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (needsEscape(s, i))
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        else
            out += c;
    }
    return out + u'"';
}

bool anySpace(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

bool isSignWord(const QString& word)
{
    const QString lower = word.toLower();
    for (const char* sign : {"intro", "fin", "fine", "coda", "segno"})
        if (lower == QLatin1String(sign))
            return true;
    return false;
}

// A chord as one token that reads back as it; `alone` when nothing but beats
// follows it in its measure, where "%" and "N.C." would be measures of their own.
QString chordToken(const QString& c, bool alone)
{
    // A chord is written plain unless the reader would take it as something else: a quote, a note,
    // a bar, a pair, beats only, or "%%". "%" and "N.C." are quoted only when they stand alone.
    const bool plain = !c.isEmpty() && !c.startsWith(u'"') && !c.startsWith(u'*') && !isBarLike(c)
        && !c.contains(u'~') && !c.contains(u'|') && !anySpace(c) && !anyEscape(c) && c != QLatin1String("%%")
        && !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch == u'.' || ch == u'/'; })
        && !(alone && (c == QLatin1String("%") || c == QLatin1String("N.C.")));
    return plain ? c : quote(c);
}

QString content(const Measure& m)
{
    const QStringList& c = m.chords;
    // A missing chord is written as an empty quoted string. alone is true only for template 1,
    // where nothing but beats follows the chord.
    auto at = [&](int i) { return chordToken(i < c.size() ? c[i] : QString(), m.templ == 1); };
    // Each template is written with the beat layout that measureOf reads back as the same
    // template; for example, template 3 is "X . Y Z", halves {4, 2, 2}.
    switch (m.templ) {
    case 1:
        return at(0) + QStringLiteral(" . . .");
    case 2:
        return at(0) + QStringLiteral(" . ") + at(1) + QStringLiteral(" .");
    case 3:
        return at(0) + QStringLiteral(" . ") + at(1) + u' ' + at(2);
    case 4:
        return at(0) + u' ' + at(1) + u' ' + at(2) + QStringLiteral(" .");
    case 5:
        return at(0) + u' ' + at(1) + u' ' + at(2) + u' ' + at(3);
    case 6:
        return QStringLiteral("%");
    case 7:
        return QStringLiteral("N.C.");
    default:
        return QStringLiteral(".");
    }
}

QStringList signWords(const Marks& marks)
{
    QStringList words;
    // Signs come in a fixed order, whatever order they were read in.
    if (marks.intro)
        words << QStringLiteral("Intro");
    if (marks.fin)
        words << QStringLiteral("Fin");
    if (marks.coda)
        words << QStringLiteral("Coda");
    if (marks.segno)
        words << QStringLiteral("Segno");
    return words;
}

// A line's margin: its first measure's signs, then its label as words when they
// read back as that label, quoted otherwise.
QStringList marginWords(const Marks& marks)
{
    QStringList words = signWords(marks);
    const QString& label = marks.label;
    if (label.isEmpty())
        return words;
    const QStringList split = label.split(u' ');
    // The label is written as plain words only when each word reads back as part of a label: not a
    // sign, not a bar, not a quote. A lone "*" is allowed, since tokens() reads it as a plain
    // word, and a leading '#' would make the line a comment.
    const bool plain = !anyEscape(label) && !label.startsWith(u'#')
        && std::all_of(split.begin(), split.end(), [](const QString& w) {
               return !w.isEmpty() && !anySpace(w) && !isSignWord(w) && !isBarLike(w) && !w.contains(u'|')
                   && !w.startsWith(u'"')
                   && !(w.startsWith(u'*') && w.size() > 1);
           });
    if (plain)
        words << split;
    else
        words << quote(label);
    return words;
}

// A sheet line's right margin, after its closing bar: as words when they read
// back as that text, quoted otherwise. FIN and coda there would be signs; a last
// '}' could make the line read as a directive.
QString rightMarginText(const QString& text)
{
    const QStringList split = text.split(u' ');
    // ':' and the words fin, fine and coda are refused as well, since in a right margin they would
    // read as a bar or as signs.
    const bool plain = !anyEscape(text) && !text.endsWith(u'}')
        && std::all_of(split.begin(), split.end(), [](const QString& w) {
               const QString lower = w.toLower();
               return !w.isEmpty() && !anySpace(w) && !w.contains(u'|') && !w.startsWith(u':')
                   && !w.startsWith(u'"') && !w.startsWith(u'*') && lower != QLatin1String("fin")
                   && lower != QLatin1String("fine") && lower != QLatin1String("coda");
           });
    return plain ? text : quote(text);
}

// The same marks on a measure inside a line, as annotations before its chords.
QStringList notes(const Marks& marks)
{
    QStringList words;
    // Inside a line, a left double bar cannot be written as "||", since that would close the
    // previous measure; it becomes the note "*||".
    if (marks.left == Edge::Double)
        words << QStringLiteral("*||");
    for (const QString& sign : signWords(marks))
        words << u'*' + sign;
    const QString& label = marks.label;
    if (!label.isEmpty()) {
        // A label is a plain note only when it is one word that is neither a sign nor "||";
        // otherwise it becomes a quoted note, which is always read as a label.
        const bool plain = !anyEscape(label) && !anySpace(label) && !isSignWord(label) && !label.startsWith(u'"')
            && label != QLatin1String("||");
        words << u'*' + (plain ? label : quote(label));
    }
    return words;
}

QString volta(int v)
{
    return QStringLiteral("|") + QString::number(v);
}

// The bars a text line starts with, before its first measure.
QStringList openingBars(const Marks& m)
{
    // For example, a left repeat with volta 2 gives "|:" then "|2"; a measure with neither edge
    // nor volta gets a single "|".
    QStringList bars;
    if (m.left == Edge::Repeat)
        bars << QStringLiteral("|:");
    else if (m.left == Edge::Double)
        bars << QStringLiteral("||");
    if (m.volta)
        bars << volta(m.volta);
    if (bars.isEmpty())
        bars << QStringLiteral("|");
    return bars;
}

QString closingBar(const Marks& m)
{
    return m.right == Edge::Repeat ? QStringLiteral(":|") : m.right == Edge::Double ? QStringLiteral("||") : QStringLiteral("|");
}

// The bars between two measures of one text line; a left double bar of `next` is
// one of its annotations.
QStringList barsBetween(const Marks& prev, const Marks& next)
{
    QStringList bars;
    bool voltaDone = false;
    // The repeat-both-ways bar is used only without a volta, since ":|:" takes no digits.
    if (prev.right == Edge::Repeat && next.left == Edge::Repeat && !next.volta)
        return {QStringLiteral(":|:")};
    if (prev.right == Edge::Repeat) {
        // A volta after an end repeat is glued to it, as in ":|2", which parseBar reads as both.
        bars << (next.volta ? QStringLiteral(":|") + QString::number(next.volta) : QStringLiteral(":|"));
        voltaDone = next.volta != 0;
    } else if (prev.right == Edge::Double) {
        bars << QStringLiteral("||");
    }
    if (next.left == Edge::Repeat)
        bars << QStringLiteral("|:");
    if (next.volta && !voltaDone)
        bars << volta(next.volta);
    if (bars.isEmpty())
        bars << QStringLiteral("|");
    return bars;
}

// A header text as the reader takes it back: quoted when its outer spaces or
// control characters would be lost, or when it looks quoted itself.
QString directiveLine(const char* name, const QString& value)
{
    // Plain only when trimming, escapes or a leading quote would change nothing on reading back.
    const bool plain = value == value.trimmed() && !anyEscape(value) && !value.startsWith(u'"');
    return QStringLiteral("{%1: %2}").arg(QLatin1String(name), plain ? value : quote(value));
}

} // namespace

QStringList chordProSuffixes()
{
    return {QStringLiteral("cho"), QStringLiteral("chopro"), QStringLiteral("chordpro"), QStringLiteral("crd"),
            QStringLiteral("pro"), QStringLiteral("txt")};
}

Result<Sheet> readGrid(const QString& text)
{
    // The text is checked before any reading, so the reader never sees control characters or
    // overlong input.
    if (const std::optional<Error> e = checkText(text))
        return *e;
    return Reader(text, false).run();
}

namespace {

// The length of the UTF-8 sequence starting at bytes[i], or 0 when it is none.
int utf8Sequence(const QByteArray& bytes, qsizetype i)
{
    // at() gives 0 past the end, which fails every range below, so a cut-off sequence is 0.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned lead = at(i);
    if (lead < 0x80)
        return 1;
    int n = 0;
    unsigned low = 0x80, high = 0xBF;   // the second byte's range
    // Lead bytes C2 to DF, E0 to EF and F0 to F4 are the only ones accepted, and narrowed
    // second-byte ranges refuse overlong forms, surrogates and anything past U+10FFFF. For
    // example, a lone E9 before "x" gives 0, since 0x78 is below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0)
            low = 0xA0;        // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;       // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;       // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > bytes.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return n;
}

QString frenchList(const QStringList& items)
{
    // For example, "a", "a et b" and "a, b et c".
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" et ")
        + items.back();
}

// UTF-8 bytes with each byte that is not part of a sequence read as U+FFFD, and
// what to tell of them; Latin-1 when no sequence of several bytes is there at all.
QString decodeUtf8(const QByteArray& bytes, QString& note)
{
    QString text;
    text.reserve(bytes.size());
    bool multibyte = false;
    int line = 1;
    QStringList badLines;
    int bad = 0;
    unsigned firstBad = 0;
    int firstLine = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const char c = bytes[i];
        // Lines are counted as splitLines counts them, with "\r\n" as one break.
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
        const int n = utf8Sequence(bytes, i);
        if (n == 0) {
            if (bad++ == 0) {
                firstBad = static_cast<unsigned char>(c);
                firstLine = line;
            }
            // A line is listed once, even when it has several bad bytes in a row.
            if (badLines.isEmpty() || badLines.back() != QString::number(line))
                badLines << QString::number(line);
            text += QChar(QChar::ReplacementCharacter);
            ++i;
            continue;
        }
        multibyte = multibyte || n > 1;
        text += QString::fromUtf8(bytes.constData() + i, n);
        i += n;
    }
    if (bad == 0)
        return text;
    // When no valid multi-byte sequence was seen, the bytes are read again as Latin-1, so the
    // result has no U+FFFD.
    if (!multibyte) {
        note = QStringLiteral("Le fichier n'est pas écrit en UTF-8 : il a été lu en Latin-1 (ISO 8859-1). "
                              "Vérifiez ses lettres accentuées.");
        return QString::fromLatin1(bytes);
    }
    note = QStringLiteral("Ligne %1 : octet 0x%2 qui n'est pas de l'UTF-8, remplacé par « \uFFFD ».")
               .arg(firstLine)
               .arg(QString::number(firstBad, 16).toUpper());
    if (bad > 1) {
        // At most ten line numbers are listed, followed by "d'autres".
        if (badLines.size() > 10)
            badLines = QStringList(badLines.mid(0, 10)) << QStringLiteral("d'autres");
        note += QStringLiteral(" En tout, %1 octets ont été remplacés ainsi, ligne%2 %3.")
                    .arg(bad)
                    .arg(badLines.size() > 1 ? QStringLiteral("s") : QString())
                    .arg(frenchList(badLines));
    }
    return text;
}

} // namespace

Result<Sheet> readGridFile(const QByteArray& bytes)
{
    QString note;
    return readGridFile(bytes, note);
}

Result<Sheet> readGridFile(const QByteArray& bytes, QString& note)
{
    note.clear();
    // The size is checked in bytes before decoding; the error points at the end of the decoded
    // prefix.
    if (bytes.size() > MaxTextLength) {
        const QString prefix = QString::fromUtf8(bytes.left(MaxTextLength));
        return errorAt(prefix, int(prefix.size()), 0, tooLongMessage(bytes.size(), "octets"));
    }
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    QString text;
    // A UTF-16 or UTF-32 BOM is decoded by Qt, and undecodable bytes are noted; checkText in
    // readGrid still checks the result.
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decode(*bom);
        text = decode(bytes);
        if (decode.hasError())
            note = QStringLiteral("Des octets du fichier ne se lisent pas dans son codage (%1) : ils ont été "
                                  "remplacés par « \uFFFD ».")
                       .arg(QString::fromLatin1(QStringConverter::nameForEncoding(*bom)));
    } else {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            // Control bytes are caught on the raw bytes, and the error points at the decoded
            // length of the bytes before them.
            if (isControl(c)) {
                const QString prefix = QString::fromUtf8(bytes.left(i));
                return errorAt(prefix, int(prefix.size()), 1, controlMessage(c));
            }
        }
        // The three-byte UTF-8 BOM is dropped before decoding.
        text = decodeUtf8(bom ? bytes.mid(3) : bytes, note);
    }
    return readGrid(text);
}

Result<Measure> readMeasure(const QString& text)
{
    if (const std::optional<Error> e = checkText(text))
        return *e;
    Reader reader(text, true);
    Result<Sheet> read = reader.run();
    if (!read)
        return read.error();
    // Neither a comment nor anything else counts: the text must close one measure.
    if (reader.cellsRead() == 0)
        return errorAt(text, 0, int(text.size()),
                       QStringLiteral("aucune mesure : écrivez ses accords, comme « C . G7 . »."));
    // A second measure is reported as measure 2, at its own text.
    if (reader.cellsRead() > 1) {
        const Token& second = reader.measureSpans()[1];
        const int line = locate(text, second.pos).first;
        return Error{where(line, 2) + QStringLiteral("une seule mesure à la fois dans une case."), line, 2, second.pos,
                     int(second.text.size())};
    }
    // The only measure is in cell 0, since one-measure mode never starts a new sheet line before
    // the second measure.
    const std::optional<Measure>& m = read.value().cells[0];
    if (!m) {
        const Token& only = reader.measureSpans()[0];
        return errorAt(text, only.pos, int(only.text.size()),
                       QStringLiteral("la mesure est vide : écrivez ses accords, comme « C . G7 . »."));
    }
    return *m;
}

namespace {
QString gridText(const Sheet& sheet, const QList<int>& pictureOnly)
{
    QStringList out;
    const Header& h = sheet.header;
    if (h.title)
        out << directiveLine("title", *h.title);
    if (h.author)
        out << directiveLine("artist", *h.author);
    if (h.tempo) {
        // To the very end: "$" would also stop before a last line break.
        static const QRegularExpression timeFirst(QStringLiteral("^(\\d+/\\d+)(?: (.+))?\\z"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        const QString& tempo = *h.tempo;
        const QRegularExpressionMatch split = timeFirst.match(tempo);
        // Split only where the reader joins the two back the same: each value as
        // it stands, without outer spaces (a no-break space among them) nor quotes.
        const QString rest = split.captured(2);
        auto plain = [](const QString& v) { return v == v.trimmed() && !anyEscape(v) && !v.startsWith(u'"'); };
        if (split.hasMatch() && plain(rest)) {
            out << directiveLine("time", split.captured(1));
            if (!rest.isEmpty())
                out << directiveLine("tempo", rest);
        } else {
            out << directiveLine("tempo", tempo);
        }
    }
    if (sheet.key)
        out << directiveLine("key", keyName(*sheet.key));
    // Cells holding a measure, or marked as picture only, count as written; picture-only cells
    // with no measure are written as ".".
    auto written = [&](int i) { return sheet.cells[size_t(i)] || pictureOnly.contains(i); };
    int lastUsed = 0;
    bool margins = false;
    for (int i = 0; i < CellCount; ++i)
        if (written(i))
            lastUsed = i / Columns;
    for (int j = 0; j < Lines; ++j) {
        if (!sheet.margins[size_t(j)].isEmpty()) {
            lastUsed = std::max(lastUsed, j);
            margins = true;
        }
    }
    // The sheet's last lines, when nothing is on them, are a count, not rows of
    // empty cells.
    const int lines = std::clamp(sheet.lines, 1, Lines);
    // Extra empty lines at the bottom are kept as a count, not as rows.
    if (lines > lastUsed + 1)
        out << QStringLiteral("{x_sheet_lines: %1}").arg(lines);
    if (!pictureOnly.isEmpty()) {
        QStringList cells;
        for (int i = 0; i < CellCount; ++i)
            if (pictureOnly.contains(i))
                cells << QStringLiteral("ligne %1 mesure %2").arg(i / Columns + 1).arg(i % Columns + 1);
        out << QStringLiteral("# Mesures dont les accords ne sont pas connus (une image seulement), écrites vides : ")
                + cells.join(QStringLiteral(", "));
    }
    // Right margins need their room in the shape for other programs to show them.
    out << (margins ? QStringLiteral("{start_of_grid shape=\"1+8x4+1\"}") : QStringLiteral("{start_of_grid}"));

    for (int j = 0; j <= lastUsed; ++j) {
        // Rows are separated by an empty line.
        if (j > 0)
            out << QString();
        int last = -1;
        for (int k = 0; k < Columns; ++k)
            if (written(j * Columns + k))
                last = k;
        if (last < 0) {
            // A row of its own keeps the lines below in their places.
            const QString& margin = sheet.margins[size_t(j)];
            // A row with nothing written is still written as one empty measure, so that the rows
            // below keep their line numbers.
            out << QStringLiteral("| . |") + (margin.isEmpty() ? QString() : u' ' + rightMarginText(margin));
            continue;
        }
        QStringList text;
        Marks prev;
        for (int k = 0; k <= last; ++k) {
            const std::optional<Measure>& m = sheet.at(k, j);
            const Marks marks = m ? marksOf(*m) : Marks{};
            // The first measure's marks go in the line margin and the opening bars; later measures
            // get bars between, then their notes.
            if (k == 0)
                text << marginWords(marks) << openingBars(marks);
            else
                text << barsBetween(prev, marks) << notes(marks);
            text << (m ? content(*m) : QStringLiteral("."));
            prev = marks;
        }
        // The row's last measure gives the closing bar, and the right margin follows it.
        text << closingBar(prev);
        if (const QString& margin = sheet.margins[size_t(j)]; !margin.isEmpty())
            text << rightMarginText(margin);
        out << text.join(u' ');
    }
    out << QStringLiteral("{end_of_grid}");
    return out.join(u'\n') + u'\n';
}
} // namespace

QString writeGrid(const Sheet& sheet)
{
    return gridText(sheet, {});
}

QString writeChordPro(const Sheet& sheet, const QList<int>& pictureOnly)
{
    return gridText(sheet, pictureOnly);
}

QString writeMeasure(const Measure& m)
{
    // The measure is written like a row of one, with margin words before the first bar.
    // readMeasure reads them back as a margin, since a measure follows that bar.
    const Marks marks = marksOf(m);
    QStringList text = marginWords(marks);
    text << openingBars(marks) << content(m) << closingBar(marks);
    return text.join(u' ');
}

QString where(int line, int measure)
{
    // The prefix every error message starts with, with the line and measure counted from 1.
    return QStringLiteral("Ligne %1, mesure %2 : ").arg(line).arg(measure);
}

} // namespace chart
