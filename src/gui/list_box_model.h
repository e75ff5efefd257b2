// A light item model over the rows of a list box: it keeps a copy of the UTF-8 rows and makes
// a display string only for the rows a view paints, so lists of many thousand rows fill at once.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace tallyroll {

class ListBoxModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Takes the rows of the list box. Rows only appended keep the view's scroll position;
  // anything else resets the model. Returns true when the rows changed.
  bool SetRows(const std::vector<std::string>& rows);
  const std::vector<std::string>& rows() const { return rows_; }
  // The row that takes the most room in a monospaced font (-1 when empty).
  int widest_row() const { return widest_row_; }

 private:
  void FindWidestRow(std::size_t from);

  std::vector<std::string> rows_;
  int widest_row_ = -1;
  int widest_columns_ = 0;
};

// Display columns of a UTF-8 text: 1 for ASCII and half-width katakana, 2 for the rest.
int DisplayColumns(const std::string& text);

}  // namespace tallyroll
