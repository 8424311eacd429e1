#pragma once

#include <QStringList>
#include <QTextEdit>

class QCompleter;
class QStringListModel;
class VKLTokenFieldDelegate;
class VKLTokenTextObject;

// A text field of tokens. Each token is one character of a plain-text document (an object
// replacement character carrying the token's name) drawn as a capsule, so caret, selection,
// copy across tokens, undo, input methods, wrapping and growth are those of the text edit.
// Comma, Return and leaving the field turn typed text into tokens; a click on a token selects
// it; typing offers completions from the delegate.
class VKLTokenField : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int tokenObjectType = QTextFormat::UserObject + 1;
    static constexpr int tokenNameProperty = QTextFormat::UserProperty + 1;

    explicit VKLTokenField(QWidget* parent = nullptr);
    ~VKLTokenField() override;

    void setDelegate(VKLTokenFieldDelegate* delegate);
    VKLTokenFieldDelegate* delegate() const { return m_delegate; }

    // The tokens in order; typed text that is no token yet is not among them.
    QStringList tokens() const;
    // Replaces the whole content; sends no tokensChanged.
    void setTokens(const QStringList& names);
    // Turns typed text into tokens, one per comma-separated part.
    void commitTypedText();

    // Tokens inside a selection are drawn joined to their selected neighbours.
    bool joinSelected() const { return m_joinSelected; }
    void setJoinSelected(bool join);

    // The name of the token at a document position; empty when that character is no token.
    QString tokenAt(int position) const;
    // The document position of the token under a point of the viewport; -1 for none.
    int tokenIndexAt(QPointF viewportPoint) const;

    QCompleter* completer() const { return m_completer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the tokens: typed, deleted, pasted or completed one.
    void tokensChanged(const QStringList& tokens);
    // Return or Enter, after typed text became tokens.
    void editingFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void insertToken(QTextCursor& cursor, const QString& name);
    // The text typed since the last token before the caret, and where it starts.
    QString typedTextBeforeCursor(int* start = nullptr) const;
    void contentsChanged();
    void updateCompletions();
    void complete(const QString& name);

    VKLTokenFieldDelegate* m_delegate = nullptr;
    VKLTokenTextObject* m_tokenObject = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_completions = nullptr;
    QStringList m_lastTokens;
    bool m_joinSelected = false;
    bool m_quiet = false;
};
