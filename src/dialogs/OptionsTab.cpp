/*
 * Supplies the base frame for each options page, the extra control builders the pages share, a
 * check box that wraps its caption, and EntryGuard. WrapCheckBox draws its indicator and wrapped
 * caption itself and makes its whole rectangle clickable. EntryGuard keeps the last accepted text
 * of one line edit; Check compares against it, puts it back on refusal, and returns the focus once
 * the event loop resumes.
 */
#include "dialogs/OptionsTab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include "dialogs/DialogControls.h"
#include "platform/MessageBox.h"

namespace {
QRect CaptionRect(const QCheckBox* box, const QStyleOptionButton& opt)
{
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    // The caption starts 6 pixels right of the style's indicator and takes the rest of the width
    // and the full height.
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
    // The indicator is centred on the first text line, not on the whole box, so it stays beside
    // the first line of a wrapped caption; a 20-pixel line with a 13-pixel indicator puts its top
    // at 3+1 = 4.
    indicator.rect.moveTop(qMax(0, (fontMetrics().height() - indicator.rect.height()) / 2 + 1));
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    // A disabled box draws its caption in the palette's disabled colour group.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds only the text actually drawn, as measured by boundingRect, not
        // the whole caption area.
        focus.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    // The whole box is clickable, including the wrapped lines below the indicator.
    return rect().contains(pos);
}

OptionsTab::OptionsTab(frmOptions& form, const char* name, const QString& designCaption)
    : QGroupBox(designCaption), m_form(form)
{
    setObjectName(QString::fromLatin1(name));
}

QLineEdit* OptionsTab::PasswordEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    QLineEdit* edit = dlg::Edit(parent, name, left, top, width);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QComboBox* OptionsTab::EditableCombo(QWidget* parent, const char* name, int left, int top, int width)
{
    QComboBox* list = dlg::Combo(parent, name, left, top, width);
    list->setEditable(true);
    // NoInsert keeps typed text out of the list; the combo's current text carries it instead.
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

QLabel* OptionsTab::WrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                                 int height)
{
    QLabel* label = dlg::Label(parent, name, text, left, top, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QCheckBox* OptionsTab::WrappedCheck(QWidget* parent, const char* name, const QString& text, int left, int top,
                                    int width, int height)
{
    auto* box = new WrapCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    dlg::Place(box, left, top, width, height);
    return box;
}

EntryGuard::Acceptable EntryGuard::LengthAtLeastOne(Reading read)
{
    return [read](const QString& text) {
        qint16 length = 0;
        // Text that does not read is accepted, so only a reading of 0 or below is refused: "0" is
        // refused, while "x" and "5" are accepted.
        return !read(text, length) || length >= 1;
    };
}

EntryGuard::EntryGuard(QLineEdit* box, QString message, Acceptable acceptable)
    : m_box(box), m_message(std::move(message)), m_acceptable(std::move(acceptable))
{
}

void EntryGuard::SetText(const QString& text)
{
    // Stored first, so the text set here counts as accepted at the next Check.
    m_accepted = text;
    m_box->setText(text);
}

void EntryGuard::Check()
{
    const QString text = m_box->text();
    // Unchanged text is accepted without calling the predicate, so a value that was loaded or
    // accepted earlier is not refused later.
    if (text == m_accepted || m_acceptable(text)) {
        m_accepted = text;
        return;
    }
    // The box is reverted before the message box opens, so the refused text is already gone while
    // the message shows.
    m_box->setText(m_accepted);
    MsgBox(m_message);
    // Back to the box, its text selected, once the focus has finished leaving
    // it (which drops a selection): a correction typed at once replaces it.
    QTimer::singleShot(0, m_box, [box = m_box] {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    });
}
