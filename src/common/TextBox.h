#pragma once
// The text of a multi-line box, kept exactly as the program wrote it (CR LF
// line ends count as two characters). A window shows it by attaching a view
// (common/ui/TextBoxView.h), which hears of every change.
#include <QString>

class TextBox {
public:
    // What shows the box: told of every change, in the order they happen.
    class View {
    public:
        // The whole text changed.
        virtual void textReset(const QString& text) = 0;
        // Text was added at the end of what the view shows already.
        virtual void textAppended(const QString& added) = 0;

    protected:
        ~View() = default;
    };

    TextBox() = default;
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    const QString& text() const { return m_text; }
    int length() const { return m_text.size(); }
    void setText(const QString& text);
    // Inserts at the end (the caret's place after every write).
    void append(const QString& text);
    // Replaces the last n characters (a selection at the end) with text.
    void replaceTail(int n, const QString& text);

    // The view to keep up to date (null: none); it is shown the whole text at once.
    void setView(View* view);
    View* view() const { return m_view; }

private:
    QString m_text;
    View* m_view = nullptr;
};
