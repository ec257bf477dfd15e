#include "ledger/FecFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <tuple>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "amounts/TextEncoding.h"
#include "ledger/FecValues.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

namespace {

constexpr std::array<std::string_view, FecFieldCount> Names = {
    "JournalCode", "JournalLib",    "EcritureNum", "EcritureDate", "CompteNum",
    "CompteLib",   "CompAuxNum",    "CompAuxLib",  "PieceRef",     "PieceDate",
    "EcritureLib", "Debit",         "Credit",      "EcritureLet",  "DateLet",
    "ValidDate",   "Montantdevise", "Idevise",     "Montant",      "Sens"};

// Other names exports give the same columns, folded (FoldedName).
struct TAlias {
  std::u16string_view Name;
  TFecField Field;
};
constexpr TAlias Aliases[] = {
    {u"journallibelle", TFecField::JournalLib},
    {u"comptelibelle", TFecField::CompteLib},
    {u"compteauxnum", TFecField::CompAuxNum},
    {u"compteauxlib", TFecField::CompAuxLib},
    {u"ecriturelettrage", TFecField::EcritureLet},
    {u"datelettrage", TFecField::DateLet},
    {u"devise", TFecField::Idevise},
};

// Known names a first line needs to be taken for a FEC header. Half of the 18
// and more: no column of amounts has such a header by chance, while a FEC
// that lost a few columns is still recognised and refused with the reason.
constexpr std::size_t KnownNamesForHeader = 10;

// Entries read before the tables per entry are sized for the whole file, and
// the fewest bytes an entry is counted to take then: 17 separators, a date,
// an account and a line end.
constexpr std::size_t EstimatedAfter = 4096;
constexpr std::size_t ShortestRecord = 28;

// Characters of a field quoted in a message; past them, "…".
constexpr std::size_t QuotedLength = 40;

std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}

// A header name as compared: without spaces and quotes, accents taken off
// the Latin letters, lower case.
std::u16string FoldedName(std::u16string_view Name) {
  static constexpr std::u16string_view From = u"àâäáãåçéèêëíìîïñóòôöõúùûüýÿ";
  static constexpr std::u16string_view To = u"aaaaaaceeeeiiiinooooouuuuyy";
  std::u16string out;
  for (char16_t c : Name) {
    if (c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'"' || c == u'\'' || c == u'\t')
      continue;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') c = static_cast<char16_t>(c + 0x20);
    if (const auto at = From.find(c); at != std::u16string_view::npos) c = To[at];
    out.push_back(c);
  }
  return out;
}

std::optional<TFecField> FieldNamed(std::u16string_view Name) {
  const std::u16string folded = FoldedName(Name);
  for (std::size_t i = 0; i < FecFieldCount; ++i) {
    const std::string_view name = Names[i];
    if (name.size() == folded.size() &&
        std::equal(name.begin(), name.end(), folded.begin(), [](char A, char16_t B) {
          const char lower = A >= 'A' && A <= 'Z' ? static_cast<char>(A - 'A' + 'a') : A;
          return static_cast<char16_t>(lower) == B;
        })) {
      return static_cast<TFecField>(i);
    }
  }
  if (folded == u"idevise") return TFecField::Idevise;
  for (const auto& alias : Aliases) {
    if (alias.Name == folded) return alias.Field;
  }
  return std::nullopt;
}

std::size_t BomLength(std::string_view Bytes) {
  return Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// A field of a record: its value's bytes (inside the quotes when quoted).
struct TSpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Quoted = false;
};

enum class TRecordFault : std::uint8_t { None, QuoteOpen, QuoteFollowed };

// A record split: its fields (the first Limit of them), how many it has, where
// its text ends (before CR/LF), where the next starts, and the line ends its
// quoted fields hold.
struct TRecord {
  std::size_t Fields = 0;
  std::size_t TextEnd = 0;
  std::size_t Next = 0;
  std::size_t InnerLineEnds = 0;
  TRecordFault Fault = TRecordFault::None;
  std::size_t FaultField = 0;
};

bool IsRecordEnd(std::string_view Bytes, std::size_t At) {
  return At == Bytes.size() || Bytes[At] == '\n' ||
         (Bytes[At] == '\r' && (At + 1 == Bytes.size() || Bytes[At + 1] == '\n'));
}

// The separators and line feeds of the bytes, found sixty-four at a time
// (this is where most of a large file's time goes): a bit per byte of the
// block that starts at FBase. One finder walks one record forward.
class TStopFinder {
 public:
  TStopFinder(const char* Data, std::size_t Size, char Separator)
      : FData(Data), FSize(Size), FSeparator(Separator) {}

  // The first separator or LF at or after Pos, or Size.
  std::size_t Next(std::size_t Pos) {
    while (Pos < FSize) {
      if (Pos < FBase || Pos - FBase >= Block) Load(Pos);
      const std::uint64_t bits = FMask & (~std::uint64_t{0} << (Pos - FBase));
      if (bits != 0) return FBase + static_cast<std::size_t>(__builtin_ctzll(bits));
      Pos = FBase + Block;
    }
    return FSize;
  }

 private:
  static constexpr std::size_t Block = 64;

  void Load(std::size_t Base) {
    FBase = Base;
    FMask = 0;
#ifdef __SSE2__
    if (Base + Block <= FSize) {
      const __m128i separator = _mm_set1_epi8(FSeparator);
      const __m128i lineFeed = _mm_set1_epi8('\n');
      for (std::size_t i = 0; i < Block; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FData + Base + i));
        const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, separator), _mm_cmpeq_epi8(chunk, lineFeed))));
        FMask |= std::uint64_t{found} << i;
      }
      return;
    }
#endif
    const std::size_t count = std::min(Block, FSize - Base);
    for (std::size_t i = 0; i < count; ++i) {
      if (FData[Base + i] == FSeparator || FData[Base + i] == '\n') FMask |= std::uint64_t{1} << i;
    }
  }

  const char* FData;
  std::size_t FSize;
  char FSeparator;
  // No block yet: Next loads the first one it is asked about.
  std::size_t FBase = SIZE_MAX;
  std::uint64_t FMask = 0;
};

// The line feeds, separators and quotes of the 64 bytes at Base (fewer at the
// end of the bytes): a bit per byte.
struct TBlockMasks {
  std::uint64_t LineFeeds = 0;
  std::uint64_t Separators = 0;
  std::uint64_t Quotes = 0;
};

