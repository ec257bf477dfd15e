// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the saves of a lettered copy of the FEC share (the window's, the
// whole-FEC dialog's, the reconciliation's): the question for where to write
// it, and its bytes.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FileDialogs.h"
#include "ledger/FecWriter.h"

class QWidget;

namespace tallivo {

class TFileLettering;

// "Enregistrer le FEC lettré" for the FEC read from SourcePath: FEC files,
// the source's suffix added to a name typed without one, and
// "<name>-lettre.<suffix>" beside the source proposed (".txt" when the
// source has none).
TFileDialogRequest LetteredFecRequest(const QString& SourcePath);

// The copy of File with every lettering of Lettering, then those of
// WindowLetterings (the window's own list; may be empty), lettered today.
// std::nullopt when the writer refuses them, once a warning on Parent has
// said why.
std::optional<std::string> LetteredFecBytes(
    QWidget* Parent, const TFecFile& File, const TFileLettering& Lettering,
    const std::function<std::vector<TFecLettering>()>& WindowLetterings);

}  // namespace tallivo
