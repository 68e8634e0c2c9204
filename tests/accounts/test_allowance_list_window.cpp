// The teacher allowance list FORM4 driven as an operator would: the items of gTapel, the commands without action,
// delete with Yes/No, the exports, the import, and the copy of an earlier school year.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QMdiArea>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/allowance_list_window.h"
#include "accounts/source_year_prompt.h"
#include "app/globals.h"
#include "common/globals.h"
#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/window_system.h"
#include "students/import_window.h"
#include "support/fixtures.h"
#include "support/list_focus.h"
#include "support/other_program.h"
#include "support/operator.h"
#include "support/seams_fixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The exact question the delete command's box must show; ExpectMsgBox compares the text, so any
// change to the wording in the window must be made here too.
constexpr const char* kDeleteQuestion =
    "Apakah anda yakin akan menghapus record ini? Cobalah koreksi data yang terkait dengan record ini, mungkin bisa "
    "mengakibatkan perubahan referensi data dan mengakibatkan data menjadi rancu..";
constexpr const char* kCopyQuestion =
    "Fitur ini berfungsi sebagai penyalin data yang sudah pernah di entry pada tahun ajaran sebelumnya, apakah anda "
    "akan melakukan perintah ini";
constexpr const char* kCopyDone = "Penyalinan data sudah selesai, silahkan refresh..";
// The style flags every Yes/No box of this window is expected with, for delete and for copy alike.
constexpr int kQuestion = MB_YESNO | MB_ICONQUESTION;

// The working year's rows in code order. The constructor inserts T02 before T01, so this order
// shows the list is sorted by Kode and not by insertion.
const Rows kWorkingYear = {{"T01", "Wali kelas", "Guru tetap"}, {"T02", "Piket", "Semua guru"}};

// Each test gets a new database file, gTapel set to 2024/2025, and a 1200x700 MDI area whose
// handle is the client the list window opens in.
class AllowanceListTest : public fintest::SeamsTest {
 protected:
  // Five seeded rows: two in the working year and three in 2023/2024. T01 appears in both years,
  // and T03's criterion holds an apostrophe, written doubled in the SQL.
  AllowanceListTest() {
    gDb = fintest::CreateDatabase(WorkFile("data.db3"));
    gTapel = "2024/2025";
    gFormMode = "";
    area_ = new QMdiArea;
    area_->resize(1200, 700);
    client_ = WinHandle(area_);
    WinWatchWindow(client_);
    area_->show();
    fintest::Exec(gDb,
                  "INSERT INTO mastergaji (Kode, Uraian, Kriteria, Tapel) VALUES"
                  " ('T02', 'Piket', 'Semua guru', '2024/2025'), ('T01', 'Wali kelas', 'Guru tetap', '2024/2025'),"
                  " ('T01', 'Wali kelas lama', 'Guru tetap', '2023/2024'),"
                  " ('T03', 'Pembina', 'Guru''s club', '2023/2024'),"
                  " ('T04', 'Lembur', 'Per jam', '2023/2024');");
  }
  // Tears down in reverse: the window before the area that holds it, then the database. It clears
  // the globals and the plug-in variable so the next test starts without this one's state.
  ~AllowanceListTest() override {
    if (IsWindow(window_)) WinDestroyWindow(window_);
    delete area_;
    sqlite3_close(gDb);
    gDb = nullptr;
    gTargetListView = 0;
    gFormMode.clear();
    unsetenv("FIN_PLUGIN_RECORD");
  }
  // Each call opens another window and keeps only the newest handle in window_.
  void Open() { window_ = static_cast<Hwnd>(FORM4_Show(client_, 1, 0)); }
  static Rows ListRows() { return fintest::ListRows(gForm4List); }
  // Reads the table itself, not the list, so it also sees rows the window has not reloaded.
  Rows YearRows(const std::string& year) {
    return fintest::Query(gDb,
                          "select Kode, Uraian, Kriteria from mastergaji where Tapel='" + year + "' order by Kode");
  }
  // TbClickButton returns 1 when the button was found and clicked; the id is printed on failure.
  static void Command(int id) { ASSERT_EQ(TbClickButton(gForm4Toolbar, id), 1) << id; }
  // Scripts the two dialogs the copy command opens: the Yes/No question, answered Yes, then the
  // modal year prompt, filled and continued. It must be called before the copy button is clicked.
  void ScriptCopy(const std::string& year) {
    ExpectMsgBox(kCopyQuestion, "Salin Data dari tahun ajaran : ", IDYES, kQuestion);
    OnModal([year](QWidget*) {
      CtlSetText(gForm21YearEdit, year);
      QTest::mouseClick(WinWidget(gForm21ContinueButton), Qt::LeftButton);
    });
  }

