/*
 * Draws a multi-row strip of tabs with the style's tab element and tracks one current tab. Each
 * tab in m_tabs holds a caption, a tool tip and a rectangle computed by layoutTabs, which addTab
 * and resizeEvent run again; painting, hit testing and tool tips all read those stored rectangles.
 * setCurrentIndex is the one path that changes the selection and emits currentChanged, and both
 * clicks and the Left and Right keys use it. sizeHint runs the layout without storing it, to
 * report the height the rows need.
 */
#include "dialogs/TabStrip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolTip>

TabStrip::TabStrip(QWidget* parent) : QWidget(parent)
{
    // With TabFocus the strip takes the focus only from the keyboard, so a click selects a tab
    // without focusing the strip.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int TabStrip::addTab(const QString& caption, const QString& toolTip)
{
    m_tabs.append({caption, toolTip, QRect()});
    // The first tab added becomes current without emitting currentChanged.
    if (m_current < 0) m_current = 0;
    m_rows = layoutTabs(width(), true);
    updateGeometry();
    update();
    return count() - 1;
}

QString TabStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index].caption : QString();
}

QString TabStrip::tabToolTip(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index].toolTip : QString();
}

QRect TabStrip::tabRect(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index].rect : QRect();
}

int TabStrip::rowCount() const
{
    return m_rows;
}

void TabStrip::setCurrentIndex(int index)
{
    // Out-of-range indexes and the current index are ignored, so currentChanged fires only on a
    // real change.
    if (index < 0 || index >= count() || index == m_current) return;
    m_current = index;
    update();
    Q_EMIT currentChanged(index);
}

// The size the style gives a tab with this caption.
QSize TabStrip::tabSize(const QString& caption) const
{
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = caption;
    // The caption width plus one average character, then the style's horizontal and vertical tab
    // spacing, are passed to sizeFromContents.
    const QSize text(fontMetrics().horizontalAdvance(caption) + fontMetrics().averageCharWidth(),
                     fontMetrics().height());
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, text + QSize(hframe, vframe), this);
}

int TabStrip::tabWidth(const Tab& tab) const
{
    return tabSize(tab.caption).width();
}

int TabStrip::rowHeight() const
{
    // The row height comes from one sample caption, so every row has the same height whatever its
    // captions.
    return tabSize(QStringLiteral("Xg")).height();
}

int TabStrip::layoutTabs(int width, bool store)
{
    // A width of 0 or less is treated as 1, which puts each tab in a row of its own.
    if (width <= 0) width = 1;
    // Rows filled in order up to a limit of width.
    const auto fill = [this](int limit) {
        QList<QList<int>> rows;
        QList<int> row;
        int used = 0;
        for (int i = 0; i < count(); ++i) {
            const int w = tabWidth(m_tabs[i]);
            // A tab always goes into an empty row even when it is wider than the limit, so no row
            // is ever empty.
            if (!row.isEmpty() && used + w > limit) {
                rows.append(row);
                row.clear();
                used = 0;
            }
            row.append(i);
            used += w;
        }
        if (!row.isEmpty()) rows.append(row);
        return rows;
    };
    // As few rows as the width allows, as evenly filled as they can be; each
    // row is then stretched to the full width.
    QList<QList<int>> rows = fill(width);
    int total = 0;
    for (const Tab& tab : m_tabs) total += tabWidth(tab);
    // Starting from the average row width, the limit grows 4 pixels at a time until a fill gives
    // the same row count. Five 60-pixel tabs in width 200 fill rows of 3 and 2; the total 300 over
    // 2 rows starts the limit at 150, which gives three rows, and at 182 the fill is 3 and 2 again
    // and is kept.
    for (int limit = total / qMax<int>(1, static_cast<int>(rows.size())); limit < width; limit += 4) {
        const QList<QList<int>> even = fill(limit);
        if (even.size() == rows.size()) {
            rows = even;
            break;
        }
    }
    // With store false, only the row count is computed, and the rectangles stay as they were.
    if (store) {
        const int h = rowHeight();
        for (int r = 0; r < rows.size(); ++r) {
            int natural = 0;
            for (int i : rows[r]) natural += tabWidth(m_tabs[i]);
            const int spare = qMax(0, width - natural);
            int x = 0;
            for (int k = 0; k < rows[r].size(); ++k) {
                const int i = rows[r][k];
                // Spare width is split equally among the row's tabs, and the last tab takes the
                // remainder so the row ends exactly at the width. In width 200, two 60-pixel tabs
                // get a spare of 80: the first is 100 wide and the last 200-100 = 100.
                int w = tabWidth(m_tabs[i]) + spare / static_cast<int>(rows[r].size());
                if (k == rows[r].size() - 1) w = width - x;
                m_tabs[i].rect = QRect(x, r * h, w, h);
                x += w;
            }
        }
    }
    // At least 1, even with no tabs.
    return qMax<int>(1, static_cast<int>(rows.size()));
}

int TabStrip::tabAt(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (m_tabs[i].rect.contains(pos)) return i;
    return -1;
}

QSize TabStrip::sizeHint() const
{
    // With store false, layoutTabs changes no member, so casting away const leaves the stored
    // rectangles untouched.
    const int rows = const_cast<TabStrip*>(this)->layoutTabs(qMax(width(), 1), false);
    // The height is the row count times the row height plus 2 pixels; the width is the current
    // one, but at least 100.
    return QSize(qMax(width(), 100), rows * rowHeight() + 2);
}

QSize TabStrip::minimumSizeHint() const
{
    return sizeHint();
}

bool TabStrip::event(QEvent* e)
{
    // Tool-tip events are always consumed here. The tip stays up while the mouse is inside the
    // tab's rectangle, and it is hidden between tabs or over a tab with no tip.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int i = tabAt(help->pos());
        if (i >= 0 && !m_tabs[i].toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), m_tabs[i].toolTip, this, m_tabs[i].rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = QTabBar::RoundedNorth;
        opt.text = m_tabs[i].caption;
        opt.rect = m_tabs[i].rect;
        // Each tab is drawn as a middle tab with its selected and focus states cleared first, so
        // only the current tab is drawn selected.
        opt.position = QStyleOptionTab::Middle;
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (i == m_current) {
            opt.state |= QStyle::State_Selected;
            if (hasFocus()) opt.state |= QStyle::State_HasFocus;
        }
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const int i = tabAt(e->position().toPoint());
    if (i >= 0) setCurrentIndex(i);
}

void TabStrip::keyPressEvent(QKeyEvent* e)
{
    // With no tabs, the modulo below would divide by zero, so the key goes to the base class
    // instead.
    if (count() == 0) return QWidget::keyPressEvent(e);
    // Left and Right wrap around; with 4 tabs, Left from tab 0 selects (0+4-1)%4 = 3.
    if (e->key() == Qt::Key_Right)
        setCurrentIndex((m_current + 1) % count());
    else if (e->key() == Qt::Key_Left)
        setCurrentIndex((m_current + count() - 1) % count());
    else
        QWidget::keyPressEvent(e);
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    // The rectangles are laid out again for every new width. The geometry is updated only when the
    // row count changes, since only then does the height hint change.
    const int rows = layoutTabs(width(), true);
    if (rows != m_rows) {
        m_rows = rows;
        updateGeometry();
    }
}
