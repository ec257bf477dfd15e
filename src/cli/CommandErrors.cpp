// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandErrors.h"

#include <iostream>
#include <new>
#include <stdexcept>

#include "CommandLineValues.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "files/WholeRead.h"
#include "ledger/FecFile.h"
#include "ledger/FileBytes.h"
#include "search/LongSearchResult.h"

namespace tallivo::cli {

namespace {

constexpr int BadInput = 2;

// "Ligne 3 : « abc » n'est pas un montant." as "ligne 3 : « abc » n'est pas
// un montant", the way it reads after the program's name; bytes that are not
// UTF-8 (an account typed in another code page) replaced.
std::string AfterProgramName(const char* Message) {
  std::string out = ToUtf8(DecodeAs(Message, TTextEncoding::Utf8));
  if (out.rfind("Ligne", 0) == 0) out[0] = 'l';
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

int ReportErrors(const std::function<int()>& Command, const std::string& OutOfMemory) {
  try {
    return Command();
  } catch (const TUsageError& e) {
    Say(e.Message);
    std::cerr << "Voir « tallivo-cli --help ».\n";
  } catch (const TInputError& e) {
    Say(e.Message);
  } catch (const EFecError& e) {
    Say(AfterProgramName(e.what()));
  } catch (const std::invalid_argument& e) {
    Say(e.what());
  } catch (const ELongSearchRefused& e) {
    Say(e.what());
  } catch (const EFileReadError& e) {
    Say(e.what());
  } catch (const EFileBytesError& e) {
    Say(e.what());
  } catch (const std::bad_alloc&) {
    Say(OutOfMemory);
  }
  return BadInput;
}

}  // namespace tallivo::cli