  // Owned by the fixture and deleted in its destructor.
  QMdiArea* area_ = nullptr;
  Hwnd client_ = 0;
  Hwnd window_ = 0;
};

TEST_F(AllowanceListTest, ListsTheItemsOfTheWorkingYear) {
  Open();
  ASSERT_TRUE(IsWindow(window_));
  EXPECT_EQ(window_, gForm4Window);
  EXPECT_EQ(WinKindOf(window_), WIN_MDI_CHILD);
  EXPECT_EQ(WinGetClassName(window_), "FORM_FINANCE_FORM4_CLASS");
  EXPECT_EQ(WinGetWindowText(window_), "Data Tunjangan Guru");
  EXPECT_TRUE(WinIsZoomed(window_));
  ASSERT_EQ(LvGetColumnCount(gForm4List), 3);
  EXPECT_EQ(LvGetColumnText(gForm4List, 0), "KODE");
  EXPECT_EQ(LvGetColumnText(gForm4List, 1), "URAIAN");
  EXPECT_EQ(LvGetColumnText(gForm4List, 2), "KRITERIA");
  EXPECT_EQ(ListRows(), kWorkingYear);
  const std::vector<std::pair<int, std::string>> tips = {
      {gForm4AddId, "Tambah Data Tunjangan Baru"},
      {gForm4EditId, "Edit / Ubah Data Tunjangan"},
      {gForm4DeleteId, "Hapus Item Data Tunjangan"},
      {gForm4ExcelId, "Export Ke Excel"},
      {gForm4PageId, "Cetak Ke Broswer"},
      {gForm4ImportId, "Import Data Dari Excel"},
      {gForm4CopyId, "Salin Data Tunjangan dari tahun ajaran sebelumnya"},
      {gForm4RefreshId, "Refresh / membaca ulang Data Tunjangan dari database"},
  };
  // Nine buttons, of which the eight with commands are checked by tip below.
  EXPECT_EQ(TbGetButtonCount(gForm4Toolbar), 9);
  for (const auto& [id, tip] : tips) EXPECT_EQ(TbGetButtonTip(gForm4Toolbar, id), tip);
  // Add and edit carry no action: no window, no box.
  LvSelectItem(gForm4List, 0);
  Command(gForm4AddId);
  Command(gForm4EditId);
  EXPECT_EQ(ListRows(), kWorkingYear);

  gTapel = "2030/2031";   // a year without items: neither columns nor rows
  Command(gForm4RefreshId);
  // Refresh rebuilds the columns as well as the rows, so an empty year leaves both empty.
  EXPECT_EQ(LvGetColumnCount(gForm4List), 0);
  EXPECT_EQ(LvGetItemCount(gForm4List), 0);
}

TEST_F(AllowanceListTest, DeleteAsksAndRemovesTheCodeFromEverySchoolYear) {
  Open();
  LvSelectItem(gForm4List, 0);   // T01
  // No leaves the list untouched; the next box is answered Yes on the same selection.
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDNO, kQuestion);
  Command(gForm4DeleteId);
  EXPECT_EQ(ListRows(), kWorkingYear);
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm4DeleteId);
  EXPECT_EQ(ListRows(), (Rows{{"T02", "Piket", "Semua guru"}}));
  // The delete goes by code alone: both T01 rows, from 2024/2025 and 2023/2024, are gone, which
  // leaves 5 - 2 = 3.
  EXPECT_EQ(fintest::Query(gDb, "select count(*) from mastergaji where Kode='T01'"), Rows{{"0"}});
  EXPECT_EQ(fintest::Query(gDb, "select count(*) from mastergaji"), Rows{{"3"}});
}

