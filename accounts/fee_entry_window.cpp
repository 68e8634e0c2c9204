/*
 * A modal entry window that adds or edits one fee of the account table for the fee list (FORM6) it
 * was opened from. FORMAKUNBAYAR_Init snapshots that list's class, year, list, marked row and add
 * or edit mode, and keeps the snapshot with the window, so StateOf answers from it later even if
 * another fee list is clicked meanwhile. Init also fills the combos, then proposes an id for an
 * add or loads the marked row for an edit. Simpan goes through FORMAKUNBAYAR_Save: an add inserts
 * the fee plus one billing row per student of the class in a single transaction and refills the
 * owner list, while an edit rewrites the fee and all its billing rows and patches the owner's list
 * row. The control handles and gStudents are file-wide globals shared by these steps.
 */
#include "accounts/fee_entry_window.h"

#include <QLabel>
#include <QWidget>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "accounts/account_globals.h"
#include "accounts/fee_list_window.h"
#include "accounts/fee_rules.h"
#include "common/amounts.h"
#include "common/globals.h"
#include "common/list_keys.h"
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
#include "framework/window_state.h"
#include "framework/window_system.h"

// Handle of the open entry window, stored through gFormAkunBayar.window; StateOf(0) looks up the
// kept state under it.
Hwnd gFormAkunBayarWindow = 0;
// Set by FORMAKUNBAYAR_CreateControls, so they name the controls of the window whose controls were
// created last; every method here reads the fields through them.
Hwnd gFormAkunBayarDefaultCheck = 0, gFormAkunBayarReferensiCombo = 0, gFormAkunBayarIdEdit = 0,
     gFormAkunBayarDeskripsiCombo = 0, gFormAkunBayarPembayaranEdit = 0, gFormAkunBayarJumlahEdit = 0,
     gFormAkunBayarJenisCombo = 0, gFormAkunBayarSimpanButton = 0, gFormAkunBayarJenisLabel = 0,
     gFormAkunBayarReferensiLabel = 0, gFormAkunBayarJumlahLabel = 0, gFormAkunBayarIdLabel = 0,
     gFormAkunBayarDeskripsiLabel = 0, gFormAkunBayarIcon = 0, gFormAkunBayarGroup = 0, gFormAkunBayarTitle = 0,
     gFormAkunBayarSubtitle = 0;

// Control ids 1000 to 1016; FORMAKUNBAYAR_InitControlIds hands out the same values in the same
// order, and WndProc compares command ids against these globals.
int gFormAkunBayarDefaultCheckId = 1000, gFormAkunBayarReferensiComboId = 1001, gFormAkunBayarIdEditId = 1002,
    gFormAkunBayarDeskripsiComboId = 1003, gFormAkunBayarPembayaranEditId = 1004, gFormAkunBayarJumlahEditId = 1005,
    gFormAkunBayarJenisComboId = 1006, gFormAkunBayarSimpanButtonId = 1007, gFormAkunBayarJenisLabelId = 1008,
    gFormAkunBayarReferensiLabelId = 1009, gFormAkunBayarJumlahLabelId = 1010, gFormAkunBayarIdLabelId = 1011,
    gFormAkunBayarDeskripsiLabelId = 1012, gFormAkunBayarIconId = 1013, gFormAkunBayarGroupId = 1014,
    gFormAkunBayarTitleId = 1015, gFormAkunBayarSubtitleId = 1016;

// Appended as the last Deskripsi item by Init; picking it makes OnDeskripsiChange empty the
// Pembayaran edit instead of copying the name into it.
const char* const kFormAkunBayarNewName = "Tambah Deskripsi Baru";

// Counts up from 1000 in list order, so DefaultCheck gets 1000 and Subtitle gets 1016; reordering
// the list changes which control answers to which id.
void FORMAKUNBAYAR_InitControlIds() {
  int id = 1000;
  for (int* g : {&gFormAkunBayarDefaultCheckId, &gFormAkunBayarReferensiComboId, &gFormAkunBayarIdEditId,
                 &gFormAkunBayarDeskripsiComboId, &gFormAkunBayarPembayaranEditId, &gFormAkunBayarJumlahEditId,
                 &gFormAkunBayarJenisComboId, &gFormAkunBayarSimpanButtonId, &gFormAkunBayarJenisLabelId,
                 &gFormAkunBayarReferensiLabelId, &gFormAkunBayarJumlahLabelId, &gFormAkunBayarIdLabelId,
                 &gFormAkunBayarDeskripsiLabelId, &gFormAkunBayarIconId, &gFormAkunBayarGroupId,
                 &gFormAkunBayarTitleId, &gFormAkunBayarSubtitleId})
    *g = id++;
}