TBlockMasks BlockMasks(const char* Data, std::size_t Size, std::size_t Base, char Separator) {
  TBlockMasks masks;
#ifdef __SSE2__
  if (Base + 64 <= Size) {
    const __m128i separator = _mm_set1_epi8(Separator);
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const auto bits = [](__m128i Found) {
      return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(Found))};
    };
    for (std::size_t i = 0; i < 64; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + Base + i));
      masks.LineFeeds |= bits(_mm_cmpeq_epi8(chunk, lineFeed)) << i;
      masks.Separators |= bits(_mm_cmpeq_epi8(chunk, separator)) << i;
      masks.Quotes |= bits(_mm_cmpeq_epi8(chunk, quote)) << i;
    }
    return masks;
  }
#endif
  const std::size_t count = std::min<std::size_t>(64, Size - Base);
  for (std::size_t i = 0; i < count; ++i) {
    const char c = Data[Base + i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == '\n') masks.LineFeeds |= bit;
    if (c == Separator) masks.Separators |= bit;
    if (c == '"') masks.Quotes |= bit;
  }
  return masks;
}

// The quote that closes the quoted field whose opening quote is at Open
// ("" standing for a quote inside); false when there is none.
bool ClosingQuote(const char* Data, std::size_t Size, std::size_t Open, std::size_t& Close) {
  for (std::size_t at = Open + 1; at < Size;) {
    const void* quote = std::memchr(Data + at, '"', Size - at);
    if (quote == nullptr) return false;
    const auto q = static_cast<std::size_t>(static_cast<const char*>(quote) - Data);
    if (q + 1 < Size && Data[q + 1] == '"') {
      at = q + 2;
      continue;
    }
    Close = q;
    return true;
  }
  return false;
}

// SplitRecord for the common record: its fields are the bits of its
// separators, taken 64 bytes at a time, a quoted field being passed over
// whole. False, Record left as it was, for a record that is not so simple
// (a quote left open or followed by text, a line end inside quotes): the
// general walk takes it and names its fault.
bool SplitPlainRecord(const char* Data, std::size_t Size, std::size_t Begin, char Separator,
                      TSpan* Spans, std::size_t Limit, bool Stop, TRecord& Record) {
  std::size_t fields = 0;
  std::size_t fieldStart = Begin;
  std::size_t lineEnd = Size;
  for (std::size_t base = Begin; base < Size;) {
    const TBlockMasks masks = BlockMasks(Data, Size, base, Separator);
    // The bits before the line's LF, when the block has it.
    const std::uint64_t before =
        masks.LineFeeds != 0 ? (masks.LineFeeds & (~masks.LineFeeds + 1)) - 1 : ~std::uint64_t{0};
    std::size_t resume = 0;  // where to go on after a quoted field
    std::uint64_t marks = (masks.Separators | masks.Quotes) & before;
    while (marks != 0) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(marks));
      marks &= marks - 1;
      const std::size_t at = base + bit;
      if (((masks.Quotes >> bit) & 1) == 0) {
        if (fields < Limit) Spans[fields] = {fieldStart, at, false};
        ++fields;
        if (Stop && fields == Limit) return true;
        fieldStart = at + 1;
        continue;
      }
      // A quote starts a quoted field only where the field starts.
      if (at != fieldStart) continue;
      // Its closing quote: the next quote in the block when no quote follows
      // it and no line end comes before it, else found afresh.
      std::size_t close = 0;
      const std::uint64_t later = masks.Quotes & marks;
      const auto closeBit = later != 0 ? static_cast<unsigned>(__builtin_ctzll(later)) : 64u;
      if (closeBit < 63 && ((masks.Quotes >> (closeBit + 1)) & 1) == 0) {
        close = base + closeBit;
      } else if (!ClosingQuote(Data, Size, at, close) ||
                 std::memchr(Data + at, '\n', close - at) != nullptr) {
        return false;
      }
      if (fields < Limit) Spans[fields] = {at + 1, close, true};
      ++fields;
      if (Stop && fields == Limit) return true;
      std::size_t after = close + 1;
      if (after == Size || Data[after] == '\n' ||
          (Data[after] == '\r' && (after + 1 == Size || Data[after + 1] == '\n'))) {
        Record.Fields = fields;
        Record.TextEnd = after;
        if (after < Size && Data[after] == '\r') ++after;
        if (after < Size && Data[after] == '\n') ++after;
        Record.Next = after;
        return true;
      }
      if (Data[after] != Separator) return false;
      fieldStart = after + 1;
      if (after - base < 63) {
        // The separator after the closing quote is this block's next mark.
        marks &= ~std::uint64_t{0} << (after - base + 1);
        continue;
      }
      resume = fieldStart;
      break;
    }
    if (resume != 0) {
      base = resume;
      continue;
    }
    if (masks.LineFeeds != 0) {
      lineEnd = base + static_cast<std::size_t>(__builtin_ctzll(masks.LineFeeds));
      break;
    }
    base += 64;
  }
  std::size_t textEnd = lineEnd;
  if (textEnd > fieldStart && Data[textEnd - 1] == '\r') --textEnd;
  if (fields < Limit) Spans[fields] = {fieldStart, textEnd, false};
  Record.Fields = fields + 1;
  Record.TextEnd = textEnd;
  Record.Next = lineEnd < Size ? lineEnd + 1 : Size;
  return true;
}

// Splits the record starting at Begin. Spans receives at most Limit fields;
// with Stop, the walk ends once it has them (Fields, TextEnd and Next are then
// not set). A field that starts with a quote is quoted: it ends at the quote
// that a separator or the record's end follows, "" standing for a quote.
TRecord SplitRecord(std::string_view Bytes, std::size_t Begin, char Separator, TSpan* Spans,
                    std::size_t Limit, bool Stop) {
  TRecord record;
  const char* const data = Bytes.data();
  const std::size_t size = Bytes.size();
  if (SplitPlainRecord(data, size, Begin, Separator, Spans, Limit, Stop, record)) return record;
  TStopFinder stops(data, size, Separator);
  std::size_t pos = Begin;
  while (true) {
    TSpan span;
    if (pos < size && data[pos] == '"') {
      std::size_t at = pos + 1;
      std::size_t close = size;
      while (at < size) {
        const void* quote = std::memchr(data + at, '"', size - at);
        if (quote == nullptr) break;
        const auto q = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        if (q + 1 < size && data[q + 1] == '"') {
          at = q + 2;
          continue;
        }
        close = q;
        break;
      }
      if (close == size) {
        record.Fault = TRecordFault::QuoteOpen;
        record.FaultField = record.Fields;
        record.TextEnd = record.Next = size;
        return record;
      }
      span = {pos + 1, close, true};
      record.InnerLineEnds += static_cast<std::size_t>(std::count(data + pos, data + close, '\n'));
      pos = close + 1;
      if (pos < size && data[pos] != Separator && !IsRecordEnd(Bytes, pos)) {
        record.Fault = TRecordFault::QuoteFollowed;
        record.FaultField = record.Fields;
      }
    } else {
      const std::size_t end = stops.Next(pos);
      std::size_t valueEnd = end;
      if ((end == size || data[end] == '\n') && valueEnd > pos && data[valueEnd - 1] == '\r')
        --valueEnd;
      span = {pos, valueEnd, false};
      pos = valueEnd;
    }
    if (record.Fields < Limit) Spans[record.Fields] = span;
    ++record.Fields;
    if (Stop && record.Fields == Limit) return record;
    if (record.Fault == TRecordFault::QuoteFollowed) {
      // Up to the line's end, as though the rest were part of the field.
      const void* lf = std::memchr(data + pos, '\n', size - pos);
      pos = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
      if (pos > Begin && data[pos - 1] == '\r') --pos;
    }
    if (IsRecordEnd(Bytes, pos)) {
      record.TextEnd = pos;
      std::size_t next = pos;
      if (next < size && data[next] == '\r') ++next;
      if (next < size && data[next] == '\n') ++next;
      record.Next = next;
      return record;
    }
    ++pos;  // the separator
  }
}

