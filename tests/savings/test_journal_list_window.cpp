// The journal list FORM15 driven as an operator would: the month of the cash or bank journal, the report period of
// the school year, the kind kept across refreshes, the entry windows it opens, a list that handles no click, double
// click or key, delete with Yes/No and the exports.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/globals.h"
#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/window_system.h"
#include "savings/journal_entry_windows.h"
#include "savings/journal_list_window.h"
#include "support/fixtures.h"
#include "support/list_focus.h"
#include "support/operator.h"
#include "support/other_program.h"
#include "support/seams_fixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The seven column captions in the order FORM15_ListSql selects its columns, so cell c of a row is
// always column c of that query.
const std::vector<std::string> kCaptions = {"ID", "TGL", "REF", "URAIAN", "MASUK", "KELUAR", "PETUGAS"};

// Each test starts from a fresh database file in the work directory, the globals the list reads,
// an MDI area to host it and a status bar. The destructor undoes all of this, so no window, handle
// or environment variable carries over into the next test.
class JournalListTest : public fintest::SeamsTest {
 protected:
  // With school year 2024/2025 and report month 9, the list reads September 2024. The status bar's
  // part 1 holds the clerk and part 5 the time. Together with gToday, these build the id
  // INC20240902101530 that the saved entry checks further down.
  JournalListTest() {
    gDb = fintest::CreateDatabase(WorkFile("data.db3"));
    gTapel = "2024/2025";
    gToday = "2024-09-02";
    gReportMonth = 9;
    gFormMode = "JURNAL KAS";
    gEditMode = 0;
    gTargetListView = 0;
    gSchoolName = "SD Harapan";
    gSchoolAddress = "Jl. Merdeka 5";
    area_ = new QMdiArea;
    area_->resize(1200, 700);
    gMdiClient = WinHandle(area_);
    WinWatchWindow(gMdiClient);
    area_->show();
    holder_ = new QWidget;
    // The status bar hangs on a bare holder widget outside the MDI area, so it is never one of the
    // area's children.
    gStatusBar = WinCreateControl(0, "msctls_statusbar32", "", WS_CHILD | WS_VISIBLE, 0, 0, 900, 20,
                                  WinHandle(holder_), 4999);
    SbSetParts(gStatusBar, {50, 150, 250, 350, 450, 550, 650, 750, -1});
    SbSetText(gStatusBar, 1, "ani", 0);
    SbSetText(gStatusBar, 5, "10:15:30", 0);
    // Of these eight rows, three are cash ('k') in September 2024 and form kSeptemberCash. The
    // cash rows dated 2024-10-01 and 2024-08-31 fall outside the month, and the 'b' row is the
    // only bank entry. The 't' and 'p' rows belong to neither journal.
    fintest::Exec(gDb,
                  "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('411','Sumbangan','Msk','2024/2025'),"
                  " ('511','Listrik','Klr','2024/2025'), ('301','Bank BRI','Bms','2024/2025');"
                  "INSERT INTO transaksi (id, tgl, uraian, acctid, siswaid, masuk, keluar, petugas, sts, jenjang, Ref)"
                  " VALUES"
                  " ('INC20240901080000','2024-09-01','Sumbangan komite','-','-',500000,0,'ani','k','-','411'),"
                  " ('EXP20240902090000','2024-09-30','Listrik','-','-',0,250000,'ani','k','-','511'),"
                  " ('INC20240831070000','2024-09-15','Dicatat lebih dulu','-','-',75000,0,'budi','k','-','411'),"
                  " ('INC20240905000000','2024-10-01','Oktober','-','-',1,0,'ani','k','-','411'),"
                  " ('INC20240901000001','2024-08-31','Agustus','-','-',2,0,'ani','k','-','411'),"
                  " ('INC20240903000000','2024-09-03','Transfer masuk','-','-',900000,0,'ani','b','-','301'),"
                  " ('S1120240902101530','2024-09-02','01-Setoran Tunai','Tabungan','S1',10000,0,'ani','t','-','1-1'),"
                  " ('2024202520240902101530','2024-09-02','SPP','BR-1','S1',150000,0,'ani','p','-','411');");
  }
  // The entry windows go first, then every list a test opened. IsWindow skips any that a test
  // already closed. Both go before the area that hosts them is deleted. The recorder variables are
  // unset so a later test's export is not recorded.
  ~JournalListTest() override {
    for (Hwnd w : {gFormRekMasukWindow, gFormRekKeluarWindow})
      if (IsWindow(w)) WinDestroyWindow(w);
    for (Hwnd w : windows_)
      if (IsWindow(w)) WinDestroyWindow(w);
    delete area_;
    gMdiClient = 0;
    gStatusBar = 0;
    delete holder_;
    sqlite3_close(gDb);
    gDb = nullptr;
    gTargetListView = 0;
    gFormMode.clear();
    gSchoolName.clear();
    gSchoolAddress.clear();
    for (const char* v : {"FIN_PLUGIN_RECORD", "FIN_PLUGIN_RECORD_INTS"}) unsetenv(v);
  }

