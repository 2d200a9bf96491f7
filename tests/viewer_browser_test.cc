// The viewer's HTML page in a real browser: headless Chromium loads the page
// of the example board with a probe script appended, which reads back from
// the laid-out page the character and the computed colours at the middle of
// every screen cell; the test checks them against the display file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "tests/support/command_output.h"
#include "tests/support/test_support.h"
#include "viewer/display_decoder.h"

namespace orvanel::testing {
namespace {

// The VGA palette as the browser reports computed colours.
const char* const kRgb[16] = {
    "rgb(0, 0, 0)",     "rgb(0, 0, 170)",    "rgb(0, 170, 0)",    "rgb(0, 170, 170)",
    "rgb(170, 0, 0)",   "rgb(170, 0, 170)",  "rgb(170, 85, 0)",   "rgb(170, 170, 170)",
    "rgb(85, 85, 85)",  "rgb(85, 85, 255)",  "rgb(85, 255, 85)",  "rgb(85, 255, 255)",
    "rgb(255, 85, 85)", "rgb(255, 85, 255)", "rgb(255, 255, 85)", "rgb(255, 255, 255)",
};

// Writes one line per page ("page N top height width") and per cell
// ("cell PAGE ROW COLUMN CODEPOINT;COLOUR;BACKGROUND"), found by position.
const char* const kProbe = R"(<script>
(function () {
  var out = [];
  document.querySelectorAll('.page').forEach(function (page, p) {
    var screen = page.querySelector('.screen');
    var box = screen.getBoundingClientRect();
    out.push('page ' + page.id + ' ' + Math.round(box.height) + ' ' + Math.round(box.width));
    var cellWidth = box.width / 80;
    page.querySelectorAll('.row').forEach(function (row, r) {
      row.scrollIntoView();
      var rect = row.getBoundingClientRect();
      var y = rect.top + rect.height / 2;
      for (var c = 0; c < 80; ++c) {
        var x = rect.left + (c + 0.5) * cellWidth;
        var range = document.caretRangeFromPoint(x, y);
        if (!range || range.startContainer.nodeType !== 3) continue;
        var node = range.startContainer;
        var offset = range.startOffset;
        // The caret lands before or after the character under the point.
        var probe = document.createRange();
        var hit = -1;
        for (var o of [offset, offset - 1]) {
          if (o < 0 || o >= node.length) continue;
          probe.setStart(node, o);
          probe.setEnd(node, o + 1);
          var b = probe.getBoundingClientRect();
          if (x >= b.left && x < b.right) { hit = o; break; }
        }
        if (hit < 0) continue;
        var style = getComputedStyle(node.parentElement);
        var background = style.backgroundColor;
        out.push('cell ' + (p + 1) + ' ' + (r + 1) + ' ' + (c + 1) + ' ' +
                 node.data.codePointAt(hit) + ';' + style.color + ';' + background);
      }
    });
  });
  document.querySelectorAll('.pause').forEach(function (pause) {
    var b = pause.getBoundingClientRect();
    out.push('pause ' + pause.closest('.page').id + ' ' + Math.round(b.height) + ' ' +
             getComputedStyle(pause).borderTopStyle);
  });
  var pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = '\n' + out.join('\n') + '\n';
  document.body.appendChild(pre);
})();
</script>
)";

// The key is the three numbers, counted from 1 and parted by single spaces, so page 1, row 2,
// column 40 gives "1 2 40". The header checks at the end of the test spell the same form by hand
// (n + " 2 40"), so a change here has to be made there too.
std::string cellKey(int page, int row, int column) {
  std::string key = std::to_string(page);
  key += ' ';
  key += std::to_string(row);
  key += ' ';
  key += std::to_string(column);
  return key;
}

// Spells a colour pair as the probe does: foreground, semicolon, background, each in the browser's
// own notation. Foreground 10 on background 1 becomes "rgb(85, 255, 85);rgb(0, 0, 170)". The masks
// keep both indexes inside the 16 entries of kRgb.
std::string colourText(DisplayColour colour) {
  return std::string(kRgb[colour.foreground & 0xF]) + ";" + kRgb[colour.background & 0xF];
}

// A code has no colour to read until something is drawn in it, so one letter is put behind it and
// the colour of that cell is returned. The at() calls throw if the decoder yields no cell, which
// fails the test instead of reading past an end.
DisplayColour codeColour(const std::string& code) {
  return decodeDisplayFile(code + "x").pages.at(0).rows.at(0).cells.at(0).colour;
}

std::string configured(const std::string& config, const std::string& key,
                       const std::string& fallback) {
  // The newline in front ties the key to the start of a line, so a longer key that merely ends in
  // the same letters is not taken. A key on the very first line of the file is not found either.
  std::size_t at = config.find("\n" + key + "=");
  // The 2 counts the newline and the equals sign around the key. For "\nXHDB=@X1A" the value
  // starts 6 characters after the match, and 4 characters are the length of a code such as "@X1A".
  return at == std::string::npos ? fallback : config.substr(at + key.size() + 2, 4);
}

// Two readings of the same display file meet here: the page made by the viewer program, measured
// in the browser, and the cells decoded inside this process. The expected side never goes through
// HTML, so a fault in the page's markup or styles shows as a difference.
TEST(ViewerBrowserTest, EveryPageAndCellOfTheExampleBoardIsDrawnInItsColours) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  std::string chromium = findOnPath("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const std::string golden = readFile(sourceDir() + "/tests/golden/example_board.bbs");
  const std::string config = readFile(sourceDir() + "/examples/example.cfg");
  DecodedPages file = decodeDisplayFile(golden);
  // With fewer than two pages the checks on page order would prove nothing, so the test stops
  // here.
  ASSERT_GE(file.pages.size(), 2u);

  ScratchDir dir;
  writeFile("FORUMS.BBS", golden);
  CommandOutput made = runCommand({viewerPath(), "--html", "FORUMS.BBS", "-o", "forums.html"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string html = readFile("forums.html");
  // The last closing tag is taken so that the probe lands behind all of the viewer's markup. An
  // inline script runs as soon as the parser reaches it, and by then every page element has to
  // exist for querySelectorAll to find it.
  std::size_t end = html.rfind("</body>");
  ASSERT_NE(end, std::string::npos);
  writeFile("probed.html", html.substr(0, end) + kProbe + html.substr(end));

  // The profile lies in the scratch directory, which keeps the run apart from the profile of
  // whoever starts the test. The window need not hold a whole page: the probe scrolls each row
  // into view before it asks for points, because caretRangeFromPoint answers only inside the
  // viewport.
  std::vector<std::string> command = {chromium,
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + dir.path + "/profile",
                                      "--window-size=1000,800"};
  // Chromium refuses to start as root with its sandbox on, as happens in many containers.
  if (::geteuid() == 0) command.push_back("--no-sandbox");
  // The document is printed after its scripts have run, so the probe's <pre> element comes back on
  // standard output.
  command.push_back("--dump-dom");
  command.push_back("file://" + dir.path + "/probed.html");
  CommandOutput dumped = runCommand(command);
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  // The dump also holds the source of the probe script, but that source never spells out this
  // complete tag, so the match is the element with the results.
  std::size_t probeAt = dumped.out.find("<pre id=\"probe\">");
  ASSERT_NE(probeAt, std::string::npos) << dumped.err;

  // The probe's text begins and ends with a newline, so neither the opening nor the closing tag
  // shares a line with a record. Lines with another first word are passed over below.
  std::istringstream lines(dumped.out.substr(probeAt));
  std::string line;
  std::vector<std::string> pages;
  std::vector<std::string> pauses;
  std::map<std::string, std::string> cells;  // "page row column" -> what is drawn
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "page") {
      std::string id;
      int height = 0;
      int width = 0;
      // The order is the probe's: id, then height, then width.
      words >> id >> height >> width;
      EXPECT_GT(height, 0) << id;
      EXPECT_GT(width, 0) << id;
      pages.push_back(id);
    } else if (kind == "pause") {
      std::string id, height, style;
      words >> id >> height >> style;
      EXPECT_NE(height, "0") << id;
      EXPECT_EQ(style, "dashed") << id;
      pauses.push_back(id);
    } else if (kind == "cell") {
      int p = 0;
      int r = 0;
      int c = 0;
      std::string drawn;
      words >> p >> r >> c;
      // The colours contain spaces, as in "9552;rgb(85, 255, 85);rgb(0, 0, 170)", so the rest of
      // the line is taken whole. It still starts with the space after the column number, which
      // substr(1) drops.
      std::getline(words, drawn);
      cells[cellKey(p, r, c)] = drawn.substr(1);
    }
  }

  // Every page is there, in order, with a separator where the file pauses.
  std::vector<std::string> expectedPages;
  std::vector<std::string> expectedPauses;
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    std::string id = "page-" + std::to_string(p + 1);
    expectedPages.push_back(id);
    // A page is listed once for each of its pauses, so comparing the lists checks the number of
    // separators as well as their pages.
    for (std::size_t k = 0; k < file.pages[p].pauses.size(); ++k) expectedPauses.push_back(id);
  }
  EXPECT_EQ(pages, expectedPages);
  EXPECT_EQ(pauses, expectedPauses);