// Whether a line's first bytes are valid UTF-8 as far as they go, for the
// header read before the whole file is checked.
TTextEncoding HeaderEncoding(std::string_view Line) {
  return IsValidUtf8(Line) ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

struct THeader {
  char Separator;
  std::vector<TSpan> Names;
  std::size_t Next;  // where the first data record starts
  std::size_t LineEnds;
};

std::optional<THeader> SplitHeader(std::string_view Bytes, TTextEncoding* Encoding) {
  const std::size_t begin = BomLength(Bytes);
  const void* lf = std::memchr(Bytes.data() + begin, '\n', Bytes.size() - begin);
  const std::size_t firstLineEnd =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - Bytes.data()) : Bytes.size();
  const TTextEncoding encoding =
      begin > 0 ? TTextEncoding::Utf8 : HeaderEncoding(Bytes.substr(begin, firstLineEnd - begin));
  if (Encoding) *Encoding = encoding;
  std::optional<THeader> best;
  std::size_t bestKnown = 0;
  for (const char separator : {'\t', '|', ';'}) {
    // The header's fields, counted first, then taken.
    const TRecord counted = SplitRecord(Bytes, begin, separator, nullptr, 0, false);
    if (counted.Fault == TRecordFault::QuoteOpen) continue;
    THeader header{separator, std::vector<TSpan>(counted.Fields), counted.Next,
                   counted.InnerLineEnds + 1};
    SplitRecord(Bytes, begin, separator, header.Names.data(), header.Names.size(), false);
    std::array<bool, FecFieldCount> seen{};
    std::size_t known = 0;
    for (const auto& name : header.Names) {
      // Names are short; anything long is no name.
      if (name.End - name.Begin > 64) continue;
      const auto field =
          FieldNamed(DecodeAs(Bytes.substr(name.Begin, name.End - name.Begin), encoding));
      if (field && !seen[static_cast<std::size_t>(*field)]) {
        seen[static_cast<std::size_t>(*field)] = true;
        ++known;
      }
    }
    if (known > bestKnown) {
      bestKnown = known;
      best = std::move(header);
    }
  }
  if (bestKnown < KnownNamesForHeader) return std::nullopt;
  return best;
}

// An account while the lines are read; its key and label still raw bytes.
struct TAccountDraft {
  std::string_view Key;
  std::string_view Label;
  std::string_view Collective;
  bool Auxiliary = false;
  std::string HighestCode;
};

// What every line of an account adds to, apart from the rest of its draft so
// that the lines touch as little memory as can be.
struct TAccountTally {
  TFecDecimal Balance;
  std::size_t LineCount = 0;
  std::size_t UnletteredCount = 0;
  bool Labelled = false;
};

// The accounts met so far, by the bytes of their key. Keys of up to 16 bytes
// (nearly all) are held in the table itself, so that a lookup reads no byte
// of the file but the key at hand: the file's earlier lines have long left
// the cache. Open addressing, the table kept at most half full.
class TAccountIndex {
 public:
  struct TKey;

  // Keys lie in bytes that end at End.
  explicit TAccountIndex(const char* End) : FEnd(End) {}

  // Key made ready for Find, and its place in the table asked of the memory
  // while the line is read on.
  TKey Prepare(std::string_view Key) const {
    const TKey key = Made(Key);
    if (!FSlots.empty()) __builtin_prefetch(&FSlots[key.Hash & (FSlots.size() - 1)]);
    return key;
  }

  // The index of the account whose key is Key (Prepared from Bytes); when
  // none has it yet, Key gets the next index (the number of keys so far) and
  // Added is set.
  std::uint32_t Find(const TKey& Key, std::string_view Bytes, bool& Added) {
    if (FKeys.size() * 2 >= FSlots.size()) Grow();
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t at = Key.Hash & mask;; at = (at + 1) & mask) {
      TKey& slot = FSlots[at];
      if (slot.Index == Free) {
        slot = Key;
        slot.Index = static_cast<std::uint32_t>(FKeys.size());
        FKeys.push_back(Bytes);
        Added = true;
        return slot.Index;
      }
      if (slot.Hash == Key.Hash && slot.Head == Key.Head && slot.Tail == Key.Tail &&
          slot.Size == Key.Size &&
          (Key.Size <= 16 ||
           std::memcmp(FKeys[slot.Index].data() + 16, Bytes.data() + 16, Bytes.size() - 16) == 0)) {
        Added = false;
        return slot.Index;
      }
    }
  }

  static constexpr std::uint32_t Free = UINT32_MAX;

  // A key, and a slot of the table.
  struct TKey {
    std::uint64_t Hash = 0;
    std::uint64_t Head = 0;  // the key's first 16 bytes, zeros past its end
    std::uint64_t Tail = 0;
    std::uint32_t Size = 0;
    std::uint32_t Index = Free;
  };

 private:
  TKey Made(std::string_view Bytes) const {
    TKey key;
    const std::size_t size = Bytes.size();
    if (std::endian::native == std::endian::little &&
        static_cast<std::size_t>(FEnd - Bytes.data()) >= 16) {
      // Two loads, the bytes past the key masked off.
      std::memcpy(&key.Head, Bytes.data(), 8);
      std::memcpy(&key.Tail, Bytes.data() + 8, 8);
      if (size < 8) {
        key.Head &= size == 0 ? 0 : ~std::uint64_t{0} >> (8 * (8 - size));
        key.Tail = 0;
      } else if (size < 16) {
        key.Tail &= size == 8 ? 0 : ~std::uint64_t{0} >> (8 * (16 - size));
      }
    } else {
      std::array<char, 16> head{};
      std::memcpy(head.data(), Bytes.data(), std::min(size, head.size()));
      std::memcpy(&key.Head, head.data(), 8);
      std::memcpy(&key.Tail, head.data() + 8, 8);
    }
    key.Size = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
    std::uint64_t rest = key.Tail + size;
    for (std::size_t i = 16; i < size; ++i)
      rest = (rest ^ static_cast<unsigned char>(Bytes[i])) * 0x100000001B3ull;
    key.Hash = Mixed(key.Head ^ Mixed(rest));
    return key;
  }

  // Every bit of the result depends on every bit of Value (MurmurHash3's
  // finaliser).
  static std::uint64_t Mixed(std::uint64_t Value) {
    Value ^= Value >> 33;
    Value *= 0xFF51AFD7ED558CCDull;
    Value ^= Value >> 33;
    Value *= 0xC4CEB9FE1A85EC53ull;
    return Value ^ (Value >> 33);
  }

  void Grow() {
    std::vector<TKey> old(std::max<std::size_t>(1024, FSlots.size() * 2));
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    for (const TKey& slot : old) {
      if (slot.Index == Free) continue;
      std::size_t at = slot.Hash & mask;
      while (FSlots[at].Index != Free) at = (at + 1) & mask;
      FSlots[at] = slot;
    }
  }

  const char* FEnd;
  std::vector<TKey> FSlots;
  std::vector<std::string_view> FKeys;
};