  // gFormMode is written before FORM15_Show because the list takes its kind from it when it opens.
  // Later writes do not change it, as the refresh and entry-button tests show. The handle is kept
  // for teardown.
  Hwnd Open(const std::string& mode = "JURNAL KAS") {
    gFormMode = mode;
    const Hwnd w = static_cast<Hwnd>(FORM15_Show(gMdiClient, 1, 0));
    windows_.push_back(w);
    return w;
  }
  // Reads every cell as text. A list with no entries has no columns either, so its rows would come
  // back empty.
  static Rows ListRows(Hwnd list) {
    Rows rows;
    for (int r = 0; r < LvGetItemCount(list); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < LvGetColumnCount(list); ++c) row.push_back(LvGetItemText(list, r, c));
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> Ids(Hwnd list) {
    std::vector<std::string> ids;
    for (int r = 0; r < LvGetItemCount(list); ++r) ids.push_back(LvGetItemText(list, r, 0));
    return ids;
  }
  static std::vector<std::string> Captions(Hwnd list) {
    std::vector<std::string> c;
    for (int i = 0; i < LvGetColumnCount(list); ++i) c.push_back(LvGetColumnText(list, i));
    return c;
  }
  // TbClickButton returns 1 only when the toolbar has that button. The failure message names the
  // id. ASSERT here ends only this helper, not the calling test.
  static void Command(int id) { ASSERT_EQ(TbClickButton(gForm15Toolbar, id), 1) << id; }
  Rows Db(const std::string& sql) { return fintest::Query(gDb, sql); }
  // Copies the recording plugin into the program directory under the library name the export
  // loads. The recorder then writes what it receives into record.txt.
  void InstallRecorder(const std::string& as) {
    std::filesystem::copy_file(std::string(FIN_BINARY_DIR) + "/tests/plugins/libfin_plugin_recorder.so",
                               ProgramFile(as), std::filesystem::copy_options::overwrite_existing);
    setenv("FIN_PLUGIN_RECORD", WorkFile("record.txt").c_str(), 1);
  }
  static void Click(Hwnd button) { QTest::mouseClick(WinWidget(button), Qt::LeftButton); }
  // Double clicks the centre of the row's second cell, in viewport coordinates as QTest expects
  // for an item view.
  static void DoubleClickRow(Hwnd list, int row) {
    auto* v = dynamic_cast<QTableView*>(WinWidget(list));
    ASSERT_NE(v, nullptr);
    const QRect r = v->visualRect(v->model()->index(row, 1));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
  }

  // Owned by the fixture and deleted in the destructor. windows_ holds every list opened through
  // Open.
  QMdiArea* area_ = nullptr;
  QWidget* holder_ = nullptr;
  std::vector<Hwnd> windows_;
};

// Ordered by Id, not by date. EXP sorts before INC, and INC20240831070000 (dated 09-15) sorts
// before INC20240901080000 (dated 09-01).
const Rows kSeptemberCash = {
    {"EXP20240902090000", "2024-09-30", "511", "Listrik", "0", "250000", "ani"},
    {"INC20240831070000", "2024-09-15", "411", "Dicatat lebih dulu", "75000", "0", "budi"},
    {"INC20240901080000", "2024-09-01", "411", "Sumbangan komite", "500000", "0", "ani"},
};

TEST_F(JournalListTest, ListsTheCashJournalOfTheReportMonthByIdExpensesFirst) {
  const Hwnd w = Open();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(w, gForm15Window);
  EXPECT_EQ(WinKindOf(w), WIN_MDI_CHILD);
  EXPECT_EQ(WinGetClassName(w), "FORM_FINANCE_FORM15_CLASS");
  EXPECT_EQ(WinGetWindowText(w), "Jurnal Kas");
  EXPECT_EQ(WinGetDlgCtrlID(w), 105);
  EXPECT_TRUE(WinIsZoomed(w));
  EXPECT_TRUE(FORM15_IsCash(w));
  EXPECT_EQ(Captions(gForm15List), kCaptions);
  // Every column is 100 wide and left aligned.
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(LvGetColumnWidth(gForm15List, c), 100);
    EXPECT_EQ(LvGetColumnAlign(gForm15List, c), LVCFMT_LEFT);
  }
  EXPECT_EQ(ListRows(gForm15List), kSeptemberCash);
  // Opening the list also makes it the target list view that the exports read.
  EXPECT_EQ(gTargetListView, gForm15List);
  EXPECT_EQ(WinGetFocus(), gForm15List);

