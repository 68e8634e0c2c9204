// The ledger account list FORM5 driven as an operator would: the list of gTapel, refresh, delete with Yes/No, the
// exports, the import, and the copy of an earlier school year through the source-year prompt.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "accounts/ledger_entry_window.h"
#include "accounts/ledger_list_window.h"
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

// The exact text the delete confirmation must show; each scripted box is matched on its text,
// caption and flags, so any change to the window's wording makes these tests fail.
constexpr const char* kDeleteQuestion =
    "Apakah anda yakin akan menghapus record ini? Cobalah koreksi data yang terkait dengan record ini, mungkin bisa "
    "mengakibatkan perubahan referensi data dan mengakibatkan data menjadi rancu..";
// The question that opens every copy; it appears under kCopyCaption, and only after a Yes does the
// source-year prompt follow.
constexpr const char* kCopyQuestion =
    "Fitur ini berfungsi sebagai penyalin data yang sudah pernah di entry pada tahun ajaran sebelumnya, apakah anda "
    "akan melakukan perintah ini";
constexpr const char* kCopyCaption = "Salin Data dari tahun ajaran : ";
// Shown once a copy ends without an SQL error, even when no row was added, as the empty-year and
// same-year cases show.
constexpr const char* kCopyDone = "Penyalinan data sudah selesai, silahkan refresh..";
// The flags both confirmation boxes carry, the delete question and the copy question.
constexpr int kQuestion = MB_YESNO | MB_ICONQUESTION;

// Each test gets a fresh database file holding eight accounts spread over three school years, with
// the working year set to 2024/2025 and an MDI area whose client handle FORM5 opens into. The
// counts are four accounts in 2024/2025 (101, 102, 201, 301), three in 2023/2024 (101, 401, 501)
// and one in 2022/2023 (601).
class LedgerListTest : public fintest::SeamsTest {
 protected:
  LedgerListTest() {
    gDb = fintest::CreateDatabase(WorkFile("data.db3"));
    gTapel = "2024/2025";
    gFormMode = "";
    gEditMode = 0;
    gSchoolName = "SD Harapan";
    gSchoolAddress = "Jl. Merdeka 5";
    area_ = new QMdiArea;
    area_->resize(1200, 700);
    client_ = WinHandle(area_);
    WinWatchWindow(client_);
    area_->show();
    // The rows go in out of code order, 102 before 101, so a listing in code order proves the
    // order comes from the window's own query. The doubled quote in Ma''arif is SQL escaping, so
    // the row is stored as Ma'arif.
    fintest::Exec(gDb,
                  "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES"
                  " ('102', 'Uang Gedung', 'Msk', '2024/2025'), ('101', 'SPP', 'Msk', '2024/2025'),"
                  " ('301', 'Bank BRI', 'Bms', '2024/2025'), ('201', 'Gaji Guru', 'Klr', '2024/2025'),"
                  " ('101', 'SPP lama', 'Msk', '2023/2024'), ('401', 'Ekskul', 'Msk', '2023/2024'),"
                  " ('501', 'Ma''arif', 'Klr', '2023/2024'), ('601', 'Lain', 'Bms', '2022/2023');");
  }
  // Windows a test already destroyed are still in windows_, so IsWindow guards the destroy. The
  // globals and environment variables are reset so the next test starts from a clean state.
  ~LedgerListTest() override {
    for (Hwnd w : windows_)
      if (IsWindow(w)) WinDestroyWindow(w);
    delete area_;
    sqlite3_close(gDb);
    gDb = nullptr;
    gTargetListView = 0;
    gFormMode.clear();
    gSchoolName.clear();
    gSchoolAddress.clear();
    // These variables are set by InstallRecorder and by the Excel export test.
    for (const char* v : {"FIN_PLUGIN_RECORD", "FIN_PLUGIN_RECORD_INTS"}) unsetenv(v);
  }

