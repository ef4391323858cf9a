/*
 * Reads, checks and writes report templates kept as line-based UTF-8 text. loadFile decodes the
 * bytes and hands them to parse, which splits each line into a word and key=value pairs, feeds the
 * pairs to the setAttribute of the template, band or control being built, and ends with validate.
 * saveFile goes the other way through toText, which walks the attributeInfo tables and leaves out
 * most values equal to the defaults. Those tables, attribute and setAttribute must agree on the
 * keys. setAttribute reports trouble as a returned text, which parse turns into a ReportError with
 * the line number.
 */
#include "report/ReportTemplate.h"
#include "report/ReportError.h"
#include "report/ReportFormats.h"

#include "core/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <cmath>

namespace {

// These two make up the first line that is neither blank nor a comment. parse compares both
// exactly and toText writes both, so raising the version alone makes parse refuse the files saved
// before.
const QString kMagic = QStringLiteral("TARNREPORT");
const int kVersion = 1;

// Gives the shortest text with at most four decimals: 12.5 becomes "12.5000" and then "12.5".
// toText also uses these texts to decide whether a value differs from its default, so differences
// that vanish at four decimals do not count.
QString numberText(double v)
{
    QString s = QString::number(v, 'f', 4);
    // The test for a point protects whole numbers: "10.0000" shrinks to "10." and then "10", where
    // the loop must stop, or the zero of the ten would go as well.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.00001 prints as "-0.0000" and is trimmed to "-0"; it is written
    // as plain zero.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// Reads a number in millimetres or points, kept to four decimals so that
// what is read is what is written.
bool readNumber(const QString &t, double *out)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = std::round(v * 10000.0) / 10000.0;
    return true;
}

QString boolText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Accepts three spellings of each value in any letter case, while boolText writes back only 1 or
// 0. Any other text, the empty one included, returns false and leaves *out alone.
bool readBool(const QString &t, bool *out)
{
    const QString v = t.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes")) {
        *out = true;
        return true;
    }
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no")) {
        *out = false;
        return true;
    }
    return false;
}

// An invalid colour stands for "none" and becomes an empty text, which readColor turns back into
// an invalid colour when allowNone is set. The alpha channel is not written.
QString colorText(const QColor &c) { return c.isValid() ? c.name(QColor::HexRgb) : QString(); }

// Takes exactly # and six hex digits. QColor itself would also accept colour names and other
// lengths, so the form is checked by hand before the constructor sees it. *out changes only on
// success.
bool readColor(const QString &t, bool allowNone, QColor *out)
{
    const QString v = t.trimmed();
    if (v.isEmpty()) {
        if (!allowNone)
            return false;
        *out = QColor();
        return true;
    }
    static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    if (v.size() != 7 || v[0] != QLatin1Char('#'))
        return false;
    for (int i = 1; i < 7; ++i)
        if (!hex.contains(v[i]))
            return false;
    *out = QColor(v);
    return true;
}

// Brings a set of frame sides into the fixed order LTRB without repeats: "bl" and "BLB" both give
// "LB". An empty text is valid and means no sides. *out is written last, so a bad letter leaves
// the old sides in place.
bool readSides(const QString &t, QString *out)
{
    QString v = t.trimmed().toUpper();
    // Must come before the letter check below, which would refuse the A of "ALL".
    if (v == QLatin1String("ALL"))
        v = QStringLiteral("LTRB");
    QString sides;
    for (QChar c : QStringLiteral("LTRB")) {
        if (v.contains(c))
            sides += c;
    }
    for (QChar c : v)
        if (!QStringLiteral("LTRB").contains(c))
            return false;
    *out = sides;
    return true;
}

// The texts from here and from unknownKey are returned by the setAttribute methods, where a
// non-empty text is the sign of failure.
QString badValue(const QString &key, const QString &value)
{
    return QStringLiteral("属性%1的值\"%2\"无效").arg(key, value);
}
QString unknownKey(const QString &key) { return QStringLiteral("未知的属性%1").arg(key); }

// Tells whether a value has to be quoted to be read back unchanged. A space would end an unquoted
// value in splitLine, and a leading quote would be taken for the start of a quoted one.
bool needsQuotes(const QString &v)
{
    if (v.isEmpty())
        return true;
    for (QChar c : v) {
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('='))
            return true;
    }
    return false;
}

