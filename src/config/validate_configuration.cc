/*
 * Stores accepted entries in the settings and tables, and explains which required ones are absent.
 * Entries are applied one by one; the check for missing ones belongs after the last of them, as it
 * looks at which settings have been filled. The search for a cause then goes back to the text,
 * because a key line among the first three is taken as a name or header and not as an entry.
 */
#include "config/validate_configuration.h"

#include "config/leading_lines.h"

namespace orvanel {

std::optional<Refusal> applyEntry(const Entry& entry, Settings& settings, NetworkTable& networks,
                                  RangeTable& ranges) {
  const std::string_view value = entry.value;
  switch (entry.key->key) {
    case EntryKey::kNetworkDescription: {
      // Tested before the table grows, so a refused entry leaves it unchanged: with 99 networks
      // held, the next is turned away.
      if (networks.size() >= kNetworkCapacity) {
        return Refusal{RefusalDisplay::kNetworkDefinition, 1,
                       "the listing holds at most 99 networks, and this NDESC= is one more",
                       entry.key};
      }
      // Made in place: the table's strings are the only ones made.
      NetworkEntry& network = networks.emplace_back();
      network.networkId = entry.network.networkId;
      network.description = entry.network.description;
      break;
    }
    case EntryKey::kNetworkRange: {
      if (ranges.size() >= kRangeCapacity) {
        return Refusal{RefusalDisplay::kDefinition, 1,
                       "the listing holds at most 500 ranges, and this NETCONF= is one more",
                       entry.key};
      }
      RangeEntry& range = ranges.emplace_back();
      range.networkId = entry.range.networkId;
      range.lowBound = entry.range.lowBound;
      range.highBound = entry.range.highBound;
      range.typeLetter = entry.range.typeLetter;
      break;
    }
    // A forum changes neither the settings nor the tables here.
    case EntryKey::kForum:
      break;
    case EntryKey::kInput:
      // An empty value still counts as given, so a line INPUT= is not reported as missing later. A
      // repeated key replaces the earlier value.
      settings.inputFile.emplace(value);
      break;
    case EntryKey::kOutput:
      settings.outputFile.emplace(value);
      break;
    case EntryKey::kSort:
      settings.sortOrder.emplace(value);
      break;
    case EntryKey::kNumberColumn:
      settings.numberColumn.emplace(value);
      break;
    case EntryKey::kBottomLine:
      settings.bottomLine = value;
      break;
    case EntryKey::kNetLine:
      settings.netLine = value;
      break;
    case EntryKey::kColour:
      settings.*(entry.key->colour) = value;
      break;
  }
  return std::nullopt;
}

std::vector<RequiredKey> missingEntries(const Settings& settings) {
  std::vector<RequiredKey> missing;
  // The indexes rely on the order of kRequiredKeys: sort, number column, input, output.
  if (!settings.sortOrder) missing.push_back(kRequiredKeys[0]);
  if (!settings.numberColumn) missing.push_back(kRequiredKeys[1]);
  if (!settings.inputFile) missing.push_back(kRequiredKeys[2]);
  if (!settings.outputFile) missing.push_back(kRequiredKeys[3]);
  return missing;
}

MissingCause missingEntryCause(const ConfigurationText& text, std::string_view key) {
  constexpr const char* kRoles[3] = {"the board's name", "the first header line",
                                     "the second header line"};
  const std::string kRule = "; the first three lines are the board's name and two header lines";
  std::size_t end = firstEntryLine(text);
  std::size_t other = 0;
  int otherRole = 0;
  int role = 0;
  for (std::size_t i = 0; i < end && role < 3; ++i) {
    std::string_view line = text.lines[i];
    if (isCommentLine(line)) continue;
    const KeyInfo* found = findKey(line);
    if (found != nullptr && found->text == key) {
      return MissingCause{i + 1, 1,
                          "line " + std::to_string(i + 1) + " is taken as " + kRoles[role] +
                              ", not as " + std::string(key) + kRule};
    }
    // Remembers the first line with some other key, in case the wanted one is not found; 0 means
    // none yet.
    if (found != nullptr && other == 0) {
      other = i + 1;
      otherRole = role;
    }
    ++role;
  }
  std::string cause = "no " + std::string(key) + " line stands among the entries";
  if (other != 0) {
    return MissingCause{
        other, 1,
        cause + "; line " + std::to_string(other) + " is taken as " + kRoles[otherRole] + kRule};
  }
  return MissingCause{0, 0, cause};
}

}  // namespace orvanel
