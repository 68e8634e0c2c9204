/*
 * An MDI child listing the working year's fees of one class, with a class combo, a search box and
 * a toolbar of commands. The gForm6* globals hold the handles of one fee list at a time, and
 * FORM6_Bind repoints them to a given window before commands, searches and refills, so several
 * open lists each work on their own controls; the entry window reads the same globals when it
 * opens. Class changes and Refresh refill the list through FORM6_FillList, and Enter in the search
 * box runs a LIKE search over six columns. Most toolbar commands open modal windows, and the year
 * copy writes copied fees with fresh ids inside one transaction.
 */
#include "accounts/fee_list_window.h"

#include <set>
#include <string>
#include <vector>

#include "accounts/account_globals.h"
#include "accounts/billing_editor_window.h"
#include "accounts/fee_copy_window.h"
#include "accounts/fee_entry_window.h"
#include "accounts/fee_rules.h"
#include "accounts/posting_account_window.h"
#include "accounts/source_year_prompt.h"
#include "common/export.h"
#include "common/busy.h"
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
#include "framework/system_wrappers.h"
#include "framework/window_system.h"
#include "students/import_window.h"

// The fee list the globals are bound to; set by FORM6_Bind and read by the entry window.
Hwnd gForm6Window = 0;
// Repointed by FORM6_Bind and zeroed in WM_DESTROY of the bound window, so they describe one list
// at a time.
Hwnd gForm6List = 0, gForm6SearchEdit = 0, gForm6Rebar = 0, gForm6Toolbar = 0, gForm6KelasLabel = 0,
     gForm6CariLabel = 0;
// MDI id used by the form descriptor.
int gForm6Id = 110;

// Controls 1000 to 1004, the rebar 5000 and the toolbar 5100; FORM6_InitControlIds gives the same
// values.
int gForm6KelasComboId = 1000, gForm6KelasLabelId = 1001, gForm6CariLabelId = 1002, gForm6SearchEditId = 1003,
    gForm6ListId = 1004, gForm6RebarId = 5000, gForm6ToolbarId = 5100;
// Toolbar command ids 5101 to 5111, in the order of kToolButtons and of FORM6_InitControlIds.
int gForm6AddId = 5101, gForm6EditId = 5102, gForm6DeleteId = 5103, gForm6DetailId = 5104, gForm6RekeningId = 5105,
    gForm6ExcelId = 5106, gForm6PageId = 5107, gForm6ImportId = 5108, gForm6CopyYearId = 5109,
    gForm6CopyClassId = 5110, gForm6RefreshId = 5111;

// Asked before any fee is deleted.
const char* const kForm6DeleteQuestion =
    "Apakah anda yakin akan menghapus record ini? Cobalah koreksi data yang terkait dengan record ini, mungkin bisa "
    "mengakibatkan perubahan referensi data dan mengakibatkan data menjadi rancu..";
// Asked a second time when the payment count of the fee is above zero.
const char* const kForm6PaymentsQuestion =
    "Ada beberapa item data pembayaran ini terhubung dengan tabel transaksi pembayaran, apakah anda akan "
    "melanjutkannya untuk menghapus?";
const char* const kForm6CopyQuestion =
    "Fitur ini berfungsi sebagai penyalin data yang sudah pernah di entry pada tahun ajaran sebelumnya, apakah anda "
    "akan melakukan perintah ini";

// Control ids count up from 1000, the rebar and toolbar keep 5000 and 5100, and commands count up
// from 5101, each in list order.
void FORM6_InitControlIds() {
  int id = 1000;
  for (int* g : {&gForm6KelasComboId, &gForm6KelasLabelId, &gForm6CariLabelId, &gForm6SearchEditId, &gForm6ListId})
    *g = id++;
  gForm6RebarId = 5000;
  gForm6ToolbarId = 5100;
  id = 5101;
  for (int* g : {&gForm6AddId, &gForm6EditId, &gForm6DeleteId, &gForm6DetailId, &gForm6RekeningId, &gForm6ExcelId,
                 &gForm6PageId, &gForm6ImportId, &gForm6CopyYearId, &gForm6CopyClassId, &gForm6RefreshId})
    *g = id++;
}

