#pragma once
// Chooses the shops a user may query besides the own one.

#include <QDialog>

class QListWidget;

class TForm_sjwh_xtyh_add_select : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_xtyh_add_select(QWidget *parent = nullptr);
    // Lists every shop but `ownShop`, ticking those the current scope holds.
    void setShops(const QString &ownShop, const QString &currentScope);
    QString scope() const { return m_scope; }
    void Btn_selectClick();

private:
    QListWidget *CLB_qymc;
    QString m_own;
    QString m_scope;
};
