/*
 * Generates a board's two files in memory from the options and a seed, then writes them out. The
 * configuration and the conference bytes each start their own Random, so each can be made without
 * the other. Within each, the sequence of draws is part of the result: one draw added, removed or
 * moved changes what is generated after it. The generators index and divide by the option values
 * unchecked, so checkBoardOptions has to pass first; makeBoard does not call it.
 */
#include "board.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace orvanel::bench {

namespace {

constexpr int kRecordLength = 213;
constexpr int kNameLength = 14;
constexpr int kMaxConferences = 32767;  // the name count is 16 bits wide
constexpr int kForumLimit = 9999;       // conferences past it never become forums

// A small generator of our own, so that a seed gives the same board with
// every compiler and library.
struct Random {
  std::uint64_t state;
  // The SplitMix64 step: the state moves on by an odd constant and the shifts and multiplications
  // mix a copy of it. Unsigned wrap-around is part of the method.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 to bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
  // One draw is used whatever the chance; 60 is true for 0 to 59.
  bool percent(int chance) { return below(100) < chance; }
};

const char* const kWords[] = {
    "Chess",   "Radio",  "Games",  "Music",   "Sysop",  "Chat",   "Coding",  "Movies",
    "Books",   "Sports", "Ham",    "Linux",   "Amiga",  "Trade",  "Jokes",   "Food",
    "Cars",    "Pets",   "Art",    "Help",    "News",   "Poetry", "Science", "Travel",
    "Garden",  "Astro",  "Retro",  "Modems",  "Pascal", "Basic",  "Comics",  "Fishing",
    "History", "Law",    "Health", "Writers", "Anime",  "Hiking", "Photo",   "Weather",
};
constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);

const char* const kSuffixes[] = {"Club", "Talk", "Net", "Corner", "Zone", "Line", "Echo", "Base"};
constexpr int kSuffixCount = static_cast<int>(sizeof kSuffixes / sizeof kSuffixes[0]);

std::string lowerWord(std::string word) {
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

// A forum name of at most limit characters.
std::string forumName(Random& random, std::size_t limit) {
  // A name costs four to six draws, as the suffix and the number are drawn only when chosen.
  std::string name = kWords[random.below(kWordCount)];
  if (random.percent(60)) {
    name += ' ';
    name += kSuffixes[random.below(kSuffixCount)];
  }
  if (random.percent(20)) name += std::to_string(random.below(100));
  if (random.percent(10)) name = lowerWord(name);
  // "Science Corner99" has 16 characters: a limit of 14 leaves "Science Corner", 13 leaves
  // "Science Corne".
  if (name.size() > limit) name.resize(limit);
  return name;
}

struct Network {
  std::string id;
  std::string description;
};

std::vector<Network> makeNetworks(Random& random, int count) {
  // The array also holds a closing NUL, so the draw below is bounded by 36 and not by the array's
  // size.
  const char kIdBytes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<Network> networks;
  // Ids must differ, so a taken one is drawn again. With 46656 possible ids and at most 99
  // networks this ends quickly.
  while (static_cast<int>(networks.size()) < count) {
    std::string id;
    for (int i = 0; i < 3; ++i) id += kIdBytes[random.below(36)];
    bool taken =
        std::any_of(networks.begin(), networks.end(), [&](const Network& n) { return n.id == id; });
    if (taken) continue;
    std::string description = kWords[random.below(kWordCount)];
    description += random.percent(50) ? " Net" : " Network";
    if (random.percent(15)) description = id;  // 3 characters
    if (description.size() > 17) description.resize(17);
    networks.push_back(Network{id, description});
  }
  return networks;
}

struct Range {
  int network;
  int low;
  int high;
  char type;
};

char typeLetter(Random& random) {
  // 0 to 6 give P, 7 and 8 give R, 9 gives S: 70, 20 and 10 percent.
  int pick = random.below(10);
  char type = pick < 7 ? 'P' : (pick < 9 ? 'R' : 'S');
  if (random.percent(12)) type = static_cast<char>(type - 'A' + 'a');
  return type;
}

// The conferences up to the forum limit, cut into consecutive slots, one per
// range; every network gets at least one slot when there are enough. The
// lines come in shuffled order so that a lookup walks far into the table.
std::vector<Range> makeRanges(Random& random, const BoardOptions& options) {
  std::vector<Range> ranges;
  int covered = std::min(options.conferences, kForumLimit);
  int count = options.ranges;
  for (int slot = 0; slot < count; ++slot) {
    int network = options.networks > 0 ? slot % options.networks : 0;
    // Each slot starts one past the previous slot's end, before any gap is made. With 9999
    // conferences and 500 ranges, slot 0 is 1 to 19 and slot 1 is 20 to 39. A count of 0 never
    // reaches the division.
    int low = static_cast<int>(static_cast<long long>(slot) * covered / count) + 1;
    int high = static_cast<int>(static_cast<long long>(slot + 1) * covered / count);
    if (high < low) {
      // More ranges than conferences: the rest lie past the file's end.
      low = covered + 1 + slot;
      // These ranges may overlap, since low rises by only one per slot.
      high = low + random.below(20);
    } else if (high > low && random.percent(10)) {
      // 20 to 39 becomes 20 to 38, leaving 39 out. The test for high > low keeps a one-number
      // range from becoming empty.
      --high;  // leaves a conference in no range
    }
    ranges.push_back(Range{network, low, high, typeLetter(random)});
  }
  // A Fisher-Yates shuffle on our own generator; how std::shuffle uses its random numbers is left
  // to each library.
  for (int i = count - 1; i > 0; --i) std::swap(ranges[i], ranges[random.below(i + 1)]);
  return ranges;
}

}  // namespace

