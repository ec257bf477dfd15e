// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic customer and supplier accounts with planted groups, for measuring
// automatic lettering (precision, recall) and its cost; the tests include it
// too. Each line knows the group it truly belongs to.
//
// Kinds of groups: one payment per invoice, one payment for several
// invoices, several payments for one invoice, an invoice less a credit note
// paid for the rest, monthly subscriptions of one amount (some paid out of
// order), the same amount owed twice, and, on request, near groups (a payment
// off by fees or rounding of 0,01 to 5,00). Noise: open invoices, unapplied
// payments, and groups lettered already (in a FEC only). Some
// amounts are round (tens of euros), as services are billed.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "amounts/TextEncoding.h"
#include "lettering/AutoLettering.h"

namespace tallivo::bench {

struct TPlantedLine {
  TAutoLine Line;
  int Group = -1;         // the true group, -1 for an open invoice or unapplied payment
  bool Lettered = false;  // lettered already in the FEC (not an open line)
};

struct TPlantedAccount {
  std::string Key, Label;
  bool Customer = true;
  std::vector<TPlantedLine> Lines;     // by date
  std::vector<int64_t> GroupGap;       // per group: 0 for an exact group, else its sum in cents
  std::vector<std::string> GroupKind;  // per group: how it was made ("single", "twice"...)
};

struct TAccountShape {
  int Groups = 60;         // planted groups, before noise
  double NearShare = 0.0;  // share of groups made near (fees, rounding)
  double LetteredShare = 0.0;
  bool Customer = true;
  int Year = 2026;
  // The harder year-end shapes and an accountant's traps beside the usual
  // groups: payments months late, two invoices paid in two instalments,
  // credit notes equal to payments, round prices shared by many invoices,
  // payments naming an open invoice they do not match, piece numbers that
  // are small numbers.
  bool Hard = false;
  // Every price in whole euros (a trade that invoices 150,00, 1 230,00),
  // credit notes and instalments too: chance sums meet a hundred times as
  // often as in cents.
  bool WholeEuros = false;
};

inline std::string Cents(int64_t C) {
  const int64_t m = C < 0 ? -C : C;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", C < 0 ? "-" : "",
                static_cast<long long>(m / 100), static_cast<long long>(m % 100));
  return text;
}

inline std::string DateText(int Year, int Day) {
  const std::chrono::sys_days d =
      std::chrono::sys_days{std::chrono::year{Year} / 1 / 1} + std::chrono::days{Day};
  const std::chrono::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

inline std::u16string U16(const std::string& Text) {
  std::u16string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c < 0x80) {
      out.push_back(c);
    } else if (i + 1 < Text.size()) {  // the two-byte letters of French
      out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) |
                                          (static_cast<unsigned char>(Text[++i]) & 0x3F)));
    }
  }
  return out;
}

class TAccountGenerator {
 public:
  explicit TAccountGenerator(unsigned Seed) : FRng(Seed) {}

  TPlantedAccount Account(const std::string& Key, const std::string& Label,
                          const TAccountShape& Shape) {
    FAccount = TPlantedAccount{};
    FAccount.Key = Key;
    FAccount.Label = Label;
    FAccount.Customer = Shape.Customer;
    FShape = Shape;
    for (int g = 0; g < Shape.Groups; ++g) {
      if (Shape.Hard && Uniform() < 0.1) {
        HardGroup(Int(0, 340));
        continue;
      }
      const bool near = Uniform() < Shape.NearShare;
      const double kind = Uniform();
      const int day = Int(0, 340);
      if (kind < 0.47) {
        Single(day, near);
      } else if (kind < 0.62) {
        ForSeveral(day, near);
      } else if (kind < 0.72) {
        InParts(day);
      } else if (kind < 0.80) {
        WithCreditNote(day);
      } else if (kind < 0.82) {
        Subscription(day);
      } else if (kind < 0.85) {
        Twice(day);
      } else if (kind < 0.93) {
        Invoice(day, Amount(), -1);  // open invoice
      } else {
        Payment(day, Amount(), -1, "Virement " + FAccount.Label);  // unapplied payment
      }
    }
    std::stable_sort(
        FAccount.Lines.begin(), FAccount.Lines.end(),
        [](const TPlantedLine& A, const TPlantedLine& B) { return A.Line.Date < B.Line.Date; });
    // Whole groups lettered already.
    std::vector<char> lettered(FAccount.GroupGap.size(), 0);
    for (auto& l : lettered) l = Uniform() < Shape.LetteredShare;
    for (auto& line : FAccount.Lines)
      if (line.Group >= 0 && lettered[static_cast<std::size_t>(line.Group)]) line.Lettered = true;
    return FAccount;
  }

