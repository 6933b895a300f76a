/*
 * Moves one settings row at a time between a registry key and a tDefaultsList. The row's Field
 * variant (a member pointer to a string, int32, bool or date-time, or monostate) picks the
 * per-type code through std::visit and if constexpr. CheckValue first repairs a stored value whose
 * registry type differs from what StoredType gives for the row's kind, writing the default through
 * WriteDefault. ReadValue then loads the value into the field under the row's reading rules, and
 * WriteValue stores the field back. ApplyDefault, FieldValue and SetFieldValue touch only the
 * list, never the key.
 */
#include "support/settings/setting_values.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace trawler::settings {

namespace {

using platform::RegType;

// Booleans share the integer type and date-times are kept as binary data; an obsolete row has no
// stored type and gets None.
RegType StoredType(ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
      return RegType::String;
    case ValueKind::Integer:
    case ValueKind::Boolean:
      return RegType::Integer;
    case ValueKind::DateTime:
      return RegType::Binary;
    case ValueKind::Obsolete:
      break;
  }
  return RegType::None;
}

// For a string row with DefaultFromField set, the default is the list's current field value.
// Date-times default to 0. An obsolete row writes nothing and reports success.
bool WriteDefault(platform::RegKey &key, const SettingDefinition &row, const tDefaultsList &list) {
  switch (row.Kind) {
    case ValueKind::String: {
      if (row.DefaultFromField) {
        // get_if yields null when the row's field is not a string member; the row's default text
        // is then written instead.
        if (auto field = std::get_if<std::string tDefaultsList::*>(&row.Field))
          return key.WriteString(row.Name, list.**field);
      }
      // Through a std::string: an empty default must still be an empty text,
      // never a null pointer the store could take for "no data".
      return key.WriteString(row.Name, std::string(DefaultTextOf(row)));
    }
    case ValueKind::Integer:
      return key.WriteInteger(row.Name, row.DefaultNumber);
    case ValueKind::Boolean:
      return key.WriteBool(row.Name, row.DefaultNumber != 0);
    case ValueKind::DateTime:
      return key.WriteDateTime(row.Name, 0);
    case ValueKind::Obsolete:
      break;
  }
  return true;
}

// A date-time written back: anything but a finite number is 0 ("no date"),
// and so is a date not above 0 where only those count.
text::TDateTime StorableDate(const SettingDefinition &row, text::TDateTime value) {
  // The finiteness test comes first, so NaN becomes 0 whether or not the row asks for a date above
  // 0.
  if (!std::isfinite(value)) return 0;
  if (row.OnlyAboveZero && !(value > 0)) return 0;
  return value;
}

}  // namespace

// Example: with range 1..10, a value of 15 becomes 10 under Clamp and the row's DefaultNumber
// under the other policy. A row without a range keeps any value.
std::int32_t BringIntoRange(const SettingDefinition &row, std::int32_t value) {
  if (!row.Range) return value;
  const ValidRange &range = *row.Range;
  if (value >= range.Min && value <= range.Max) return value;
  return range.Policy == OutOfRange::Clamp ? std::clamp(value, range.Min, range.Max)
                                           : row.DefaultNumber;
}

void ApplyDefault(const SettingDefinition &row, tDefaultsList &list) {
  // For such rows the field itself is the default, which WriteDefault reads, so it is not
  // overwritten here. A monostate field matches no branch below and is left alone.
  if (row.DefaultFromField) return;
  std::visit(
      [&](auto field) {
        using Field = decltype(field);
        if constexpr (std::is_same_v<Field, std::string tDefaultsList::*>)
          list.*field = std::string(DefaultTextOf(row));
        else if constexpr (std::is_same_v<Field, std::int32_t tDefaultsList::*>)
          list.*field = row.DefaultNumber;
        else if constexpr (std::is_same_v<Field, bool tDefaultsList::*>)
          list.*field = row.DefaultNumber != 0;
        else if constexpr (std::is_same_v<Field, text::TDateTime tDefaultsList::*>)
          list.*field = 0;
      },
      row.Field);
}

