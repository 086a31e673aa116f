#pragma once
// One page of the options dialog: a frame that holds the controls of one tab,
// placed in twips, and handlers that may reach the other pages through the
// dialog. Building helpers give every control its name and place.
#include <QCheckBox>
#include <QGroupBox>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmOptions;

// A check box whose caption wraps onto further lines at its width.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

class OptionsTab : public QGroupBox {
    Q_OBJECT
public:
    // designCaption: the frame's caption until the dialog shows it under its tab.
    OptionsTab(frmOptions& form, const char* name, const QString& designCaption);

protected:
    frmOptions& form() const { return m_form; }

    // Controls on parent (this page or a frame on it), at left, top, width and
    // height in twips.
    static QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                             int height = 255);
    static QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height = 315);
    static QLineEdit* MakePasswordEdit(QWidget* parent, const char* name, int left, int top, int width);
    static QComboBox* MakeList(QWidget* parent, const char* name, int left, int top, int width, bool editable = false);
    static QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                                int height = 255);
    static QRadioButton* MakeOption(QWidget* parent, const char* name, int index, const QString& text, int left,
                                    int top, int width);
    static QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                                   int width, int height = 375);
    static QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                int width, int height);

private:
    frmOptions& m_form;
};

// Runs fn when the widget loses the keyboard focus (the LostFocus handlers).
void OnLostFocus(QWidget* widget, std::function<void()> fn);
