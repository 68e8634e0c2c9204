/*
 * A popup form that creates or edits one posting account in the rekening table (code, description
 * and group), then refreshes the list of the ledger list window. FORMREK_CreateControls builds the
 * widgets, and the form's onCreate runs FORMREK_Init, which fills them from the list's selected
 * row when gEditMode is positive. A click on the save button reaches FORMREK_Save through
 * FORMREK_WndProc. gEditMode then chooses SaveEdit, which updates every row of the code, or
 * SaveNew, which checks that the code is unused before inserting it for gTapel. After a successful
 * save, both refill gForm5List from the database and clear the description.
 */
#include "accounts/ledger_entry_window.h"

#include <QPushButton>
#include <QWidget>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "accounts/ledger_list_window.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/query_callbacks.h"
#include "common/session.h"
#include "common/sql.h"
#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/numbers.h"
#include "framework/resources.h"
#include "framework/strings.h"
#include "framework/system_wrappers.h"
#include "framework/window_system.h"

Hwnd gFormRekWindow = 0;
// Handles of the form's controls, set by FORMREK_CreateControls and read by Init and the save
// path.
Hwnd gFormRekGrupLabel = 0, gFormRekGrupCombo = 0, gFormRekSaveButton = 0, gFormRekDeskripsiEdit = 0,
     gFormRekKodeEdit = 0, gFormRekFrame = 0, gFormRekHintLabel = 0, gFormRekTitleLabel = 0,
     gFormRekDeskripsiLabel = 0, gFormRekKodeLabel = 0;
// Control ids given to FrmAddControl. Only gFormRekSaveButtonId is tested in FORMREK_WndProc.
int gFormRekGrupLabelId = 1000, gFormRekGrupComboId = 1001, gFormRekSaveButtonId = 1002,
    gFormRekDeskripsiEditId = 1003, gFormRekKodeEditId = 1004, gFormRekFrameId = 1005, gFormRekHintLabelId = 1006,
    gFormRekTitleLabelId = 1007, gFormRekDeskripsiLabelId = 1008, gFormRekKodeLabelId = 1009;

// ----- group codes --------------------------------------------------------------------------------------------------
namespace {
// The order matches the combo items added in FORMREK_CreateControls: index 0 (Kas Masuk) is Msk, 1
// is Klr, 2 (Bank) is Bms.
constexpr const char* kGroupCodes = "Msk,Klr,Bms,Pvb";
}  // namespace

std::string FORMREK_GroupCode(int comboIndex) {
  if (comboIndex < 0 || comboIndex > 3) return "";
  // StrParse counts fields from 1, so combo index 2 gives field 3, "Bms". A negative index (no
  // selection) gives the empty text that SaveEdit reads as keeping the stored group.
  return StrParse(kGroupCodes, ",", comboIndex + 1);
}

// The inverse of FORMREK_GroupCode for the three combo items. Any other stored group gives -1, and
// FORMREK_Init passes that index to the combo.
int FORMREK_GroupIndex(const std::string& code) {
  if (code == "Msk") return 0;
  if (code == "Klr") return 1;
  if (code == "Bms") return 2;
  return -1;
}

// SaveEdit shows this both for an empty code and for an update that changed no row.
const char* const kFormRekNoSuchCode = "Kode rekening tidak ditemukan, tidak ada data yang disimpan..";

