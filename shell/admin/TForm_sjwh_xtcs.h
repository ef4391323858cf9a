#pragma once
// System parameters and company data, on five tabs.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

class TForm_sjwh_xtcs : public QDialog {
    Q_OBJECT
public:
    enum Tab { CompanyTab = 0, ReceiptTab, IssueTab, RepairTab, OtherTab };

    explicit TForm_sjwh_xtcs(QWidget *parent = nullptr);

    // Loads the company data and parameters (run when the screen opens).
    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;

public:
    // The save button of a tab. Returns true when something was saved.
    bool saveTab(Tab tab);

private:
    // A radio group stored as one column: the value of the checked button;
    // a stored value that matches no button checks the fallback.
    struct Choice {
        QString column;
        QList<QPair<QRadioButton *, QString>> buttons;
        QRadioButton *fallback = nullptr;
        QRadioButton *byDefault = nullptr;
    };
    // A tick box stored as one column.
    struct Tick {
        QString column;
        QCheckBox *box;
        QString on, off;
        bool byDefault;
    };
    struct Ratio {
        QString column;
        QLineEdit *edit;
        QString caption;
    };
    struct Secret {
        QString column;
        QLineEdit *edit;
    };

    QWidget *buildCompanyTab();
    QWidget *buildReceiptTab();
    QWidget *buildIssueTab();
    QWidget *buildRepairTab();
    QWidget *buildOtherTab();
    QGroupBox *choiceGroup(Tab tab, const QString &title, const QString &column,
                           const QList<std::tuple<QString, QString, QString>> &buttons, const QString &fallback,
                           const QString &byDefault, bool vertical = false);
    QCheckBox *tick(Tab tab, const QString &name, const QString &caption, const QString &column, const QString &on,
                    const QString &off, bool byDefault);
    QLineEdit *ratio(Tab tab, const QString &column, const QString &caption);
    QLineEdit *secret(Tab tab, const QString &column);
    void addButtons(Tab tab, QVBoxLayout *layout);
    void loadParameterControls();
    void applyDefaults();
    void reloadContext();

    QTabWidget *RzPageControl1;
    QHash<QString, QLineEdit *> m_company;
    QList<Choice> m_choices[5];
    QList<Tick> m_ticks[5];
    QList<Ratio> m_ratios[5];
    QList<Secret> m_secrets[5];
    QCheckBox *m_match[5] = {}; // pjbm, pjmc, cx, cd, ck
    QLineEdit *print_dydk = nullptr;
    QLineEdit *print_zzhs = nullptr;
    QLineEdit *print_tzhs = nullptr;
    QComboBox *print_btdx = nullptr;
    QCheckBox *m_tax[3] = {}; // wxxm, wxcl, fjfy
    QList<QRadioButton *> m_numbering;
    qint64 m_companyId = 0;
    qint64 m_parameterId = 0;
};
