// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/SheetCells.h"

#include <algorithm>

namespace tallivo {

// Gathers the filled cells of a sheet and refuses a workbook past its limits with an
// EWorkbookError. Add checks the place and the count, appends the cell and notes whether rows and
// columns still arrive in rising order; Finish hands over the rows as they are if so, and
// otherwise sorts and merges them. Places count from 0, so with a limit of 10 rows the last is 9.
void TSheetCells::CheckPlace(std::uint64_t Row, std::uint64_t Column) const {
  if (Row >= FLimits.Rows)
    throw EWorkbookError("Le classeur est refusé : une feuille dépasse " +
                         std::to_string(FLimits.Rows) + " lignes.");
  if (Column >= FLimits.Columns)
    throw EWorkbookError("Le classeur est refusé : une feuille dépasse " +
                         std::to_string(FLimits.Columns) + " colonnes.");
}

// Count is what is about to be added. Comparing it with the room left avoids a sum that could
// overflow: with a limit of 100 and 97 counted, 3 pass and 4 do not.
void TSheetCells::CheckCount(std::uint64_t Count) const {
  if (Count > FLimits.Cells - std::min<std::size_t>(FCounted, FLimits.Cells))
    throw EWorkbookError("Le classeur est refusé : il a plus de " + std::to_string(FLimits.Cells) +
                         " cellules remplies.");
}

void TSheetCells::Add(std::uint32_t Row, TWorkbookCell Cell) {
  CheckPlace(Row, Cell.Column);
  CheckCount(1);
  ++FCounted;
  if (FRows.empty() || FRows.back().Row != Row) {
    if (!FRows.empty() && FRows.back().Row > Row) FOrdered = false;
    FRows.push_back({Row, {}});
  } else if (!FRows.back().Cells.empty() && FRows.back().Cells.back().Column >= Cell.Column) {
    // An equal column counts as out of order too, so that Finish drops the duplicate.
    FOrdered = false;
  }
  FRows.back().Cells.push_back(std::move(Cell));
}

TWorkbookSheet TSheetCells::Finish(std::u16string Name) {
  TWorkbookSheet sheet{std::move(Name), {}};
  if (FOrdered) {
    sheet.Rows = std::move(FRows);
    return sheet;
  }
  // Rare (a hand-made file): the stable sorts keep the last of equal places last.
  std::stable_sort(FRows.begin(), FRows.end(),
                   [](const TWorkbookRow& A, const TWorkbookRow& B) { return A.Row < B.Row; });
  for (TWorkbookRow& row : FRows) {
    if (sheet.Rows.empty() || sheet.Rows.back().Row != row.Row) {
      sheet.Rows.push_back(std::move(row));
    } else {
      auto& cells = sheet.Rows.back().Cells;
      cells.insert(cells.end(), std::make_move_iterator(row.Cells.begin()),
                   std::make_move_iterator(row.Cells.end()));
    }
  }
  for (TWorkbookRow& row : sheet.Rows) {
    std::stable_sort(
        row.Cells.begin(), row.Cells.end(),
        [](const TWorkbookCell& A, const TWorkbookCell& B) { return A.Column < B.Column; });
    std::vector<TWorkbookCell> unique;
    for (TWorkbookCell& cell : row.Cells) {
      // The later of two cells at one place wins: columns 2, 0, 2 sort to 0, 2, 2, and the second
      // 2 replaces the first.
      if (!unique.empty() && unique.back().Column == cell.Column)
        unique.back() = std::move(cell);
      else
        unique.push_back(std::move(cell));
    }
    row.Cells = std::move(unique);
  }
  return sheet;
}

}  // namespace tallivo