  const std::vector<std::pair<int, std::string>> tips = {
      {gForm15IncomeId, "Jurnal Kas Masuk"},
      {gForm15ExpenseId, "Jurnal Kas Keluar"},
      {gForm15DeleteId, "Hapus Item Data Jurnal"},
      {gForm15ExcelId, "Export Ke Excel"},
      {gForm15PageId, "Cetak Ke Broswer"},
      {gForm15RefreshId, "Refresh / membaca ulang Data Jurnal dari database"}};
  for (const auto& [id, tip] : tips) EXPECT_EQ(TbGetButtonTip(gForm15Toolbar, id), tip);
  // Six command buttons plus one separator make seven.
  EXPECT_EQ(TbGetButtonCount(gForm15Toolbar), 7);   // with the separator before refresh
}

TEST_F(JournalListTest, AnyModeButJurnalKasListsTheBankJournal) {
  // Only the exact text "JURNAL KAS" selects cash. Lower case, another mode and empty text all
  // give the bank journal, whose single September row is INC20240903000000.
  for (const char* mode : {"JURNAL BANK", "jurnal kas", "Siswa", ""}) {
    SCOPED_TRACE(mode);
    const Hwnd w = Open(mode);
    EXPECT_FALSE(FORM15_IsCash(w));
    EXPECT_EQ(WinGetWindowText(w), "Jurnal Kas");   // one caption for both kinds
    EXPECT_EQ(ListRows(gForm15List),
              (Rows{{"INC20240903000000", "2024-09-03", "301", "Transfer masuk", "900000", "0", "ani"}}));
  }
}

TEST_F(JournalListTest, TheReportMonthLiesInTheFirstOrSecondYearOfTheSchoolYear) {
  // These rows carry only id, date, amounts and kind. Pairs such as the two Junes and the two
  // Julys differ only in the year, so a wrong year picks the wrong row.
  fintest::Exec(gDb,
                "INSERT INTO transaksi (id, tgl, masuk, keluar, sts) VALUES"
                " ('INC-JUN-30','2025-06-30',1,0,'k'), ('INC-JUN-OLD','2024-06-15',1,0,'k'),"
                " ('INC-JUL-01','2024-07-01',1,0,'k'), ('INC-JUL-NEW','2025-07-01',1,0,'k'),"
                " ('INC-FEB-28','2025-02-28',1,0,'k'), ('INC-FEB-29','2024-02-29',1,0,'k'),"
                " ('INC-MAR-01','2024-03-01',1,0,'k'), ('INC-DES-31','2024-12-31',1,0,'k'),"
                " ('INC-JAN-01','2025-01-01',1,0,'k')");
  // Months 1 to 6 fall in the second year of the school year and 7 to 12 in the first. For
  // example, 6 with 2024/2025 reads 2025-06, so INC-JUN-30 is listed and INC-JUN-OLD from
  // 2024-06-15 is not.
  struct Case {
    const char* tapel;
    int month;
    std::vector<std::string> ids;
  } cases[] = {
      {"2024/2025", 6, {"INC-JUN-30"}},                  // June: the second year
      {"2024/2025", 7, {"INC-JUL-01"}},                  // July: the first year
      {"2024/2025", 2, {"INC-FEB-28"}},
      {"2023/2024", 2, {"INC-FEB-29"}},                  // a leap year's February ends on the 29th
      {"2024/2025", 12, {"INC-DES-31"}},
      {"2024/2025", 1, {"INC-JAN-01"}},
      {"2024/2025", 11, {}},                             // no entries: no columns at all
  };
  // Each case opens a new list. The fixture's own September rows never match these months.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tapel) + " " + std::to_string(c.month));
    gTapel = c.tapel;
    gReportMonth = c.month;
    Open();
    EXPECT_EQ(Ids(gForm15List), c.ids);
    EXPECT_EQ(LvGetColumnCount(gForm15List), c.ids.empty() ? 0 : 7);
  }
  // Month 3 of 2020/2021 lies in the second year, giving 2021-03. Month 9 lies in the first,
  // giving 2020-09.
  EXPECT_EQ(FinJournalReportMonth(3, "2020/2021"), "2021-03");
  EXPECT_EQ(FinJournalReportMonth(9, "2020/2021"), "2020-09");
  // The query runs from the first of the month to date(first,'start of month','+1 month','-1
  // day'), the month's last day, both ends included. For 2024-02 that end is 2024-02-29, which is
  // why INC-FEB-29 is listed. The unary plus on Sts keeps SQLite from using an index on that
  // column for the term.
  EXPECT_EQ(FORM15_ListSql(true, 3, "2020/2021"),
            "select Id, Tgl, Ref, Uraian, Masuk, Keluar, Petugas from transaksi WHERE +Sts='k' And Tgl between "
            "'2021-03-01' and date('2021-03-01','start of month','+1 month','-1 day') Order By Id");
  EXPECT_EQ(FORM15_ListSql(false, 9, "2020/2021"),
            "select Id, Tgl, Ref, Uraian, Masuk, Keluar, Petugas from transaksi WHERE +Sts='b' And Tgl between "
            "'2020-09-01' and date('2020-09-01','start of month','+1 month','-1 day') Order By Id");
}

