#pragma once
// The quote viewer's grid: a read-only table whose heading row and first
// column stay in place while the table scrolls. Rows are counted as the viewer
// counts them: row 0 is the heading row, rows 1 to Rows() - 1 hold the data.
// A cell can carry a background colour and a small picture drawn at its top
// left corner; sorting moves whole rows, with their colours and pictures.
#include <QColor>
#include <QPixmap>
#include <QTableWidget>

class QTableView;

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    enum SortKind {
        SortTextAscending,      // as text, letter case significant
        SortNumericDescending,  // each text read as a number (a text without one reads 0)
        SortGenericDescending,  // numbers first, largest first; then the other texts in text order
    };
    // Item data of a cell's picture.
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit FlexGrid(QWidget* parent = nullptr);

    // Removes every data row and the headings; the columns keep their widths.
    void Clear();
    // Rows including the heading row; columns.
    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount(); }
    // Sets the number of columns: columns already there keep their widths,
    // new ones get the default width.
    void SetCols(int cols);
    void SetHeadings(const QStringList& headings);
    // Alignment of the data cells of a column, for the rows added after.
    void SetColAlignment(int col, Qt::Alignment alignment);
    void SetHeadingAlignment(int col, Qt::Alignment alignment);
    // Appends a data row; returns its row number.
    int AddRow(const QStringList& cells);

    QString TextMatrix(int row, int col) const;
    void SetCellBackColor(int row, int col, const QColor& color);
    // The cell's own background; invalid when it has none.
    QColor CellBackColor(int row, int col) const;
    void SetCellAlignment(int row, int col, Qt::Alignment alignment);
    Qt::Alignment CellAlignment(int row, int col) const;
    void SetCellPicture(int row, int col, const QPixmap& picture);
    bool CellHasPicture(int row, int col) const;

    // The current cell: row 0 when no data row is current.
    int Row() const;
    int Col() const;
    void SetCurrentCell(int row, int col);
    void SetCol(int col) { SetCurrentCell(Row(), col); }

    // Sorts the data rows by one column; rows whose keys are equal keep
    // their order.
    void Sort(int col, SortKind kind);
    // True when a sorts before b.
    static bool SortsBefore(const QString& a, const QString& b, SortKind kind);

    // The view that draws the first column over the table's left edge.
    QTableView* FixedColumnView() const { return m_fixed; }

Q_SIGNALS:
    // A mouse button was released over the grid (its cells or its headings).
    void MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    // A cell was double-clicked.
    void DblClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void updateFixedColumn();
    QTableWidgetItem* cell(int row, int col) const;

    QTableView* m_fixed = nullptr;
    QList<Qt::Alignment> m_colAlignment;
};
