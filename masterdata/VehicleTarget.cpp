/*
 * Copies a vehicle's values into whichever controls of a form carry the expected object names,
 * looked up at run time, so the form's own class need not be known here.
 */
#include "masterdata/VehicleTarget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {
void writeInto(QWidget *form, const char *name, const QString &text)
{
    QWidget *w = form->findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // A box that is not editable can show only its own entries: findText gives -1 for a text
        // it lacks, and that index leaves nothing selected.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }
}
} // namespace

void WriteVehicleIntoControls(QWidget *form, const VehicleRow &v)
{
    if (auto *wxlb = form->findChild<QWidget *>(QStringLiteral("wxlb")))
        wxlb->setFocus();
    writeInto(form, "cphm", v.cphm);
    writeInto(form, "cx", v.cx);
    writeInto(form, "cp", v.cp);
    writeInto(form, "syxz", v.syxz);
    writeInto(form, "csyc", v.yc);
    writeInto(form, "cxfl", v.cxfl);
    writeInto(form, "fdjh", v.fdjh);
    writeInto(form, "vinh", v.vinh);
    writeInto(form, "dph", v.dph);
    writeInto(form, "khbh", v.khbm);
    writeInto(form, "khmc", v.khmc);
    writeInto(form, "dh", v.dh);
    writeInto(form, "lxr", v.lxr);
    writeInto(form, "dz", v.dz);
    writeInto(form, "yb", v.yb);
}
