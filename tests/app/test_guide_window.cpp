// The required-data guide driven as an operator would (its counts and what they mark, the template and import
// buttons, closing) and the welcome window (a maximised MDI child with a patterned background and no Close).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/guide_window.h"
#include "students/import_window.h"
#include "app/welcome_window.h"
#include "common/globals.h"
#include "framework/controls.h"
#include "framework/fonts.h"
#include "framework/form_runtime.h"
#include "framework/window_system.h"
#include "support/fixtures.h"
#include "support/seams_fixture.h"
#include "support/operator.h"

using fintest::Click;
using fintest::ExpectControl;

namespace {

constexpr unsigned kYellow = 0x0000FFFF;   // RGB 255, 255, 0
constexpr unsigned kDarkRed = 196;         // RGB 196, 0, 0

// Each test gets a fresh database file in the fixture's work directory. The modal guide is driven
// through OnModal callbacks that the seams fixture provides.
class GuideWindowTest : public fintest::SeamsTest {
 protected:
  // The schema starts with empty tables, so each test adds only the rows it needs. gTapel fixes
  // the school year that the year-filtered counts match.
  void SetUp() override {
    gDb = fintest::CreateDatabase(WorkFile("data.db3"));
    gTapel = "2024/2025";
    gFormMode = "";
    // Twelve '1' characters grant every access position; the main window tests deny a position by
    // setting its character to '0'.
    gAkses = "111111111111";
  }
  // The guide can outlive a test that failed before closing it, so it is destroyed here rather
  // than left for the next test.
  void TearDown() override {
    if (IsWindow(gForm24Window)) WinDestroyWindow(gForm24Window);
    sqlite3_close(gDb);
    // Reset to null so nothing later uses the closed handle.
    gDb = nullptr;
  }

