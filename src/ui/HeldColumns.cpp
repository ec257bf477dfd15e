// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeldColumns.h"

#include <QHeaderView>

namespace tallivo {

THeldColumns::THeldColumns(QHeaderView& Header) : FHeader(Header) {
  for (int Section = 0; Section < Header.count(); ++Section)
    if (Header.sectionResizeMode(Section) == QHeaderView::ResizeToContents) {
      FHeld.push_back(Section);
      // Interactive keeps the width the section has now.
      Header.setSectionResizeMode(Section, QHeaderView::Interactive);
    }
}

THeldColumns::~THeldColumns() {
  for (const int Section : FHeld)
    FHeader.setSectionResizeMode(Section, QHeaderView::ResizeToContents);
}

}  // namespace tallivo
