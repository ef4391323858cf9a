/*
 * Supplies the return's own dialogs for the steps the entry screen leaves open. Each is a local
 * object run modally with this screen as its partner, so it works on the current document and is
 * gone once closed.
 */
#include "purchasing/TForm_jhgl_thd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "purchasing/ReturnLineOps.h"
#include "purchasing/TForm_jhgl_thd_add.h"
#include "purchasing/TForm_jhgl_thd_edit.h"
#include "purchasing/TForm_jhgl_thd_js.h"
#include "purchasing/TForm_jhgl_thd_pjcx.h"
#include "toolkit/ListGrid.h"

TForm_jhgl_thd::TForm_jhgl_thd(QWidget *parent) : PurchaseEntryScreen(PurchaseFamily::returnOut(), parent) {}

void TForm_jhgl_thd::openSettlement()
{
    TForm_jhgl_thd_js js(this);
    js.setTotal(linesTotal());
    Seams::execModal(&js);
}

void TForm_jhgl_thd::openReceivedQuery()
{
    TForm_jhgl_thd_pjcx query(this);
    Seams::execModal(&query);
}

void TForm_jhgl_thd::openReturnLine()
{
    // A received line may appear once in a return, so its id is checked before adding; a second
    // attempt is pointed to editing.
    const qint64 received = receivedList()->value(QStringLiteral("id")).toLongLong();
    if (ReturnLineOps::hasLineFor(PurchaseDocumentRef::current(number()), received)) {
        ShowMessageBox(QStringLiteral("此配件己经退货,您只能修改此配件!"));
        return;
    }
    TForm_jhgl_thd_add add(this);
    Seams::execModal(&add);
}

void TForm_jhgl_thd::openLineEditor()
{
    TForm_jhgl_thd_edit edit(this);
    Seams::execModal(&edit);
}