  // Random helpers, public for the FEC's other lines.
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(FRng); }
  int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRng); }

  // An amount in cents: some round (tens of euros from 50,00 to 5 000,00),
  // the rest spread from 15,00 to 15 000,00.
  int64_t Amount() {
    if (Uniform() < 0.15) return 1000 * Int(5, 500);
    return Price(static_cast<int64_t>(std::exp(std::log(1500.0) + Uniform() * std::log(1000.0))));
  }
  // A share of an amount, in whole euros when the account's prices are.
  int64_t Price(int64_t Cents_) const {
    return FShape.WholeEuros ? std::max<int64_t>(100, Cents_ / 100 * 100) : Cents_;
  }

 private:
  // Sign of an invoice on this account: a debit for a customer.
  int64_t InvoiceSign() const { return FAccount.Customer ? 1 : -1; }

  int NewGroup(const char* Kind, int64_t Gap = 0) {
    FAccount.GroupGap.push_back(Gap);
    FAccount.GroupKind.push_back(Kind);
    return static_cast<int>(FAccount.GroupGap.size()) - 1;
  }

  std::string NextInvoiceRef() {
    char text[32];
    if (FAccount.Customer)
      std::snprintf(text, sizeof text, "FA%d-%05d", FShape.Year, ++FInvoices);
    else
      std::snprintf(text, sizeof text, "F%s-%04d", FAccount.Key.c_str(), ++FInvoices);
    return text;
  }

  void Add(int Day, int64_t Cents_, int Group, const std::string& Piece, const std::string& Label) {
    TPlantedLine line;
    line.Line.Amount = Cents(Cents_);
    line.Line.Date = DateText(FShape.Year, Day);
    line.Line.PieceRef = U16(Piece);
    line.Line.Label = U16(Label);
    line.Group = Group;
    FAccount.Lines.push_back(std::move(line));
  }

  std::string Invoice(int Day, int64_t Cents_, int Group) {
    const std::string ref = NextInvoiceRef();
    Add(Day, InvoiceSign() * Cents_, Group, ref, "Facture " + ref);
    return ref;
  }

  void Payment(int Day, int64_t Cents_, int Group, const std::string& Label) {
    char piece[32];
    std::snprintf(piece, sizeof piece, "VIR%06d", ++FPayments);
    Add(Day, -InvoiceSign() * Cents_, Group, piece, Label);
  }

  // Half the customers' transfers quote the invoices they pay (SEPA
  // remittance information); the company's own payments to suppliers more
  // often.
  std::string PaymentLabel(const std::vector<std::string>& Refs) {
    if (Uniform() < (FAccount.Customer ? 0.5 : 0.6)) {
      std::string label = "Règlement";
      for (const auto& r : Refs) label += " " + r;
      return label;
    }
    return "Virement " + FAccount.Label;
  }

  int64_t Fee() {
    const int64_t fee = Uniform() < 0.5 ? Int(1, 99) : Int(100, 500);
    return Uniform() < 0.7 ? fee : -fee;  // mostly paid less
  }

  void Single(int Day, bool Near) {
    const int64_t amount = Amount();
    const int64_t fee = Near ? Fee() : 0;
    const int g = NewGroup("single", InvoiceSign() * fee);
    const std::string ref = Invoice(Day, amount, g);
    Payment(Day + Int(3, 70), amount - fee, g, PaymentLabel({ref}));
  }

  void ForSeveral(int Day, bool Near) {
    const int count = Int(2, 5);
    const int64_t fee = Near ? Fee() : 0;
    const int g = NewGroup("several", InvoiceSign() * fee);
    int64_t total = 0;
    std::vector<std::string> refs;
    for (int i = 0; i < count; ++i) {
      const int64_t a = Amount();
      total += a;
      refs.push_back(Invoice(Day + Int(0, 25), a, g));
    }
    Payment(Day + Int(30, 65), total - fee, g, PaymentLabel(refs));
  }

  void InParts(int Day) {
    const int parts = Int(2, 3);
    const int64_t amount = std::max<int64_t>(Amount(), 100 * parts);
    const int g = NewGroup("parts");
    const std::string ref = Invoice(Day, amount, g);
    int64_t left = amount;
    for (int i = 0; i < parts; ++i) {
      const int64_t part = i + 1 == parts ? left : Price(left * Int(25, 60) / 100);
      left -= part;
      Payment(Day + 10 + 25 * i + Int(0, 10), part, g,
              Uniform() < 0.3 ? "Acompte " + ref : "Virement " + FAccount.Label);
    }
  }

  void WithCreditNote(int Day) {
    const int64_t amount = Amount();
    const int64_t credit = Price(std::max<int64_t>(1, amount * Int(5, 40) / 100));
    const int g = NewGroup("credit note");
    const std::string ref = Invoice(Day, amount, g);
    char note[32];
    std::snprintf(note, sizeof note, "AV%d-%05d", FShape.Year, ++FNotes);
    Add(Day + Int(2, 20), -InvoiceSign() * credit, g, note,
        std::string("Avoir ") + note + " sur " + ref);
    Payment(Day + Int(25, 60), amount - credit, g, PaymentLabel({ref}));
  }

  // Monthly invoices of one amount, each paid some days later; now and then
  // two months are paid in swapped order.
  void Subscription(int Day) {
    const int64_t amount = Uniform() < 0.5 ? 4990 : 100 * Int(20, 300);
    const int months = Int(3, 8);
    const int first = Day % 28;
    std::vector<int> paid(static_cast<std::size_t>(months));
    for (int m = 0; m < months; ++m)
      paid[static_cast<std::size_t>(m)] = first + 30 * m + Int(3, 12);
    for (int m = 0; m + 1 < months; ++m)
      if (Uniform() < 0.15)
        std::swap(paid[static_cast<std::size_t>(m)], paid[static_cast<std::size_t>(m) + 1]);
    for (int m = 0; m < months && first + 30 * m < 360; ++m) {
      const int g = NewGroup("subscription");
      const std::string ref = Invoice(first + 30 * m, amount, g);
      Payment(paid[static_cast<std::size_t>(m)] + 2, amount, g,
              Uniform() < 0.5 ? "Prélèvement " + ref : "Prélèvement abonnement");
    }
  }

  // Two invoices of one amount a few weeks apart, each paid.
  void Twice(int Day) {
    const int64_t amount = Amount();
    for (int k = 0; k < 2; ++k) {
      const int g = NewGroup("twice");
      const int d = Day + 20 * k;
      const std::string ref = Invoice(d, amount, g);
      Payment(d + Int(10, 40), amount, g, PaymentLabel({ref}));
    }
  }

  void HardGroup(int Day) {
    const double kind = Uniform();
    if (kind < 0.2) {
      // Paid three to five months later: outside any date window.
      const int64_t amount = Amount();
      const int g = NewGroup("late");
      const std::string ref = Invoice(Day, amount, g);
      Payment(Day + Int(90, 150), amount, g, PaymentLabel({ref}));
    } else if (kind < 0.4) {
      // Two invoices paid in two instalments that match neither.
      const int64_t a = Amount(), b = Amount();
      const int64_t first = Price((a + b) * Int(30, 70) / 100);
      const int g = NewGroup("instalments");
      Invoice(Day, a, g);
      Invoice(Day + Int(0, 10), b, g);
      Payment(Day + Int(20, 40), first, g, "Virement " + FAccount.Label);
      Payment(Day + Int(41, 60), a + b - first, g, "Virement " + FAccount.Label);
    } else if (kind < 0.55) {
      // A credit note whose amount is that of a payment nearby.
      const int64_t amount = Amount();
      const int64_t credit = Price(std::max<int64_t>(100, amount / 4));
      const int g = NewGroup("credit = payment");
      Invoice(Day, amount, g);
      char note[32];
      std::snprintf(note, sizeof note, "AV%d-%05d", FShape.Year, ++FNotes);
      Add(Day + 5, -InvoiceSign() * credit, g, note, std::string("Avoir ") + note);
      Payment(Day + Int(25, 50), amount - credit, g, "Virement " + FAccount.Label);
      const int h = NewGroup("credit = payment");
      Invoice(Day + Int(0, 20), credit, h);
      Payment(Day + Int(10, 40), credit, h, "Virement " + FAccount.Label);
    } else if (kind < 0.75) {
      // A round price many invoices share, each paid.
      const int64_t price = 100 * (Uniform() < 0.5 ? 100 : 250);
      for (int k = 0; k < Int(2, 4); ++k) {
        const int g = NewGroup("round price");
        const int d = Day + Int(0, 40);
        Invoice(d, price, g);
        Payment(d + Int(5, 45), price, g, "Virement " + FAccount.Label);
      }
    } else if (kind < 0.9) {
      // A payment naming an open invoice it does not match (short by a few
      // cents), and two later invoices that happen to sum to it.
      const int64_t amount = Amount();
      const int64_t paid = amount - Int(1, 99);
      const std::string ref = Invoice(Day, amount, -1);
      Payment(Day + Int(20, 40), paid, -1, "Règlement " + ref);
      const int64_t part = Price(paid * Int(30, 70) / 100);
      Invoice(Day + Int(41, 50), part, -1);
      Invoice(Day + Int(41, 50), paid - part, -1);
    } else {
      // Piece numbers that are small numbers, a cheque naming a day.
      const int64_t amount = 100 * Int(100, 400);
      const int g = NewGroup("small pieces");
      const int d = Day % 300;
      Add(d, InvoiceSign() * amount, -1, std::to_string(Int(10, 28)), "Facture");
      Add(d + 3, InvoiceSign() * amount, g, std::to_string(Int(10, 28)), "Facture");
      char label[64];
      std::snprintf(label, sizeof label, "Chèque remis le %d juin", Int(10, 28));
      Add(d + Int(20, 50), -InvoiceSign() * amount, g, "CHQ", label);
    }
  }

  std::mt19937 FRng;
  TPlantedAccount FAccount;
  TAccountShape FShape;
  int FInvoices = 0, FPayments = 0, FNotes = 0;
};

