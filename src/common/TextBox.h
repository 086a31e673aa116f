#pragma once
// A multi-line text box whose text is kept exactly as the program wrote it
// (CR LF line ends count as two characters), shown in a QPlainTextEdit when
// one is attached.
#include <QPointer>
#include <QString>

class QPlainTextEdit;

class TextBox {
public:
    explicit TextBox(QPlainTextEdit* view = nullptr);

    const QString& text() const { return m_text; }
    int length() const { return m_text.size(); }
    void setText(const QString& text);
    // Inserts at the end (the caret's place after every write).
    void append(const QString& text);
    // Replaces the last n characters (a selection at the end) with text.
    void replaceTail(int n, const QString& text);

    void attach(QPlainTextEdit* view);
    QPlainTextEdit* view() const;

private:
    void refresh(bool appended, const QString& added);

    QString m_text;
    QPointer<QPlainTextEdit> m_view;
};
