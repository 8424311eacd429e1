/*
 * Edits a list of names as text in which a token is a single object-replacement character whose
 * format carries the name, so the document itself holds the tokens. Typed text stands between
 * those characters until Return, a comma, a paste, a chosen completion or the loss of focus turns
 * it into tokens. Document changes lead to contentsChanged(), which compares the tokens with the
 * last known list, signals a difference and refreshes the completions. Setting the tokens from
 * code mutes that step.
 */
#include "VKLTokenField.h"

#include "VKLTokenFieldDelegate.h"
#include "VKLTokenTextObject.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr QChar tokenCharacter = QChar::ObjectReplacementCharacter;

// The parts of typed text that make tokens: split at commas, trimmed, empty ones dropped.
QStringList tokenNamesIn(const QString& text)
{
    // For example, "red, , blue " gives red and blue; commas and spaces alone give an empty list.
    QStringList names;
    for (const QString& part : text.split(u',')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

VKLTokenField::VKLTokenField(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed vertical policy makes a layout take the height from sizeHint(), which follows the
    // document.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);

    m_tokenObject = new VKLTokenTextObject(*this);
    // The layout turns to this handler to measure and draw characters whose format has the token
    // object type.
    document()->documentLayout()->registerHandler(tokenObjectType, m_tokenObject);

    m_completions = new QStringListModel(this);
    m_completer = new QCompleter(m_completions, this);
    m_completer->setWidget(this);
    // The delegate has already chosen the names for the typed text, so the completer shows its
    // list as given.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &VKLTokenField::complete);

    connect(document(), &QTextDocument::contentsChanged, this, &VKLTokenField::contentsChanged);
    // A new document height changes sizeHint(), so the surrounding layout has to ask for it again.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    // Typing after a token must not take over the token's format.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // (With a selection this would reformat the selected tokens instead.)
        if (!textCursor().hasSelection() && currentCharFormat().objectType() == tokenObjectType)
            setCurrentCharFormat(QTextCharFormat());
        viewport()->update();
    });
}

VKLTokenField::~VKLTokenField() = default;

void VKLTokenField::setDelegate(VKLTokenFieldDelegate* delegate)
{
    m_delegate = delegate;
    viewport()->update();
}

void VKLTokenField::setJoinSelected(bool join)
{
    m_joinSelected = join;
    viewport()->update();
}

// Gives the name of the token at a document position, or an empty string. The character alone does
// not make a token: its format must have the token object type too.
QString VKLTokenField::tokenAt(int position) const
{
    if (document()->characterAt(position) != tokenCharacter)
        return {};
    QTextCursor cursor(document());
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // token.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != tokenObjectType)
        return {};
    return format.property(tokenNameProperty).toString();
}

