/*
 * Runs one connection as a chain of callbacks: the handshake starts the first read, each read
 * feeds the decoder and starts the next, and each finished write starts another while frames are
 * queued. One timer serves both the unfinished-frame and the silence limit. Pending reads and
 * writes hold a shared reference, the timer only a weak one. Close ends all of it, and later
 * callbacks see the cleared open flag and return. There are no locks, so calls must come from the
 * loop that runs the socket.
 */
#include "server/net/FramedConnection.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>
#include <vector>

namespace server::net {

FramedConnection::FramedConnection(boost::asio::ip::tcp::socket s, boost::asio::ssl::context* tls,
                                   std::uint32_t maxFrameSize, std::size_t maxQueued, const LinkDeadlines& d)
    : stream(std::move(s), tls),
      decoder(maxFrameSize),
      maxQueuedBytes(maxQueued),
      deadlines(d),
      deadline(stream.Socket().get_executor()),
      lastFrame(std::chrono::steady_clock::now()) {
    boost::system::error_code ignored;
    auto peer = stream.Socket().remote_endpoint(ignored);
    if (!ignored) {
        remoteAddress = peer.address().to_string();
        remoteEndpoint = remoteAddress + ":" + std::to_string(peer.port());
    }
    // Small frames go out at once instead of waiting to be joined with later ones.
    stream.Socket().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

FramedConnection::~FramedConnection() = default;

// The object must already be owned by a shared_ptr, since the callbacks take shared_from_this().
void FramedConnection::Start() {
    // A handshake is a frame's worth of bytes: one left unfinished closes the link in time.
    if (stream.Secure()) partialSince = std::chrono::steady_clock::now();
    ArmDeadline();
    stream.Handshake(boost::asio::ssl::stream_base::server,
                     [self = shared_from_this()](const boost::system::error_code& error) {
                         if (!self->open) return;
                         if (error) return self->Close();
                         // The handshake's start time must be cleared before re-arming, or its
                         // time limit would go on running against the open link.
                         self->partialSince.reset();
                         self->handshaken = true;
                         self->ArmDeadline();
                         self->ReadMore();
                         // Frames sent during the handshake were only queued, with no flush
                         // posted, so their first write has to start here.
                         if (!self->writing && !self->outbox.empty()) self->WriteNext();
                     });
}

std::size_t FramedConnection::HeldBytes() const { return decoder.Held(); }

void FramedConnection::ReadMore() {
    stream.ReadSome(boost::asio::buffer(readBuffer),
                           [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
                               self->OnRead(error, bytes);
                           });
}

void FramedConnection::OnRead(const boost::system::error_code& error, std::size_t bytes) {
    if (!open) return;
    if (error) return Close();
    try {
        Consume(bytes);
    } catch (const std::exception& failure) {
        // Whatever one connection brings on (a handler's fault, memory running out) ends that
        // connection, not the loop that serves every other.
        std::cerr << Channel() << ": closing a connection after a failure: " << failure.what() << "\n";
        return Close();
    }
    // Checked after Consume, so whole frames ahead of the broken one have already reached the
    // subclass.
    if (decoder.Failed()) {
        std::cerr << Channel() << ": closing a connection after a broken frame: " << decoder.Error() << "\n";
        return Close();
    }
    if (Closing()) return;
    ArmDeadline();
    // Resizing is possible only here, between reads: a read in flight would still be writing into
    // the old buffer.
    FitReadBuffer(bytes);
    ReadMore();
}

void FramedConnection::FitReadBuffer(std::size_t lastRead) {
    std::size_t size = readBuffer.size();
    // Reads that fill the buffer take it from 512 to 1024 and on up to 64 KiB. With a 4096-byte
    // buffer, a read of 600 keeps the size and a read of 100 drops it to 512.
    if (lastRead == size && size < kLargestRead) size *= 2;
    else if (lastRead < kSmallestRead) size = kSmallestRead;
    // Swapping in a new vector gives the memory back, which shrinking with resize() would not.
    if (size != readBuffer.size()) std::vector<char>(size).swap(readBuffer);
}

void FramedConnection::Consume(std::size_t bytes) {
    decoder.Feed(std::string_view(readBuffer.data(), bytes));
    // Keeps the object alive should a payload handler close it and drop the last other reference.
    auto self = shared_from_this();
    bool whole = false;
    // One read may hold several frames. Once a handler closes the link, the rest are not
    // delivered.
    while (!Closing()) {
        auto payload = decoder.Next();
        if (!payload) break;
        whole = true;
        if (!OnPayload(std::move(*payload))) return Close();
    }
    const auto now = std::chrono::steady_clock::now();
    if (whole) lastFrame = now;
    // The clock starts with a frame's first bytes and does not move as more of the same frame
    // trickle in: begun at 0 with a 5000 ms limit, it is due at 5000 even if bytes came at 4000.
    // Only a completed frame followed by part of another restarts it.
    if (decoder.Buffered() == 0) partialSince.reset();
    else if (whole || !partialSince) partialSince = now;
}

// Gives the earlier of the two limits, or none. A limit of 0 or less is off, and a trusted link
// has no silence limit.
std::optional<FramedConnection::TimePoint> FramedConnection::Due() const {
    std::optional<TimePoint> due;
    if (partialSince && deadlines.frameMs > 0) due = *partialSince + std::chrono::milliseconds(deadlines.frameMs);
    if (!Trusted() && deadlines.silentMs > 0) {
        TimePoint silent = lastFrame + std::chrono::milliseconds(deadlines.silentMs);
        if (!due || silent < *due) due = silent;
    }
    return due;
}

void FramedConnection::ArmDeadline() {
    auto due = Due();
    // An unchanged time keeps the wait already running, so most reads need not touch the timer.
    if (due == armedFor) return;
    armedFor = due;
    if (!due) {
        deadline.cancel();
        return;
    }
    // Setting a new time cancels the earlier wait, whose handler then gets an error and does
    // nothing.
    deadline.expires_at(*due);
    deadline.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
        auto self = weak.lock();
        if (!error && self) self->OnDeadline();
    });
}

