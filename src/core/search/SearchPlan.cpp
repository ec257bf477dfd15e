// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchPlan.h"

#include <cmath>
#include <limits>
#include <string>

#include "search/MeetInTheMiddle.h"
#include "search/PlainEnumeration.h"
#include "search/ReachableSums.h"

namespace tallivo {

namespace {

// Prices each method for the given list, turns those beyond their length or memory limits into an
// infinite cost, then settles on one method or throws a refusal. The constructor does all the
// deciding, so an existing plan always holds a concrete method and Make only has to build it. The
// estimates depend on the values, size limit and sum given here, so Make should receive a setup
// for that same search.
const std::string TooLong = "La liste est trop longue pour une recherche exhaustive : ";

// 2500000000 as "2 500 000 000".
std::string Grouped(double Value) {
  std::string digits = std::to_string(static_cast<unsigned long long>(std::llround(Value)));
  // Works from the right so that earlier positions stay valid: ten digits get spaces at 7, 4 and
  // 1. The index is signed because it can drop below zero, and three digits or fewer get none.
  for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), 1, ' ');
  return digits;
}

std::string MiB(double Bytes) {
  return Grouped(Bytes / (1024.0 * 1024.0)) + " Mio";
}

}  // namespace

TSearchPlan::TSearchPlan(const std::vector<int64_t>& Values, int MaxSize, int64_t Sum,
                         TLongSearchMethod Forced, double MemoryBudget) {
  const int n = static_cast<int>(Values.size());
  // Infinity marks a method as ruled out, and compares as dearer than any finite estimate.
  constexpr double Never = std::numeric_limits<double>::infinity();

  double enumeration =
      n <= TPlainEnumeration::MaxAmounts ? TPlainEnumeration::PassSeconds(n) : Never;

  double reachable = Never;
  TReachableSums::TCost reachableCost;
  if (n <= TReachableSums::MaxAmounts) {
    reachableCost = TReachableSums::Estimate(Values, MaxSize, Sum);
    if (reachableCost.Bytes <= MemoryBudget) reachable = reachableCost.Seconds;
  }

  double halves = Never;
  TMeetInTheMiddle::TCost halvesCost;
  if (n <= TMeetInTheMiddle::MaxAmounts) {
    halvesCost = TMeetInTheMiddle::Estimate(Values, MaxSize, Sum);
    if (halvesCost.Entries <= static_cast<double>(TMeetInTheMiddle::EntryCap(MemoryBudget)))
      halves = halvesCost.Seconds;
  }

  switch (Forced) {
    case TLongSearchMethod::Enumeration:
      if (enumeration == Never)
        throw ELongSearchRefused(TooLong + "l'énumération de toutes les combinaisons va jusqu'à " +
                                 std::to_string(TPlainEnumeration::MaxAmounts) + " montants.");
      FMethod = Forced;
      return;
    case TLongSearchMethod::ReachableSums:
      if (reachable == Never) break;
      FMethod = Forced;
      return;
    case TLongSearchMethod::MeetInTheMiddle:
      // Only the length is checked here: a forced choice goes ahead even when the estimated
      // entries exceed the cap.
      if (n > TMeetInTheMiddle::MaxAmounts) break;
      FMethod = Forced;  // the half-sums themselves enforce the memory budget
      return;
    case TLongSearchMethod::Auto:
      // Ties go to enumeration, then to reachable sums. The tests against Never are needed because
      // infinity <= infinity holds, so a ruled-out method would otherwise win when all are.
      if (enumeration <= reachable && enumeration <= halves && enumeration != Never) {
        FMethod = TLongSearchMethod::Enumeration;
        return;
      }
      if (reachable <= halves && reachable != Never) {
        FMethod = TLongSearchMethod::ReachableSums;
        return;
      }
      if (halves != Never) {
        FMethod = TLongSearchMethod::MeetInTheMiddle;
        return;
      }
      break;
  }

  // Handled first because the reachable-sums cost was not estimated beyond this length; below this
  // point its byte figure is real and can be quoted.
  if (n > TReachableSums::MaxAmounts)
    throw ELongSearchRefused(TooLong + std::to_string(n) + " montants, au plus " +
                             std::to_string(TReachableSums::MaxAmounts) + ".");
  std::string why =
      TooLong + "les sommes à suivre demanderaient " + MiB(reachableCost.Bytes) + " de mémoire";
  if (n <= TMeetInTheMiddle::MaxAmounts)
    why += " et les deux moitiés de la liste environ " + Grouped(halvesCost.Entries) +
           " sommes partielles";
  else
    why += ", et la recherche par moitiés va jusqu'à " +
           std::to_string(TMeetInTheMiddle::MaxAmounts) + " montants";
  throw ELongSearchRefused(why + " ; la limite est de " + MiB(MemoryBudget) + ".");
}

std::unique_ptr<TSubsetMethod> TSearchPlan::Make(TSearchSetup Setup, TSearchClock& Clock) const {
  // Auto never arrives here, since the constructor replaces it or throws, so the default branch
  // stands for enumeration.
  switch (FMethod) {
    case TLongSearchMethod::ReachableSums:
      return std::make_unique<TReachableSums>(std::move(Setup), Clock);
    case TLongSearchMethod::MeetInTheMiddle:
      return std::make_unique<TMeetInTheMiddle>(std::move(Setup), Clock);
    default:
      return std::make_unique<TPlainEnumeration>(std::move(Setup), Clock);
  }
}

}  // namespace tallivo
