#pragma once
// The values of the current login that every screen reads, and the copies of
// the shop's parameters and company data held for the run.

#include "core/common/Decimal.h"

#include <QString>

struct LoginContextData {
    QString MessageCaption;
    QString ShopCode;
    QString ShopCodeTag;
    QString ShopFlag;
    QString OperatorCode;
    // id of the user's SJWH004 row: rights, password change and the lock
    // screen find the user by it, whatever the user's shop.
    qint64 UserId = 0;
    QString OperatorName;
    QString QueryScope;
    QString BuiltInAdminFlag;
    QString PermissionString;
    QString ComputerName;
    QString ComputerIP;
    QString CurrentDatabase;
    QString CurrentConnectionString;
    QString AccountSetName;
    QString StartDateText;
    QString StartMonthText;
    QString StartYearText;
    // Which documents the user may reopen: all, or (cldj "N") only those he
    // wrote himself; the pickers then add "sys_Name = ?" bound to OperatorName.
    enum class DocumentsFilter { All, OwnOnly };
    DocumentsFilter OwnDocumentsFilter = DocumentsFilter::All;

    bool isBuiltInAdmin() const { return BuiltInAdminFlag == QStringLiteral("Y"); }
};

// The 52 parameter columns of SJWH003 held for the run: texts and, for the
// eight ratios, exact decimals.
#define TARN_PARAMETER_TEXT_COLUMNS(X) \
    X(jqmhsz) X(rkppbz) X(rkjgbz) X(djbhsz) X(bmcxsz) X(mccxsz) X(ckcxsz) X(cbjmm) X(cbjmm_bs) \
    X(ckbmmcmr) X(ckcxtjsz) X(ckslsz) X(ckjgsz) X(rkmrjdsz) X(ckmrjdsz) X(csh_kc) X(csh_ysk) X(csh_yfk) \
    X(csh_jzrq) X(rzsz_kg) X(rzsz_sc) X(rksfsh) X(cksfsh) X(print_dydk) X(print_zzhs) X(print_tzhs) \
    X(print_btdx) X(print_tz) X(printpreview) X(rk_dydj) X(ck_dydj) X(dysz) X(rk_kcsxsz) X(ck_jjxsz) \
    X(wxadd) X(wxaddmm) X(wxedit) X(wxeditmm) X(wxslxmsz) X(wxcxfl) X(wxjdsz) X(wxjsdprint) \
    X(wxjsdprint_ys) X(wx_num_bs)
#define TARN_PARAMETER_RATIO_COLUMNS(X) \
    X(bl_xsdj) X(bl_ycdj) X(bl_pfdj) X(bl_dbdj) X(bl_wbdj) X(cbjjs) X(wx_nbgsbl) X(wx_nbdjbl)

struct SystemParametersData {
#define TARN_DECL_TEXT(c) QString c;
#define TARN_DECL_RATIO(c) Decimal c;
    TARN_PARAMETER_TEXT_COLUMNS(TARN_DECL_TEXT)
    TARN_PARAMETER_RATIO_COLUMNS(TARN_DECL_RATIO)
#undef TARN_DECL_TEXT
#undef TARN_DECL_RATIO
};

struct CompanyInfoData {
    QString dwmc, dwdz, dh, cz, yb, zjxx;
};

// Title of the program's windows and of the boxes shown before the
// parameters are loaded.
QString AppTitle();

LoginContextData &LoginContext();
SystemParametersData &SystemParameters();
CompanyInfoData &CompanyInfo();

// Takes the run's date texts (yyyyMMdd, yyyyMM, yyyy) from the clock.
void TakeRunDate();
// Clears every login value (tests; a new login overwrites field by field).
void ResetLoginState();