// An allowance list opened (its list takes the focus) and given it again as the desktop does (Tab, the window left
// and brought back), nothing clicked: delete with Yes finds no item and the file stays as it was, also with an item
// whose code is empty in it. A row clicked afterwards is the item deleted.
TEST_F(AllowanceListTest, DeleteRemovesTheClickedItemAndNoneWhenNoneWasClicked) {
  // A row with an empty code, so a delete without a chosen item must not match it.
  fintest::Exec(gDb,
                "INSERT INTO mastergaji (Kode, Uraian, Kriteria, Tapel) VALUES ('', 'Tanpa kode', '-', '2022/2023')");
  const std::string file = WorkFile("data.db3");
  const std::string inFile = "select Kode, Uraian, Kriteria, Tapel from mastergaji order by rowid";
  Open();
  fintest::FocusListAsTheDesktopDoes(gForm4List);
  const Rows before = fintest::RowsInFile(file, inFile);
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm4DeleteId);
  // Checks that every scripted box was shown as expected.
  VerifySeams();
  EXPECT_EQ(fintest::RowsInFile(file, inFile), before);
  EXPECT_EQ(ListRows(), kWorkingYear);

  fintest::ClickListRow(gForm4List, 1);   // T02
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm4DeleteId);
  VerifySeams();
  Rows after = before;
  // The seed inserted T02 first and it exists only in the working year, so by rowid it is the only
  // row removed.
  after.erase(after.begin());   // T02, the first row stored
  EXPECT_EQ(fintest::RowsInFile(file, inFile), after);
  EXPECT_EQ(ListRows(), (Rows{{"T01", "Wali kelas", "Guru tetap"}}));
}

// The program types no allowance code; the file may hold one longer than a list cell gives back (259 bytes). Such a
// code is deleted as itself, and the code that is its cut text stays.
TEST_F(AllowanceListTest, ACodeLongerThanACellIsDeletedAsItself) {
  // Both codes start with "T999", so the like query below matches each of them; after the delete
  // only the 259-byte one may remain.
  const std::string kode = "T" + std::string(299, '9'), cut = kode.substr(0, 259);
  fintest::Exec(gDb, "INSERT INTO mastergaji (Kode, Uraian, Kriteria, Tapel) VALUES ('" + kode +
                         "', 'Panjang', '-', '2024/2025'), ('" + cut + "', 'Pendek', '-', '2024/2025');");
  Open();
  const int row = fintest::RowWithText(gForm4List, "Panjang", 1);
  ASSERT_GE(row, 0);
  fintest::ClickListRow(gForm4List, row);
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm4DeleteId);
  VerifySeams();
  EXPECT_EQ(fintest::Query(gDb, "select Uraian from mastergaji where Kode like 'T999%'"), (Rows{{"Pendek"}}));
}

TEST_F(AllowanceListTest, EachListWorksOnItsOwnRows) {
  Open();
  const Hwnd older = window_;
  Open();
  const Hwnd newer = window_;
  ASSERT_NE(older, newer);
  // Each window's own list and toolbar are reached through its dialog ids instead of the gForm4
  // globals.
  const Hwnd olderList = WinGetDlgItem(older, gForm4ListId), newerList = WinGetDlgItem(newer, gForm4ListId);
  const Hwnd olderToolbar = WinGetDlgItem(WinGetDlgItem(older, gForm4RebarId), gForm4ToolbarId);
  LvSelectItem(olderList, 1);   // T02
  LvSelectItem(newerList, 0);   // T01
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  ASSERT_EQ(TbClickButton(olderToolbar, gForm4DeleteId), 1);
  // The older window's selection (T02) is deleted, not the newer one's (T01).
  EXPECT_EQ(fintest::Query(gDb, "select Kode from mastergaji where Tapel='2024/2025'"), Rows{{"T01"}});
  EXPECT_EQ(LvGetItemCount(olderList), 1);
  EXPECT_EQ(LvGetItemText(olderList, 0, 0), "T01");
  // The newer list is not reloaded by another window's delete.
  EXPECT_EQ(LvGetItemCount(newerList), 2);
  // The fixture destroys only window_, so both windows are closed here.
  for (Hwnd w : {older, newer}) WinDestroyWindow(w);
}

