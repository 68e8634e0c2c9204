// The revision window FORMREVISI driven as an operator would, opened from the payment window's id (gEditMode 0) and
// from the payment list's marked row (gEditMode 1): the rows listed, the click into the amount, the revision of one
// row (Masuk and jenjang 'rev') and its failures.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/globals.h"
#include "framework/controls.h"
#include "framework/form_runtime.h"
#include "framework/window_system.h"
#include "payments/payment_globals.h"
#include "payments/payment_list_window.h"
#include "payments/payment_revision_window.h"
#include "support/list_focus.h"
#include "support/fixtures.h"
#include "support/operator.h"
#include "support/other_program.h"
#include "support/read_denied.h"
#include "support/seams_fixture.h"

using fintest::Type;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::string kR1 = "2024202520250305101500";
const std::string kR2 = "2024202520250320111111";
const std::string kOld = "2023202420231002080000";

class RevisionTest : public fintest::SeamsTest {
 protected:
  RevisionTest() {
    gDb = fintest::CreateDatabase(WorkFile("keuangan.db3"));
    gTapel = "2024/2025";
    gReportMonth = 3;
    area_ = new QMdiArea;
    area_->resize(1200, 800);
    gMdiClient = WinHandle(area_);
    WinWatchWindow(gMdiClient);
    area_->show();
    // The payment window's id edit, standing in for that window.
    holder_ = new QWidget;
    gFormBayarIdEdit = WinCreateControl(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, WinHandle(holder_), 1009);
    fintest::Exec(
        gDb,
        "INSERT INTO siswa (Id, Nama) VALUES ('S1','Ani'),('S2','Budi');"
        "INSERT INTO siswakelas (IdSiswa, Kelas, Tapel) VALUES ('S1','TK A','2024/2025'),('S2','TK A','2024/2025');"
        "INSERT INTO transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) VALUES"
        " ('" + kR1 + "1','2025-03-05','SPP Juli','BR-1','S1',150000,0,'ani','p','-','411'),"
        " ('" + kR1 + "2','2025-03-05','Uang Buku','BR-2','S1',100000,0,'ani','p','-','412'),"
        " ('" + kR1 + "3','2025-03-05','Potongan Pembayaran','Disc','S1',-5000,0,'ani','p','-','disc-pembayaran'),"
        " ('" + kR1 + "5','2025-03-05','02-Penarikan utk pembayaran','Tabungan','S1',0,20000,'ani','t','-',NULL),"
        " ('" + kR2 + "1','2025-03-20','SPP Agustus','BR-1','S1',150000,0,'budi','p','-','411'),"
        " ('" + kOld + "1','2023-10-02','SPP Lama','BR-1','S1',90000,0,'ani','p','-','411'),"
        " ('2024202520250401000000" "1','2025-04-01','SPP Sept','BR-1','S1',150000,0,'ani','p','-','411'),"
        " ('2024202520250305111111" "1','2025-03-05','SPP Juli','BR-1','S2',150000,0,'ani','p','-','411');"
        // What the fees bill Ani: a revision never pays a fee above its bill.
        "INSERT INTO detail_account (id_account, id_siswa, jml_pembayaran) VALUES ('BR-1','S1',1800000),"
        " ('BR-2','S1',300000);");
  }
  ~RevisionTest() override {
    if (IsWindow(gFormRevisiWindow)) WinDestroyWindow(gFormRevisiWindow);
    if (IsWindow(gForm13Window)) WinDestroyWindow(gForm13Window);
    gFormBayarIdEdit = 0;
    delete holder_;
    delete area_;
    gMdiClient = 0;
    gEditMode = 0;
    sqlite3_close(gDb);
    gDb = nullptr;
  }

  // Runs the window modally over `parent`; `drive` works it and closes it.
  void Run(Hwnd parent, std::function<void()> drive) {
    bool ran = false;
    OnModal([&](QWidget*) {
      ran = true;
      drive();
      if (IsWindow(gFormRevisiWindow)) FrmClose(gFormRevisiWindow, 0);
    });
    EXPECT_EQ(FORMREVISI_Show(parent, 1, 0), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(gFormRevisiWindow, 0);
  }
  void FromPaymentWindow(const std::string& id, std::function<void()> drive) {
    CtlSetText(gFormBayarIdEdit, id);
    gEditMode = 0;
    Run(WinHandle(holder_), std::move(drive));
  }
  // Through the payment list's revise command, with the list row of `id` marked (none when empty).
  void FromPaymentList(const std::string& id, std::function<void()> drive) {
    FORM13_Show(gMdiClient, 1, 0);
    for (int r = 0; r < LvGetItemCount(gForm13List); ++r)
      if (LvGetItemText(gForm13List, r, 0) == id) LvSelectItem(gForm13List, r);
    bool ran = false;
    OnModal([&](QWidget*) {
      ran = true;
      drive();
      if (IsWindow(gFormRevisiWindow)) FrmClose(gFormRevisiWindow, 0);
    });
    ASSERT_EQ(TbClickButton(gForm13Toolbar, gForm13EditId), 1);
    EXPECT_TRUE(ran);
  }
  static std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (int r = 0; r < LvGetItemCount(gFormRevisiList); ++r) ids.push_back(LvGetItemText(gFormRevisiList, r, 0));
    return ids;
  }
  static void ClickRow(int row) {
    auto* v = dynamic_cast<QTableView*>(WinWidget(gFormRevisiList));
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 3)).center());
  }
  static void Update() {
    auto* b = qobject_cast<QAbstractButton*>(WinWidget(gFormRevisiUpdateButton));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void ExpectSaved() {
    ExpectMsgBox("Revisi transaksi berhasil disimpan..", "Revisi..", IDOK, MB_OK | MB_ICONINFORMATION);
  }
  Rows Row(const std::string& id) {
    return fintest::Query(gDb, "select masuk, jenjang, tgl, uraian, acctid, siswaid, petugas, Ref from transaksi "
                               "where id='" + id + "'");
  }

  QMdiArea* area_ = nullptr;
  QWidget* holder_ = nullptr;
};

