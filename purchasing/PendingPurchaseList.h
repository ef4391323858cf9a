#pragma once
// The current purchase documents of one kind (DocumentKind) that await
// approval (state "3", TForm_jhgl_rklscx_dsh) or are parked (state "1",
// TForm_jhgl_rklscx_zc), with the lines of the selected one. Read only.

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class TForm_search_grid;

class PendingPurchaseList : public QDialog {
    Q_OBJECT
public:
    QString DocumentKind;
    void setDocumentKind(const QString &kind) { DocumentKind = kind; }

    void query(); // Btn_search
    void clear(); // Btn_clear

protected:
    // `state` "3" or "1"; the object name and design caption of the screen.
    PendingPurchaseList(const QString &state, const QString &objectName, const QString &caption, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void showLines();

    QString m_state;
    bool m_shown = false;
    TForm_search_grid *m_pick;
    QLineEdit *ywdh, *gysmc;
    QComboBox *zdy, *ywy;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh_rkd, *GridEh_rkd_mx;
    QPushButton *Btn_search, *Btnmx_3, *RzBitBtn1, *Btn_clear;
};

class TForm_jhgl_rklscx_dsh : public PendingPurchaseList {
    Q_OBJECT
public:
    explicit TForm_jhgl_rklscx_dsh(QWidget *parent = nullptr)
        : PendingPurchaseList(QStringLiteral("3"), QStringLiteral("TForm_jhgl_rklscx_dsh"), QStringLiteral("未审核入库单据"), parent)
    {
    }
};

class TForm_jhgl_rklscx_zc : public PendingPurchaseList {
    Q_OBJECT
public:
    explicit TForm_jhgl_rklscx_zc(QWidget *parent = nullptr)
        : PendingPurchaseList(QStringLiteral("1"), QStringLiteral("TForm_jhgl_rklscx_zc"), QStringLiteral("暂存未入库单据"), parent)
    {
    }
};
