// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The work journal at start: a journal left by a session that did not end
// cleanly (its lock is stale: its process is gone) is offered back with
// "Tallivo s'est arrêté sans enregistrer votre travail du JJ/MM/AAAA à HH:MM
// (N lettrages). Le reprendre ?", "Reprendre" or "Ignorer". Reprendre
// replays it through the window's own commands (the list's rows, the FEC
// account opened again, each lettering, step and undo as it was made), which
// rebuilds the list, the FEC session, the codes, the memo of the last
// lettered search and the undo steps; a FEC changed on disk since is not
// replayed onto, and the journal is kept. Ignorer renames it aside
// ("NAME.jnl.ignored"), removed after a week. A live session's journal (its
// lock held) is never touched.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tallivo {

class TFormMain;
class TWorkJournal;

struct TJournalSummary {
  // When the last step was recorded.
  QDateTime LastStep;
  // The groups lettered and not undone when the journal ends.
  int Letterings = 0;
  // Whether the journal holds work that a restart would lose: a lettering
  // not saved, or amounts in a list that is not a FEC's.
  bool HasWork = false;
};

TJournalSummary SummariseJournal(const QList<QJsonObject>& Records);

// The question asked, with the date and time of LastStep, local.
QString RecoveryQuestion(const TJournalSummary& Summary);

// Rebuilds in Window, a window as it starts, the state Records end with.
// Empty on success; otherwise the message that says why not. When a FEC
// recorded is missing or has changed (size, time or the hash of its first
// or last bytes), nothing at all is replayed.
QString ReplayJournal(TFormMain& Window, const QList<QJsonObject>& Records);

// Starts Window's own journal in Folder, then offers each journal left there
// by a session that ended without a clean quit, the most recent first (one
// is replayed at most; the others are set aside). Journals with no work to
// lose are removed without a question. Returns the window's journal (a child
// of Window).
TWorkJournal* StartWorkJournal(TFormMain& Window, const QString& Folder);
TWorkJournal* StartWorkJournal(TFormMain& Window);

}  // namespace tallivo