TEST_F(RevisionTest, FromThePaymentWindowListsEveryPaymentRowOfTheStudentNewestFirst) {
  FromPaymentWindow("S1", [&] {
    const Hwnd w = gFormRevisiWindow;
    EXPECT_EQ(WinGetClassName(w), "FORM_FINANCE_FORMREVISI_CLASS");
    EXPECT_EQ(WinGetWindowText(w), "Form4");
    EXPECT_EQ(WinGetStyle(w) & WS_CAPTION, 0u);
    EXPECT_FALSE(WinIsWindowEnabled(WinHandle(holder_)));   // its owner waits
    EXPECT_EQ(WinWidget(w)->focusWidget(), WinWidget(gFormRevisiCloseButton));
    std::vector<std::string> captions;
    for (int c = 0; c < LvGetColumnCount(gFormRevisiList); ++c) captions.push_back(LvGetColumnText(gFormRevisiList, c));
    EXPECT_EQ(captions, (std::vector<std::string>{"Id", "Tgl", "AcctID", "Uraian", "Masuk", "Petugas"}));
    EXPECT_EQ(LvGetColumnAlign(gFormRevisiList, 3), LVCFMT_LEFT);
    EXPECT_EQ(LvGetColumnAlign(gFormRevisiList, 4), LVCFMT_RIGHT);
    // Every school year, the discount row too, not the savings row; descending text order of the ids.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"2024202520250401000000" "1", kR2 + "1", kR1 + "3", kR1 + "2",
                                               kR1 + "1", kOld + "1"}));
    EXPECT_EQ(LvGetItemText(gFormRevisiList, 2, 2), "Disc");
    EXPECT_EQ(LvGetItemText(gFormRevisiList, 2, 4), "-5000");
    EXPECT_EQ(LvGetSelectionMark(gFormRevisiList), -1);
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "");
    EXPECT_EQ(CtlGetText(gFormRevisiTitle), "Revisi Pembayaran");
    EXPECT_EQ(CtlGetText(gFormRevisiHint), "Form ini digunakan untuk me-revisi transaksi pembayaran siswa");
    EXPECT_EQ(CtlGetText(gFormRevisiAmountLabel), "Jumlah Revisi");
  });
  EXPECT_TRUE(WinIsWindowEnabled(WinHandle(holder_)));
}

TEST_F(RevisionTest, UpdateRevisesTheClickedRowOnly) {
  FromPaymentWindow("S1", [&] {
    ClickRow(3);   // kR1 + "2", Uang Buku
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "100000");
    Type(gFormRevisiAmountEdit, "12x5000");   // the keyboard enters digits only
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "125000");
    ExpectSaved();
    Update();
    VerifySeams();
    EXPECT_EQ(LvGetItemText(gFormRevisiList, 3, 4), "125000");
    // Several rows one after the other; a row revised twice stays 'rev'.
    ClickRow(4);
    Type(gFormRevisiAmountEdit, "140000");
    ExpectSaved();
    Update();
    ClickRow(3);
    Type(gFormRevisiAmountEdit, "120000");
    ExpectSaved();
    Update();
  });
  EXPECT_EQ(Row(kR1 + "2"), (Rows{{"120000", "rev", "2025-03-05", "Uang Buku", "BR-2", "S1", "ani", "412"}}));
  EXPECT_EQ(Row(kR1 + "1"), (Rows{{"140000", "rev", "2025-03-05", "SPP Juli", "BR-1", "S1", "ani", "411"}}));
  // The receipt's other rows stay as they were.
  EXPECT_EQ(Row(kR1 + "3")[0][0], "-5000");
  EXPECT_EQ(Row(kR1 + "3")[0][1], "-");
  EXPECT_EQ(fintest::Query(gDb, "select typeof(masuk) from transaksi where id='" + kR1 + "2'")[0][0], "integer");
}

// A fee's id holds its class, whose name is typed without a limit, so it can be longer than a list cell gives back
// (259 bytes). A payment row of such a fee is revised as itself, and the row of the fee whose id is the cut text keeps
// its amount.
TEST_F(RevisionTest, ARowOfAFeeWhoseIdIsLongerThanACellIsRevisedAsItself) {
  const std::string fee = "BR-" + std::string(260, 'A') + "20240001", cut = fee.substr(0, 259);
  const std::string stamp = "2024202520250306080000";
  fintest::Exec(gDb, "INSERT INTO transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) VALUES"
                     " ('" + stamp + "1','2025-03-06','Les','" + fee + "','S2',50000,0,'ani','p','-','411'),"
                     " ('" + stamp + "2','2025-03-06','Les','" + cut + "','S2',70000,0,'ani','p','-','411');"
                     "INSERT INTO detail_account (id_account, id_siswa, jml_pembayaran) VALUES"
                     " ('" + fee + "','S2',600000),('" + cut + "','S2',600000);");
  FromPaymentWindow("S2", [&] {
    int row = -1;
    for (int r = 0; r < LvGetItemCount(gFormRevisiList); ++r)
      if (LvGetItemText(gFormRevisiList, r, 4) == "50000") row = r;
    ASSERT_GE(row, 0);
    ASSERT_EQ(LvGetItemText(gFormRevisiList, row, 2), cut);
    ClickRow(row);
    Type(gFormRevisiAmountEdit, "60000");
    ExpectSaved();
    Update();
    VerifySeams();
  });
  EXPECT_EQ(fintest::Query(gDb, "select id, masuk from transaksi where substr(id,1,22)='" + stamp + "' order by id"),
            (Rows{{stamp + "1", "60000"}, {stamp + "2", "70000"}}));
}