// A run of lines of one entry (JournalCode, EcritureNum) that did not
// balance on its own.
struct TEntryRun {
  std::string_view Journal;
  std::string_view Number;
  std::size_t Line;
  TFecDecimal Sum;
};

}  // namespace

std::string_view FecFieldName(TFecField Field) {
  return Names.at(static_cast<std::size_t>(Field));
}

EFecError::EFecError(std::size_t Line, const std::string& Message)
    : std::runtime_error(Line > 0 ? "Ligne " + std::to_string(Line) + " : " + Message : Message),
      FLine(Line) {}

bool IsFecHeader(std::string_view Bytes) {
  return SplitHeader(Bytes, nullptr).has_value();
}

namespace {

// A field as a message shows it: decoded, cut after QuotedLength characters.
std::string Shown(TTextEncoding Encoding, std::string_view Raw) {
  constexpr std::size_t Bytes = QuotedLength * 4;
  std::u16string text = DecodeAs(Raw.substr(0, Bytes), Encoding);
  if (text.size() > QuotedLength || Raw.size() > Bytes) {
    std::size_t keep = std::min(text.size(), QuotedLength);
    if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    text.resize(keep);
    text += u"…";
  }
  return ToUtf8(text);
}

std::string Quoted(TTextEncoding Encoding, std::string_view Raw) {
  return "\xC2\xAB " + Shown(Encoding, Raw) + " \xC2\xBB";
}

// Whether Bytes holds a byte from 80 to 9F, sixteen at a time.
bool HasC1Byte(std::string_view Bytes) {
  std::size_t i = 0;
#ifdef __SSE2__
  // As signed bytes, 80 to 9F are those below A0 (-96).
  const __m128i below = _mm_set1_epi8(static_cast<char>(0xA0));
  for (; i + 16 <= Bytes.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes.data() + i));
    if (_mm_movemask_epi8(_mm_cmplt_epi8(chunk, below)) != 0) return true;
  }
#endif
  for (; i < Bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    if (b >= 0x80 && b <= 0x9F) return true;
  }
  return false;
}

// A file that is not UTF-8: Windows-1252 when it uses the bytes that
// ISO-8859-15 leaves to control characters, which no text holds.
TTextEncoding SingleByteEncoding(std::string_view Bytes) {
  return HasC1Byte(Bytes) ? TTextEncoding::Windows1252 : TTextEncoding::Iso8859_15;
}

TTextEncoding EncodingOf(std::string_view Bytes) {
  return IsValidUtf8(Bytes) ? TTextEncoding::Utf8 : SingleByteEncoding(Bytes);
}

// The file's encoding, found as its records are read: each record is checked
// right after it is split, while its bytes are in the cache, rather than in a
// pass over the whole file of its own. A message that quotes a field before
// the end asks for the whole file's encoding at once (Known).
class TEncodingCheck {
 public:
  explicit TEncodingCheck(TTextEncoding Known) : FEncoding(Known), FKnown(true) {}
  explicit TEncodingCheck(std::string_view Bytes) : FBytes(Bytes) {}

  // Checks the bytes from where the last check ended (or the file's start)
  // to End.
  void Check(std::size_t End) {
    if (FKnown || End <= FChecked) return;
    const std::size_t end = std::min(End, FBytes.size());
    const std::string_view part = FBytes.substr(FChecked, end - FChecked);
    if (FUtf8SoFar && !IsValidUtf8(part)) {
      FUtf8SoFar = false;
      // What was valid UTF-8 may still hold bytes from 80 to 9F.
      if (HasC1Byte(FBytes.substr(0, FChecked))) Settle(TTextEncoding::Windows1252);
    }
    if (!FKnown && !FUtf8SoFar && HasC1Byte(part)) Settle(TTextEncoding::Windows1252);
    FChecked = end;
  }

  // The file's encoding, from all of its bytes.
  TTextEncoding Known() {
    if (!FKnown) Settle(EncodingOf(FBytes));
    return FEncoding;
  }

  // The file's encoding once every record has been checked.
  TTextEncoding Final() {
    Check(FBytes.size());
    if (!FKnown) Settle(FUtf8SoFar ? TTextEncoding::Utf8 : TTextEncoding::Iso8859_15);
    return FEncoding;
  }

 private:
  void Settle(TTextEncoding Encoding) {
    FEncoding = Encoding;
    FKnown = true;
  }

  std::string_view FBytes;
  TTextEncoding FEncoding = TTextEncoding::Utf8;
  bool FKnown = false;
  bool FUtf8SoFar = true;
  std::size_t FChecked = 0;
};

// AddFec, its common case (the same scale, no overflow) inline.
__attribute__((always_inline)) inline TFecDecimal Added(const TFecDecimal& A,
                                                        const TFecDecimal& B) {
  TFecInt sum = 0;
  if (A.Scale == B.Scale && !__builtin_add_overflow(A.Mantissa, B.Mantissa, &sum))
    return {sum, A.Scale};
  return AddFec(A, B);
}

// The plainest amount of the law's form: up to 18 digits with at most one
// "," or "." among them, nothing else. Read here, in the line's loop, as
// ReadFecAmountAnyForm would read it; false for any other text, which that
// reads (or refuses).
struct TShortAmount {
  std::int64_t Mantissa = 0;
  int Scale = 0;
};

