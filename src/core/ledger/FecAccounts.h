// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FEC reader's accounts and entries (internal to the ledger room): the
// accounts met as the lines are read, found again by the bytes of their key,
// and the runs of lines of one entry that do not balance.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/TextDecoding.h"
#include "ledger/FecFile.h"
#include "ledger/FecValues.h"

namespace tallivo::fec {

// An account while the lines are read; its key and label still raw bytes.
struct TAccountDraft {
  std::string_view Key;
  std::string_view Label;
  std::string_view Collective;
  bool Auxiliary = false;
  std::string HighestCode;
};

// What every line of an account adds to, apart from the rest of its draft so
// that the lines touch as little memory as can be.
struct TAccountTally {
  TFecDecimal Balance;
  std::size_t LineCount = 0;
  std::size_t UnletteredCount = 0;
  bool Labelled = false;
};

// The accounts met so far, by the bytes of their key. Keys of up to 16 bytes
// (nearly all) are held in the table itself, so that a lookup reads no byte
// of the file but the key at hand: the file's earlier lines have long left
// the cache. Open addressing, the table kept at most half full.
class TAccountIndex {
 public:
  struct TKey;

  // Keys lie in bytes that end at End.
  explicit TAccountIndex(const char* End) : FEnd(End) {}

  // Key made ready for Find, and its place in the table asked of the memory
  // while the line is read on.
  TKey Prepare(std::string_view Key) const {
    const TKey key = Made(Key);
    if (!FSlots.empty()) __builtin_prefetch(&FSlots[key.Hash & (FSlots.size() - 1)]);
    return key;
  }

  // The index of the account whose key is Key (Prepared from Bytes); when
  // none has it yet, Key gets the next index (the number of keys so far) and
  // Added is set.
  std::uint32_t Find(const TKey& Key, std::string_view Bytes, bool& Added) {
    if (FKeys.size() * 2 >= FSlots.size()) Grow();
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t at = Key.Hash & mask;; at = (at + 1) & mask) {
      TKey& slot = FSlots[at];
      if (slot.Index == Free) {
        slot = Key;
        slot.Index = static_cast<std::uint32_t>(FKeys.size());
        FKeys.push_back(Bytes);
        Added = true;
        return slot.Index;
      }
      if (slot.Hash == Key.Hash && slot.Head == Key.Head && slot.Tail == Key.Tail &&
          slot.Size == Key.Size &&
          (Key.Size <= 16 ||
           std::memcmp(FKeys[slot.Index].data() + 16, Bytes.data() + 16, Bytes.size() - 16) == 0)) {
        Added = false;
        return slot.Index;
      }
    }
  }

  static constexpr std::uint32_t Free = UINT32_MAX;

  // A key, and a slot of the table.
  struct TKey {
    std::uint64_t Hash = 0;
    std::uint64_t Head = 0;  // the key's first 16 bytes, zeros past its end
    std::uint64_t Tail = 0;
    std::uint32_t Size = 0;
    std::uint32_t Index = Free;
  };

 private:
  TKey Made(std::string_view Bytes) const {
    TKey key;
    const std::size_t size = Bytes.size();
    if (std::endian::native == std::endian::little &&
        static_cast<std::size_t>(FEnd - Bytes.data()) >= 16) {
      // Two loads, the bytes past the key masked off.
      std::memcpy(&key.Head, Bytes.data(), 8);
      std::memcpy(&key.Tail, Bytes.data() + 8, 8);
      if (size < 8) {
        key.Head &= size == 0 ? 0 : ~std::uint64_t{0} >> (8 * (8 - size));
        key.Tail = 0;
      } else if (size < 16) {
        key.Tail &= size == 8 ? 0 : ~std::uint64_t{0} >> (8 * (16 - size));
      }
    } else {
      std::array<char, 16> head{};
      std::memcpy(head.data(), Bytes.data(), std::min(size, head.size()));
      std::memcpy(&key.Head, head.data(), 8);
      std::memcpy(&key.Tail, head.data() + 8, 8);
    }
    key.Size = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
    std::uint64_t rest = key.Tail + size;
    for (std::size_t i = 16; i < size; ++i)
      rest = (rest ^ static_cast<unsigned char>(Bytes[i])) * 0x100000001B3ull;
    key.Hash = Mixed(key.Head ^ Mixed(rest));
    return key;
  }

  // Every bit of the result depends on every bit of Value (MurmurHash3's
  // finaliser).
  static std::uint64_t Mixed(std::uint64_t Value) {
    Value ^= Value >> 33;
    Value *= 0xFF51AFD7ED558CCDull;
    Value ^= Value >> 33;
    Value *= 0xC4CEB9FE1A85EC53ull;
    return Value ^ (Value >> 33);
  }

  void Grow() {
    std::vector<TKey> old(std::max<std::size_t>(1024, FSlots.size() * 2));
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    for (const TKey& slot : old) {
      if (slot.Index == Free) continue;
      std::size_t at = slot.Hash & mask;
      while (FSlots[at].Index != Free) at = (at + 1) & mask;
      FSlots[at] = slot;
    }
  }

  const char* FEnd;
  std::vector<TKey> FSlots;
  std::vector<std::string_view> FKeys;
};

// A run of lines of one entry (JournalCode, EcritureNum) that did not
// balance on its own.
struct TEntryRun {
  std::string_view Journal;
  std::string_view Number;
  std::size_t Line;
  TFecDecimal Sum;
};

// The entries of Runs whose runs, summed together by (JournalCode,
// EcritureNum), do not come to zero, by their first line, decoded in
// Encoding. Throws EFecError naming the entry when a sum overflows.
std::vector<TFecUnbalanced> UnbalancedEntries(const std::vector<TEntryRun>& Runs,
                                              TTextEncoding Encoding);

// The accounts in the order of their keys' bytes, and the entries of each in
// file order: the entries of account a are Entries[First[a] .. First[a + 1]).
struct TAccountTables {
  std::vector<TFecAccount> Accounts;
  std::vector<std::u16string> CollectiveOf;  // each account's CompteNum, "" for a general one
  std::vector<std::size_t> First;
  std::vector<std::size_t> Entries;
};

// The tables of Drafts and Tallies (one per account, in the order met) and
// AccountOfEntry (each entry's account in that order), decoded in Encoding.
// AccountOfEntry is emptied and Drafts' codes moved from. Never throws but
// bad_alloc.
TAccountTables AccountTables(std::vector<TAccountDraft>& Drafts,
                             const std::vector<TAccountTally>& Tallies,
                             std::vector<std::uint32_t>& AccountOfEntry, TTextEncoding Encoding);

}  // namespace tallivo::fec