TEST_F(JournalListTest, RefreshKeepsTheKindAndReadsTheMonthAndRowsAsTheyStandNow) {
  Open();
  // Other windows and callbacks write gFormMode in between; the list stays the cash journal.
  gFormMode = "Siswa";
  // One new cash row in September and one in October. Neither is visible until a refresh.
  fintest::Exec(gDb, "INSERT INTO transaksi (id, tgl, masuk, keluar, petugas, sts, Ref) VALUES"
                     " ('INC20240902120000','2024-09-02',1000,0,'ani','k','411'),"
                     " ('INC20240902120001','2024-10-02',2000,0,'ani','k','411')");
  EXPECT_EQ(LvGetItemCount(gForm15List), 3);   // new rows wait for the refresh
  Command(gForm15RefreshId);
  // The refresh reads the table again. The September row INC20240902120000 sorts last by Id.
  EXPECT_EQ(Ids(gForm15List), (std::vector<std::string>{"EXP20240902090000", "INC20240831070000",
                                                        "INC20240901080000", "INC20240902120000"}));
  // The report month is read again on each refresh. Month 10 of 2024/2025 gives 2024-10, with the
  // two October rows ordered by Id.
  gReportMonth = 10;
  Command(gForm15RefreshId);
  EXPECT_EQ(Ids(gForm15List), (std::vector<std::string>{"INC20240902120001", "INC20240905000000"}));
  // Refreshing reads gFormMode for neither its kind nor anything else, and leaves it as the test
  // wrote it.
  EXPECT_EQ(gFormMode, "Siswa");
}

TEST_F(JournalListTest, DeleteAsksAndRemovesTheMarkedEntryOnYesOnly) {
  const Hwnd w = Open();
  constexpr int kQuestion = MB_YESNO | MB_ICONQUESTION;
  // No entry marked since the load: asked, nothing removed.
  ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm15DeleteId);
  EXPECT_EQ(LvGetItemCount(gForm15List), 3);
  EXPECT_EQ(Db("select count(*) from transaksi")[0][0], "8");

  // Row 1 is INC20240831070000. A No keeps both the row and the list.
  LvSelectItem(gForm15List, 1);
  ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDNO, kQuestion);
  Command(gForm15DeleteId);
  EXPECT_EQ(ListRows(gForm15List), kSeptemberCash);
  EXPECT_EQ(Db("select count(*) from transaksi where id='INC20240831070000'")[0][0], "1");

  // A Yes deletes the row from the table and drops only that list row. The other two keep their
  // order without a reload.
  ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm15DeleteId);
  EXPECT_EQ(ListRows(gForm15List), (Rows{kSeptemberCash[0], kSeptemberCash[2]}));   // no reload, order kept
  EXPECT_EQ(Db("select count(*) from transaksi where id='INC20240831070000'")[0][0], "0");
  EXPECT_EQ(Db("select count(*) from transaksi")[0][0], "7");

  // A failing delete leaves table and list as they are.
  fintest::Exec(gDb, "CREATE TRIGGER refuse BEFORE DELETE ON transaksi BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
  LvSelectItem(gForm15List, 0);
  ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  ExpectMsgBox("SQL error: ditolak", "Info", IDOK, MB_OK);
  Command(gForm15DeleteId);
  EXPECT_EQ(LvGetItemCount(gForm15List), 2);
  EXPECT_EQ(Db("select count(*) from transaksi")[0][0], "7");
  EXPECT_TRUE(IsWindow(w));
}

