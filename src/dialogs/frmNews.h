#pragma once
// The headline viewer "Stock News Headlines": every headline of the headline
// store, one row each with ticker, date and headline, optionally only today's.
// A click on a heading sorts by that column (reversing the direction each
// time), a click on a row shows the whole headline below the list, and a
// double click opens the quote site's page of that ticker. The window keeps
// its place, size and filter choice in the per-user values NewsLeft, NewsTop,
// NewsWidth, NewsHeight and NewsFilter. It never changes the store.
//
// Opening it: frmNews::ShowViewer() loads the window when needed, shows it
// modeless and brings it to the front; Loaded() is the loaded window or
// nullptr. Closing unloads it.
#include <QWidget>
#include <memory>

#include "common/ui/CResize.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class frmNews : public QWidget {
    Q_OBJECT
public:
    static frmNews* Loaded();
    static frmNews* ShowViewer();

    frmNews();
    ~frmNews() override;

    // Places the window, sets the filter from its stored value and fills the list.
    void Load();
    // Fills the list from the headline store with the current filter.
    void DisplayNews();

    // Event handlers.
    void ListView1_ColumnClick(int column);
    void ListView1_ItemClick(QTreeWidgetItem* item);
    void ListView1_DblClick();

    // The list's sort column and direction.
    int SortKey() const { return m_sortKey; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    QCheckBox* chkFilterToday = nullptr;
    QLabel* Label2 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtNews = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();

    std::unique_ptr<CResize> m_listKeeper;
    std::unique_ptr<CResize> m_textKeeper;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