  // Opens FORM5 in the MDI client and keeps the handle so the destructor can close it.
  Hwnd Open() {
    const Hwnd w = static_cast<Hwnd>(FORM5_Show(client_, 1, 0));
    windows_.push_back(w);
    return w;
  }
  // Reads the header texts in column order; a list with no columns gives an empty vector.
  static std::vector<std::string> Columns(Hwnd list) {
    std::vector<std::string> cols;
    for (int c = 0; c < LvGetColumnCount(list); ++c) cols.push_back(LvGetColumnText(list, c));
    return cols;
  }
  Rows Db(const std::string& sql) { return fintest::Query(gDb, sql); }
  // Returns one year's accounts sorted by Kode, then by Deskripsi, in the same shape as
  // kWorkingYear. The year is pasted into the SQL, and only literals from these tests are passed
  // in.
  Rows YearRows(const std::string& year) {
    return Db("select Kode, Deskripsi, Grup from rekening where Tapel='" + year + "' order by Kode, Deskripsi");
  }
  // Clicks a button on gForm5Toolbar, which names the toolbar of the window opened most recently.
  // To reach an earlier window, TbClickButton must be called on a saved handle, as
  // EachWindowWorksOnItsOwnList does.
  static void Command(int id) { ASSERT_EQ(TbClickButton(gForm5Toolbar, id), 1) << id; }
  // Answers the copy question with Yes and the prompt with `year` ("" : Batal).
  void ScriptCopy(const std::string& year, bool cancel = false) {
    ExpectMsgBox(kCopyQuestion, kCopyCaption, IDYES, kQuestion);
    OnModal([year, cancel](QWidget*) {
      // The prompt must open already filled with 2023/2024, the year before gTapel, before the
      // test overwrites it with `year`.
      EXPECT_EQ(CtlGetText(gForm21YearEdit), "2023/2024");
      CtlSetText(gForm21YearEdit, year);
      // With cancel set, Batal is pressed; otherwise Lanjut is pressed, which also happens when
      // the year is empty.
      QTest::mouseClick(WinWidget(cancel ? gForm21CancelButton : gForm21ContinueButton), Qt::LeftButton);
    });
  }
  // Copies the recorder plugin over the library name the window loads from the program directory.
  // FIN_PLUGIN_RECORD points it at record.txt, and the tests read that file to see what the export
  // handed over.
  void InstallRecorder(const std::string& as) {
    std::filesystem::copy_file(std::string(FIN_BINARY_DIR) + "/tests/plugins/libfin_plugin_recorder.so",
                               ProgramFile(as), std::filesystem::copy_options::overwrite_existing);
    setenv("FIN_PLUGIN_RECORD", WorkFile("record.txt").c_str(), 1);
  }

  QMdiArea* area_ = nullptr;
  Hwnd client_ = 0;
  std::vector<Hwnd> windows_;
};

// The 2024/2025 accounts in code order: the list as the window shows it for the working year.
const Rows kWorkingYear = {{"101", "SPP", "Msk"}, {"102", "Uang Gedung", "Msk"}, {"201", "Gaji Guru", "Klr"},
                           {"301", "Bank BRI", "Bms"}};

TEST_F(LedgerListTest, ListsTheAccountsOfTheWorkingYearInCodeOrder) {
  const Hwnd w = Open();
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(w, gForm5Window);
  EXPECT_EQ(WinKindOf(w), WIN_MDI_CHILD);
  EXPECT_EQ(WinGetClassName(w), "FORM_FINANCE_FORM5_CLASS");
  EXPECT_EQ(WinGetWindowText(w), "Data Rekening Keuangan");
  // The list window opens maximised inside the MDI area.
  EXPECT_TRUE(WinIsZoomed(w));
  EXPECT_EQ(Columns(gForm5List), (std::vector<std::string>{"KODE", "DESKRIPSI", "GRUP"}));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(LvGetColumnWidth(gForm5List, c), 100);
    EXPECT_EQ(LvGetColumnAlign(gForm5List, c), LVCFMT_LEFT);
  }
  EXPECT_EQ(fintest::ListRows(gForm5List), kWorkingYear);
  // Opening the window makes its list the target that the export commands work on.
  EXPECT_EQ(gTargetListView, gForm5List);

  // The toolbar: eight commands with their tips, a separator after the fifth.
  const std::vector<std::pair<int, std::string>> tips = {
      {gForm5AddId, "Tambah Data Rekening Baru"},
      {gForm5EditId, "Edit / Ubah Data Rekening"},
      {gForm5DeleteId, "Hapus Item Data Rekening"},
      {gForm5ExcelId, "Export Ke Excel"},
      {gForm5PageId, "Cetak Ke Broswer"},
      {gForm5ImportId, "Import Data Dari Excel"},
      {gForm5CopyId, "Salin Data Rekening dari tahun ajaran sebelumnya"},
      {gForm5RefreshId, "Refresh / membaca ulang Data Tunjangan dari database"},
  };
  // Nine buttons: the eight commands listed below plus one separator.
  EXPECT_EQ(TbGetButtonCount(gForm5Toolbar), 9);
  for (const auto& [id, tip] : tips) EXPECT_EQ(TbGetButtonTip(gForm5Toolbar, id), tip);

  // The list fills the client area under the rebar, now and after a resize.
  auto fills = [&] {
    const WinRect client = WinGetClientRect(w);
    const WinRect list = WinGetWindowRect(gForm5List);
    const int top = CtlGetHeight(gForm5Rebar);
    EXPECT_GT(top, 0);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.top, top);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.bottom, client.bottom);
  };
  fills();
  // Resizing the MDI area and letting events run proves the list is laid out again, not only
  // placed once at creation.
  area_->resize(900, 500);
  QCoreApplication::processEvents();
  fills();
}