// "Update" with the amount left out (the edit empty, or holding blanks only) names no amount: it is refused with its
// box before any statement runs, the row keeps its amount and its mark in the file and in the list, and no other row
// changes; from either opener, on a payment and on a discount. An amount typed, 0 among them, is stored as typed with
// the row's own sign. The whole table is read from the file after each.
TEST_F(RevisionTest, AnAmountLeftOutIsRefusedAndATypedOneIsStored) {
  const std::string path = WorkFile("keuangan.db3");
  const std::string everything = "select id, masuk, typeof(masuk), jenjang, tgl, uraian, acctid, siswaid, keluar, "
                                 "petugas, sts, Ref from transaksi order by rowid";
  const std::string restore = "UPDATE transaksi SET masuk=CASE id WHEN '" + kR1 + "1' THEN 150000 WHEN '" + kR1 +
                              "3' THEN -5000 ELSE masuk END, jenjang='-' WHERE id in ('" + kR1 + "1','" + kR1 + "3')";
  enum Opener { kPaymentWindow, kPaymentList };
  struct Case {
    const char* name;
    Opener opener;
    std::string id;       // the row revised
    std::string amount;   // what the edit holds at "Update"
    bool refused;
    std::string masuk;    // the row's Masuk in the file and in the list afterwards
  } cases[] = {
      {"empty", kPaymentWindow, kR1 + "1", "", true, "150000"},
      {"blanks only", kPaymentWindow, kR1 + "1", "   ", true, "150000"},
      {"a tab among blanks", kPaymentWindow, kR1 + "1", " \t ", true, "150000"},
      {"empty on a discount", kPaymentWindow, kR1 + "3", "", true, "-5000"},
      {"emptied, from the payment list", kPaymentList, kR1 + "1", "", true, "150000"},
      {"blanks only, from the payment list", kPaymentList, kR1 + "3", "  ", true, "-5000"},
      {"an amount", kPaymentWindow, kR1 + "1", "140000", false, "140000"},
      {"0", kPaymentWindow, kR1 + "1", "0", false, "0"},
      {"0, from the payment list", kPaymentList, kR1 + "1", "0", false, "0"},
      {"0 on a discount", kPaymentWindow, kR1 + "3", "0", false, "0"},
      {"an amount on a discount, from the payment list", kPaymentList, kR1 + "3", "4000", false, "-4000"},
  };
  // No row chosen: nothing written, nothing claimed (an unscripted box would fail the test).
  {
    const Rows before = fintest::RowsInFile(path, everything);
    FromPaymentWindow("S1", [&] {
      ASSERT_LT(LvGetSelectionMark(gFormRevisiList), 0);
      Update();
    });
    EXPECT_EQ(fintest::RowsInFile(path, everything), before);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fintest::Exec(gDb, restore);
    const Rows before = fintest::RowsInFile(path, everything);
    auto revise = [&] {
      if (c.opener == kPaymentWindow) ClickRow(fintest::RowWithText(gFormRevisiList, c.id));
      const int row = LvGetSelectionMark(gFormRevisiList);
      ASSERT_GE(row, 0);
      ASSERT_EQ(LvGetItemText(gFormRevisiList, row, 0), c.id);
      // The edit's keys and its paste take digits only: blanks reach it only as a text set.
      if (c.amount.find_first_not_of("0123456789") == std::string::npos)
        Type(gFormRevisiAmountEdit, c.amount);
      else
        CtlSetText(gFormRevisiAmountEdit, c.amount);
      ASSERT_EQ(CtlGetText(gFormRevisiAmountEdit), c.amount);
      if (c.refused)
        ExpectMsgBox("Gagal menyimpan, kolom Jumlah Revisi belum terisi..", "Info", IDOK, MB_OK | MB_ICONINFORMATION);
      else
        ExpectSaved();
      fintest::StatementCounter statements(gDb);
      Update();
      VerifySeams();
      if (c.refused) {
        EXPECT_EQ(statements.count(), 0);   // nothing read, nothing written
      }
      EXPECT_TRUE(sqlite3_get_autocommit(gDb));
      EXPECT_EQ(LvGetItemText(gFormRevisiList, row, 4), c.masuk);
    };
    if (c.opener == kPaymentWindow)
      FromPaymentWindow("S1", revise);
    else
      FromPaymentList(c.id, revise);
    Rows want = before;
    for (auto& r : want)
      if (r[0] == c.id && !c.refused) {
        r[1] = c.masuk;
        r[3] = "rev";
      }
    EXPECT_EQ(fintest::RowsInFile(path, everything), want);
  }
}

TEST_F(RevisionTest, AFailedUpdateChangesNothing) {
  fintest::Exec(gDb, "CREATE TRIGGER keep BEFORE UPDATE ON transaksi BEGIN SELECT RAISE(ABORT, 'dikunci'); END;");
  FromPaymentWindow("S1", [&] {
    ClickRow(4);
    Type(gFormRevisiAmountEdit, "1");
    ExpectMsgBox("SQL error: dikunci", "Info", IDOK, MB_OK);
    Update();
    EXPECT_EQ(LvGetItemText(gFormRevisiList, 4, 4), "150000");
  });
  EXPECT_EQ(Row(kR1 + "1")[0][0], "150000");
  EXPECT_EQ(Row(kR1 + "1")[0][1], "-");
}

