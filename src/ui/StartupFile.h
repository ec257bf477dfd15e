// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file named on the command line (`tallivo FILE`, as the desktop's "Open
// with" starts it) opened in the window at start, as "Ouvrir un fichier de
// montants…" opens a file: a FEC asks for its account, a file that cannot be
// read gets the usual warning and the list stays empty.

#include <QStringList>

namespace tallivo {

class TFormMain;

// Arguments: the program's arguments after its name. Opens the first, when
// there is one. True when the list took the file.
bool OpenStartupFile(TFormMain& Form, const QStringList& Arguments);

}  // namespace tallivo
