#include "parts.h"

#include "frmLeit.h"
#include "frmVLand2.h"
#include "mat.h"
#include "qvrhaetta.h"
#include "searchhooks.h"

namespace shell {

void connectParts() {
    matHooks().showSearchWindow = [] { search::frmLeit::instance()->Show(); };
    search::searchHooks().qvrHaetta = [] { qvrHaetta::showModeless(); };
    search::searchHooks().frmVLand2 = []() -> adapters::VbForm* { return search::frmVLand2::instance(); };
}

}  // namespace shell