// The counterpart of the quoted branch in splitLine; an escape added here must be added there too.
// A value such as a "b" is written as "a \"b\"". Line breaks have to be escaped because parse cuts
// the source at each newline before it looks at quotes.
QString quoted(const QString &v)
{
    if (!needsQuotes(v))
        return v;
    QString out = QStringLiteral("\"");
    for (QChar c : v) {
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// One line of the file: the object word and its attributes in order.
struct Line {
    QString word;
    // Kept in file order, since parse applies them one after another and the first bad one is the
    // one reported. splitLine refuses a repeated key, so each key occurs once.
    QList<QPair<QString, QString>> attrs;
};

// Splits `word key=value key="quoted value"`; false with a reason on error.
bool splitLine(const QString &line, Line *out, QString *why)
{
    // The index i is shared by all the steps below and moves only forward. *out must come in
    // empty, because attributes are appended to it and checked for repeats against what it already
    // holds.
    int i = 0;
    const int n = int(line.size());
    auto skipSpace = [&] {
        while (i < n && line[i].isSpace())
            ++i;
    };
    skipSpace();
    const int ws = i;
    while (i < n && !line[i].isSpace())
        ++i;
    out->word = line.mid(ws, i - ws);
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        const int ks = i;
        while (i < n && line[i] != QLatin1Char('=') && !line[i].isSpace())
            ++i;
        const QString key = line.mid(ks, i - ks);
        // No space is allowed before the equals sign: in "x =5" the key ends at the space and the
        // line is refused. A bare word without a value and a value without a key fail here as
        // well.
        if (i >= n || line[i] != QLatin1Char('=') || key.isEmpty()) {
            *why = QStringLiteral("\"%1\"应写作 名称=值").arg(key);
            return false;
        }
        ++i; // '='
        QString value;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // A backslash takes the next character with it, so \" does not close the value.
                // Characters without a special meaning stand for themselves, which covers \" and
                // \\. A backslash at the very end of the line has nothing to take; it is added as
                // it is and the missing closing quote is then reported.
                if (c == QLatin1Char('\\') && i < n) {
                    const QChar e = line[i++];
                    if (e == QLatin1Char('n'))
                        value += QLatin1Char('\n');
                    else if (e == QLatin1Char('t'))
                        value += QLatin1Char('\t');
                    else if (e == QLatin1Char('r'))
                        value += QLatin1Char('\r');
                    else
                        value += e;
                    continue;
                }
                value += c;
            }
            if (!closed) {
                *why = QStringLiteral("属性%1的引号没有结束").arg(key);
                return false;
            }
            // Without this, text glued to the closing quote, as in a="b"c=1, would quietly start a
            // new attribute.
            if (i < n && !line[i].isSpace()) {
                *why = QStringLiteral("属性%1的引号后缺少空格").arg(key);
                return false;
            }
        } else {
            // An unquoted value runs to the next space, and backslashes in it are plain
            // characters. "name=" gives an empty value rather than an error.
            const int vs = i;
            while (i < n && !line[i].isSpace())
                ++i;
            value = line.mid(vs, i - vs);
        }
        for (const auto &a : out->attrs) {
            if (a.first == key) {
                *why = QStringLiteral("属性%1重复").arg(key);
                return false;
            }
        }
        out->attrs.append({key, value});
    }
    return true;
}

// Builds one line that splitLine can read back: one space before each attribute, none around the
// equals sign, and values quoted where needed. Keys are written as they are, so they must not
// contain spaces or equals signs.
QString formatLine(int indent, const QString &word, const QList<QPair<QString, QString>> &attrs)
{
    QString s(indent, QLatin1Char(' '));
    s += word;
    for (const auto &a : attrs)
        s += QLatin1Char(' ') + a.first + QLatin1Char('=') + quoted(a.second);
    return s + QLatin1Char('\n');
}

// The text after # is written back exactly as parse stored it, including a leading space; only the
// indent is set anew.
void writeComments(QString &out, int indent, const QStringList &comments)
{
    for (const QString &c : comments)
        out += QString(indent, QLatin1Char(' ')) + QLatin1Char('#') + c + QLatin1Char('\n');
}

// Line numbers start at 1, so 0 means the trouble belongs to the file as a whole and the message
// leaves the line out.
QString fileError(const QString &fileName, int line, const QString &why)
{
    if (line > 0)
        return QStringLiteral("报表模板文件[%1]第%2行有误：%3").arg(fileName).arg(line).arg(why);
    return QStringLiteral("报表模板文件[%1]有误：%2").arg(fileName, why);
}