// A year with no rows yields no header either, so the column count is zero as well.
TEST_F(LedgerListTest, AYearWithoutAccountsShowsNeitherColumnsNorRows) {
  gTapel = "2030/2031";
  Open();
  EXPECT_EQ(LvGetColumnCount(gForm5List), 0);
  EXPECT_EQ(LvGetItemCount(gForm5List), 0);
}

TEST_F(LedgerListTest, RefreshReadsTheDatabaseAgain) {
  Open();
  // The row is inserted behind the window's back, so the list keeps its four rows until Refresh;
  // after Refresh, code 100 sorts first.
  fintest::Exec(gDb, "INSERT INTO rekening VALUES ('100', 'Kas', 'Msk', '2024/2025')");
  EXPECT_EQ(LvGetItemCount(gForm5List), 4);
  Command(gForm5RefreshId);
  Rows expected = kWorkingYear;
  expected.insert(expected.begin(), {"100", "Kas", "Msk"});
  EXPECT_EQ(fintest::ListRows(gForm5List), expected);
}

// Code 101 exists in 2024/2025 and in 2023/2024. Answering No leaves both rows; answering Yes
// removes both, so the file drops from 8 rows to 6 and the list loses its first row.
TEST_F(LedgerListTest, DeleteAsksAndRemovesTheCodeFromEverySchoolYear) {
  Open();
  LvSelectItem(gForm5List, 0);   // 101
  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDNO, kQuestion);
  Command(gForm5DeleteId);
  EXPECT_EQ(fintest::ListRows(gForm5List), kWorkingYear);
  EXPECT_EQ(Db("select count(*) from rekening where Kode='101'"), Rows{{"2"}});

  ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
  Command(gForm5DeleteId);
  EXPECT_EQ(fintest::ListRows(gForm5List), Rows(kWorkingYear.begin() + 1, kWorkingYear.end()));
  EXPECT_EQ(Db("select count(*) from rekening where Kode='101'"), Rows{{"0"}});
  EXPECT_EQ(Db("select count(*) from rekening"), Rows{{"6"}});
}

