// The one adapter below the windows built on Qt: its PDF writer, in a target
// of its own that the logic never links.
#include "formats/errors.h"
#include "platform/pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

namespace lw {

namespace {
constexpr int kDpi = 300;
constexpr qreal kMarginMm = 15;
constexpr qreal kPadding = 10;      // around a cell's text, in dots
constexpr qreal kRule = 2;          // a line's width, in dots
constexpr qreal kGapBefore = 40;    // above a section's heading
constexpr qreal kLabelShare = 0.45; // a label's part of a label-and-value line
constexpr qreal kHandLines = 2.2;   // a row for a hand to fill, in lines of text
constexpr qreal kBlockRule = 6;     // the line between two blocks of a band, in dots
constexpr int kTop = Qt::AlignLeft | Qt::AlignTop;

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A companion run from a shell has no application object yet; fonts and
// painting need one. It lives until the process ends.
void ensure_gui_application() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (QCoreApplication::instance())
    throw FileError("PDF: the program's Qt application has no fonts to lay out a page with");
#ifdef _WIN32
  static int argc = 1;
  static char name[] = "loomwork";
  static char* argv[] = {name, nullptr};
#else
  // No display is needed to write a file.
  static int argc = 3;
  static char name[] = "loomwork", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
#endif
  // Qt's notes on the environment (no runtime folder, say) are not the
  // companion's to print: its output is the file and its own messages.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

QFont font_of(qreal points, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI"), QStringLiteral("Arial")});
  f.setPointSizeF(points);
  f.setBold(bold);
  // No ligatures: "fi" stays two letters, so a search in the PDF finds them.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// One thing drawn on a page, placed at its top.
struct Block {
  qreal height;
  std::function<void(QPainter&, qreal top)> draw;
  bool keep_with_next = false;       // a heading stays with what it heads
  const doc::Table* table = nullptr; // a data row: its table's heading row repeats
  qreal keep_height = 0;             // what must share a page with it, itself included
};

class Layout {
public:
  Layout(QPdfWriter& writer, const doc::Document& document)
      : writer_(writer), document_(document), body_(font_of(9)), small_(font_of(8)), bold_(font_of(9, true)),
        small_bold_(font_of(8, true)), heading_(font_of(12, true)), title_(font_of(16, true)) {
    QRectF page = writer.pageLayout().paintRectPixels(kDpi);
    width_ = page.width();
    height_ = page.height();
    header_height_ = metrics(small_).height() + 3 * kPadding;
  }

  void build() {
    add_text(document_.title, title_, 0);
    for (const doc::Section& section : document_.sections) {
      // A section without a heading still stands apart from the one before.
      if (section.heading.empty())
        add_text({}, body_, kGapBefore, true);
      else
        add_text(section.heading, heading_, kGapBefore, true);
      for (const std::string& line : section.lines)
        add_text(line, body_, 0);
      add_table(section.table);
    }
  }

  void paginate() {
    qreal body = height_ - header_height_;
    qreal y = 0;
    pages_.push_back({});
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const Block& block = blocks_[i];
      qreal needed = std::max(block.height, std::min(block.keep_height, body));
      // A heading goes to the next page with the first line it heads.
      if (block.keep_with_next && i + 1 < blocks_.size())
        needed += std::max(blocks_[i + 1].height, std::min(blocks_[i + 1].keep_height, body));
      if (y > 0 && y + needed > body) {
        pages_.push_back({});
        y = 0;
      }
      // A table's rows carried over to a new page come under its heading row again.
      if (auto head = heading_rows_.find(block.table); y == 0 && head != heading_rows_.end()) {
        const Block& heading = blocks_[head->second];
        if (&heading != &block) {
          pages_.back().push_back({&heading, y});
          y += heading.height;
        }
      }
      pages_.back().push_back({&block, y});
      y += std::min(block.height, body);
    }
  }

  void draw(QPainter& painter) {
    const int count = static_cast<int>(pages_.size());
    for (int n = 0; n < count; ++n) {
      if (n > 0) writer_.newPage();
      draw_header(painter, n + 1, count);
      painter.save();
      painter.setClipRect(QRectF(0, header_height_, width_, height_ - header_height_));
      for (const auto& [block, y] : pages_[n])
        block->draw(painter, header_height_ + y);
      painter.restore();
    }
  }

private:
  QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, &writer_); }

  // Lines break between words, and inside a word only when it is wider
  // than the line: an address or a hash stays whole where it can.
  int flags(const QString& text, const QFont& f, qreal width) const {
    QFontMetricsF m = metrics(f);
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (m.horizontalAdvance(word) > width) return kTop | Qt::TextWrapAnywhere;
    return kTop | Qt::TextWordWrap;
  }

  // The widest word of the text: what its column can't be narrower than.
  qreal widest_word(const QString& text, const QFont& f) const {
    QFontMetricsF m = metrics(f);
    qreal widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      widest = std::max(widest, m.horizontalAdvance(word));
    return widest;
  }

