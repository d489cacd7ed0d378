#pragma once
// The document calls other windows use; set by their owner. An unset hook writes "ekki tengt: <name>"
// to the debug log.
#include <QString>

#include <functional>

namespace core {

struct DocumentHooks {
    // Fetches a registered document as a PDF and opens it: a kind text that is not empty selects an
    // electronically registered document (and receives the lookup's query), an empty one a scanned one.
    std::function<void(QString& skjalnr, QString& tegund)> OpenRegisteredDocument;
};
DocumentHooks& documentHooks();     // tests begin with documentHooks() = {};

}  // namespace core
