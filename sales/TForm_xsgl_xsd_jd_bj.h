#pragma once
// "报价单待转销售单": the partial conversion of a quotation into the sales
// order on the screen. The quotation's lines not fully converted (or all of
// them) are listed; only "本次待转数" is edited, and "转入销售[F1]" hands
// the quantities to SalesConversionOps::convertPart.

#include "toolkit/QuantityPickDialog.h"

class SalesEntryScreen;

class TForm_xsgl_xsd_jd_bj : public QuantityPickDialog {
    Q_OBJECT
public:
    TForm_xsgl_xsd_jd_bj(SalesEntryScreen *screen, QWidget *parent = nullptr);

    void setQuotation(const QString &number); // lists its lines
    void convert(); // 转入销售[F1]

protected:
    void load() override;
    void pick() override { convert(); }

private:
    SalesEntryScreen *m_screen;
    QString m_quotation;
};