// Twenty busy accounts (300 open lines and more) with the harder shapes and
// an accountant's traps (Hard, unless told), two customers for one supplier.
inline std::vector<TPlantedAccount> BusyAccounts(unsigned Seed, bool Hard = true,
                                                 bool WholeEuros = false) {
  TAccountGenerator generator(Seed);
  std::vector<TPlantedAccount> out;
  for (int a = 0; a < 20; ++a) {
    TAccountShape shape;
    shape.Customer = a % 3 != 2;
    shape.Groups = generator.Int(120, 250);
    shape.Hard = Hard;
    shape.WholeEuros = WholeEuros;
    out.push_back(generator.Account("B" + std::to_string(a), "Tiers", shape));
  }
  return out;
}

// The open lines of an account, as the automatic lettering reads them, and
// for each its planted line.
inline std::vector<TAutoLine> OpenLines(const TPlantedAccount& Account,
                                        std::vector<std::size_t>* Planted = nullptr) {
  std::vector<TAutoLine> out;
  for (std::size_t i = 0; i < Account.Lines.size(); ++i) {
    if (Account.Lines[i].Lettered) continue;
    out.push_back(Account.Lines[i].Line);
    out.back().Line = out.size();
    if (Planted) Planted->push_back(i);
  }
  return out;
}

