/*
 * Shows one month of the cash or bank journal as an MDI child list, where the operator can add,
 * delete, export and reload rows. A window's kind is fixed at creation from gFormMode and kept in
 * a window property, so journal windows of both kinds can be open at once. MakeCurrent repoints
 * the gForm15* globals to whichever window is active or runs a command. FORM15_ListSql builds the
 * month's query from gReportMonth and gTapel, and FORM15_LoadList fills the list with it. Toolbar
 * commands reach FORM15_OnToolbar through FORM15_WndProc.
 */
#include "savings/journal_list_window.h"

#include <sqlite3.h>

#include <string>

#include "common/export.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/list_keys.h"
#include "common/query_callbacks.h"
#include "common/session.h"
#include "common/sql.h"
#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/resources.h"
#include "framework/system_wrappers.h"
#include "framework/window_system.h"
#include "savings/journal_entry_windows.h"

// Handles of the current journal window. FORM15_CreateControls sets them for a new window and
// MakeCurrent sets them on activation or command. List, rebar and toolbar are cleared when that
// window is destroyed.
Hwnd gForm15Window = 0;
Hwnd gForm15List = 0;
Hwnd gForm15Rebar = 0, gForm15Toolbar = 0;
int gForm15Id = 105;
int gForm15ListId = 1000, gForm15RebarId = 5000, gForm15ToolbarId = 5100;
int gForm15IncomeId = 5101, gForm15ExpenseId = 5102, gForm15DeleteId = 5103, gForm15ExcelId = 5104,
    gForm15PageId = 5105, gForm15RefreshId = 5106;

const char* const kForm15DeleteQuestion =
    "Apakah anda yakin akan menghapus record ini? Cobalah koreksi data yang terkait dengan record ini, mungkin bisa "
    "mengakibatkan perubahan referensi data dan mengakibatkan data menjadi rancu..";

// Gives the control ids their starting values again: list 1000, rebar 5000, toolbar 5100, and the
// six buttons 5101 to 5106 in toolbar order, income first and refresh last. gForm15Id is left as
// it is.
void FORM15_InitControlIds() {
  gForm15ListId = 1000;
  gForm15RebarId = 5000;
  gForm15ToolbarId = 5100;
  int id = 5101;
  for (int* g : {&gForm15IncomeId, &gForm15ExpenseId, &gForm15DeleteId, &gForm15ExcelId, &gForm15PageId,
                 &gForm15RefreshId})
    *g = id++;
}