// The codes are bound as parameters so their quotes are stored exactly as written. Read as SQL
// text rather than as a value, the second code would turn into a condition that holds for every
// row. A total of 8 afterwards (8 + 1 − 1) proves that only the one row went.
TEST_F(LedgerListTest, DeleteOfACodeWithApostrophesRemovesThatCodeOnly) {
  for (const char* kode : {"1'2", "x' or 'a'='a"}) {
    SCOPED_TRACE(kode);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(gDb, "INSERT INTO rekening VALUES (?, 'Aneh', 'Msk', '2024/2025')", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kode, -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    const Hwnd w = Open();
    int row = -1;
    for (int r = 0; r < LvGetItemCount(gForm5List); ++r)
      if (LvGetItemText(gForm5List, r, 0) == kode) row = r;
    ASSERT_GE(row, 0);
    LvSelectItem(gForm5List, row);
    ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
    Command(gForm5DeleteId);
    EXPECT_EQ(fintest::ListRows(gForm5List), kWorkingYear);
    EXPECT_EQ(Db("select count(*) from rekening"), Rows{{"8"}});
    // Each round closes its window, so the next Open builds a fresh list that includes the newly
    // inserted code.
    WinDestroyWindow(w);
  }
}

// A ledger list opened (its list takes the focus) and given it again as the desktop does (Tab, the window left and
// brought back), nothing clicked: delete and edit find no account to act on and the file stays as it was, also with
// an account whose code is empty in it. A row clicked afterwards is the account each command acts on.
TEST_F(LedgerListTest, CommandsActOnTheClickedAccountAndOnNoneWhenNoneWasClicked) {
  // An account with an empty code, placed in another year: a command that looked up an empty code
  // when nothing is selected would land on this row, and the unchanged file shows it does not.
  fintest::Exec(gDb,
                "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('', 'Tanpa kode', 'Msk', '2022/2023')");
  // Rowid order lets the before and after snapshots be compared row by row.
  const std::string inFile = "select Kode, Deskripsi, Grup, Tapel from rekening order by rowid";
  struct Case {
    const char* name;
    std::function<void(bool clicked)> run;   // the command, with nothing (false) or 201 (true) clicked
    std::function<Rows(Rows)> onClicked;     // what it makes of the file's accounts
  } cases[] = {   // the edit first: the delete takes 201 away
      {"Edit / Ubah Data Rekening",
       [&](bool clicked) {
         // With 201 clicked, saving succeeds; with nothing clicked, the save is refused with
         // kFormRekNoSuchCode, and the entry window opens with empty fields.
         if (clicked)
           ExpectMsgBox("Data berhasil disimpan..", "Entry Data..", IDOK, MB_OK | MB_ICONINFORMATION);
         else
           ExpectMsgBox(kFormRekNoSuchCode, "Info", IDOK, MB_OK | MB_ICONINFORMATION);
         OnModal([&](QWidget*) {
           EXPECT_EQ(CtlGetText(gFormRekKodeEdit), clicked ? "201" : "");
           EXPECT_EQ(CtlGetText(gFormRekDeskripsiEdit), clicked ? "Gaji Guru" : "");
           CtlSetText(gFormRekDeskripsiEdit, "Gaji Pegawai");
           QTest::mouseClick(WinWidget(gFormRekSaveButton), Qt::LeftButton);
           FrmClose(gFormRekWindow, 0);
         });
         Command(gForm5EditId);
       },
       [](Rows r) {
         for (auto& row : r)
           if (row[0] == "201") row[1] = "Gaji Pegawai";
         return r;
       }},
      {"Hapus Item Data Rekening",
       [&](bool) {
         ExpectMsgBox(kDeleteQuestion, "Confirm Delete", IDYES, kQuestion);
         Command(gForm5DeleteId);
       },
       [](Rows r) {
         r.erase(std::remove_if(r.begin(), r.end(), [](const auto& row) { return row[0] == "201"; }), r.end());
         return r;
       }},
  };
  // For each command, the test opens a fresh window and gives focus to the list as the desktop
  // would. It runs the command with nothing clicked and expects the file and the list unchanged,
  // then clicks 201 and expects the snapshot transformed by onClicked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd w = Open();
    fintest::FocusListAsTheDesktopDoes(gForm5List);
    // The file's rows are read through WorkFile's database path, so the check covers what was
    // written to disk.
    const Rows before = fintest::RowsInFile(WorkFile("data.db3"), inFile);
    const Rows listed = fintest::ListRows(gForm5List);
    c.run(false);
    VerifySeams();
    EXPECT_EQ(fintest::RowsInFile(WorkFile("data.db3"), inFile), before);
    EXPECT_EQ(fintest::ListRows(gForm5List), listed);
    fintest::ClickListRow(gForm5List, fintest::RowWithText(gForm5List, "201"));
    c.run(true);
    VerifySeams();
    EXPECT_EQ(fintest::RowsInFile(WorkFile("data.db3"), inFile), c.onClicked(before));
    WinDestroyWindow(w);
  }
}

// 2023/2024 holds 101, 401 and 501. Code 101 already exists in 2024/2025, so only 401 and 501 are
// added, which gives 4 + 2 = 6 rows. gRowCount reports the 3 rows read from the source year, not
// the 2 inserted.
TEST_F(LedgerListTest, CopyBringsTheAccountsOfTheEarlierYearOnce) {
  Open();
  ScriptCopy("2023/2024");
  ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
  Command(gForm5CopyId);
  const Rows copied = {{"101", "SPP", "Msk"},      {"102", "Uang Gedung", "Msk"}, {"201", "Gaji Guru", "Klr"},
                       {"301", "Bank BRI", "Bms"}, {"401", "Ekskul", "Msk"},      {"501", "Ma'arif", "Klr"}};
  EXPECT_EQ(YearRows("2024/2025"), copied);   // 101 stood already; the apostrophe copies as it is
  EXPECT_EQ(gRowCount, 3);                      // the source year's count
  EXPECT_EQ(fintest::ListRows(gForm5List), kWorkingYear);   // not reloaded until refresh
  Command(gForm5RefreshId);
  EXPECT_EQ(fintest::ListRows(gForm5List), copied);

  // Again from the same year: every code is there already.
  ScriptCopy("2023/2024");
  ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
  Command(gForm5CopyId);
  EXPECT_EQ(YearRows("2024/2025"), copied);
  EXPECT_EQ(YearRows("2023/2024"),
            (Rows{{"101", "SPP lama", "Msk"}, {"401", "Ekskul", "Msk"}, {"501", "Ma'arif", "Klr"}}));
}