// A journal list opened (its list takes the focus) and given it again as the desktop does (Tab, the window left and
// brought back), nothing clicked: delete with Yes finds no entry and the file stays as it was, also with an entry
// whose Id is empty in it. A row clicked afterwards is the entry deleted.
TEST_F(JournalListTest, DeleteRemovesTheClickedEntryAndNoneWhenNoneWasClicked) {
  // This cash row is dated January 2023, so it never appears in either September list.
  fintest::Exec(gDb, "INSERT INTO transaksi (id, tgl, masuk, keluar, sts) VALUES ('','2023-01-02',3,0,'k')");
  const std::string file = WorkFile("data.db3");
  const std::string inFile = "select * from transaksi order by rowid";
  for (const char* kind : {"JURNAL KAS", "JURNAL BANK"}) {
    SCOPED_TRACE(kind);
    const Hwnd w = Open(kind);
    // The focus is given the way the desktop gives it, without any click, so no row gets marked by
    // a click.
    fintest::FocusListAsTheDesktopDoes(gForm15List);
    // The rows are read from the database file itself, so the comparison sees what the delete
    // wrote to disk.
    const Rows before = fintest::RowsInFile(file, inFile);
    const Rows listed = ListRows(gForm15List);
    ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, MB_YESNO | MB_ICONQUESTION);
    Command(gForm15DeleteId);
    VerifySeams();
    EXPECT_EQ(fintest::RowsInFile(file, inFile), before);
    EXPECT_EQ(ListRows(gForm15List), listed);

    // The row is clicked, not just selected, so the delete acts on the clicked entry.
    const int row = LvGetItemCount(gForm15List) - 1;   // the last entry: the cash list's third, the bank list's only
    const std::string id = LvGetItemText(gForm15List, row, 0);
    fintest::ClickListRow(gForm15List, row);
    ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, MB_YESNO | MB_ICONQUESTION);
    Command(gForm15DeleteId);
    VerifySeams();
    Rows after = before;
    // Exactly one row, the one whose first column is the clicked id, leaves the file. The list
    // loses only its last row.
    after.erase(std::find_if(after.begin(), after.end(), [&](const auto& r) { return r[0] == id; }));
    EXPECT_EQ(fintest::RowsInFile(file, inFile), after);
    EXPECT_EQ(ListRows(gForm15List), Rows(listed.begin(), listed.end() - 1));
    // The window is closed before the next kind opens, so gForm15List then refers to the new list.
    WinDestroyWindow(w);
  }
}

// With the table gone, the load shows the SQL error and the list stays empty.
TEST_F(JournalListTest, AFailingLoadShowsTheSqlError) {
  fintest::Exec(gDb, "DROP TABLE transaksi");
  ExpectMsgBox("SQL error: no such table: transaksi", "Info", IDOK, MB_OK);
  Open();
  EXPECT_EQ(LvGetItemCount(gForm15List), 0);
}

