// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/XlsReader.h"

#include <freexl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <charconv>
#include <cstdlib>
#include <string>

#include "workbooks/SheetCells.h"
#include "workbooks/XmlPart.h"

namespace tallivo {

namespace {

// Reads an .xls workbook with libfreexl in a child process and takes the result back through a
// pipe. ReadXls writes the bytes to a temporary file, forks, and the child runs ReadHere and sends
// what Encoded makes of it. The parent collects the bytes, checks how the child ended, and
// rebuilds the workbook with Decoded. Encoded and Decoded must agree on the order and width of
// every field. Cells pass through TSheetCells on both sides, so the limits apply twice.
const char* const Broken = "Le classeur .xls est abîmé ou d'une forme qui ne se lit pas.";

// The bytes in a file of their own, for as long as the object lives.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string_view Bytes) {
    const char* folder = std::getenv("TMPDIR");
    FPath =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/tallivo-xls-XXXXXX";
    // mkstemp creates the file and writes its real name over the X's, which is why it is given
    // FPath's own buffer.
    const int descriptor = mkstemp(FPath.data());
    if (descriptor < 0)
      throw EWorkbookError("Le classeur .xls n'a pas pu être lu : pas de fichier temporaire.");
    size_t written = 0;
    while (written < Bytes.size()) {
      // write may take fewer bytes than asked, so the loop goes on from where the last call
      // stopped.
      const ssize_t count = write(descriptor, Bytes.data() + written, Bytes.size() - written);
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
    close(descriptor);
    if (written != Bytes.size()) {
      // A constructor that throws gets no destructor call, so the file is removed here.
      unlink(FPath.c_str());
      throw EWorkbookError("Le classeur .xls n'a pas pu être lu : pas de fichier temporaire.");
    }
  }
  ~TTemporaryFile() { unlink(FPath.c_str()); }
  // A copy would remove the same file a second time, and the first removal would pull it from
  // under the other object.
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

class THandle {
 public:
  // Closes the workbook on every way out of ReadHere, the throws included.
  ~THandle() {
    if (FHandle != nullptr) freexl_close(FHandle);
  }
  const void* FHandle = nullptr;
};

double IsoDateSerial(std::string_view Text) {
  // Only the first ten characters count, so the time in a date and time is dropped: "2024-03-15
  // 08:30:00" gives 45366. Parts that are not numbers stay 0, which DateSerial refuses with 0.
  if (Text.size() < 10 || Text[4] != '-' || Text[7] != '-') return 0.0;
  int year = 0, month = 0, day = 0;
  std::from_chars(Text.data(), Text.data() + 4, year);
  std::from_chars(Text.data() + 5, Text.data() + 7, month);
  std::from_chars(Text.data() + 8, Text.data() + 10, day);
  return DateSerial(year, month, day);
}

// Fills Cell and returns true when there is something to keep. False, for an empty text or a type
// not listed, leaves the cell out of the sheet.
bool ReadCell(const FreeXL_CellValue& Value, TWorkbookCell& Cell) {
  Cell.Text.clear();
  Cell.Number = 0.0;
  switch (Value.type) {
    case FREEXL_CELL_INT:
      Cell.Kind = TWorkbookCellKind::Number;
      Cell.Number = Value.value.int_value;
      return true;
    case FREEXL_CELL_DOUBLE:
      Cell.Kind = TWorkbookCellKind::Number;
      Cell.Number = Value.value.double_value;
      return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
      // 0 means no usable date, since serials start at 1. The cell then falls through and is kept
      // as the text libfreexl gave.
      Cell.Number = IsoDateSerial(Value.value.text_value != nullptr ? Value.value.text_value : "");
      if (Cell.Number != 0.0) {
        Cell.Kind = TWorkbookCellKind::Date;
        return true;
      }
      [[fallthrough]];
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
      if (Value.value.text_value == nullptr || *Value.value.text_value == '\0') return false;
      Cell.Kind = TWorkbookCellKind::Text;
      Cell.Text = Utf16(Value.value.text_value);
      return true;
    default:
      return false;
  }
}

// In this process: libfreexl on the file.
TWorkbook ReadHere(const std::string& Path, const TWorkbookLimits& Limits) {
  THandle handle;
  if (freexl_open(Path.c_str(), &handle.FHandle) != FREEXL_OK) throw EWorkbookError(Broken);
  unsigned int info = 0;
  if (freexl_get_info(handle.FHandle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info != FREEXL_BIFF_PLAIN)
    throw EWorkbookError("Le classeur .xls est protégé par un mot de passe : il ne se lit pas.");
  unsigned int sheets = 0;
  if (freexl_get_info(handle.FHandle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw EWorkbookError(Broken);

  TWorkbook book;
  std::size_t counted = 0;
  // The sheet index is passed on as an unsigned short, hence the bound: a larger one would wrap
  // round to an earlier sheet.
  for (unsigned int index = 0; index < sheets && index <= 0xFFFF; ++index) {
    const auto sheet = static_cast<unsigned short>(index);
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle.FHandle, sheet, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(handle.FHandle, sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.FHandle, &rows, &columns) != FREEXL_OK)
      throw EWorkbookError(Broken);
    TSheetCells cells(Limits, counted);
    // The far corner is checked before the loops, so a sheet that declares too large a size is
    // refused without walking it. The test for zero keeps the subtractions from wrapping.
    if (rows > 0 && columns > 0) cells.CheckPlace(rows - 1, columns - 1u);
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue value;
        // A cell that cannot be fetched is skipped; the rest of the sheet is still read.
        if (freexl_get_cell_value(handle.FHandle, row, column, &value) != FREEXL_OK) continue;
        TWorkbookCell cell;
        cell.Column = column;
        if (ReadCell(value, cell)) cells.Add(row, std::move(cell));
      }
    }
    book.Sheets.push_back(cells.Finish(Utf16(name != nullptr ? name : "")));
  }
  return book;
}

// The workbook as bytes through the pipe: per sheet its name, its rows, per
// row its cells; numbers in this machine's order (the same process image).
class TWire {
 public:
  // Overloads choose the width: 4 bytes for a count, 8 for a double, and for a text its length in
  // 16-bit units followed by two bytes for each. Callers cast to std::uint32_t so that the right
  // one is taken.
  void Put(std::uint32_t Value) { FBytes.append(reinterpret_cast<const char*>(&Value), 4); }
  void Put(double Value) { FBytes.append(reinterpret_cast<const char*>(&Value), 8); }
  void Put(const std::u16string& Text) {
    Put(static_cast<std::uint32_t>(Text.size()));
    FBytes.append(reinterpret_cast<const char*>(Text.data()), Text.size() * 2);
  }
  std::string FBytes;
};

std::string Encoded(const TWorkbook& Book) {
  TWire wire;
  wire.Put(static_cast<std::uint32_t>(Book.Sheets.size()));
  for (const TWorkbookSheet& sheet : Book.Sheets) {
    wire.Put(sheet.Name);
    wire.Put(static_cast<std::uint32_t>(sheet.Rows.size()));
    for (const TWorkbookRow& row : sheet.Rows) {
      wire.Put(row.Row);
      wire.Put(static_cast<std::uint32_t>(row.Cells.size()));
      // A cell takes 20 bytes and its text. Decimals is not sent, as ReadCell leaves it at 0 and
      // Decoded's new cells start with the same value.
      for (const TWorkbookCell& cell : row.Cells) {
        wire.Put(cell.Column);
        wire.Put(static_cast<std::uint32_t>(cell.Kind));
        wire.Put(cell.Number);
        wire.Put(cell.Text);
      }
    }
  }
  return wire.FBytes;
}

// Read back with every count checked against what is left, and the cells
// passed through the bounds again: the other side is not trusted.
class TUnwire {
 public:
  explicit TUnwire(std::string_view Bytes) : FLeft(Bytes) {}
  std::uint32_t Count() {
    std::uint32_t value = 0;
    Take(&value, 4);
    return value;
  }
  double Number() {
    double value = 0.0;
    Take(&value, 8);
    return value;
  }
  std::u16string Text() {
    const std::uint32_t size = Count();
    // Checked before the string is made, so a false length cannot ask for a huge allocation: with
    // 100 bytes left, more than 50 units is refused.
    if (size > FLeft.size() / 2) throw EWorkbookError(Broken);
    std::u16string text(size, u'\0');
    Take(text.data(), size * 2u);
    return text;
  }

