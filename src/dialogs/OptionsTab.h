#pragma once
// One page of the options dialog: a frame that holds the controls of one tab,
// placed in twips with the folder's builder, and handlers that may reach the
// other pages through the dialog.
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

    // Controls the folder's builder (DialogControls.h) does not make, placed
    // the same way (twips inside parent).
    static QLineEdit* PasswordEdit(QWidget* parent, const char* name, int left, int top, int width);
    static QComboBox* EditableCombo(QWidget* parent, const char* name, int left, int top, int width);
    // A label or check box whose text wraps onto further lines.
    static QLabel* WrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                                int height);
    static QCheckBox* WrappedCheck(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                                   int height);

private:
    frmOptions& m_form;
};

// A box that refuses, when it is left, text it does not accept: the message
// is shown and the box goes back to the text it held before, and takes the
// focus again with that text selected.
class EntryGuard {
public:
    using Acceptable = std::function<bool(const QString& text)>;
    // A length read below 1 is not accepted; text that is no number at all is
    // (Save then keeps the setting).
    using Reading = bool (*)(const QString& text, qint16& out);
    static Acceptable LengthAtLeastOne(Reading read);

    EntryGuard(QLineEdit* box, QString message, Acceptable acceptable);
    // Puts text in the box as the one to go back to.
    void SetText(const QString& text);
    // The box was left.
    void Check();

private:
    QLineEdit* m_box;
    QString m_message;
    Acceptable m_acceptable;
    QString m_accepted;
};