void FramedConnection::OnDeadline() {
    if (!open) return;
    // The wait is used up; without this reset, ArmDeadline would take an unchanged time as still
    // armed and start no timer.
    armedFor.reset();
    // Worked out afresh, because the link may have become trusted or finished its frame since the
    // timer was set.
    auto due = Due();
    if (due && *due <= std::chrono::steady_clock::now()) {
        std::cerr << Channel() << ": closing a connection at its deadline ("
                  << (partialSince ? "frame not finished" : "silent") << ")\n";
        return Close();
    }
    ArmDeadline();
}

void FramedConnection::SendFrame(Frame frame) {
    if (Closing()) return;
    // Counts frames in a write as well, until that write is done. With a limit of 100, 90 bytes
    // queued and a frame of 20, the link closes.
    queuedBytes += frame->size();
    if (queuedBytes > maxQueuedBytes) return Close();
    outbox.push_back(std::move(frame));
    // A link still in its TLS handshake writes once the handshake is done.
    if (writing || flushPosted || !handshaken) return;
    // The write waits for the end of this turn of the loop, so a fan-out to many links, or many
    // frames to one, leaves in one system call per link rather than one per frame.
    flushPosted = true;
    boost::asio::post(stream.Socket().get_executor(), [self = shared_from_this()] {
        self->flushPosted = false;
        if (self->open && !self->writing) self->WriteNext();
    });
}

// Calls itself again from the write's completion until the outbox is empty, so one write is in
// flight at a time: 150 queued frames leave as 64, 64 and 22.
void FramedConnection::WriteNext() {
    if (outbox.empty()) {
        writing = false;
        if (closeWhenFlushed) Close();
        return;
    }
    writing = true;
    // The frames stay in the outbox until written; the batch holds its own references as well,
    // since Close() empties the outbox while the write may still read them.
    const std::size_t count = std::min(outbox.size(), kMaxGathered);
    std::vector<Frame> batch(outbox.begin(), outbox.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<boost::asio::const_buffer> buffers;
    buffers.reserve(count);
    for (const Frame& frame : batch) buffers.emplace_back(boost::asio::buffer(*frame));
    stream.Write(buffers,
                             [self = shared_from_this(), batch = std::move(batch)](const boost::system::error_code& error,
                                                                                   std::size_t bytes) {
                                 if (!self->open) return;
                                 if (error) return self->Close();
                                 self->queuedBytes -= bytes;
                                 // New frames are only added at the back, so those at the front
                                 // are still the ones just written.
                                 self->outbox.erase(self->outbox.begin(),
                                                    self->outbox.begin() + static_cast<std::ptrdiff_t>(batch.size()));
                                 self->WriteNext();
                             });
}

void FramedConnection::CloseAfterFlush() {
    if (!open) return;
    closeWhenFlushed = true;
    // A running write or posted flush ends in WriteNext, which closes on an empty outbox. With
    // neither, nothing would come back to do it.
    if (!writing && !flushPosted) Close();
}

void FramedConnection::Close() {
    if (!open) return;
    // Cleared first, so a Close() from within OnClosed returns at once and OnClosed runs a single
    // time.
    open = false;
    stream.Close();
    deadline.cancel();
    // A write in flight holds its own reference to the frame it reads.
    outbox.clear();
    // OnClosed may make an owner drop its reference; this one keeps the object alive until the
    // call returns.
    auto keep = shared_from_this();
    OnClosed();
}

}  // namespace server::net
