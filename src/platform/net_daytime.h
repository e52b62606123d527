#pragma once
// One daytime-protocol query over TCP: connect, read the reply until the server closes.
// Blocking; the game runs it on a background thread. Every step is bounded so that a slow or
// hostile server can neither hold the thread for ever nor make it buffer without end.
#include <cstddef>
#include <string>

namespace platform {

struct DaytimeReply {
    bool ok = false;
    std::string text;   // the whole reply when ok
    std::string error;  // why it failed otherwise
};

struct DaytimeLimits {
    double connectTimeoutSeconds = 10.0;
    double readTimeoutSeconds = 10.0;  // for the whole reply, not per read
    size_t maxReplyBytes = 256;        // a daytime reply is one short line
};

DaytimeReply queryDaytime(const std::string& host, int port, const DaytimeLimits& limits);

}  // namespace platform