// Another desk deletes the row after the window listed it: "Update" changes nothing, says so (once the file is no
// longer held), and the list no longer shows the row; the rest of the receipt stays as it was. From both openers.
TEST_F(RevisionTest, ARowAnotherDeskDeletedMeanwhileIsToldAsNotSaved) {
  const std::string path = WorkFile("keuangan.db3");
  const std::string receipt = "select id, masuk, jenjang from transaksi where substr(id,1,22)='" + kR1 +
                              "' order by id";
  const Rows before = fintest::RowsInFile(path, receipt);
  ASSERT_EQ(before.size(), 4u);
  const Rows gone = {before[1], before[2], before[3]};   // without kR1 + "1"
  for (bool fromList : {false, true}) {
    SCOPED_TRACE(fromList ? "payment list" : "payment window");
    auto drive = [&] {
      const int row = fintest::RowWithText(gFormRevisiList, kR1 + "1");
      ASSERT_GE(row, 0);
      ClickRow(row);
      const int listed = LvGetItemCount(gFormRevisiList);
      fintest::OtherProgram desk(path);
      ASSERT_EQ(desk.Write("DELETE FROM transaksi WHERE id='" + kR1 + "1'"), SQLITE_OK);
      Type(gFormRevisiAmountEdit, "1");
      ExpectMsgBox("Transaksi tidak ditemukan, tidak ada data yang disimpan..", "Info", IDOK,
                   MB_OK | MB_ICONINFORMATION);
      Update();
      VerifySeams();
      EXPECT_TRUE(sqlite3_get_autocommit(gDb));
      EXPECT_EQ(LvGetItemCount(gFormRevisiList), listed - 1);
      EXPECT_LT(fintest::RowWithText(gFormRevisiList, kR1 + "1"), 0);
      EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "");
    };
    if (fromList)
      FromPaymentList(kR1 + "1", drive);
    else
      FromPaymentWindow("S1", drive);
    EXPECT_EQ(fintest::RowsInFile(path, receipt), gone);
    EXPECT_EQ(fintest::RowsInFile(path, "select count(*) from transaksi where jenjang='rev'"), (Rows{{"0"}}));
    // The row back for the other opener.
    fintest::Exec(gDb, "INSERT INTO transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) "
                       "VALUES ('" + kR1 + "1','2025-03-05','SPP Juli','BR-1','S1',150000,0,'ani','p','-','411')");
  }
}

// A discount is revised as a discount: the edit shows and takes its size, the row keeps its minus, from either opener.
TEST_F(RevisionTest, ADiscountRowStaysADiscount) {
  FromPaymentWindow("S1", [&] {
    ClickRow(2);   // kR1 + "3", the discount of 5000
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "5000");
    Type(gFormRevisiAmountEdit, "3000");
    ExpectSaved();
    Update();
    VerifySeams();
    EXPECT_EQ(LvGetItemText(gFormRevisiList, 2, 4), "-3000");
    ClickRow(2);
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "3000");
  });
  EXPECT_EQ(Row(kR1 + "3"),
            (Rows{{"-3000", "rev", "2025-03-05", "Potongan Pembayaran", "Disc", "S1", "ani", "disc-pembayaran"}}));

  FromPaymentList(kR1 + "3", [&] {
    EXPECT_EQ(Ids(), (std::vector<std::string>{kR1 + "3"}));
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "3000");
    Type(gFormRevisiAmountEdit, "4500");
    ExpectSaved();
    Update();
  });
  EXPECT_EQ(Row(kR1 + "3")[0][0], "-4500");
  // A fee row stays a payment.
  FromPaymentWindow("S1", [&] {
    ClickRow(4);
    Type(gFormRevisiAmountEdit, "140000");
    ExpectSaved();
    Update();
  });
  EXPECT_EQ(Row(kR1 + "1")[0][0], "140000");
  EXPECT_EQ(fintest::Query(gDb, "select sum(masuk) from transaksi where substr(id,1,22)='" + kR1 + "'"),
            (Rows{{"235500"}}));   // 140000 + 100000 - 4500
}

