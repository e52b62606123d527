#pragma once
// The network clock in a browser, which cannot open a daytime connection: the Date header of an
// uncached request to the page's own server.
#include <string>

#include "persistence/time_cal.h"

namespace web {

// The page's own address (on the main thread: a worker's is its script's).
std::string pageAddress();
// Blocking, bounded by the timeout; for the clock's own thread.
persistence::TimeCal::Reading readPageDate(const std::string& page, double timeoutSeconds);

}  // namespace web
