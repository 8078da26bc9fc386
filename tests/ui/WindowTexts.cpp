/*
 * Lists each non-empty user-visible text under a root widget as one line of "path", tab, kind,
 * tab, text. WindowTexts lists the root first, then its descendants in findChildren order. PathOf
 * names each widget, TTextLines formats and filters lines, and AddWidgetTexts chooses which texts
 * to take by widget class. The line order follows the widget tree, so a stored list stays
 * comparable only while that tree keeps its shape.
 */
#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>

namespace {

// Walks up from the widget through the root itself and stops at the root's parent; unnamed
// ancestors are left out. An unnamed widget gets its class name at the end, for example an unnamed
// label under "Frame_Hall" ends in "Frame_Hall/QLabel".
QString PathOf(const QWidget* widget, const QWidget* root) {
    QStringList names;
    for (const QObject* at = widget; at != nullptr && at != root->parent(); at = at->parent()) {
        if (!at->objectName().isEmpty()) {
            names.prepend(at->objectName());
        }
    }
    if (widget->objectName().isEmpty()) {
        names.append(QString::fromLatin1(widget->metaObject()->className()));
    }
    return names.join(QLatin1Char('/'));
}

class TTextLines {
public:
    TTextLines(QStringList& lines, QString path) : FLines(lines), FPath(std::move(path)) {}
    // Empty texts add no line. Newlines become a literal "\n" so each text stays on one line of
    // the list.
    void Add(const char* what, const QString& text) {
        if (!text.isEmpty()) {
            FLines << FPath + QLatin1Char('\t') + QLatin1String(what) + QLatin1Char('\t') +
                          QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        }
    }

private:
    // A reference to the caller's list, which must outlive this object.
    QStringList& FLines;
    QString FPath;
};

// The captions of a table, and the cells of a table of the window's own (the rows of a display,
// whose options it names); a list's or a plain table's entries are data.
void AddViewTexts(const QAbstractItemView* view, TTextLines& add) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr || qobject_cast<const QTableView*>(view) == nullptr) {
        return;
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        add.Add("caption", model->headerData(column, Qt::Horizontal).toString());
        add.Add("caption tip", model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
    }
    if (qobject_cast<const QTableWidget*>(view) != nullptr) {
        return;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            add.Add("cell", model->index(row, column).data().toString());
            add.Add("cell tip", model->index(row, column).data(Qt::ToolTipRole).toString());
        }
    }
}

// Title and tips are read for every widget. Then only the first matching class branch applies, so
// for example a QLabel never reaches the view branch. Items are read only from combo boxes that
// are not editable. Actions are added for every widget.
void AddWidgetTexts(const QWidget* widget, TTextLines& add) {
    add.Add("title", widget->windowTitle());
    add.Add("tip", widget->toolTip());
    add.Add("whats this", widget->whatsThis());
    add.Add("status tip", widget->statusTip());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        add.Add("text", label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        add.Add("text", button->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        add.Add("title", group->title());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        add.Add("placeholder", edit->placeholderText());
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        add.Add("placeholder", plain->placeholderText());
    } else if (const auto* choice = qobject_cast<const QComboBox*>(widget);
               choice != nullptr && !choice->isEditable()) {
        for (int item = 0; item < choice->count(); ++item) {
            add.Add("item", choice->itemText(item));
        }
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            add.Add("tab", tabs->tabText(tab));
        }
    } else if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) {
        add.Add("prefix", spin->prefix());
        add.Add("suffix", spin->suffix());
        add.Add("special value", spin->specialValueText());
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        AddViewTexts(view, add);
    }
    for (const QAction* action : widget->actions()) {
        add.Add("action", action->text());
        add.Add("action tip", action->toolTip());
    }
}

} // namespace

QStringList WindowTexts(const QWidget* root) {
    QStringList lines;
    // The root is put first, since findChildren returns only its descendants.
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        widgets << child;
    }
    for (const QWidget* widget : widgets) {
        TTextLines add(lines, PathOf(widget, root));
        AddWidgetTexts(widget, add);
    }
    return lines;
}