namespace {

constexpr const char* kFont = "Arial Unicode MS,9,0";
// Title handed to FinExportToPage with the list.
constexpr const char* kPageTitle = "LAPORAN ITEM DATA AKUN PEMBAYARAN";

// Besides the message procedure and creation steps, the descriptor gives FORM6_Bind to the
// framework and makes the window an MDI child with gForm6Id.
FrmForm gForm6 = {.name = "FORM6",
                  .wndProc = FORM6_WndProc,
                  .window = &gForm6Window,
                  .createControls = FORM6_CreateControls,
                  .onCreate = FORM6_Init,
                  .bind = FORM6_Bind,
                  .caption = "Data Akun Pembayaran",
                  .style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
                  .width = 1015,
                  .height = 564,
                  .kind = FRM_MDICHILD,
                  .mdiId = &gForm6Id};

// Holds a pointer to the id so CreateControls uses whatever value the id global holds when the
// toolbar is built.
struct ToolButton {
  const int* id;
  const char* icon;
  const char* tip;
};
// Table order is toolbar order; the entry with a null id becomes a separator.
const ToolButton kToolButtons[] = {
    {&gForm6AddId, "IMAGE_DATA_ADD", "Tambah Data Baru"},
    {&gForm6EditId, "IMAGE_DATA_EDIT", "Edit / Ubah Data"},
    {&gForm6DeleteId, "IMAGE_DATA_DELETE", "Hapus Item Data"},
    {&gForm6DetailId, "IMAGE_USERS", "Detail Akun Pembayaran Persiswa"},
    {&gForm6RekeningId, "IMAGE_PROPERTIES", "Set Rekening ke Akun secara masal"},
    {&gForm6ExcelId, "IMAGE_DOCEXCEL", "Export Ke Excel"},
    {&gForm6PageId, "IMAGE_PRINTER", "Cetak Ke Broswer"},
    {nullptr, nullptr, nullptr},   // separator
    {&gForm6ImportId, "IMAGE_SHEETIMPORT", "Import Data Dari Excel"},
    {&gForm6CopyYearId, "IMAGE_COPY", "Salin Data dari tahun ajaran sebelumnya"},
    {&gForm6CopyClassId, "IMAGE_ARROWFORWARD", "Salin Data dari kelas yang lain"},
    {&gForm6RefreshId, "IMAGE_REFRESH", "Refresh / membaca ulang Data dari database"},
};

// Compares class names so Bind and OnCommand act only on a fee list window, not on another form or
// a closed handle.
bool IsFeeList(Hwnd form) { return IsWindow(form) && WinGetClassName(form) == FrmClassName(gForm6); }

// The source fees of a year copy, kept by FORM6_OnCopyRow while the source select runs.
std::vector<Form6CopyRow> gCopyRows;

// The working year's fees as class, name, amount and type: what an earlier copy left.
std::set<std::string> gExistingFees;
// Ids of the working year's fees; a source fee whose id is among them is not copied.
std::set<std::string> gExistingFeeIds;
std::string Signature(const std::string& kelas, const std::string& pembayaran, const std::string& jumlah,
                      const std::string& type) {
  // Fields are joined with the 0x1f separator so they can't run together, and the amount goes
  // through FinFeeAmount and back, e.g. "7A", "SPP", "150000", "Perbulan" give
  // "7A\x1fSPP\x1f150000\x1fPerbulan".
  return kelas + '\x1f' + pembayaran + '\x1f' + std::to_string(FinFeeAmount(jumlah)) + '\x1f' + type;
}
int OnExistingFeeRow(void*, int columnCount, char** values, char**) {
  // Column order follows the select in FORM6_CopyFromYear: Kelas, Pembayaran, Jumlah, Type, then
  // Id.
  gExistingFees.insert(Signature(FinCell(values, columnCount, 0), FinCell(values, columnCount, 1),
                                 FinCell(values, columnCount, 2), FinCell(values, columnCount, 3)));
  gExistingFeeIds.insert(FinCell(values, columnCount, 4));
  return 0;
}

// What both texts begin with, in whole UTF-8 characters.
std::string CommonStart(const std::string& a, const std::string& b) {
  // E.g. "abc1" and "abd2" share "ab"; for "éa" and "è" the first byte (0xC3) matches but 0xA9 is
  // a continuation byte, so n steps back to 0 and the result is empty.
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  while (n > 0 && n < a.size() && (static_cast<unsigned char>(a[n]) & 0xC0) == 0x80) --n;   // not inside a character
  return a.substr(0, n);
}

void DeleteSelected(Hwnd) {
  // The question comes first; a missing selection is only noticed after a yes.
  if (MsgBox(kForm6DeleteQuestion, "Confirm Delete", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int row = LvGetSelectionMark(gForm6List);
  // No fee chosen since the list was filled: nothing is deleted (an empty Id would name the fees whose Id is empty,
  // which nobody chose).
  if (row < 0 || row >= LvGetItemCount(gForm6List)) return;
  const std::string id = FinListKey(gForm6List, row);
  // Cleared so the count read below is the one FinCbSingleValue writes for this query.
  gSqlResult.clear();
  // Without a count the payments of the fee are unknown: nothing is deleted.
  if (FinExec("Select Count(*) from transaksi Where acctid='" + SqlQ(id) + "'", FinCbSingleValue) != 0) return;
  if (Val(gSqlResult) > 0 && MsgBox(kForm6PaymentsQuestion, "Confirm Delete", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Only the account row is deleted, and the list row goes only when the delete succeeds.
  if (FinExec("delete from account Where id='" + SqlQ(id) + "'") == 0) LvDeleteItem(gForm6List, row);
}

void CopyFromYearCommand(Hwnd form) {
  if (MsgBox(kForm6CopyQuestion, "Salin Data dari tahun ajaran : ", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // FORM21 is modal and sets gFormMode to the chosen source year; still empty after it means
  // cancelled.
  gFormMode = "";
  FORM21_Show(form, 1, 0);
  if (gFormMode.empty()) return;
  int copied = 0;
  {
    // The busy guard lives only for the copy; when it can't start, nothing is copied and no
    // message is shown.
    FinBusy busy(FinBusyTask::YearCopy);
    if (!busy.started() || !FORM6_CopyFromYear(gFormMode, &copied)) return;
  }
  if (copied > 0)
    CtlSetText(gForm6SearchEdit, std::to_string(RoundHalfEven(Val(CtlGetText(gForm6SearchEdit))) + copied));
  MsgBox("Penyalinan data sudah selesai, silahkan refresh..", "Info", MB_OK);
}

void Refresh() {
  // The class shown before the refresh is looked up again by exact text; if it is gone the combo
  // has no selection and the list is filled for the text the combo then shows.
  const std::string keep = CtlGetText(gForm6KelasCombo);
  CbResetContent(gForm6KelasCombo);
  FinExec(FinFeeClassesSql(gTapel), FORM6_OnKelasRow);
  CbSetCurSel(gForm6KelasCombo, CbFindStringExact(gForm6KelasCombo, -1, keep));
  FORM6_FillList(CtlGetText(gForm6KelasCombo));
}

}  // namespace

// ----- what the window computes -------------------------------------------------------------------------------------
std::string FORM6_SearchSql(const std::string& text, const std::string& tapel) {
  // The text is matched as a substring of any of the six columns, limited to the given year; N
  // counts each fee's detail_account rows.
  const std::string t = SqlQ(text);
  return "select Id, Pembayaran, Jumlah, Kelas, Type, RefRekening, (Select count(*) from detail_account where "
         "detail_account.id_account=account.id) as N from account WHERE Tapel='" +
         SqlQ(tapel) + "' and (Id Like '%" + t + "%' or Pembayaran Like '%" + t + "%' or Jumlah Like '%" + t +
         "%' or Kelas Like '%" + t + "%' or Type Like '%" + t + "%' or RefRekening Like '%" + t + "%')";
}

int FORM6_OnCopyRow(void*, int columnCount, char** values, char**) {
  // Keeps the first five columns of the copy select (Id, Pembayaran, Kelas, Jumlah, Type) in that
  // order; the later columns are not kept.
  gCopyRows.push_back({FinCell(values, columnCount, 0), FinCell(values, columnCount, 1), FinCell(values, columnCount, 2),
                       FinCell(values, columnCount, 3), FinCell(values, columnCount, 4)});
  return 0;
}

bool FORM6_CopyFromYear(const std::string& sourceYear, int* copied) {
  // gEditMode is 0 during the copy and holds the inserted count after a successful one.
  gEditMode = 0;
  if (copied) *copied = 0;
  // Reads and writes all run inside one transaction, so a failure at any step commits nothing.
  FinTransaction tx;
  if (!tx.active()) return false;
  gCopyRows.clear();
  if (FinExec("select Id, Pembayaran, Kelas, Jumlah, Type, Jenjang, RefRekening, Tapel from account WHERE Tapel='" +
                  SqlQ(sourceYear) + "'",
              FORM6_OnCopyRow) != 0)
    return false;
  // The rows are moved out and the global cleared, so the global is empty again.
  const std::vector<Form6CopyRow> rows = std::move(gCopyRows);
  gCopyRows.clear();
  // The fees of the working year, read once: their signatures (a fee copied by an earlier run) and their ids (a fee
  // that stands in the year already).
  gExistingFees.clear();
  gExistingFeeIds.clear();
  if (FinExec("select Kelas, Pembayaran, Jumlah, Type, Id from account WHERE Tapel='" + SqlQ(gTapel) + "'",
              OnExistingFeeRow, "SQL error0: ") != 0)
    return false;
  // Moved into locals and the globals cleared; existingIds keeps growing below as fees are
  // written.
  const std::set<std::string> existing = std::move(gExistingFees);
  std::set<std::string> existingIds = std::move(gExistingFeeIds);
  gExistingFees.clear();
  gExistingFeeIds.clear();

  // One reference value for every copied fee, derived from the working year.
  const std::string ref = FinYearCopyRefRekening(gTapel);
  // A counter value whose id a fee, a billing row or a payment still names is passed over: ids stay unique and never
  // bring old money with them. The names are read once, under what every id of the copy begins with, when the first
  // fee needs an id.
  const auto prefixOf = [](const Form6CopyRow& r) {
    return FinYearCopyFeeIdPrefix(r.kelas, std::to_string(FinFeeAmount(r.jumlah)), gTapel);
  };
  // E.g. prefixes "P1a" and "P1b" leave "P1", so one read covers the ids of every row; no rows
  // leave it empty.
  std::string prefix = rows.empty() ? std::string() : prefixOf(rows.front());
  for (const Form6CopyRow& r : rows) prefix = CommonStart(prefix, prefixOf(r));
  std::set<std::string> named;
  // The named ids are read only when a row actually needs an id, so a copy that skips every row
  // reads nothing.
  bool namesRead = false;
  int inserted = 0;
  long long counter = 0;
  for (const Form6CopyRow& r : rows) {
    if (existingIds.count(r.id)) continue;                                   // the fee stands in the year already
    if (existing.count(Signature(r.kelas, r.pembayaran, r.jumlah, r.type))) continue;   // copied by an earlier run
    if (!namesRead && !FinFeeIdsNamedUnder(prefix, named, "SQL error0: ")) return false;
    namesRead = true;
    const std::string amount = std::to_string(FinFeeAmount(r.jumlah));
    const auto idOf = [&](long long k) { return FinYearCopyFeeId(r.kelas, amount, gTapel, k); };
    // The counter is shared by all rows, so the search for each fee starts one past the last
    // number used, e.g. 1, then 2, even across classes.
    const long long free = FinFreeFeeNumber(named, idOf, counter + 1);
    // 0 means FinFreeFeeNumber found no free number for this fee.
    if (free == 0) {
      // told once the transaction has ended
      FinReportFailure("Gagal menyimpan, Id/Kode Sudah Tersedia..", "Entry Data..", MB_OK | MB_ICONINFORMATION);
      return false;
    }
    counter = free;
    const std::string id = idOf(counter);
    if (FinExec("Insert Into account (Id, Pembayaran, Kelas, Jumlah, Type, Jenjang, RefRekening, Tapel) Values('" +
                SqlQ(id) + "','" + SqlQ(r.pembayaran) + "','" + SqlQ(r.kelas) + "','" + amount + "','" +
                SqlQ(r.type) + "','ins','" + SqlQ(ref) + "','" + SqlQ(gTapel) + "')") != 0)
      return false;
    // Added to both sets so later rows neither reuse the id nor copy over it.
    named.insert(id);
    existingIds.insert(id);
    ++inserted;
  }
  if (!tx.commit()) return false;
  gEditMode = inserted;
  if (copied) *copied = inserted;
  return true;
}

// ----- the window ---------------------------------------------------------------------------------------------------
std::intptr_t FORM6_Show(Hwnd parent, int modal, int userData) { return FrmShowForm(gForm6, parent, modal, userData); }

void FORM6_CreateControls(Hwnd form) {
  // The toolbar is a child of the rebar, which is why FORM6_Bind finds it through the rebar.
  gForm6Rebar = WinCreateWindow(0, "ReBarWindow32", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                0, 0, 0, FrmScaleY(30), form, gForm6RebarId, 0);
  gForm6Toolbar = WinCreateWindow(0, "ToolbarWindow32", "",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT |
                                      TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN,
                                  0, 0, 0, 0, gForm6Rebar, gForm6ToolbarId, 0);
  TbSetIconSize(gForm6Toolbar, 24, 24);
  for (const ToolButton& b : kToolButtons) {
    if (!b.id) {
      TbAddSeparator(gForm6Toolbar);
      continue;
    }
    TbAddButton(gForm6Toolbar, *b.id, ResLoadIcon(b.icon), "", b.tip, 0);
  }
  TbAutoSize(gForm6Toolbar);
  RbInsertBand(gForm6Rebar, gForm6Toolbar, CtlGetHeight(gForm6Toolbar), FrmScaleX(250));

  // Drop-down list: classes can only be picked from what FORM6_OnKelasRow loaded.
  gForm6KelasCombo = FrmAddControl(form, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                   CBS_DROPDOWNLIST, 0, 56, 48, 200, 300, gForm6KelasComboId, FORM6_CtlSubclassProc,
                                   kFont);
  gForm6KelasLabel = FrmAddControl(form, "Static", "Kelas", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 10, 51, 44, 20,
                                   gForm6KelasLabelId, FORM6_CtlSubclassProc, kFont);
  gForm6CariLabel = FrmAddControl(form, "Static", "Cari", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 280, 51, 36, 20,
                                  gForm6CariLabelId, FORM6_CtlSubclassProc, kFont);
  // Enter in this edit is caught in FORM6_CtlSubclassProc and runs the search.
  gForm6SearchEdit = FrmAddControl(form, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                   WS_EX_CLIENTEDGE, 320, 48, 260, 22, gForm6SearchEditId, FORM6_CtlSubclassProc,
                                   kFont, "", FrmColors::Window(), 1);
  gForm6List = FrmAddControl(form, "SysListView32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT |
                             LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, 5, 78, 1000, 476, gForm6ListId,
                             FORM6_CtlSubclassProc, kFont, "FL,FT,S,S");
  // The list fills the client area below the class and search row, 5 units in from its edges; its resize rule keeps
  // it so.
  const WinRect client = WinGetClientRect(form);
  WinMoveWindow(gForm6List, FrmScaleX(5), FrmScaleY(78), client.width() - 2 * FrmScaleX(5),
                client.height() - FrmScaleY(78) - FrmScaleY(5), false);
  LvSetExtendedStyle(gForm6List, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // White background; the -1 passed for the text colour is left to LvSetColors.
  LvSetColors(gForm6List, -1, static_cast<int>(WinRgb(255, 255, 255)));
  CtlSetFocus(gForm6KelasCombo);
}

void FORM6_Bind(Hwnd form) {
  // A handle that is not a fee list leaves the globals as they are.
  if (!IsFeeList(form)) return;
  gForm6Window = form;
  gForm6KelasCombo = WinGetDlgItem(form, gForm6KelasComboId);
  gForm6KelasLabel = WinGetDlgItem(form, gForm6KelasLabelId);
  gForm6CariLabel = WinGetDlgItem(form, gForm6CariLabelId);
  gForm6SearchEdit = WinGetDlgItem(form, gForm6SearchEditId);
  gForm6List = WinGetDlgItem(form, gForm6ListId);
  gForm6Rebar = WinGetDlgItem(form, gForm6RebarId);
  gForm6Toolbar = WinGetDlgItem(gForm6Rebar, gForm6ToolbarId);   // the toolbar lives in the rebar
}

LResult FORM6_Init(Hwnd, std::intptr_t) {
  // The classes of the working year fill the combo, the first is selected and its fees are listed;
  // with no classes the list is filled for the empty text.
  FinExec(FinFeeClassesSql(gTapel), FORM6_OnKelasRow);
  CbSetCurSel(gForm6KelasCombo, 0);
  FORM6_FillList(CtlGetText(gForm6KelasCombo));
  return 0;
}

int FORM6_OnKelasRow(void*, int columnCount, char** values, char**) {
  // One class per row, taken from the first column.
  CbAddString(gForm6KelasCombo, FinCell(values, columnCount, 0));
  return 0;
}

int FORM6_FillList(const std::string& kelas) {
  // gTargetListView names the list FinCbFillListKeepingKeys fills, so it must be set before the
  // query.
  gTargetListView = gForm6List;
  // Columns are removed too, since the fill rebuilds them from the query.
  LvDeleteAllColumns(gForm6List);
  LvDeleteAllItems(gForm6List);
  return FinExec(FinFeeListSql(kelas, gTapel), FinCbFillListKeepingKeys);   // the ids whole (they hold the class)
}

void FORM6_OnKelasChange(Hwnd) {
  FORM6_FillList(CtlGetText(gForm6KelasCombo));
}

void FORM6_Search(Hwnd form) {
  // Bound first because the search can start from the search edit of any open fee list.
  FORM6_Bind(form);
  gTargetListView = gForm6List;
  LvDeleteAllColumns(gForm6List);
  LvDeleteAllItems(gForm6List);
  FinExec(FORM6_SearchSql(CtlGetText(gForm6SearchEdit), gTapel), FinCbFillListKeepingKeys);
}

int FORM6_OnCommand(Hwnd form, Hwnd, int notification, int id) {
  // Only code 0 is handled (toolbar and menu commands); control notifications such as the class
  // combo's are handled in WndProc.
  if (notification != 0 || !IsFeeList(form)) return 0;
  FORM6_Bind(form);   // also run from outside the window's procedure (the class-to-class copy)
  if (id == gForm6AddId) {
    // An add needs a class, which the entry window takes from this combo.
    if (CbGetCount(gForm6KelasCombo) < 1) return 0;
    gEditMode = 0;
    FORMAKUNBAYAR_Show(form, 1, 0);
  } else if (id == gForm6EditId) {
    gEditMode = 1;
    FORMAKUNBAYAR_Show(form, 1, 0);
  } else if (id == gForm6DeleteId) {
    DeleteSelected(form);
  } else if (id == gForm6DetailId) {
    FORM28_Show(form, 1, 0);
  } else if (id == gForm6RekeningId) {
    FORM17_Show(form, 1, 0);
  } else if (id == gForm6ExcelId) {
    gTargetListView = gForm6List;
    FinExportToSheet();
  } else if (id == gForm6PageId) {
    FinExportToPage(kPageTitle, gForm6List);
  } else if (id == gForm6ImportId) {
    // Tells the import window which kind of data it imports.
    gFormMode = "Akun";
    FORMIMPORT_Show(form, 1, 0);
  } else if (id == gForm6CopyYearId) {
    CopyFromYearCommand(form);
  } else if (id == gForm6CopyClassId) {
    // The copy goes into this list's class and year, and this list is refreshed after it.
    FORM25_Show(form, 1, 0, {CtlGetText(gForm6KelasCombo), gTapel, [form] {
                  if (IsWindow(form)) FORM6_OnCommand(form, 0, 0, gForm6RefreshId);
                }});
  } else if (id == gForm6RefreshId) {
    Refresh();
  }
  return 0;
}

LResult FORM6_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  if (msg == WM_DESTROY && gForm6Window == hwnd) {
    // Only the bound window's handles are cleared, so closing another fee list leaves the bound
    // one usable.
    gForm6KelasCombo = gForm6List = gForm6SearchEdit = gForm6Rebar = gForm6Toolbar = 0;
    gForm6KelasLabel = gForm6CariLabel = 0;
  }
  // The rebar is resized before the framework sees WM_SIZE, so it keeps the window's width.
  if (msg == WM_SIZE && wParam != SIZE_MINIMIZED) WinSendMessage(WinGetDlgItem(hwnd, gForm6RebarId), WM_SIZE, 0, 0);
  LResult r = 0;
  if (FrmFormMessage(gForm6, hwnd, msg, wParam, lParam, &r)) return r;
  if (msg == WM_COMMAND) {
    const int id = static_cast<int>(LOWORD(wParam));
    const int code = static_cast<int>(HIWORD(wParam));
    // A class change refills the list; the call to FORM6_OnCommand below then ignores the nonzero
    // code.
    if (id == gForm6KelasComboId && code == CBN_SELCHANGE) FORM6_OnKelasChange(hwnd);
    FORM6_OnCommand(hwnd, FrmControlOf(msg, lParam), code, id);
  }
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

LResult FORM6_CtlSubclassProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  // Enter released in the search edit of any fee list searches that edit's own window.
  if (msg == WM_KEYUP && wParam == WParam(VK_RETURN) && WinGetDlgCtrlID(hwnd) == gForm6SearchEditId)
    FORM6_Search(FrmGetFormOf(hwnd));
  // Every control message still reaches the framework, including the Enter that started a search.
  return FrmControlMessage(hwnd, msg, wParam, lParam);
}
