/*
 * Builds the viewer's grid from a QTableWidget plus a QTableView laid over its left edge; the
 * overlay shares the table's model, selection model and delegate, so the first column stays put
 * while the table scrolls sideways. Signals keep the two views in step: the vertical scroll bars
 * mirror each other, row heights follow the table, and column changes or a resized first column
 * rerun updateFixedColumn. Public row numbers count data rows from 1, with row 0 the heading row,
 * while the QTableWidget counts from 0; cell() converts between the two. Mouse releases from all
 * four viewports are reported through MouseUp.
 */
#include "dialogs/FlexGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/NumText.h"

namespace {

// Draws a cell as usual, then its picture (if any) at its top left corner.
class CellPictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The normal cell is painted first, so the picture lies over the background and text. The
        // clip keeps a picture larger than the cell out of its neighbours.
        const QVariant picture = index.data(FlexGrid::PictureRole);
        if (!picture.isValid()) return;
        painter->save();
        painter->setClipRect(option.rect);
        painter->drawPixmap(option.rect.topLeft(), picture.value<QPixmap>());
        painter->restore();
    }
};

double numberOf(const QString& text)
{
    const double v = num::Val(text);
    // A NaN is read as 0 because NaN compares false both ways, which would break the strict
    // ordering std::stable_sort needs.
    return std::isnan(v) ? 0.0 : v;
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(NoEditTriggers);
    // The current cell has a focus frame, no highlight that would hide its colour.
    setSelectionMode(NoSelection);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // A click on a heading neither selects nor sorts: the current cell stays.
    horizontalHeader()->setSectionsClickable(false);
    setItemDelegate(new CellPictureDelegate(this));

    // The first column, drawn by a second view over the table's left edge so
    // that it stays when the table scrolls sideways (like the heading row).
    m_fixed = new QTableView(this);
    m_fixed->setObjectName(QStringLiteral("FixedColumn"));
    // Because the model and selection model are shared, each cell's text, colour and picture, and
    // the current cell, show the same in both views without being copied.
    m_fixed->setModel(model());
    m_fixed->setSelectionModel(selectionModel());
    m_fixed->setItemDelegate(itemDelegate());
    m_fixed->setEditTriggers(NoEditTriggers);
    m_fixed->setSelectionMode(NoSelection);
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->setWordWrap(false);
    m_fixed->setFrameShape(QFrame::NoFrame);
    m_fixed->verticalHeader()->hide();
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fixed->horizontalHeader()->setHighlightSections(false);
    m_fixed->horizontalHeader()->setSectionsClickable(false);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollMode(ScrollPerPixel);
    // Drawn like the headings.
    QPalette p = m_fixed->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    p.setColor(QPalette::Text, palette().color(QPalette::ButtonText));
    m_fixed->setPalette(p);
    // Putting the table's viewport below the overlay keeps the fixed column drawn on top of the
    // scrolled cells.
    viewport()->stackUnder(m_fixed);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (logical == 0) updateFixedColumn();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { m_fixed->setRowHeight(logical, size); });
    // The scroll bars are linked both ways. This does not loop, because setValue emits
    // valueChanged only when the value actually changes.
    connect(m_fixed->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fixed->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { updateFixedColumn(); });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this] { updateFixedColumn(); });

    viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    m_fixed->viewport()->installEventFilter(this);
    m_fixed->horizontalHeader()->viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT DblClick(); });
    connect(m_fixed, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT DblClick(); });
    updateFixedColumn();
}

void FlexGrid::updateFixedColumn()
{
    const int cols = columnCount();
    m_fixed->setVisible(cols > 0);
    if (cols == 0) return;
    // All columns except the first are hidden in the overlay. The overlay is then given the first
    // column's exact width and the viewport's height plus the heading row, offset by the frame so
    // that it lines up with the table's cells. With no columns the overlay is hidden, because it
    // would have no column 0 to show.
    for (int c = 1; c < cols; ++c) m_fixed->setColumnHidden(c, true);
    m_fixed->setColumnHidden(0, false);
    m_fixed->setColumnWidth(0, columnWidth(0));
    m_fixed->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_fixed->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    updateFixedColumn();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        Q_EMIT MouseUp(me->button(), me->globalPosition().toPoint());
    }
    return QTableWidget::eventFilter(watched, event);
}

QModelIndex FlexGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableWidget::moveCursor(cursorAction, modifiers);
    // Moving left under the fixed column: scroll so that the cell shows beside it.
    if (cursorAction == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < columnWidth(0)) {
        const int value = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - columnWidth(0);
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The first column never scrolls.
    if (index.column() > 0) QTableWidget::scrollTo(index, hint);
}

void FlexGrid::Clear()
{
    // Only the rows are removed. The heading items are replaced with empty ones rather than
    // deleted, so the column count and widths stay as they were.
    setRowCount(0);
    for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
}

void FlexGrid::SetCols(int cols)
{
    setColumnCount(cols);
    while (m_colAlignment.size() < cols) m_colAlignment.append(Qt::AlignLeft | Qt::AlignVCenter);
    updateFixedColumn();
}

