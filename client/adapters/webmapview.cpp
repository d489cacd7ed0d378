/*
 * Puts Qt's web engine widget behind the IMapView interface. useWebEngineMapView prepares the
 * process and registers a factory; a view made by it turns the widget's signals into the callbacks
 * that are set, skips those left unset, and counts as busy from the call to Navigate until the
 * load finishes.
 */
#include "webmapview.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

namespace adapters {
namespace {

class WebEngineMapView : public IMapView {
public:
    explicit WebEngineMapView(QWidget* parent) : m_view(new QWebEngineView(parent)) {
        m_view->setObjectName(QStringLiteral("brwWebBrowser"));
        QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] { m_busy = true; });
        // The flag falls before either callback runs; a failed load reports NavigateError first
        // and then DocumentComplete as well.
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
            m_busy = false;
            if (!ok && NavigateError) NavigateError();
            if (DocumentComplete) DocumentComplete();
        });
        QObject::connect(m_view, &QWebEngineView::titleChanged, m_view, [this](const QString& t) {
            if (TitleChange) TitleChange(t);
        });
    }
    // The lambdas hold this adapter's address, while the widget belongs to its Qt parent and can
    // outlive it, so their connections are cut here.
    ~WebEngineMapView() override { QObject::disconnect(m_view, nullptr, m_view, nullptr); }
    QWidget* widget() override { return m_view; }
    void Navigate(const QString& address) override {
        // the address is passed as built, nothing encoded; tolerant mode takes it as typed
        m_busy = true;
        m_view->load(QUrl(address, QUrl::TolerantMode));
    }
    bool Busy() const override { return m_busy; }

private:
    QWebEngineView* m_view;
    bool m_busy = false;
};

}  // namespace

void useWebEngineMapView() {
    // the engine's own sandbox refuses to start for root, as in a build container
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mapViewFactory() = [](QWidget* parent) -> std::unique_ptr<IMapView> {
        return std::make_unique<WebEngineMapView>(parent);
    };
}

}  // namespace adapters