QStringList VKLTokenField::tokens() const
{
    QStringList names;
    const QString text = document()->toRawText();
    // Raw text has one character per document position, so the index can be handed to tokenAt() as
    // it is.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == tokenCharacter) {
            const QString name = tokenAt(i);
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

void VKLTokenField::insertToken(QTextCursor& cursor, const QString& name)
{
    QTextCharFormat format;
    format.setObjectType(tokenObjectType);
    format.setProperty(tokenNameProperty, name);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertText(QString(tokenCharacter), format);
}

// Rebuilds the document from the names, taken whole without splitting or trimming. No
// tokensChanged goes out: m_quiet mutes contentsChanged() meanwhile, and m_lastTokens is renewed
// so that the next edit is compared with this list.
void VKLTokenField::setTokens(const QStringList& names)
{
    m_quiet = true;
    clear();
    QTextCursor cursor(document());
    for (const QString& name : names)
        insertToken(cursor, name);
    setTextCursor(cursor);
    m_lastTokens = tokens();
    m_quiet = false;
}

void VKLTokenField::commitTypedText()
{
    const QString text = document()->toRawText();
    QTextCursor cursor(document());
    // One edit block makes the whole conversion a single undo step and a single change notice, so
    // listeners do not see half-converted lists.
    cursor.beginEditBlock();
    int caret = -1;
    // From the end, so the positions of earlier runs stay put.
    int end = int(text.size());
    while (end > 0) {
        int start = end;
        while (start > 0 && text.at(start - 1) != tokenCharacter)
            --start;
        if (start < end) {
            // A run without a usable name, such as spaces only, is removed and leaves no token.
            const QStringList names = tokenNamesIn(text.mid(start, end - start));
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            for (const QString& name : names)
                insertToken(cursor, name);
            if (caret < 0)
                caret = cursor.position();
        }
        // Steps over the token before the run; 0 or -1 ends the loop. With T for a token, "Tx,yTz"
        // is taken as z at 5 to 6, then "x,y" at 1 to 4.
        end = start - 1;
    }
    cursor.endEditBlock();
    if (caret >= 0) {
        QTextCursor moved(document());
        moved.setPosition(caret);
        setTextCursor(moved);
    }
}

// Gives the trimmed text between the caret and the nearest token or comma before it. The start
// reported is the untrimmed one, so complete() removes leading spaces as well: with a token
// followed by " bl" and the caret at 4, the start is 1 and the result "bl".
QString VKLTokenField::typedTextBeforeCursor(int* start) const
{
    const QString text = document()->toRawText();
    const int caret = textCursor().position();
    int from = caret;
    while (from > 0 && text.at(from - 1) != tokenCharacter && text.at(from - 1) != u',')
        --from;
    if (start)
        *start = from;
    return text.mid(from, caret - from).trimmed();
}

// Plain typing leaves the token list as it was, so only the completions are refreshed;
// tokensChanged needs a difference in names or their order.
void VKLTokenField::contentsChanged()
{
    if (m_quiet)
        return;
    const QStringList names = tokens();
    if (names != m_lastTokens) {
        // Stored before the signal, so that an edit made by a slot is compared with the new list.
        m_lastTokens = names;
        Q_EMIT tokensChanged(names);
    }
    updateCompletions();
}

void VKLTokenField::updateCompletions()
{
    // Without focus, typed text or a delegate the offer is empty, and the popup is hidden below.
    const QString typed = hasFocus() ? typedTextBeforeCursor() : QString();
    const QStringList offered =
        typed.isEmpty() || !m_delegate ? QStringList() : m_delegate->tokenCompletions(typed);
    m_completions->setStringList(offered);
    if (offered.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    QRect at = cursorRect();
    // The popup takes its width from this rectangle: a column hint of 60 gives 84, so 120 is used.
    at.setWidth(std::max(120, m_completer->popup()->sizeHintForColumn(0) + 24));
    m_completer->complete(at);
}

// Replaces the typed run before the caret with one token. The name goes in whole, so a comma in it
// does not split it as it would in typed text.
void VKLTokenField::complete(const QString& name)
{
    int start = 0;
    typedTextBeforeCursor(&start);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    insertToken(cursor, name);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// While the completion popup shows, Return, Escape and Tab are left to it. Otherwise Return
// commits the typed text and does not reach the editor, so it makes no line break.
void VKLTokenField::keyPressEvent(QKeyEvent* event)
{
    const bool popupShown = m_completer->popup()->isVisible();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (popupShown) {
            event->ignore(); // the completer takes it
            return;
        }
        commitTypedText();
        Q_EMIT editingFinished();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (popupShown) {
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    // The comma is not inserted. It commits the typed runs of the whole field, after the caret as
    // well as before it.
    if (event->text() == QLatin1String(",")) {
        commitTypedText();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void VKLTokenField::focusOutEvent(QFocusEvent* event)
{
    // The completion list takes the focus for a moment; that is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        commitTypedText();
    QTextEdit::focusOutEvent(event);
}

// Finds the document position of the token under a viewport point, or -1. The scroll offsets turn
// the point into document coordinates, and each block's corner into that block's own, in which its
// lines are measured.
int VKLTokenField::tokenIndexAt(QPointF viewportPoint) const
{
    const QPointF point =
        viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    auto* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QPointF local = point - blockRect.topLeft();
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            if (!line.rect().contains(local))
                continue;
            const int index = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
            const double left = line.cursorToX(index);
            const double right = line.cursorToX(index + 1);
            // A line can be wider than its text, and xToCursor() still names a character for a
            // point past the end, so the point is checked against that character's edges.
            if (local.x() < left || local.x() >= right)
                return -1;
            const int position = block.position() + index;
            return tokenAt(position).isEmpty() ? -1 : position;
        }
    }
    return -1;
}

void VKLTokenField::mousePressEvent(QMouseEvent* event)
{
    const int position = event->button() == Qt::LeftButton ? tokenIndexAt(event->position()) : -1;
    if (position < 0) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    // A click on a token selects exactly that token.
    setFocus(Qt::MouseFocusReason);
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // A token is one character long, so this range covers it whole and Delete or copying acts on
    // it as a unit.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
}

// Walks the selection in order, gathering typed text until the next token, and joins the names as
// plain text. A token red followed by typed "bl, x" gives "red, bl, x", which pastes back as three
// tokens.
QMimeData* VKLTokenField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const QString text = document()->toRawText();
    QStringList parts;
    QString typed;
    for (int i = cursor.selectionStart(); i < cursor.selectionEnd(); ++i) {
        const QString name = tokenAt(i);
        if (name.isEmpty()) {
            typed.append(text.at(i));
            continue;
        }
        parts.append(tokenNamesIn(typed));
        typed.clear();
        parts.append(name);
    }
    parts.append(tokenNamesIn(typed));
    auto* data = new QMimeData;
    data->setText(parts.join(QLatin1String(", ")));
    return data;
}

bool VKLTokenField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

// Pasted text goes in as typed text and is committed at once. Replacement characters are removed
// first, since commitTypedText() would take them for tokens, and line breaks become commas so that
// each line makes names of its own.
void VKLTokenField::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    text.remove(tokenCharacter);
    text.replace(u'\n', u',');
    textCursor().insertText(text, QTextCharFormat());
    commitTypedText();
}

QSize VKLTokenField::sizeHint() const
{
    // As tall as its lines of tokens: the field grows when they wrap.
    const int height = int(std::ceil(document()->size().height())) + 2 * frameWidth();
    return QSize(QTextEdit::sizeHint().width(), height);
}

QSize VKLTokenField::minimumSizeHint() const
{
    // The minimum height equals the preferred one, so a tight layout does not cut off wrapped
    // lines.
    return QSize(QTextEdit::minimumSizeHint().width(), sizeHint().height());
}