__attribute__((always_inline)) inline bool ReadShortAmount(std::string_view Text,
                                                           TShortAmount& Amount) {
  if (Text.empty() || Text.size() > 19) return false;
  std::int64_t value = 0;
  int scale = 0;
  bool fraction = false;
  std::size_t digits = 0;
  for (const char c : Text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      ++digits;
      scale += fraction ? 1 : 0;
    } else if ((c == ',' || c == '.') && !fraction && digits > 0) {
      fraction = true;
    } else {
      return false;
    }
  }
  if (digits > 18 || (fraction && scale == 0) || scale > 9) return false;
  Amount = {value, scale};
  return true;
}

// The fields' values a line is checked by, and its amount.
class TLineReader {
 public:
  TLineReader(std::string_view Bytes, TEncodingCheck& Encoding, TFecAmountForm Form,
              const std::array<int, FecFieldCount>& Columns)
      : FBytes(Bytes), FEncoding(&Encoding), FForm(Form), FColumns(Columns) {}

  void Set(const TSpan* Spans, std::size_t Line) {
    FSpans = Spans;
    FLine = Line;
  }

  // Inlined: a few calls for each line of the file.
  __attribute__((always_inline)) std::string_view Raw(TFecField Which) const {
    const TSpan& span = FSpans[FColumns[static_cast<std::size_t>(Which)]];
    return {FBytes.data() + span.Begin, span.End - span.Begin};
  }
  __attribute__((always_inline)) std::string_view Trimmed(TFecField Which) const {
    return TrimBlanks(Raw(Which));
  }

  // Checks a date field; its form when it holds one.
  std::optional<TFecDateForm> Date(TFecField Which, bool Required, TFecDateForm Expected) const {
    const std::string_view raw = Trimmed(Which);
    // Most lines repeat the date of the field or line before.
    if (!raw.empty() && raw.size() == FLastDateSize &&
        (raw.size() == 8    ? std::memcmp(raw.data(), FLastDate.data(), 8) == 0
         : raw.size() == 10 ? std::memcmp(raw.data(), FLastDate.data(), 10) == 0
                            : std::memcmp(raw.data(), FLastDate.data(), raw.size()) == 0))
      return FLastForm;
    return OtherDate(raw, Which, Required, Expected);
  }

  // Date for a field that does not repeat the last date read.
  __attribute__((noinline)) std::optional<TFecDateForm> OtherDate(std::string_view Raw,
                                                                  TFecField Which, bool Required,
                                                                  TFecDateForm Expected) const {
    const auto name = [Which] { return std::string(FecFieldName(Which)); };
    if (Raw.empty()) {
      if (Required) throw EFecError(FLine, "la date " + name() + " manque.");
      return std::nullopt;
    }
    const auto date = ReadFecDate(Raw);
    if (!date) {
      static constexpr const char* Forms[] = {"AAAAMMJJ", "JJ/MM/AAAA", "AAAA-MM-JJ", "JJ/MM/AA"};
      throw EFecError(FLine, "date " + name() + " incorrecte : " + Quoted(FEncoding->Known(), Raw) +
                                 " (attendu " + Forms[static_cast<int>(Expected)] + ").");
    }
    std::memcpy(FLastDate.data(), Raw.data(), Raw.size());
    FLastDateSize = Raw.size();
    FLastForm = date->Form;
    return date->Form;
  }

  // Debit − Credit, or Montant signed by Sens.
  TFecDecimal Amount() const {
    const auto amount = [&](TFecField Which) {
      const std::string_view raw = Raw(Which);
      const auto value = ReadFecAmountAnyForm(raw);
      if (!value) {
        throw EFecError(FLine, "montant " + std::string(FecFieldName(Which)) +
                                   " incorrect : " + Quoted(FEncoding->Known(), raw) + ".");
      }
      return *value;
    };
    if (FForm == TFecAmountForm::DebitCredit) {
      TShortAmount debit;
      TShortAmount credit;
      if (ReadShortAmount(Raw(TFecField::Debit), debit) &&
          ReadShortAmount(Raw(TFecField::Credit), credit) && debit.Scale == credit.Scale)
        return {TFecInt{debit.Mantissa} - TFecInt{credit.Mantissa}, debit.Scale};
      return SubtractFec(amount(TFecField::Debit), amount(TFecField::Credit));
    }
    TFecDecimal value = amount(TFecField::Montant);
    const std::string_view sens = Trimmed(TFecField::Sens);
    if (sens == "D" || sens == "d" || sens == "+1" || sens == "1") return value;
    if (sens == "C" || sens == "c" || sens == "-1") return {-value.Mantissa, value.Scale};
    if (sens.empty()) throw EFecError(FLine, "le sens (Sens) manque.");
    throw EFecError(FLine,
                    "sens " + Quoted(FEncoding->Known(), sens) + " incorrect (attendu D ou C).");
  }

 private:
  std::string_view FBytes;
  TEncodingCheck* FEncoding;
  TFecAmountForm FForm;
  const std::array<int, FecFieldCount>& FColumns;
  const TSpan* FSpans = nullptr;
  std::size_t FLine = 0;
  // The last date read right (ReadFecDate takes 8 or 10 bytes).
  mutable std::array<char, 10> FLastDate{};
  mutable std::size_t FLastDateSize = 0;
  mutable TFecDateForm FLastForm = TFecDateForm::Compact;
};

std::string FieldsMessage(std::size_t Got, std::size_t Expected) {
  return std::to_string(Got) + (Got > 1 ? " champs" : " champ") + " au lieu de " +
         std::to_string(Expected) + ".";
}

// Where the lines of blanks and separators alone that end the file begin.
std::size_t BlankTail(std::string_view Bytes, char Separator) {
  const auto blank = [&](char C) { return C == ' ' || C == '\t' || C == '\r' || C == Separator; };
  std::size_t tail = Bytes.size();
  while (tail > 0) {
    std::size_t end = tail;
    if (Bytes[end - 1] == '\n') --end;
    const std::size_t lf = end == 0 ? std::string_view::npos : Bytes.rfind('\n', end - 1);
    const std::size_t start = lf == std::string_view::npos ? 0 : lf + 1;
    if (!std::all_of(Bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     Bytes.begin() + static_cast<std::ptrdiff_t>(end), blank))
      break;
    tail = start;
  }
  return tail;
}

}  // namespace

TFecFile TFecFile::Parse(std::string Bytes) {
  return Parse(TFileBytes(std::move(Bytes)));
}

