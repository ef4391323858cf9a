#pragma once
// The part dialog "配件属性定义[新增]" / "配件属性定义[修改]": one catalogue
// part. Adding keeps the dialog open, empty, for the next part; editing
// closes it after the save.

#include "masterdata/PartCatalogueOps.h"

#include <QDialog>
#include <memory>

class FormFields;

class TForm_jcda_pjzldy_add : public QDialog {
    Q_OBJECT
public:
    explicit TForm_jcda_pjzldy_add(QWidget *parent = nullptr);
    ~TForm_jcda_pjzldy_add() override;

    // The part to edit (0 for a new one); a stored part is loaded into the
    // controls at once and the caption says "[修改]". Raises DbError.
    void setRecordId(qint64 id);
    qint64 recordId() const { return m_recordId; }

    void FormShow();
    void Btn_qdClick(); // 保存[&S]

    PartRow partFromControls() const;
    void showPart(const PartRow &part);

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    qint64 m_recordId = 0;
    std::unique_ptr<FormFields> m_fields;
};
