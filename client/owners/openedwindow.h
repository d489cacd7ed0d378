#pragma once
// Counts a window that a form opens over itself, for as long as it is open: a form that closes when it
// loses the activation keeps itself open while the count is above 0.
namespace owners {

class OpenedWindow {
public:
    explicit OpenedWindow(int& count) : m_count(count) { ++m_count; }
    ~OpenedWindow() { --m_count; }
    OpenedWindow(const OpenedWindow&) = delete;
    OpenedWindow& operator=(const OpenedWindow&) = delete;

private:
    int& m_count;
};

}  // namespace owners