TEST_F(JournalListTest, ExportsHandTheListToThePlugins) {
  Open();
  // The page export loads libtablepage.so. The recorder writes the header fields joined by ';',
  // then the captions, then the rows, with cells joined by ',' and rows by ';'.
  InstallRecorder("libtablepage.so");
  Command(gForm15PageId);
  EXPECT_EQ(fintest::ReadFile(WorkFile("record.txt")),
            "LAPORAN DATA JURNAL;SD Harapan;Jl. Merdeka 5;lllllll\n"
            "ID;TGL;REF;URAIAN;MASUK;KELUAR;PETUGAS\n"
            "EXP20240902090000,2024-09-30,511,Listrik,0,250000,ani;"
            "INC20240831070000,2024-09-15,411,Dicatat lebih dulu,75000,0,budi;"
            "INC20240901080000,2024-09-01,411,Sumbangan komite,500000,0,ani\n");

  // Cleared first to show that the spreadsheet export sets the target list view to this list
  // again.
  gTargetListView = 0;
  InstallRecorder("libtablesheet.so");
  // With the integers recorded as well, the record begins with the row count, 3, and the column
  // count, 7, before the captions and rows.
  setenv("FIN_PLUGIN_RECORD_INTS", "1", 1);
  Command(gForm15ExcelId);
  EXPECT_EQ(gTargetListView, gForm15List);
  EXPECT_EQ(fintest::ReadFile(WorkFile("record.txt")),
            "3\n7\nID,TGL,REF,URAIAN,MASUK,KELUAR,PETUGAS;"
            "EXP20240902090000,2024-09-30,511,Listrik,0,250000,ani;"
            "INC20240831070000,2024-09-15,411,Dicatat lebih dulu,75000,0,budi;"
            "INC20240901080000,2024-09-01,411,Sumbangan komite,500000,0,ani\n");
}

TEST_F(JournalListTest, AMissingPluginIsReported) {
  Open();
  // No plugin was installed in this test, so loading the library fails and only this message
  // appears.
  ExpectMsgBox("tidak dapat membaca library..", "Export To excel..");
  Command(gForm15PageId);
}

TEST_F(JournalListTest, EntryButtonsOpenTheEntryWindowsOfTheListsJournal) {
  // The bank list opens, and then gFormMode is overwritten, as another window would do.
  const Hwnd w = Open("JURNAL BANK");
  gFormMode = "Siswa";   // written by another window since the list opened
  struct Case {
    int button;
    Hwnd* window;
    const char* caption;
  } cases[] = {{gForm15IncomeId, &gFormRekMasukWindow, "Jurnal Penerimaan"},
               {gForm15ExpenseId, &gFormRekKeluarWindow, "Jurnal Pengeluaran"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    bool ran = false;
    // The callback runs while the entry window is modal. FrmClose ends it so that Command can
    // return. While it is open, the list is disabled, gFormMode holds the list's own kind again,
    // and the account box lists the bank account 301 for both buttons.
    OnModal([&](QWidget* form) {
      ran = true;
      const Hwnd entry = WinHandleOfWidget(form);
      EXPECT_EQ(entry, *c.window);
      EXPECT_EQ(WinGetWindowText(entry), c.caption);
      EXPECT_FALSE(WinIsWindowEnabled(w));   // owned by the list
      EXPECT_EQ(gFormMode, "JURNAL BANK");   // the list's journal handed on
      const JournalEntryControls& ctl = c.window == &gFormRekMasukWindow ? gFormRekMasuk : gFormRekKeluar;
      EXPECT_EQ(CbGetItemText(ctl.account, 0), "301 Bank BRI");
      FrmClose(entry, 0);
    });
    Command(c.button);
    EXPECT_TRUE(ran);
    // Closing the entry window enables the list again.
    EXPECT_TRUE(WinIsWindowEnabled(w));
  }
}

TEST_F(JournalListTest, AnEntrySavedFromTheListAppearsOnRefresh) {
  Open();
  // The amount "1.250.000" is stored as 1250000. The id INC20240902101530 comes from gToday and
  // the status bar time, and the typed date 2024-09-10 becomes Tgl. Account 0 of this cash entry
  // window gives Ref 411.
  OnModal([&](QWidget*) {
    CbSetCurSel(gFormRekMasuk.account, 0);
    DtpSetDate(gFormRekMasuk.date, "2024-09-10");
    CtlSetText(gFormRekMasuk.desc, "Donasi");
    CtlSetText(gFormRekMasuk.amount, "1.250.000");
    ExpectMsgBox(kJournalSaved, "Entry Data..", IDOK, MB_OK | MB_ICONINFORMATION);
    ExpectMsgBox(kJournalPrintQuestion, "Print?", IDNO, MB_YESNO | MB_ICONQUESTION);
    Click(gFormRekMasuk.save);
    FrmClose(gFormRekMasukWindow, 0);
  });
  Command(gForm15IncomeId);
  // Saving from an entry window does not reload the list. Only the refresh brings the new row in,
  // last by Id.
  EXPECT_EQ(LvGetItemCount(gForm15List), 3);   // not reloaded
  Command(gForm15RefreshId);
  EXPECT_EQ(ListRows(gForm15List).back(),
            (std::vector<std::string>{"INC20240902101530", "2024-09-10", "411", "Donasi", "1250000", "0", "ani"}));
}

TEST_F(JournalListTest, TheListHandlesNoClickDoubleClickOrKey) {
  // Entries are added and deleted, never changed in place: nothing opens (an entry window would be an unscripted
  // modal form) and neither the list nor the table changes.
  Open();
  // The whole table is captured so that any change by a click, double click or key shows up.
  const Rows before = Db("select * from transaksi order by rowid");
  auto* v = dynamic_cast<QTableView*>(WinWidget(gForm15List));
  ASSERT_NE(v, nullptr);
  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 1)).center());
    DoubleClickRow(gForm15List, row);
    LvSelectItem(gForm15List, row);
    CtlSetFocus(gForm15List);
    // Return, Enter, Space, Delete and F2 are sent to the list widget itself after it takes the
    // focus.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Delete, Qt::Key_F2})
      QTest::keyClick(WinWidget(gForm15List), key);
    VerifySeams();
    EXPECT_FALSE(IsWindow(gFormRekMasukWindow));
    EXPECT_FALSE(IsWindow(gFormRekKeluarWindow));
  }
  EXPECT_EQ(ListRows(gForm15List), kSeptemberCash);
  EXPECT_EQ(Db("select * from transaksi order by rowid"), before);
}