  // Shows the guide modally; `drive` runs inside its loop and must end it.
  std::intptr_t RunGuide(std::function<void()> drive, int parameter = 0) {
    // Registered before FORM24_Show enters its modal loop. drive is copied into the callback
    // because the callback runs from inside that loop.
    OnModal([drive](QWidget*) { drive(); });
    // Returns the code the guide closed with; every closing path tested here expects 0.
    return FORM24_Show(0, 1, parameter);
  }
  // Instructions marked as missing: dark red on yellow (the record and the label's palette).
  static bool Highlighted(Hwnd label) {
    // The stored colours and the widget palette are both checked, so a colour written only to the
    // record and never applied to the label fails. A label with no record also fails.
    const WindowData* d = FrmDataOf(label);
    return d && !d->backIsSysColor && d->backColor == kYellow && !d->foreIsSysColor && d->foreColor == kDarkRed &&
           WinWidget(label)->palette().color(QPalette::Window) == QColor(255, 255, 0);
  }
  // The unmarked state: colours on, a button-face system background and explicit dark red text. A
  // marked label fails this check because its background is not a system colour.
  static bool PlainDarkRed(Hwnd label) {
    const WindowData* d = FrmDataOf(label);
    return d && d->colorsOn && d->backIsSysColor && d->backColor == COLOR_BTNFACE && !d->foreIsSysColor &&
           d->foreColor == kDarkRed;
  }
  // Two students, two class rows of gTapel plus one of 2023/2024, one ledger account and one fee
  // of gTapel, so every count is non-zero. The earlier-year class row shows the class count
  // filters by year: 2, not 3.
  void FillAll() {
    fintest::Exec(gDb,
                  "INSERT INTO siswa (Id, Nama) VALUES ('1', 'Ani'), ('2', 'Budi');"
                  "INSERT INTO siswakelas (Kode, IdSiswa, Kelas, Tapel) VALUES ('k1', '1', 'VII-A', '2024/2025'),"
                  " ('k2', '2', 'VII-A', '2024/2025'), ('k3', '1', 'VI-A', '2023/2024');"
                  "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('4.1', 'SPP', 'Msk', '2024/2025');"
                  "INSERT INTO account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) VALUES"
                  " ('A1', 'SPP', 'VII-A', 150000, 'Perbulan', '2024/2025');");
  }
};

// ------------------------------------------------------------------------------------------------------------------
TEST_F(GuideWindowTest, ControlsAsDesigned) {
  FillAll();   // nothing missing: every control as created, the count labels showing their counts
  // Expected creation data per control. window points at the global handle, and an empty font spec
  // skips the font check.
  struct Ctl {
    Hwnd* window;
    int id;
    const char* cls;
    std::string text;
    int x, y, w, h;
    const char* font;
  };
  // Specs go through FontCreateFromSpec and are compared by family, point size and bold only. The
  // titles and count labels share one spec, the buttons another.
  const char* label = "Arial Unicode MS,10,1";
  const char* button = "Arial Unicode MS,9,0";
  const std::vector<Ctl> table = {
      {&gForm24Picture, 1000, "Static", "", 40, 24, 74, 79, ""},
      {&gForm24IntroLabel, 1001, "Static",
       "Ada beberapa item data yang wajib terisi dalam aplikasi ini, dan mungkin anda baru memulai / pertama kali "
       "membuka aplikasi dan database masih dalam keadaan kosong",
       128, 28, 719, 63, "Arial Unicode MS,12,1"},
      {&gForm24SiswaTitle, 1002, "Static", "1. Data Siswa", 128, 112, 121, 24, label},
      {&gForm24SiswaCountLabel, 1003, "Static", "Keterangan:2 Data", 144, 132, 185, 20, label},
      {&gForm24KelasCountLabel, 1004, "Static", "Siswa Kelas:2 Data", 540, 132, 185, 20, label},
      {&gForm24SiswaInfoLabel, 1005, "Static",
       "Cara pengisian: Klik tombol Format Data Siswa; setelah itu isi file excel tersebut sesuai dengan format dan "
       "data siswa yang ada di sekolah anda; Select dan Copy Data tersebut dan dilanjut dengan klik tombol IMPORT "
       "DATA SISWA, setelah terbuka klik Paste hingga data muncul di list, kemudian pilih kelas, isi jurusan, simpan "
       "database.",
       144, 152, 705, 75, label},
      {&gForm24FormatSiswaButton, 1006, "Button", "FORMAT DATA SISWA", 144, 228, 183, 25, button},
      {&gForm24ImportSiswaButton, 1007, "Button", "IMPORT DATA SISWA", 332, 228, 183, 25, button},
      {&gForm24KenaikanButton, 1008, "Button", "KENAIKAN KELAS", 540, 228, 183, 25, button},
      {&gForm24RekeningTitle, 1009, "Static", "2. Data Rekening Keuangan", 128, 264, 193, 24, label},
      {&gForm24RekeningCountLabel, 1010, "Static", "Keterangan:1 Data", 144, 284, 185, 20, label},
      {&gForm24RekeningInfoLabel, 1011, "Static",
       "Cara pengisian: Klik tombol Format Data Rekening; setelah itu isi file excel tersebut sesuai dengan format "
       "dan data rekening yang ada di sekolah anda; Select dan Copy Data tersebut dan dilanjut dengan klik tombol "
       "IMPORT DATA REKENING, setelah terbuka klik Paste hingga data muncul di list, terakhir klik tombol simpan "
       "database.",
       144, 304, 705, 75, label},
      {&gForm24FormatRekeningButton, 1012, "Button", "FORMAT DATA REKENING", 144, 380, 183, 25, button},
      {&gForm24ImportRekeningButton, 1013, "Button", "IMPORT DATA REKENING", 328, 380, 183, 25, button},
      {&gForm24AkunTitle, 1014, "Static", "3. Data Akun Pembayaran", 128, 413, 192, 24, label},
      {&gForm24AkunCountLabel, 1015, "Static", "Keterangan:1 Data", 144, 432, 185, 20, label},
      {&gForm24AkunInfoLabel, 1016, "Static",
       "Cara pengisian: Klik tombol Data Akun; setelah itu Pilih Kelas Siswa, dilanjutkan dengan klik tombol Add "
       "Data untuk menambahkan data Akun Pembayaran.",
       144, 452, 705, 45, label},
      {&gForm24AkunButton, 1017, "Button", "DATA AKUN PEMBAYARAN", 144, 500, 183, 25, button},
      {&gForm24SelesaiButton, 1018, "Button", "SELESAI", 668, 540, 183, 25, button},
  };
  // Everything is read while the modal guide is up, because the handles exist only between its
  // creation and its closing.
  RunGuide([&] {
    const Hwnd form = gForm24Window;
    ASSERT_TRUE(IsWindow(form));
    EXPECT_EQ(WinGetWindowText(form), "Data yang wajib terisi");
    EXPECT_EQ(WinGetClassName(form), "FORM_FINANCE_FORM24_CLASS");
    for (const Ctl& c : table) {
      SCOPED_TRACE(c.id);
      // The handle is read through the pointer at this point because the table was built before
      // the guide existed. Copying the values at that time would have given 0 for every control.
      const Hwnd h = *c.window;
      ASSERT_TRUE(IsWindow(h));
      ExpectControl(h, c.id, c.cls, c.text, c.x, c.y, c.w, c.h);
      if (*c.font) {
        // The expected font is parsed the same way the form parses it, so a spec change must be
        // matched in both places.
        const QFont expected = FontFromHandle(FontCreateFromSpec(c.font));
        EXPECT_EQ(WinWidget(h)->font().family(), expected.family());
        EXPECT_EQ(WinWidget(h)->font().pointSize(), expected.pointSize());
        EXPECT_EQ(WinWidget(h)->font().bold(), expected.bold());
      }
      // None of the controls carries a tooltip.
      EXPECT_EQ(CtlGetToolTip(h), "");
    }
    // Colours: blue intro and counts, window text titles, dark red instructions, buttons with none.
    for (Hwnd h : {gForm24IntroLabel, gForm24SiswaCountLabel, gForm24KelasCountLabel, gForm24RekeningCountLabel,
                   gForm24AkunCountLabel}) {
      const WindowData* d = FrmDataOf(h);
      // WinRgb(0, 0, 255) is the blue. These labels keep it whether their count is zero or not.
      EXPECT_TRUE(d->colorsOn && !d->foreIsSysColor && d->foreColor == WinRgb(0, 0, 255) && d->backIsSysColor &&
                  d->backColor == COLOR_BTNFACE);
    }
    for (Hwnd h : {gForm24SiswaTitle, gForm24RekeningTitle, gForm24AkunTitle}) {
      const WindowData* d = FrmDataOf(h);
      EXPECT_TRUE(d->colorsOn && d->foreIsSysColor && d->foreColor == COLOR_WINDOWTEXT && d->backIsSysColor &&
                  d->backColor == COLOR_BTNFACE);
    }
    // FillAll leaves nothing missing, so all three instruction labels are in the unmarked state.
    for (Hwnd h : {gForm24SiswaInfoLabel, gForm24RekeningInfoLabel, gForm24AkunInfoLabel})
      EXPECT_TRUE(PlainDarkRed(h));
    // The picture control is a QLabel whose pixmap has been loaded.
    EXPECT_FALSE(qobject_cast<QLabel*>(WinWidget(gForm24Picture))->pixmap().isNull());
    // Disabled because class rows of gTapel exist (see ClassRowsDecideThePromotionButton).
    EXPECT_FALSE(WinIsWindowEnabled(gForm24KenaikanButton));
    // Initial focus is on the rekening template button, not on the first button of the table.
    EXPECT_EQ(WinWidget(form)->focusWidget(), WinWidget(gForm24FormatRekeningButton));
    // Ends the modal loop, as every drive callback must.
    Click(gForm24SelesaiButton);
  });
}

// With an empty schema all four counts are zero, each instruction label is marked, and the
// promotion button is enabled.
TEST_F(GuideWindowTest, EmptyDatabaseMarksEverythingMissing) {
  std::intptr_t r = RunGuide(
      [&] {
        EXPECT_EQ(CtlGetText(gForm24SiswaCountLabel), "Keterangan:0 Data");
        EXPECT_EQ(CtlGetText(gForm24KelasCountLabel), "Siswa Kelas:0 Data");
        EXPECT_EQ(CtlGetText(gForm24RekeningCountLabel), "Keterangan:0 Data");
        EXPECT_EQ(CtlGetText(gForm24AkunCountLabel), "Keterangan:0 Data");
        EXPECT_TRUE(Highlighted(gForm24SiswaInfoLabel));
        EXPECT_TRUE(Highlighted(gForm24RekeningInfoLabel));
        EXPECT_TRUE(Highlighted(gForm24AkunInfoLabel));
        EXPECT_TRUE(WinIsWindowEnabled(gForm24KenaikanButton));
        Click(gForm24SelesaiButton);
        // The window is already gone when the click returns, before FORM24_Show itself has
        // returned.
        EXPECT_FALSE(IsWindow(gForm24Window));
      },
      7);
  EXPECT_EQ(r, 0);   // SELESAI closes with 0 whatever the Show parameter was
  // The global handle is cleared on close, so TearDown and later IsWindow checks see 0.
  EXPECT_EQ(gForm24Window, 0);
}

// Promotion is enabled only in the case where no class row of gTapel exists. The class count is
// filtered by year; the student count is not.
TEST_F(GuideWindowTest, ClassRowsDecideThePromotionButton) {
  struct Case {
    const char* name;
    const char* rows;
    bool kenaikanEnabled;
    bool siswaMissing;
  } cases[] = {
      {"class rows for the working year", "INSERT INTO siswa (Id) VALUES ('1');"
       "INSERT INTO siswakelas (IdSiswa, Kelas, Tapel) VALUES ('1', 'VII-A', '2024/2025');", false, false},
      {"students of an earlier year only", "INSERT INTO siswa (Id) VALUES ('1');"
       "INSERT INTO siswakelas (IdSiswa, Kelas, Tapel) VALUES ('1', 'VI-A', '2023/2024');", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so the rows of the previous case do not add to the counts.
    fintest::Exec(gDb, "DELETE FROM siswa; DELETE FROM siswakelas;");
    fintest::Exec(gDb, c.rows);
    RunGuide([&] {
      EXPECT_EQ(WinIsWindowEnabled(gForm24KenaikanButton), c.kenaikanEnabled);
      // Case one has one class row of 2024/2025, giving 1. Case two has only a 2023/2024 row,
      // giving 0 and an enabled button.
      EXPECT_EQ(CtlGetText(gForm24KelasCountLabel), c.kenaikanEnabled ? "Siswa Kelas:0 Data" : "Siswa Kelas:1 Data");
      // In both cases one student exists, so the siswa instructions stay unmarked even with no
      // class row of the year.
      EXPECT_EQ(Highlighted(gForm24SiswaInfoLabel), c.siswaMissing);
      EXPECT_EQ(CtlGetText(gForm24SiswaCountLabel), "Keterangan:1 Data");
      Click(gForm24SelesaiButton);
    });
  }
}

// Each count label shows its count as it is, whether the data is there or missing; only what is missing is marked.
TEST_F(GuideWindowTest, EachLabelShowsItsCount) {
  // Each case holds the rows to insert, the expected text of the four count labels, and whether
  // each instruction label is marked.
  struct Case {
    const char* name;
    const char* rows;
    const char* siswa;
    const char* kelas;
    const char* rekening;
    const char* akun;
    bool siswaMissing, rekeningMissing, akunMissing;
  } cases[] = {
      {"nothing missing",
       "INSERT INTO siswa (Id, Nama) VALUES ('1', 'Ani'), ('2', 'Budi');"
       "INSERT INTO siswakelas (Kode, IdSiswa, Kelas, Tapel) VALUES ('k1', '1', 'VII-A', '2024/2025'),"
       " ('k2', '2', 'VII-A', '2024/2025'), ('k3', '1', 'VI-A', '2023/2024');"
       "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('4.1', 'SPP', 'Msk', '2024/2025');"
       "INSERT INTO account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) VALUES"
       " ('A1', 'SPP', 'VII-A', 150000, 'Perbulan', '2024/2025');",
       "Keterangan:2 Data", "Siswa Kelas:2 Data", "Keterangan:1 Data", "Keterangan:1 Data", false, false, false},
      {"five students, no ledger account and no fee of the year",
       "INSERT INTO siswa (Id, Nama) VALUES ('1', 'Ani'), ('2', 'Budi'), ('3', 'Cici'), ('4', 'Dedi'), ('5', 'Eka');"
       "INSERT INTO siswakelas (Kode, IdSiswa, Kelas, Tapel) VALUES ('k1', '1', 'VII-A', '2024/2025'),"
       " ('k2', '2', 'VII-A', '2024/2025'), ('k3', '3', 'VII-B', '2024/2025');"
       "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('4.1', 'SPP', 'Msk', '2023/2024'),"
       " ('4.2', 'Buku', 'Msk', '2023/2024');",
       "Keterangan:5 Data", "Siswa Kelas:3 Data", "Keterangan:0 Data", "Keterangan:0 Data", false, true, true},
      {"ledger accounts and fees, no student",
       "INSERT INTO rekening (Kode, Deskripsi, Grup, Tapel) VALUES ('4.1', 'SPP', 'Msk', '2024/2025'),"
       " ('4.2', 'Buku', 'Msk', '2024/2025'), ('4.3', 'Seragam', 'Msk', '2024/2025');"
       "INSERT INTO account (Id, Pembayaran, Kelas, Jumlah, Type, Tapel) VALUES"
       " ('A1', 'SPP', 'VII-A', 150000, 'Perbulan', '2024/2025'), ('A2', 'Buku', 'VII-A', 50000, 'Pertahun',"
       " '2024/2025');",
       "Keterangan:0 Data", "Siswa Kelas:0 Data", "Keterangan:3 Data", "Keterangan:2 Data", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four tables are cleared so each case counts only its own rows.
    fintest::Exec(gDb, "DELETE FROM siswa; DELETE FROM siswakelas; DELETE FROM rekening; DELETE FROM account;");
    // In the second case the rekening rows are of 2023/2024 only, so the year-filtered rekening
    // count is 0 and marked. No account rows makes akun 0 and marked as well.
    fintest::Exec(gDb, c.rows);
    RunGuide([&] {
      EXPECT_EQ(CtlGetText(gForm24SiswaCountLabel), c.siswa);
      EXPECT_EQ(CtlGetText(gForm24KelasCountLabel), c.kelas);
      EXPECT_EQ(CtlGetText(gForm24RekeningCountLabel), c.rekening);
      EXPECT_EQ(CtlGetText(gForm24AkunCountLabel), c.akun);
      EXPECT_EQ(Highlighted(gForm24SiswaInfoLabel), c.siswaMissing);
      EXPECT_EQ(Highlighted(gForm24RekeningInfoLabel), c.rekeningMissing);
      EXPECT_EQ(Highlighted(gForm24AkunInfoLabel), c.akunMissing);
      // Highlighted and PlainDarkRed are checked as opposites, so each label is in exactly one of
      // the two states.
      EXPECT_EQ(PlainDarkRed(gForm24SiswaInfoLabel), !c.siswaMissing);
      EXPECT_EQ(PlainDarkRed(gForm24RekeningInfoLabel), !c.rekeningMissing);
      EXPECT_EQ(PlainDarkRed(gForm24AkunInfoLabel), !c.akunMissing);
      Click(gForm24SelesaiButton);
    });
  }
}

// A count whose statement fails shows 0 and marks its label after the SQL error box, while the
// other counts are unaffected.
TEST_F(GuideWindowTest, FailingCountCountsAsMissing) {
  FillAll();   // the class-row count before it gives 2
  fintest::Exec(gDb, "DROP TABLE rekening");
  // Expected before RunGuide because the drive callback queries nothing, so the box can only come
  // from opening the guide.
  ExpectMsgBox("SQL error: no such table: rekening", "Info", IDOK, MB_OK);
  RunGuide([&] {
    EXPECT_EQ(CtlGetText(gForm24RekeningCountLabel), "Keterangan:0 Data");
    EXPECT_TRUE(Highlighted(gForm24RekeningInfoLabel));
    // The others were counted and found.
    EXPECT_FALSE(Highlighted(gForm24SiswaInfoLabel));
    EXPECT_FALSE(Highlighted(gForm24AkunInfoLabel));
    // The class-row count still finds 2 rows of gTapel, so promotion stays disabled.
    EXPECT_FALSE(WinIsWindowEnabled(gForm24KenaikanButton));
    Click(gForm24SelesaiButton);
  });
}

// Calls the counting functions directly, with no window.
TEST_F(GuideWindowTest, CountsThemselves) {
  FillAll();
  const Form24Counts c = FORM24_TakeCounts();
  EXPECT_EQ(c.siswa.count, 2);
  EXPECT_EQ(c.siswaKelas.count, 2);   // of gTapel only
  EXPECT_EQ(c.rekening.count, 1);
  EXPECT_EQ(c.account.count, 1);
  EXPECT_FALSE(c.siswa.missing() || c.siswaKelas.missing() || c.rekening.missing() || c.account.missing());

  // A school year holding an apostrophe cannot widen the count.
  gTapel = "x' or ''='";
  // Pasted into tapel='...', this value would read tapel='x' or ''='', which is true for every
  // row. All three year-filtered counts stay 0, so the value did not widen the condition.
  const Form24Counts q = FORM24_TakeCounts();
  EXPECT_EQ(q.siswaKelas.count, 0);
  EXPECT_EQ(q.rekening.count, 0);
  EXPECT_EQ(q.account.count, 0);

  // A failed statement never reads what the one before left.
  fintest::Exec(gDb, "DROP TABLE account");
  ExpectMsgBox("SQL error: no such table: account", "Info", IDOK, MB_OK);
  // The earlier statement succeeds with 2. The failing count below still reads 0, so nothing
  // carries over from that statement.
  EXPECT_EQ(FORM24_Count("Select Count(*) From siswa").count, 2);
  // The account table held one row before the drop, yet the result has failed set, count 0, and
  // missing() true.
  const Form24Count failed = FORM24_Count("Select Count(*) From account WHERE tapel='2024/2025'");
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.count, 0);
  EXPECT_TRUE(failed.missing());

  // Zero is written as a number, not left blank: the prefix, the count, then " Data".
  EXPECT_EQ(FORM24_CountText("Keterangan:", 0), "Keterangan:0 Data");
  EXPECT_EQ(FORM24_CountText("Siswa Kelas:", 0), "Siswa Kelas:0 Data");
}

// Template buttons pass the template path to the desktop opener, which the seams fixture records
// in click order. The guide stays open.
TEST_F(GuideWindowTest, TemplateButtonsOpenTheSpreadsheets) {
  RunGuide([&] {
    Click(gForm24FormatSiswaButton);
    Click(gForm24FormatRekeningButton);
    EXPECT_TRUE(IsWindow(gForm24Window));   // the guide stays
    Click(gForm24SelesaiButton);
  });
  // Both paths sit in the "CopyPaste dari Excel" folder under the program folder. The last check
  // ties FORM24_TemplatePath to that same place.
  EXPECT_EQ(opened(), (std::vector<std::string>{ProgramFile("CopyPaste dari Excel/Data Siswa.xlsx"),
                                                ProgramFile("CopyPaste dari Excel/Data Rekening.xlsx")}));
  EXPECT_EQ(FORM24_TemplatePath("Data Siswa.xlsx"), ProgramFile("CopyPaste dari Excel/Data Siswa.xlsx"));
}

TEST_F(GuideWindowTest, TemplatesNoProgramCanOpenAreToldOf) {
  scripted().SetOpenResult(false);   // the desktop has no program for them
  const struct {
    Hwnd* button;
    const char* file;
  } cases[] = {{&gForm24FormatSiswaButton, "Data Siswa.xlsx"}, {&gForm24FormatRekeningButton, "Data Rekening.xlsx"}};
  RunGuide([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.file);
      const std::string path = ProgramFile(std::string("CopyPaste dari Excel/") + c.file);
      // The message names the full path and ends with two dots. Each box is expected just before
      // its own click.
      ExpectMsgBox("Tidak ada program yang dapat dijalankan untuk membuka " + path + "..", "Info", IDOK, MB_OK);
      const std::size_t before = msgBoxes().size();
      Click(*c.button);
      // Confirms the expected box was shown before the next case expects its own.
      VerifySeams();
      EXPECT_EQ(msgBoxes().size(), before + 1);
      // Guarded by the size check so back() is never called on an empty list. The box must be
      // owned by the guide's widget.
      if (msgBoxes().size() > before) EXPECT_EQ(msgBoxes().back().owner.data(), WinWidget(gForm24Window));
      EXPECT_TRUE(IsWindow(gForm24Window));
    }
    Click(gForm24SelesaiButton);
  });
  // Both open attempts are recorded even though neither succeeded.
  EXPECT_EQ(opened().size(), 2u);
}

