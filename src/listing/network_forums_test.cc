#include "listing/network_forums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "forums/work_records.h"

namespace orvanel {
namespace {

// What a scan of the whole table for the network finds, record by record.
std::vector<std::uint32_t> scanFor(const std::string& networkId, const std::string& table) {
  std::vector<std::uint32_t> found;
  const std::size_t count = table.size() / kForumRecordLength;
  for (std::size_t r = 0; r < count; ++r) {
    const std::string id =
        table.substr(r * kForumRecordLength + forum_record::kIdOffset, forum_record::kIdLength);
    if (id == networkId) found.push_back(static_cast<std::uint32_t>(r + 1));
  }
  return found;
}

void expectSameAsScans(const NetworkTable& networks, const std::string& table) {
  const NetworkForums forums =
      networkForums(networks, table.data(), table.size() / kForumRecordLength);
  ASSERT_EQ(forums.from.size(), networks.size());
  for (std::size_t n = 0; n < networks.size(); ++n) {
    std::vector<std::uint32_t> got;
    for (const ForumRun& run : forumRuns(forums, n)) {
      EXPECT_GT(run.count, 0U) << "network " << n;
      for (std::uint32_t r = run.first; r < run.first + run.count; ++r) got.push_back(r);
    }
    EXPECT_EQ(got, scanFor(networks[n].networkId, table))
        << "network " << n << " '" << networks[n].networkId << "'";
  }
}

std::string recordWithId(const std::string& id, char fill) {
  std::string record(kForumRecordLength, fill);
  record.replace(forum_record::kIdOffset, forum_record::kIdLength, id);
  return record;
}

TEST(NetworkForums, ListsWhatAScanOfTheTableFindsForEachNetwork) {
  // Ids that share bytes, differ only in case or in their last byte, hold
  // NUL and high bytes; repeated ids; ids of other lengths, which match
  // nothing; the byte after the id field varies and is not part of it.
  const std::vector<std::string> ids = {
      "HOB", "HOb", "HOC", "hob", "TST", std::string("A\0B", 3), "\xff\xfe\xfd", "   ", "HO-"};
  NetworkTable networks;
  for (const std::string& id : ids) networks.push_back({id, "Net"});
  networks.push_back({"HOB", "Again"});
  networks.push_back({"HO", "Short"});
  networks.push_back({"HOBB", "Long"});
  networks.push_back({"", "Empty"});
  std::mt19937 random(20261224);
  for (std::size_t count : {0, 1, 7, 1000, 9999}) {
    std::string table;
    for (std::size_t r = 0; r < count; ++r) {
      // Now and then an id of no network, or NUL bytes as a short file reads.
      const std::uint32_t pick = random() % (ids.size() + 2);
      const std::string id = pick < ids.size()    ? ids[pick]
                             : pick == ids.size() ? std::string("XYZ")
                                                  : std::string(3, '\0');
      table += recordWithId(id, static_cast<char>(random()));
    }
    expectSameAsScans(networks, table);
    // The same records grouped by id, as the sort leaves them: runs of one
    // id beside runs of ids that differ in one byte or in case.
    std::vector<std::string> records;
    for (std::size_t at = 0; at < table.size(); at += kForumRecordLength) {
      records.push_back(table.substr(at, kForumRecordLength));
    }
    std::stable_sort(
        records.begin(), records.end(), [](const std::string& a, const std::string& b) {
          return a.compare(0, forum_record::kIdLength, b, 0, forum_record::kIdLength) < 0;
        });
    std::string grouped;
    for (const std::string& record : records) grouped += record;
    expectSameAsScans(networks, grouped);
  }
}

TEST(NetworkForums, TablesOfUpToNinetyNineNetworks) {
  // Many distinct ids crowd the look-up; records of every network and none.
  std::mt19937 random(99);
  NetworkTable networks;
  for (int i = 0; i < 99; ++i) {
    std::string id(3, ' ');
    for (char& c : id) c = static_cast<char>(random());
    networks.push_back({id, "Net"});
  }
  std::string table;
  for (int r = 0; r < 5000; ++r) {
    const std::uint32_t pick = random() % 120;
    table += recordWithId(pick < 99 ? networks[pick].networkId : std::string("\x01\x02\x03"), '\0');
  }
  expectSameAsScans(networks, table);
  expectSameAsScans({}, table);
}

}  // namespace
}  // namespace orvanel
