#include "Class_Lettrage.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace tallivo {

namespace {

const std::u16string NoticeTooMany = u"Attention - la recherche est limitée à 20 montants";
const std::u16string NoticeEmpty = u"Attention - la liste des montants est vide";
const std::u16string NoticeZeroTarget = u"Attention - Le montant a rechercher est zéro! ";
const std::u16string NoticeNoSolution = u"Information - Pas de solution";

// A mask is at most 2^20, so only its bits 0 to 20 can select an amount.
constexpr int MaxMaskBits = TLettrage::MaxMontants + 1;
constexpr int LowBits = 10;
// Up to 21 scaled amounts and a target: far from int64 overflow.
constexpr int64_t ExactLimit = std::numeric_limits<int64_t>::max() / 64;

// Clamped because 1 << 31 does not fit int32; 20 amounts give 1048576.
int32_t PowerOfTwo(size_t N) {
  return N >= 31 ? std::numeric_limits<int32_t>::max() : int32_t{1} << N;
}

std::u16string AmountText(float Value) {
  return FloatToStrF(Value, ffNumber, 8, 2, FormatSettings);
}

struct TReadAmount {
  float Value;
  std::optional<TDecimalAmount> Exact;
};

TReadAmount ReadAmount(std::u16string_view Text) {
  const TScannedNumber scanned = ScanNumber(Text, FormatSettings);
  const std::optional<long double> wide = ScannedToWide(scanned);
  if (!wide) throw EConvertError(Text);
  return {NarrowToAmount(*wide), DecimalFromScanned(scanned)};
}

}  // namespace

// Everything a run needs to test one mask quickly, built from the amounts and
// the target as they stand, and rebuilt when a notification has changed them.
//
// A mask's sum is the sum of a low part (bits 0-9) and a high part (bits 10-20).
// In exact mode both parts are integer sums at a common number of decimals,
// so one addition per mask suffices. When some value has no such form, the
// 32-bit sum is taken in list order as the original matching rule says: the
// low part, summed in order, is shared, and the high bits are added after it.
class TLettrage::TSearchTables {
 public:
  explicit TSearchTables(const TLettrage& Owner) { Build(Owner); }

  void Build(const TLettrage& Owner) {
    Version = Owner.FVersion;
    Bits = static_cast<int>(std::min<size_t>(Owner.FMontant.size(), MaxMaskBits));
    Low = std::min(Bits, LowBits);
    LowMask = (uint32_t{1} << Low) - 1;
    BitsMask = (uint32_t{1} << Bits) - 1;
    Target = Owner.FTarget;
    Values.clear();
    Texts.clear();
    for (int j = 0; j < Bits; ++j) {
      Values.push_back(Owner.FMontant[static_cast<size_t>(j)].Value);
      Texts.push_back(AmountText(Values.back()));
    }
    TargetText = AmountText(Target);
    Exact = BuildExact(Owner);
    if (!Exact) BuildFloat();
  }

  bool Matches(uint32_t Mask) const {
    if (Exact) return LowSum[Mask & LowMask] + HighSum[Mask >> Low] == ExactTarget;
    float sum = LowFloat[Mask & LowMask];
    for (int j = Low; j < Bits; ++j)
      if (Mask & (uint32_t{1} << j)) sum += Values[static_cast<size_t>(j)];
    return sum == Target;
  }

  std::u16string Line(uint32_t Mask) const {
    std::u16string line;
    for (int j = 0; j < Bits; ++j) {
      if (!(Mask & (uint32_t{1} << j))) continue;
      if (!line.empty()) line += u" + ";
      line += Texts[static_cast<size_t>(j)];
    }
    line += u" = ";
    line += TargetText;
    return line;
  }

  uint64_t Version = 0;
  uint32_t BitsMask = 0;

 private:
  bool BuildExact(const TLettrage& Owner) {
    std::vector<TDecimalAmount> exact;
    for (int j = 0; j < Bits; ++j) {
      const auto& value = Owner.FMontant[static_cast<size_t>(j)].Exact;
      if (!value) return false;
      exact.push_back(*value);
    }
    if (!Owner.FTargetExact) return false;
    int32_t decimals = std::max(0, -Owner.FTargetExact->Exponent);
    for (const auto& value : exact) decimals = std::max(decimals, -value.Exponent);

    std::vector<int64_t> scaled;
    for (const auto& value : exact) {
      const auto s = ScaleDecimal(value, decimals, ExactLimit);
      if (!s) return false;
      scaled.push_back(*s);
    }
    const auto target = ScaleDecimal(*Owner.FTargetExact, decimals, ExactLimit);
    if (!target) return false;
    ExactTarget = *target;

    LowSum = PartialSums(scaled, 0, Low);
    HighSum = PartialSums(scaled, Low, Bits);
    return true;
  }