std::string checkBoardOptions(const BoardOptions& options) {
  if (options.conferences < 0 || options.conferences > kMaxConferences) {
    return "conferences must be 0 to 32767";
  }
  if (options.networks < 0 || options.networks > 99) return "networks must be 0 to 99";
  if (options.ranges < 0 || options.ranges > 500) return "ranges must be 0 to 500";
  // Each range takes its id from the network list, which would be empty here.
  if (options.ranges > 0 && options.networks == 0) return "ranges need at least one network";
  if (options.configured < 0 || options.configured > 1000) return "configured must be 0 to 1000";
  // Picking a network for a configured forum would be a remainder by zero.
  if (options.configured > 0 && options.networks == 0) {
    return "configured forums need at least one network";
  }
  if (options.sortOrder != 'A' && options.sortOrder != 'N') return "sort must be A or N";
  return {};
}

std::string boardConfiguration(const BoardOptions& options) {
  Random random{options.seed};
  // Networks are drawn before ranges, so changing only the number of ranges keeps the same
  // networks.
  std::vector<Network> networks = makeNetworks(random, options.networks);
  std::vector<Range> ranges = makeRanges(random, options);

  std::string text;
  auto line = [&text](const std::string& content) {
    text += content;
    text += "\r\n";
  };
  line("Benchmark Board");
  line("Generated board, seed " + std::to_string(options.seed));
  line("Not used");
  line(std::string("INPUT=") + kConferenceName);
  line(std::string("OUTPUT=") + kDisplayName);
  line(std::string("SORT=") + options.sortOrder);
  line(options.numberLeft ? "NUMCOL=LEFT" : "NUMCOL=RIGHT");
  line("BLINE=R = Restricted   S = Sysops only");
  line("XCNF=@X0E");
  line("XNET=@X4F");
  for (const Network& network : networks) line("NDESC=" + network.id + ":" + network.description);
  for (const Range& range : ranges) {
    line("NETCONF=" + networks[range.network].id + ":" + std::to_string(range.low) + ":" +
         std::to_string(range.high) + ":" + range.type);
  }
  for (int i = 0; i < options.configured; ++i) {
    const Network& network = networks[random.below(options.networks)];
    std::string name = forumName(random, 13);
    while (name.size() < 3) name += 'X';
    line("CONF=" + network.id + ":" + name + ":" + std::to_string(1 + random.below(9999)) + ":" +
         typeLetter(random));
  }
  return text;
}

std::string boardConferences(const BoardOptions& options) {
  // Its own stream, so the configuration options do not move the names.
  Random random{options.seed ^ 0x5DEECE66DULL};
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(options.conferences) * kRecordLength);
  for (int k = 0; k < options.conferences; ++k) {
    char record[kRecordLength];
    std::string name;
    // 0 to 2 leave the name empty, 3 and 4 pick the two odd names made below, and the rest are
    // ordinary.
    int kind = random.below(100);
    if (kind >= 3) name = forumName(random, kNameLength);  // else an unused slot
    bool nulPadded = random.percent(80);
    for (int i = 0; i < kNameLength; ++i) {
      // A 14-character name fills the field with no terminator. An unused slot becomes all NULs or
      // all spaces.
      record[i] = i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)]
                                                    : (nulPadded ? '\0' : ' ');
    }
    // "Chess" becomes Ch, NUL, ss; names of four characters or fewer stay whole.
    if (kind == 3 && name.size() > 4) record[2] = '\0';  // a NUL inside the name
    if (kind == 4 && !name.empty()) record[0] = static_cast<char>(0x80 + random.below(0x7F));
    // The rest of the record means nothing to the program.
    for (int i = kNameLength; i < kRecordLength; ++i) {
      // These 199 draws per record come before the next name's, so another record length would
      // change the later names as well.
      record[i] = static_cast<char>(random.below(256));
    }
    // The length is passed because the record holds NUL bytes.
    bytes.append(record, kRecordLength);
  }
  return bytes;
}

namespace {

bool writeWhole(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // With no conferences there are no bytes, and 0 written of 0 counts as success.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = errno;
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok && errno == 0) errno = error;
  return ok;
}

}  // namespace

bool makeBoard(const std::string& directory, const BoardOptions& options) {
  // An empty directory means the current one; a bare "/" would point at the root.
  std::string prefix = directory.empty() ? std::string() : directory + "/";
  // If the configuration cannot be written, the conference file is not tried.
  return writeWhole(prefix + kConfigurationName, boardConfiguration(options)) &&
         writeWhole(prefix + kConferenceName, boardConferences(options));
}

}  // namespace orvanel::bench