// Two lists are open at once, and gForm15List follows the one opened last.
TEST_F(JournalListTest, EachJournalListWorksOnItsOwnList) {
  const Hwnd cash = Open("JURNAL KAS");
  const Hwnd cashList = gForm15List;
  const Hwnd bank = Open("JURNAL BANK");
  const Hwnd bankList = gForm15List;
  ASSERT_NE(cashList, bankList);
  fintest::Exec(gDb, "INSERT INTO transaksi (id, tgl, masuk, keluar, sts) VALUES ('INC-K','2024-09-09',1,0,'k')");
  // The toolbar handler given the cash window refreshes the cash list, which gains INC-K. It also
  // makes the cash window gForm15Window again, while the bank list keeps its one row.
  FORM15_OnToolbar(cash, 0, 0, gForm15RefreshId);
  EXPECT_EQ(gForm15Window, cash);
  EXPECT_EQ(LvGetItemCount(cashList), 4);
  EXPECT_EQ(LvGetItemCount(bankList), 1);
  // Closing one list leaves gForm15Window on the other. Closing the last one clears both globals.
  WinDestroyWindow(bank);
  EXPECT_EQ(gForm15Window, cash);
  WinDestroyWindow(cash);
  EXPECT_EQ(gForm15Window, 0);
  EXPECT_EQ(gForm15List, 0);
}

// The operator may type over the journal id an entry window proposes, without a limit: an id longer than a list cell
// gives back (259 bytes) is deleted as itself, and the entry whose id is the cut text stays.
TEST_F(JournalListTest, AnEntryWhoseIdIsLongerThanACellIsDeletedAsItself) {
  // The long id has 303 characters, and cut is its first 259. The LIKE query below matches both
  // rows, so only "Terpotong" may remain.
  const std::string id = "INC" + std::string(300, 'x'), cut = id.substr(0, 259);
  fintest::Exec(gDb, "INSERT INTO transaksi (id, tgl, uraian, acctid, siswaid, masuk, keluar, petugas, sts, jenjang,"
                     " Ref) VALUES ('" + id + "','2024-09-20','Panjang','-','-',100,0,'ani','k','-','411'),"
                     " ('" + cut + "','2024-09-21','Terpotong','-','-',200,0,'ani','k','-','411');");
  Open();
  const int rows = LvGetItemCount(gForm15List);
  // Finds the row by its Uraian text in column 3, since its id cell is cut short.
  const int longRow = fintest::RowWithText(gForm15List, "Panjang", 3);
  ASSERT_GE(longRow, 0);
  fintest::ClickListRow(gForm15List, longRow);
  ExpectMsgBox(kForm15DeleteQuestion, "Confirm Delete", IDYES, MB_YESNO | MB_ICONQUESTION);
  Command(gForm15DeleteId);
  VerifySeams();
  EXPECT_EQ(Db("select uraian from transaksi where id like 'INCxxx%'"), (Rows{{"Terpotong"}}));
  EXPECT_EQ(LvGetItemCount(gForm15List), rows - 1);
}

}  // namespace