  // Sums of every subset of Values[From, To), indexed by the subset's bits.
  static std::vector<int64_t> PartialSums(const std::vector<int64_t>& Values, int From, int To) {
    std::vector<int64_t> sums(size_t{1} << (To - From), 0);
    for (int j = From; j < To; ++j) {
      const size_t half = size_t{1} << (j - From);
      for (size_t k = 0; k < half; ++k) sums[half + k] = sums[k] + Values[static_cast<size_t>(j)];
    }
    return sums;
  }

  void BuildFloat() {
    // The sum of a subset of the low amounts, added in list order from 0.
    LowFloat.assign(size_t{1} << Low, 0.0f);
    for (size_t mask = 1; mask < LowFloat.size(); ++mask) {
      float sum = 0.0f;
      for (int j = 0; j < Low; ++j)
        if (mask & (size_t{1} << j)) sum += Values[static_cast<size_t>(j)];
      LowFloat[mask] = sum;
    }
  }

  int Bits = 0;
  int Low = 0;
  uint32_t LowMask = 0;
  float Target = 0.0f;
  std::vector<float> Values;
  std::vector<std::u16string> Texts;
  std::u16string TargetText;
  bool Exact = false;
  int64_t ExactTarget = 0;
  std::vector<int64_t> LowSum, HighSum;
  std::vector<float> LowFloat;
};

int TLettrage::Add(float Montant) {
  return Append({Montant, DecimalFromFloat(Montant)});
}

int TLettrage::Add(std::u16string_view Montant) {
  try {
    const TReadAmount amount = ReadAmount(Montant);
    return Append({amount.Value, amount.Exact});
  } catch (...) {
    return -1;
  }
}

int TLettrage::Append(TMontant Montant) {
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
  ChangeTarget(Value, DecimalFromFloat(Value));
}

void TLettrage::SetTarget(std::u16string_view Text) {
  const TReadAmount amount = ReadAmount(Text);
  ChangeTarget(amount.Value, amount.Exact);
}

void TLettrage::ChangeTarget(float Value, std::optional<TDecimalAmount> Exact) {
  FTargetExact = Exact;
  ++FVersion;
  if (Value == FTarget) return;
  FTarget = Value;
  FConbination = PowerOfTwo(FMontant.size());
}

void TLettrage::Start() {
  FIsRunning = true;
  Execute();
}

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

void TLettrage::Execute() {
  FResultat.clear();
  FSoluce = 0;

  const std::u16string* early = nullptr;
  if (FMontant.size() > MaxMontants)
    early = &NoticeTooMany;
  else if (FMontant.empty())
    early = &NoticeEmpty;
  if (early) {
    FResultat.push_back(*early);
    Stop();
    Notify(0);
    return;
  }

  if (FTarget == 0.0f) FResultat.push_back(NoticeZeroTarget);
  FTimeStart = NowAsDateTime();

  const int32_t count = FConbination;
  TSearchTables tables(*this);
  for (int64_t mask = 1; mask <= count; ++mask) {
    if (mask % NotifyEvery == 0 && FOnProgress) {
      Notify(static_cast<int32_t>(mask));
      if (!FIsRunning) {
        FTimeFinish = NowAsDateTime();
        return;
      }
      if (tables.Version != FVersion) tables.Build(*this);
    }
    // The empty combination names no amount and is never a match.
    const uint32_t selected = static_cast<uint32_t>(mask) & tables.BitsMask;
    if (selected == 0 || !tables.Matches(selected)) continue;
    FResultat.push_back(tables.Line(selected));
    ++FSoluce;
  }

  Stop();
  if (FResultat.empty()) FResultat.push_back(NoticeNoSolution);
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
  // tm_gmtoff is the local offset from UTC in seconds. With offset 0, noon on 1 January 1970 gives
  // 25569.5.
  return DaysFrom1899To1970 + (sinceEpoch + static_cast<double>(local.tm_gmtoff)) / 86400.0;
}

}  // namespace tallivo
