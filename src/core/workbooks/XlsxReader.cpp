// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/XlsxReader.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "workbooks/SheetCells.h"
#include "workbooks/XmlPart.h"
#include "workbooks/ZipArchive.h"

namespace tallivo {

namespace {

// Days between the 1900 and the 1904 systems' serial 0.
constexpr double Days1904 = 1462.0;

// A format code's first section with what does not format taken out:
// quoted text, the character after a backslash, _ or *, and [colour] or [h]
// brackets.
std::string FirstSectionSymbols(std::string_view Code) {
  // With "[Red]#,##0.00;-0" the bracket is jumped, the symbols up to the semicolon are kept, and
  // "#,##0.00" comes back.
  std::string out;
  for (size_t i = 0; i < Code.size(); ++i) {
    const char c = Code[i];
    if (c == '"' || c == '[') {
      // Jumps to the closing mark, so a "d", a "0" or a ";" inside quotes or brackets is never
      // taken for a format symbol. When the mark is not closed, the scan stops and what was
      // gathered so far stands.
      const size_t end = Code.find(c == '"' ? '"' : ']', i + 1);
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == ';') {
      break;
    } else {
      out += c;
    }
  }
  return out;
}

// The decimals a format's first section always shows: the "0" placeholders
// after its point ("#,##0.00" gives 2; "#,##0.##" 0).
std::uint8_t FormatDecimals(std::string_view Code) {
  // "0.00E+00" gives 2: both zeros after the point count, then "E" ends the decimals and the
  // exponent's zeros are ignored.
  std::uint8_t decimals = 0;
  bool afterPoint = false;
  for (const char c : FirstSectionSymbols(Code)) {
    if (c == '.') {
      afterPoint = true;
    } else if (afterPoint && c == '0') {
      if (decimals < 30) ++decimals;
    } else if (afterPoint && c != '#' && c != '?') {
      afterPoint = false;
    }
  }
  return decimals;
}

// The decimals of the built-in number formats that show some.
std::uint8_t BuiltInDecimals(long Id) {
  // Serves only the ids for which the styles part declares no format code of its own; see
  // CellStyles.
  switch (Id) {
    case 2:
    case 4:
    case 7:
    case 8:
    case 10:
    case 11:
    case 39:
    case 40:
    case 43:
    case 44:
      return 2;
    case 48:
      return 1;
    default:
      return 0;
  }
}

// The first section decides.
bool IsDateFormatCode(std::string_view Code) {
  // "m" is ambiguous, month or minutes: alone it makes a date ("mmm"), but beside hours or seconds
  // it does not ("mm:ss"). A day or a year settles it whatever else is there, so "dd/mm/yyyy
  // hh:mm" is a date.
  bool day = false, month = false, year = false, time = false;
  for (const char c : FirstSectionSymbols(Code)) {
    // Setting bit 0x20 folds ASCII capitals to lower case, so "DD/MM/YYYY" is recognised too.
    switch (c | 0x20) {
      case 'd':
        day = true;
        break;
      case 'm':
        month = true;
        break;
      case 'y':
        year = true;
        break;
      case 'h':
      case 's':
        time = true;
        break;
      default:
        break;
    }
  }
  return day || year || (month && !time);
}

// The counterpart of IsDateFormatCode for ids without a declared code. Ids outside these ranges,
// 18 to 21 among them, leave the cell a number.
bool IsDateFormatId(long Id) {
  return (Id >= 14 && Id <= 17) || Id == 22 || (Id >= 27 && Id <= 36) || (Id >= 50 && Id <= 58);
}

// The defaults are also what ReadCell uses for a cell whose style index is not in the list: a
// plain number without decimals.
struct TCellStyle {
  bool Date = false;
  std::uint8_t Decimals = 0;
};

// For each cell style (the "s" of a cell), whether its number format is a
// date, and the decimals it shows.
std::vector<TCellStyle> CellStyles(TZipArchive& Zip, const TWorkbookLimits& Limits) {
  std::vector<TCellStyle> styles;
  std::string text = Zip.Read("xl/styles.xml", false);
  // Without styles the list stays empty, and ReadCell then takes every numeric cell for a plain
  // number.
  if (text.empty()) return styles;
  const auto part = ParseXmlPart(std::move(text), "xl/styles.xml", Limits);
  const pugi::xml_node sheet = FirstChild(part->Document, "styleSheet");
  // Filled before the cell styles are walked, since those refer to formats by id. A declared id
  // takes precedence over the built-in tables, and of two declarations of one id the last stands.
  std::map<long, TCellStyle> custom;
  for (pugi::xml_node format : FirstChild(sheet, "numFmts").children()) {
    if (LocalName(format.name()) != "numFmt") continue;
    const std::string_view code = AttributeValue(format, "formatCode");
    custom[std::atol(AttributeValue(format, "numFmtId"))] = {IsDateFormatCode(code),
                                                             FormatDecimals(code)};
  }
  for (pugi::xml_node xf : FirstChild(sheet, "cellXfs").children()) {
    if (LocalName(xf.name()) != "xf") continue;
    const long id = std::atol(AttributeValue(xf, "numFmtId"));
    const auto found = custom.find(id);
    // A cell's "s" is a position in this list, so each xf must add exactly one entry, in document
    // order.
    styles.push_back(found != custom.end() ? found->second
                                           : TCellStyle{IsDateFormatId(id), BuiltInDecimals(id)});
  }
  return styles;
}

// The text of a string item: its <t>, or its runs' <t> one after another,
// phonetic readings (<rPh>) left out.
void AppendText(pugi::xml_node Node, std::string& Out) {
  // A run is read by the same function one level down: <r><t>Du</t></r><r><t>pont</t></r> gives
  // "Dupont". Elements other than <t> and <r> are passed over with all they contain.
  for (pugi::xml_node child : Node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child.name());
    if (name == "t")
      Out += child.text().get();
    else if (name == "r")
      AppendText(child, Out);
  }
}

std::vector<std::u16string> SharedStrings(TZipArchive& Zip, const TWorkbookLimits& Limits) {
  std::vector<std::u16string> strings;
  std::string text = Zip.Read("xl/sharedStrings.xml", false);
  if (text.empty()) return strings;
  const auto part = ParseXmlPart(std::move(text), "xl/sharedStrings.xml", Limits);
  std::string item;
  for (pugi::xml_node si : FirstChild(part->Document, "sst").children()) {
    if (LocalName(si.name()) != "si") continue;
    item.clear();
    AppendText(si, item);
    // An empty item is kept as well: cells refer to strings by position, and dropping one would
    // shift all those after it.
    strings.push_back(Utf16(item));
  }
  return strings;
}

// "C12" to its 0-based column and row; false when it is no cell reference.
bool ParseReference(std::string_view Reference, std::uint64_t& Row, std::uint64_t& Column) {
  // The letters are a base-26 number whose digits run from 1 to 26. For "AB7", A gives 1, B gives
  // 1 * 26 + 2 = 28, and the decrements at the end return column 27, row 6. Row and Column may
  // already be changed when the result is false.
  size_t i = 0;
  Column = 0;
  while (i < Reference.size() && ((Reference[i] | 0x20) >= 'a' && (Reference[i] | 0x20) <= 'z')) {
    Column = Column * 26 + static_cast<std::uint64_t>((Reference[i] | 0x20) - 'a' + 1);
    // Stops at a fifth letter, which also keeps Column far from overflowing.
    if (++i > 4) return false;
  }
  if (i == 0 || i == Reference.size()) return false;
  const auto [end, error] =
      std::from_chars(Reference.data() + i, Reference.data() + Reference.size(), Row);
  // The rest must be digits to the last character, so "C12x" is refused. Row 0 is refused because
  // the decrement below would wrap it to a huge number.
  if (error != std::errc() || end != Reference.data() + Reference.size() || Row == 0) return false;
  --Row;
  --Column;
  return true;
}

// Accepts Text only if the whole of it is a number: "1.5E3" passes, "12 kg" does not. The decimal
// point is read the same way under any locale.
bool ParseNumber(const char* Text, double& Value) {
  const std::string_view text(Text);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), Value);
  return error == std::errc() && end == text.data() + text.size();
}