// The amount takes at most 12 digits (999.999.999.999): a long number can never overflow into a wrong stored amount
// that breaks every later sum.
// A revision never leaves a receipt with a discount larger than its items (the save refuses that too): the row keeps
// its amount in the file and the refusal is said; up to the items' total it is stored. The receipt is the rows of
// the revised row's stamp and student.
TEST_F(RevisionTest, ARevisionThatWouldMakeTheDiscountExceedTheItemsIsRefused) {
  const std::string kR3 = "2024202520250310090000";   // Budi: 700000 + 350000 of items, 500000 of discount
  const struct {
    const char *number, *uraian, *acctId, *siswaId, *masuk;
  } stored[] = {{"1", "Uang Gedung", "BR-7", "S2", "700000"},
                {"2", "Seragam", "BR-8", "S2", "350000"},
                {"3", "Potongan Pembayaran", "Disc", "S2", "-500000"},
                // Another student's discount under the same stamp is not this receipt's.
                {"4", "Potongan Pembayaran", "Disc", "S1", "-900000"}};
  for (const auto& r : stored)
    fintest::Exec(gDb, "INSERT INTO transaksi (id, tgl, uraian, acctid, siswaid, masuk, keluar, petugas, sts, jenjang) "
                       "VALUES ('" + kR3 + r.number + "', '2025-03-10', '" + r.uraian + "', '" + r.acctId + "', '" +
                       r.siswaId + "', " + r.masuk + ", 0, 'ani', 'p', '-')");
  const std::string path = WorkFile("keuangan.db3");
  // Budi's rows, newest first: the discount (0), Seragam (1), Uang Gedung (2).
  struct Case {
    const char* name;
    int row;
    std::string id, typed;
    bool refused;
    std::string stored;   // the row's Masuk in the file afterwards
  } cases[] = {
      {"the discount above the items", 0, kR3 + "3", "2000000", true, "-500000"},
      {"the discount up to the items", 0, kR3 + "3", "1050000", false, "-1050000"},
      {"an item lowered below the discount", 2, kR3 + "1", "100000", true, "700000"},
      {"an item lowered to the discount", 2, kR3 + "1", "150000", false, "150000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fintest::Exec(gDb, "UPDATE transaksi SET masuk=CASE id WHEN '" + kR3 + "1' THEN 700000 WHEN '" + kR3 +
                           "3' THEN -500000 ELSE masuk END, jenjang='-' WHERE siswaid='S2'");
    FromPaymentWindow("S2", [&] {
      ASSERT_EQ(LvGetItemText(gFormRevisiList, c.row, 0), c.id);
      ClickRow(c.row);
      Type(gFormRevisiAmountEdit, c.typed);
      if (c.refused)
        ExpectMsgBox("Potongan melebihi total pembayaran..", "Info", IDOK, MB_OK | MB_ICONINFORMATION);
      else
        ExpectSaved();
      Update();
      VerifySeams();
      EXPECT_TRUE(sqlite3_get_autocommit(gDb));
      EXPECT_EQ(LvGetItemText(gFormRevisiList, c.row, 4), c.stored);
    });
    EXPECT_EQ(fintest::RowsInFile(path, "select masuk, jenjang from transaksi where id='" + c.id + "'"),
              (Rows{{c.stored, c.refused ? "-" : "rev"}}));
  }
}

