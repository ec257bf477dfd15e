// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// THeldColumns: a table's columns that size themselves to their contents,
// held at their width while the table is filled, and measured once when the
// filling is over. Left to themselves they measure every row again at each
// cell set: seconds for a table of 400 rows, while the window stands still.

#include <vector>

class QHeaderView;

namespace tallivo {

class THeldColumns {
 public:
  explicit THeldColumns(QHeaderView& Header);
  ~THeldColumns();
  THeldColumns(const THeldColumns&) = delete;
  THeldColumns& operator=(const THeldColumns&) = delete;

 private:
  QHeaderView& FHeader;
  std::vector<int> FHeld;  // the sections that were ResizeToContents
};

}  // namespace tallivo