void FlexGrid::SetHeadings(const QStringList& headings)
{
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(c < headings.size() ? headings[c] : QString()));
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0) return;
    while (m_colAlignment.size() <= col) m_colAlignment.append(Qt::AlignLeft | Qt::AlignVCenter);
    m_colAlignment[col] = alignment;
}

void FlexGrid::SetHeadingAlignment(int col, Qt::Alignment alignment)
{
    if (QTableWidgetItem* h = horizontalHeaderItem(col)) h->setTextAlignment(alignment);
}

int FlexGrid::AddRow(const QStringList& cells)
{
    const int r = rowCount();
    setRowCount(r + 1);
    for (int c = 0; c < columnCount(); ++c) {
        // Missing cells become empty items and surplus texts are dropped, so every cell in the row
        // has an item that cell() can colour or give a picture. Returns the row number counted
        // from 1: the first AddRow on an empty grid returns 1.
        auto* item = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        item->setTextAlignment(c < m_colAlignment.size() ? m_colAlignment[c] : Qt::AlignLeft | Qt::AlignVCenter);
        setItem(r, c, item);
    }
    return r + 1;
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const
{
    // Turns a data row counted from 1 into the table's row counted from 0. Row 0 (the headings)
    // and out-of-range positions give null, so the setters do nothing there.
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount()) return nullptr;
    return item(row - 1, col);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem* h = col >= 0 && col < columnCount() ? horizontalHeaderItem(col) : nullptr;
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* c = cell(row, col);
    return c ? c->text() : QString();
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* c = cell(row, col)) c->setBackground(color);
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const QTableWidgetItem* c = cell(row, col);
    // Testing the role data tells a cell with no background of its own apart from one that was
    // given a colour.
    if (!c || c->data(Qt::BackgroundRole).isNull()) return QColor();
    return c->background().color();
}

void FlexGrid::SetCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (QTableWidgetItem* c = cell(row, col)) c->setTextAlignment(alignment);
}

Qt::Alignment FlexGrid::CellAlignment(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem* h = col >= 0 && col < columnCount() ? horizontalHeaderItem(col) : nullptr;
        return h ? Qt::Alignment(h->textAlignment()) : Qt::Alignment();
    }
    const QTableWidgetItem* c = cell(row, col);
    return c ? Qt::Alignment(c->textAlignment()) : Qt::Alignment();
}

void FlexGrid::SetCellPicture(int row, int col, const QPixmap& picture)
{
    if (QTableWidgetItem* c = cell(row, col)) c->setData(PictureRole, picture);
}

bool FlexGrid::CellHasPicture(int row, int col) const
{
    const QTableWidgetItem* c = cell(row, col);
    return c && c->data(PictureRole).isValid();
}

int FlexGrid::Row() const
{
    // Adds one to the table's current row; when there is no current cell (-1), returns 0, the
    // heading row.
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

int FlexGrid::Col() const
{
    return currentColumn() < 0 ? 0 : currentColumn();
}

void FlexGrid::SetCurrentCell(int row, int col)
{
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount()) return;
    setCurrentCell(row - 1, col);
}

bool FlexGrid::SortsBefore(const QString& a, const QString& b, SortKind kind)
{
    switch (kind) {
    case SortTextAscending:
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    case SortNumericDescending:
        return numberOf(a) > numberOf(b);
    // Numbers come before other texts; two numbers compare largest first, and two non-numbers
    // compare as text with case significant. Example: "5", "abc", "12", "Abc" sort as 12, 5, Abc,
    // abc.
    case SortGenericDescending: {
        double x = 0.0, y = 0.0;
        const bool xNumber = num::ParseNumber(a, x);
        const bool yNumber = num::ParseNumber(b, y);
        if (xNumber && yNumber) return x > y;
        if (xNumber != yNumber) return xNumber;
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    }
    }
    return false;
}

void FlexGrid::Sort(int col, SortKind kind)
{
    const int rows = rowCount();
    const int cols = columnCount();
    if (col < 0 || col >= cols || rows < 2) return;
    // The current cell is saved by position, not by item, so after sorting the same row and column
    // is current even though it now holds different data.
    const int currentRow = Row();
    const int currentCol = Col();
    std::vector<std::vector<QTableWidgetItem*>> table(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) table[static_cast<std::size_t>(r)].push_back(takeItem(r, c));
    const auto key = [col](const std::vector<QTableWidgetItem*>& row) {
        const QTableWidgetItem* item = row[static_cast<std::size_t>(col)];
        return item ? item->text() : QString();
    };
    // stable_sort keeps rows with equal keys in their previous order, so sorting by one column and
    // then another keeps the first order within ties.
    std::stable_sort(table.begin(), table.end(),
                     [&](const auto& a, const auto& b) { return SortsBefore(key(a), key(b), kind); });
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (QTableWidgetItem* item = table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                setItem(r, c, item);
    SetCurrentCell(currentRow, currentCol);
}
