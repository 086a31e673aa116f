#pragma once
// The quote viewer "Quote Viewer": the quotes of the last quote run in two
// grids under the tabs "Stocks" and "Options", the time of the last update,
// "Show Details" for the full column set, and a popup menu with the sort
// orders, "Read News", "Web Quote" and "Refresh Quotes". It keeps its place
// and size in the per-user values ViewerLeft, ViewerTop, ViewerWidth and
// ViewerHeight.
//
// Opening it: frmQuotes1::ShowViewer() loads the window when needed, shows it
// modeless and brings it to the front; LoadViewer() loads it without showing
// it; Loaded() is the loaded window or nullptr. Closing unloads it.
#include <QPixmap>
#include <QWidget>

class FlexGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

// New quotes are waiting to be drawn: the new-quotes alert sets it, the next
// redraw (tab click or refresh tick) clears it. Kept while the window is unloaded.
extern bool g_bRefreshQuotes;

class frmQuotes1 : public QWidget {
    Q_OBJECT
public:
    static frmQuotes1* Loaded();
    static frmQuotes1* LoadViewer();
    static frmQuotes1* ShowViewer();

    frmQuotes1();
    ~frmQuotes1() override;

    // Places the window and draws both grids (the stock grid shown).
    void Load();

    // Rebuild the stock grid, the option grid (and the update label of each).
    void DisplayStocks();
    void DisplayOptions();
    // The refresh tick (every 60 s): redraws the grids when new quotes are waiting.
    void tmrRefresh_Timer();

    // 1 by ticker, 2 by volume, 3 by percent change.
    qint16 ViewerSortOrder() const { return m_viewerSortOrder; }
    // The news marker drawn in the ticker cell of a stock with news.
    const QPixmap& NewsMarker() const { return m_newsMarker; }

    // Event handlers.
    void TabStrip1_Click();
    void chkDetails_Click();
    void MSFlexGrid_MouseUp(FlexGrid* grid, Qt::MouseButton button, const QPoint& globalPos);
    void MSFlexGrid1_DblClick();
    void mnuNews_Click();
    // Until a tab is clicked, "Read News" follows the headline setting; run each
    // time the window is shown or comes to the front. After a tab click the
    // selected tab decides (enabled on "Stocks", disabled on "Options").
    void ShowNewsCommand();
    void mnuWebQuote_Click();
    void mnuRefresh_Click();
    void SortCommand(qint16 order);

    QTabWidget* TabStrip1 = nullptr;
    QWidget* Picture1 = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    QLabel* lblUpdate = nullptr;
    QCheckBox* chkDetails = nullptr;
    QTimer* tmrRefresh = nullptr;
    QMenu* mnuViewer = nullptr;
    QMenu* mnuSort = nullptr;
    QAction* mnuSortTicker = nullptr;
    QAction* mnuSortVolume = nullptr;
    QAction* mnuViewerSortChg = nullptr;
    QAction* mnuNews = nullptr;
    QAction* mnuWebQuote = nullptr;
    QAction* mnuRefresh = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();
    void PlaceUpdateLabel();
    void SortGrids();
    void DisplayGrid(bool options);
    void ClearNewQuotesAlert();

    qint16 m_viewerSortOrder = 3;
    bool m_tabClicked = false;  // since the load
    QPixmap m_newsMarker;
};
