// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupFile.h"

#include "AmountImport.h"
#include "ErrorDisplay.h"
#include "UMain.h"

namespace tallivo {

// Hands the first argument to the window's TAmountImport child. Taken starts false, so an error
// that ends the handler early also reports the file as not taken.
bool OpenStartupFile(TFormMain& Form, const QStringList& Arguments) {
  auto* Import = Form.findChild<TAmountImport*>();
  if (Arguments.isEmpty() || Import == nullptr) return false;
  bool Taken = false;
  RunHandler(&Form, [&] { Taken = Import->AddAmountsFromFile(Arguments.first()); });
  return Taken;
}

}  // namespace tallivo
