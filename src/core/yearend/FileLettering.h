// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFileLettering: the lettering of several accounts of one FEC at once, as a
// whole-file pass makes it, in steps that can be undone and redone. Each
// account's codes follow its own highest code (TFecAccount::HighestCode), as
// the window's lettering of one account does. Nothing is written here: the
// caller hands Letterings() to WriteLetteredFec.

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

// A group to letter: file lines (1-based) of one account's open lines.
struct TFileGroup {
  std::size_t Account = 0;  // index in TFecFile::Accounts()
  std::vector<std::size_t> Lines;
};

class TFileLettering {
 public:
  // File must outlive the object.
  explicit TFileLettering(const TFecFile& File);

  // Letters Groups in one step, each with its account's next code, or none
  // of them: throws std::invalid_argument (French what()) for an empty
  // group, a bad account, a line that is no open line of its account or is
  // lettered here already (or twice in Groups); ELetterCodesExhausted past
  // ZZZ. An empty Groups makes no step. Forgets the steps undone.
  void LetterStep(const std::vector<TFileGroup>& Groups);
  // Takes the last step back whole (its codes freed) / makes the last step
  // undone again, with the same codes. False when there is none.
  bool UndoStep();
  bool RedoStep();
  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FSteps.size(); }

  // Every line lettered here with its code, by increasing line.
  std::vector<TFecLettering> Letterings() const;
  bool IsLettered(std::size_t Line) const { return FLettered.count(Line) > 0; }
  // The lines of Account lettered here.
  std::size_t LetteredCount(std::size_t Account) const;
  // Whether Letterings() differs from what was last marked saved.
  bool Unsaved() const;
  void MarkSaved() { FSaved = Letterings(); }

 private:
  struct TGroup {
    std::size_t Account = 0;
    std::vector<std::size_t> Lines;
    std::string Code;
  };
  void Apply(std::vector<TGroup>& Step);

  const TFecFile& FFile;
  std::map<std::size_t, TLetterCodes> FCodes;  // by account, made when first needed
  std::vector<std::vector<TGroup>> FSteps;     // done ones first, then those undone
  std::size_t FDone = 0;
  std::unordered_set<std::size_t> FLettered;
  std::vector<TFecLettering> FSaved;
};

// Debit − Credit over Account's open lines that Lettering has not lettered
// and that are not in Also (file lines lettered elsewhere), canonical, with
// the decimals of the longest amount ("0" for none). Exact.
std::string OpenBalance(const TFecFile& File, std::size_t Account, const TFileLettering& Lettering,
                        const std::vector<std::size_t>& Also = {});

// The exact sum of canonical amounts, with the decimals of the longest ("0"
// for none). Throws std::invalid_argument for a text that is not canonical.
std::string SumOfAmounts(const std::vector<std::string>& Amounts);

}  // namespace tallivo
