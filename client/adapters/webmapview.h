#pragma once
// The map window's browser on Qt WebEngine. Kept out of the adapter library so that only the program
// links the browser engine; tests use the fake of mapview.h.
#include "mapview.h"

namespace adapters {

// Installs the WebEngine view as the map view factory. Call before the application object is made:
// the engine needs shared GL contexts set first.
void useWebEngineMapView();

}  // namespace adapters
