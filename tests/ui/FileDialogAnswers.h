// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's file dialogs in place of the user, in the order queued,
// and records what each one asked. A dialog with no answer left is cancelled.
// Installed for the object's lifetime.

#include <QString>
#include <deque>
#include <vector>

#include "FileDialogs.h"

class TFileDialogAnswers {
 public:
  TFileDialogAnswers() {
    tallivo::SetFileDialogAnswerer([this](const tallivo::TFileDialogRequest& Request) {
      Requests.push_back(Request);
      if (Answers.empty()) return QString();
      const QString Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    });
  }
  ~TFileDialogAnswers() { tallivo::SetFileDialogAnswerer({}); }
  TFileDialogAnswers(const TFileDialogAnswers&) = delete;
  TFileDialogAnswers& operator=(const TFileDialogAnswers&) = delete;

  void Queue(const QString& Path) { Answers.push_back(Path); }

  std::vector<tallivo::TFileDialogRequest> Requests;
  std::deque<QString> Answers;
};