 private:
  void Take(void* Out, size_t Size) {
    // Every read passes through here, so input that stops short throws instead of being read past
    // its end.
    if (FLeft.size() < Size) throw EWorkbookError(Broken);
    std::memcpy(Out, FLeft.data(), Size);
    FLeft.remove_prefix(Size);
  }
  std::string_view FLeft;
};

TWorkbook Decoded(std::string_view Bytes, const TWorkbookLimits& Limits) {
  TUnwire wire(Bytes);
  TWorkbook book;
  std::size_t counted = 0;
  const std::uint32_t sheets = wire.Count();
  for (std::uint32_t s = 0; s < sheets; ++s) {
    std::u16string name = wire.Text();
    TSheetCells cells(Limits, counted);
    const std::uint32_t rows = wire.Count();
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint32_t row = wire.Count();
      const std::uint32_t count = wire.Count();
      // Refuses a row whose announced cells would pass the limit before any of them is decoded.
      cells.CheckCount(count);
      for (std::uint32_t c = 0; c < count; ++c) {
        TWorkbookCell cell;
        cell.Column = wire.Count();
        const std::uint32_t kind = wire.Count();
        // Date is the last kind, so anything above it has no matching value and must not reach the
        // cast.
        if (kind > static_cast<std::uint32_t>(TWorkbookCellKind::Date))
          throw EWorkbookError(Broken);
        cell.Kind = static_cast<TWorkbookCellKind>(kind);
        cell.Number = wire.Number();
        cell.Text = wire.Text();
        cells.Add(row, std::move(cell));
      }
    }
    book.Sheets.push_back(cells.Finish(std::move(name)));
  }
  return book;
}

}  // namespace

