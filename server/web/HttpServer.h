#pragma once
#include <boost/asio.hpp>

#include "server/web/Uploads.h"

namespace server::web {

// The HTTP channel on the server's own io_context: POST /upload/<ticket> and
// GET /download/<upload ID>. One request per connection, bodies bounded before they are read,
// and a deadline per connection so a stalled client cannot hold a socket for ever.
class HttpServer {
public:
    HttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, Uploads& uploads);
    unsigned short Port() const { return acceptor.local_endpoint().port(); }
    void Stop();

private:
    void Accept();

    boost::asio::ip::tcp::acceptor acceptor;
    Uploads& uploads;
};

}  // namespace server::web
