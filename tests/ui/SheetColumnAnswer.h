// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's sheet-and-column question in place of the user.

#include <optional>
#include <vector>

#include "SheetColumnDialog.h"

namespace tallivo::test {

// Answers with Pick (std::nullopt: cancels), and records the choices shown.
class TSheetColumnAnswer {
 public:
  explicit TSheetColumnAnswer(std::optional<tallivo::TWorkbookPick> Pick) {
    tallivo::SetSheetColumnAnswerer(
        [this, Pick](const std::vector<tallivo::TSheetChoice>& Choices) {
          Shown = Choices;
          ++Asked;
          return Pick;
        });
  }
  ~TSheetColumnAnswer() { tallivo::SetSheetColumnAnswerer({}); }
  TSheetColumnAnswer(const TSheetColumnAnswer&) = delete;
  TSheetColumnAnswer& operator=(const TSheetColumnAnswer&) = delete;

  std::vector<tallivo::TSheetChoice> Shown;
  int Asked = 0;
};

}  // namespace tallivo::test
