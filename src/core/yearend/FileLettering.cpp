// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearend/FileLettering.h"

#include <algorithm>
#include <stdexcept>

#include "amounts/TextEncoding.h"
#include "ledger/FecValues.h"

namespace tallivo {

// Keeps a history of lettering steps over one file, together with the state they produce. The
// first FDone steps of FSteps are in force and the rest wait for a redo; FLettered holds exactly
// the lines of those in force, and FCodes the codes each account has handed out. LetterStep,
// UndoStep and RedoStep must change all of these together. Letterings and LetteredCount are worked
// out from the steps in force, and OpenBalance asks IsLettered to leave their lines out.
TFileLettering::TFileLettering(const TFecFile& File) : FFile(File) {}

void TFileLettering::LetterStep(const std::vector<TFileGroup>& Groups) {
  if (Groups.empty()) return;
  // Catches a line given twice within this call; FLettered catches those of earlier steps.
  std::unordered_set<std::size_t> seen;
  std::map<std::size_t, std::vector<std::size_t>> openLines;  // by account, sorted
  for (const TFileGroup& group : Groups) {
    if (group.Account >= FFile.Accounts().size())
      throw std::invalid_argument("Ce compte n'est pas dans le fichier.");
    if (group.Lines.empty()) throw std::invalid_argument("Un groupe à lettrer est vide.");
    // An account's open lines are fetched only for its first group, then reused for its other
    // groups. The binary search relies on their being in ascending order.
    auto [open, made] = openLines.try_emplace(group.Account);
    if (made)
      for (const TFecEntry& entry : FFile.UnletteredEntries(group.Account))
        open->second.push_back(entry.Line);
    for (const std::size_t line : group.Lines) {
      const std::string where = "La ligne " + std::to_string(line);
      if (!std::binary_search(open->second.begin(), open->second.end(), line))
        throw std::invalid_argument(where + " n'est pas une ligne non lettrée du compte " +
                                    ToUtf8(FFile.Accounts()[group.Account].Key) + ".");
      if (FLettered.count(line) || !seen.insert(line).second)
        throw std::invalid_argument(where + " est déjà lettrée.");
    }
  }
  std::vector<TGroup> step;
  for (const TFileGroup& group : Groups) step.push_back({group.Account, group.Lines, {}});
  // Codes are taken only once every check has passed; a code exhausted
  // midway gives the ones taken back.
  std::vector<std::pair<std::size_t, std::string>> taken;
  try {
    for (TGroup& group : step) {
      auto codes =
          FCodes.try_emplace(group.Account, FFile.Accounts()[group.Account].HighestCode).first;
      group.Code = codes->second.Take();
      taken.emplace_back(group.Account, group.Code);
    }
  } catch (...) {
    // If the third group finds no code, the two already taken are released, and neither the steps
    // nor FLettered have changed yet.
    for (const auto& [account, code] : taken) FCodes.at(account).Release(code);
    throw;
  }
  // Drops the undone steps only now that nothing was refused, so a failed call leaves the redo
  // available.
  FSteps.resize(FDone);
  for (const TGroup& group : step)
    for (const std::size_t line : group.Lines) FLettered.insert(line);
  FSteps.push_back(std::move(step));
  FDone = FSteps.size();
}

bool TFileLettering::UndoStep() {
  if (FDone == 0) return false;
  --FDone;
  for (const TGroup& group : FSteps[FDone]) {
    // Releasing makes the code free for the next group lettered in this account, or for a redo.
    FCodes.at(group.Account).Release(group.Code);
    for (const std::size_t line : group.Lines) FLettered.erase(line);
  }
  return true;
}

bool TFileLettering::RedoStep() {
  if (FDone == FSteps.size()) return false;
  // Nothing was lettered since the undo (a new step forgets the undone
  // ones), and each account hands out its first free code: the codes come
  // back the same.
  for (TGroup& group : FSteps[FDone]) {
    group.Code = FCodes.at(group.Account).Take();
    for (const std::size_t line : group.Lines) FLettered.insert(line);
  }
  ++FDone;
  return true;
}

std::vector<TFecLettering> TFileLettering::Letterings() const {
  std::vector<TFecLettering> out;
  for (std::size_t s = 0; s < FDone; ++s)
    for (const TGroup& group : FSteps[s])
      for (const std::size_t line : group.Lines) out.push_back({line, group.Code});
  // Steps and groups can mix lines in any order. A line is in force at most once, so the order is
  // fully determined.
  std::sort(out.begin(), out.end(),
            [](const TFecLettering& A, const TFecLettering& B) { return A.Line < B.Line; });
  return out;
}

std::size_t TFileLettering::LetteredCount(std::size_t Account) const {
  std::size_t count = 0;
  for (std::size_t s = 0; s < FDone; ++s)
    for (const TGroup& group : FSteps[s])
      if (group.Account == Account) count += group.Lines.size();
  return count;
}

bool TFileLettering::Unsaved() const {
  const std::vector<TFecLettering> now = Letterings();
  // Compares the result, not the history: undoing a saved step and redoing it counts as saved
  // again. Equal sizes also keep the index into FSaved in range.
  if (now.size() != FSaved.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (now[i].Line != FSaved[i].Line || now[i].Code != FSaved[i].Code) return true;
  return false;
}

std::string SumOfAmounts(const std::vector<std::string>& Amounts) {
  // Starts with no decimals, so an empty list gives "0", and the longest amount then sets the
  // scale: "1.5" and "2.25" give "3.75".
  TFecDecimal sum{};
  for (const std::string& amount : Amounts) {
    const auto value = ReadFecAmount(amount);
    if (!value) throw std::invalid_argument("montant illisible « " + amount + " »");
    sum = AddFec(sum, *value);
  }
  return CanonicalText(sum);
}

std::string OpenBalance(const TFecFile& File, std::size_t Account, const TFileLettering& Lettering,
                        const std::vector<std::size_t>& Also) {
  std::vector<std::string> amounts;
  for (const TFecEntry& entry : File.UnletteredEntries(Account))
    if (!Lettering.IsLettered(entry.Line) &&
        std::find(Also.begin(), Also.end(), entry.Line) == Also.end())
      amounts.push_back(entry.Amount);
  // The decimals of every open line, lettered or not: "0.00" rather than "0"
  // once all are lettered.
  std::string sum = SumOfAmounts(amounts);
  const std::string& before = File.Accounts().at(Account).UnletteredBalance;
  const auto point = before.find('.');
  if (point != std::string::npos) {
    const std::size_t decimals = before.size() - point - 1;
    std::string zero = "0." + std::string(decimals, '0');
    // Adding a zero with as many decimals widens the text but not the value: with "120.50" before,
    // decimals is 2, zero is "0.00", and a sum of "0" becomes "0.00".
    sum = SumOfAmounts({sum, zero});
  }
  return sum;
}

}  // namespace tallivo