// A revision never leaves a receipt with money its items no longer carry, nor a fee paid above its bill: what
// the receipt took from the savings stays within its net (items - discount), and what the student paid on a fee
// within what the fee bills, whichever row is revised (an item, a discount, an instalment, a row of a class run) and
// from either opener. A refused revision changes nothing in the file and says what stands in the way; a revision up to
// the limit is stored, and lowering a fee that was paid above its bill before is no refusal.
TEST_F(RevisionTest, ARevisionThatWouldLeaveMoneyNothingCarriesIsRefused) {
  const std::string kA = "2024202520250311090000";   // Citra: 300000 paid wholly from savings
  const std::string kB = "2024202520250312090000";   // Dedi: 300000, a discount of 20000, 250000 from savings
  const std::string kC = "2024202520250313090000";   // Eka: a yearly fee of 650000 paid whole
  const std::string kD = "2024202520250314090000";   // a class run: Citra 500000 (her bill), Dedi 500000 of 600000
  const std::string kE = "2024202520250315090000";   // Eka: an instalment of 250000 of a bill of 650000
  const std::string kF = "2024202520250316090000";   // Eka: a second instalment of 300000
  const std::string path = WorkFile("keuangan.db3");
  const std::string stored =
      "DELETE FROM transaksi WHERE siswaid in ('S3','S4','S5');"
      "DELETE FROM detail_account WHERE id_siswa in ('S3','S4','S5');"
      "INSERT INTO detail_account (id_account, id_siswa, jml_pembayaran) VALUES ('BR-9','S3',300000),"
      " ('BR-9','S4',300000),('BR-10','S5',650000),('BR-11','S3',500000),('BR-11','S4',600000),"
      " ('BR-12','S5',650000);"
      "INSERT INTO transaksi (id,tgl,uraian,acctid,siswaid,masuk,keluar,petugas,sts,jenjang,Ref) VALUES"
      " ('" + kA + "1','2025-03-11','Uang Gedung','BR-9','S3',300000,0,'ani','p','-','413'),"
      " ('" + kA + "3','2025-03-11','02-Penarikan utk pembayaran','Tabungan','S3',0,300000,'ani','t','-',NULL),"
      " ('" + kB + "1','2025-03-12','Uang Gedung','BR-9','S4',300000,0,'ani','p','-','413'),"
      " ('" + kB + "2','2025-03-12','Potongan Pembayaran','Disc','S4',-20000,0,'ani','p','-','disc-pembayaran'),"
      " ('" + kB + "3','2025-03-12','02-Penarikan utk pembayaran','Tabungan','S4',0,250000,'ani','t','-',NULL),"
      " ('" + kC + "1','2025-03-13','Uang Kegiatan','BR-10','S5',650000,0,'ani','p','-','414'),"
      " ('" + kD + "1','2025-03-14','Uang Ujian','BR-11','S3',500000,0,'ani','p','-','415'),"
      " ('" + kD + "2','2025-03-14','Uang Ujian','BR-11','S4',500000,0,'ani','p','-','415'),"
      " ('" + kE + "1','2025-03-15','Cicilan Seragam','BR-12','S5',250000,0,'ani','p','-','416'),"
      " ('" + kF + "1','2025-03-16','Cicilan Seragam','BR-12','S5',300000,0,'ani','p','-','416');";
  const std::string over = "Jumlah pembayaran melebihi sisa tagihan, sisa tagihan : ";
  enum Opener { kPaymentWindow, kPaymentList };
  struct Case {
    const char* name;
    Opener opener;
    std::string id;         // the row revised (the payment window lists the rows of its student)
    std::string typed;
    std::string refusal;    // the box that refuses; empty: "berhasil"
    std::string masuk;      // the row's Masuk in the file afterwards
    std::string setup;      // run before the revision
  } cases[] = {
      {"an item paid from savings lowered below the withdrawal", kPaymentWindow, kA + "1", "100000",
       "Pengambilan tabungan Rp.300.000 pada struk ini melebihi total setelah potongan Rp.100.000..", "300000", ""},
      {"the same from the payment list", kPaymentList, kA + "1", "100000",
       "Pengambilan tabungan Rp.300.000 pada struk ini melebihi total setelah potongan Rp.100.000..", "300000", ""},
      {"an item lowered to what its withdrawal took", kPaymentWindow, kB + "1", "270000", "", "270000", ""},
      {"a discount raised above what the withdrawal leaves", kPaymentWindow, kB + "2", "60000",
       "Pengambilan tabungan Rp.250.000 pada struk ini melebihi total setelah potongan Rp.240.000..", "-20000", ""},
      {"a discount raised up to what the withdrawal leaves", kPaymentList, kB + "2", "50000", "", "-50000", ""},
      {"a yearly fee above its bill", kPaymentWindow, kC + "1", "772000", over + "650.000..", "650000", ""},
      {"the same from the payment list", kPaymentList, kC + "1", "772000", over + "650.000..", "650000", ""},
      {"a yearly fee lowered", kPaymentList, kC + "1", "600000", "", "600000", ""},
      {"a fee paid above its bill before, lowered", kPaymentWindow, kC + "1", "600000", "", "600000",
       "UPDATE detail_account SET jml_pembayaran=500000 WHERE id_siswa='S5' and id_account='BR-10'"},
      {"a class row above its bill, from the payment list", kPaymentList, kD + "1", "500001", over + "500.000..",
       "500000", ""},
      {"a class row above its bill, from the payment window", kPaymentWindow, kD + "1", "650000",
       over + "500.000..", "500000", ""},
      {"a class row up to its bill", kPaymentList, kD + "2", "600000", "", "600000", ""},
      {"an instalment above what the fee owed before it", kPaymentWindow, kF + "1", "400001", over + "400.000..",
       "300000", ""},
      {"an instalment up to what the fee owed before it", kPaymentWindow, kF + "1", "400000", "", "400000", ""},
      {"a fee without a bill", kPaymentWindow, kC + "1", "650001", over + "0..", "650000",
       "DELETE FROM detail_account WHERE id_siswa='S5' and id_account='BR-10'"},
      // Its other rows pay 250000 of a bill lowered to 200000: what it owes is named 0, never -50.000.
      {"a fee its other rows pay above its bill, raised", kPaymentWindow, kF + "1", "300001", over + "0..", "300000",
       "UPDATE detail_account SET jml_pembayaran=200000 WHERE id_siswa='S5' and id_account='BR-12'"},
  };
  const std::string everything = "select * from transaksi order by rowid";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fintest::Exec(gDb, stored + c.setup);
    const Rows before = fintest::RowsInFile(path, everything);
    const std::string student = Row(c.id)[0][5];
    auto revise = [&] {
      if (c.opener == kPaymentWindow) {
        const int at = fintest::RowWithText(gFormRevisiList, c.id);
        ASSERT_GE(at, 0);
        ClickRow(at);
      } else {
        ASSERT_EQ(Ids().front(), c.id);
      }
      const int row = LvGetSelectionMark(gFormRevisiList);
      Type(gFormRevisiAmountEdit, c.typed);
      if (c.refusal.empty())
        ExpectSaved();
      else
        ExpectMsgBox(c.refusal, "Info", IDOK, MB_OK | MB_ICONINFORMATION);
      Update();
      VerifySeams();
      EXPECT_TRUE(sqlite3_get_autocommit(gDb));
      EXPECT_EQ(LvGetItemText(gFormRevisiList, row, 4), c.masuk);
    };
    if (c.opener == kPaymentWindow)
      FromPaymentWindow(student, revise);
    else
      FromPaymentList(c.id, revise);
    EXPECT_EQ(fintest::RowsInFile(path, "select masuk, jenjang from transaksi where id='" + c.id + "'"),
              (Rows{{c.masuk, c.refusal.empty() ? "rev" : "-"}}));
    if (!c.refusal.empty()) {
      EXPECT_EQ(fintest::RowsInFile(path, everything), before);   // nothing changed
    }
    // Every receipt of the file keeps its discount within its items and its withdrawal within its net.
    EXPECT_EQ(fintest::RowsInFile(path, fintest::kReceiptsAboveTheirItemsSql), (Rows{{"0"}}));
  }
}

// The receipt's sums and the fee's bill are read inside the revision's write: when a read fails the revision is undone,
// no success is claimed, and the failure is shown once the file is no longer held (the fixture fails a box shown
// while the connection holds a transaction).
TEST_F(RevisionTest, ARevisionWhoseReceiptOrBillCannotBeReadIsNotKept) {
  const struct {
    const char* name;
    int row;          // the list row revised
    const char* id;   // its id's row number after the stamp
    const char* table;
    const char* column;
    const char* stored;
  } cases[] = {
      {"the receipt's sums", 2, "3", "transaksi", "sts", "-5000"},             // the discount of kR1
      {"the fee's bill", 4, "1", "detail_account", "jml_pembayaran", "150000"},   // kR1's SPP Juli
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FromPaymentWindow("S1", [&] {
      ClickRow(c.row);
      Type(gFormRevisiAmountEdit, "6000");
      fintest::ReadDenied denied(gDb, c.table, c.column);
      ExpectMsgBox("SQL error: " + denied.message(), "Info", IDOK, MB_OK);   // and no "berhasil"
      Update();
      VerifySeams();
      EXPECT_TRUE(sqlite3_get_autocommit(gDb));
      EXPECT_EQ(LvGetItemText(gFormRevisiList, c.row, 4), c.stored);
    });
    EXPECT_EQ(fintest::RowsInFile(WorkFile("keuangan.db3"),
                                  "select masuk, jenjang from transaksi where id='" + kR1 + c.id + "'"),
              (Rows{{c.stored, "-"}}));
  }
}

