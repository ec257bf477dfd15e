// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tallivo::fec {

namespace {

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

}  // namespace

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

}  // namespace tallivo::fec
