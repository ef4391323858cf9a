#pragma once
// Report templates: the page, the named parameters, the bands and their
// controls, read from and written to the program's own text format (see
// docs/REPORTS.md). One attribute table per kind of object serves the
// reader, the writer and the designer's property grid alike, so whatever is
// read is written back unchanged.

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class ReportError;

// One reference inside a text box's text: a parameter, a field of the
// band's data, an aggregate or a page number, with its own format.
struct ReportTextPart {
    enum class Kind { Literal, Param, Field, Sum, Count, Row, Page, Pages, Today };
    Kind kind = Kind::Literal;
    QString text;   // the literal, or the parameter/field name
    QString format; // empty: the text box's format
};
// Splits "{param:gsmc}合计{sum:xsje|￥,0.00}" into parts; "{{" and "}}"
// stand for braces. Raises ReportError (text without the file name) for a
// reference the layer does not know or a format it cannot use.
QList<ReportTextPart> ParseReportText(const QString &text);

// Attribute kinds as the designer offers them.
enum class ReportAttrType { Text, Number, Bool, Choice, Color, Sides };
struct ReportAttrInfo {
    QString key;
    QString label;      // Chinese caption in the designer
    ReportAttrType type;
    QStringList choices; // Choice
};

struct ReportFont {
    QString family;   // empty: inherited
    double size = 0;  // points; 0: inherited
    bool bold = false, italic = false, underline = false;
};

struct ReportControl {
    enum class Kind { Text, Line, Box, SubReport };
    Kind kind = Kind::Text;
    QString name;
    double x = 0, y = 0, w = 0, h = 0; // millimetres from the band's top left
    bool visible = true;
    // Text boxes
    QString text;
    QString format;
    QString align = QStringLiteral("left");  // left, center, right
    QString valign = QStringLiteral("middle"); // top, middle, bottom
    bool wrap = false;
    bool grow = false;   // the band grows to fit wrapped text
    QString border;      // sides drawn: any of "LTRB"
    double pen = 0.2;    // line width of lines, boxes and borders (mm)
    QColor color = QColor(Qt::black);
    QColor fill;         // invalid: no fill
    ReportFont font;
    QStringList comments; // "#" lines before the control

    static QString kindWord(Kind k);
    static bool kindFromWord(const QString &w, Kind *k);
    static QList<ReportAttrInfo> attributeInfo(Kind k);
    QString attribute(const QString &key) const;
    // Empty text on success, else why the value was refused.
    QString setAttribute(const QString &key, const QString &value);
};

struct ReportBand {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
    Kind kind = Kind::Detail;
    QString name;
    double height = 8;
    QString data = QStringLiteral("detail"); // the section whose rows the band shows
    QString group;       // group bands: the field whose change starts a group
    bool visible = true;
    QList<ReportControl> controls;
    QStringList comments;     // "#" lines before the band
    QStringList endComments;  // "#" lines before its "end"

    static QString kindWord(Kind k);
    static QString kindLabel(Kind k); // Chinese
    static bool kindFromWord(const QString &w, Kind *k);
    static QList<ReportAttrInfo> attributeInfo();
    QString attribute(const QString &key) const;
    QString setAttribute(const QString &key, const QString &value);
};

struct ReportParameter {
    QString name;
    QString defaultValue;
    QStringList comments;
};

class ReportTemplate {
public:
    QString title;
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, custom
    QString orientation = QStringLiteral("portrait");
    double paperWidth = 210, paperHeight = 297; // custom paper (mm)
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // Defaults of every text box. The font's characters map one to one to
    // their code points, so the text of an exported PDF is searched and
    // copied exactly (the CJK fonts that share glyphs between a character
    // and its radical, or shape digits into unmapped glyphs, do not).
    ReportFont font = {QStringLiteral("WenQuanYi Micro Hei"), 9};
    QList<ReportParameter> parameters;
    QList<ReportBand> bands;
    QStringList comments;         // "#" lines before the report line
    QStringList trailingComments; // "#" lines at the end of the file

    static QString defaultFontFamily();
    static double defaultFontSize();

    // The page in millimetres, orientation applied.
    QSizeF pageSize() const;

    static QList<ReportAttrInfo> attributeInfo();
    QString attribute(const QString &key) const;
    QString setAttribute(const QString &key, const QString &value);

    // Reads the text format; fileName is named in every error.
    static ReportTemplate parse(const QString &text, const QString &fileName);
    QString toText() const;

    // Reads a template file; raises ReportError naming the file when it is
    // missing, unreadable or broken.
    static ReportTemplate loadFile(const QString &path);
    // Writes the file whole or not at all; raises ReportError naming it.
    void saveFile(const QString &path) const;

    // Checks every text box's references and formats; raises ReportError.
    void validate(const QString &fileName) const;

    int indexOfParameter(const QString &name) const;
    // The band and control index of the first control so named, or false.
    bool findControl(const QString &name, int *band, int *control) const;

    friend bool operator==(const ReportTemplate &a, const ReportTemplate &b) { return a.toText() == b.toText(); }
};

// The folder that holds the templates: the data folder's Report/.
QString ReportFolder();
// The full path of a template named by its file name ("jhd.grf"). A
// template missing from the folder is first copied there from the copies
// built into the program, so it can be edited in the designer. Raises
// ReportError for a name that is not a plain file name.
QString ReportTemplatePath(const QString &fileName);