TEST_F(RevisionTest, TheAmountTakesAtMostTwelveDigits) {
  // A bill large enough for the largest amount.
  fintest::Exec(gDb, "UPDATE detail_account SET jml_pembayaran=2000000000000 WHERE id_account='BR-1' and id_siswa='S1'");
  FromPaymentWindow("S1", [&] {
    ClickRow(4);
    Type(gFormRevisiAmountEdit, std::string(20, '9'));
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), std::string(12, '9'));
    ExpectSaved();
    Update();
  });
  EXPECT_EQ(Row(kR1 + "1")[0][0], "999999999999");
  EXPECT_EQ(fintest::Query(gDb, "select sum(masuk) from transaksi where siswaid='S1'").size(), 1u);
}

// Another program holding the file: the revision is not stored and not claimed; the retry after it is gone lands and
// is in the file once the program has closed it.
TEST_F(RevisionTest, ARevisionBlockedByAnotherProgramIsNotClaimed) {
  using fintest::Obstacle;
  const std::string path = WorkFile("keuangan.db3");
  sqlite3_busy_timeout(gDb, 50);
  for (Obstacle obstacle : {Obstacle::kReadLock, Obstacle::kWriteLock}) {
    SCOPED_TRACE(static_cast<int>(obstacle));
    const std::string amount = obstacle == Obstacle::kReadLock ? "111000" : "122000";
    FromPaymentWindow("S1", [&] {
      ClickRow(4);   // kR1 + "1"
      Type(gFormRevisiAmountEdit, amount);
      {
        fintest::OtherProgram other(path);
        other.hold(obstacle);
        ExpectMsgBox("SQL error: database is locked", "Info");   // and no "Revisi transaksi berhasil disimpan.."
        Update();
        VerifySeams();
        EXPECT_TRUE(sqlite3_get_autocommit(gDb));
        EXPECT_NE(LvGetItemText(gFormRevisiList, 4, 4), amount);
        EXPECT_NE(fintest::RowsInFile(path, "select masuk from transaksi where id='" + kR1 + "1'"), (Rows{{amount}}));
      }
      ExpectSaved();
      Update();
      VerifySeams();
      EXPECT_EQ(LvGetItemText(gFormRevisiList, 4, 4), amount);
    });
  }
  sqlite3_close(gDb);
  gDb = nullptr;
  EXPECT_EQ(fintest::RowsInFile(path, "select masuk, jenjang from transaksi where id='" + kR1 + "1'"),
            (Rows{{"122000", "rev"}}));
}

TEST_F(RevisionTest, AnEmptyOrQuotedIdListsNothing) {
  for (const char* id : {"", "S1' or ''='"}) {
    SCOPED_TRACE(id);
    FromPaymentWindow(id, [&] { EXPECT_EQ(LvGetItemCount(gFormRevisiList), 0); });
  }
}

TEST_F(RevisionTest, FromThePaymentListListsTheStudentsRowsOfThatFeeInTheMonth) {
  FromPaymentList(kR1 + "1", [&] {
    EXPECT_EQ(gEditMode, 1);
    // S1 on BR-1 in March 2025: two payments; not April, not 2023, not Budi.
    EXPECT_EQ(Ids(), (std::vector<std::string>{kR1 + "1", kR2 + "1"}));
    EXPECT_EQ(LvGetSelectionMark(gFormRevisiList), 0);
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "150000");
    Type(gFormRevisiAmountEdit, "160000");
    ExpectSaved();
    Update();
  });
  EXPECT_EQ(Row(kR1 + "1")[0][0], "160000");
  EXPECT_EQ(Row(kR1 + "1")[0][1], "rev");
  EXPECT_EQ(Row(kR2 + "1")[0][0], "150000");
  // The list behind shows the old amount until it is reloaded.
  EXPECT_EQ(LvGetItemText(gForm13List, 0, 7), "150000");
}

TEST_F(RevisionTest, FromThePaymentListWithoutAMarkedRowListsNothing) {
  FromPaymentList("", [&] {
    EXPECT_EQ(LvGetItemCount(gFormRevisiList), 0);
    EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), "");
    Update();   // nothing to revise, nothing said
  });
}

