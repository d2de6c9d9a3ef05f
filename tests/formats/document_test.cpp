/*
 * Checks doc::bands, which cuts a table into page bands whose rows set several blocks side by
 * side. numbered builds a test table, and firsts reads the first cell of each block in a band row.
 * The tests show rows filling one block downward before the next block across. Full bands hold
 * blocks times block_rows rows. Leftover rows are shared evenly across the blocks.
 */
#include "formats/document.h"

#include <gtest/gtest.h>
#include <string>

namespace lw {
namespace {

// Row i holds i and 2i as text, so row 46 is {"46", "92"}, and each cell shows where its row came
// from.
doc::Table numbered(int rows, int blocks, int block_rows) {
  doc::Table t;
  t.columns = {{"N"}, {"Twice"}};
  t.blocks = blocks;
  t.block_rows = block_rows;
  for (int i = 1; i <= rows; ++i)
    t.rows.push_back({std::to_string(i), std::to_string(2 * i)});
  return t;
}

// The first cell of each block of a band's row: down a block, then across.
std::vector<std::string> firsts(const std::vector<std::string>& row) {
  std::vector<std::string> out;
  // The step is 2 because each block repeats the table's two columns.
  for (std::size_t i = 0; i < row.size(); i += 2)
    out.push_back(row[i]);
  return out;
}

TEST(DocumentBands, FillEachBlockDownThenTheNextAcross) {
  // With 3 blocks of 45, a band holds 135 rows. 512 = 3 × 135 + 107, so there are four bands.
  const std::vector<doc::Table> bands = doc::bands(numbered(512, 3, 45));
  ASSERT_EQ(bands.size(), 4u); // 135 channels a page
  for (const doc::Table& band : bands) {
    ASSERT_EQ(band.columns.size(), 6u);
    EXPECT_EQ(band.columns[2].title, "N");
  }
  ASSERT_EQ(bands[0].rows.size(), 45u);
  // Band 0's first row sets table rows 1, 46 and 91 side by side.
  EXPECT_EQ(bands[0].rows[0], (std::vector<std::string>{"1", "2", "46", "92", "91", "182"}));
  EXPECT_EQ(firsts(bands[0].rows[44]), (std::vector<std::string>{"45", "90", "135"}));
  // Band 2 starts after 2 × 135 rows, at 271.
  EXPECT_EQ(firsts(bands[2].rows[0]), (std::vector<std::string>{"271", "316", "361"}));
  // The last 107 share three blocks evenly: 36, 36, 35; the row the last
  // block lacks has no cells there.
  ASSERT_EQ(bands[3].rows.size(), 36u);
  // The last 107 rows split 36, 36, 35, so the blocks start at 406, 442 and 478.
  EXPECT_EQ(firsts(bands[3].rows[0]), (std::vector<std::string>{"406", "442", "478"}));
  EXPECT_EQ(firsts(bands[3].rows[35]), (std::vector<std::string>{"441", "477"}));
  std::size_t cells = 0;
  for (const doc::Table& band : bands)
    for (const auto& row : band.rows)
      cells += row.size();
  // Summing the cells shows that no row is lost or padded across the bands.
  EXPECT_EQ(cells, 512u * 2);
}

TEST(DocumentBands, ASmallTableSharesItsRowsAndOneBlockIsTheTable) {
  // 20 rows over 3 blocks split 7, 7, 6, so band rows hold 1, 8 and 15.
  const std::vector<doc::Table> small = doc::bands(numbered(20, 3, 45));
  ASSERT_EQ(small.size(), 1u);
  ASSERT_EQ(small[0].rows.size(), 7u);
  EXPECT_EQ(firsts(small[0].rows[0]), (std::vector<std::string>{"1", "8", "15"}));
  EXPECT_EQ(firsts(small[0].rows[6]), (std::vector<std::string>{"7", "14"}));
  // A single block, or zero rows per block, leaves the table as it is, with its two columns.
  for (const doc::Table& table : {numbered(20, 1, 45), numbered(20, 3, 0)}) {
    const std::vector<doc::Table> one = doc::bands(table);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].rows, table.rows);
    EXPECT_EQ(one[0].columns.size(), 2u);
  }
  EXPECT_TRUE(doc::bands(numbered(0, 3, 45)).empty());
}

} // namespace
} // namespace lw