// "AAAA-MM-JJ…" (a cell of type "d") to its serial; 0 when it is none.
double IsoDateSerial(std::string_view Text) {
  // Only the first ten characters count: "2024-03-15T10:00" is read as 2024, 3 and 15, and its
  // time is dropped.
  if (Text.size() < 10 || Text[4] != '-' || Text[7] != '-') return 0.0;
  int year = 0, month = 0, day = 0;
  std::from_chars(Text.data(), Text.data() + 4, year);
  std::from_chars(Text.data() + 5, Text.data() + 7, month);
  std::from_chars(Text.data() + 8, Text.data() + 10, day);
  return DateSerial(year, month, day);
}

// What every sheet of one workbook shares. The references point to locals of ReadXlsx, which must
// outlive the context.
struct TSheetContext {
  const std::vector<std::u16string>& Strings;
  const std::vector<TCellStyle>& Styles;
  bool Date1904;
};

// The cell, or false when it holds nothing.
bool ReadCell(pugi::xml_node C, const TSheetContext& Context, TWorkbookCell& Cell) {
  // Fills everything in Cell but its Column, which the caller sets. The order of the tests
  // matters: inline strings come before the check for <v>, and the numeric reading comes last, for
  // whatever type is left.
  const std::string_view type = AttributeValue(C, "t");
  const pugi::xml_node v = FirstChild(C, "v");
  // pugixml gives an empty string for a node that is not there, so value is never null.
  const char* value = v.text().get();
  Cell.Text.clear();
  Cell.Number = 0.0;
  Cell.Decimals = 0;
  // An inline string keeps its text under <is> and needs no <v>; tested after the check for <v>,
  // it would be lost as an empty cell.
  if (type == "inlineStr") {
    std::string text;
    AppendText(FirstChild(C, "is"), text);
    if (text.empty()) return false;
    Cell.Kind = TWorkbookCellKind::Text;
    Cell.Text = Utf16(text);
    return true;
  }
  if (!v) return false;
  if (type == "s") {
    std::uint64_t index = 0;
    const std::string_view text(value);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The index counts from 0, so one equal to the number of strings is already past the end.
    if (error != std::errc() || index >= Context.Strings.size())
      throw EWorkbookError("Le classeur est abîmé : une cellule renvoie à un texte qui manque.");
    Cell.Kind = TWorkbookCellKind::Text;
    Cell.Text = Context.Strings[static_cast<size_t>(index)];
    return !Cell.Text.empty();
  }
  if (type == "str" || type == "e") {
    Cell.Kind = TWorkbookCellKind::Text;
    Cell.Text = Utf16(value);
    return !Cell.Text.empty();
  }
  if (type == "b") {
    Cell.Kind = TWorkbookCellKind::Text;
    Cell.Text = std::string_view(value) == "1" ? u"VRAI" : u"FAUX";
    return true;
  }
  if (type == "d") {
    Cell.Kind = TWorkbookCellKind::Date;
    Cell.Number = IsoDateSerial(value);
    // 0 is IsoDateSerial's sign of failure; the cell then keeps its characters as a text instead
    // of becoming a wrong date.
    if (Cell.Number == 0.0) {
      Cell.Kind = TWorkbookCellKind::Text;
      Cell.Text = Utf16(value);
    }
    return true;
  }
  double number = 0.0;
  if (!ParseNumber(value, number)) {
    // An empty <v> is an empty cell, while other characters that form no number are kept as text.
    if (*value == '\0') return false;
    Cell.Kind = TWorkbookCellKind::Text;
    Cell.Text = Utf16(value);
    return true;
  }
  // A cell without "s" gives an empty string, which atol reads as 0, so it takes the first style.
  const long index = std::atol(AttributeValue(C, "s"));
  const TCellStyle style = index >= 0 && static_cast<size_t>(index) < Context.Styles.size()
                               ? Context.Styles[static_cast<size_t>(index)]
                               : TCellStyle{};
  const bool date = style.Date;
  Cell.Kind = date ? TWorkbookCellKind::Date : TWorkbookCellKind::Number;
  if (!date) Cell.Decimals = style.Decimals;
  // Serial 0 of the 1904 system becomes 1462. Dates of type "d" returned earlier: they are written
  // as calendar dates and need no shift.
  Cell.Number = date && Context.Date1904 ? number + Days1904 : number;
  return true;
}