// Runs the parser only to learn whether it throws, and turns the exception into the returned-text
// convention of setAttribute and validate. An empty result means the text is valid.
QString textWhy(const QString &text)
{
    try {
        ParseReportText(text);
    } catch (const ReportError &e) {
        return e.text();
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- text parts

QList<ReportTextPart> ParseReportText(const QString &text)
{
    // Cuts a text into literal pieces and {kind:name|format} references. "No {field:id} of {{x}}"
    // gives the literal "No ", a Field part whose text is "id", and the literal " of {x}". An
    // empty text gives an empty list. The first mistake throws, so callers get either a full list
    // or none.
    QList<ReportTextPart> parts;
    QString literal;
    // Closes the literal gathered so far. Empty literals make no part, so two references next to
    // each other have nothing between them.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            ReportTextPart p;
            p.text = literal;
            parts.append(p);
            literal.clear();
        }
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Closing braces that belong to a reference are skipped by the jump to close further down,
        // so one met here is either half of a doubled pair or an error.
        if (c == QLatin1Char('}')) {
            if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            throw ReportError(QStringLiteral("文本\"%1\"中的\"}\"没有对应的\"{\"（字面的括号写作\"}}\"）").arg(text));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        // The doubled brace has to be tested before a reference is looked for; otherwise "{{x}}"
        // would be read as a reference.
        if (i + 1 < n && text[i + 1] == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        // The first closing brace ends the reference, and doubling does not help inside it, so
        // neither a name nor a format can contain one.
        const int close = int(text.indexOf(QLatin1Char('}'), i + 1));
        if (close < 0)
            throw ReportError(QStringLiteral("文本\"%1\"中的\"{\"没有结束").arg(text));
        QString ref = text.mid(i + 1, close - i - 1);
        // The loop's own ++i then steps past the closing brace.
        i = close;
        ReportTextPart p;
        // The format is cut off before the colon is looked for, so a colon inside a format is not
        // mistaken for the one before the name. Only the first bar splits; later ones stay in the
        // format.
        const int bar = int(ref.indexOf(QLatin1Char('|')));
        if (bar >= 0) {
            p.format = ref.mid(bar + 1);
            ref = ref.left(bar);
            const QString why = ReportFormats::check(p.format);
            if (!why.isEmpty())
                throw ReportError(why);
        }
        // Spaces around the kind and the name are dropped, so "{ field : id }" equals
        // "{field:id}". The format keeps its spaces.
        const int colon = int(ref.indexOf(QLatin1Char(':')));
        const QString kind = (colon < 0 ? ref : ref.left(colon)).trimmed();
        const QString name = colon < 0 ? QString() : ref.mid(colon + 1).trimmed();
        // named tells whether the word needs a name after the colon. Words with it refuse an empty
        // name; the others refuse even a bare colon, as in "{page:}". Matching is case-sensitive.
        struct K { const char *word; ReportTextPart::Kind kind; bool named; };
        static const K kinds[] = {
            {"param", ReportTextPart::Kind::Param, true},   {"field", ReportTextPart::Kind::Field, true},
            {"sum", ReportTextPart::Kind::Sum, true},       {"count", ReportTextPart::Kind::Count, false},
            {"row", ReportTextPart::Kind::Row, false},      {"page", ReportTextPart::Kind::Page, false},
            {"pages", ReportTextPart::Kind::Pages, false},  {"today", ReportTextPart::Kind::Today, false},
        };
        bool known = false;
        for (const K &k : kinds) {
            if (kind != QLatin1String(k.word))
                continue;
            known = true;
            if (k.named && name.isEmpty())
                throw ReportError(QStringLiteral("引用{%1}缺少名称，应写作{%1:名称}").arg(kind));
            if (!k.named && colon >= 0)
                throw ReportError(QStringLiteral("引用{%1}不带名称").arg(kind));
            p.kind = k.kind;
            p.text = name;
        }
        if (!known)
            throw ReportError(QStringLiteral("未知的引用{%1}").arg(ref));
        // The literal in front of the reference has to enter the list first, or the parts would
        // come out in the wrong order. It waits until here, after all the checks on the reference.
        flush();
        parts.append(p);
    }
    flush();
    return parts;
}

// ------------------------------------------------------------------ controls

QString ReportControl::kindWord(Kind k)
{
    // These words start the control lines in the file and are compared exactly on reading, so
    // changing one makes existing templates unreadable.
    switch (k) {
    case Kind::Text: return QStringLiteral("text");
    case Kind::Line: return QStringLiteral("line");
    case Kind::Box: return QStringLiteral("box");
    case Kind::SubReport: return QStringLiteral("subreport");
    }
    return {};
}

// Searches by way of kindWord, so the words stand in one place. A new kind has to be added to this
// list as well as to the switch, or it can be written but not read. *k is untouched when the word
// is unknown.
bool ReportControl::kindFromWord(const QString &w, Kind *k)
{
    for (Kind c : {Kind::Text, Kind::Line, Kind::Box, Kind::SubReport}) {
        if (kindWord(c) == w) {
            *k = c;
            return true;
        }
    }
    return false;
}

// Lists the attributes a kind of control has, and so decides three things: which keys setAttribute
// accepts, which keys toText writes, and in what order. A key added here also needs a branch in
// attribute and in setAttribute; without the first, its value would never differ from the default
// and would not be saved.
QList<ReportAttrInfo> ReportControl::attributeInfo(Kind k)
{
    QList<ReportAttrInfo> a = {
        {QStringLiteral("name"), QStringLiteral("名称"), ReportAttrType::Text, {}},
        {QStringLiteral("x"), QStringLiteral("左(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("y"), QStringLiteral("上(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("w"), QStringLiteral("宽(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("h"), QStringLiteral("高(毫米)"), ReportAttrType::Number, {}},
    };
    if (k == Kind::Text) {
        a += {
            {QStringLiteral("text"), QStringLiteral("文本"), ReportAttrType::Text, {}},
            {QStringLiteral("format"), QStringLiteral("显示格式"), ReportAttrType::Text, {}},
            {QStringLiteral("align"), QStringLiteral("水平对齐"), ReportAttrType::Choice,
             {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}},
            {QStringLiteral("valign"), QStringLiteral("垂直对齐"), ReportAttrType::Choice,
             {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")}},
            {QStringLiteral("wrap"), QStringLiteral("自动换行"), ReportAttrType::Bool, {}},
            {QStringLiteral("grow"), QStringLiteral("自动伸展"), ReportAttrType::Bool, {}},
            {QStringLiteral("border"), QStringLiteral("边框(LTRB)"), ReportAttrType::Sides, {}},
            {QStringLiteral("pen"), QStringLiteral("线宽(毫米)"), ReportAttrType::Number, {}},
            {QStringLiteral("color"), QStringLiteral("颜色"), ReportAttrType::Color, {}},
            {QStringLiteral("fill"), QStringLiteral("底色"), ReportAttrType::Color, {}},
            {QStringLiteral("font"), QStringLiteral("字体"), ReportAttrType::Text, {}},
            {QStringLiteral("size"), QStringLiteral("字号"), ReportAttrType::Number, {}},
            {QStringLiteral("bold"), QStringLiteral("粗体"), ReportAttrType::Bool, {}},
            {QStringLiteral("italic"), QStringLiteral("斜体"), ReportAttrType::Bool, {}},
            {QStringLiteral("underline"), QStringLiteral("下划线"), ReportAttrType::Bool, {}},
        };
    } else if (k == Kind::Line) {
        a += {
            {QStringLiteral("pen"), QStringLiteral("线宽(毫米)"), ReportAttrType::Number, {}},
            {QStringLiteral("color"), QStringLiteral("颜色"), ReportAttrType::Color, {}},
        };
    } else if (k == Kind::Box) {
        a += {
            {QStringLiteral("pen"), QStringLiteral("线宽(毫米)"), ReportAttrType::Number, {}},
            {QStringLiteral("color"), QStringLiteral("颜色"), ReportAttrType::Color, {}},
            {QStringLiteral("fill"), QStringLiteral("底色"), ReportAttrType::Color, {}},
        };
    }
    // Added after the branches so that it comes last for each kind. A sub-report control gets this
    // and the five common attributes and nothing else.
    a.append({QStringLiteral("visible"), QStringLiteral("可见"), ReportAttrType::Bool, {}});
    return a;
}

// Returns the value in the form setAttribute reads. It does not look at the control's kind: a line
// answers for "text" too, so callers pick the keys from attributeInfo. An unknown key gives an
// empty text, the same as an empty value.
QString ReportControl::attribute(const QString &key) const
{
    if (key == QLatin1String("name")) return name;
    if (key == QLatin1String("x")) return numberText(x);
    if (key == QLatin1String("y")) return numberText(y);
    if (key == QLatin1String("w")) return numberText(w);
    if (key == QLatin1String("h")) return numberText(h);
    if (key == QLatin1String("visible")) return boolText(visible);
    if (key == QLatin1String("text")) return text;
    if (key == QLatin1String("format")) return format;
    if (key == QLatin1String("align")) return align;
    if (key == QLatin1String("valign")) return valign;
    if (key == QLatin1String("wrap")) return boolText(wrap);
    if (key == QLatin1String("grow")) return boolText(grow);
    if (key == QLatin1String("border")) return border;
    if (key == QLatin1String("pen")) return numberText(pen);
    if (key == QLatin1String("color")) return colorText(color);
    if (key == QLatin1String("fill")) return colorText(fill);
    if (key == QLatin1String("font")) return font.family;
    if (key == QLatin1String("size")) return numberText(font.size);
    if (key == QLatin1String("bold")) return boolText(font.bold);
    if (key == QLatin1String("italic")) return boolText(font.italic);
    if (key == QLatin1String("underline")) return boolText(font.underline);
    return {};
}

// Returns an empty text on success and otherwise the reason, in which case the control keeps its
// old value. Each value is checked completely before it is stored.
QString ReportControl::setAttribute(const QString &key, const QString &value)
{
    bool known = false;
    // The branches below go by key alone, so this is what stops a line from taking "text" or a box
    // from taking "font".
    for (const ReportAttrInfo &i : attributeInfo(kind))
        known = known || i.key == key;
    if (!known)
        return unknownKey(key);
    double num = 0;
    bool b = false;
    if (key == QLatin1String("name")) {
        name = value.trimmed();
    } else if (key == QLatin1String("x") || key == QLatin1String("y") || key == QLatin1String("w") || key == QLatin1String("h")
               || key == QLatin1String("pen") || key == QLatin1String("size")) {
        if (!readNumber(value, &num))
            return badValue(key, value);
        // A line may run to the left or upwards, so its extents can be negative: w=-20 is accepted
        // for a line and refused for a box. Its position and pen width still have to be zero or
        // more.
        const bool lineExtent = kind == Kind::Line && (key == QLatin1String("w") || key == QLatin1String("h"));
        if (num < 0 && !lineExtent)
            return badValue(key, value);
        if (key == QLatin1String("x")) x = num;
        else if (key == QLatin1String("y")) y = num;
        else if (key == QLatin1String("w")) w = num;
        else if (key == QLatin1String("h")) h = num;
        else if (key == QLatin1String("pen")) pen = num;
        else font.size = num;
    } else if (key == QLatin1String("visible") || key == QLatin1String("wrap") || key == QLatin1String("grow")
               || key == QLatin1String("bold") || key == QLatin1String("italic") || key == QLatin1String("underline")) {
        if (!readBool(value, &b))
            return badValue(key, value);
        if (key == QLatin1String("visible")) visible = b;
        else if (key == QLatin1String("wrap")) wrap = b;
        else if (key == QLatin1String("grow")) grow = b;
        else if (key == QLatin1String("bold")) font.bold = b;
        else if (key == QLatin1String("italic")) font.italic = b;
        else font.underline = b;
    } else if (key == QLatin1String("text")) {
        // The raw text is stored with its braces, untrimmed; the parse here is only a check, so a
        // mistake is reported at the line where it stands.
        const QString why = textWhy(value);
        if (!why.isEmpty())
            return why;
        text = value;
    } else if (key == QLatin1String("format")) {
        const QString why = ReportFormats::check(value);
        if (!why.isEmpty())
            return why;
        format = value;
    } else if (key == QLatin1String("align") || key == QLatin1String("valign")) {
        // The value is stored in lower case, so "Left" becomes "left" and matches the choices in
        // the table. The table is searched with the control's own kind, which the check at the top
        // has already shown to contain the key.
        const QString v = value.trimmed().toLower();
        for (const ReportAttrInfo &i : attributeInfo(kind)) {
            if (i.key == key && !i.choices.contains(v))
                return badValue(key, value);
        }
        (key == QLatin1String("align") ? align : valign) = v;
    } else if (key == QLatin1String("border")) {
        if (!readSides(value, &border))
            return badValue(key, value);
    } else if (key == QLatin1String("color")) {
        // The drawing colour must be given, whereas fill below may be empty, meaning no
        // background.
        if (!readColor(value, false, &color))
            return badValue(key, value);
    } else if (key == QLatin1String("fill")) {
        if (!readColor(value, true, &fill))
            return badValue(key, value);
    } else if (key == QLatin1String("font")) {
        font.family = value.trimmed();
    }
    return {};
}

// --------------------------------------------------------------------- bands

QString ReportBand::kindWord(Kind k)
{
    switch (k) {
    case Kind::ReportHeader: return QStringLiteral("reportHeader");
    case Kind::PageHeader: return QStringLiteral("pageHeader");
    case Kind::GroupHeader: return QStringLiteral("groupHeader");
    case Kind::Detail: return QStringLiteral("detail");
    case Kind::GroupFooter: return QStringLiteral("groupFooter");
    case Kind::ReportFooter: return QStringLiteral("reportFooter");
    case Kind::PageFooter: return QStringLiteral("pageFooter");
    }
    return {};
}

// Chinese names for display; the file uses the words from kindWord, so these can change without
// touching saved templates.
QString ReportBand::kindLabel(Kind k)
{
    switch (k) {
    case Kind::ReportHeader: return QStringLiteral("报表头");
    case Kind::PageHeader: return QStringLiteral("页眉");
    case Kind::GroupHeader: return QStringLiteral("分组头");
    case Kind::Detail: return QStringLiteral("明细");
    case Kind::GroupFooter: return QStringLiteral("分组尾");
    case Kind::ReportFooter: return QStringLiteral("报表尾");
    case Kind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

// Works like the control version: the list of kinds here has to grow with the enum, and *k stays
// as it was on failure.
bool ReportBand::kindFromWord(const QString &w, Kind *k)
{
    for (Kind c : {Kind::ReportHeader, Kind::PageHeader, Kind::GroupHeader, Kind::Detail, Kind::GroupFooter,
                   Kind::ReportFooter, Kind::PageFooter}) {
        if (kindWord(c) == w) {
            *k = c;
            return true;
        }
    }
    return false;
}

QList<ReportAttrInfo> ReportBand::attributeInfo()
{
    // The choices are built from kindWord so that what is offered is what kindFromWord accepts.
    QStringList kinds;
    for (Kind c : {Kind::ReportHeader, Kind::PageHeader, Kind::GroupHeader, Kind::Detail, Kind::GroupFooter,
                   Kind::ReportFooter, Kind::PageFooter})
        kinds << kindWord(c);
    return {
        {QStringLiteral("kind"), QStringLiteral("类型"), ReportAttrType::Choice, kinds},
        {QStringLiteral("name"), QStringLiteral("名称"), ReportAttrType::Text, {}},
        {QStringLiteral("height"), QStringLiteral("高度(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("data"), QStringLiteral("数据段"), ReportAttrType::Text, {}},
        {QStringLiteral("group"), QStringLiteral("分组字段"), ReportAttrType::Text, {}},
        {QStringLiteral("visible"), QStringLiteral("可见"), ReportAttrType::Bool, {}},
    };
}

QString ReportBand::attribute(const QString &key) const
{
    if (key == QLatin1String("kind")) return kindWord(kind);
    if (key == QLatin1String("name")) return name;
    if (key == QLatin1String("height")) return numberText(height);
    if (key == QLatin1String("data")) return data;
    if (key == QLatin1String("group")) return group;
    if (key == QLatin1String("visible")) return boolText(visible);
    return {};
}

// Follows the same convention as for controls: empty on success, otherwise the reason with the
// band unchanged. There is no table lookup first, as the keys do not depend on the kind, and the
// last branch catches unknown ones.
QString ReportBand::setAttribute(const QString &key, const QString &value)
{
    if (key == QLatin1String("kind")) {
        if (!kindFromWord(value.trimmed(), &kind))
            return badValue(key, value);
    } else if (key == QLatin1String("name")) {
        name = value.trimmed();
    } else if (key == QLatin1String("height")) {
        // The sign is tested after rounding to four decimals, so -0.00001 counts as zero and
        // passes, while -0.1 is refused.
        double v = 0;
        if (!readNumber(value, &v) || v < 0)
            return badValue(key, value);
        height = v;
    } else if (key == QLatin1String("data")) {
        // A data section cannot be set to nothing, unlike the group field below, which may be
        // cleared here; whether the band's kind needs a group is checked in validate, once all
        // attributes are known.
        if (value.trimmed().isEmpty())
            return badValue(key, value);
        data = value.trimmed();
    } else if (key == QLatin1String("group")) {
        group = value.trimmed();
    } else if (key == QLatin1String("visible")) {
        if (!readBool(value, &visible))
            return badValue(key, value);
    } else {
        return unknownKey(key);
    }
    return {};
}

// ------------------------------------------------------------------ template

QString ReportTemplate::defaultFontFamily() { return ReportTemplate().font.family; }
// Taken from a newly built template, like the family above, so both match the defaults against
// which toText compares.
double ReportTemplate::defaultFontSize() { return ReportTemplate().font.size; }

// Gives the paper size in millimetres as it is printed. The stored width and height hold for
// "custom"; a named paper replaces them.
QSizeF ReportTemplate::pageSize() const
{
    QSizeF s(paperWidth, paperHeight);
    if (paper == QLatin1String("A3")) s = QSizeF(297, 420);
    else if (paper == QLatin1String("A4")) s = QSizeF(210, 297);
    else if (paper == QLatin1String("A5")) s = QSizeF(148, 210);
    else if (paper == QLatin1String("B5")) s = QSizeF(176, 250);
    else if (paper == QLatin1String("Letter")) s = QSizeF(215.9, 279.4);
    // The sizes above are for upright paper, so A4 in landscape gives 297 by 210. Custom sizes are
    // swapped too: 100 by 200 becomes 200 by 100.
    if (orientation == QLatin1String("landscape"))
        s.transpose();
    return s;
}

// The order here is the order on the report line. Entries of type Choice and Number are handled by
// type in setAttribute, so a new one needs its own assignment there or it would land in the last
// branch of its group.
QList<ReportAttrInfo> ReportTemplate::attributeInfo()
{
    return {
        {QStringLiteral("title"), QStringLiteral("标题"), ReportAttrType::Text, {}},
        {QStringLiteral("paper"), QStringLiteral("纸张"), ReportAttrType::Choice,
         {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"), QStringLiteral("Letter"), QStringLiteral("custom")}},
        {QStringLiteral("width"), QStringLiteral("自定义纸宽(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("height"), QStringLiteral("自定义纸高(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("orientation"), QStringLiteral("方向"), ReportAttrType::Choice,
         {QStringLiteral("portrait"), QStringLiteral("landscape")}},
        {QStringLiteral("margin-left"), QStringLiteral("左边距(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("margin-top"), QStringLiteral("上边距(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("margin-right"), QStringLiteral("右边距(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("margin-bottom"), QStringLiteral("下边距(毫米)"), ReportAttrType::Number, {}},
        {QStringLiteral("font"), QStringLiteral("字体"), ReportAttrType::Text, {}},
        {QStringLiteral("size"), QStringLiteral("字号"), ReportAttrType::Number, {}},
    };
}

QString ReportTemplate::attribute(const QString &key) const
{
    if (key == QLatin1String("title")) return title;
    if (key == QLatin1String("paper")) return paper;
    if (key == QLatin1String("width")) return numberText(paperWidth);
    if (key == QLatin1String("height")) return numberText(paperHeight);
    if (key == QLatin1String("orientation")) return orientation;
    if (key == QLatin1String("margin-left")) return numberText(marginLeft);
    if (key == QLatin1String("margin-top")) return numberText(marginTop);
    if (key == QLatin1String("margin-right")) return numberText(marginRight);
    if (key == QLatin1String("margin-bottom")) return numberText(marginBottom);
    if (key == QLatin1String("font")) return font.family;
    if (key == QLatin1String("size")) return numberText(font.size);
    return {};
}

QString ReportTemplate::setAttribute(const QString &key, const QString &value)
{
    // Title and font are the two free texts in the table and have to be dealt with before the
    // loop, which reads whatever is not a choice as a number. The title keeps its outer spaces,
    // the font name does not.
    if (key == QLatin1String("title")) {
        title = value;
        return {};
    }
    if (key == QLatin1String("font")) {
        font.family = value.trimmed();
        return {};
    }
    for (const ReportAttrInfo &i : attributeInfo()) {
        if (i.key != key)
            continue;
        if (i.type == ReportAttrType::Choice) {
            // Compared with its capitals, unlike a control's alignment: "a4" is refused, and
            // pageSize relies on the exact spelling.
            if (!i.choices.contains(value.trimmed()))
                return badValue(key, value);
            (key == QLatin1String("paper") ? paper : orientation) = value.trimmed();
            return {};
        }
        // What is left is a number of zero or more, in millimetres or, for the font size, in
        // points. The last branch takes any key not named before it, which at present is "size".
        double v = 0;
        if (!readNumber(value, &v) || v < 0)
            return badValue(key, value);
        if (key == QLatin1String("width")) paperWidth = v;
        else if (key == QLatin1String("height")) paperHeight = v;
        else if (key == QLatin1String("margin-left")) marginLeft = v;
        else if (key == QLatin1String("margin-top")) marginTop = v;
        else if (key == QLatin1String("margin-right")) marginRight = v;
        else if (key == QLatin1String("margin-bottom")) marginBottom = v;
        else font.size = v;
        return {};
    }
    return unknownKey(key);
}

// Compares names exactly and returns -1 when there is none; parse uses this to refuse a second
// parameter of the same name.
int ReportTemplate::indexOfParameter(const QString &name) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return i;
    return -1;
}

// Searches band by band in template order and stops at the first match, so with equal names the
// earlier control wins. *band and *control are set only when the result is true.
bool ReportTemplate::findControl(const QString &name, int *band, int *control) const
{
    for (int b = 0; b < bands.size(); ++b) {
        for (int c = 0; c < bands[b].controls.size(); ++c) {
            if (bands[b].controls[c].name == name) {
                *band = b;
                *control = c;
                return true;
            }
        }
    }
    return false;
}

// Checks what a single attribute cannot show, such as a group band without a group field, whatever
// order the attributes came in. Texts and formats are checked again here, which also covers values
// put into the fields directly. The first problem throws, without a line number, so the message
// names the band or control instead.
void ReportTemplate::validate(const QString &fileName) const
{
    for (const ReportBand &b : bands) {
        if ((b.kind == ReportBand::Kind::GroupHeader || b.kind == ReportBand::Kind::GroupFooter) && b.group.isEmpty())
            throw ReportError(fileError(fileName, 0, QStringLiteral("分组栏[%1]没有指定分组字段").arg(b.name)));
        for (const ReportControl &c : b.controls) {
            if (c.kind == ReportControl::Kind::SubReport && c.name.isEmpty())
                throw ReportError(fileError(fileName, 0, QStringLiteral("子报表控件必须有名称")));
            QString why = textWhy(c.text);
            if (why.isEmpty())
                why = ReportFormats::check(c.format);
            if (!why.isEmpty())
                throw ReportError(fileError(fileName, 0, QStringLiteral("控件[%1]：%2").arg(c.name, why)));
        }
    }
}

ReportTemplate ReportTemplate::parse(const QString &source, const QString &fileName)
{
    ReportTemplate t;
    const QStringList lines = source.split(QLatin1Char('\n'));
    bool sawMagic = false;
    bool sawReport = false;
    bool sawBand = false;
    // Points at the band being filled, or is null between bands. It points into t.bands, so
    // nothing may be added to that list while it is set; the check for a missing end before each
    // new band guarantees this.
    ReportBand *band = nullptr;
    // Comments read but not yet attached. Each object takes those standing above it and clears the
    // list, so that toText can put them back in the same place.
    QStringList pending;
    int lineNo = 0;
    // Throws, so the code after a call to it does not run. lineNo is captured by reference and
    // holds the current line at the moment of the call.
    auto fail = [&](const QString &why) { throw ReportError(fileError(fileName, lineNo, why)); };
    // Takes a template, a band or a control alike; the object only needs a setAttribute that
    // returns a reason. The first bad attribute ends the reading.
    auto apply = [&](auto &obj, const Line &l) {
        for (const auto &a : l.attrs) {
            const QString why = obj.setAttribute(a.first, a.second);
            if (!why.isEmpty())
                fail(why);
        }
    };
    for (QString raw : lines) {
        ++lineNo;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        // Blank lines do not clear pending, so a comment still belongs to the next object when a
        // gap lies between them. toText does not restore such gaps.
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char('#'))) {
            pending << trimmed.mid(1);
            continue;
        }
        if (!sawMagic) {
            // Several spaces between the word and the version are fine. The version is compared as
            // text, so "01" does not pass for 1.
            const QStringList w = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.size() != 2 || w[0] != kMagic)
                fail(QStringLiteral("不是报表模板（首行应为\"%1 %2\"）").arg(kMagic).arg(kVersion));
            if (w[1] != QString::number(kVersion))
                fail(QStringLiteral("不支持的模板版本%1").arg(w[1]));
            sawMagic = true;
            t.comments = pending;
            pending.clear();
            continue;
        }
        Line l;
        QString why;
        if (!splitLine(trimmed, &l, &why))
            fail(why);
        if (l.word == QLatin1String("report")) {
            // The report line may be missing, which leaves the defaults. Coming after parameters
            // or bands it is refused, which keeps to the order in which toText writes.
            if (sawReport || sawBand || !t.parameters.isEmpty())
                fail(QStringLiteral("report行只能有一行，且须在参数和栏之前"));
            sawReport = true;
            // Comments between the first line and the report line join those at the top of the
            // file, so a save moves them above the first line.
            if (!pending.isEmpty())
                t.comments += pending;
            pending.clear();
            apply(t, l);
        } else if (l.word == QLatin1String("parameter")) {
            if (band || sawBand)
                fail(QStringLiteral("参数须写在所有栏之前"));
            ReportParameter p;
            p.comments = pending;
            pending.clear();
            // Parameters have just these two keys and no setAttribute of their own. The name is
            // trimmed, while the default value keeps its spaces.
            for (const auto &a : l.attrs) {
                if (a.first == QLatin1String("name"))
                    p.name = a.second.trimmed();
                else if (a.first == QLatin1String("default"))
                    p.defaultValue = a.second;
                else
                    fail(unknownKey(a.first));
            }
            if (p.name.isEmpty())
                fail(QStringLiteral("参数缺少名称"));
            if (t.indexOfParameter(p.name) >= 0)
                fail(QStringLiteral("参数%1重复").arg(p.name));
            t.parameters.append(p);
        } else if (l.word == QLatin1String("band")) {
            if (band)
                fail(QStringLiteral("上一个栏还没有以end结束"));
            sawBand = true;
            t.bands.append(ReportBand());
            // The band is filled in place, so controls that follow go straight into the template.
            // It must be taken after the append, which may move the list's elements.
            band = &t.bands.last();
            band->comments = pending;
            pending.clear();
            apply(*band, l);
        } else if (l.word == QLatin1String("end")) {
            if (!band)
                fail(QStringLiteral("多余的end"));
            if (!l.attrs.isEmpty())
                fail(QStringLiteral("end后不能有属性"));
            // Comments after the last control have no object below them within the band, so the
            // band keeps them and toText writes them just before end.
            band->endComments = pending;
            pending.clear();
            band = nullptr;
        } else {
            // Any word not handled above has to be a kind of control. The word is checked before
            // the place, so a misspelt one outside a band is reported as unknown rather than
            // misplaced. kind has no value until kindFromWord succeeds.
            ReportControl::Kind kind;
            if (!ReportControl::kindFromWord(l.word, &kind))
                fail(QStringLiteral("未知的对象\"%1\"").arg(l.word));
            if (!band)
                fail(QStringLiteral("控件须写在栏(band)之内"));
            ReportControl c;
            // The kind has to be set before the attributes are applied, because setAttribute looks
            // up the allowed keys by it.
            c.kind = kind;
            c.comments = pending;
            pending.clear();
            apply(c, l);
            band->controls.append(c);
        }
    }
    // Reached when the source is empty or holds nothing but blank lines and comments; anything
    // else would have failed on the first-line check.
    if (!sawMagic)
        throw ReportError(fileError(fileName, 0, QStringLiteral("文件是空的")));
    if (band) {
        // The missing end has no line of its own, so the number is reset and the message names the
        // band instead of the last line read.
        lineNo = 0;
        fail(QStringLiteral("栏[%1]没有以end结束").arg(band->name));
    }
    t.trailingComments = pending;
    // Comes last because its rules need finished bands with all their attributes.
    t.validate(fileName);
    return t;
}

// Writes the form parse reads, with fixed order and indents, so hand-made spacing is lost but
// values and comments survive. Values that match a default-built object are left out, so a later
// change of a default also changes what such files mean when read.
QString ReportTemplate::toText() const
{
    QString out;
    writeComments(out, 0, comments);
    out += kMagic + QLatin1Char(' ') + QString::number(kVersion) + QLatin1Char('\n');

    const ReportTemplate base;
    QList<QPair<QString, QString>> attrs;
    const bool custom = paper == QLatin1String("custom");
    for (const ReportAttrInfo &i : attributeInfo()) {
        // Custom sizes are written exactly when the paper is "custom", even if they equal the
        // defaults. With a named paper such as A4 they have no effect on pageSize, and any stored
        // numbers are dropped from the file.
        const bool paperSize = i.key == QLatin1String("width") || i.key == QLatin1String("height");
        if (paperSize ? custom : attribute(i.key) != base.attribute(i.key))
            attrs.append({i.key, attribute(i.key)});
    }
    out += formatLine(0, QStringLiteral("report"), attrs);

    for (const ReportParameter &p : parameters) {
        writeComments(out, 0, p.comments);
        QList<QPair<QString, QString>> pa = {{QStringLiteral("name"), p.name}};
        // Leaving out an empty default loses nothing, as a parameter without one is read back as
        // empty.
        if (!p.defaultValue.isEmpty())
            pa.append({QStringLiteral("default"), p.defaultValue});
        out += formatLine(0, QStringLiteral("parameter"), pa);
    }

    const ReportBand baseBand;
    for (const ReportBand &b : bands) {
        out += QLatin1Char('\n');
        writeComments(out, 0, b.comments);
        QList<QPair<QString, QString>> ba;
        for (const ReportAttrInfo &i : ReportBand::attributeInfo()) {
            // Kind and height are written even at their defaults, so each band line can be
            // understood on its own. Likewise, controls below keep their position and size.
            const bool always = i.key == QLatin1String("kind") || i.key == QLatin1String("height");
            if (always || b.attribute(i.key) != baseBand.attribute(i.key))
                ba.append({i.key, b.attribute(i.key)});
        }
        out += formatLine(0, QStringLiteral("band"), ba);
        for (const ReportControl &c : b.controls) {
            writeComments(out, 2, c.comments);
            ReportControl baseControl;
            baseControl.kind = c.kind;
            QList<QPair<QString, QString>> ca;
            for (const ReportAttrInfo &i : ReportControl::attributeInfo(c.kind)) {
                const bool always = i.key == QLatin1String("x") || i.key == QLatin1String("y")
                    || i.key == QLatin1String("w") || i.key == QLatin1String("h");
                if (always || c.attribute(i.key) != baseControl.attribute(i.key))
                    ca.append({i.key, c.attribute(i.key)});
            }
            out += formatLine(2, ReportControl::kindWord(c.kind), ca);
        }
        writeComments(out, 2, b.endComments);
        out += QStringLiteral("end\n");
    }
    // The blank line sets these apart from the last band's end; parse skips it and collects the
    // comments again as trailing ones.
    if (!trailingComments.isEmpty()) {
        out += QLatin1Char('\n');
        writeComments(out, 0, trailingComments);
    }
    return out;
}

// Throws a ReportError if the file is missing, cannot be opened, is not UTF-8 or does not parse.
// Messages show the path with the platform's separators.
ReportTemplate ReportTemplate::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw ReportError(QStringLiteral("报表模板文件[%1]不存在！").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("报表模板文件[%1]无法打开：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray bytes = f.readAll();
    // Stateless makes a character cut off at the end of the file count as an error instead of
    // being held back for more input. hasError has to be asked after the result has been stored in
    // a QString, since that is when the decoding happens.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw ReportError(fileError(QDir::toNativeSeparators(path), 0, QStringLiteral("文件不是UTF-8文本")));
    // A byte order mark is not white space, so trimming would not remove it and the first word
    // would fail the comparison in parse.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(text, QDir::toNativeSeparators(path));
}

void ReportTemplate::saveFile(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failure on the
    // way leaves the previous template intact.
    QSaveFile f(path);
    const QString native = QDir::toNativeSeparators(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("报表模板文件[%1]无法保存：%2").arg(native, f.errorString()));
    const QByteArray bytes = toText().toUtf8();
    // If the write falls short, commit is not called and the temporary file is discarded. Both
    // cases throw, so returning normally means the file has been replaced.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw ReportError(QStringLiteral("报表模板文件[%1]无法保存：%2").arg(native, f.errorString()));
}

QString ReportFolder() { return InstallSettings::instance().dataPath(QStringLiteral("Report")); }

// Turns a plain template name into its path in the report folder and, if the file is not there
// yet, tries to copy the built-in one of that name. An existing file is never overwritten, so
// changes made to it are kept.
QString ReportTemplatePath(const QString &fileName)
{
    // Accepts a bare file name only: separators of either style and the two dot names are refused,
    // which keeps such names from leading out of the report folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        throw ReportError(QStringLiteral("报表模板名称[%1]无效").arg(fileName));
    const QString path = QDir(ReportFolder()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        const QString builtIn = QStringLiteral(":/report/templates/") + fileName;
        // Files copied out of the resources come out read-only, so the owner is given write access
        // for saveFile. If there is no built-in template or the copy fails, the path is returned
        // all the same, and loadFile then reports a file that does not exist.
        if (QFileInfo::exists(builtIn) && QFile::copy(builtIn, path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return path;
}
