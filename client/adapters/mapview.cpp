/*
 * Supplies the map window's browser view from an installed factory, or else a hand-driven fake
 * that keeps track of the latest one made.
 */
#include "mapview.h"

#include <QPointer>

namespace adapters {
namespace {

FakeMapView* g_lastFake = nullptr;

}  // namespace

MapViewFactory& mapViewFactory() {
    static MapViewFactory factory;
    return factory;
}

std::unique_ptr<IMapView> makeMapView(QWidget* parent) {
    // An empty factory tests false, which selects the fake.
    if (mapViewFactory()) return mapViewFactory()(parent);
    return std::make_unique<FakeMapView>(parent);
}

FakeMapView::FakeMapView(QWidget* parent) : m_widget(new QWidget(parent)) {
    m_widget->setObjectName(QStringLiteral("FakeMapView"));
    g_lastFake = this;
}

FakeMapView::~FakeMapView() {
    // A newer fake may have taken the place since; its pointer must survive this one's end.
    if (g_lastFake == this) g_lastFake = nullptr;
}

void FakeMapView::Navigate(const QString& address) {
    m_addresses.append(address);
    m_busy = true;
}

void FakeMapView::finishLoad(bool ok) {
    // Cleared before the callbacks, so a handler sees an idle view and may navigate again.
    m_busy = false;
    // a failed navigation still ends in a completed (error) document, as the browser does
    if (!ok && NavigateError) NavigateError();
    if (DocumentComplete) DocumentComplete();
}

void FakeMapView::playTitle(const QString& text) {
    if (TitleChange) TitleChange(text);
}

FakeMapView* lastFakeMapView() { return g_lastFake; }

}  // namespace adapters