// "Update" revises the row chosen in this window: the one clicked, or the first one the window selects itself when
// the payment list opened it on a marked row. A list that nobody clicked names no row, however it got the focus, from
// either opener: the amount typed is then written nowhere and nothing is claimed. The file is read after each.
TEST_F(RevisionTest, UpdateRevisesTheChosenRowAndNoRowWhenNoneWasChosen) {
  const std::string path = WorkFile("keuangan.db3");
  const std::string everything =
      "select id, masuk, jenjang, tgl, uraian, acctid, siswaid, keluar, petugas, sts, Ref from transaksi order by rowid";
  struct Case {
    const char* name;
    bool fromList;          // opened from the payment list (else from the payment window on student S1)
    std::string listRow;    // the payment list's row clicked there ("" none)
    Qt::FocusReason focus;  // how this window's list gets the focus before the amount is typed
    int click;              // the row clicked in this window, -1 none
    int revised;            // the row of this window revised, -1 none
  };
  const Case cases[] = {
      {"payment window, nothing clicked, Tab into the list", false, "", Qt::TabFocusReason, -1, -1},
      {"payment window, nothing clicked, the window activated", false, "", Qt::ActiveWindowFocusReason, -1, -1},
      {"payment window, a row clicked", false, "", Qt::TabFocusReason, 3, 3},
      {"payment list without a marked row, Tab into the list", true, "", Qt::TabFocusReason, -1, -1},
      {"payment list, its first row chosen by the window", true, kR1 + "1", Qt::TabFocusReason, -1, 0},
      {"payment list, another row clicked", true, kR1 + "1", Qt::ActiveWindowFocusReason, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows before = fintest::RowsInFile(path, everything);
    std::string revised;
    auto drive = [&] {
      fintest::FocusList(gFormRevisiList, c.focus);
      if (c.click >= 0) ClickRow(c.click);
      EXPECT_EQ(LvGetSelectionMark(gFormRevisiList), c.revised);
      if (c.revised >= 0) revised = LvGetItemText(gFormRevisiList, c.revised, 0);
      CtlSetFocus(gFormRevisiAmountEdit);   // and back out of the list
      Type(gFormRevisiAmountEdit, "120000");
      if (c.revised >= 0) ExpectSaved();   // with no row an unscripted box would fail the test
      Update();
      VerifySeams();
    };
    if (!c.fromList) {
      FromPaymentWindow("S1", drive);
    } else {
      if (IsWindow(gForm13Window)) WinDestroyWindow(gForm13Window);
      FORM13_Show(gMdiClient, 1, 0);
      if (c.listRow.empty())
        fintest::FocusList(gForm13List, Qt::TabFocusReason);
      else
        fintest::ClickListRow(gForm13List, fintest::RowWithText(gForm13List, c.listRow));
      bool ran = false;
      OnModal([&](QWidget*) {
        ran = true;
        drive();
        FrmClose(gFormRevisiWindow, 0);
      });
      ASSERT_EQ(TbClickButton(gForm13Toolbar, gForm13EditId), 1);
      EXPECT_TRUE(ran);
    }
    Rows want = before;
    for (auto& row : want)
      if (!revised.empty() && row[0] == revised) {
        row[1] = "120000";
        row[2] = "rev";
      }
    EXPECT_EQ(c.revised < 0, revised.empty());
    EXPECT_EQ(fintest::RowsInFile(path, everything), want);
  }
}

// The amount edit follows the row chosen however it was chosen: after a click, an arrow key, Home, End, PageUp or
// PageDown it shows the amount of the row the key reached, and "Update" revises that row with it and no other. A
// click below the rows chooses none: the edit is emptied and "Update" writes nothing. The file is read after each.
TEST_F(RevisionTest, TheAmountFollowsTheRowAKeyReachesAndNoRowAfterAClickBelowTheRows) {
  const std::string path = WorkFile("keuangan.db3");
  const std::string everything = "select id, masuk, jenjang from transaksi order by rowid";
  // The rows listed for Ani, newest first: 0 SPP Sept 150000, 1 SPP Agustus 150000, 2 the discount -5000, 3 Uang Buku
  // 100000, 4 SPP Juli 150000, 5 SPP Lama 90000.
  struct Case {
    const char* name;
    int click;
    std::function<void()> then;
    int reached;          // -1: no row
    const char* shown;    // the amount edit afterwards
  };
  auto key = [](Qt::Key k) { return [k] { QTest::keyClick(WinWidget(gFormRevisiList), k); }; };
  const Case cases[] = {
      {"a click", 3, [] {}, 3, "100000"},
      {"Down", 3, key(Qt::Key_Down), 4, "150000"},
      {"Up to the discount", 3, key(Qt::Key_Up), 2, "5000"},
      {"Home", 3, key(Qt::Key_Home), 0, "150000"},
      {"End", 3, key(Qt::Key_End), 5, "90000"},
      {"PageUp", 3, key(Qt::Key_PageUp), 0, "150000"},
      {"PageDown", 1, key(Qt::Key_PageDown), 5, "90000"},
      {"a click below the rows", 3, [] { fintest::ClickBelowListRows(gFormRevisiList); }, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows want = fintest::RowsInFile(path, everything);
    FromPaymentWindow("S1", [&] {
      ClickRow(c.click);
      c.then();
      EXPECT_EQ(LvGetSelectionMark(gFormRevisiList), c.reached);
      EXPECT_EQ(CtlGetText(gFormRevisiAmountEdit), c.shown);
      if (c.reached >= 0) {
        const std::string id = LvGetItemText(gFormRevisiList, c.reached, 0);
        for (auto& row : want)
          if (row[0] == id) row[2] = "rev";   // the amount it holds, written again
        ExpectSaved();
      }
      Update();   // with no row an unscripted box would fail the test
      VerifySeams();
    });
    EXPECT_EQ(fintest::RowsInFile(path, everything), want);
  }
}

TEST_F(RevisionTest, Statements) {
  EXPECT_EQ(FORMREVISI_StudentRowsSql("S'1"),
            "select Id, Tgl, AcctId, Uraian, Masuk, Petugas from transaksi WHERE SiswaId='S''1' and Sts='p' Order By "
            "Id DESC");
  EXPECT_EQ(FORMREVISI_MonthRowsSql("S1", "BR'1", "2024/2025", 9),
            "select Id, Tgl, AcctId, Uraian, Masuk, Petugas from transaksi WHERE SiswaId='S1' and Sts='p' And "
            "AcctId='BR''1' And Tgl between '2024-09-01' and date('2024-09-01','start of month','+1 month','-1 day')");
  EXPECT_EQ(FORMREVISI_UpdateSql(-5, "a'", "b", "c"),
            "Update transaksi Set Masuk='-5', jenjang='rev' WHERE Id='a''' and AcctId='b' and SiswaId='c'");
}

}  // namespace
