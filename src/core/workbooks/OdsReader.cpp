// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/OdsReader.h"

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

// Turns the content.xml of a zipped spreadsheet into sheets of cells. ReadOds parses the part,
// gathers the decimals of the cell styles, then gives each table its own TTableReader, which reads
// the columns before the rows because rows look up the columns' default decimals. ReadCell decides
// the kind and value of one cell; the reader places it by running counts of rows and columns, as
// the elements carry repeat counts rather than positions. Those come from Repeated, which takes a
// missing, zero or unreadable count as 1 and caps large ones.
std::uint64_t Repeated(pugi::xml_node Node, std::string_view Attribute) {
  const char* text = AttributeValue(Node, Attribute);
  if (*text == '\0') return 1;
  const std::uint64_t count = std::strtoull(text, nullptr, 10);
  // Past any sheet's size; kept small enough that sums of places cannot wrap.
  constexpr std::uint64_t Most = std::uint64_t{1} << 40;
  return count == 0 ? 1 : (count > Most ? Most : count);
}

// A paragraph's text: spans followed, <text:s/> as its count of spaces,
// tabs and line breaks as themselves, notes left out.
void AppendParagraph(pugi::xml_node Node, std::string& Out) {
  for (pugi::xml_node child : Node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      Out += child.value();
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child.name());
    if (name == "s") {
      const std::uint64_t count = Repeated(child, "c");
      // A count past the cell's own size is a hostile file's, not a spacing.
      Out.append(static_cast<size_t>(count > 1024 ? 1024 : count), ' ');
    } else if (name == "tab") {
      Out += '\t';
    } else if (name == "line-break") {
      Out += '\n';
    } else if (name != "annotation" && name != "note") {
      // Other elements, such as spans, give the text inside them.
      AppendParagraph(child, Out);
    }
  }
}

// Uses the first ten characters, so the time in 2024-03-15T10:30:00 is dropped. A text of another
// shape gives 0.0, on which ReadCell falls back to the paragraphs.
double IsoDateSerial(std::string_view Text) {
  if (Text.size() < 10 || Text[4] != '-' || Text[7] != '-') return 0.0;
  int year = 0, month = 0, day = 0;
  std::from_chars(Text.data(), Text.data() + 4, year);
  std::from_chars(Text.data() + 5, Text.data() + 7, month);
  std::from_chars(Text.data() + 8, Text.data() + 10, day);
  return DateSerial(year, month, day);
}

// For each cell style, the decimals its number style always shows
// (min-decimal-places, else decimal-places, of its number, currency or
// percentage style).
using TStyleDecimals = std::map<std::string, std::uint8_t, std::less<>>;

// Two passes, because a cell style may come before the number style it names. Cell styles that
// lead to no such number style are left out, which Decimals later reads as 0.
TStyleDecimals StyleDecimals(pugi::xml_node Styles) {
  std::map<std::string, std::uint8_t, std::less<>> dataStyles;
  for (pugi::xml_node style : Styles.children()) {
    const std::string_view name = LocalName(style.name());
    if (name != "number-style" && name != "currency-style" && name != "percentage-style") continue;
    const pugi::xml_node number = FirstChild(style, "number");
    const char* places = AttributeValue(number, "min-decimal-places");
    if (*places == '\0') places = AttributeValue(number, "decimal-places");
    const long decimals = std::atol(places);
    dataStyles[AttributeValue(style, "name")] =
        static_cast<std::uint8_t>(decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals));
  }
  TStyleDecimals cellStyles;
  for (pugi::xml_node style : Styles.children()) {
    if (LocalName(style.name()) != "style") continue;
    const auto found = dataStyles.find(std::string_view(AttributeValue(style, "data-style-name")));
    if (found != dataStyles.end()) cellStyles[AttributeValue(style, "name")] = found->second;
  }
  return cellStyles;
}

// Returns false when the cell has nothing to keep. A number or date that cannot be read does not
// end the work: control goes on to the paragraphs, and the cell is kept as the text it shows.
bool ReadCell(pugi::xml_node Cell, TWorkbookCell& Out) {
  const std::string_view type = AttributeValue(Cell, "value-type");
  Out.Text.clear();
  Out.Number = 0.0;
  Out.Decimals = 0;
  if (type == "float" || type == "currency" || type == "percentage") {
    const std::string_view value = AttributeValue(Cell, "value");
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), Out.Number);
    // The whole value must parse: from_chars stops at the comma of 1,5 without an error, so end is
    // compared too.
    if (error == std::errc() && end == value.data() + value.size()) {
      Out.Kind = TWorkbookCellKind::Number;
      return true;
    }
  } else if (type == "date") {
    Out.Number = IsoDateSerial(AttributeValue(Cell, "date-value"));
    if (Out.Number != 0.0) {
      Out.Kind = TWorkbookCellKind::Date;
      return true;
    }
  } else if (type == "boolean") {
    Out.Kind = TWorkbookCellKind::Text;
    Out.Text =
        std::string_view(AttributeValue(Cell, "boolean-value")) == "true" ? u"VRAI" : u"FAUX";
    return true;
  }
  std::string text;
  for (pugi::xml_node p : Cell.children()) {
    if (p.type() != pugi::node_element || LocalName(p.name()) != "p") continue;
    // Empty paragraphs before the first text add no line break; later ones do.
    if (!text.empty()) text += '\n';
    AppendParagraph(p, text);
  }
  if (text.empty()) return false;
  Out.Kind = TWorkbookCellKind::Text;
  Out.Text = Utf16(text);
  return true;
}

// Reads one table. Call ReadColumns, then ReadRows, then Finish once, since Finish gives the cells
// away; Styles is kept by reference and must outlive the reader.
class TTableReader {
 public:
  TTableReader(const TWorkbookLimits& Limits, std::size_t& Counted, const TStyleDecimals& Styles)
      : FCells(Limits, Counted), FStyles(Styles) {}

