#pragma once
// The time check of the page. A page cannot open a raw TCP connection, so it asks its own
// server instead (a HEAD request that no cache answers) and hands the reply's Date header to
// the game as an HTTP reply, for the same date reader as the desktop's time server.
#include <memory>
#include <string>

#include "engine/time_client.h"

namespace web {

class OriginTimeClient final : public engine::TimeClient {
public:
    // The request is not sent: the page's own HEAD request takes its place.
    std::unique_ptr<engine::TimeConnection> connect(std::string request) override;
};

}  // namespace web