// A second 401 row brings the source year to 4 rows, which is what gRowCount reports, yet the
// target still gets a single 401.
TEST_F(LedgerListTest, ACodeTheSourceYearHoldsTwiceIsCopiedOnce) {
  fintest::Exec(gDb, "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('401', 'Ekskul lagi', 'Msk', "
                     "'2023/2024')");
  Open();
  ScriptCopy("2023/2024");
  ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
  Command(gForm5CopyId);
  EXPECT_EQ(Db("select count(*) from rekening where Kode='401' and Tapel='2024/2025'"), Rows{{"1"}});
  EXPECT_EQ(gRowCount, 4);   // the source year's rows
}

TEST_F(LedgerListTest, CopyFromAYearWithoutRowsOrFromTheWorkingYearCopiesNothing) {
  Open();
  // "2023-2024" uses a different separator and matches no rows, the working year itself already
  // holds every one of its own codes, and 1999/2000 is empty. Each one still ends with the done
  // box, and the working year stays as it was.
  for (const char* year : {"2023-2024", "2024/2025", "1999/2000"}) {
    SCOPED_TRACE(year);
    ScriptCopy(year);
    ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
    Command(gForm5CopyId);
    EXPECT_EQ(YearRows("2024/2025"), kWorkingYear);
  }
}

// There are three ways to stop: answering No to the question, pressing Batal, or pressing Lanjut
// on an empty year. Each shows only the question box, changes no rows and leaves gFormMode empty.
TEST_F(LedgerListTest, CopyEndsQuietlyWhenRefusedOrCancelled) {
  Open();
  ExpectMsgBox(kCopyQuestion, kCopyCaption, IDNO, kQuestion);   // no prompt follows
  Command(gForm5CopyId);
  ScriptCopy("2023/2024", /*cancel*/ true);                       // Batal: no statement, no box
  Command(gForm5CopyId);
  ScriptCopy("");                                                  // Lanjut on an empty year: cancelled too
  Command(gForm5CopyId);
  ASSERT_EQ(msgBoxes().size(), 3u);   // the three questions and nothing else
  for (const auto& box : msgBoxes()) EXPECT_EQ(box.caption, kCopyCaption);
  EXPECT_EQ(YearRows("2024/2025"), kWorkingYear);
  EXPECT_EQ(gFormMode, "");
}

// The trigger aborts the insert of 501. Because 401 went in first and is then gone as well, the
// whole copy runs as a single unit that is rolled back when any insert fails.
TEST_F(LedgerListTest, AFailedInsertUndoesTheWholeCopy) {
  fintest::Exec(gDb,
                "CREATE TRIGGER refuse BEFORE INSERT ON rekening WHEN NEW.Kode='501' "
                "BEGIN SELECT RAISE(ABORT, 'ditolak'); END;");
  Open();
  ScriptCopy("2023/2024");
  ExpectMsgBox("SQL error: ditolak", "Info", IDOK, MB_OK);   // and no "selesai" box: nothing was copied
  Command(gForm5CopyId);
  EXPECT_EQ(YearRows("2024/2025"), kWorkingYear);   // 401 went in before 501 failed, and was taken back
  // Without the refusal the same copy goes through.
  fintest::Exec(gDb, "DROP TRIGGER refuse");
  ScriptCopy("2023/2024");
  ExpectMsgBox(kCopyDone, "Info", IDOK, MB_OK);
  Command(gForm5CopyId);
  EXPECT_EQ(YearRows("2024/2025").size(), 6u);
}

