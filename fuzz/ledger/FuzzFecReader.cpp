// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary lines under a FEC header to the FEC reader and checks what
// it reads against a plain field split of the same bytes, then the copies it
// writes. Input: one byte choosing the header (separator, amount columns,
// line end, an extra column), then the lines that follow it.
//
// A refusal (EFecError) is a fine answer; any other exception escapes and
// ends the run, as does a failed check (abort, with the reason on stderr).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"

namespace {

using namespace tallivo;

[[noreturn]] void Fail(const char* What, std::size_t Entry) {
  std::fprintf(stderr, "check failed: %s (entry %zu)\n", What, Entry);
  std::abort();
}

void Check(bool Condition, const char* What, std::size_t Entry = 0) {
  if (!Condition) Fail(What, Entry);
}

struct TSpan {
  std::size_t Begin = 0, End = 0;
};

// The fields of the record at Begin as a plain reading of quoting gives
// them: a field that starts with a quote runs to the quote that is not
// doubled, any other to the separator or the line feed (a carriage return
// before the line feed, or at the end, left out). Sets Next past the
// record's line end.
std::vector<TSpan> SplitPlainly(std::string_view Bytes, std::size_t Begin, char Separator,
                                std::size_t& Next) {
  std::vector<TSpan> spans;
  std::size_t pos = Begin;
  for (;;) {
    TSpan span;
    if (pos < Bytes.size() && Bytes[pos] == '"') {
      std::size_t at = pos + 1;
      while (at < Bytes.size() &&
             !(Bytes[at] == '"' && (at + 1 >= Bytes.size() || Bytes[at + 1] != '"')))
        at += Bytes[at] == '"' ? 2 : 1;
      span = {pos + 1, at};
      pos = at + 1;
    } else {
      std::size_t end = pos;
      while (end < Bytes.size() && Bytes[end] != Separator && Bytes[end] != '\n') ++end;
      std::size_t valueEnd = end;
      if ((end == Bytes.size() || Bytes[end] == '\n') && valueEnd > pos &&
          Bytes[valueEnd - 1] == '\r')
        --valueEnd;
      span = {pos, valueEnd};
      pos = end;
    }
    spans.push_back(span);
    if (pos < Bytes.size() && Bytes[pos] == Separator) {
      ++pos;
      continue;
    }
    if (pos < Bytes.size() && Bytes[pos] == '\r') ++pos;
    Next = pos < Bytes.size() ? pos + 1 : pos;
    return spans;
  }
}

std::string Header(std::uint8_t Choice, char& Separator) {
  static const char Separators[] = {'\t', '|', ';'};
  Separator = Separators[Choice % 3];
  const bool montantSens = (Choice / 3) % 2 != 0;
  const bool crlf = (Choice / 6) % 2 != 0;
  const bool extra = (Choice / 12) % 2 != 0;
  std::string header;
  for (std::size_t f = 0; f < 18; ++f) {
    auto field = static_cast<TFecField>(f);
    if (montantSens && field == TFecField::Debit) field = TFecField::Montant;
    if (montantSens && field == TFecField::Credit) field = TFecField::Sens;
    if (f > 0) header += Separator;
    header += FecFieldName(field);
  }
  if (extra) header += std::string(1, Separator) + "Autre";
  return header + (crlf ? "\r\n" : "\n");
}

void CheckFields(const TFecFile& File) {
  const std::string_view bytes = File.Bytes();
  std::vector<std::optional<std::size_t>> columns(FecFieldCount);
  for (std::size_t f = 0; f < FecFieldCount; ++f)
    columns[f] = File.ColumnOf(static_cast<TFecField>(f));
  Check(columns[0] == std::size_t{0}, "JournalCode is the first column");
  std::size_t previousEnd = 0;
  for (std::size_t e = 0; e < File.EntryCount(); ++e) {
    std::size_t begin = File.FieldOffset(e, TFecField::JournalCode);
    if (begin > 0 && bytes[begin - 1] == '"') --begin;
    Check(begin >= previousEnd, "records in file order", e);
    std::size_t next = 0;
    const auto spans = SplitPlainly(bytes, begin, File.Separator(), next);
    Check(spans.size() == File.FieldsPerLine(), "as many fields as the header", e);
    for (std::size_t f = 0; f < FecFieldCount; ++f) {
      if (!columns[f]) continue;
      const auto which = static_cast<TFecField>(f);
      const TSpan span = spans[*columns[f]];
      const std::string_view field = File.Field(e, which);
      Check(File.FieldOffset(e, which) == span.Begin, "field starts where the split says", e);
      Check(field.data() == bytes.data() + span.Begin && field.size() == span.End - span.Begin,
            "field is the split's bytes", e);
    }
    const auto pair = File.FieldPair(e, TFecField::EcritureLet, TFecField::CompteNum);
    Check(pair.first == File.Field(e, TFecField::EcritureLet) &&
              pair.first.data() == File.Field(e, TFecField::EcritureLet).data(),
          "field pair's first", e);
    Check(pair.second.data() == File.Field(e, TFecField::CompteNum).data(), "field pair's second",
          e);
    Check(File.EntryAtLine(File.EntryLine(e)) == e, "entry found again by its line", e);
    previousEnd = next;
  }
}

void CheckAccounts(const TFecFile& File) {
  std::size_t lines = 0;
  for (std::size_t a = 0; a < File.Accounts().size(); ++a) {
    const TFecAccount& account = File.Accounts()[a];
    lines += account.LineCount;
    const auto open = File.UnletteredEntries(a);
    Check(open.size() == account.UnletteredCount, "open lines as counted", a);
    for (const TFecEntry& entry : open) {
      const auto e = File.EntryAtLine(entry.Line);
      Check(e.has_value() && !File.IsLettered(*e), "open line is an unlettered entry", a);
    }
    Check(File.FindAccount(account.Key) == a, "account found by its key", a);
  }
  Check(lines == File.EntryCount(), "every entry in one account");
}

void CheckCopies(const TFecFile& File) {
  Check(WriteLetteredFec(File, {}, "20261215") == File.Bytes(), "copy without lettering");
  std::vector<TFecLettering> letterings;
  for (std::size_t a = 0; a < File.Accounts().size() && letterings.size() < 3; ++a)
    for (const TFecEntry& entry : File.UnletteredEntries(a))
      if (letterings.size() < 3) letterings.push_back({entry.Line, "AAA"});
  if (letterings.empty()) return;
  const TFecFile copy = TFecFile::Parse(WriteLetteredFec(File, letterings, "20261215"));
  Check(copy.EntryCount() == File.EntryCount(), "copy has the source's entries");
  for (const TFecLettering& l : letterings) {
    const auto e = copy.EntryAtLine(l.Line);
    Check(e.has_value() && copy.IsLettered(*e), "lettered line read back lettered", l.Line);
    Check(copy.Field(*e, TFecField::EcritureLet) == "AAA", "code read back", l.Line);
  }
  for (std::size_t e = 0; e < copy.EntryCount(); ++e)
    Check(copy.Field(e, TFecField::CompteNum) == File.Field(e, TFecField::CompteNum),
          "other fields unchanged", e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  char separator = '\t';
  std::string bytes = Header(Data[0], separator);
  bytes.append(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::optional<TFecFile> file;
  try {
    file.emplace(TFecFile::Parse(bytes));
  } catch (const EFecError& e) {
    Check(std::string_view(e.what()).size() > 0, "refusal says why");
    return 0;
  }
  Check(file->Separator() == separator, "separator of the header");
  CheckFields(*file);
  CheckAccounts(*file);
  CheckCopies(*file);
  return 0;
}
