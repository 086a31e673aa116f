#pragma once
// Shows a TextBox in a QPlainTextEdit: every change of the box's text reaches
// the edit, scrolled to the end. Detaches itself from the box when it goes.
#include <QPointer>

#include "common/TextBox.h"

class QPlainTextEdit;

class TextBoxView final : public TextBox::View {
public:
    explicit TextBoxView(TextBox& box, QPlainTextEdit* edit = nullptr);
    ~TextBoxView();
    TextBoxView(const TextBoxView&) = delete;
    TextBoxView& operator=(const TextBoxView&) = delete;

    // Shows the box in edit (redrawn whole); null leaves the box without a view
    // until an edit is attached again.
    void attach(QPlainTextEdit* edit);
    QPlainTextEdit* edit() const;

    void textReset(const QString& text) override;
    void textAppended(const QString& added) override;

private:
    void scrollToEnd();

    TextBox& m_box;
    QPointer<QPlainTextEdit> m_edit;
};
