#pragma once
// The labour item dialog "维修项目定义": one item of the labour catalogue.
// Opened by the catalogue screen (new or chosen item) and by the labour
// picker to add an item in the middle of an order, which then receives it.
//
// Typing the name fills its pinyin initials; typing the standard hours or
// price fills the internal hours or price by the shop's ratios (wx_nbgsbl,
// wx_nbdjbl); both can be typed over afterwards.

#include "repair/LabourItemOps.h"

#include <QDialog>

class CurrencyEdit;
class LabourItemTarget;
class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_wxgl_wxxmdy_jdb_add : public QDialog {
    Q_OBJECT
public:
    enum class Opener {
        Catalogue,   // the catalogue screen: it refreshes itself on saved()
        LabourPicker // the labour picker ("KXJSD"): receives the item, then the dialog closes
    };

    explicit TForm_wxgl_wxxmdy_jdb_add(QWidget *parent = nullptr);

    // The item to change (0 for a new one); a stored item is shown at once.
    // Raises DbError.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_id; }
    void setOpener(Opener opener, LabourItemTarget *target = nullptr);
    Opener opener() const { return m_opener; }

    // Fills the trade and vehicle-class lists, keeping the shown texts.
    void FormShow();
    void RzBitBtn1Click(); // 保存[&S]

    void showItem(const LabourItem &item);

signals:
    // An item opened from the catalogue screen was stored.
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The item as the controls show it; false (after telling the user and
    // focusing the box) when an hours or price box holds no number.
    bool itemFromControls(LabourItem &item) const;

    qint64 m_id = 0;
    Opener m_opener = Opener::Catalogue;
    LabourItemTarget *m_target = nullptr;

    QLineEdit *m_xmbh, *m_xmmc, *m_xmmc_jm, *m_bz;
    QComboBox *m_wxcxfl, *m_gz;
    CurrencyEdit *m_bzgs, *m_bzdj, *m_nbgs, *m_nbdj;
    QPushButton *m_save, *m_close;
};