// ----- the window ---------------------------------------------------------------------------------------------------
namespace {

constexpr const char* kArial12 = "Arial,-12,0,0,0,400,0,0,0,0,3,2,1,34";
constexpr const char* kSansSerif = "MS Sans Serif,-11,0,0,0,400,0,0,0,0,1,2,1,34";
constexpr const char* kEntryCaption = "Entry Data..";
constexpr const char* kTaken = "Gagal menyimpan, Id/Kode Sudah Tersedia..";
constexpr std::uint32_t kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr std::uint32_t kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;

// The form description FrmShowForm works from. onCreate discards its integer argument and returns
// what FORMREK_Init returns.
FrmForm gFormRek = {.name = "FORMREK",
                    .wndProc = FORMREK_WndProc,
                    .window = &gFormRekWindow,
                    .createControls = FORMREK_CreateControls,
                    .onCreate = [](Hwnd form, std::intptr_t) -> LResult { return FORMREK_Init(form); },
                    .caption = "Form Data Rekening",
                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                    .width = 414,
                    .height = 247};

// The list window's list, refilled from the database after a save.
void RefillLedgerList() {
  // gTargetListView tells FinCbFillList which list to fill, so it is set before the statement
  // runs. Columns and items are removed so the callback starts from an empty list.
  gTargetListView = gForm5List;
  LvDeleteAllColumns(gForm5List);
  LvDeleteAllItems(gForm5List);
  // Only the accounts of the current school year gTapel, ordered by code.
  FinExec("select Kode, Deskripsi, Grup from rekening WHERE Tapel='" + SqlQ(gTapel) + "' Order By Kode",
          FinCbFillList);
}

void SaveEdit(const std::string& kode, const std::string& deskripsi, const std::string& grup) {
  // Opened with no row chosen in the list: no code names an account to change (an empty code would change the rows
  // whose code is empty, which nobody chose).
  if (kode.empty()) {
    MsgBox(kFormRekNoSuchCode, "Info", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // With no group chosen (a stored group none of the three items stands for) the stored group stays.
  std::string sql = "Update rekening Set Deskripsi='" + SqlQ(deskripsi) + "'";
  if (!grup.empty()) sql += ",Grup='" + SqlQ(grup) + "'";
  sql += " WHERE Kode='" + SqlQ(kode) + "'";
  // A failing statement stops here: the list is not refilled and the description edit keeps its
  // text.
  if (FinExec(sql) != SQLITE_OK) return;
  // A code no account has (typed over, or deleted meanwhile): nothing was changed, and the window says so.
  if (sqlite3_changes(gDb) < 1) {
    MsgBox(kFormRekNoSuchCode, "Info", MB_OK | MB_ICONINFORMATION);
    return;
  }
  RefillLedgerList();
  MsgBox("Data berhasil disimpan..", kEntryCaption, MB_OK | MB_ICONINFORMATION);
  // Only the description is cleared; the code and group stay for the next entry.
  CtlSetText(gFormRekDeskripsiEdit, "");
}

void SaveNew(const std::string& kode, const std::string& deskripsi, const std::string& grup) {
  // The code is the account's key in every school year.
  const std::string countSql = "Select count(*) From rekening WHERE Kode='" + SqlQ(kode) + "'";
  gSqlResult.clear();
  if (FinExec(countSql, FinCbSingleValue) != SQLITE_OK) return;   // without the duplicate test nothing is written
  // Val reads the count text as a number. The duplicate test runs before the empty-field test, so
  // an empty code that is already stored gets the "taken" message.
  if (Val(gSqlResult) >= 1) {
    MsgBox(kTaken, kEntryCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (kode.empty() || deskripsi.empty()) {
    MsgBox("Gagal menyimpan, kolom Kode atau Nama belum terisi..", kEntryCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The list is emptied before the insert. Each branch below except Failed refills it.
  LvDeleteAllItems(gForm5List);
  // Counted again under the write lock: another program on the file may have added the code since.
  switch (FinInsertIfFree(countSql, {"Insert Into rekening (Kode, Deskripsi, Grup, Tapel) Values('" + SqlQ(kode) +
                                     "','" + SqlQ(deskripsi) + "','" + SqlQ(grup) + "','" + SqlQ(gTapel) + "')"})) {
    case FinInsertResult::Written: break;
    case FinInsertResult::Taken:
      RefillLedgerList();   // showing the account that has the code now
      MsgBox(kTaken, kEntryCaption, MB_OK | MB_ICONINFORMATION);
      return;
    case FinInsertResult::Failed: return;   // reported; the list stays empty until it is refilled
  }
  RefillLedgerList();
  MsgBox("Data berhasil disimpan..", kEntryCaption, MB_OK | MB_ICONINFORMATION);
  CtlSetText(gFormRekDeskripsiEdit, "");
}

}  // namespace

std::intptr_t FORMREK_Show(Hwnd owner, int modal, int userData) {
  return FrmShowForm(gFormRek, owner, modal, userData);
}

// Positions and sizes are in form coordinates. Labels use the blue text colour, and the title uses
// red.
void FORMREK_CreateControls(Hwnd form) {
  const FrmColors blue = FrmColors::RgbOnFace(WinRgb(0, 128, 255));
  gFormRekGrupLabel = FrmAddControl(form, "Static", "Grup", kLabel, 0, 24, 142, 70, 18, gFormRekGrupLabelId,
                                    FORMREK_CtlSubclassProc, kSansSerif, "", blue);
  gFormRekGrupCombo = FrmAddControl(form, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                                             CBS_DROPDOWNLIST,
                                    0, 100, 138, 150, 100, gFormRekGrupComboId, FORMREK_CtlSubclassProc, kArial12);
  const char* groups[] = {"Kas Masuk", "Kas Keluar", "Bank"};
  for (int i = 0; i < 3; ++i) {
    const int index = CbAddString(gFormRekGrupCombo, groups[i]);
    // Each item's data equals its index, which is the index FORMREK_GroupCode maps to a group
    // code.
    CbSetItemData(gFormRekGrupCombo, index, i);
  }
  gFormRekSaveButton = FrmAddControl(form, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON,
                                     0, 336, 142, 48, 48, gFormRekSaveButtonId, FORMREK_CtlSubclassProc, "");
  // BS_ICON with empty text makes an icon-only button. The Qt widget behind the handle gets the
  // disk icon at 32x32. If the handle is not a QPushButton, the button stays without an icon.
  if (auto* b = qobject_cast<QPushButton*>(WinWidget(gFormRekSaveButton))) {
    b->setIcon(ResLoadIcon("IMAGE_DISK_BLUE"));
    b->setIconSize(QSize(32, 32));
  }
  gFormRekDeskripsiEdit = FrmAddControl(form, "Edit", "", kEdit, WS_EX_CLIENTEDGE, 100, 110, 284, 21,
                                        gFormRekDeskripsiEditId, FORMREK_CtlSubclassProc, kArial12, "",
                                        FrmColors::Window(), 1);
  gFormRekKodeEdit = FrmAddControl(form, "Edit", "", kEdit, WS_EX_CLIENTEDGE, 100, 82, 60, 21, gFormRekKodeEditId,
                                   FORMREK_CtlSubclassProc, kArial12, "", FrmColors::Window(), 1);
  // EM_LIMITTEXT caps typed codes at three characters. Text set by code, as in FORMREK_Init, is
  // not cut by it.
  WinSendMessage(gFormRekKodeEdit, EM_LIMITTEXT, 3, 0);
  gFormRekFrame = FrmAddControl(form, "Button", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 8, 66, 390, 136,
                                gFormRekFrameId, FORMREK_CtlSubclassProc, "");
  if (QWidget* w = WinWidget(gFormRekFrame)) {
    // A frame drawn around the fields: under them, and no target for the mouse.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->lower();
  }
  gFormRekHintLabel = FrmAddControl(form, "Static",
                                    "Buatlah rekening pemasukan/pengeluaran sebagai sumber pendapatan sekolah", kLabel,
                                    0, 16, 38, 380, 18, gFormRekHintLabelId, FORMREK_CtlSubclassProc, kSansSerif, "",
                                    blue);
  gFormRekTitleLabel = FrmAddControl(form, "Static", "Master Rekening", kLabel, 0, 16, 8, 250, 26,
                                     gFormRekTitleLabelId, FORMREK_CtlSubclassProc,
                                     "Arial,-19,0,0,0,700,0,0,0,0,3,2,1,34", "",
                                     FrmColors::RgbOnFace(WinRgb(255, 0, 0)));
  gFormRekDeskripsiLabel = FrmAddControl(form, "Static", "Deskripsi", kLabel, 0, 24, 114, 70, 18,
                                         gFormRekDeskripsiLabelId, FORMREK_CtlSubclassProc, kSansSerif, "", blue);
  gFormRekKodeLabel = FrmAddControl(form, "Static", "Kode", kLabel, 0, 24, 86, 70, 18, gFormRekKodeLabelId,
                                    FORMREK_CtlSubclassProc, kSansSerif, "", blue);
  // Focus starts on the group combo, not on the code edit.
  CtlSetFocus(gFormRekGrupCombo);
}

LResult FORMREK_Init(Hwnd) {
  // A new account starts on Kas Masuk. In edit mode, the selection below replaces it.
  CbSetCurSel(gFormRekGrupCombo, 0);
  if (gEditMode > 0) {
    // The selection mark is -1 when no row is chosen. In that case the stored read is skipped and
    // the texts come from the list reads at that row.
    const int row = LvGetSelectionMark(gForm5List);
    const std::string kode = LvGetItemText(gForm5List, row, 0);
    CtlSetText(gFormRekKodeEdit, kode);
    // The description as stored: a list cell gives at most 259 characters, and the edit writes the field back into
    // every school year of the code. Only an account the file no longer has (or a failed read, its box shown) comes
    // from the list.
    std::vector<std::string> stored = {LvGetItemText(gForm5List, row, 1)};
    if (row >= 0)
      FinReadRow("Select Deskripsi From rekening WHERE Kode='" + SqlQ(kode) + "' and Tapel='" + SqlQ(gTapel) + "'",
                 stored);
    CtlSetText(gFormRekDeskripsiEdit, stored[0]);
    // The group comes from list column 2, because FinReadRow here reads only the description.
    CbSetCurSel(gFormRekGrupCombo, FORMREK_GroupIndex(LvGetItemText(gForm5List, row, 2)));
  }
  return 0;
}

LResult FORMREK_Save(Hwnd) {
  const std::string kode = CtlGetText(gFormRekKodeEdit);
  const std::string deskripsi = CtlGetText(gFormRekDeskripsiEdit);
  // The group is empty when no combo item is chosen, and then SaveEdit keeps the stored group.
  const std::string grup = FORMREK_GroupCode(CbGetCurSel(gFormRekGrupCombo));
  if (gEditMode >= 1)
    SaveEdit(kode, deskripsi, grup);
  else
    SaveNew(kode, deskripsi, grup);
  return 0;
}

LResult FORMREK_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  LResult r = 0;
  if (FrmFormMessage(gFormRek, hwnd, msg, wParam, lParam, &r)) return r;
  // FrmFormMessage answers form-level messages first, and a message it answers returns at once.
  // Otherwise only BN_CLICKED from the save button's id runs FORMREK_Save, and every unanswered
  // message still reaches WinDefWindowProc.
  if (msg == WM_COMMAND && static_cast<int>(LOWORD(wParam)) == gFormRekSaveButtonId && HIWORD(wParam) == BN_CLICKED)
    FORMREK_Save(hwnd);
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

LResult FORMREK_CtlSubclassProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  // Every control of the form is subclassed to this proc, which hands all messages to
  // FrmControlMessage without any handling of its own.
  return FrmControlMessage(hwnd, msg, wParam, lParam);
}
