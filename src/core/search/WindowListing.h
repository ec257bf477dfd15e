// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists every combination whose sum lies in a window of sums, by a depth-first
// walk over positions that the reachable-sums tables of that window prune.

#include <cstdint>
#include <vector>

#include "search/CombinationMask.h"
#include "search/SearchClock.h"
#include "search/SuffixTables.h"

namespace tallivo {

// Every non-empty combination of at most MaxSize of Values whose sum lies in
// [Lo, Hi], in position order. Tables are built for that window; their any-size
// tables are prepared here when memory allows (else the walk is slower, still
// right). Throws TSearchStopped.
std::vector<TMask> ListAllWithin(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi,
                                 int MaxSize, TSuffixTables& Tables, TSearchClock& Clock);

}  // namespace tallivo