bool CheckValue(platform::RegKey &key, const SettingDefinition &row, const tDefaultsList &list) {
  if (row.Kind == ValueKind::Obsolete) {
    // An obsolete value is removed if present and never counts as missing.
    if (key.ValueExists(row.Name)) key.DeleteValue(row.Name);
    return false;
  }
  // A missing value reads as None, which differs from the type of every non-obsolete kind, so it
  // takes the repair path below.
  RegType stored = key.GetDataType(row.Name);
  bool fits = stored == StoredType(row.Kind);
  // A binary value of the right type must still read back as a finite date to be kept.
  if (fits && row.Kind == ValueKind::DateTime) {
    std::optional<double> date = key.ReadDateTime(row.Name);
    fits = date && std::isfinite(*date);
  }
  if (fits) return false;
  // The write's result does not change the return value: true is returned even when
  // CreatedWhenMissing is unset and the value stays absent.
  if (stored != RegType::None) key.DeleteValue(row.Name);
  if (row.CreatedWhenMissing) WriteDefault(key, row, list);
  return true;
}

void ReadValue(platform::RegKey &key, const SettingDefinition &row, tDefaultsList &list) {
  std::visit(
      [&](auto field) {
        using Field = decltype(field);
        if constexpr (std::is_same_v<Field, std::string tDefaultsList::*>) {
          std::optional<std::string> text = key.ReadString(row.Name);
          if (!text) return;
          // An empty stored text is replaced by the row's substitute before it reaches the field.
          if (text->empty() && row.EmptyReadsAs) *text = *row.EmptyReadsAs;
          list.*field = std::move(*text);
        } else if constexpr (std::is_same_v<Field, std::int32_t tDefaultsList::*>) {
          std::optional<std::int32_t> number = key.ReadInteger(row.Name);
          if (!number) return;
          // The substitute for zero is applied before the range check, so it is itself brought
          // into range.
          if (*number == 0 && row.ZeroReadsAs) *number = *row.ZeroReadsAs;
          list.*field = BringIntoRange(row, *number);
        } else if constexpr (std::is_same_v<Field, bool tDefaultsList::*>) {
          if (std::optional<bool> flag = key.ReadBool(row.Name)) list.*field = *flag;
        } else if constexpr (std::is_same_v<Field, text::TDateTime tDefaultsList::*>) {
          std::optional<double> date = key.ReadDateTime(row.Name);
          // A missing, non-finite or (where required) non-positive date leaves the field as it
          // was.
          if (!date || !std::isfinite(*date)) return;
          if (row.OnlyAboveZero && !(*date > 0)) return;
          list.*field = *date;
        }
      },
      row.Field);
}

SettingValue FieldValue(const SettingDefinition &row, const tDefaultsList &list) {
  return std::visit(
      [&](auto field) -> SettingValue {
        // Rows without a field yield monostate.
        if constexpr (std::is_same_v<decltype(field), std::monostate>)
          return std::monostate{};
        else
          return list.*field;
      },
      row.Field);
}

void SetFieldValue(const SettingDefinition &row, tDefaultsList &list, const SettingValue &value) {
  std::visit(
      [&](auto field) {
        using Field = decltype(field);
        if constexpr (!std::is_same_v<Field, std::monostate>) {
          using Value = std::remove_reference_t<decltype(list.*field)>;
          // A value holding a different alternative from the field's type is ignored and the field
          // is unchanged.
          if (const Value *held = std::get_if<Value>(&value)) list.*field = *held;
        }
      },
      row.Field);
}

bool WriteValue(platform::RegKey &key, const SettingDefinition &row, const tDefaultsList &list) {
  return std::visit(
      [&](auto field) -> bool {
        using Field = decltype(field);
        if constexpr (std::is_same_v<Field, std::string tDefaultsList::*>)
          return key.WriteString(row.Name, list.*field);
        else if constexpr (std::is_same_v<Field, std::int32_t tDefaultsList::*>)
          return key.WriteInteger(row.Name, list.*field);
        else if constexpr (std::is_same_v<Field, bool tDefaultsList::*>)
          return key.WriteBool(row.Name, list.*field);
        else if constexpr (std::is_same_v<Field, text::TDateTime tDefaultsList::*>)
          return key.WriteDateTime(row.Name, StorableDate(row, list.*field));
        else
          return true;
      },
      row.Field);
}

}  // namespace trawler::settings