// Precision and recall of a result against the planted groups.
struct TScore {
  std::size_t TrueGroups = 0;  // exact groups with every line open
  std::size_t Sure = 0;        // sure groups
  std::size_t SureWrong = 0;   // sure groups that are not a union of true groups
  std::size_t TrueAsSure = 0;  // true groups inside a right sure group
  std::size_t TrueFound = 0;   // true groups inside a right group, sure or to review
  std::size_t Review = 0;
  std::size_t NearGroups = 0;    // near groups with every line open
  std::size_t NearProposed = 0;  // proposed exactly, with the right gap
  std::size_t NearSure = 0;      // near groups with a line in a sure group
  std::size_t Uncounted = 0;

  TScore& operator+=(const TScore& O) {
    TrueGroups += O.TrueGroups;
    Sure += O.Sure;
    SureWrong += O.SureWrong;
    TrueAsSure += O.TrueAsSure;
    TrueFound += O.TrueFound;
    Review += O.Review;
    NearGroups += O.NearGroups;
    NearProposed += O.NearProposed;
    NearSure += O.NearSure;
    Uncounted += O.Uncounted;
    return *this;
  }
};

inline TScore Score(const TPlantedAccount& Account, const std::vector<std::size_t>& Planted,
                    const TAutoResult& Result) {
  TScore score;
  const std::size_t groups = Account.GroupGap.size();
  std::vector<std::size_t> openSize(groups, 0), totalSize(groups, 0);
  for (std::size_t i = 0; i < Account.Lines.size(); ++i) {
    const int g = Account.Lines[i].Group;
    if (g < 0) continue;
    ++totalSize[static_cast<std::size_t>(g)];
    if (!Account.Lines[i].Lettered) ++openSize[static_cast<std::size_t>(g)];
  }
  std::vector<char> whole(groups, 0);
  for (std::size_t g = 0; g < groups; ++g) {
    whole[g] = openSize[g] == totalSize[g] && totalSize[g] > 0;
    if (!whole[g]) continue;
    if (Account.GroupGap[g] == 0)
      ++score.TrueGroups;
    else
      ++score.NearGroups;
  }
  std::vector<char> asSure(groups, 0), found(groups, 0), nearSure(groups, 0);
  for (const TAutoGroup& group : Result.Groups) {
    if (group.Sure)
      ++score.Sure;
    else
      ++score.Review;
    if (group.Uncounted) ++score.Uncounted;
    // A union of whole true groups: every line planted in one, every such
    // group entirely inside.
    std::set<int> touched;
    bool union_ = true;
    for (std::size_t m : group.Members) {
      const int g = Account.Lines[Planted[m]].Group;
      if (g < 0)
        union_ = false;
      else
        touched.insert(g);
      if (group.Sure && g >= 0 && Account.GroupGap[static_cast<std::size_t>(g)] != 0)
        nearSure[static_cast<std::size_t>(g)] = 1;
    }
    std::size_t inside = 0;
    for (int g : touched) inside += openSize[static_cast<std::size_t>(g)];
    union_ = union_ && inside == group.Members.size() &&
             std::all_of(touched.begin(), touched.end(),
                         [&](int G) { return whole[static_cast<std::size_t>(G)] != 0; });
    if (group.Sure && !union_) ++score.SureWrong;
    if (!union_) continue;
    for (int g : touched) {
      const auto u = static_cast<std::size_t>(g);
      if (Account.GroupGap[u] != 0) {
        if (touched.size() == 1 && group.Gap == Cents(Account.GroupGap[u])) found[u] = 1;
        continue;
      }
      found[u] = 1;
      if (group.Sure) asSure[u] = 1;
    }
  }
  for (std::size_t g = 0; g < groups; ++g) {
    if (!whole[g]) continue;
    if (Account.GroupGap[g] == 0) {
      score.TrueAsSure += asSure[g];
      score.TrueFound += found[g];
    } else {
      score.NearProposed += found[g];
      score.NearSure += nearSure[g];
    }
  }
  return score;
}

}  // namespace tallivo::bench

