/*
 * Makes each dialog control as a child of its parent, gives it its object name, and sizes it
 * through Place, which converts twips to pixels with TwipsToPixels. The event watches are QObjects
 * parented to the widget they watch, so they are deleted with it and need no other owner. Their
 * filter never consumes an event.
 */
#include "dialogs/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/Twips.h"

namespace dlg {

namespace {
// Calls a function when its widget receives one of the given events.
class EventWatch : public QObject {
public:
    // Parenting to w ties the watch's lifetime to the widget. Each OnShown or OnFocusOut call adds
    // another watch, so registering the same function twice runs it twice.
    EventWatch(QWidget* w, std::initializer_list<QEvent::Type> types, std::function<void()> fn)
        : QObject(w), m_types(types), m_fn(std::move(fn))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (m_types.contains(e->type())) m_fn();
        // Returning false passes the event on to the widget as usual.
        return false;
    }

private:
    QList<QEvent::Type> m_types;
    std::function<void()> m_fn;
};

template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    Place(label, left, top, width, height);
    return label;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* box = Named(new QCheckBox(text, parent), name);
    Place(box, left, top, width, height);
    return box;
}

QRadioButton* Option(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                     int height)
{
    auto* button = Named(new QRadioButton(text, parent), name);
    Place(button, left, top, width, height);
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* edit = Named(new QLineEdit(parent), name);
    Place(edit, left, top, width, height);
    return edit;
}

QComboBox* Combo(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* combo = Named(new QComboBox(parent), name);
    // One text line plus 60 twips, so every combo is 285 + 60 = 345 twips tall.
    Place(combo, left, top, width, kLineHeight + 60);
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* button = Named(new QPushButton(text, parent), name);
    // Turning autoDefault off keeps a button that gets the focus inside a QDialog from becoming
    // the one that Enter presses.
    button->setAutoDefault(false);
    Place(button, left, top, width, height);
    return button;
}

QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* frame = Named(new QGroupBox(caption, parent), name);
    Place(frame, left, top, width, height);
    return frame;
}

void FixSize(QWidget* window, int width, int height)
{
    window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void ShowTextStarts(QWidget* window)
{
    // findChildren searches all descendants, so text boxes inside frames are reached too. Call
    // this after the texts are filled in.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) edit->setCursorPosition(0);
}

void OnShown(QWidget* window, std::function<void()> refresh)
{
    // Both event types trigger refresh, so showing a window may run it twice in a row.
    new EventWatch(window, {QEvent::Show, QEvent::WindowActivate}, std::move(refresh));
}

void OnFocusOut(QWidget* widget, std::function<void()> fn)
{
    new EventWatch(widget, {QEvent::FocusOut}, std::move(fn));
}

} // namespace dlg
