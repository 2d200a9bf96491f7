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

// The word at the record's id field, its three bytes and the byte after,
// as the machine reads it, and the mask that keeps the id's bytes of it.
std::uint32_t idWordAt(const char* record) {
  std::uint32_t word;
  std::memcpy(&word, record + forum_record::kIdOffset, sizeof word);
  return word;
}
std::uint32_t idWordMask() {
  const unsigned char bytes[4] = {0xFF, 0xFF, 0xFF, 0};
  std::uint32_t mask;
  std::memcpy(&mask, bytes, sizeof mask);
  return mask;
}

// True when the eight records from record on all have the id of the word
// idWordAt read.
bool sameIds(const char* record, std::uint32_t word) {
  std::uint32_t differ = 0;
  for (std::size_t i = 0; i < 8; ++i) differ |= idWordAt(record + i * kForumRecordLength) ^ word;
  return (differ & idWordMask()) == 0;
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
  // An id of no network finds an empty slot, which leads to no list.
  const std::uint32_t none = static_cast<std::uint32_t>(lists);
  for (std::size_t s = 0; s < slots.key.size(); ++s) {
    if (slots.key[s] == kNoKey) slots.list[s] = none;
  }

  // One pass over the table finds its runs of one id, each looked up once:
  // sorted by network, the table holds a run for each network.
  std::vector<ForumRun> found;
  std::vector<std::uint32_t> foundList;
  std::vector<std::uint32_t> start(lists + 1, 0);  // then where each list's runs start
  if (lists > 0) {
    const char* record = table;
    const char* const end = table + count * kForumRecordLength;
    std::uint32_t r = 1;
    while (record != end) {
      const std::uint32_t k = idKeyAt(record);
      const char* next = record + kForumRecordLength;
      // Most records are of the id before them: eight at a time while all
      // are, then one by one.
      constexpr std::size_t kStride = 8 * kForumRecordLength;
      const std::uint32_t word = idWordAt(record);
      while (static_cast<std::size_t>(end - next) >= kStride && sameIds(next, word)) {
        next += kStride;
      }
      while (next != end && idKeyAt(next) == k) next += kForumRecordLength;
      const auto length = static_cast<std::uint32_t>((next - record) / kForumRecordLength);
      const std::uint32_t d = slots.list[slots.find(k)];
      if (d != none) {
        found.push_back(ForumRun{r, length});
        foundList.push_back(d);
        ++start[d + 1];
      }
      r += length;
      record = next;
    }
  }

  // The runs list by list, each list's in table order.
  NetworkForums forums;
  for (std::size_t d = 0; d < lists; ++d) start[d + 1] += start[d];
  forums.runs.resize(found.size());
  std::vector<std::uint32_t> place(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < found.size(); ++i) forums.runs[place[foundList[i]]++] = found[i];
  forums.from.reserve(networks.size());
  forums.to.reserve(networks.size());
  for (const std::size_t d : listOf) {
    forums.from.push_back(d == kNoList ? 0 : start[d]);
    forums.to.push_back(d == kNoList ? 0 : start[d + 1]);
  }
  return forums;
}

}  // namespace orvanel
