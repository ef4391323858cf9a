#pragma once
// The dialog that adds or edits one user.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_sjwh_xtyh_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtyh_add(QWidget *parent = nullptr);

    void prepareNew();
    bool prepareEdit(qint64 id);
    // 保存: true when the user was stored.
    bool Btn_saveClick();
    // The button beside 查询范围: chooses the shops the user may query.
    void chooseScope();
    qint64 editedId() const { return m_id; }
    QString storedScope() const { return m_scope; }

signals:
    void saved();

private:
    QComboBox *qymc;
    QLineEdit *yhdm, *yhmc, *yhmm, *yhmm_qr, *cxfw, *bz;
    QCheckBox *zhty, *cldj, *ckls;
    QPushButton *Btn_cxfw, *Btn_save, *Btn_close;
    qint64 m_id = 0;
    QString m_scope;
};
