// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ordered listing asks of a search method: could the amounts from a
// position on still make a given sum?

#include <cstdint>

namespace tallivo {

class TSuffixOracle {
 public:
  virtual ~TSuffixOracle() = default;

  // Whether some Size amounts at positions From and later (From may be the
  // list's length) may sum to Sum. Never false when they can; true when they
  // cannot is allowed but costs time. Exact for Size 0 (Sum == 0).
  virtual bool ReachExactly(int From, int Size, int64_t Sum) const = 0;
  // The same for at most Size amounts, the empty combination included.
  virtual bool ReachAtMost(int From, int Size, int64_t Sum) const = 0;
  // Makes ReachExactly as sharp as it can be for sizes up to Size; false when
  // that would take more memory than the method has left.
  virtual bool PrepareSize(int Size) = 0;
  // Makes ReachAtMost as sharp as it can be; false when that would take more
  // memory than the method has left (ReachAtMost then stays loose).
  virtual bool PrepareAnySize() = 0;
};

}  // namespace tallivo
