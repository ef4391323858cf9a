#pragma once
// "库存月未结存": the monthly stock closing of the shop (MonthEndOps) and
// its settings, the closing day and the first closing month. Opened from the
// menu after the administrator password; the business guide's reminder
// opens it in the closing-only mode (ScreenSettings::closingOnly), where the
// settings are locked and only the closing button works.

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TForm_sjwh_kcymjc : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_kcymjc(QWidget *parent = nullptr);

    void setClosingOnly(bool on);
    bool closingOnly() const { return m_closingOnly; }

    // 保存[&S]
    void saveSettings();
    // 本月库存结存[F1]; true when a closing was written.
    bool closeMonth();
    // Year of the period the next closing records (shown beside the month).
    int periodYear() const { return m_periodYear; }

    // Run after every closing that wrote rows (the business guide refreshes
    // its counters through it); empty by default.
    static std::function<void()> &afterClosing();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    QDate m_today;
    QSpinBox *m_day, *m_firstMonth, *m_month;
    QLineEdit *m_last, *m_lastMonth;
    QLabel *m_year;
    QPushButton *m_save, *m_close;
    int m_periodYear = 0;
    bool m_closingOnly = false;
    bool m_loaded = false;
};
