// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The groups that compete with a proposed group for its lines: what a group
// to review is weighed against, for a person to see.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lettering/AutoLettering.h"

namespace tallivo {

struct TCompetitors {
  // Each a group of indices into the lines, ascending; at most Limit, in
  // the order found (by pivot, then by size).
  std::vector<std::vector<std::size_t>> Groups;
  bool Complete = true;  // false when Limit or the step budget cut the search
};

// The other exact groups of the combination form (one pivot balanced by one
// or more lines of the other sign, first and last dates at most
// Options.Days apart, at most Options.MaxLines lines) made of lines not in
// Taken that share at least one line with Group. Lines without a date have
// no window. Lines of amount zero join none. Counted in steps (at most
// Budget), never timed. Throws std::invalid_argument for an amount that is
// not canonical.
TCompetitors CompetingGroups(const std::vector<TAutoLine>& Lines,
                             const std::vector<std::size_t>& Group, const std::vector<bool>& Taken,
                             const TAutoOptions& Options, std::size_t Limit = 20,
                             std::uint64_t Budget = 2000000);

}  // namespace tallivo
