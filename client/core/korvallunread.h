#pragma once
// For the test fixture only: bytes that reached the connection and were not read yet, and the boxes the
// connector library shows.
#include <QString>

#include <functional>

namespace core::testseam {

// -1 when the handle is not open.
int korvallUnread(int tengi);

// Called with each box text of the connector library before the box is shown; an empty function stops it.
void observeLibraryBoxes(std::function<void(const QString& text)> observer);

}  // namespace core::testseam
