/*
 * Turns text into GBK bytes, collects them as a printout and writes that to a printer port. The
 * Gbk helpers measure, cut and pad text by its encoded bytes, TextPrintout appends the encoded
 * lines, and TextPrinter::send writes the result. Measuring and output share one encoder, so a
 * column takes as many bytes when sent as it was measured to have.
 */
#include "report/TextPrinter.h"

#include "core/common/Messages.h"
#include "core/data/Settings.h"

#include <QFile>
#include <QStringEncoder>

#include <unicode/ucnv.h>

namespace {

// GBK through Qt where its codec is there, else through ICU directly.
QByteArray encodeGbk(const QString &text)
{
    static const bool qtHasGbk = QStringEncoder("GBK").isValid();
    if (qtHasGbk) {
        QStringEncoder enc("GBK");
        return enc.encode(text);
    }
    UErrorCode err = U_ZERO_ERROR;
    UConverter *conv = ucnv_open("GBK", &err);
    if (U_FAILURE(err))
        return text.toLatin1();
    ucnv_setSubstChars(conv, "?", 1, &err);
    // ICU calls return at once when err already holds a failure, so a refused substitute must not
    // block the conversion.
    err = U_ZERO_ERROR;
    // GBK needs at most two bytes per UTF-16 unit, plus one for ICU's terminating zero: 3 units
    // give 7 bytes. The count n leaves that zero out.
    QByteArray out(int(text.size()) * 2 + 1, '\0');
    const int32_t n = ucnv_fromUChars(conv, out.data(), int32_t(out.size()), reinterpret_cast<const UChar *>(text.utf16()),
                                      int32_t(text.size()), &err);
    ucnv_close(conv);
    out.truncate(U_FAILURE(err) ? 0 : n);
    return out;
}

int charWidth(const QString &ch)
{
    if (ch.size() == 1 && ch[0].unicode() < 0x80)
        return 1;
    return int(encodeGbk(ch).size());
}

const QByteArray kCrLf("\r\n", 2);

} // namespace

QByteArray Gbk::encode(const QString &text) { return encodeGbk(text); }

int Gbk::width(const QString &text)
{
    int w = 0;
    for (QChar c : text) {
        // One unit outside ASCII sends the whole text through the encoder; "ab中" gives 4.
        if (c.unicode() >= 0x80)
            return int(encodeGbk(text).size());
        ++w;
    }
    return w;
}

QString Gbk::leftBytes(const QString &text, int n)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept as one character. For "a中b" and n = 2, "a" uses 1
        // and "中" would make 3, so only "a" is returned.
        const int len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int w = charWidth(text.mid(i, len));
        if (used + w > n)
            break;
        used += w;
        i += len;
    }
    return text.left(i);
}

// QString::left returns the whole string for a negative count, hence the clamp to 0.
QString Gbk::leftChars(const QString &text, int n) { return text.left(std::max(0, n)); }

QString Gbk::blanks(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

QString Gbk::padRight(const QString &text, int n) { return text + blanks(n - width(text)); }

const QByteArray TextPrintout::kReset("\x1b\x40", 2);
const QByteArray TextPrintout::kReverseFeed("\x1b\x6a\x32", 3);
const QByteArray TextPrintout::kChineseMode("\x1c\x26", 2);
const QByteArray TextPrintout::kDoubleWidth("\x1c\x0e", 2);
const QByteArray TextPrintout::kQuadrupleOn("\x1c\x57\x01", 3);
// The explicit length keeps the final zero byte, which a plain C string would lose.
const QByteArray TextPrintout::kQuadrupleOff("\x1c\x57\x00", 3);

void TextPrintout::line(const QString &text)
{
    m_bytes += Gbk::encode(text);
    m_bytes += kCrLf;
}

void TextPrintout::codeLine(const QByteArray &code, const QString &text)
{
    m_bytes += code;
    m_bytes += Gbk::encode(text);
    m_bytes += kCrLf;
}

QString TextPrinter::portPath(const QString &portName) { return InstallSettings::instance().printerPortPath(portName); }

bool TextPrinter::send(const QByteArray &bytes, const QString &portName)
{
    const QString path = portPath(portName);
    bool ok = !path.isEmpty();
    if (ok) {
        QFile port(path);
        ok = port.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (ok)
            ok = port.write(bytes) == bytes.size();
        if (port.isOpen()) {
            // flush() stands first so that it runs even after a short write; buffered bytes may
            // fail only here or on closing, so the error is checked again after close().
            ok = port.flush() && ok;
            port.close();
            ok = ok && port.error() == QFileDevice::NoError;
        }
    }
    if (!ok)
        ShowMessageBox(kPrinterError);
    return ok;
}
