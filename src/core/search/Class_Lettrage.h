// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLettrage: finds every combination of a list of amounts whose sum is the
// target, trying all 2^N of them (N at most 20).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/DecimalAmount.h"

namespace tallivo {

class TLettrage {
 public:
  // Position is the combination mask reached: every multiple of 1000 during a
  // run, then Conbination() (or 0 after an early return) once at the end, when
  // IsRunning() is already false.
  using TProgressEvent = std::function<void(TLettrage& Sender, int32_t Position)>;

  TLettrage() = default;
  TLettrage(const TLettrage&) = delete;
  TLettrage& operator=(const TLettrage&) = delete;

  // Appends an amount, sets Conbination() to 2^N and returns its position.
  // The exact value kept for matching is the shortest decimal of Montant.
  int Add(float Montant);
  // Reads the text as an amount with the process-wide FormatSettings and
  // appends it, keeping the exact decimal the text writes. Returns -1, and
  // changes nothing, when the text is not an amount; never throws.
  int Add(std::u16string_view Montant);
  // Empties the amount list; touches nothing else (not even Conbination()).
  void Clear();

  // Runs the search to its end on the calling thread. A run is started, its
  // result list cleared, and it notifies OnChange(); Abort() or Stop() from a
  // notification ends it right after that notification returns.
  void Start();
  void Abort();
  void Stop();

  float Target() const { return FTarget.Value; }
  // Keeps Value's shortest decimal for matching; a different 32-bit value
  // also recomputes Conbination() from the current count.
  void SetTarget(float Value);
  // Reads the text as an amount (process-wide FormatSettings) and sets it as
  // above, keeping the exact decimal the text writes. Throws EConvertError or
  // EOverflow and then changes nothing.
  void SetTarget(std::u16string_view Text);

  int32_t Conbination() const { return FConbination; }
  const std::vector<std::u16string>& Resultat() const { return FResultat; }
  // The combination behind result line Line: std::nullopt for a notice line,
  // else the 0-based positions of its amounts in increasing order (those of
  // the amount list as the run saw it when it wrote the line); an empty
  // vector would stand for the empty combination, which no run writes.
  // Throws std::out_of_range when Line >= Resultat().size().
  std::optional<std::vector<int>> MatchPositions(size_t Line) const;
  const TProgressEvent& OnChange() const { return FOnProgress; }
  void SetOnChange(TProgressEvent Handler) { FOnProgress = std::move(Handler); }
  bool IsRunning() const { return FIsRunning; }
  int32_t Soluce() const { return FSoluce; }
  // Days since 1899-12-30, local time; 0 until set.
  double TimeStart() const { return FTimeStart; }
  double TimeFinish() const { return FTimeFinish; }

  static constexpr int MaxMontants = 20;
  static constexpr int32_t NotifyEvery = 1000;

 private:
  int Append(const TAmount& Montant);
  void ChangeTarget(const TAmount& Value);
  void Execute();
  void Notify(int32_t Position);
  void AddNotice(const std::u16string& Text);

  std::vector<TAmount> FMontant;
  std::vector<std::u16string> FResultat;
  // One per result line: the selected bits of its mask, or NoticeLine. A run
  // may write 2^20 lines, so a mask each rather than a list of positions.
  std::vector<uint32_t> FMasks;
  static constexpr uint32_t NoticeLine = ~uint32_t{0};
  TAmount FTarget{0.0f, TDecimalAmount{}};
  int32_t FConbination = 0;
  TProgressEvent FOnProgress;
  bool FIsRunning = false;
  double FTimeStart = 0.0;
  double FTimeFinish = 0.0;
  int32_t FSoluce = 0;
  // Bumped by every change of the amounts or the target, so that a run sees
  // changes made from a notification.
  uint64_t FVersion = 0;
};

// Days since 1899-12-30 in local time, with the fraction of the day.
double NowAsDateTime();

}  // namespace tallivo