  qreal text_height(const QString& text, const QFont& f, qreal width) const {
    QFontMetricsF m = metrics(f);
    if (!text.contains(QLatin1Char('\n')) && m.horizontalAdvance(text) <= width) return m.height();
    return m.boundingRect(QRectF(0, 0, width, 1e9), flags(text, f, width), text).height();
  }

  void add_text(const std::string& text, const QFont& f, qreal gap, bool keep_with_next = false) {
    QString t = q(text);
    qreal h = gap + text_height(t, f, width_) + kPadding;
    const int wrap = flags(t, f, width_);
    blocks_.push_back({h,
                       [this, t, f, gap, wrap](QPainter& p, qreal top) {
                         p.setFont(f);
                         p.drawText(QRectF(0, top + gap, width_, 1e9), wrap, t);
                       },
                       keep_with_next});
  }

  // Each column its share of the line by weight, but never narrower than
  // its widest word: the columns that need more take it from the others,
  // so a word is broken only when the whole line can't hold the table's
  // widest words.
  // A table in blocks side by side is set a size smaller, so three blocks
  // of a page hold their columns' words whole.
  const QFont& cell_font(bool blocked, bool heading) const {
    if (blocked) return heading ? small_bold_ : small_;
    return heading ? bold_ : body_;
  }

  // The least width of each column: its widest word, and the cell's padding.
  std::vector<qreal> least_widths(const doc::Table& table, bool blocked) const {
    const std::size_t n = table.columns.size();
    std::vector<qreal> least(n, 0);
    for (std::size_t i = 0; i < n; ++i)
      least[i] = widest_word(q(table.columns[i].title), cell_font(blocked, table.heading_row));
    for (const auto& row : table.rows)
      for (std::size_t i = 0; i < n && i < row.size(); ++i)
        least[i] = std::max(least[i], widest_word(q(row[i]), cell_font(blocked, false)));
    for (qreal& w : least)
      w += 2 * kPadding + 1;
    return least;
  }

  // The table in as many of its blocks as the line holds whole words of:
  // fewer blocks side by side, and so more pages, rather than broken words.
  doc::Table fitting_blocks(const doc::Table& whole) const {
    doc::Table t = whole;
    for (; t.blocks > 1; --t.blocks) {
      const std::vector<qreal> least = least_widths(t, true);
      if (std::accumulate(least.begin(), least.end(), qreal(0)) * t.blocks <= width_) break;
    }
    return t;
  }

