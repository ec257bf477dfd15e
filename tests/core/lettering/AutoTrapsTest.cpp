// SPDX-License-Identifier: GPL-3.0-or-later
// The traps an accountant sets for an automatic lettering, each a small FEC
// of one customer: the lines that must never be lettered sure, and the groups
// that may be.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FecSamples.h"
#include "lettering/AutoLettering.h"

namespace tallivo {
namespace {

struct TRow {
  const char* Journal;
  const char* Piece;
  const char* Date;  // AAAAMMJJ
  const char* Label;
  const char* Amount;  // Debit − Credit, "1200,00" or "-1200,00"
};

struct TTrap {
  const char* Name;
  std::vector<TRow> Rows;
  std::set<std::size_t> NeverSure;             // rows (0-based) in no sure group
  std::vector<std::vector<std::size_t>> Sure;  // groups (rows) that must be sure
  int Days = TAutoOptions{}.Days;              // the options the trap is set for
  std::size_t MaxLines = TAutoOptions{}.MaxLines;
};

void PrintTo(const TTrap& T, std::ostream* Out) {
  *Out << T.Name;
}

std::string Fec(const std::vector<TRow>& Rows) {
  test::TRows rows = {test::HeaderDebitCredit};
  int number = 0;
  for (const TRow& r : Rows)
    test::AddEntry(rows, r.Journal, std::to_string(++number), r.Date, "411000", "C001", r.Piece,
                   r.Label, r.Amount, std::string(r.Journal) == "BQ" ? "512000" : "706000");
  return test::Render(rows, {});
}

// First, then More: a trap's own rows before those that shape its account,
// or groups after others.
template <typename T>
std::vector<T> Joined(std::vector<T> First, const std::vector<T>& More) {
  First.insert(First.end(), More.begin(), More.end());
  return First;
}

// Rows, then eight invoices each paid alone a month later: the account's
// usual order, invoices then payments.
std::vector<TRow> InUsualOrder(std::vector<TRow> Rows) {
  static const std::vector<TRow> pairs = {
      {"VE", "FA9901", "20261101", "Facture", "101,11"},
      {"BQ", "VIR9901", "20261201", "Virement Dupont", "-101,11"},
      {"VE", "FA9902", "20261102", "Facture", "202,22"},
      {"BQ", "VIR9902", "20261202", "Virement Dupont", "-202,22"},
      {"VE", "FA9903", "20261103", "Facture", "303,33"},
      {"BQ", "VIR9903", "20261203", "Virement Dupont", "-303,33"},
      {"VE", "FA9904", "20261104", "Facture", "404,44"},
      {"BQ", "VIR9904", "20261204", "Virement Dupont", "-404,44"},
      {"VE", "FA9905", "20261105", "Facture", "505,55"},
      {"BQ", "VIR9905", "20261205", "Virement Dupont", "-505,55"},
      {"VE", "FA9906", "20261106", "Facture", "606,66"},
      {"BQ", "VIR9906", "20261206", "Virement Dupont", "-606,66"},
      {"VE", "FA9907", "20261107", "Facture", "707,77"},
      {"BQ", "VIR9907", "20261207", "Virement Dupont", "-707,77"},
      {"VE", "FA9908", "20261108", "Facture", "808,88"},
      {"BQ", "VIR9908", "20261208", "Virement Dupont", "-808,88"},
  };
  return Joined(std::move(Rows), pairs);
}

// Ten invoices of whole euros, each paid by a transfer that quotes it: an
// account whose prices are whole euros, the pairs sure by their references.
std::vector<TRow> InWholeEuros(std::vector<TRow> Rows) {
  static const std::vector<TRow> pairs = {
      {"VE", "FA9951", "20261101", "Facture FA9951", "125,00"},
      {"BQ", "VIR9951", "20261201", "Règlement FA9951", "-125,00"},
      {"VE", "FA9952", "20261102", "Facture FA9952", "233,00"},
      {"BQ", "VIR9952", "20261202", "Règlement FA9952", "-233,00"},
      {"VE", "FA9953", "20261103", "Facture FA9953", "341,00"},
      {"BQ", "VIR9953", "20261203", "Règlement FA9953", "-341,00"},
      {"VE", "FA9954", "20261104", "Facture FA9954", "457,00"},
      {"BQ", "VIR9954", "20261204", "Règlement FA9954", "-457,00"},
      {"VE", "FA9955", "20261105", "Facture FA9955", "562,00"},
      {"BQ", "VIR9955", "20261205", "Règlement FA9955", "-562,00"},
      {"VE", "FA9956", "20261106", "Facture FA9956", "671,00"},
      {"BQ", "VIR9956", "20261206", "Règlement FA9956", "-671,00"},
      {"VE", "FA9957", "20261107", "Facture FA9957", "789,00"},
      {"BQ", "VIR9957", "20261207", "Règlement FA9957", "-789,00"},
      {"VE", "FA9958", "20261108", "Facture FA9958", "893,00"},
      {"BQ", "VIR9958", "20261208", "Règlement FA9958", "-893,00"},
      {"VE", "FA9959", "20261109", "Facture FA9959", "1 217,00"},
      {"BQ", "VIR9959", "20261209", "Règlement FA9959", "-1 217,00"},
      {"VE", "FA9960", "20261110", "Facture FA9960", "1 349,00"},
      {"BQ", "VIR9960", "20261210", "Règlement FA9960", "-1 349,00"},
  };
  return Joined(std::move(Rows), pairs);
}

// The groups of rows [First, First + 20) that InWholeEuros appends.
std::vector<std::vector<std::size_t>> WholeEurosPairs(std::size_t First) {
  std::vector<std::vector<std::size_t>> out;
  for (std::size_t k = First; k < First + 20; k += 2) out.push_back({k, k + 1});
  return out;
}

class AutoTraps : public testing::TestWithParam<TTrap> {};

TEST_P(AutoTraps, NothingUnprovableIsSure) {
  const TTrap& trap = GetParam();
  const TFecFile file = TFecFile::Parse(Fec(trap.Rows));
  const auto account = file.FindAccount(u"C001");
  ASSERT_TRUE(account);
  const std::vector<TAutoLine> lines = AutoLinesOf(file, *account);
  ASSERT_EQ(lines.size(), trap.Rows.size());
  for (const char* tolerance : {"0", "5.00"}) {
    SCOPED_TRACE(std::string("tolerance ") + tolerance);
    TAutoOptions options;
    options.Tolerance = tolerance;
    options.Days = trap.Days;
    options.MaxLines = trap.MaxLines;
    const TAutoResult result = LettrerAutomatiquement(lines, options);
    std::set<std::vector<std::size_t>> sure;
    for (const TAutoGroup& g : result.Groups) {
      if (g.Sure) sure.insert(g.Members);
      for (std::size_t m : g.Members) {
        EXPECT_FALSE(g.Sure && trap.NeverSure.count(m)) << "row " << m << " lettered sure";
        EXPECT_FALSE(!g.Sure && g.Gap != "0.00" && g.Acceptable && trap.NeverSure.count(m))
            << "row " << m << " accepted with a gap";
      }
    }
    for (const auto& g : trap.Sure) EXPECT_TRUE(sure.count(g)) << "a true group not sure";
  }
}

const TTrap Traps[] = {
    // The payment names an open invoice it does not match (short by 0,99);
    // two invoices issued after it happen to sum to it.
    {"payment naming another open invoice",
     {{"VE", "FA2026-14152", "20260105", "Facture FA2026-14152", "707,63"},
      {"BQ", "VIR0001", "20260210", "Règlement FA2026-14152", "-706,64"},
      {"VE", "FA2026-14190", "20260215", "Facture FA2026-14190", "400,00"},
      {"VE", "FA2026-14191", "20260216", "Facture FA2026-14191", "306,64"}},
     {0, 1, 2, 3},
     {}},
    // A competitor of the same amount does not stop being one because it is
    // old: January's invoice could be the one paid in April.
    {"equal invoice outside the window",
     {{"VE", "FA1001", "20260110", "Facture", "980,00"},
      {"VE", "FA1002", "20260402", "Facture", "980,00"},
      {"BQ", "VIR0002", "20260420", "Virement Dupont", "-980,00"}},
     {0, 1, 2},
     {}},
    // The reference and the amount disagree: the payment names 0150 and
    // pays 0151's amount.
    {"reference and amount disagree",
     {{"VE", "F2026-0150", "20260301", "Facture F2026-0150", "1 250,00"},
      {"VE", "F2026-0151", "20260305", "Facture F2026-0151", "830,40"},
      {"BQ", "VIR0003", "20260402", "Règlement F2026-0150", "-830,40"}},
     {0, 1, 2},
     {}},
    // A day of the month is not a document reference.
    {"day of the month is no reference",
     {{"VE", "12", "20260601", "Facture", "250,00"},
      {"VE", "13", "20260602", "Facture", "250,00"},
      {"BQ", "CHQ", "20260620", "Chèque remis le 13 juin", "-250,00"}},
     {0, 1, 2},
     {}},
    // Each journal numbers its own pieces: the bank's piece 10002 is no
    // quotation of invoice 10002, issued after the payment.
    {"piece numbers of two journals",
     {{"VE", "10001", "20260220", "Facture", "300,00"},
      {"BQ", "10002", "20260301", "Virement Dupont", "-300,00"},
      {"VE", "10002", "20260320", "Facture", "300,00"}},
     {0, 1, 2},
     {}},
    // Two invoices paid in two instalments that match neither; a third
    // invoice happens to equal the first instalment plus nothing else.
    {"two invoices in two instalments",
     {{"VE", "FA2001", "20260105", "Facture", "1 000,00"},
      {"VE", "FA2002", "20260108", "Facture", "600,00"},
      {"BQ", "VIR0010", "20260201", "Virement Dupont", "-700,00"},
      {"BQ", "VIR0011", "20260215", "Virement Dupont", "-900,00"},
      {"VE", "FA2003", "20260120", "Facture", "700,00"}},
     {0, 1, 2, 3, 4},
     {}},
    // Two payments against two invoices that sum alike, the payments and the
    // invoices interleaved in time: no accountant reads them as one
    // settlement, so it does not hold back the unique pair of 412,37.
    {"settlement whose sides interleave",
     {{"VE", "FA5001", "20260110", "Facture", "412,37"},
      {"BQ", "VIR0030", "20260120", "Virement Dupont", "-187,63"},
      {"VE", "FA5002", "20260125", "Facture", "350,00"},
      {"BQ", "VIR0031", "20260205", "Virement Dupont", "-412,37"},
      {"VE", "FA5003", "20260210", "Facture", "250,00"}},
     {1, 2, 4},
     {{0, 3}}},
    // The same sums with both invoices issued before both payments: the two
    // invoices paid in two instalments is as good a reading as the pair.
    {"settlement whose sides lie apart",
     {{"VE", "FA5011", "20260105", "Facture", "350,00"},
      {"VE", "FA5012", "20260108", "Facture", "250,00"},
      {"VE", "FA5013", "20260110", "Facture", "412,37"},
      {"BQ", "VIR0040", "20260120", "Virement Dupont", "-187,63"},
      {"BQ", "VIR0041", "20260205", "Virement Dupont", "-412,37"}},
     {0, 1, 2, 3, 4},
     {}},
    // The same settlement, but a credit note on FA5021 says that invoice is
    // no longer 350,00 to pay: the settlement splits what the documents
    // bind, and the unique pair of 412,37 stands.
    {"settlement the references contradict",
     {{"VE", "FA5021", "20260105", "Facture", "350,00"},
      {"VE", "FA5022", "20260108", "Facture", "250,00"},
      {"VE", "FA5023", "20260110", "Facture", "412,37"},
      {"BQ", "VIR0042", "20260120", "Virement Dupont", "-187,63"},
      {"BQ", "VIR0043", "20260205", "Virement Dupont", "-412,37"},
      {"VE", "AV5021", "20260301", "Avoir sur FA5021", "-35,00"}},
     {0, 1, 3, 5},
     {{2, 4}}},
    // 1 200,00 is a price many documents share: two lines agreeing on it are
    // no evidence, so the payment's other reading (712,37 and 487,63) stands
    // beside both pairs, and nothing is sure.
    {"round amounts anchor nothing",
     {{"VE", "FA6001", "20260110", "Facture", "1 200,00"},
      {"VE", "FA6002", "20260120", "Facture", "712,37"},
      {"VE", "FA6003", "20260125", "Facture", "487,63"},
      {"BQ", "VIR0050", "20260205", "Virement Dupont", "-1 200,00"},
      {"BQ", "VIR0051", "20260215", "Virement Dupont", "-712,37"}},
     {0, 1, 2, 3, 4},
     {}},
    // A payment for three invoices, each invoice's amount its own, and a
    // chance reading of the payment (700,00 + 255,55) that takes the
    // invoice of a unique pair: the unique pair anchors the three-line
    // group.
    {"group anchored by a unique pair",
     {{"VE", "FA7001", "20260105", "Facture", "310,00"},
      {"VE", "FA7002", "20260108", "Facture", "145,55"},
      {"VE", "FA7003", "20260110", "Facture", "500,00"},
      {"VE", "FA7004", "20260112", "Facture", "700,00"},
      {"VE", "FA7005", "20260114", "Facture", "255,55"},
      {"BQ", "VIR0060", "20260201", "Virement Dupont", "-955,55"},
      {"BQ", "VIR0061", "20260203", "Virement Dupont", "-255,55"}},
     {},
     {{0, 1, 2, 5}, {4, 6}}},
    // A chance sum of the payment of 89,40 with an invoice issued after it
    // (50,15 + 39,25): its dates interleave, so the unique pair stands.
    {"chance sum out of time",
     {{"VE", "FA9001", "20260105", "Facture", "50,15"},
      {"VE", "FA9002", "20260110", "Facture", "89,40"},
      {"BQ", "VIR0080", "20260212", "Virement Dupont", "-89,40"},
      {"VE", "FA9003", "20260220", "Facture", "39,25"}},
     {0, 3},
     {{1, 2}}},
    // The same chance sum with both invoices before the payment: as good a
    // reading as the pair, nothing is sure.
    {"chance sum in time",
     {{"VE", "FA9011", "20260105", "Facture", "50,15"},
      {"VE", "FA9012", "20260110", "Facture", "89,40"},
      {"VE", "FA9013", "20260120", "Facture", "39,25"},
      {"BQ", "VIR0090", "20260212", "Virement Dupont", "-89,40"}},
     {0, 1, 2, 3},
     {}},
    // A narrow window (45 days) cannot see a payment in three parts spread
    // over two months, nor a small invoice paid in three parts: a chance sum
    // of an unapplied payment, that invoice and the last part (4 020,00 +
    // 3,77) seems alone, yet both true groups take its lines.
    {"true groups wider than a narrow window",
     {{"VE", "FA11298", "20260307", "Facture", "17,06"},
      {"BQ", "VIR9434", "20260320", "Virement Dupont", "-9,38"},
      {"BQ", "VIR9312", "20260405", "Virement Dupont", "-4 020,00"},
      {"BQ", "VIR9435", "20260415", "Virement Dupont", "-3,91"},
      {"VE", "FA11192", "20260416", "Facture", "4 023,77"},
      {"BQ", "VIR9353", "20260501", "Virement Dupont", "-1 046,18"},
      {"BQ", "VIR9436", "20260509", "Virement Dupont", "-3,77"},
      {"BQ", "VIR9354", "20260525", "Virement Dupont", "-1 101,70"},
      {"BQ", "VIR9355", "20260617", "Virement Dupont", "-1 875,89"}},
     {0, 1, 2, 3, 4, 5, 6, 7, 8},
     {},
     45},
    // A supplier's invoice paid 63 days later, past a 45-day window: the
    // payment with two later invoices (58,12 + 246,62) is a chance sum.
    {"pair wider than a narrow window",
     {{"AC", "FF1302", "20260305", "Facture", "-304,74"},
      {"AC", "FF1260", "20260423", "Facture", "-58,12"},
      {"BQ", "VIR1157", "20260507", "Virement Dupont", "304,74"},
      {"AC", "FF1274", "20260511", "Facture", "-246,62"}},
     {0, 1, 2, 3},
     {},
     45},
    // Two invoices of round prices and an unapplied payment of one, the
    // second invoice issued 103 days after the payment: a wide window (120
    // days) lets them sum, but round prices meet by chance, and a payment
    // between the invoices it would settle is no reading to letter alone.
    {"round prices interleaved in a wide window",
     {{"VE", "FA12420", "20260423", "Facture", "130,00"},
      {"BQ", "VIR10433", "20260427", "Virement Dupont", "-2 350,00"},
      {"VE", "FA12474", "20260808", "Facture", "2 220,00"}},
     {0, 1, 2},
     {},
     120},
    // Groups of four lines at most: two true groups of six, each invoices
    // paid at once, seen in part only by counts of five lines; an unapplied
    // payment equal to two invoices of one and one of the other (56,78 +
    // 323,38 + 4 790,00) must not be lettered from those parts.
    {"parts of true groups of six, largest group four",
     {{"VE", "FA07833", "20260524", "Facture", "56,78"},
      {"VE", "FA07832", "20260525", "Facture", "253,13"},
      {"VE", "FA07836", "20260525", "Facture", "29,20"},
      {"VE", "FA07835", "20260601", "Facture", "37,45"},
      {"VE", "FA07834", "20260612", "Facture", "323,38"},
      {"BQ", "VIR6614", "20260621", "Virement Dupont", "-5 170,16"},
      {"VE", "FA07774", "20260703", "Facture", "24,37"},
      {"VE", "FA07776", "20260712", "Facture", "2 400,00"},
      {"VE", "FA07775", "20260713", "Facture", "2 911,82"},
      {"BQ", "VIR6622", "20260715", "Virement Dupont", "-699,94"},
      {"VE", "FA07773", "20260724", "Facture", "208,78"},
      {"VE", "FA07777", "20260724", "Facture", "4 790,00"},
      {"BQ", "VIR6574", "20260814", "Virement Dupont", "-10 334,97"}},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     {},
     70,
     4},
    // Groups of four lines at most: a payment for five invoices, one of
    // them replaced by an open invoice of the same sum (358,79 + 21,57 =
    // 380,36), is a five-line group alone among counts of five lines, yet
    // part of the true group of six.
    {"part of a true group of six, largest group four",
     {{"VE", "FA00282", "20260404", "Facture", "100,00"},
      {"VE", "FA00280", "20260408", "Facture", "358,79"},
      {"VE", "FA00281", "20260409", "Facture", "21,57"},
      {"VE", "FA00283", "20260416", "Facture", "4 242,57"},
      {"VE", "FA00284", "20260428", "Facture", "36,68"},
      {"VE", "FA00108", "20260430", "Facture", "380,36"},
      {"BQ", "VIR0259", "20260519", "Virement Dupont", "-4 759,61"}},
     {0, 1, 2, 3, 4, 5, 6},
     {},
     70,
     4},
    // A 45-day window: an invoice paid in two parts seems alone, yet the
    // first part and a payment two months later settle it with the next
    // invoice (150,25 + 80,40 = 100,10 + 130,55), invoices before payments.
    // That settlement passes the window of every line it takes, but it is a
    // reading all the same: the first group is not sure.
    {"settlement wider than a narrow window",
     {{"VE", "FA13101", "20260302", "Facture", "150,25"},
      {"BQ", "VIR11201", "20260312", "Virement Dupont", "-100,10"},
      {"BQ", "VIR11202", "20260322", "Virement Dupont", "-50,15"},
      {"VE", "FA13102", "20260307", "Facture", "80,40"},
      {"BQ", "VIR11260", "20260506", "Virement Dupont", "-130,55"}},
     {0, 1, 2, 3, 4},
     {},
     45},
    // A payment of 18,78 naming an open invoice it does not match equals
    // an invoice of a true group of three, and two later invoices sum to it.
    // Bound to the invoice it names, it is no line of a pair: it does not
    // dismiss the true group, and the chance reading of the large payment
    // (2 178,33 + 7,69 + 11,09), whose invoices lie either side of it, is
    // not sure.
    {"pair bound elsewhere anchors nothing",
     {{"VE", "FA2026-00014", "20261016", "Facture FA2026-00014", "2 178,33"},
      {"VE", "FA2026-00013", "20261021", "Facture FA2026-00013", "18,78"},
      {"VE", "FA2026-00062", "20261101", "Facture FA2026-00062", "19,50"},
      {"BQ", "VIR000011", "20261114", "Virement Dupont", "-2 197,11"},
      {"BQ", "VIR000053", "20261127", "Règlement FA2026-00062", "-18,78"},
      {"VE", "FA2026-00063", "20261206", "Facture FA2026-00063", "7,69"},
      {"VE", "FA2026-00064", "20261207", "Facture FA2026-00064", "11,09"}},
     {2, 4, 5, 6},
     {{0, 1, 3}}},
    // A subscription: three monthly invoices of 49,90, each paid by a
    // direct debit that names none. Which debit pays which month is not
    // provable, but the six lines together are three pairs whichever they
    // are: one sure group.
    {"equal amounts paid alike",
     {{"VE", "FA4101", "20260105", "Facture", "49,90"},
      {"BQ", "PRE0001", "20260112", "Prélèvement abonnement", "-49,90"},
      {"VE", "FA4102", "20260205", "Facture", "49,90"},
      {"BQ", "PRE0002", "20260212", "Prélèvement abonnement", "-49,90"},
      {"VE", "FA4103", "20260305", "Facture", "49,90"},
      {"BQ", "PRE0003", "20260311", "Prélèvement abonnement", "-49,90"}},
     {},
     {{0, 1, 2, 3, 4, 5}}},
    // The same amounts, but one debit of 49,90 with a transfer of 30,10
    // may as well settle an invoice of 80,00: the equal amounts are no
    // longer a whole, nothing is sure.
    {"equal amounts, one of them elsewhere",
     {{"VE", "FA4201", "20260105", "Facture", "49,90"},
      {"VE", "FA4202", "20260110", "Facture", "80,00"},
      {"BQ", "PRE0011", "20260201", "Prélèvement abonnement", "-49,90"},
      {"BQ", "VIR0012", "20260201", "Virement Dupont", "-30,10"},
      {"VE", "FA4203", "20260205", "Facture", "49,90"},
      {"BQ", "PRE0013", "20260212", "Prélèvement abonnement", "-49,90"}},
     {0, 1, 2, 3, 4, 5},
     {}},
    // Two invoices of 49,90 and two debits, the second invoice issued
    // months after both debits: the debits cannot pay the months in order
    // within the window, so they are not read as a whole.
    {"equal amounts out of time",
     {{"VE", "FA4301", "20260105", "Facture", "49,90"},
      {"BQ", "PRE0021", "20260112", "Prélèvement abonnement", "-49,90"},
      {"BQ", "PRE0022", "20260212", "Prélèvement abonnement", "-49,90"},
      {"VE", "FA4302", "20260605", "Facture", "49,90"}},
     {0, 1, 2, 3},
     {}},
    // Eight invoices each paid some weeks later, and an unapplied transfer
    // of 94,72 six weeks before an invoice of 94,72 that a transfer of
    // 92,94 pays less its fees: in an account whose pairs all come invoice
    // first, a payment ahead of the invoice is no simple reading.
    {"payment ahead of the invoice",
     {{"VE", "FA8001", "20260105", "Facture", "312,45"},
      {"BQ", "VIR8001", "20260204", "Virement Dupont", "-312,45"},
      {"VE", "FA8002", "20260112", "Facture", "1 045,18"},
      {"BQ", "VIR8002", "20260215", "Virement Dupont", "-1 045,18"},
      {"VE", "FA8003", "20260120", "Facture", "77,31"},
      {"BQ", "VIR8003", "20260301", "Virement Dupont", "-77,31"},
      {"VE", "FA8004", "20260202", "Facture", "2 486,09"},
      {"BQ", "VIR8004", "20260310", "Virement Dupont", "-2 486,09"},
      {"VE", "FA8005", "20260215", "Facture", "158,62"},
      {"BQ", "VIR8005", "20260320", "Virement Dupont", "-158,62"},
      {"VE", "FA8006", "20260303", "Facture", "634,27"},
      {"BQ", "VIR8006", "20260405", "Virement Dupont", "-634,27"},
      {"VE", "FA8007", "20260318", "Facture", "421,93"},
      {"BQ", "VIR8007", "20260420", "Virement Dupont", "-421,93"},
      {"VE", "FA8008", "20260401", "Facture", "1 893,56"},
      {"BQ", "VIR8008", "20260505", "Virement Dupont", "-1 893,56"},
      {"BQ", "VIR8009", "20260508", "Virement Dupont", "-94,72"},
      {"VE", "FA8009", "20260620", "Facture", "94,72"},
      {"BQ", "VIR8010", "20260801", "Virement Dupont", "-92,94"}},
     {16, 17, 18},
     {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}}},
    // A credit note names its invoice; what they leave to pay, 1 012,38,
    // one transfer pays exactly, and two other invoices, one issued after
    // it, happen to sum to that transfer too. The documents tie the first
    // two lines and say what they lack: the three lines are sure, the
    // chance sum is not.
    {"credit note completed by one payment",
     {{"VE", "FA8101", "20260105", "Facture FA8101", "1 264,38"},
      {"VE", "FA8102", "20260110", "Facture FA8102", "612,38"},
      {"VE", "FA8103", "20260220", "Facture FA8103", "400,00"},
      {"VE", "AV8101", "20260115", "Avoir AV8101 sur FA8101", "-252,00"},
      {"BQ", "VIR8101", "20260215", "Virement Dupont", "-1 012,38"}},
     {1, 2},
     {{0, 3, 4}}},
    // Five invoices before the transfer happen to sum to it too: the
    // credit note and its invoice say what is left to pay, a chance sum of
    // six lines does not stand against them.
    {"credit note completed by one payment beside six lines",
     {{"VE", "FA8301", "20260217", "Facture FA8301", "2 067,74"},
      {"VE", "AV8301", "20260228", "Avoir AV8301 sur FA8301", "-289,48"},
      {"VE", "FA8302", "20260302", "Facture FA8302", "162,97"},
      {"VE", "FA8303", "20260305", "Facture FA8303", "246,05"},
      {"VE", "FA8304", "20260310", "Facture FA8304", "560,11"},
      {"VE", "FA8305", "20260318", "Facture FA8305", "79,29"},
      {"VE", "FA8306", "20260325", "Facture FA8306", "729,84"},
      {"BQ", "VIR8301", "20260406", "Virement Dupont", "-1 778,26"}},
     {2, 3, 4, 5, 6},
     {{0, 1, 7}}},
    // The same, with a second transfer of 1 012,38: which one completes
    // the credit note is not provable.
    {"credit note, two payments could complete it",
     {{"VE", "FA8201", "20260105", "Facture FA8201", "1 264,38"},
      {"VE", "FA8202", "20260110", "Facture FA8202", "612,38"},
      {"VE", "FA8203", "20260112", "Facture FA8203", "400,00"},
      {"VE", "AV8201", "20260115", "Avoir AV8201 sur FA8201", "-252,00"},
      {"BQ", "VIR8201", "20260215", "Virement Dupont", "-1 012,38"},
      {"BQ", "VIR8202", "20260220", "Virement Dupont", "-1 012,38"}},
     {0, 1, 2, 3, 4, 5},
     {}},
    // In an account crowded with round prices (ten invoices of whole tens
    // each paid, quoting it), an open invoice of 1 950,00 and an unapplied
    // transfer of 1 950,00, alone in every count, and two open invoices of
    // round prices beside an unapplied transfer of their sum: round prices
    // meet by chance there, none of them is sure.
    {"round amounts in an account crowded with them",
     {
         {"VE", "FA8301", "20260318", "Facture", "1 950,00"},
         {"BQ", "VIR8301", "20260413", "Virement Dupont", "-1 950,00"},
         {"VE", "FA8302", "20260810", "Facture", "260,00"},
         {"VE", "FA8303", "20260825", "Facture", "3 650,00"},
         {"BQ", "VIR8302", "20260916", "Virement Dupont", "-3 910,00"},
         {"VE", "FA8400", "20260105", "Facture FA8400", "120,00"},
         {"BQ", "VIR8400", "20260205", "Règlement FA8400", "-120,00"},
         {"VE", "FA8401", "20260106", "Facture FA8401", "190,00"},
         {"BQ", "VIR8401", "20260206", "Règlement FA8401", "-190,00"},
         {"VE", "FA8402", "20260107", "Facture FA8402", "260,00"},
         {"BQ", "VIR8402", "20260207", "Règlement FA8402", "-260,00"},
         {"VE", "FA8403", "20260108", "Facture FA8403", "330,00"},
         {"BQ", "VIR8403", "20260208", "Règlement FA8403", "-330,00"},
         {"VE", "FA8404", "20260109", "Facture FA8404", "400,00"},
         {"BQ", "VIR8404", "20260209", "Règlement FA8404", "-400,00"},
         {"VE", "FA8405", "20260110", "Facture FA8405", "470,00"},
         {"BQ", "VIR8405", "20260210", "Règlement FA8405", "-470,00"},
         {"VE", "FA8406", "20260111", "Facture FA8406", "540,00"},
         {"BQ", "VIR8406", "20260211", "Règlement FA8406", "-540,00"},
         {"VE", "FA8407", "20260112", "Facture FA8407", "610,00"},
         {"BQ", "VIR8407", "20260212", "Règlement FA8407", "-610,00"},
         {"VE", "FA8408", "20260113", "Facture FA8408", "680,00"},
         {"BQ", "VIR8408", "20260213", "Règlement FA8408", "-680,00"},
         {"VE", "FA8409", "20260114", "Facture FA8409", "750,00"},
         {"BQ", "VIR8409", "20260214", "Règlement FA8409", "-750,00"},
     },
     {0, 1, 2, 3, 4},
     {}},
    // Five invoices before the payment happen to sum to 412,37 too: a
    // chance sum of six lines is found in any busy window, and the invoice
    // and the payment alone of their amount are the reading.
    {"six lines beside a unique pair",
     {{"VE", "FA5101", "20260105", "Facture", "101,11"},
      {"VE", "FA5102", "20260106", "Facture", "82,05"},
      {"VE", "FA5103", "20260108", "Facture", "75,33"},
      {"VE", "FA5104", "20260110", "Facture", "412,37"},
      {"VE", "FA5105", "20260112", "Facture", "90,01"},
      {"VE", "FA5106", "20260115", "Facture", "63,87"},
      {"BQ", "VIR5101", "20260205", "Virement Dupont", "-412,37"}},
     {0, 1, 2, 4, 5},
     {{3, 6}}},
    // The same the other way round: the transfer of 16 354,55 pays five
    // invoices and nothing else in its window makes its amount, and one of
    // them, 21,48, happens to meet an unapplied transfer of 21,48. Either
    // the pair or the six lines: neither is sure.
    {"six lines, the transfer's one reading, beside a pair",
     {{"VE", "FA5201", "20260628", "Facture", "1 857,77"},
      {"VE", "FA5202", "20260629", "Facture", "21,48"},
      {"VE", "FA5203", "20260702", "Facture", "984,61"},
      {"BQ", "VIR5201", "20260702", "Virement Dupont", "-21,48"},
      {"VE", "FA5204", "20260708", "Facture", "176,67"},
      {"VE", "FA5205", "20260715", "Facture", "13 314,02"},
      {"BQ", "VIR5202", "20260818", "Virement Dupont", "-16 354,55"}},
     {0, 1, 2, 3, 4, 5, 6},
     {}},
    // In an account whose prices are whole euros, an invoice of 48,00 and a
    // transfer of 48,00; two invoices of 17,00 and 31,00 also make the
    // transfer, and the second has a transfer of 31,00 of its own. In cents
    // the two pairs would be the reading (the chance sum breaks one); a pair
    // of two digits is no evidence where prices have so few values, and the
    // transfer of 48,00 may pay either. Nothing of it is sure.
    {"pairs of few digits in an account of whole euros",
     InWholeEuros({{"VE", "FA5301", "20260305", "Facture", "48,00"},
                   {"VE", "FA5302", "20260308", "Facture", "17,00"},
                   {"VE", "FA5303", "20260310", "Facture", "31,00"},
                   {"BQ", "VIR5302", "20260325", "Virement Dupont", "-31,00"},
                   {"BQ", "VIR5301", "20260402", "Virement Dupont", "-48,00"}}),
     {0, 1, 2, 3, 4},
     WholeEurosPairs(5)},
    // The same lines alone: too few to show prices in whole euros, the
    // pairs are the reading as they would be in cents.
    {"pairs of few digits, prices in cents",
     {{"VE", "FA5321", "20260305", "Facture", "48,00"},
      {"VE", "FA5322", "20260308", "Facture", "17,00"},
      {"VE", "FA5323", "20260310", "Facture", "31,00"},
      {"BQ", "VIR5322", "20260325", "Virement Dupont", "-31,00"},
      {"BQ", "VIR5321", "20260402", "Virement Dupont", "-48,00"}},
     {1},
     {{0, 4}, {2, 3}}},
    // The same with four digits (4 823,00 = 1 712,00 + 3 111,00): pairs as
    // rare a meeting as in cents, and the reading.
    {"pairs of four digits in an account of whole euros",
     InWholeEuros({{"VE", "FA5311", "20260305", "Facture", "4 823,00"},
                   {"VE", "FA5312", "20260308", "Facture", "1 712,00"},
                   {"VE", "FA5313", "20260310", "Facture", "3 111,00"},
                   {"BQ", "VIR5312", "20260325", "Virement Dupont", "-3 111,00"},
                   {"BQ", "VIR5311", "20260402", "Virement Dupont", "-4 823,00"}}),
     {1},
     Joined<std::vector<std::size_t>>({{0, 4}, {2, 3}}, WholeEurosPairs(5))},
    // Two invoices against three payments (700,00) take the invoice of the
    // pair: no simpler reading than the pair either.
    {"two lines against three beside a unique pair",
     {{"VE", "FA5111", "20260110", "Facture", "412,37"},
      {"VE", "FA5112", "20260112", "Facture", "287,63"},
      {"BQ", "VIR5111", "20260120", "Virement Dupont", "-250,13"},
      {"BQ", "VIR5112", "20260125", "Virement Dupont", "-231,50"},
      {"BQ", "VIR5113", "20260201", "Virement Dupont", "-218,37"},
      {"BQ", "VIR5114", "20260205", "Virement Dupont", "-412,37"}},
     {1, 2, 3, 4},
     {{0, 5}}},
    // The same five invoices against a payment for two other invoices: a
    // payment for five invoices is as good a reading as one for two, and
    // nothing is sure.
    {"six lines beside a group of three",
     {{"VE", "FA5121", "20260105", "Facture", "101,11"},
      {"VE", "FA5122", "20260106", "Facture", "82,05"},
      {"VE", "FA5123", "20260108", "Facture", "75,33"},
      {"VE", "FA5124", "20260110", "Facture", "300,15"},
      {"VE", "FA5125", "20260111", "Facture", "112,22"},
      {"VE", "FA5126", "20260112", "Facture", "90,01"},
      {"VE", "FA5127", "20260115", "Facture", "63,87"},
      {"BQ", "VIR5121", "20260205", "Virement Dupont", "-412,37"}},
     {0, 1, 2, 3, 4, 5, 6, 7},
     {}},
    // The same with the invoice of 300,15 paid alone: the reading of the
    // payment as 300,15 + 112,22 breaks that pair, but a chance sum of six
    // lines is no proof either, whatever anchors its competitors.
    {"six lines anchored by a unique pair",
     {{"VE", "FA5131", "20260105", "Facture", "101,11"},
      {"VE", "FA5132", "20260106", "Facture", "82,05"},
      {"VE", "FA5133", "20260108", "Facture", "75,33"},
      {"VE", "FA5134", "20260110", "Facture", "300,15"},
      {"VE", "FA5135", "20260111", "Facture", "112,22"},
      {"VE", "FA5136", "20260112", "Facture", "90,01"},
      {"VE", "FA5137", "20260115", "Facture", "63,87"},
      {"BQ", "VIR5131", "20260201", "Virement Dupont", "-300,15"},
      {"BQ", "VIR5132", "20260205", "Virement Dupont", "-412,37"}},
     {0, 1, 2, 4, 5, 6, 8},
     {}},
    // An invoice less a credit note of 175,80, paid for the rest, and an
    // invoice of 175,80 paid alike: which of the credit note and the
    // payment goes with which invoice is not provable, the whole is right.
    {"credit note equal to a payment",
     {{"VE", "FA5201", "20260105", "Facture", "703,20"},
      {"VE", "AV5201", "20260110", "Avoir", "-175,80"},
      {"VE", "FA5202", "20260115", "Facture", "175,80"},
      {"BQ", "VIR5201", "20260201", "Virement Dupont", "-175,80"},
      {"BQ", "VIR5202", "20260205", "Virement Dupont", "-527,40"}},
     {},
     {{0, 1, 2, 3, 4}}},
    // The same with a third line of 175,80 that nothing pays: one of them
    // is left open, and which is not provable.
    {"credit note equal to two payments",
     {{"VE", "FA5211", "20260105", "Facture", "703,20"},
      {"VE", "AV5211", "20260110", "Avoir", "-175,80"},
      {"VE", "FA5212", "20260115", "Facture", "175,80"},
      {"BQ", "VIR5211", "20260201", "Virement Dupont", "-175,80"},
      {"BQ", "VIR5212", "20260205", "Virement Dupont", "-527,40"},
      {"BQ", "VIR5213", "20260210", "Virement Dupont", "-175,80"}},
     {0, 1, 2, 3, 4, 5},
     {}},
    // A round price three invoices share, each paid in the account's usual
    // order: the six lines are a union of pairs whichever pays which.
    {"round price shared, paid in the usual order",
     InUsualOrder({{"VE", "FA6101", "20260110", "Facture", "250,00"},
                   {"BQ", "VIR6101", "20260125", "Virement Dupont", "-250,00"},
                   {"VE", "FA6102", "20260210", "Facture", "250,00"},
                   {"BQ", "VIR6102", "20260225", "Virement Dupont", "-250,00"},
                   {"VE", "FA6103", "20260310", "Facture", "250,00"},
                   {"BQ", "VIR6103", "20260325", "Virement Dupont", "-250,00"}}),
     {},
     {{0, 1, 2, 3, 4, 5}}},
    // The same price twice, but an unapplied transfer ahead of every
    // invoice and an open invoice after the last payment: taken in date
    // order the pairs go against the account's order, a chance meeting.
    {"round price shared, a payment ahead of the invoices",
     InUsualOrder({{"BQ", "VIR6111", "20260725", "Virement Dupont", "-3 290,00"},
                   {"VE", "FA6111", "20260831", "Facture", "3 290,00"},
                   {"BQ", "VIR6112", "20260914", "Virement Dupont", "-3 290,00"},
                   {"VE", "FA6112", "20261008", "Facture", "3 290,00"}}),
     {0, 1, 2, 3},
     {}},
    // Two subscriptions, each month paid, and an unapplied transfer of
    // 80,05 = 49,90 + 30,15: that reading would leave a month of each
    // without its payment. The subscriptions are the reading.
    {"chance sum breaking equal amounts",
     {{"VE", "FA6201", "20260103", "Facture", "49,90"},
      {"BQ", "VIR6201", "20260110", "Prélèvement", "-49,90"},
      {"VE", "FA6202", "20260203", "Facture", "49,90"},
      {"BQ", "VIR6202", "20260210", "Prélèvement", "-49,90"},
      {"VE", "FA6203", "20260105", "Facture", "30,15"},
      {"BQ", "VIR6203", "20260112", "Prélèvement", "-30,15"},
      {"VE", "FA6204", "20260205", "Facture", "30,15"},
      {"BQ", "VIR6204", "20260212", "Prélèvement", "-30,15"},
      {"BQ", "VIR6205", "20260215", "Virement Dupont", "-80,05"}},
     {8},
     {{0, 1, 2, 3}, {4, 5, 6, 7}}},
    // The same chance sum against a unique pair, its invoice of 49,90 paid
    // ahead against the account's order: that pair is no reading to hold
    // against the sum, which stays a competitor of the pair.
    {"chance sum breaking a pair the other way round",
     InUsualOrder({{"VE", "FA6211", "20260105", "Facture", "180,37"},
                   {"BQ", "VIR6211", "20260210", "Virement Dupont", "-180,37"},
                   {"VE", "FA6212", "20260108", "Facture", "130,47"},
                   {"BQ", "VIR6212", "20260101", "Virement Dupont", "-49,90"},
                   {"VE", "FA6213", "20260120", "Facture", "49,90"}}),
     {0, 1, 2, 3, 4},
     {}},
    // Alone in every count, but the payment lies between the invoices it
    // would settle: no reading an accountant holds, so no sure group.
    {"group alone whose sides interleave",
     {{"VE", "FA6301", "20260510", "Facture", "3 510,00"},
      {"BQ", "VIR6301", "20260518", "Virement Dupont", "-3 950,00"},
      {"VE", "FA6302", "20260706", "Facture", "327,16"},
      {"VE", "FA6303", "20260710", "Facture", "112,84"}},
     {0, 1, 2, 3},
     {}},
    // The plain cases stay sure: a quoted invoice, a unique pair, a
    // payment for two invoices.
    {"plain groups are sure",
     {{"VE", "FA3001", "20260105", "Facture FA3001", "1 200,00"},
      {"BQ", "VIR0020", "20260201", "Règlement FA3001", "-1 200,00"},
      {"VE", "FA3002", "20260110", "Facture", "89,40"},
      {"BQ", "VIR0021", "20260212", "Virement Dupont", "-89,40"},
      {"VE", "FA3003", "20260301", "Facture", "310,00"},
      {"VE", "FA3004", "20260302", "Facture", "145,55"},
      {"BQ", "VIR0022", "20260401", "Virement Dupont", "-455,55"}},
     {},
     {{0, 1}, {2, 3}, {4, 5, 6}}},
};

INSTANTIATE_TEST_SUITE_P(Traps, AutoTraps, testing::ValuesIn(Traps));

}  // namespace
}  // namespace tallivo
