// What the program's windows say, read as a screen reader reads them: over the accessibility bus
// (AT-SPI) of a session bus of the run's own. The program publishes its widgets there once it finds
// the bus at start-up; a text that no window title carries (the status line) is read so.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace session {

// One object of the accessibility tree: the bus name of its program and its path there.
struct SpiObject {
    QString service;
    QDBusObjectPath path;
};
inline QDBusArgument& operator<<(QDBusArgument& a, const SpiObject& o) {
    a.beginStructure();
    a << o.service << o.path;
    a.endStructure();
    return a;
}
inline const QDBusArgument& operator>>(const QDBusArgument& a, SpiObject& o) {
    a.beginStructure();
    a >> o.service >> o.path;
    a.endStructure();
    return a;
}

}  // namespace session

Q_DECLARE_METATYPE(session::SpiObject)

namespace session {

class ScreenReader {
public:
    // sessionBus: the address of the run's session bus, on which the accessibility bus is asked for.
    explicit ScreenReader(const QString& sessionBus) : m_sessionBus(sessionBus) {
        qDBusRegisterMetaType<SpiObject>();
        qDBusRegisterMetaType<QList<SpiObject>>();
    }
    ~ScreenReader() {
        if (m_connected) QDBusConnection::disconnectFromBus(QStringLiteral("session-a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("session-bus"));
    }

    // Starts the accessibility bus (its launcher is started by the session bus), so that a program
    // started after it finds it. False when it cannot be had.
    bool startBus() {
        QDBusConnection bus = QDBusConnection::connectToBus(m_sessionBus, QStringLiteral("session-bus"));
        if (!bus.isConnected()) return false;
        QDBusInterface a11y(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), bus);
        const QDBusReply<QString> address = a11y.call(QStringLiteral("GetAddress"));
        if (!address.isValid()) return false;
        m_address = address.value();
        return !m_address.isEmpty();
    }

    // The name of the first object whose description is `description`, in any program on the bus; none
    // when no such object is there (yet).
    std::optional<QString> nameOf(const QString& description) {
        if (!m_connected) {
            m_a11y = QDBusConnection::connectToBus(m_address, QStringLiteral("session-a11y"));
            m_connected = m_a11y.isConnected();
            if (!m_connected) return std::nullopt;
        }
        for (const SpiObject& app : children({QStringLiteral("org.a11y.atspi.Registry"),
                                              QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))}))
            if (auto name = find(app, description, 0)) return name;
        return std::nullopt;
    }

private:
    static constexpr int kDepth = 8;       // the status line is a few levels under its window
    static constexpr int kCrowded = 100;   // a list or a grid, whose cells hold no window's own texts
    static constexpr int kCallLimitMs = 10000;

    QDBusMessage call(const SpiObject& o, const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(o.service, o.path.path(), interface, method);
        m.setArguments(args);
        return m_a11y.call(m, QDBus::Block, kCallLimitMs);
    }
    QVariant property(const SpiObject& o, const char* name) {
        const QDBusReply<QDBusVariant> r = call(o, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                                {QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(name)});
        return r.isValid() ? r.value().variant() : QVariant();
    }
    QList<SpiObject> children(const SpiObject& o) {
        const QDBusReply<QList<SpiObject>> r = call(o, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        return r.isValid() ? r.value() : QList<SpiObject>{};
    }
    std::optional<QString> find(const SpiObject& o, const QString& description, int depth) {
        if (property(o, "Description").toString() == description) return property(o, "Name").toString();
        if (depth >= kDepth || property(o, "ChildCount").toInt() > kCrowded) return std::nullopt;
        for (const SpiObject& c : children(o))
            if (auto name = find(c, description, depth + 1)) return name;
        return std::nullopt;
    }

    QString m_sessionBus, m_address;
    QDBusConnection m_a11y{QString()};
    bool m_connected = false;
};

}  // namespace session
