#pragma once
// The network clock in a browser, which cannot open a daytime connection: the Date header of an
// uncached request to the page's own server.
#include "persistence/time_cal.h"

namespace web {

// Blocking, bounded by the timeout; for the clock's own thread.
persistence::TimeCal::Reading readPageDate(double timeoutSeconds);

}  // namespace web