namespace {

constexpr const char* kCaption = "Entry Data..";
constexpr const char* kIdTaken = "Gagal menyimpan, Id/Kode Sudah Tersedia..";
constexpr const char* kFieldFont = "Arial,-12,0,0,0,400,0,0,0,0,3,2,1,34";
constexpr const char* kLabelFont = "MS Sans Serif,-11,0,0,0,400,0,0,0,0,1,2,1,34";
constexpr const char* kTitleFont = "Arial,-19,0,0,0,700,0,0,0,0,3,2,1,34";

// Descriptor handed to FrmShowForm: FrmFormMessage sees each message before the rest of WndProc,
// and the handle is written to gFormAkunBayarWindow.
FrmForm gFormAkunBayar = {.name = "FORMAKUNBAYAR",
                          .wndProc = FORMAKUNBAYAR_WndProc,
                          .window = &gFormAkunBayarWindow,
                          .createControls = FORMAKUNBAYAR_CreateControls,
                          .onCreate = FORMAKUNBAYAR_Init,
                          .caption = "Akun Pembayaran",
                          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .width = 407,
                          .height = 329};

// Drop-down lists allow only picking an item, so a new fee name can't be typed into Deskripsi and
// is entered in the Pembayaran edit instead.
constexpr std::uint32_t kCombo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr std::uint32_t kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr std::uint32_t kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;

// Student ids of the class, kept by FORMAKUNBAYAR_OnStudentRow for the billing rows of an add.
std::vector<std::string> gStudents;

// What the window took from the fee list it was opened from: the class in its class box, the school year, its
// list and marked row, add or edit. A click in another fee list meanwhile changes none of it.
FrmWindowState TakeFromFeeList() {
  // Reads the fee list globals as they stand at the call, so the result only belongs to the
  // opening list while FORM6_Bind has those globals on it, as during Init.
  return FrmTakeFromList(gForm6Window, gForm6List, CtlGetText(gForm6KelasCombo), gTapel, gEditMode);
}
FrmWindowState StateOf(Hwnd form) {
  // A null form means the open entry window; a window with no kept state falls back to the current
  // fee list.
  if (const FrmWindowState* st = FrmWindowStateOf(form ? form : gFormAkunBayarWindow)) return *st;
  return TakeFromFeeList();   // no window open: the current fee list
}

// The fee list the window was opened from, filled anew with the fees of `kelas` (nothing when it is gone).
void RefillOwner(const FrmWindowState& st, const std::string& kelas) {
  // The owner may have been closed while the entry window was open; then nothing is refilled.
  if (!IsWindow(st.owner)) return;
  // FORM6_FillList works on gForm6List, so the globals are pointed at the owner first; otherwise
  // another open fee list would get this class's rows.
  FORM6_Bind(st.owner);
  FORM6_FillList(kelas);
}

Hwnd AddLabel(Hwnd form, const char* text, int x, int y, int w, int id) {
  // Labels are 18 high, use the label font and draw WinRgb(0, 128, 255) text on the face colour.
  return FrmAddControl(form, "Static", text, kLabel, 0, x, y, w, 18, id, FORMAKUNBAYAR_CtlSubclassProc, kLabelFont,
                       "", FrmColors::RgbOnFace(WinRgb(0, 128, 255)));
}

void InitAdd() {
  CtlSetText(gFormAkunBayarIdEdit, FORMAKUNBAYAR_ProposedId());
  // With no Referensi selected, SaveAdd refuses to save until one is picked.
  CbSetCurSel(gFormAkunBayarReferensiCombo, -1);
}

// `pembayaran`: the fee's name as stored (FORMAKUNBAYAR_Init reads it).
void InitEdit(const FrmWindowState& st, const std::string& pembayaran) {
  // Column layout of a fee list row as used here: 2 amount, 4 type, 5 reference code; the key
  // comes whole through FinListKey.
  const Hwnd list = st.list;
  const int row = st.markedRow;
  const std::string id = FinListKey(list, row);
  const std::string ref = LvGetItemText(list, row, 5);
  CtlSetText(gFormAkunBayarIdEdit, id);
  // When CbFindString finds no item the combo stays unselected, but the Pembayaran edit still gets
  // the stored name on the next line.
  CbSetCurSel(gFormAkunBayarDeskripsiCombo, CbFindString(gFormAkunBayarDeskripsiCombo, -1, pembayaran));
  CtlSetText(gFormAkunBayarPembayaranEdit, pembayaran);
  // Thousands dots are removed so the digits fit the ES_NUMBER edit, e.g. "150.000" becomes
  // "150000".
  CtlSetText(gFormAkunBayarJumlahEdit, StrReplace(LvGetItemText(list, row, 2), ".", ""));
  int refIndex = -1;
  // Referensi items read "code name" (FORMAKUNBAYAR_OnRekeningRow), so each item's code is
  // compared with the row's code; no match leaves the combo at -1.
  for (int i = 0, n = CbGetCount(gFormAkunBayarReferensiCombo); i < n; ++i)
    if (FinCodeOfItem(CbGetItemText(gFormAkunBayarReferensiCombo, i)) == ref) {
      refIndex = i;
      break;
    }
  CbSetCurSel(gFormAkunBayarReferensiCombo, refIndex);
  // Exact match against the two types "Perbulan" and "Pertahun"; any other stored type leaves no
  // selection.
  CbSetCurSel(gFormAkunBayarJenisCombo,
              CbFindStringExact(gFormAkunBayarJenisCombo, -1, LvGetItemText(list, row, 4)));
}

void SaveAdd(Hwnd form) {
  const FrmWindowState st = StateOf(form);
  const std::string id = CtlGetText(gFormAkunBayarIdEdit);
  // An id that a fee, a billing row or a payment still names is taken (a failing count, its box shown, writes
  // nothing).
  bool failed = false;
  // A failed count returns without saving; the failure box comes from FinFeeIdNamed, not from
  // here.
  const bool named = FinFeeIdNamed(id, "SQL error: ", &failed);
  if (failed) return;
  if (named) {
    MsgBox(kIdTaken, kCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::string referensi = CtlGetText(gFormAkunBayarReferensiCombo);
  // Checked after the id check, so a taken id is reported even when Referensi is still empty.
  if (referensi.empty() || id.empty()) {
    MsgBox("Gagal menyimpan, kolom Kode atau Nama belum terisi..", kCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The class is the one the fee list's class combo showed when the window opened, not the combo's
  // text now.
  const std::string kelas = st.kelas;
  const FinInsertResult result =
      FORMAKUNBAYAR_InsertFee(id, CtlGetText(gFormAkunBayarPembayaranEdit), kelas,
                              FinFeeAmount(CtlGetText(gFormAkunBayarJumlahEdit)),
                              CtlGetText(gFormAkunBayarJenisCombo), FinCodeOfItem(referensi), st.tapel);
  // Nothing written; every field keeps its text. The id may have been taken since the count above (another program
  // on the file): the save's own count says so.
  if (result == FinInsertResult::Taken) MsgBox(kIdTaken, kCaption, MB_OK | MB_ICONINFORMATION);
  // A Failed insert returns silently with every field kept for another attempt.
  if (result != FinInsertResult::Written) return;
  // Only after a write: the owner list is refilled with the class the fee went into.
  RefillOwner(st, kelas);
  CtlSetText(gFormAkunBayarIdEdit, "");
  CtlSetText(gFormAkunBayarPembayaranEdit, "");
  CtlSetText(gFormAkunBayarJumlahEdit, "");
  // The next id is proposed at once, so consecutive adds don't offer the id just written.
  CtlSetText(gFormAkunBayarIdEdit, FORMAKUNBAYAR_ProposedId());
  MsgBox("Data berhasil disimpan..", kCaption, MB_OK | MB_ICONINFORMATION);
}

void SaveEdit(Hwnd form) {
  const FrmWindowState st = StateOf(form);
  const std::string id = CtlGetText(gFormAkunBayarIdEdit);
  const std::string pembayaran = CtlGetText(gFormAkunBayarPembayaranEdit);
  // An edit keeps the fee in its own class, as its row in the fee list showed it (a fee found by the search need
  // not be of the class in the fee list's combo).
  const std::string kelas = st.rowClass;
  const long long amount = FinFeeAmount(CtlGetText(gFormAkunBayarJumlahEdit));
  // Unchecked keeps the stored Jumlah (see FORMAKUNBAYAR_UpdateFee); the list's amount column is
  // then left as it was.
  const bool withAmount = ChkIsChecked(gFormAkunBayarDefaultCheck) != 0;
  const std::string type = CtlGetText(gFormAkunBayarJenisCombo);
  const std::string ref = FinCodeOfItem(CtlGetText(gFormAkunBayarReferensiCombo));
  // Opened without a marked fee: there is no fee to rewrite (an empty Id must not match rows of its own). A fee the
  // file no longer has (deleted meanwhile) is said to be gone, and its list row is not rewritten as if saved.
  bool found = true;
  // An empty id skips the update: written is false, found stays true, no box appears, and the
  // window still closes.
  const bool written = !id.empty() && FORMAKUNBAYAR_UpdateFee(id, pembayaran, kelas, amount, withAmount, type, ref,
                                                              &found);
  if (!found) MsgBox(kFormAkunBayarNotFound, "Info", MB_OK | MB_ICONINFORMATION);
  if (written) {
    // The row of the window's own list shows what the fee now holds.
    const int row = FrmMarkedRowOf(st);
    if (row >= 0) {
      LvSetItemText(st.list, row, 1, pembayaran);
      // Written as plain digits, e.g. 150000, without thousands dots.
      if (withAmount) LvSetItemText(st.list, row, 2, std::to_string(amount));
      LvSetItemText(st.list, row, 3, kelas);
      LvSetItemText(st.list, row, 4, type);
      LvSetItemText(st.list, row, 5, ref);
    }
  }
  // Closes whether or not anything was written.
  FrmClose(form, 0);
}

}  // namespace

// ----- what the window computes -------------------------------------------------------------------------------------
const char* const kFormAkunBayarNotFound = "Akun pembayaran tidak ditemukan, tidak ada data yang disimpan..";

std::string FORMAKUNBAYAR_ProposedId() {
  // StateOf(0) takes the class and year of the open entry window, or of the current fee list when
  // none is open.
  const FrmWindowState st = StateOf(0);
  const std::string& kelas = st.kelas;
  const std::string& tapel = st.tapel;
  bool failed = false;
  const long long next = FinNextFeeNumber(&failed);
  // When the next number can't be read, its id is still built from whatever FinNextFeeNumber
  // returned.
  if (failed) return FinFeeId(kelas, tapel, next);
  // The next number of the sequence, passing over ids that old billing rows or payments still name.
  std::set<std::string> named;
  // Ids already named under the class and year prefix are collected; if that read fails, the plain
  // next number is used.
  if (!FinFeeIdsNamedUnder(FinFeeIdPrefix(kelas, tapel), named)) return FinFeeId(kelas, tapel, next);
  const long long free = FinFreeFeeNumber(named, [&](long long n) { return FinFeeId(kelas, tapel, n); }, next);
  // FinFreeFeeNumber gives 0 when it finds no free number; the plain next number is then used.
  return FinFeeId(kelas, tapel, free ? free : next);
}

FinInsertResult FORMAKUNBAYAR_InsertFee(const std::string& id, const std::string& pembayaran,
                                        const std::string& kelas, long long amount, const std::string& type,
                                        const std::string& refRekening, const std::string& tapel) {
  constexpr FinInsertResult kFailed = FinInsertResult::Failed;
  FinTransaction tx;
  // Without a transaction nothing is written and the caller gets Failed.
  if (!tx.active()) return kFailed;
  // Whether the id is free is known only under the transaction's write lock: an id found free before it began may
  // have been written by another program since.
  bool failed = false;
  // A failed lookup counts as Failed, while a found id counts as Taken, so SaveAdd shows the taken
  // box only for the latter.
  if (FinFeeIdNamed(id, "SQL error: ", &failed)) return failed ? kFailed : FinInsertResult::Taken;
  // Semester and Jenjang get fixed values on insert ('0' and 'ins'); the edit writes Jenjang
  // 'rev'.
  if (FinExec("Insert Into account (Id, Pembayaran, Kelas, Jumlah, Type, Semester, Tapel, Jenjang, RefRekening) "
              "Values('" +
              SqlQ(id) + "','" + SqlQ(pembayaran) + "','" + SqlQ(kelas) + "','" + std::to_string(amount) + "','" +
              SqlQ(type) + "','0','" + SqlQ(tapel) + "','ins','" + SqlQ(refRekening) + "')") != 0)
    return kFailed;
  // gStudents is filled by FORMAKUNBAYAR_OnStudentRow while this select runs, so it must be
  // emptied first.
  gStudents.clear();
  if (FinExec("Select IdSiswa From siswakelas where kelas='" + SqlQ(kelas) + "' and tapel='" + SqlQ(tapel) + "'",
              FORMAKUNBAYAR_OnStudentRow) != 0)
    return kFailed;
  // The ids are moved out and the global cleared again, so no ids stay behind for the next call.
  const std::vector<std::string> students = std::move(gStudents);
  gStudents.clear();
  // One billing value for every student, derived from the type and amount.
  const FinBilling billing = FinFeeBilling(type, amount);
  for (const std::string& s : students)
    if (FinExec(FinBillingInsertSql(id, s, billing)) != 0) return kFailed;
  return tx.commit() ? FinInsertResult::Written : kFailed;
}

bool FORMAKUNBAYAR_UpdateFee(const std::string& id, const std::string& pembayaran, const std::string& kelas,
                             long long amount, bool withAmount, const std::string& type,
                             const std::string& refRekening, bool* found) {
  // Starts true so only the no-such-fee case below reports false.
  if (found) *found = true;
  FinTransaction tx;
  if (!tx.active()) return false;
  // With the amount the SET list reads e.g. "Kelas='7A',Jumlah='150000',Type=...", without it
  // "Kelas='7A', Type=...", so Jumlah is left as stored.
  const std::string amountPart = withAmount ? "Jumlah='" + std::to_string(amount) + "'," : " ";
  if (FinExec("Update account Set Pembayaran='" + SqlQ(pembayaran) + "',Kelas='" + SqlQ(kelas) + "'," + amountPart +
              "Type='" + SqlQ(type) + "',Jenjang='rev',RefRekening='" + SqlQ(refRekening) + "' WHERE Id='" +
              SqlQ(id) + "'") != 0)
    return false;
  // sqlite3_changes counts the rows the last statement changed; 0 means no fee has this id.
  if (sqlite3_changes(gDb) < 1) {   // no such fee: its billing rows are not rewritten either
    if (found) *found = false;
    return false;
  }
  // Every billing row of the fee is rewritten from the new type and amount.
  if (FinExec(FinBillingUpdateAllSql(id, FinFeeBilling(type, amount))) != 0) return false;
  return tx.commit();
}

// ----- the window ---------------------------------------------------------------------------------------------------
std::intptr_t FORMAKUNBAYAR_Show(Hwnd owner, int modal, int userData) {
  // Opened modal by the fee list (modal = 1); the descriptor gives the procedure, controls and
  // Init.
  return FrmShowForm(gFormAkunBayar, owner, modal, userData);
}

void FORMAKUNBAYAR_CreateControls(Hwnd form) {
  const Hwnd f = form;
  gFormAkunBayarDefaultCheck = FrmAddControl(f, "Button", "Default", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                             BS_AUTOCHECKBOX, 0, 290, 190, 90, 20, gFormAkunBayarDefaultCheckId,
                                             FORMAKUNBAYAR_CtlSubclassProc, kLabelFont);
  gFormAkunBayarReferensiCombo = FrmAddControl(f, "ComboBox", "", kCombo, 0, 130, 104, 255, 200,
                                               gFormAkunBayarReferensiComboId, FORMAKUNBAYAR_CtlSubclassProc,
                                               kFieldFont);
  // Read-only: the id comes only from FORMAKUNBAYAR_ProposedId or from the marked row.
  gFormAkunBayarIdEdit = FrmAddControl(f, "Edit", "", kEdit | ES_READONLY, WS_EX_CLIENTEDGE, 130, 76, 255, 22,
                                       gFormAkunBayarIdEditId, FORMAKUNBAYAR_CtlSubclassProc, kFieldFont);
  gFormAkunBayarDeskripsiCombo = FrmAddControl(f, "ComboBox", "", kCombo, 0, 130, 132, 255, 200,
                                               gFormAkunBayarDeskripsiComboId, FORMAKUNBAYAR_CtlSubclassProc,
                                               kFieldFont);
  gFormAkunBayarPembayaranEdit = FrmAddControl(f, "Edit", "", kEdit, WS_EX_CLIENTEDGE, 130, 160, 255, 22,
                                               gFormAkunBayarPembayaranEditId, FORMAKUNBAYAR_CtlSubclassProc,
                                               kFieldFont, "", FrmColors::Window(), 1);
  CtlAddToolTip(gFormAkunBayarPembayaranEdit, "Bila belum tersedia dalam combo, bisa ditambahkan dikolom ini", 1);
  // Digits only, further limited by FinLimitAmountEdit; SaveAdd and SaveEdit turn the text into a
  // number through FinFeeAmount.
  gFormAkunBayarJumlahEdit = FrmAddControl(f, "Edit", "", kEdit | ES_NUMBER, WS_EX_CLIENTEDGE, 130, 188, 150, 22,
                                           gFormAkunBayarJumlahEditId, FORMAKUNBAYAR_CtlSubclassProc, kFieldFont);
  FinLimitAmountEdit(gFormAkunBayarJumlahEdit);
  gFormAkunBayarJenisCombo = FrmAddControl(f, "ComboBox", "", kCombo, 0, 130, 216, 150, 120,
                                           gFormAkunBayarJenisComboId, FORMAKUNBAYAR_CtlSubclassProc, kFieldFont);
  CbAddString(gFormAkunBayarJenisCombo, "Perbulan");
  CbAddString(gFormAkunBayarJenisCombo, "Pertahun");
  gFormAkunBayarSimpanButton = FrmAddControl(f, "Button", "Simpan", WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                             BS_PUSHBUTTON, 0, 300, 288, 95, 28, gFormAkunBayarSimpanButtonId,
                                             FORMAKUNBAYAR_CtlSubclassProc, kFieldFont);
  gFormAkunBayarJenisLabel = AddLabel(f, "Jenis Pembayaran", 20, 220, 105, gFormAkunBayarJenisLabelId);
  gFormAkunBayarReferensiLabel = AddLabel(f, "Referensi ", 20, 108, 105, gFormAkunBayarReferensiLabelId);
  gFormAkunBayarJumlahLabel = AddLabel(f, "Jumlah", 20, 192, 105, gFormAkunBayarJumlahLabelId);
  gFormAkunBayarIdLabel = AddLabel(f, "Id Akun", 20, 80, 105, gFormAkunBayarIdLabelId);
  gFormAkunBayarDeskripsiLabel = AddLabel(f, "Deskripsi Akun", 20, 136, 105, gFormAkunBayarDeskripsiLabelId);
  gFormAkunBayarIcon = FrmAddControl(f, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 0, 12, 8, 40,
                                     40, gFormAkunBayarIconId, FORMAKUNBAYAR_CtlSubclassProc, "");
  // The icon is drawn only when the static is backed by a QLabel, scaled to that label's size.
  if (auto* label = qobject_cast<QLabel*>(WinWidget(gFormAkunBayarIcon)))
    label->setPixmap(ResLoadImage("IMAGE_DOLLAR", label->width(), label->height()));
  gFormAkunBayarGroup = FrmAddControl(f, "Button", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 8, 60, 390, 220,
                                      gFormAkunBayarGroupId, FORMAKUNBAYAR_CtlSubclassProc, kLabelFont);
  if (QWidget* g = WinWidget(gFormAkunBayarGroup)) g->lower();   // a frame behind the fields, not over them
  gFormAkunBayarTitle = FrmAddControl(f, "Static", "Akun Pembayaran..", kLabel, 0, 60, 6, 330, 28,
                                      gFormAkunBayarTitleId, FORMAKUNBAYAR_CtlSubclassProc, kTitleFont);
  gFormAkunBayarSubtitle = FrmAddControl(f, "Static", "Detail record data tentang Akun Penerimaan Pembayaran..",
                                         kLabel, 0, 60, 36, 335, 18, gFormAkunBayarSubtitleId,
                                         FORMAKUNBAYAR_CtlSubclassProc, kLabelFont);
  // Referensi gets the focus because an add can't be saved without it.
  CtlSetFocus(gFormAkunBayarReferensiCombo);
}

LResult FORMAKUNBAYAR_Init(Hwnd form, std::intptr_t) {
  // The fee list whose command opens the window is the current one now: what the window works on is taken from it.
  FrmWindowState st = TakeFromFeeList();
  // The name and class as stored, read once: the edit writes both back.
  std::vector<std::string> stored = {LvGetItemText(st.list, st.markedRow, 1), LvGetItemText(st.list, st.markedRow, 3)};
  // Only an edit with a marked row reads the database; an add keeps the list texts, which only the
  // unused slots see.
  if (st.editMode >= 1 && st.markedRow >= 0)
    FinReadStoredFee(FinListKey(st.list, st.markedRow), "Pembayaran, Kelas", stored);
  // SaveEdit writes this class back, keeping an edited fee in its own class.
  st.rowClass = stored[1];
  // Kept with this window, so later StateOf(form) calls see this snapshot rather than the fee
  // list's current globals.
  FrmKeepWindowState(form, st);
  FinExec(FinPostingAccountsSql(st.tapel), FORMAKUNBAYAR_OnRekeningRow);
  // Group By gives each fee name of the year once in the Deskripsi combo.
  FinExec("Select Pembayaran From Account Where Tapel='" + SqlQ(st.tapel) + "' Group By Pembayaran",
          FORMAKUNBAYAR_OnPembayaranRow);
  CbAddString(gFormAkunBayarDeskripsiCombo, kFormAkunBayarNewName);
  // Add mode is editMode below 1, the value the fee list sets for Tambah.
  if (st.editMode < 1)
    InitAdd();
  else
    InitEdit(st, stored[0]);
  return 0;
}

int FORMAKUNBAYAR_OnRekeningRow(void*, int columnCount, char** values, char**) {
  // Each item is "code name"; InitEdit and SaveEdit take the code back out through FinCodeOfItem.
  CbAddString(gFormAkunBayarReferensiCombo, FinCell(values, columnCount, 0) + " " + FinCell(values, columnCount, 1));
  return 0;
}

int FORMAKUNBAYAR_OnPembayaranRow(void*, int columnCount, char** values, char**) {
  CbAddString(gFormAkunBayarDeskripsiCombo, FinCell(values, columnCount, 0));
  return 0;
}

int FORMAKUNBAYAR_OnStudentRow(void*, int columnCount, char** values, char**) {
  // Collects the class's student ids for FORMAKUNBAYAR_InsertFee, which empties gStudents before
  // and after the select.
  gStudents.push_back(FinCell(values, columnCount, 0));
  return 0;
}

void FORMAKUNBAYAR_OnDeskripsiChange(Hwnd) {
  const std::string name = CtlGetText(gFormAkunBayarDeskripsiCombo);
  // The sentinel entry opens the Pembayaran edit for a new name; any other entry copies its name
  // into it.
  if (name == kFormAkunBayarNewName) {
    CtlSetText(gFormAkunBayarPembayaranEdit, "");
    CtlSetFocus(gFormAkunBayarPembayaranEdit);
  } else {
    CtlSetText(gFormAkunBayarPembayaranEdit, name);
  }
}

LResult FORMAKUNBAYAR_Save(Hwnd form) {
  // The mode comes from the kept state, so it matches the mode the window was opened in.
  if (StateOf(form).editMode < 1)
    SaveAdd(form);
  else
    SaveEdit(form);
  return 0;
}

LResult FORMAKUNBAYAR_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  LResult r = 0;
  // The framework handles its messages first; only the two notifications below are handled here.
  if (FrmFormMessage(gFormAkunBayar, hwnd, msg, wParam, lParam, &r)) return r;
  if (msg == WM_COMMAND) {
    const int id = static_cast<int>(LOWORD(wParam));
    const unsigned code = HIWORD(wParam);
    if (id == gFormAkunBayarSimpanButtonId && code == BN_CLICKED) {
      FORMAKUNBAYAR_Save(hwnd);
      return 0;
    }
    if (id == gFormAkunBayarDeskripsiComboId && code == CBN_SELCHANGE) {
      FORMAKUNBAYAR_OnDeskripsiChange(hwnd);
      return 0;
    }
  }
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

LResult FORMAKUNBAYAR_CtlSubclassProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  // Every control message is handed to the framework unchanged.
  return FrmControlMessage(hwnd, msg, wParam, lParam);
}