namespace {

constexpr const char* kListFont = "Arial,-12,0,0,0,400,0,0,0,0,3,2,1,34";
constexpr const char* kPageTitle = "LAPORAN DATA JURNAL";
// The window property that keeps a journal list's kind: 1 cash, 2 bank.
constexpr const char* kKindProperty = "FIN_JOURNAL_KIND";

void Form15Destroyed(Hwnd form);
LResult Form15Created(Hwnd form, std::intptr_t param);
void MakeCurrent(Hwnd form);

// The form as the runtime sees it: an MDI child of 1024 by 559 design units with the caption
// "Jurnal Kas" whatever its kind. FORM15_CreateControls builds it, Form15Created stores its kind
// and fills it, and MakeCurrent is its bind routine.
FrmForm gForm15 = {.name = "FORM15",
                   .wndProc = FORM15_WndProc,
                   .window = &gForm15Window,
                   .createControls = FORM15_CreateControls,
                   .onCreate = Form15Created,
                   .onDestroy = Form15Destroyed,
                   .bind = MakeCurrent,
                   .caption = "Jurnal Kas",
                   .style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                            WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                   .width = 1024,
                   .height = 559,
                   .kind = FRM_MDICHILD,
                   .mdiId = &gForm15Id};

// True only for a live window of this form's class, so MakeCurrent, FORM15_IsCash and
// FORM15_OnToolbar turn away a stale handle or another form's window.
bool IsJournalList(Hwnd form) { return IsWindow(form) && WinGetClassName(form) == FrmClassName(gForm15); }

Hwnd ListOf(Hwnd form) { return WinGetDlgItem(form, gForm15ListId); }

// Points the form globals at `form`, the window activated or whose command runs now (the form's bind routine).
void MakeCurrent(Hwnd form) {
  if (!IsJournalList(form)) return;
  gForm15Window = form;
  gForm15List = ListOf(form);
  gForm15Rebar = WinGetDlgItem(form, gForm15RebarId);
  // The toolbar is a child of the rebar, not of the form, so it is looked up under the rebar just
  // found.
  gForm15Toolbar = WinGetDlgItem(gForm15Rebar, gForm15ToolbarId);
}

LResult Form15Created(Hwnd form, std::intptr_t param) {
  // gFormMode is read only here, once. Later changes to it (HandKindOn sets it for the entry
  // windows) do not touch a window that is already open.
  WinSetProp(form, kKindProperty, FinJournalIsCash(gFormMode) ? 1 : 2);
  return FORM15_LoadList(form, param);
}

void Form15Destroyed(Hwnd form) {
  // Only the current window's destruction clears the handles. Closing another journal window
  // leaves them pointing at the current one.
  if (gForm15Window != form) return;
  gForm15List = gForm15Rebar = gForm15Toolbar = 0;
}

// The entry windows read the journal kind from gFormMode: this window's kind is handed to them.
void HandKindOn(Hwnd form) { gFormMode = FORM15_IsCash(form) ? "JURNAL KAS" : "JURNAL BANK"; }

void DeleteSelected(Hwnd form) {
  // The question comes before the selection is checked, so with no row chosen the operator is
  // still asked and nothing is deleted afterwards.
  if (MsgBox(kForm15DeleteQuestion, "Confirm Delete", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const Hwnd list = ListOf(form);
  const int row = LvGetSelectionMark(list);
  if (row < 0 || row >= LvGetItemCount(list)) return;   // no entry chosen: nothing to delete
  const std::string id = FinListKey(list, row);
  // The row leaves the list only when the database delete returns SQLITE_OK; on failure the list
  // stays as it was.
  if (FinExec("Delete From Transaksi Where Id='" + SqlQ(id) + "'") != SQLITE_OK) return;
  LvDeleteItem(list, row);
}

}  // namespace

// ----- what the window computes -------------------------------------------------------------------------------------
bool FinJournalIsCash(const std::string& mode) { return mode == "JURNAL KAS"; }

std::string FinJournalReportMonth(int reportMonth, const std::string& tapel) {
  // Months 7 to 12 take the first four characters of tapel and months 1 to 6 its last four. With
  // tapel "2023/2024", month 8 gives "2023-08" and month 3 gives "2024-03". A tapel shorter than
  // four characters is taken whole for months up to 6.
  const std::string year = reportMonth > 6 ? tapel.substr(0, 4) : (tapel.size() >= 4 ? tapel.substr(tapel.size() - 4)
                                                                                      : tapel);
  // Zero padding by keeping the last two characters: 8 gives "08", 12 gives "012" and keeps "12".
  const std::string mm = "0" + std::to_string(reportMonth);
  return year + "-" + mm.substr(mm.size() - 2);
}

// The month's rows are taken by date (index on tgl and sts): "+Sts" keeps the status out of the choice of index, which
// would otherwise read the journal rows of every year through the index on sts.
std::string FORM15_ListSql(bool cash, int reportMonth, const std::string& tapel) {
  // Continuing the example, the range is "2023-08-01" to date('2023-08-01','start of month','+1
  // month','-1 day'), which SQLite makes "2023-08-31". Sts is 'k' for cash and 'b' for bank.
  const std::string first = SqlQ(FinJournalReportMonth(reportMonth, tapel)) + "-01";
  return std::string("select Id, Tgl, Ref, Uraian, Masuk, Keluar, Petugas from transaksi WHERE +Sts='") +
         (cash ? "k" : "b") + "' And Tgl between '" + first + "' and date('" + first +
         "','start of month','+1 month','-1 day') Order By Id";
}

// ----- the window ---------------------------------------------------------------------------------------------------
std::intptr_t FORM15_Show(Hwnd parent, int modal, int userData) {
  return FrmShowForm(gForm15, parent, modal, userData);
}

// Reads the property stored by Form15Created. 1 is cash; anything else, including a window that is
// no journal list, counts as bank.
bool FORM15_IsCash(Hwnd form) { return IsJournalList(form) && WinGetProp(form, kKindProperty) == 1; }

void FORM15_CreateControls(Hwnd form) {
  // The rebar starts 30 design units high, scaled, and the toolbar is created inside it rather
  // than on the form.
  gForm15Rebar = WinCreateWindow(0, "ReBarWindow32", "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_AUTOSIZE |
                                     RBS_TOOLTIPS,
                                 0, 0, 0, FrmScaleY(30), form, gForm15RebarId, 0);
  gForm15Toolbar = WinCreateWindow(0, "ToolbarWindow32", "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT |
                                       TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN,
                                   0, 0, 0, 0, gForm15Rebar, gForm15ToolbarId, 0);
  TbSetIconSize(gForm15Toolbar, 24, 24);
  struct Button {
    int id;
    const char* icon;
    const char* tip;
  };
  // An entry with id 0 becomes a separator, here between the print button and refresh.
  const Button buttons[] = {
      {gForm15IncomeId, "IMAGE_DOWN", "Jurnal Kas Masuk"},
      {gForm15ExpenseId, "IMAGE_UP", "Jurnal Kas Keluar"},
      {gForm15DeleteId, "IMAGE_DATA_DELETE", "Hapus Item Data Jurnal"},
      {gForm15ExcelId, "IMAGE_DOCEXCEL", "Export Ke Excel"},
      {gForm15PageId, "IMAGE_PRINTER", "Cetak Ke Broswer"},
      {0, nullptr, nullptr},
      {gForm15RefreshId, "IMAGE_REFRESH", "Refresh / membaca ulang Data Jurnal dari database"},
  };
  for (const Button& b : buttons) {
    if (b.id == 0)
      TbAddSeparator(gForm15Toolbar);
    else
      TbAddButton(gForm15Toolbar, b.id, ResLoadIcon(b.icon), "", b.tip);
  }
  TbAutoSize(gForm15Toolbar);
  // The band takes the toolbar's auto-sized height and a scaled minimum width of 250.
  RbInsertBand(gForm15Rebar, gForm15Toolbar, CtlGetHeight(gForm15Toolbar), FrmScaleX(250));

  // Directly below the rebar: its height in pixels taken as design units.
  gForm15List = FrmAddControl(form, "SysListView32", "",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE,
                              0, CtlGetHeight(gForm15Rebar), 1000, 486, gForm15ListId, FORM15_CtlSubclassProc,
                              kListFont, "FL,FT,S,S");
  // Check boxes, whole-row selection and grid lines; the colours are black and white.
  LvSetExtendedStyle(gForm15List, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  LvSetColors(gForm15List, 0x000000, 0xFFFFFF);
  CtlSetFocus(gForm15List);
}

int FORM15_LoadList(Hwnd form, std::intptr_t) {
  const Hwnd list = ListOf(form);
  // gTargetListView and gSql are set before the query runs. Columns and rows are cleared first so
  // the result rebuilds both. Always returns 0, which Form15Created passes on as the creation
  // result.
  gTargetListView = list;
  LvDeleteAllColumns(list);
  LvDeleteAllItems(list);
  gSql = FORM15_ListSql(FORM15_IsCash(form), gReportMonth, gTapel);
  FinExec(gSql, FinCbFillListKeepingKeys);   // the ids whole (the operator may type over a journal id)
  return 0;
}

int FORM15_OnToolbar(Hwnd form, Hwnd, int notification, int id) {
  // Only notification 0 is acted on, and only for a live journal window.
  if (notification != 0 || !IsJournalList(form)) return 0;
  MakeCurrent(form);   // also run from outside the window's procedure
  // Both entry windows open modal, after HandKindOn has put this window's kind into gFormMode for
  // them.
  if (id == gForm15IncomeId) {
    HandKindOn(form);
    FORMREKMASUK_Show(form, 1, 0);
  } else if (id == gForm15ExpenseId) {
    HandKindOn(form);
    FORMREKKELUAR_Show(form, 1, 0);
  } else if (id == gForm15DeleteId) {
    DeleteSelected(form);
  } else if (id == gForm15ExcelId) {
    // FinExportToSheet is given no list, so gTargetListView is pointed at this window's list just
    // before the call.
    gTargetListView = ListOf(form);
    FinExportToSheet();
  } else if (id == gForm15PageId) {
    FinExportToPage(kPageTitle, ListOf(form));
  } else if (id == gForm15RefreshId) {
    // Refresh runs the same query as creation, for this window's kind and the current gReportMonth
    // and gTapel.
    FORM15_LoadList(form, 0);
  }
  return 0;
}

LResult FORM15_WndProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  // The rebar takes the new width before the resize rules move the list.
  if (msg == WM_SIZE && wParam != SIZE_MINIMIZED)
    WinSendMessage(WinGetDlgItem(hwnd, gForm15RebarId), WM_SIZE, wParam, lParam);
  LResult r = 0;
  // FrmFormMessage answers the form's own messages first. Only what it leaves unhandled reaches
  // the command branch and the default procedure.
  if (FrmFormMessage(gForm15, hwnd, msg, wParam, lParam, &r)) return r;
  if (msg == WM_COMMAND) {
    // HIWORD of wParam is the notification and LOWORD the control id. Every WM_COMMAND is answered
    // 0, whether or not a button matched.
    FORM15_OnToolbar(hwnd, FrmControlOf(msg, lParam), static_cast<int>(HIWORD(wParam)),
                     static_cast<int>(LOWORD(wParam)));
    return 0;
  }
  // The list's own notifications (click, double click, key) are not handled.
  return WinDefWindowProc(hwnd, msg, wParam, lParam);
}

LResult FORM15_CtlSubclassProc(Hwnd hwnd, unsigned msg, WParam wParam, LParam lParam) {
  // The list's messages go to the runtime's control handling unchanged.
  return FrmControlMessage(hwnd, msg, wParam, lParam);
}
