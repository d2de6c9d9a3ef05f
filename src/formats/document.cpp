#include "formats/document.h"

#include <algorithm>

namespace lw::doc {

std::vector<Table> bands(const Table& table) {
  if (table.blocks <= 1 || table.block_rows <= 0) return {table};
  const std::size_t across = static_cast<std::size_t>(table.blocks);
  const std::size_t full = static_cast<std::size_t>(table.block_rows) * across;
  const std::size_t width = table.columns.size();
  std::vector<Table> out;
  for (std::size_t first = 0; first < table.rows.size(); first += full) {
    Table band{{}, table.heading_row, {}, table.hand_written};
    for (std::size_t b = 0; b < across; ++b)
      band.columns.insert(band.columns.end(), table.columns.begin(), table.columns.end());
    // A band of fewer rows shares them out evenly, so no block stands empty
    // beside a full one.
    const std::size_t in_band = std::min(full, table.rows.size() - first);
    const std::size_t down = (in_band + across - 1) / across;
    for (std::size_t r = 0; r < down; ++r) {
      std::vector<std::string> row;
      // A row of the last block may end early: the cells it lacks are no
      // cells at all, so nothing is drawn where no channel is.
      for (std::size_t at = first + r; at < first + in_band; at += down) {
        std::vector<std::string> cells = table.rows[at];
        cells.resize(width);
        row.insert(row.end(), cells.begin(), cells.end());
      }
      band.rows.push_back(std::move(row));
    }
    out.push_back(std::move(band));
  }
  return out;
}

} // namespace lw::doc
