// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Class_Lettrage.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <stdexcept>

#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "search/MaskSearch.h"
#include "search/ResultNotices.h"

namespace tallivo {

namespace {

// Holds a list of amounts and a target, and tries the subsets of the list, numbered as bit masks
// from 1 up, for a sum equal to the target. Execute gives ranges of masks to a TMaskSearch and
// stores each match twice, as a text line and as its mask, at the same index. Between ranges a
// handler may stop the run or change its input; FVersion then tells the loop to rebuild the
// search.
int32_t PowerOfTwo(size_t N) {
  // 1 << 31 does not fit int32_t, and Append accepts lists longer than MaxMontants, so the power
  // saturates.
  return N >= 31 ? std::numeric_limits<int32_t>::max() : int32_t{1} << N;
}

TAmount ReadAmount(std::u16string_view Text) {
  const TScannedNumber scanned = ScanNumber(Text, FormatSettings);
  const std::optional<long double> wide = ScannedToWide(scanned);
  if (!wide) throw EConvertError(Text);
  return {NarrowToAmount(*wide), DecimalFromScanned(scanned)};
}

}  // namespace

int TLettrage::Add(float Montant) {
  return Append(TAmount{Montant, DecimalFromFloat(Montant)});
}

int TLettrage::Add(std::u16string_view Montant) {
  try {
    return Append(ReadAmount(Montant));
  } catch (...) {
    return -1;
  }
}

int TLettrage::Append(const TAmount& Montant) {
  FMontant.push_back(Montant);
  FConbination = PowerOfTwo(FMontant.size());
  ++FVersion;
  return static_cast<int>(FMontant.size()) - 1;
}

void TLettrage::Clear() {
  FMontant.clear();
  ++FVersion;
}

void TLettrage::SetTarget(float Value) {
  ChangeTarget(TAmount{Value, DecimalFromFloat(Value)});
}

void TLettrage::SetTarget(std::u16string_view Text) {
  ChangeTarget(ReadAmount(Text));
}

void TLettrage::ChangeTarget(const TAmount& Value) {
  // An equal 32-bit value keeps the count but still brings its own decimal.
  const bool changed = Value.Value != FTarget.Value;
  FTarget.Exact = Value.Exact;
  // Bumped even when the 32-bit value is unchanged, because the search is built from the whole
  // TAmount, exact decimal included.
  ++FVersion;
  if (!changed) return;
  FTarget.Value = Value.Value;
  FConbination = PowerOfTwo(FMontant.size());
}

void TLettrage::Start() {
  FIsRunning = true;
  Execute();
}

// Only lowers the flag; Execute looks at it right after a notification and nowhere else.
void TLettrage::Abort() {
  FIsRunning = false;
}

void TLettrage::Stop() {
  FIsRunning = false;
}

void TLettrage::Notify(int32_t Position) {
  // A copy, so that a handler may replace itself while it runs.
  if (TProgressEvent handler = FOnProgress) handler(*this, Position);
}

std::optional<std::vector<int>> TLettrage::MatchPositions(size_t Line) const {
  // NoticeLine has all 32 bits set, which no match can have, since a run's masks stop at 2^20.
  // Mask 13, binary 1101, gives positions 0, 2 and 3.
  const uint32_t mask = FMasks.at(Line);
  if (mask == NoticeLine) return std::nullopt;
  std::vector<int> positions;
  for (int j = 0; j < 32; ++j)
    if (mask & (uint32_t{1} << j)) positions.push_back(j);
  return positions;
}

void TLettrage::AddNotice(const std::u16string& Text) {
  FResultat.push_back(Text);
  FMasks.push_back(NoticeLine);
}

void TLettrage::Execute() {
  FResultat.clear();
  FMasks.clear();
  FSoluce = 0;

  const std::u16string* early = nullptr;
  if (FMontant.size() > MaxMontants)
    early = &NoticeTooMany;
  else if (FMontant.empty())
    early = &NoticeEmpty;
  if (early) {
    AddNotice(*early);
    Stop();
    Notify(0);
    return;
  }

  if (FTarget.Value == 0.0f) AddNotice(NoticeZeroTarget);
  FTimeStart = NowAsDateTime();

  // Masks are tested a block at a time; a block ends early at the next
  // notification, where amounts and target may change.
  const int32_t count = FConbination;
  auto search = std::make_unique<TMaskSearch>(FMontant, FTarget);
  uint64_t version = FVersion;
  std::vector<uint32_t> found;
  for (int64_t mask = 1; mask <= int64_t{count};) {
    // Read again on each pass, since a handler may remove or replace itself.
    const bool notifies = static_cast<bool>(FOnProgress);
    if (notifies && mask % NotifyEvery == 0) {
      Notify(static_cast<int32_t>(mask));
      // Lines found before the stop stay in FResultat, and no closing notification follows.
      if (!FIsRunning) {
        FTimeFinish = NowAsDateTime();
        return;
      }
      if (version != FVersion) {
        search = std::make_unique<TMaskSearch>(FMontant, FTarget);
        version = FVersion;
      }
    }
    int64_t last = std::min<int64_t>(int64_t{count}, mask | (search->BlockSize() - 1));
    // Ends the range just before the next multiple of NotifyEvery, so that mask lands on it
    // exactly. If blocks held 256 masks, the one starting at 1792 would end at 1999 instead of
    // 2047.
    if (notifies) last = std::min(last, (mask / NotifyEvery + 1) * NotifyEvery - 1);
    found.clear();
    search->FindMatches(static_cast<uint32_t>(mask), static_cast<uint32_t>(last), found);
    for (uint32_t selected : found) {
      FResultat.push_back(search->Line(selected));
      FMasks.push_back(selected);
    }
    FSoluce += static_cast<int32_t>(found.size());
    mask = last + 1;
  }

  Stop();
  // The zero-target notice counts as a line, so a run that has it never adds this one.
  if (FResultat.empty()) AddNotice(NoticeNoSolution);
  Notify(count);
}

double NowAsDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double sinceEpoch = duration<double>(now.time_since_epoch()).count();
  constexpr double DaysFrom1899To1970 = 25569.0;
  // The count since 1970 is in UTC, so the local offset is added before dividing into days: noon
  // UTC on the first day, one hour east, gives 25569 + 46800 / 86400, about 25569.54.
  return DaysFrom1899To1970 + (sinceEpoch + static_cast<double>(local.tm_gmtoff)) / 86400.0;
}

}  // namespace tallivo
