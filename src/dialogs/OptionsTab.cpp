#include "dialogs/OptionsTab.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "common/ui/Twips.h"

namespace {
int px(int twips) { return TwipsToPixels(twips); }

QString Name(const char* name) { return QString::fromLatin1(name); }

// Calls a function when its widget loses the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QWidget* w, std::function<void()> fn) : QObject(w), m_fn(std::move(fn)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

QRect CaptionRect(const QCheckBox* box, const QStyleOptionButton& opt)
{
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    return QRect(indicator.right() + 6, 0, box->width() - indicator.right() - 6, box->height());
}
} // namespace

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect textRect = CaptionRect(this, opt);
    QStyleOptionButton indicator = opt;
    indicator.text.clear();
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    indicator.rect.moveTop(qMax(0, (fontMetrics().height() - indicator.rect.height()) / 2 + 1));
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

OptionsTab::OptionsTab(frmOptions& form, const char* name, const QString& designCaption)
    : QGroupBox(designCaption), m_form(form)
{
    setObjectName(Name(name));
}

QLabel* OptionsTab::MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                              int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(Name(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(height > 300);
    label->setAlignment(Qt::AlignLeft | (height > 300 ? Qt::AlignTop : Qt::AlignVCenter));
    label->setGeometry(px(left), px(top), px(width), px(height));
    return label;
}

QLineEdit* OptionsTab::MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(Name(name));
    edit->setGeometry(px(left), px(top), px(width), px(height));
    return edit;
}

QLineEdit* OptionsTab::MakePasswordEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    QLineEdit* edit = MakeEdit(parent, name, left, top, width);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QComboBox* OptionsTab::MakeList(QWidget* parent, const char* name, int left, int top, int width, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(Name(name));
    list->setEditable(editable);
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    list->setGeometry(px(left), px(top), px(width), px(315));
    return list;
}

QCheckBox* OptionsTab::MakeCheck(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                                 int height)
{
    QCheckBox* box = height > 300 ? new WrapCheckBox(text, parent) : new QCheckBox(text, parent);
    box->setObjectName(Name(name));
    box->setGeometry(px(left), px(top), px(width), px(height));
    return box;
}

QRadioButton* OptionsTab::MakeOption(QWidget* parent, const char* name, int index, const QString& text, int left,
                                     int top, int width)
{
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(QStringLiteral("%1(%2)").arg(Name(name)).arg(index));
    option->setGeometry(px(left), px(top), px(width), px(255));
    return option;
}

QPushButton* OptionsTab::MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                                    int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(Name(name));
    button->setAutoDefault(false);
    button->setGeometry(px(left), px(top), px(width), px(height));
    return button;
}

QGroupBox* OptionsTab::MakeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                 int width, int height)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(Name(name));
    frame->setGeometry(px(left), px(top), px(width), px(height));
    return frame;
}

void OnLostFocus(QWidget* widget, std::function<void()> fn)
{
    new FocusWatch(widget, std::move(fn));
}