// Counted belongs to ReadXlsx, which hands the same counter to each sheet in turn.
TWorkbookSheet ReadSheet(TZipArchive& Zip, const std::string& Path, std::u16string Name,
                         const TSheetContext& Context, const TWorkbookLimits& Limits,
                         std::size_t& Counted) {
  const auto part = ParseXmlPart(Zip.Read(Path), Path, Limits);
  TSheetCells cells(Limits, Counted);
  const pugi::xml_node data = FirstChild(FirstChild(part->Document, "worksheet"), "sheetData");
  // The "r" of a row or a cell may be left out; it then follows the one before. After a row "5"
  // (index 4), an unnumbered row gets index 5.
  std::uint64_t nextRow = 0;
  for (pugi::xml_node row : data.children()) {
    if (LocalName(row.name()) != "row") continue;
    std::uint64_t rowIndex = nextRow;
    if (const char* r = AttributeValue(row, "r"); *r != '\0') {
      rowIndex = std::strtoull(r, nullptr, 10);
      // strtoull also returns 0 for a text that is no number, so that is refused here too, before
      // the decrement can wrap.
      if (rowIndex == 0) throw EWorkbookError("Le classeur est abîmé : une ligne sans numéro.");
      --rowIndex;
    }
    // Checked while still 64 bits wide, before the casts to 32 bits below, and even when the row
    // has no cells.
    cells.CheckPlace(rowIndex, 0);
    nextRow = rowIndex + 1;
    std::uint64_t nextColumn = 0;
    for (pugi::xml_node c : row.children()) {
      if (LocalName(c.name()) != "c") continue;
      std::uint64_t cellRow = rowIndex, column = nextColumn;
      if (const char* r = AttributeValue(c, "r"); *r != '\0') {
        // A cell's reference repeats its row number, and the two must agree: "C12" inside row 11
        // is refused.
        if (!ParseReference(r, cellRow, column) || cellRow != rowIndex)
          throw EWorkbookError("Le classeur est abîmé : une cellule a un nom faux.");
      }
      cells.CheckPlace(cellRow, column);
      // Advances for an empty cell as well, so an unnamed cell after it still lands in its own
      // column.
      nextColumn = column + 1;
      TWorkbookCell cell;
      cell.Column = static_cast<std::uint32_t>(column);
      if (ReadCell(c, Context, cell))
        cells.Add(static_cast<std::uint32_t>(rowIndex), std::move(cell));
    }
  }
  return cells.Finish(std::move(Name));
}

