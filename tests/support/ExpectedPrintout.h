#pragma once
// The bytes a text printout is expected to send: control codes as bytes,
// text through Qt's own GBK encoder (not the program's), CR LF after every
// line.

#include "core/common/LoginContext.h"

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

// The company of the printout examples.
inline CompanyInfoData ExamplePrintCompany()
{
    CompanyInfoData c;
    c.dwmc = QStringLiteral("华通汽修");
    c.dwdz = QStringLiteral("北京路1号");
    c.dh = QStringLiteral("010-1234");
    c.cz = QStringLiteral("010-5678");
    c.zjxx = QStringLiteral("谢谢惠顾");
    return c;
}
