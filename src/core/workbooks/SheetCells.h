// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gathers a sheet's cells as a reader finds them, within the workbook's
// bounds: the row and column numbers a spreadsheet allows, and the number of
// cells that hold something over the whole workbook.

#include <cstddef>
#include <cstdint>

#include "workbooks/Workbook.h"

namespace tallivo {

class TSheetCells {
 public:
  // Counted is shared by the sheets of one workbook.
  TSheetCells(const TWorkbookLimits& Limits, std::size_t& Counted)
      : FLimits(Limits), FCounted(Counted) {}

  // Throws EWorkbookError when Row or Column is past the limits. Checked
  // before a repeated row or cell is spread out.
  void CheckPlace(std::uint64_t Row, std::uint64_t Column) const;
  // Throws EWorkbookError when Count more cells would pass the limit.
  void CheckCount(std::uint64_t Count) const;

  // Adds a cell (0-based place). Throws as the checks above do.
  void Add(std::uint32_t Row, TWorkbookCell Cell);

  // The sheet, rows and cells in order; a later cell at the same place
  // replaces an earlier one.
  TWorkbookSheet Finish(std::u16string Name);

 private:
  const TWorkbookLimits& FLimits;
  std::size_t& FCounted;
  std::vector<TWorkbookRow> FRows;
  bool FOrdered = true;
};

}  // namespace tallivo
