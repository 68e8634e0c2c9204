/*
 * Builds the fee identifiers, billing values and SQL statements the fee windows share, and runs
 * the lookups that decide which fee numbers are free. An identifier is made from a class key, the
 * first four characters of the school year and a four-character suffix. FinNextFeeNumber proposes
 * a number from the highest stored suffix. FinFeeIdsNamedUnder and FinFreeFeeNumber then step past
 * any number whose id a fee, billing row or money row still names. Results come back through the
 * shared globals gSqlResult, gCountResult and the file-local gNamedIds, each cleared or set just
 * before its statement runs, so one read must finish before the next starts.
 */
#include "accounts/fee_rules.h"

#include <set>
#include <string>

#include "common/globals.h"
#include "common/query_callbacks.h"
#include "common/sql.h"
#include "framework/numbers.h"

// Index 0 is Juli, matching FinBilling::months and the column list of FinBillingInsertSql.
// FinBillingUpdateAllSql pairs months[i] with the name at i, so reordering this array would write
// amounts into the wrong months.
const std::array<const char*, 12> kFinMonthColumns = {"juli",     "agustus", "september", "oktober",
                                                      "nopember", "desember", "januari",  "februari",
                                                      "maret",    "april",   "mei",       "juni"};

// The suffixes are ordered as text, so they sort as numbers only while every stored id ends in
// four digits. LIMIT 0,1 keeps only the highest.
const char* const kFinNextFeeNumberSql =
    "Select substr(id, -4) From account Order by substr(id, -4) Desc LIMIT 0,1";

// For example, "12500.5" rounds to 12500 and "12501.5" rounds to 12502.
long long FinFeeAmount(const std::string& text) { return RoundHalfEven(Val(text)); }

FinBilling FinFeeBilling(const std::string& type, long long amount) {
  FinBilling b;
  if (type == "Pertahun") {
    b.total = amount;
    b.months.fill(0);
  } else {
    // A monthly fee of 50000 gives 50000 in each month and a total of 600000.
    b.total = 12 * amount;
    b.months.fill(amount);
  }
  return b;
}

std::string FinFeeSuffix(long long n) {
  const std::string s = "0000" + std::to_string(n);
  // The padded text is always at least five characters long, so the start index never underflows.
  return s.substr(s.size() - 4);
}

std::string FinFeeClassKey(const std::string& kelas) {
  std::string key;
  for (char c : kelas)
    if (c != ' ') key += c;
  return key;
}

std::string FinFeeIdPrefix(const std::string& kelas, const std::string& tapel) {
  // substr(0, 4) takes the whole text when tapel is shorter than four characters, and an empty
  // tapel adds nothing.
  return "BR-" + FinFeeClassKey(kelas) + tapel.substr(0, 4);
}

std::string FinFeeId(const std::string& kelas, const std::string& tapel, long long n) {
  return FinFeeIdPrefix(kelas, tapel) + FinFeeSuffix(n);
}

std::string FinYearCopyFeeIdPrefix(const std::string& kelas, const std::string& jumlah, const std::string& tapel) {
  return "BR-" + FinFeeClassKey(kelas) + jumlah + tapel.substr(0, 4);
}

std::string FinYearCopyFeeId(const std::string& kelas, const std::string& jumlah, const std::string& tapel,
                             long long counter) {
  return FinYearCopyFeeIdPrefix(kelas, jumlah, tapel) + FinFeeSuffix(counter);
}

std::string FinYearCopyRefRekening(const std::string& tapel) {
  // A tapel of "2024/2025" gives last = "2025" and the result "AM-20242025". A text shorter than
  // four characters is used whole for both parts.
  const std::string last = tapel.size() >= 4 ? tapel.substr(tapel.size() - 4) : tapel;
  return "AM-" + tapel.substr(0, 4) + last;
}

long long FinNextFeeNumber(bool* failed) {
  gSqlResult.clear();
  // gSqlResult is cleared first, so an empty table leaves it empty and gives 1. A highest suffix
  // of "0041" gives 42.
  const int rc = FinExec(kFinNextFeeNumberSql, FinCbSingleValue);
  if (failed) *failed = rc != 0;
  if (rc != 0 || gSqlResult.empty()) return 1;
  return RoundHalfEven(Val(gSqlResult) + 1);
}

bool FinFeeIdNamed(const std::string& id, const std::string& errorPrefix, bool* failed) {
  // The id is quoted once and used in all three subqueries. Their counts are added into one
  // number, so a match in any table makes the sum 1 or more.
  const std::string q = SqlQ(id);
  gCountResult = 0;
  const int rc = FinExec("Select (Select Count(*) From account WHERE Id='" + q +
                             "')+(Select Count(*) From detail_account WHERE id_account='" + q +
                             "')+(Select Count(*) From transaksi WHERE acctid='" + q + "')",
                         FinCbCount, errorPrefix);
  if (failed) *failed = rc != 0;
  return rc != 0 || gCountResult >= 1;
}

namespace {
std::set<std::string>* gNamedIds = nullptr;   // where FinFeeIdsNamedUnder's statement puts its rows
// Takes the first column of each row. The set keeps an id only once, even when it arrives more
// than once. Returning 0 asks for the next row.
int OnNamedId(void*, int columnCount, char** values, char**) {
  if (columnCount > 0 && values && values[0]) gNamedIds->insert(values[0]);
  return 0;
}
}  // namespace

