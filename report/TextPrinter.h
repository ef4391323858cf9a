#pragma once
// Plain-text printing to a dot-matrix printer port: text in the GBK code
// page, widths counted in GBK bytes (a Chinese character takes two
// columns), ESC/P control codes with the Chinese FS commands, every line
// ending in CR LF, written to the device or file that the installation
// settings give for the port name (print_dydk, e.g. "LPT1").

#include <QByteArray>
#include <QString>

namespace Gbk {
// GBK bytes of the text; a character GBK lacks becomes "?".
QByteArray encode(const QString &text);
// Width in GBK bytes.
int width(const QString &text);
// The longest start of the text whose GBK width is at most n bytes; a
// Chinese character that would be cut in half is left out whole.
QString leftBytes(const QString &text, int n);
// The first n characters.
QString leftChars(const QString &text, int n);
// n blanks; none when n <= 0.
QString blanks(int n);
// The text followed by blanks up to n bytes; nothing added when the text
// is already n bytes or wider.
QString padRight(const QString &text, int n);
} // namespace Gbk

// The bytes of one printout, built line by line.
class TextPrintout {
public:
    static const QByteArray kReset;         // ESC @: initialise the printer
    static const QByteArray kReverseFeed;   // ESC j '2': reverse feed of 50 units
    static const QByteArray kChineseMode;   // FS &: Chinese character mode
    static const QByteArray kDoubleWidth;   // FS SO: double-width characters
    static const QByteArray kQuadrupleOn;   // FS W 1: quadruple size on
    static const QByteArray kQuadrupleOff;  // FS W 0: quadruple size off

    // The text in GBK followed by CR LF.
    void line(const QString &text = QString());
    // A control code, then the text in GBK, then CR LF.
    void codeLine(const QByteArray &code, const QString &text = QString());
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

namespace TextPrinter {
// The message shown when the port cannot be opened or written.
inline const QString kPrinterError = QStringLiteral("未安装打印机或打印机驱动程序错误？");
// The device or file path of a port name as the installation maps it;
// empty for a name the installation does not know.
QString portPath(const QString &portName);
// Opens the port (a file is rewritten), writes the bytes and closes it.
// Any failure shows kPrinterError and returns false.
bool send(const QByteArray &bytes, const QString &portName);
} // namespace TextPrinter
