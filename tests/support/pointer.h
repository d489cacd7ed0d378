#pragma once
// The user's pointer on a grid's cells and a list's rows: presses and releases reach the view's viewport
// where the cell or row is drawn, so the view's own mouse handling raises the events it raises for a user.
// A double click is the first click and then the second, as the platform delivers them. Buttons are
// clicked the same way (clickButton).
#include "spreadgrid.h"
#include "vbtab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>

#include <QPointer>

#include <algorithm>
#include <functional>
#include <utility>

namespace pointer {

// Where a cell is drawn: the grid's viewport, or for row 0 (a column heading) the heading's.
inline QWidget* cellWidget(adapters::SpreadGrid& g, int row) {
    return row == 0 ? g.horizontalHeader()->viewport() : g.viewport();
}

// The middle of a cell, on the widget that draws it; the grid scrolled first to bring it into sight.
inline QPoint cellPoint(adapters::SpreadGrid& g, int col, int row) {
    if (col >= 1 && col <= g.MaxCols() && row <= g.MaxRows() && (row >= 1 || g.MaxRows() >= 1))
        g.scrollTo(g.model()->index(std::max(row, 1) - 1, col - 1));
    return cellWidget(g, row)->mapFrom(&g, g.cellRect(col, row).center());
}

inline void clickCell(adapters::SpreadGrid& g, int col, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(cellWidget(g, row), button, keys, cellPoint(g, col, row));
}

inline void doubleClickCell(adapters::SpreadGrid& g, int col, int row) {
    clickCell(g, col, row);
    QTest::mouseDClick(cellWidget(g, row), Qt::LeftButton, {}, cellPoint(g, col, row));
}

// A button pressed on one cell and let go on another, the pointer moving between.
inline void dragCell(adapters::SpreadGrid& g, Qt::MouseButton button, int fromCol, int fromRow, int toCol, int toRow) {
    QTest::mousePress(g.viewport(), button, {}, cellPoint(g, fromCol, fromRow));
    QTest::mouseMove(g.viewport(), cellPoint(g, toCol, toRow));
    QTest::mouseRelease(g.viewport(), button, {}, cellPoint(g, toCol, toRow));
}

// The middle of a row of a list (a tree or list widget and their items), scrolled into sight first.
template <class View, class Item>
QPoint rowPoint(View& list, Item* item) {
    list.scrollToItem(item);
    return list.visualItemRect(item).center();
}

template <class View, class Item>
void clickRow(View& list, Item* item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(list.viewport(), button, keys, rowPoint(list, item));
}

template <class View, class Item>
void doubleClickRow(View& list, Item* item) {
    clickRow(list, item);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(list, item));
}

// A click on the mark of an option or check box: the box takes a click on its mark or its caption only,
// whatever room it has beside them.
inline void clickMark(QAbstractButton* box) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    const auto mark = qobject_cast<QRadioButton*>(box) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(mark, &opt, box).center());
}

// A click on the heading of a page of a tab control.
inline void clickTab(adapters::VbTab& tab, int page) {
    QTabBar* bar = tab.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

// A click on a button as the mouse makes it: pressed and let go in its middle through the widget, so a
// button that takes the focus by click takes it first (the field left runs its Validate and LostFocus),
// and the button itself decides whether the press counts. Every test's and picture program's click on a
// button goes through here.
inline void clickButton(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The user's mouse events as the platform sends them, on the events' clock (the one QTest keeps): by
// default a press comes a double-click interval after the last release, so two clicks are two presses.
inline QMouseEvent* mouseEventOn(QWidget* w, QEvent::Type type, quint64 at) {
    const QPointF pos = QRectF(w->rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    auto* e = new QMouseEvent(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    e->setTimestamp(at);
    return e;
}

// The clock moved on past a double-click interval after a click's release, as QTest's own clicks do: the
// next click is a click of its own.
inline void afterAClick(quint64 release) {
    QTest::lastMouseTimestamp = static_cast<int>(release) + QTest::mouseDoubleClickInterval;
}

inline quint64 nextPressTime() {
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    return static_cast<quint64>(QTest::lastMouseTimestamp);
}

// A click the user makes while the program works: it waits in the queue and reaches the widget at the
// program's next round of window events.
inline void clickLater(QWidget* w) {
    const quint64 at = nextPressTime();
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonPress, at));
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonRelease, at + 1));
    afterAClick(at + 1);
}

// The same at a point of w: a list's row on its viewport, a page's heading on the tab strip.
inline void clickLaterAt(QWidget* w, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    const quint64 at = nextPressTime();
    for (auto [type, stamp] : {std::pair{QEvent::MouseButtonPress, at}, std::pair{QEvent::MouseButtonRelease, at + 1}}) {
        auto* e = new QMouseEvent(type, QPointF(point), w->mapToGlobal(QPointF(point)), button,
                                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(w, e);
    }
    afterAClick(at + 1);
}

// A double click the user makes while the program works, its clicks `gap` ms apart: the second press
// comes with the double click the platform makes of it. `between` runs after the first click is queued
// (a test lets it be handled there, so the second one arrives after its command).
inline void doubleClickLater(QWidget* w, int gap = 80, const std::function<void()>& between = {}) {
    const quint64 at = nextPressTime();
    QPointer<QWidget> target(w);
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonPress, at));
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonRelease, at + 1));
    if (between) between();
    if (!target) {
        afterAClick(at + 1);
        return;
    }
    const quint64 second = at + static_cast<quint64>(gap);
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonPress, second));
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonDblClick, second));
    QCoreApplication::postEvent(w, mouseEventOn(w, QEvent::MouseButtonRelease, second + 1));
    afterAClick(second + 1);
}

}  // namespace pointer
