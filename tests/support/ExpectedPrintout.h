#pragma once
// The bytes a text printout is expected to send: control codes as bytes,
// text through Qt's own GBK encoder (not the program's), CR LF after every
// line.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

struct ExpectedPrintout {
    QByteArray bytes;
    static QByteArray gbk(const QString &text)
    {
        QStringEncoder enc("GBK");
        return enc.encode(text);
    }
    void code(const char *c, int n, const QString &text = QString())
    {
        bytes += QByteArray(c, n);
        line(text);
    }
    void line(const QString &text)
    {
        bytes += gbk(text);
        bytes += "\r\n";
    }
};