TFecFile TFecFile::Parse(TFileBytes Bytes, const TFecReadProgress& Progress) {
  TFecFile file;
  file.FBytes = std::move(Bytes);
  const std::string_view bytes = file.FBytes.View();
  const std::size_t bom = BomLength(bytes);
  file.FHasBom = bom > 0;

  const auto header = SplitHeader(bytes, nullptr);
  if (!header) throw EFecError(1, "l'en-tête n'est pas celui d'un FEC.");
  // The header's names are decoded in the file's encoding: known at once
  // when they are not all ASCII, else found as the records are read.
  const std::string_view headerBytes = bytes.substr(0, header->Next);
  const bool asciiHeader = std::all_of(headerBytes.begin(), headerBytes.end(),
                                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
  TEncodingCheck encoding = file.FHasBom  ? TEncodingCheck(TTextEncoding::Utf8)
                            : asciiHeader ? TEncodingCheck(bytes)
                                          : TEncodingCheck(EncodingOf(bytes));
  // An ASCII header decodes the same in every encoding.
  const TTextEncoding namesEncoding = asciiHeader ? TTextEncoding::Utf8 : encoding.Known();
  file.FSeparator = header->Separator;
  file.FFieldsPerLine = header->Names.size();
  file.FColumns.fill(-1);
  for (std::size_t i = 0; i < header->Names.size(); ++i) {
    const TSpan& name = header->Names[i];
    if (name.End - name.Begin > 64) continue;
    const auto field =
        FieldNamed(DecodeAs(bytes.substr(name.Begin, name.End - name.Begin), namesEncoding));
    if (!field) continue;
    int& column = file.FColumns[static_cast<std::size_t>(*field)];
    if (column >= 0) {
      throw EFecError(1, "la colonne " + std::string(FecFieldName(*field)) + " figure deux fois.");
    }
    column = static_cast<int>(i);
  }
  const auto has = [&](TFecField Which) {
    return file.FColumns[static_cast<std::size_t>(Which)] >= 0;
  };
  const auto missing = [](TFecField Which) {
    return EFecError(1, "la colonne " + std::string(FecFieldName(Which)) + " manque.");
  };
  for (std::size_t i = 0; i <= static_cast<std::size_t>(TFecField::Idevise); ++i) {
    const auto which = static_cast<TFecField>(i);
    if (which != TFecField::Debit && which != TFecField::Credit && !has(which))
      throw missing(which);
  }
  if (has(TFecField::Debit) && has(TFecField::Credit)) {
    file.FAmountForm = TFecAmountForm::DebitCredit;
  } else if (has(TFecField::Montant) && has(TFecField::Sens)) {
    file.FAmountForm = TFecAmountForm::MontantSens;
  } else if (!has(TFecField::Debit) && !has(TFecField::Credit) &&
             (has(TFecField::Montant) || has(TFecField::Sens))) {
    throw missing(has(TFecField::Montant) ? TFecField::Sens : TFecField::Montant);
  } else {
    throw missing(has(TFecField::Debit) ? TFecField::Credit : TFecField::Debit);
  }

  const std::size_t perLine = file.FFieldsPerLine;
  // One line's fields, and one more to tell a line that has too many.
  std::vector<TSpan> spans(perLine + 1);
  TLineReader reader(bytes, encoding, file.FAmountForm, file.FColumns);
  const std::size_t blankTail = BlankTail(bytes, file.FSeparator);

  TAccountIndex accountOfKey(bytes.data() + bytes.size());
  std::vector<TAccountDraft> drafts;
  std::vector<TAccountTally> tallies;
  std::vector<std::uint32_t> accountOfEntry;
  std::vector<TEntryRun> runs;
  TEntryRun run{{}, {}, 0, {}};
  bool inRun = false;
  bool dateSeen = false;
  const auto closeRun = [&] {
    if (inRun && run.Sum.Mantissa != 0) runs.push_back(run);
  };

  std::size_t line = 1 + header->LineEnds;
  std::size_t previousLine = 0;
  for (std::size_t pos = header->Next; pos < bytes.size() && pos < blankTail;) {
    const std::size_t lineHere = line;
    const TRecord record =
        SplitRecord(bytes, pos, file.FSeparator, spans.data(), spans.size(), false);
    encoding.Check(record.Next);
    line += 1 + record.InnerLineEnds;
    if (record.TextEnd == pos) {
      pos = record.Next;
      continue;
    }
    if (record.Fault == TRecordFault::QuoteOpen) {
      throw EFecError(lineHere, "guillemet ouvert au champ " +
                                    std::to_string(record.FaultField + 1) + " et jamais fermé.");
    }
    if (record.Fault == TRecordFault::QuoteFollowed) {
      throw EFecError(lineHere, "le champ " + std::to_string(record.FaultField + 1) +
                                    " a du texte après son guillemet fermant.");
    }
    if (record.Fields != perLine) {
      throw EFecError(lineHere, FieldsMessage(record.Fields, perLine));
    }
    const std::size_t entry = file.FRecordStart.size();
    if (Progress && entry % 4096 == 0 && !Progress(pos, bytes.size())) throw EFecReadStopped();
    if (entry == EstimatedAfter) {
      // The tables per entry sized once from the lines so far, rather than
      // grown (and copied) as the rest come, at most one entry for every
      // ShortestRecord bytes left.
      const std::size_t left = bytes.size() - pos;
      const std::size_t perRecord = std::max<std::size_t>(1, (pos - header->Next) / entry);
      const std::size_t expected =
          entry + std::min(left / perRecord + left / perRecord / 8, left / ShortestRecord) + 1;
      file.FRecordStart.reserve(expected);
      accountOfEntry.reserve(expected);
    }
    file.FRecordStart.push_back(pos);
    if (entry == 0 || previousLine + 1 != lineHere) file.FLineJumps.emplace_back(entry, lineHere);
    previousLine = lineHere;
    pos = record.Next;
    reader.Set(spans.data(), lineHere);
    // The account's key, its place in the table fetched meanwhile.
    const std::string_view compte = reader.Trimmed(TFecField::CompteNum);
    const std::string_view aux = reader.Trimmed(TFecField::CompAuxNum);
    const std::string_view key = aux.empty() ? compte : aux;
    const TAccountIndex::TKey prepared = accountOfKey.Prepare(key);

    const TFecDateForm expected = file.FDateForm;
    for (const auto& [which, required] :
         {std::pair{TFecField::EcritureDate, true}, std::pair{TFecField::PieceDate, false},
          std::pair{TFecField::DateLet, false}, std::pair{TFecField::ValidDate, false}}) {
      const auto form = reader.Date(which, required, expected);
      if (form && !dateSeen) {
        file.FDateForm = *form;
        dateSeen = true;
      }
    }
    const TFecDecimal amount = reader.Amount();
    if (compte.empty()) throw EFecError(lineHere, "le numéro de compte (CompteNum) manque.");

    // Entries: runs of lines with the same JournalCode and EcritureNum.
    const std::string_view journal = reader.Trimmed(TFecField::JournalCode);
    const std::string_view number = reader.Trimmed(TFecField::EcritureNum);
    if (!inRun || journal != run.Journal || number != run.Number) {
      closeRun();
      run = {journal, number, lineHere, {}};
      inRun = true;
    }
    try {
      run.Sum = Added(run.Sum, amount);
    } catch (const std::overflow_error&) {
      throw EFecError(lineHere, "le solde de l'écriture " + Quoted(encoding.Known(), number) +
                                    " est trop grand.");
    }

    bool added = false;
    const std::uint32_t found = accountOfKey.Find(prepared, key, added);
    if (added) {
      drafts.emplace_back();
      drafts.back().Key = key;
      drafts.back().Auxiliary = !aux.empty();
      if (!aux.empty()) drafts.back().Collective = compte;
      tallies.emplace_back();
    }
    TAccountTally& tally = tallies[found];
    accountOfEntry.push_back(found);
    if (!tally.Labelled) {
      TAccountDraft& draft = drafts[found];
      draft.Label = reader.Trimmed(draft.Auxiliary ? TFecField::CompAuxLib : TFecField::CompteLib);
      tally.Labelled = !draft.Label.empty();
    }
    ++tally.LineCount;
    const std::string_view letter = reader.Trimmed(TFecField::EcritureLet);
    if (letter.empty()) {
      ++tally.UnletteredCount;
      try {
        tally.Balance = Added(tally.Balance, amount);
      } catch (const std::overflow_error&) {
        throw EFecError(lineHere,
                        "le solde du compte " + Shown(encoding.Known(), key) + " est trop grand.");
      }
    } else if (IsLetterCode(letter) && letter > drafts[found].HighestCode) {
      drafts[found].HighestCode = std::string(letter);
    }
  }
  closeRun();
  file.FEncoding = encoding.Final();

  // Runs of one entry cut apart by other lines are summed together.
  std::vector<std::size_t> byKey(runs.size());
  std::iota(byKey.begin(), byKey.end(), std::size_t{0});
  std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t A, std::size_t B) {
    return std::tie(runs[A].Journal, runs[A].Number) < std::tie(runs[B].Journal, runs[B].Number);
  });
  std::vector<TEntryRun> unbalanced;
  for (std::size_t i = 0; i < byKey.size();) {
    TEntryRun whole = runs[byKey[i]];
    std::size_t j = i + 1;
    for (; j < byKey.size() && runs[byKey[j]].Journal == whole.Journal &&
           runs[byKey[j]].Number == whole.Number;
         ++j) {
      const TEntryRun& part = runs[byKey[j]];
      whole.Line = std::min(whole.Line, part.Line);
      try {
        whole.Sum = AddFec(whole.Sum, part.Sum);
      } catch (const std::overflow_error&) {
        throw EFecError(part.Line, "le solde de l'écriture " + Quoted(file.FEncoding, part.Number) +
                                       " est trop grand.");
      }
    }
    if (whole.Sum.Mantissa != 0) unbalanced.push_back(whole);
    i = j;
  }
  std::sort(unbalanced.begin(), unbalanced.end(),
            [](const TEntryRun& A, const TEntryRun& B) { return A.Line < B.Line; });
  for (const TEntryRun& entry : unbalanced) {
    file.FUnbalanced.push_back({DecodeAs(entry.Journal, file.FEncoding),
                                DecodeAs(entry.Number, file.FEncoding), entry.Line,
                                CanonicalText(entry.Sum)});
  }

  std::vector<std::uint32_t> order(drafts.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t A, std::uint32_t B) { return drafts[A].Key < drafts[B].Key; });
  std::vector<std::uint32_t> rank(drafts.size());
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<std::uint32_t>(i);
  file.FAccountFirst.assign(drafts.size() + 1, 0);
  for (const std::uint32_t a : accountOfEntry) ++file.FAccountFirst[rank[a] + 1];
  std::partial_sum(file.FAccountFirst.begin(), file.FAccountFirst.end(),
                   file.FAccountFirst.begin());
  file.FAccountEntries.resize(accountOfEntry.size());
  {
    std::vector<std::size_t> next(file.FAccountFirst.begin(), file.FAccountFirst.end() - 1);
    for (std::size_t e = 0; e < accountOfEntry.size(); ++e)
      file.FAccountEntries[next[rank[accountOfEntry[e]]]++] = e;
  }
  std::vector<std::uint32_t>().swap(accountOfEntry);
  for (const std::uint32_t i : order) {
    TAccountDraft& draft = drafts[i];
    TFecAccount account;
    account.Key = DecodeAs(draft.Key, file.FEncoding);
    account.Label = DecodeAs(draft.Label, file.FEncoding);
    account.Auxiliary = draft.Auxiliary;
    account.LineCount = tallies[i].LineCount;
    account.UnletteredCount = tallies[i].UnletteredCount;
    account.UnletteredBalance = CanonicalText(tallies[i].Balance);
    account.HighestCode = std::move(draft.HighestCode);
    file.FAccounts.push_back(std::move(account));
    file.FCollectiveOf.push_back(DecodeAs(draft.Collective, file.FEncoding));
  }
  return file;
}