std::string FinFeeIdsNamedUnderSql(const std::string& prefix) {
  // Every fee id begins with "BR-": read row by row, the ids under a short prefix would be every billing row and
  // every fee payment of the school's history. Each distinct id is found instead by one step through the column's
  // index from the one before (the smallest id above it), so the read takes as many steps as there are ids.
  const std::string end = SqlQuoted(prefix + "\xF4\x8F\xBF\xBF");   // as SqlPrefixRange bounds the range
  const auto distinct = [&](const std::string& name, const std::string& column, const std::string& table) {
    // Each recursive step takes the smallest id above the previous one, still below the range end.
    // When none is left, the subquery yields NULL.
    const std::string next = "(Select min(" + column + ") From " + table + " WHERE " + column + " > " + name +
                             ".id AND " + column + " < " + end + ")";
    // The anchor is the smallest id in the prefix range. The NULL row from the last step is
    // emitted once, and the Is Not Null filter on it ends the recursion.
    return name + "(id) As (Select min(" + column + ") From " + table + " WHERE " + SqlPrefixRange(column, prefix) +
           " Union All Select " + next + " From " + name + " WHERE " + name + ".id Is Not Null)";
  };
  // The final selects drop those NULL rows. Union, unlike Union All, merges the three walks so
  // that an id named in several tables comes back once.
  return "With Recursive " + distinct("fees", "Id", "account") + ", " +
         distinct("billed", "id_account", "detail_account") + ", " + distinct("paid", "acctid", "transaksi") +
         " Select id From fees WHERE id Is Not Null Union Select id From billed WHERE id Is Not Null Union Select id "
         "From paid WHERE id Is Not Null";
}

bool FinFeeIdsNamedUnder(const std::string& prefix, std::set<std::string>& ids, const std::string& errorPrefix) {
  ids.clear();
  // gNamedIds points at the caller's set only while this statement runs and is reset afterwards,
  // so OnNamedId is only valid during this call.
  gNamedIds = &ids;
  const int rc = FinExec(FinFeeIdsNamedUnderSql(prefix), OnNamedId, errorPrefix);
  gNamedIds = nullptr;
  return rc == 0;
}

long long FinFreeFeeNumber(const std::set<std::string>& named, const std::function<std::string(long long)>& idOf,
                           long long n) {
  // Each pass advances both the count and n. Lookups go to the set read beforehand, so the search
  // runs no statement per number.
  for (long long tries = 0; tries < kFinFeeNumbers; ++tries, ++n)
    if (!named.count(idOf(n))) return n;
  return 0;
}

std::string FinCodeOfItem(const std::string& item) {
  const std::size_t blank = item.find(' ');
  // For "4101 Uang Sekolah" this returns "4101".
  return blank == std::string::npos ? std::string() : item.substr(0, blank);
}

std::string FinFeeListSql(const std::string& kelas, const std::string& tapel) {
  return "select Id, Pembayaran, Jumlah, Kelas, Type, RefRekening, (Select count(*) from detail_account where "
         "detail_account.id_account=account.id) as N from account WHERE Kelas='" +
         SqlQ(kelas) + "' and Tapel='" + SqlQ(tapel) + "' Order By Id";
}

std::string FinFeeClassesSql(const std::string& tapel) {
  return "select Kelas from siswakelas WHERE Tapel='" + SqlQ(tapel) +
         "' and Kelas<>'DO' and instr(Kelas,'Lulus')<1 Group By Kelas";
}

std::string FinPostingAccountsSql(const std::string& tapel) {
  return "Select Kode, Deskripsi From rekening Where Grup='Msk' and Tapel='" + SqlQ(tapel) + "'";
}

std::string FinBillingInsertSql(const std::string& idAccount, const std::string& idSiswa, const FinBilling& b) {
  std::string sql =
      "Insert Into detail_account (id_account, id_siswa, jml_pembayaran, juli, agustus, september, oktober, "
      "nopember, desember, januari, februari, maret, april, mei, juni) Values('" +
      SqlQ(idAccount) + "','" + SqlQ(idSiswa) + "','" + std::to_string(b.total) + "'";
  // Appends the twelve month values after the total, in the same order as the column list, each
  // quoted as text.
  for (long long m : b.months) sql += ",'" + std::to_string(m) + "'";
  return sql + ")";
}

std::string FinBillingUpdateAllSql(const std::string& idAccount, const FinBilling& b) {
  // The comma after jml_pembayaran joins the total to the first month pair. Inside the loop, a
  // comma goes before every pair except the first.
  std::string sql = "Update detail_account Set jml_pembayaran='" + std::to_string(b.total) + "',";
  for (std::size_t i = 0; i < b.months.size(); ++i) {
    if (i) sql += ",";
    sql += std::string(kFinMonthColumns[i]) + "='" + std::to_string(b.months[i]) + "'";
  }
  // Every billing row of the fee changes, whichever student it belongs to.
  return sql + " WHERE id_account='" + SqlQ(idAccount) + "'";
}

void FinReadStoredFee(const std::string& id, const std::string& columns, std::vector<std::string>& shown) {
  // columns is pasted into the statement as given, so it must hold only column names of account.
  FinReadRow("Select " + columns + " From account WHERE Id='" + SqlQ(id) + "'", shown);
}