// The temporary file must last until the child is done with it. The child leaves by _exit, which
// runs no destructors, so only the parent removes the file.
TWorkbook ReadXls(std::string_view Bytes, const TWorkbookLimits& Limits) {
  const TTemporaryFile file(Bytes);
  // libfreexl 1.0.6 overruns its buffers on some crafted files: it runs in a
  // child process, whose crash is then a refusal rather than this one's.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw EWorkbookError(Broken);
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    throw EWorkbookError(Broken);
  }
  if (child == 0) {
    close(pipeEnds[0]);
    // A tag first, the workbook's ("W") or a refusal's ("E"), and then a
    // clean exit: anything else (a crash, a sanitizer's exit) is a refusal.
    std::string out;
    try {
      // No exception may leave the child's branch, or the child would go on in the caller's code
      // as a second copy of the program. Each one becomes a message for the parent.
      out = "W" + Encoded(ReadHere(file.Path(), Limits));
    } catch (const std::exception& error) {
      out = std::string("E") + error.what();
    } catch (...) {
      out = std::string("E") + Broken;
    }
    for (size_t written = 0; written < out.size();) {
      const ssize_t count = write(pipeEnds[1], out.data() + written, out.size() - written);
      if (count <= 0) _exit(3);
      written += static_cast<size_t>(count);
    }
    _exit(0);
  }
  // The parent gives up its own writing end, since read reports the end of the data only once no
  // process holds one.
  close(pipeEnds[1]);
  // What a sound reading can send: its cells, each with a text of at most
  // the 32 767 characters a cell holds, and a margin.
  const std::size_t most = std::min<std::size_t>((Limits.Cells + 1024) * 64, std::size_t{1} << 30);
  std::string received;
  char chunk[1 << 16];
  bool tooMuch = false;
  // The pipe is emptied before waitpid. It holds a limited amount, so a child with more to send
  // would block while the parent waited for it to end.
  for (;;) {
    const ssize_t count = read(pipeEnds[0], chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    received.append(chunk, static_cast<size_t>(count));
    if (received.size() > most) {
      tooMuch = true;
      // The child may be blocked writing or still working, and killing it keeps the wait below
      // short.
      kill(child, SIGKILL);
      break;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  // Waits even after a kill, so that the child does not remain as a zombie; an interrupted wait is
  // started again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit status comes before the content: a child that failed halfway may have sent a valid
  // beginning.
  if (tooMuch || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.empty())
    throw EWorkbookError(Broken);
  // The child's message is passed on as it stands, so a password or a limit is reported in its own
  // words.
  if (received.front() == 'E') throw EWorkbookError(received.substr(1));
  if (received.front() != 'W') throw EWorkbookError(Broken);
  return Decoded(std::string_view(received).substr(1), Limits);
}

}  // namespace tallivo
