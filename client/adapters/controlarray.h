#pragma once
// A control array: elements that share one name and one set of handlers, told apart by their index.
// Elements created at design time are given to the array; Load(i) creates a further one at run time as
// a copy of the lowest element (caption, geometry, font, colours, Tag), not visible until code shows
// it, and wired like the others.
#include "vbcontrol.h"
#include "vbevents.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

namespace adapters {

template <class T>
class ControlArray {
public:
    using Wiring = std::function<void(T* element, int index)>;
    using Placing = std::function<void(T* element, int index)>;

    ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // A design-time element.
    T* add(T* element, int index) {
        if (m_elements.count(index)) raiseControlError(360);
        setIndexOf(element, index);
        m_elements[index] = {element, true};
        if (m_wiring) m_wiring(element, index);
        return element;
    }

    // Wires every element, those there now and those loaded later; handlers get the index.
    void wire(Wiring wiring) {
        m_wiring = std::move(wiring);
        for (auto& [index, e] : m_elements)
            if (e.control) m_wiring(e.control, index);
    }

    // Where a loaded element goes; by default the lowest element's parent, at the same place.
    void setPlacing(Placing placing) { m_placing = std::move(placing); }

    T* operator()(int index) const {
        T* c = find(index);
        if (!c) raiseControlError(340);
        return c;
    }
    T* find(int index) const {
        const auto it = m_elements.find(index);
        return it == m_elements.end() ? nullptr : it->second.control.data();
    }
    bool exists(int index) const { return find(index) != nullptr; }
    int Count() const {
        int n = 0;
        for (const auto& [index, e] : m_elements) n += e.control ? 1 : 0;
        return n;
    }
    int LBound() const { return m_elements.empty() ? 0 : m_elements.begin()->first; }
    int UBound() const { return m_elements.empty() ? -1 : m_elements.rbegin()->first; }

    // Elements in index order.
    QList<T*> elements() const {
        QList<T*> out;
        for (const auto& [index, e] : m_elements)
            if (e.control) out.append(e.control);
        return out;
    }

    T* Load(int index) {
        if (exists(index)) raiseControlError(360);
        T* model = lowest();
        if (!model) raiseControlError(340);
        T* element = new T(model->parentWidget());
        element->copyDesignFrom(*model);
        element->hide();
        setIndexOf(element, index);
        m_elements[index] = {element, false};
        if (m_placing) m_placing(element, index);
        if (m_wiring) m_wiring(element, index);
        return element;
    }

    void Unload(int index) {
        const auto it = m_elements.find(index);
        if (it == m_elements.end() || !it->second.control) raiseControlError(340);
        if (it->second.designed) raiseControlError(362);
        it->second.control->hide();
        it->second.control->deleteLater();
        m_elements.erase(it);
    }

private:
    struct Element {
        QPointer<T> control;
        bool designed = false;
    };
    T* lowest() const {
        for (const auto& [index, e] : m_elements)
            if (e.control) return e.control;
        return nullptr;
    }

    std::map<int, Element> m_elements;
    Wiring m_wiring;
    Placing m_placing;
};

}  // namespace adapters
