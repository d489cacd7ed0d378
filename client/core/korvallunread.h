#pragma once
// For the test fixture only: bytes that reached the connection and were not read yet; -1 when the handle
// is not open.
namespace core::testseam {

int korvallUnread(int tengi);

}  // namespace core::testseam