std::size_t TFecFile::Column(TFecField Which) const {
  const int column = FColumns.at(static_cast<std::size_t>(Which));
  if (column < 0) {
    throw std::out_of_range("the file has no column " + std::string(FecFieldName(Which)));
  }
  return static_cast<std::size_t>(column);
}

std::optional<std::size_t> TFecFile::ColumnOf(TFecField Which) const {
  const int column = FColumns.at(static_cast<std::size_t>(Which));
  if (column < 0) return std::nullopt;
  return static_cast<std::size_t>(column);
}

std::size_t TFecFile::EntryLine(std::size_t Entry) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const auto after =
      std::upper_bound(FLineJumps.begin(), FLineJumps.end(), Entry,
                       [](std::size_t E, const std::pair<std::size_t, std::size_t>& Jump) {
                         return E < Jump.first;
                       });
  const auto& jump = *(after - 1);
  return jump.second + (Entry - jump.first);
}

std::optional<std::size_t> TFecFile::EntryAtLine(std::size_t Line) const {
  const auto after =
      std::upper_bound(FLineJumps.begin(), FLineJumps.end(), Line,
                       [](std::size_t L, const std::pair<std::size_t, std::size_t>& Jump) {
                         return L < Jump.second;
                       });
  if (after == FLineJumps.begin()) return std::nullopt;
  const auto& jump = *(after - 1);
  const std::size_t entry = jump.first + (Line - jump.second);
  const std::size_t end = after == FLineJumps.end() ? EntryCount() : after->first;
  if (entry >= end) return std::nullopt;
  return entry;
}