// Each import button sets gFormMode and then opens the import window modally. closeImport records
// the mode seen while that window is up, then closes it.
TEST_F(GuideWindowTest, ImportButtonsSetTheModeAndKeepTheGuide) {
  std::vector<std::string> modes;
  auto closeImport = [&modes](QWidget*) {
    // Records a marker instead of a mode when the import window is absent, so the final comparison
    // shows the miss.
    modes.push_back(IsWindow(gFormImportWindow) ? gFormMode : "no import window");
    FrmClose(gFormImportWindow, 0);
  };
  RunGuide([&] {
    // Registered anew before each click so the second import window is also closed.
    OnModal(closeImport);
    Click(gForm24ImportSiswaButton);
    EXPECT_EQ(gFormMode, "Siswa");
    EXPECT_TRUE(IsWindow(gForm24Window));
    OnModal(closeImport);
    Click(gForm24ImportRekeningButton);
    EXPECT_EQ(gFormMode, "Rekening");
    EXPECT_TRUE(IsWindow(gForm24Window));
    Click(gForm24SelesaiButton);
  });
  EXPECT_EQ(modes, (std::vector<std::string>{"Siswa", "Rekening"}));
  // The import buttons open nothing on the desktop.
  EXPECT_TRUE(opened().empty());
}

