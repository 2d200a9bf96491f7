#include "listing/network_forums.h"

#include <cstring>

#include "forums/work_records.h"

namespace orvanel {

namespace {

// No three bytes pack to this, so it stands for an empty slot and for an id
// of another length, which matches no record.
constexpr std::uint32_t kNoKey = ~std::uint32_t{0};

std::uint32_t idKeyOf(const std::string& networkId) {
  if (networkId.size() != forum_record::kIdLength) return kNoKey;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[2])) << 16;
}

// The record's id field, its three bytes packed as idKeyOf packs them: read
// as one word with the byte after the field, which is then dropped.
std::uint32_t idKeyAt(const char* record) {
  unsigned char bytes[4];
  static_assert(forum_record::kIdOffset + sizeof bytes <= kForumRecordLength);
  std::memcpy(bytes, record + forum_record::kIdOffset, sizeof bytes);
  return (static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24) &
         0xFFFFFFU;
}

// The distinct ids of the network table, open addressing in at least twice
// as many slots as there are networks, so a look-up rarely goes past its
// first slot.
struct IdSlots {
  std::vector<std::uint32_t> key;
  std::vector<std::uint32_t> list;
  int shift = 0;  // the slot of a key is the top bits of its hash

  explicit IdSlots(std::size_t networks) {
    int bits = 8;
    while ((std::size_t{1} << bits) < 2 * networks) ++bits;
    key.assign(std::size_t{1} << bits, kNoKey);
    list.assign(key.size(), 0);
    shift = 32 - bits;
  }

  // The slot holding k, or the empty slot where it would go.
  std::size_t find(std::uint32_t k) const {
    std::size_t s = (k * 2654435761U) >> shift;
    while (key[s] != k && key[s] != kNoKey) s = (s + 1) & (key.size() - 1);
    return s;
  }
};

}  // namespace

NetworkForums networkForums(const NetworkTable& networks, const char* table, std::size_t count) {
  NetworkForums forums;
  IdSlots slots(networks.size());
  std::size_t lists = 0;
  forums.listOf.reserve(networks.size());
  for (const NetworkEntry& network : networks) {
    const std::uint32_t k = idKeyOf(network.networkId);
    if (k == kNoKey) {
      forums.listOf.push_back(kNoList);
      continue;
    }
    const std::size_t s = slots.find(k);
    if (slots.key[s] == kNoKey) {
      slots.key[s] = k;
      slots.list[s] = static_cast<std::uint32_t>(lists++);
    }
    forums.listOf.push_back(slots.list[s]);
  }

  // One pass notes each record's list and counts the lists' lengths; the
  // lists are then laid out one after another and filled in table order. A
  // record of no network is noted as list `lists`, counted but never laid
  // out, and an empty slot leads there, so the look-up takes no branch on it.
  static_assert(kNetworkCapacity < 0xFF, "a list's number fits in a byte");
  const auto none = static_cast<std::uint8_t>(lists);
  for (std::size_t s = 0; s < slots.key.size(); ++s) {
    if (slots.key[s] == kNoKey) slots.list[s] = none;
  }
  std::vector<std::uint8_t> listOfRecord(count);
  std::vector<std::size_t> length(lists + 1, 0);
  if (lists > 0) {
    const char* record = table;
    for (std::size_t r = 0; r < count; ++r, record += kForumRecordLength) {
      const auto d = static_cast<std::uint8_t>(slots.list[slots.find(idKeyAt(record))]);
      listOfRecord[r] = d;
      ++length[d];
    }
  }
  forums.listStart.assign(lists + 1, 0);
  for (std::size_t d = 0; d < lists; ++d) {
    forums.listStart[d + 1] = forums.listStart[d] + length[d];
  }
  forums.numbers.resize(forums.listStart[lists]);
  std::vector<std::size_t> next(forums.listStart.begin(), forums.listStart.end() - 1);
  for (std::size_t r = 0; r < count; ++r) {
    const std::uint8_t d = listOfRecord[r];
    if (d != none) forums.numbers[next[d]++] = static_cast<std::uint32_t>(r + 1);
  }
  return forums;
}

std::span<const std::uint32_t> forumsOf(const NetworkForums& forums, std::size_t n) {
  const std::size_t d = forums.listOf[n];
  if (d == kNoList) return {};
  return std::span<const std::uint32_t>(forums.numbers)
      .subspan(forums.listStart[d], forums.listStart[d + 1] - forums.listStart[d]);
}

}  // namespace orvanel