  std::vector<qreal> column_widths(const doc::Table& table, bool blocked) const {
    if (table.columns.empty()) return {width_ * kLabelShare, width_ * (1 - kLabelShare)};
    const std::size_t n = table.columns.size();
    const std::vector<qreal> least = least_widths(table, blocked);
    std::vector<bool> fixed(n, false);
    std::vector<qreal> widths(n, 0);
    for (bool changed = true; changed;) {
      changed = false;
      qreal free = width_;
      int weights = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (fixed[i])
          free -= least[i];
        else
          weights += std::max(table.columns[i].weight, 1);
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (fixed[i]) {
          widths[i] = least[i];
          continue;
        }
        widths[i] =
            weights > 0 ? std::max<qreal>(free, 0) * std::max(table.columns[i].weight, 1) / weights : 0;
        if (widths[i] < least[i]) fixed[i] = changed = true;
      }
    }
    // Wider than the line all the same: each column shrinks in proportion,
    // and its widest words break where they must.
    const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    if (total > width_)
      for (qreal& w : widths)
        w *= width_ / total;
    return widths;
  }

  void add_row(const doc::Table& table, const std::vector<std::string>& cells, bool heading, bool grid,
               const std::vector<qreal>& column_width, std::size_t block_width) {
    std::vector<qreal> widths = column_width;
    widths.resize(std::max(widths.size(), cells.size()), widths.empty() ? width_ : widths.back());
    std::vector<QString> texts;
    qreal h = 0;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
      texts.push_back(q(cells[i]));
      h = std::max(h,
                   text_height(texts.back(), cell_font(block_width > 0, heading), widths[i] - 2 * kPadding));
    }
    // A row with room to write in, where a cell is left for a hand.
    const bool hand =
        table.hand_written && std::ranges::any_of(cells, [](const std::string& c) { return c.empty(); });
    if (hand) h = std::max(h, kHandLines * metrics(body_).height());
    h += 2 * kPadding;
    std::vector<int> aligns;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      int align = flags(texts[i], cell_font(block_width > 0, heading), widths[i] - 2 * kPadding);
      // A label stands on the line written beside it.
      if (hand) align = (align & ~Qt::AlignTop) | Qt::AlignBottom;
      if (i < table.columns.size() && table.columns[i].align == doc::Align::Right)
        align = (align & ~Qt::AlignLeft) | Qt::AlignRight;
      aligns.push_back(align);
    }
    Row row{std::move(texts),   std::move(widths), std::move(aligns), h, heading, grid,
            table.hand_written, block_width};
    blocks_.push_back(
        {h, [this, row](QPainter& p, qreal top) { draw_row(p, top, row); }, false, grid ? &table : nullptr});
  }

  // A table row's cells as laid out, ready to draw anywhere on a page.
  struct Row {
    std::vector<QString> texts;
    std::vector<qreal> widths;
    std::vector<int> aligns;
    qreal height;
    bool heading, grid;
    bool hand_written;       // an empty cell is a line to write on
    std::size_t block_width; // columns of each block of a band; 0 for a table
  };

  void draw_row(QPainter& p, qreal top, const Row& row) const {
    qreal x = 0;
    for (std::size_t i = 0; i < row.texts.size(); ++i) {
      QRectF cell(x, top, row.widths[i], row.height);
      if (row.grid) {
        if (row.heading) p.fillRect(cell, QColor(0xee, 0xee, 0xee));
        p.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), kRule));
        p.drawRect(cell);
      }
      if (row.block_width > 0 && i > 0 && i % row.block_width == 0) {
        p.setPen(QPen(QColor(0x66, 0x66, 0x66), kBlockRule));
        p.drawLine(cell.topLeft(), cell.bottomLeft());
      }
      if (row.hand_written && !row.grid && i > 0 && row.texts[i].isEmpty()) {
        p.setPen(QPen(Qt::black, kRule));
        p.drawLine(cell.bottomLeft() + QPointF(kPadding, -kPadding),
                   cell.bottomRight() - QPointF(kPadding, kPadding));
      }
      // A label beside its value is quieter than the value.
      p.setPen(!row.grid && i == 0 ? QColor(0x44, 0x44, 0x44) : QColor(Qt::black));
      p.setFont(cell_font(row.block_width > 0, row.heading));
      p.drawText(cell.adjusted(kPadding, kPadding, -kPadding, -kPadding), row.aligns[i], row.texts[i]);
      x += row.widths[i];
    }
    p.setPen(Qt::black);
  }

  void add_table(const doc::Table& table_asked) {
    const doc::Table whole = fitting_blocks(table_asked);
    const bool blocked = whole.blocks > 1 && whole.block_rows > 0;
    for (const doc::Table& band : doc::bands(whole)) {
      const doc::Table& table = bands_.emplace_back(band);
      const std::vector<qreal> widths = column_widths(table, blocked);
      const std::size_t block_width = blocked ? whole.columns.size() : 0;
      const std::size_t first = blocks_.size();
      const bool grid = !table.columns.empty() && table.heading_row;
      if (grid) {
        std::vector<std::string> titles;
        for (const doc::Column& c : table.columns)
          titles.push_back(c.title);
        heading_rows_[&table] = blocks_.size();
        add_row(table, titles, true, true, widths, block_width);
        blocks_.back().keep_with_next = !table.rows.empty();
      }
      for (const auto& row : table.rows)
        add_row(table, row, false, grid, widths, block_width);
      // A band read down and across is one page's part of the table; the
      // lines to sign on are signed together, on one page.
      if (blocked || table.hand_written)
        for (std::size_t i = first; i < blocks_.size(); ++i)
          blocks_[first].keep_height += blocks_[i].height;
    }
  }

  void draw_header(QPainter& p, int page, int count) {
    p.setFont(small_);
    p.setPen(QColor(0x44, 0x44, 0x44));
    QString number = q(document_.page_number).arg(QString::number(page), QString::number(count));
    qreal number_width = metrics(small_).horizontalAdvance(number) + kPadding;
    QRectF line(0, 0, width_, metrics(small_).height());
    p.drawText(line.adjusted(0, 0, -number_width, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               metrics(small_).elidedText(q(document_.page_header), Qt::ElideRight, width_ - number_width));
    p.drawText(line, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, number);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), kRule));
    qreal y = header_height_ - 2 * kPadding;
    p.drawLine(QPointF(0, y), QPointF(width_, y));
    p.setPen(Qt::black);
  }

  QPdfWriter& writer_;
  const doc::Document& document_;
  QFont body_, small_, bold_, small_bold_, heading_, title_;
  qreal width_ = 0, height_ = 0, header_height_ = 0;
  std::vector<Block> blocks_;
  std::deque<doc::Table> bands_; // the tables as laid out, where their rows point
  std::map<const doc::Table*, std::size_t> heading_rows_;
  std::vector<std::vector<std::pair<const Block*, qreal>>> pages_;
};
} // namespace

std::string QtPdfRenderer::render(const doc::Document& document) {
  ensure_gui_application();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(q(document.title));
    Layout layout(writer, document);
    layout.build();
    layout.paginate();
    QPainter painter;
    if (!painter.begin(&writer)) throw FileError("PDF: the page could not be painted");
    layout.draw(painter);
    if (!painter.end()) throw FileError("PDF: the document could not be finished");
  }
  return buffer.data().toStdString();
}

} // namespace lw
