// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's FEC account question in place of the user.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FecAccountDialog.h"
#include "ledger/FecFile.h"

namespace tallivo::test {

// Answers the account question with the account whose key is Key, and
// records the accounts it was shown.
class TAccountAnswer {
 public:
  explicit TAccountAnswer(std::u16string Key) {
    tallivo::SetFecAccountAnswerer(
        [this, Key](const std::vector<tallivo::TFecAccount>& Accounts, const QString& Warning) {
          Shown = Accounts;
          Warnings << Warning;
          ++Asked;
          for (std::size_t I = 0; I < Accounts.size(); ++I)
            if (Accounts[I].Key == Key) return std::optional<std::size_t>(I);
          return std::optional<std::size_t>();
        });
  }
  ~TAccountAnswer() { tallivo::SetFecAccountAnswerer({}); }
  TAccountAnswer(const TAccountAnswer&) = delete;
  TAccountAnswer& operator=(const TAccountAnswer&) = delete;

  std::vector<tallivo::TFecAccount> Shown;
  QStringList Warnings;  // what the account dialog would show above its table
  int Asked = 0;
};

}  // namespace tallivo::test