TEST_F(AllowanceListTest, CopyBringsTheItemsOfTheEarlierYearOnce) {
  Open();
  // The working year keeps its own T01 ("Wali kelas", not "Wali kelas lama"). Only the codes it
  // lacks, T03 and T04, come over, and the apostrophe survives the copy.
  const Rows copied = {{"T01", "Wali kelas", "Guru tetap"},
                       {"T02", "Piket", "Semua guru"},
                       {"T03", "Pembina", "Guru's club"},
                       {"T04", "Lembur", "Per jam"}};
  // The second run finds every code present and adds nothing, so the result is the same four rows.
  for (int run = 0; run < 2; ++run) {
    ScriptCopy("2023/2024");
    ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
    Command(gForm4CopyId);
    EXPECT_EQ(YearRows("2024/2025"), copied);
    EXPECT_EQ(ListRows(), kWorkingYear);   // not reloaded
  }
  // From the working year itself: nothing.
  ScriptCopy("2024/2025");
  ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
  Command(gForm4CopyId);
  EXPECT_EQ(YearRows("2024/2025"), copied);
  Command(gForm4RefreshId);
  EXPECT_EQ(ListRows(), copied);
}

TEST_F(AllowanceListTest, AFailedInsertUndoesTheWholeCopy) {
  // The trigger refuses only T04, after T03 may already have been inserted. The check below shows
  // that T03 is rolled back with it.
  fintest::Exec(gDb,
                "CREATE TRIGGER refuse BEFORE INSERT ON mastergaji WHEN NEW.Kode='T04' "
                "BEGIN SELECT RAISE(ABORT, 'ditolak'); END;");
  Open();
  ScriptCopy("2023/2024");
  ExpectMsgBox("SQL error: ditolak", "Info", IDOK, MB_OK);
  Command(gForm4CopyId);
  EXPECT_EQ(YearRows("2024/2025"), kWorkingYear);
}

TEST_F(AllowanceListTest, ExportAndImport) {
  Open();
  // The recorder plug-in, copied in under the page export's library name, writes what the export
  // hands it into the file FIN_PLUGIN_RECORD names.
  std::filesystem::copy_file(std::string(FIN_BINARY_DIR) + "/tests/plugins/libfin_plugin_recorder.so",
                             ProgramFile("libtablepage.so"));
  setenv("FIN_PLUGIN_RECORD", WorkFile("record.txt").c_str(), 1);
  Command(gForm4PageId);
  // The title line, then the headers joined by semicolons, then each row's cells joined by commas
  // and the rows by semicolons.
  EXPECT_EQ(fintest::ReadFile(WorkFile("record.txt")),
            "LAPORAN ITEM DATA TUNJANGAN;;;lll\nKODE;URAIAN;KRITERIA\n"
            "T01,Wali kelas,Guru tetap;T02,Piket,Semua guru\n");
  // No workbook plug-in in the program folder: the export says so and stops.
  gTargetListView = 0;
  ExpectMsgBox("tidak dapat membaca library..", "Export To excel..");
  Command(gForm4ExcelId);
  EXPECT_EQ(gTargetListView, gForm4List);

  const Hwnd w = window_;
  // Runs while the import window is modal: the mode is set to "Tunjangan" and the list window is
  // disabled. FrmClose with 0 leaves without importing.
  OnModal([w](QWidget*) {
    EXPECT_EQ(gFormMode, "Tunjangan");
    EXPECT_FALSE(WinIsWindowEnabled(w));
    FrmClose(gFormImportWindow, 0);
  });
  Command(gForm4ImportId);
  // The closed import wrote nothing to the working year.
  EXPECT_EQ(YearRows("2024/2025"), kWorkingYear);
}

}  // namespace
