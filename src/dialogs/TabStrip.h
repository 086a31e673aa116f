#pragma once
// A tab strip that wraps its tabs onto as many rows as its width needs, each
// row filled edge to edge, with a tool tip per tab. It only draws the tabs and
// says which one was chosen; the window shows the matching page itself.
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int addTab(const QString& caption, const QString& toolTip = QString());
    int count() const { return static_cast<int>(m_tabs.size()); }
    QString tabText(int index) const;
    QString tabToolTip(int index) const;
    // The tab's place in the strip (empty for an index outside it).
    QRect tabRect(int index) const;
    // The rows the tabs need at the present width.
    int rowCount() const;

    // The selected tab, 0-based (-1 with no tabs).
    int currentIndex() const { return m_current; }
    // Selects a tab; currentChanged follows when the selection changes.
    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Tab {
        QString caption;
        QString toolTip;
        QRect rect;
    };
    QSize tabSize(const QString& caption) const;
    int tabWidth(const Tab& tab) const;
    int rowHeight() const;
    // Places the tabs in rows for the given width; returns the rows used.
    int layoutTabs(int width, bool store);
    int tabAt(const QPoint& pos) const;

    QList<Tab> m_tabs;
    int m_current = -1;
    int m_rows = 1;
};
