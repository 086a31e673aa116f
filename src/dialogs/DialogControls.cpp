#include "dialogs/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/Twips.h"

namespace dlg {

namespace {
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
    Place(combo, left, top, width, kLineHeight + 60);
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* button = Named(new QPushButton(text, parent), name);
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

} // namespace dlg
