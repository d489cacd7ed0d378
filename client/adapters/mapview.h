#pragma once
// The embedded web browser of the map window: navigate to an address, the busy state, and three events,
// the page's title changed, a document completed, a navigation failed. The program installs the real
// view (webmapview.h); without one a FakeMapView is made, which tests drive by hand: they play a load
// and its outcome, titles and failures when they want them.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace adapters {

class IMapView {
public:
    virtual ~IMapView() = default;
    virtual QWidget* widget() = 0;              // the control to place in the window
    virtual void Navigate(const QString& address) = 0;
    virtual bool Busy() const = 0;              // between the start and the end of a load

    // Set by the window that holds the view.
    std::function<void(const QString& text)> TitleChange;
    std::function<void()> DocumentComplete;
    std::function<void()> NavigateError;
};

// Makes the view for a window; the program replaces it with the real browser.
using MapViewFactory = std::function<std::unique_ptr<IMapView>(QWidget* parent)>;
MapViewFactory& mapViewFactory();
std::unique_ptr<IMapView> makeMapView(QWidget* parent);

// A view without a page: it records each address and stays busy until the test ends the load.
class FakeMapView : public IMapView {
public:
    explicit FakeMapView(QWidget* parent = nullptr);
    ~FakeMapView() override;

    QWidget* widget() override { return m_widget; }
    void Navigate(const QString& address) override;
    bool Busy() const override { return m_busy; }

    const QStringList& addresses() const { return m_addresses; }
    void setBusy(bool busy) { m_busy = busy; }
    void finishLoad(bool ok);                   // ends the load: document complete, or navigation error then complete
    void playTitle(const QString& text);        // the page set its title

private:
    QWidget* m_widget = nullptr;
    QStringList m_addresses;
    bool m_busy = false;
};

// The fake most recently made, or null; tests reach the window's view through it.
FakeMapView* lastFakeMapView();

}  // namespace adapters