namespace {

// Two fields of the record at Begin, found in one walk.
std::pair<TSpan, TSpan> FieldSpans(std::string_view Bytes, std::size_t Begin, char Separator,
                                   std::size_t First, std::size_t Second) {
  const std::size_t count = std::max(First, Second) + 1;
  // Short records need no heap; wide ones (many extra columns) take it.
  std::array<TSpan, 32> local;
  std::vector<TSpan> wide;
  TSpan* spans = local.data();
  if (count > local.size()) {
    wide.resize(count);
    spans = wide.data();
  }
  SplitRecord(Bytes, Begin, Separator, spans, count, true);
  return {spans[First], spans[Second]};
}

TSpan FieldSpan(std::string_view Bytes, std::size_t Begin, char Separator, std::size_t Column) {
  return FieldSpans(Bytes, Begin, Separator, Column, Column).first;
}

std::u16string Unquoted(std::u16string Text) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < Text.size(); ++from, ++to) {
    Text[to] = Text[from];
    if (Text[from] == u'"' && from + 1 < Text.size() && Text[from + 1] == u'"') ++from;
  }
  Text.resize(to);
  return Text;
}

}  // namespace

std::size_t TFecFile::FieldOffset(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  return FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which)).Begin;
}

std::string_view TFecFile::Field(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const TSpan span = FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which));
  return Bytes().substr(span.Begin, span.End - span.Begin);
}

std::pair<std::string_view, std::string_view> TFecFile::FieldPair(std::size_t Entry,
                                                                  TFecField First,
                                                                  TFecField Second) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const auto [first, second] =
      FieldSpans(Bytes(), FRecordStart[Entry], FSeparator, Column(First), Column(Second));
  return {Bytes().substr(first.Begin, first.End - first.Begin),
          Bytes().substr(second.Begin, second.End - second.Begin)};
}

std::u16string TFecFile::FieldText(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const TSpan span = FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which));
  std::u16string text =
      DecodeAs(TrimBlanks(Bytes().substr(span.Begin, span.End - span.Begin)), FEncoding);
  return span.Quoted ? Unquoted(std::move(text)) : text;
}

bool TFecFile::IsLettered(std::size_t Entry) const {
  return !TrimBlanks(Field(Entry, TFecField::EcritureLet)).empty();
}

std::optional<std::size_t> TFecFile::FindAccount(std::u16string_view Key) const {
  const auto at =
      std::lower_bound(FAccounts.begin(), FAccounts.end(), Key,
                       [](const TFecAccount& A, std::u16string_view K) { return A.Key < K; });
  if (at != FAccounts.end() && at->Key == Key)
    return static_cast<std::size_t>(at - FAccounts.begin());
  // Keys are ordered by their bytes, which is not UTF-16 order past ASCII.
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    if (FAccounts[i].Key == Key) return i;
  }
  return std::nullopt;
}

std::vector<TFecEntry> TFecFile::UnletteredEntries(std::size_t Account) const {
  if (Account >= FAccounts.size()) throw std::out_of_range("no such FEC account");
  std::vector<TFecEntry> entries;
  entries.reserve(FAccounts[Account].UnletteredCount);
  std::vector<TSpan> spans(FFieldsPerLine + 1);
  TEncodingCheck encoding(FEncoding);
  TLineReader reader(Bytes(), encoding, FAmountForm, FColumns);
  const auto text = [&](TFecField Which) {
    const TSpan& span = spans[Column(Which)];
    std::u16string decoded = DecodeAs(reader.Trimmed(Which), FEncoding);
    return span.Quoted ? Unquoted(std::move(decoded)) : decoded;
  };
  // Each record split only as far as the last of the columns read here.
  std::size_t needed = 0;
  for (const TFecField which :
       {TFecField::EcritureLet, TFecField::EcritureDate, TFecField::PieceRef,
        TFecField::EcritureLib, TFecField::JournalCode,
        FAmountForm == TFecAmountForm::DebitCredit ? TFecField::Debit : TFecField::Montant,
        FAmountForm == TFecAmountForm::DebitCredit ? TFecField::Credit : TFecField::Sens})
    needed = std::max(needed, Column(which) + 1);
  for (std::size_t i = FAccountFirst[Account]; i < FAccountFirst[Account + 1]; ++i) {
    const std::size_t entry = FAccountEntries[i];
    SplitRecord(Bytes(), FRecordStart[entry], FSeparator, spans.data(), needed, true);
    reader.Set(spans.data(), 0);
    if (!reader.Trimmed(TFecField::EcritureLet).empty()) continue;
    const std::size_t line = EntryLine(entry);
    reader.Set(spans.data(), line);
    const auto date = ReadFecDate(reader.Trimmed(TFecField::EcritureDate));
    entries.push_back({line, CanonicalText(reader.Amount()),
                       date ? std::string(date->CompactText()) : std::string(),
                       text(TFecField::PieceRef), text(TFecField::EcritureLib),
                       text(TFecField::JournalCode)});
  }
  return entries;
}

std::vector<std::size_t> TFecFile::AuxiliaryAccountsOf(std::u16string_view Collective) const {
  std::vector<std::size_t> accounts;
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    if (FAccounts[i].Auxiliary && FCollectiveOf[i] == Collective) accounts.push_back(i);
  }
  return accounts;
}

std::vector<TFecEntry> TFecFile::UnletteredEntries(std::u16string_view Key) const {
  const auto account = FindAccount(Key);
  if (account) return UnletteredEntries(*account);
  const std::vector<std::size_t> auxiliaries = AuxiliaryAccountsOf(Key);
  if (auxiliaries.empty())
    throw EFecError(0, "Le compte " + ToUtf8(Key) + " n'est pas dans le fichier.");
  constexpr std::size_t Named = 20;
  std::string list;
  for (std::size_t i = 0; i < auxiliaries.size() && i < Named; ++i) {
    const TFecAccount& aux = FAccounts[auxiliaries[i]];
    const std::size_t open = aux.UnletteredCount;
    list += (i > 0 ? ", " : "") + ToUtf8(aux.Key) + " (" + std::to_string(open) +
            (open > 1 ? " lignes non lettrées)" : " ligne non lettrée)");
  }
  if (auxiliaries.size() > Named)
    list += ", … (" + std::to_string(auxiliaries.size()) + " comptes auxiliaires en tout)";
  throw EFecError(0, "Le compte " + ToUtf8(Key) +
                         " est un compte collectif ; choisissez l'un de ses comptes "
                         "auxiliaires : " +
                         list + ".");
}

}  // namespace tallivo
