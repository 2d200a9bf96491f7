#include "listing/network_forums.h"

#include <cstring>

#include "forums/work_records.h"

namespace orvanel {

namespace {

constexpr std::size_t kNoList = ~std::size_t{0};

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
  std::vector<std::size_t> listOf;  // network n's list, or kNoList
  listOf.reserve(networks.size());
  for (const NetworkEntry& network : networks) {
    const std::uint32_t k = idKeyOf(network.networkId);
    if (k == kNoKey) {
      listOf.push_back(kNoList);
      continue;
    }
    const std::size_t s = slots.find(k);
    if (slots.key[s] == kNoKey) {
      slots.key[s] = k;
      slots.list[s] = static_cast<std::uint32_t>(lists++);
    }
    listOf.push_back(slots.list[s]);
  }

  // One pass links each record to the last one seen of its list. List d
  // starts from a head past the records, at count + 1 + d; a record of no
  // network goes to list `lists`, which no network reads, and an empty slot
  // leads there, so the pass takes no branch on it. Every link is written
  // once: the record's, when the next of its list comes, and the last one's
  // at the end.
  const std::uint32_t none = static_cast<std::uint32_t>(lists);
  for (std::size_t s = 0; s < slots.key.size(); ++s) {
    if (slots.key[s] == kNoKey) slots.list[s] = none;
  }
  const std::size_t heads = count + 1;
  forums.next = std::make_unique_for_overwrite<std::uint32_t[]>(heads + lists + 1);
  std::vector<std::uint32_t> last(lists + 1);
  for (std::size_t d = 0; d <= lists; ++d) last[d] = static_cast<std::uint32_t>(heads + d);
  if (lists > 0) {
    // Sorted by network, the table holds each network's records together:
    // a record whose id is the one before it goes to the same list, found
    // without a look-up.
    std::uint32_t lastKey = kNoKey;
    std::uint32_t d = none;
    const char* record = table;
    for (std::uint32_t r = 1; r <= count; ++r, record += kForumRecordLength) {
      const std::uint32_t k = idKeyAt(record);
      if (k != lastKey) {
        lastKey = k;
        d = slots.list[slots.find(k)];
      }
      forums.next[last[d]] = r;
      last[d] = r;
    }
  }
  for (std::size_t d = 0; d <= lists; ++d) forums.next[last[d]] = kEndOfList;

  forums.first.reserve(networks.size());
  for (const std::size_t d : listOf) {
    forums.first.push_back(d == kNoList ? kEndOfList : forums.next[heads + d]);
  }
  return forums;
}

}  // namespace orvanel