// record.txt holds what the recorder plugin wrote about the call it received: the report title,
// the school name and address, the column headers and the rows in list order.
TEST_F(LedgerListTest, ExportsHandTheListToThePlugins) {
  Open();
  InstallRecorder("libtablepage.so");
  Command(gForm5PageId);
  EXPECT_EQ(fintest::ReadFile(WorkFile("record.txt")),
            "LAPORAN ITEM DATA REKENING KEUANGAN;SD Harapan;Jl. Merdeka 5;lll\n"
            "KODE;DESKRIPSI;GRUP\n"
            "101,SPP,Msk;102,Uang Gedung,Msk;201,Gaji Guru,Klr;301,Bank BRI,Bms\n");

  // Clearing the target first lets the check below prove that the Excel command sets it again.
  gTargetListView = 0;
  InstallRecorder("libtablesheet.so");
  // With this variable set, the record starts with 4 and 3, the row and column counts of the list.
  setenv("FIN_PLUGIN_RECORD_INTS", "1", 1);
  Command(gForm5ExcelId);
  EXPECT_EQ(gTargetListView, gForm5List);
  EXPECT_EQ(fintest::ReadFile(WorkFile("record.txt")),
            "4\n3\nKODE,DESKRIPSI,GRUP;101,SPP,Msk;102,Uang Gedung,Msk;201,Gaji Guru,Klr;301,Bank BRI,Bms\n");
}

// The import window opens modal in "Rekening" mode and disables the list window while it is open.
// Closing it leaves the list unchanged.
TEST_F(LedgerListTest, ImportOpensTheImportWindowForLedgerAccounts) {
  const Hwnd w = Open();
  OnModal([w](QWidget*) {
    EXPECT_EQ(gFormMode, "Rekening");
    EXPECT_FALSE(WinIsWindowEnabled(w));   // owned by the list window
    FrmClose(gFormImportWindow, 0);
  });
  Command(gForm5ImportId);
  EXPECT_EQ(fintest::ListRows(gForm5List), kWorkingYear);
}

// gEditMode is preset to 7, so the check shows that each command sets it. Add opens with mode 0
// and an empty code; Edit opens with mode 1 and the code of row 2, which is 201. The list window
// is disabled while the entry window is open and enabled again afterwards.
TEST_F(LedgerListTest, AddAndEditOpenTheEntryWindowInTheirMode) {
  const Hwnd w = Open();
  struct Case {
    int command;
    int mode;
    const char* kode;
  } cases[] = {{gForm5AddId, 0, ""}, {gForm5EditId, 1, "201"}};
  LvSelectItem(gForm5List, 2);
  for (const Case& c : cases) {
    gEditMode = 7;
    OnModal([&](QWidget*) {
      EXPECT_EQ(gEditMode, c.mode);
      EXPECT_EQ(CtlGetText(gFormRekKodeEdit), c.kode);
      EXPECT_FALSE(WinIsWindowEnabled(w));
      FrmClose(gFormRekWindow, 0);
    });
    Command(c.command);
    EXPECT_TRUE(WinIsWindowEnabled(w));
  }
}

// The globals follow the window opened last. The first window's toolbar still edits from the first
// window's own list (301, group Bms at combo index 2), and using it points gForm5Window back at
// the first window.
TEST_F(LedgerListTest, EachWindowWorksOnItsOwnList) {
  const Hwnd first = Open();
  const Hwnd firstList = gForm5List;
  const Hwnd firstToolbar = gForm5Toolbar;
  fintest::Exec(gDb, "INSERT INTO rekening VALUES ('100', 'Kas', 'Msk', '2024/2025')");
  const Hwnd second = Open();
  EXPECT_EQ(gForm5Window, second);
  EXPECT_NE(gForm5List, firstList);
  EXPECT_EQ(LvGetItemCount(gForm5List), 5);
  EXPECT_EQ(LvGetItemCount(firstList), 4);
  // Edit in the first window loads the row marked in the first window's list.
  LvSelectItem(firstList, 3);   // 301
  LvSelectItem(gForm5List, 0);  // 100
  OnModal([](QWidget*) {
    EXPECT_EQ(CtlGetText(gFormRekKodeEdit), "301");
    EXPECT_EQ(CbGetCurSel(gFormRekGrupCombo), 2);
    FrmClose(gFormRekWindow, 0);
  });
  ASSERT_EQ(TbClickButton(firstToolbar, gForm5EditId), 1);
  EXPECT_EQ(gForm5Window, first);
  // A window that goes clears the globals that name it.
  WinDestroyWindow(first);
  EXPECT_EQ(gForm5Window, 0);
  EXPECT_EQ(gForm5List, 0);
  EXPECT_TRUE(IsWindow(second));
}

}  // namespace
