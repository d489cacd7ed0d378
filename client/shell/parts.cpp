#include "parts.h"

#include "frmLeit.h"
#include "mat.h"
#include "qvrhaetta.h"
#include "searchhooks.h"

namespace shell {

void connectParts() {
    matHooks().showSearchWindow = [] { search::frmLeit::instance()->Show(); };
    search::searchHooks().qvrHaetta = [] { qvrHaetta::showModeless(); };
}

}  // namespace shell