  // The columns' default cell styles, which a cell without its own takes.
  void ReadColumns(pugi::xml_node Parent) {
    for (pugi::xml_node child : Parent.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = LocalName(child.name());
      if (name == "table-column") {
        const std::uint64_t spread = Repeated(child, "number-columns-repeated");
        const std::uint8_t decimals = Decimals(AttributeValue(child, "default-cell-style-name"));
        // Only columns up to the last that shows decimals need a place.
        if (decimals > 0 && FColumn + spread <= 16384)
          FColumnDecimals.resize(static_cast<size_t>(FColumn + spread), 0);
        // Columns past the vector's end read as 0 in ReadRow. Three columns without decimals and
        // then one with 2 give {0, 0, 0, 2}; a plain column repeated 1000 times after them adds
        // nothing.
        for (std::uint64_t i = 0; i < spread && FColumn + i < FColumnDecimals.size(); ++i)
          FColumnDecimals[static_cast<size_t>(FColumn + i)] = decimals;
        FColumn += spread;
      } else if (name == "table-columns" || name == "table-column-group" ||
                 name == "table-header-columns") {
        ReadColumns(child);
      }
    }
  }

  // Rows may sit inside header-rows, row-groups and rows elements.
  void ReadRows(pugi::xml_node Parent) {
    for (pugi::xml_node child : Parent.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = LocalName(child.name());
      if (name == "table-row")
        ReadRow(child);
      else if (name == "table-header-rows" || name == "table-row-group" || name == "table-rows")
        ReadRows(child);
    }
  }

  TWorkbookSheet Finish(std::u16string Name) { return FCells.Finish(std::move(Name)); }

 private:
  void ReadRow(pugi::xml_node Row) {
    const std::uint64_t repeat = Repeated(Row, "number-rows-repeated");
    // Only the row's start is tested here; the end of a repeat matters only if the row holds
    // cells.
    FCells.CheckPlace(FNextRow, 0);
    FRow.clear();
    std::uint64_t column = 0;
    for (pugi::xml_node cell : Row.children()) {
      if (cell.type() != pugi::node_element) continue;
      const std::string_view name = LocalName(cell.name());
      // A covered cell still takes up its columns, so skipping it would shift those after it.
      if (name != "table-cell" && name != "covered-table-cell") continue;
      const std::uint64_t spread = Repeated(cell, "number-columns-repeated");
      TWorkbookCell value;
      if (ReadCell(cell, value)) {
        if (value.Kind == TWorkbookCellKind::Number) {
          const char* style = AttributeValue(cell, "style-name");
          // The cell's own style wins, even when it gives 0; the column's default counts only for
          // a cell that names none.
          value.Decimals = *style != '\0' ? Decimals(style)
                           : column < FColumnDecimals.size()
                               ? FColumnDecimals[static_cast<size_t>(column)]
                               : 0;
        }
        // Both checks come before the copies, so that a huge repeat is refused instead of filling
        // memory.
        FCells.CheckPlace(FNextRow, column + spread - 1);
        FCells.CheckCount(FRow.size() + spread);
        for (std::uint64_t i = 0; i < spread; ++i) {
          value.Column = static_cast<std::uint32_t>(column + i);
          FRow.push_back(value);
        }
      }
      // Moves on for cells without content too: A repeated 3 times, 2 blanks and B take columns 0
      // to 2 and 5.
      column += spread;
    }
    if (!FRow.empty()) {
      // Tested first, as it bounds repeat by the row limit before the product and the copies
      // below.
      FCells.CheckPlace(FNextRow + repeat - 1, 0);
      FCells.CheckCount(FRow.size() * repeat);
      for (std::uint64_t i = 0; i < repeat; ++i)
        for (const TWorkbookCell& cell : FRow)
          FCells.Add(static_cast<std::uint32_t>(FNextRow + i), cell);
    }
    // Empty rows only move the place on: a million of them cost nothing.
    FNextRow += repeat;
  }

  std::uint8_t Decimals(std::string_view Style) const {
    const auto found = FStyles.find(Style);
    return found == FStyles.end() ? 0 : found->second;
  }

  TSheetCells FCells;
  const TStyleDecimals& FStyles;
  std::vector<std::uint8_t> FColumnDecimals;
  std::uint64_t FColumn = 0;
  std::vector<TWorkbookCell> FRow;
  std::uint64_t FNextRow = 0;
};

}  // namespace

TWorkbook ReadOds(std::string_view Bytes, const TWorkbookLimits& Limits) {
  TZipArchive zip(Bytes, Limits);
  // Nodes such as content and spreadsheet are handles into this document, so part has to live
  // until the last table is read.
  const auto part = ParseXmlPart(zip.Read("content.xml"), "content.xml", Limits);
  const pugi::xml_node content = FirstChild(part->Document, "document-content");
  const TStyleDecimals styles = StyleDecimals(FirstChild(content, "automatic-styles"));
  const pugi::xml_node spreadsheet = FirstChild(FirstChild(content, "body"), "spreadsheet");
  TWorkbook book;
  // Shared by the readers of all tables, so that the limit on filled cells applies to the
  // workbook, not to each sheet.
  std::size_t counted = 0;
  for (pugi::xml_node table : spreadsheet.children()) {
    if (table.type() != pugi::node_element || LocalName(table.name()) != "table") continue;
    TTableReader reader(Limits, counted, styles);
    reader.ReadColumns(table);
    reader.ReadRows(table);
    book.Sheets.push_back(reader.Finish(Utf16(AttributeValue(table, "name"))));
  }
  return book;
}

}  // namespace tallivo
