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

// The record's id field, its three bytes packed as idKeyOf packs them.
std::uint32_t idKeyAt(const char* record) {
  unsigned char bytes[forum_record::kIdLength];
  std::memcpy(bytes, record + forum_record::kIdOffset, sizeof bytes);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16;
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

  // One pass notes each record's list (16 bits hold the number of any list
  // of a table of at most 99 networks) and counts the lists' lengths; the
  // lists are then laid out one after another and filled in table order.
  constexpr std::uint16_t kNone = 0xFFFF;
  std::vector<std::uint16_t> listOfRecord(count, kNone);
  std::vector<std::size_t> length(lists + 1, 0);
  if (lists > 0) {
    const char* record = table;
    for (std::size_t r = 0; r < count; ++r, record += kForumRecordLength) {
      const std::size_t s = slots.find(idKeyAt(record));
      if (slots.key[s] == kNoKey) continue;
      listOfRecord[r] = static_cast<std::uint16_t>(slots.list[s]);
      ++length[slots.list[s]];
    }
  }
  forums.listStart.assign(lists + 1, 0);
  for (std::size_t d = 0; d < lists; ++d) {
    forums.listStart[d + 1] = forums.listStart[d] + length[d];
  }
  forums.numbers.resize(forums.listStart[lists]);
  std::vector<std::size_t> next(forums.listStart.begin(), forums.listStart.end() - 1);
  for (std::size_t r = 0; r < count; ++r) {
    if (listOfRecord[r] != kNone) {
      forums.numbers[next[listOfRecord[r]]++] = static_cast<std::uint32_t>(r + 1);
    }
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
