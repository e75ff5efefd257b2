/*
 * Mirrors a list box's rows for a Qt view and tracks the widest one. SetRows compares the new rows
 * with the kept copy, tells the view what changed, then has FindWidestRow measure through
 * DisplayColumns.
 */
#include "gui/list_box_model.h"

#include <algorithm>

namespace tallyroll {

int DisplayColumns(const std::string& text) {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = lead;
    if (length > 1) {
      // The shift leaves the payload bits of the lead byte: for length 3 the mask is 0x0F, so 0xE3
      // gives 3.
      code = lead & (0x7F >> length);
      for (int i = 1; i < length && at + i < text.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
      }
    }
    const bool half = code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F);
    columns += half ? 1 : 2;
    at += length;
  }
  return columns;
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  if (role != Qt::DisplayRole) return {};
  return QString::fromUtf8(rows_[index.row()]);
}

bool ListBoxModel::SetRows(const std::vector<std::string>& rows) {
  if (rows == rows_) return false;
  const bool appended =
      rows.size() > rows_.size() && std::equal(rows_.begin(), rows_.end(), rows.begin());
  if (appended) {
    const std::size_t from = rows_.size();
    // Qt takes the last row inclusively: growing from 3 rows to 5 announces 3 to 4.
    beginInsertRows(QModelIndex(), static_cast<int>(from), static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin() + static_cast<long>(from), rows.end());
    endInsertRows();
    // The old rows are unchanged, so the widest so far stands and only the new ones are measured.
    FindWidestRow(from);
  } else {
    beginResetModel();
    rows_ = rows;
    widest_row_ = -1;
    widest_columns_ = 0;
    endResetModel();
    FindWidestRow(0);
  }
  return true;
}

void ListBoxModel::FindWidestRow(std::size_t from) {
  for (std::size_t i = from; i < rows_.size(); ++i) {
    const int columns = DisplayColumns(rows_[i]);
    // A tie keeps the earlier row; the test for -1 lets an empty first row count.
    if (columns > widest_columns_ || widest_row_ < 0) {
      widest_columns_ = columns;
      widest_row_ = static_cast<int>(i);
    }
  }
}

}  // namespace tallyroll