// A relationship's target as the archive names it: relative to xl/, or from
// the archive's root when it starts with "/".
std::string EntryOfTarget(std::string_view Target) {
  if (Target.starts_with('/')) return std::string(Target.substr(1));
  std::string entry = "xl/";
  // The first "../" leaves xl/ for the archive's root, and further ones change nothing:
  // "../media/a.png" gives "media/a.png", while "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml".
  while (Target.starts_with("../")) {
    Target.remove_prefix(3);
    entry.clear();
  }
  entry += Target;
  return entry;
}

}  // namespace

// The workbook part lists the sheets in order with a relationship id each, and the relationships
// turn the ids into archive entries. Shared strings and styles are loaded before any sheet,
// because cells hold only indexes into them.
TWorkbook ReadXlsx(std::string_view Bytes, const TWorkbookLimits& Limits) {
  TZipArchive zip(Bytes, Limits);
  // Must live until the last sheet is read: the nodes, and the date1904 view, point into this
  // part.
  const auto workbookPart = ParseXmlPart(zip.Read("xl/workbook.xml"), "xl/workbook.xml", Limits);
  const pugi::xml_node workbook = FirstChild(workbookPart->Document, "workbook");
  const std::string_view date1904 = AttributeValue(FirstChild(workbook, "workbookPr"), "date1904");
  std::map<std::string, std::string> targets;
  {
    // The map holds its own copies of ids and targets, so this part's tree can be freed at the end
    // of the block.
    const auto rels =
        ParseXmlPart(zip.Read("xl/_rels/workbook.xml.rels"), "xl/_rels/workbook.xml.rels", Limits);
    for (pugi::xml_node rel : FirstChild(rels->Document, "Relationships").children())
      if (LocalName(rel.name()) == "Relationship")
        targets[AttributeValue(rel, "Id")] = EntryOfTarget(AttributeValue(rel, "Target"));
  }
  const std::vector<std::u16string> strings = SharedStrings(zip, Limits);
  const std::vector<TCellStyle> styles = CellStyles(zip, Limits);
  const TSheetContext context{strings, styles, date1904 == "1" || date1904 == "true"};

  TWorkbook book;
  // One count for the whole workbook, not one per sheet.
  std::size_t counted = 0;
  for (pugi::xml_node sheet : FirstChild(workbook, "sheets").children()) {
    if (LocalName(sheet.name()) != "sheet") continue;
    // Attributes are matched without their prefix, so "id" finds "r:id"; "sheetId" is another name
    // and does not match.
    const auto target = targets.find(AttributeValue(sheet, "id"));
    // A chart sheet or a missing part: no cells to read.
    if (target == targets.end() || !zip.Has(target->second) ||
        !target->second.starts_with("xl/worksheets/"))
      continue;
    book.Sheets.push_back(ReadSheet(zip, target->second, Utf16(AttributeValue(sheet, "name")),
                                    context, Limits, counted));
  }
  return book;
}

}  // namespace tallivo