  // Every cell the file writes, where the 80-column screen puts it.
  std::size_t wrong = 0;
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    const DisplayPage& page = file.pages[p];
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
      for (std::size_t c = 0; c < page.rows[r].cells.size(); ++c) {
        const DisplayCell& cell = page.rows[r].cells[c];
        std::string at =
            cellKey(static_cast<int>(p + 1), static_cast<int>(r + 1), static_cast<int>(c + 1));
        // The probe prints code points in decimal, so the expected text does too: byte 0xC9 is
        // U+2554 and gives "9556;" before the colours.
        std::string expected =
            std::to_string(static_cast<std::uint32_t>(cp437CodePoint(cell.byte))) + ";" +
            colourText(cell.colour);
        // Looking up a key the probe never reported yields an empty string, so a cell missing from
        // the page counts as wrong. Every mismatch raises the count, but only the first ten are
        // printed; the total is checked after the loops.
        if (cells[at] != expected && ++wrong <= 10) {
          ADD_FAILURE() << "cell " << at << ": drawn " << cells[at] << ", expected " << expected;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0u);

  // The header box of every page in the configured colours, named directly.
  const std::string frame = colourText(codeColour(configured(config, "XHDB", "@X1A")));
  const std::string title = colourText(codeColour(configured(config, "XBBS", "@X1F")));
  for (std::size_t p = 1; p <= file.pages.size(); ++p) {
    std::string n = std::to_string(p);
    // The code points and positions are written out here, so these checks do not lean on
    // cp437CodePoint or on where the decoder put a cell. The box ends in column 79, one short of
    // the 80-column screen.
    EXPECT_EQ(cells[n + " 2 1"], "9556;" + frame) << "page " << n;   // top left corner
    EXPECT_EQ(cells[n + " 2 40"], "9552;" + frame) << "page " << n;  // top line
    EXPECT_EQ(cells[n + " 2 79"], "9559;" + frame) << "page " << n;  // top right corner
    EXPECT_EQ(cells[n + " 3 1"], "9553;" + frame) << "page " << n;   // side
    EXPECT_EQ(cells[n + " 3 2"], "32;" + title) << "page " << n;     // inside the box
    EXPECT_EQ(cells[n + " 3 79"], "9553;" + frame) << "page " << n;  // side
    EXPECT_EQ(cells[n + " 4 1"], "9562;" + frame) << "page " << n;   // bottom left corner
    EXPECT_EQ(cells[n + " 4 79"], "9565;" + frame) << "page " << n;  // bottom right corner
  }
}

}  // namespace
}  // namespace orvanel::testing
