// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SumBitset.h"

#include <algorithm>

#include "search/SearchClock.h"

namespace tallivo {

namespace {

int64_t WordCount(int64_t Bits) {
  return (Bits + 63) / 64;
}

}  // namespace

// FWords is sized from FBits, so FBits must stay declared before it.
TSumBitset::TSumBitset(int64_t Lo, int64_t Hi)
    : FLo(Lo),
      FBits(Hi >= Lo ? Hi - Lo + 1 : 0),
      FWords(static_cast<size_t>(WordCount(FBits)), 0) {}

TSumBitset::TSumBitset(int64_t Lo, int64_t Hi, TSearchClock& Clock)
    : FLo(Lo), FBits(Hi >= Lo ? Hi - Lo + 1 : 0) {
  Clock.Zeroed(FWords, static_cast<size_t>(WordCount(FBits)));
}

double TSumBitset::BytesFor(int64_t Lo, int64_t Hi) {
  return Hi >= Lo ? static_cast<double>(WordCount(Hi - Lo + 1)) * 8.0 : 0.0;
}

bool TSumBitset::Test(int64_t Sum) const {
  const int64_t i = Sum - FLo;
  if (i < 0 || i >= FBits) return false;
  return ((FWords[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1) != 0;
}

void TSumBitset::Set(int64_t Sum) {
  const int64_t i = Sum - FLo;
  if (i < 0 || i >= FBits) return;
  FWords[static_cast<size_t>(i >> 6)] |= uint64_t{1} << (i & 63);
}

uint64_t TSumBitset::Read(int64_t Index) const {
  const int64_t words = static_cast<int64_t>(FWords.size());
  const int64_t q = Index >> 6;  // rounds down for negative indices too
  const int r = static_cast<int>(Index & 63);
  const uint64_t low = q >= 0 && q < words ? FWords[static_cast<size_t>(q)] : 0;
  const uint64_t high = q + 1 >= 0 && q + 1 < words ? FWords[static_cast<size_t>(q + 1)] : 0;
  // A shift by 64 is undefined, so an aligned read returns low alone.
  return r == 0 ? low : (low >> r) | (high << (64 - r));
}

void TSumBitset::OrShifted(const TSumBitset& Source, int64_t Shift) {
  if (FBits == 0 || Source.FBits == 0) return;
  // Bit J here is bit J + Offset of Source.
  const int64_t offset = FLo - Shift - Source.FLo;
  // The range of bits with a counterpart in Source. With FLo and Source.FLo 0 and Shift 70, offset
  // is -70, so first is 70, q0 is -2 and r is 58: bit 0 of Source lands on bit 6 of word 1, which
  // is bit 70.
  const int64_t first = std::max<int64_t>(0, -offset);
  const int64_t last = std::min<int64_t>(FBits, Source.FBits - offset);  // exclusive
  if (first >= last) return;
  const int64_t w0 = first >> 6, w1 = (last - 1) >> 6;
  const int r = static_cast<int>(offset & 63);
  const int64_t q0 = offset >> 6;
  const uint64_t* src = Source.FWords.data();
  const int64_t srcWords = static_cast<int64_t>(Source.FWords.size());
  int64_t w = w0;
  // Bounds are checked only where a read may leave Source.
  for (; w <= w1 && (q0 + w < 0 || q0 + w + 1 >= srcWords); ++w)
    FWords[static_cast<size_t>(w)] |= Source.Read(64 * w + offset);
  // The shifted loop also reads word q0 + w + 1, so it stops one word short of Source's end; the
  // last loop does the rest.
  int64_t fastEnd = std::min(w1 + 1, srcWords - 1 - q0);
  if (r == 0) {
    for (; w < fastEnd; ++w) FWords[static_cast<size_t>(w)] |= src[q0 + w];
  } else {
    for (; w < fastEnd; ++w)
      FWords[static_cast<size_t>(w)] |= (src[q0 + w] >> r) | (src[q0 + w + 1] << (64 - r));
  }
  for (; w <= w1; ++w) FWords[static_cast<size_t>(w)] |= Source.Read(64 * w + offset);
  // Whole words were ORed, so bits past the window may be set; FirstAtLeast would return them as
  // sums.
  if (const int tail = static_cast<int>(FBits & 63); tail != 0)
    FWords.back() &= (uint64_t{1} << tail) - 1;
}

std::optional<int64_t> TSumBitset::LastAtMost(int64_t Sum) const {
  // An empty window gives -1 at most, and so no sum.
  int64_t i = std::min(Sum - FLo, FBits - 1);
  if (i < 0) return std::nullopt;
  int64_t w = i >> 6;
  uint64_t word = FWords[static_cast<size_t>(w)];
  // Drops the bits above i: for keep 2 the mask is (2 << 2) - 1 = 7, bits 0 to 2.
  if (const int keep = static_cast<int>(i & 63); keep != 63) word &= (uint64_t{2} << keep) - 1;
  for (;;) {
    if (word != 0) return FLo + 64 * w + 63 - __builtin_clzll(word);
    if (--w < 0) return std::nullopt;
    word = FWords[static_cast<size_t>(w)];
  }
}

std::optional<int64_t> TSumBitset::FirstAtLeast(int64_t Sum) const {
  const int64_t i = std::max<int64_t>(Sum - FLo, 0);
  if (i >= FBits) return std::nullopt;
  int64_t w = i >> 6;
  uint64_t word = FWords[static_cast<size_t>(w)] & (~uint64_t{0} << (i & 63));
  const int64_t words = static_cast<int64_t>(FWords.size());
  for (;;) {
    if (word != 0) return FLo + 64 * w + __builtin_ctzll(word);
    if (++w >= words) return std::nullopt;
    word = FWords[static_cast<size_t>(w)];
  }
}

}  // namespace tallivo