// Every way of leaving the guide closes it with 0 and clears the global handle. Show is called
// with parameter 5 so the return code cannot be that parameter.
TEST_F(GuideWindowTest, ButtonsThatCloseTheGuide) {
  const std::vector<std::pair<const char*, std::function<void()>>> closers = {
      {"DATA AKUN PEMBAYARAN", [] { Click(gForm24AkunButton); }},
      // Enabled: the database is empty. Last year has nobody to promote, so the import opens instead.
      {"KENAIKAN KELAS",
       [this] {
         // The import window that opens is modal and is closed at once so the guide's own closing
         // can be checked.
         OnModal([](QWidget*) { FrmClose(gFormImportWindow, 0); });
         Click(gForm24KenaikanButton);
       }},
      {"close box", [] { WinWidget(gForm24Window)->close(); }},
      {"system menu Close", [] { WinSendMessage(gForm24Window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"SELESAI", [] { Click(gForm24SelesaiButton); }},
  };
  for (const auto& [name, close] : closers) {
    SCOPED_TRACE(name);
    bool closed = false;
    std::intptr_t r = RunGuide(
        [&] {
          close();
          closed = !IsWindow(gForm24Window);
          // If the closer left the guide open, it is closed with 99. The loop still ends and r
          // reads 99, so the test fails rather than hangs.
          if (!closed) FrmClose(gForm24Window, 99);
        },
        5);
    EXPECT_TRUE(closed);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(gForm24Window, 0);
  }
}

TEST_F(GuideWindowTest, EscapeDoesNotCloseTheGuide) {
  RunGuide([&] {
    // Escape on a focused button leaves the guide open; only the closers above end it.
    QTest::keyClick(WinWidget(gForm24FormatRekeningButton), Qt::Key_Escape);
    EXPECT_TRUE(IsWindow(gForm24Window));
    Click(gForm24SelesaiButton);
  });
}

// ------------------------------------------------------------------------------------------------------------------
class WelcomeWindowTest : public fintest::SeamsTest {
 protected:
  // Welcome tests need an MDI client: a QMdiArea turned into a handle, watched by the window
  // system, and shown so the child can be maximised.
  void SetUp() override {
    area_ = new QMdiArea;
    area_->resize(1200, 700);
    client_ = WinHandle(area_);
    WinWatchWindow(client_);
    area_->show();
  }
  void TearDown() override {
    // Close is refused by the welcome window, so it is destroyed directly before the area holding
    // it is deleted.
    if (IsWindow(gForm1Window)) WinDestroyWindow(gForm1Window);
    delete area_;
  }
  QMdiArea* area_ = nullptr;
  Hwnd client_ = 0;
};

TEST_F(WelcomeWindowTest, MaximisedPatternedMdiChild) {
  const std::intptr_t w = FORM1_Show(client_, 1, 0);   // modeless although asked modal: returns at once
  ASSERT_NE(w, 0);
  EXPECT_EQ(w, gForm1Window);
  EXPECT_EQ(WinKindOf(w), WIN_MDI_CHILD);
  EXPECT_EQ(WinGetClassName(w), "FORM_FINANCE_FORM1_CLASS");
  EXPECT_EQ(WinGetWindowText(w), "Welcome");
  // The child carries control id 100.
  EXPECT_EQ(WinGetDlgCtrlID(w), 100);
  EXPECT_TRUE(WinIsZoomed(w));
  EXPECT_TRUE(WinChildWindows(w).empty());   // no controls
  // The background is a textured brush in the client widget's palette, not a plain colour.
  const QBrush bg = WinClientWidget(w)->palette().brush(QPalette::Window);
  EXPECT_FALSE(bg.texture().isNull());       // the batik pattern
}

TEST_F(WelcomeWindowTest, OffersNoCloseCommand) {
  const Hwnd w = FORM1_Show(client_, 1, 0);
  ASSERT_TRUE(IsWindow(w));
  auto* sub = qobject_cast<QMdiSubWindow*>(WinWidget(w));
  ASSERT_NE(sub, nullptr);
  // No title-bar close hint is offered, and no system-menu entry reads Close once its mnemonic
  // ampersand is removed.
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
  for (QAction* a : sub->systemMenu()->actions()) EXPECT_NE(a->text().remove(QLatin1Char('&')).toStdString(), "Close");
  WinSendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);   // the window menu's Close, Ctrl+F4
  // The close command is ignored: the window and its global handle both stay.
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(gForm1Window, w);
  // Other children open over it; it goes with its frame.
  WinDestroyWindow(w);
  // Destroying the window clears gForm1Window.
  EXPECT_EQ(gForm1Window, 0);
}

}  // namespace