namespace tallivo::bench {

// A FEC of about Lines lines: customer (411000) and supplier (401000)
// auxiliary accounts with planted groups, each line with its counterpart
// (706000 sales, 607000 purchases, 512000 bank), groups lettered already
// carrying their code. Tab-separated, UTF-8. Accounts hold 5 to 60 groups,
// one in ten 100 to 250.
inline std::string GenerateFec(std::size_t Lines, unsigned Seed,
                               std::vector<TPlantedAccount>* Planted = nullptr,
                               double NearShare = 0.0) {
  TAccountGenerator generator(Seed);
  std::string out =
      "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
      "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
      "ValidDate\tMontantdevise\tIdevise\n";
  std::size_t written = 1, number = 0;
  const auto amount = [](const std::string& Canonical, bool Debit) {
    std::string text = Canonical[0] == '-' ? Canonical.substr(1) : Canonical;
    std::replace(text.begin(), text.end(), '.', ',');
    const bool positive = Canonical[0] != '-';
    return std::pair<std::string, std::string>{positive == Debit ? text : "0,00",
                                               positive == Debit ? "0,00" : text};
  };
  for (int a = 0; written < Lines; ++a) {
    TAccountShape shape;
    shape.Customer = a % 3 != 2;
    shape.Groups = a % 10 == 0 ? generator.Int(100, 250) : generator.Int(5, 60);
    shape.LetteredShare = 0.3;
    shape.NearShare = NearShare;
    char key[16];
    std::snprintf(key, sizeof key, "%c%05d", shape.Customer ? 'C' : 'F', a);
    TPlantedAccount account = generator.Account(key, std::string("Tiers ") + key, shape);
    const std::string compte = shape.Customer ? "411000" : "401000";
    for (const TPlantedLine& line : account.Lines) {
      const bool invoice = (line.Line.Amount[0] != '-') == shape.Customer;
      const std::string journal =
          invoice ? (shape.Customer ? "VE\tVentes" : "AC\tAchats") : "BQ\tBanque";
      const std::string other =
          invoice ? (shape.Customer ? "706000\tVentes" : "607000\tAchats") : "512000\tBanque";
      const std::string num = std::to_string(++number);
      const std::string date = line.Line.Date;
      const std::string piece = ToUtf8(line.Line.PieceRef), label = ToUtf8(line.Line.Label);
      std::string code, dateLet;
      if (line.Lettered) {
        // Codes per group: AAA + group, three letters.
        const int g = line.Group;
        code = {static_cast<char>('A' + g / 676 % 26), static_cast<char>('A' + g / 26 % 26),
                static_cast<char>('A' + g % 26)};
        dateLet = date;
      }
      const auto [d, c] = amount(line.Line.Amount, true);
      out += journal + "\t" + num + "\t" + date + "\t" + compte + "\t" +
             (shape.Customer ? "Clients" : "Fournisseurs") + "\t" + key + "\t" + account.Label +
             "\t" + piece + "\t" + date + "\t" + label + "\t" + d + "\t" + c + "\t" + code + "\t" +
             dateLet + "\t" + date + "\t\t\n";
      out += journal + "\t" + num + "\t" + date + "\t" + other + "\t\t\t" + piece + "\t" + date +
             "\t" + label + "\t" + c + "\t" + d + "\t\t\t" + date + "\t\t\n";
      written += 2;
    }
    if (Planted) Planted->push_back(std::move(account));
  }
  return out;
}

}  // namespace tallivo::bench
