/*
 * Takes a picture from ticket to download. NewUploadUrl puts a ticket in memory and returns an
 * address; Receive looks the ticket up, takes the "file" field out of the multipart body, decodes
 * and re-encodes it, stores the result, records it in media and tells the player; Send reads it
 * back by ID. Receive erases the ticket only after the file is in place, so a refused upload can
 * be tried again until the ticket expires. The parsing helpers return views into the caller's
 * body, which must outlive them.
 */
#include "server/web/Uploads.h"

#include <algorithm>
#include <fstream>
#include <vector>
#include <system_error>

#include "platform/engine/image/Image.h"
#include "protocol/Messages.h"
#include "server/common/Random.h"

namespace server::web {
namespace {
HttpResult Error(unsigned status, std::string text) { return {status, "text/plain", std::move(text)}; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<std::string> BoundaryOf(std::string_view contentType) {
    auto pos = contentType.find("boundary=");
    // The prefix is 19 characters long and compared case-sensitively; a shorter header gives a
    // shorter view and compares unequal.
    if (contentType.substr(0, 19) != "multipart/form-data" || pos == std::string_view::npos) return std::nullopt;
    std::string_view b = contentType.substr(pos + 9);
    b = b.substr(0, b.find(';'));
    b = Trim(b);
    // The size test keeps a lone quote, which is both front and back, from making size() - 2 wrap
    // around.
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
    // An empty boundary would reduce the delimiter to "--", which could match anywhere in the
    // body.
    if (b.empty() || b.size() > 200) return std::nullopt;
    return std::string(b);
}

// The name="..." of a part's Content-Disposition header.
std::optional<std::string_view> PartName(std::string_view headers) {
    auto pos = headers.find("name=\"");
    // Skips the name=" inside filename=", where an 'e' comes before it. In `form-data;
    // filename="a.png"; name="file"` the first match is passed over and the second gives file.
    while (pos != std::string_view::npos && pos > 0 && headers[pos - 1] != ' ' && headers[pos - 1] != ';')
        pos = headers.find("name=\"", pos + 1);
    if (pos == std::string_view::npos) return std::nullopt;
    auto start = pos + 6;
    auto end = headers.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return headers.substr(start, end - start);
}
}  // namespace

std::optional<std::string_view> MultipartField(std::string_view contentType, std::string_view body,
                                               std::string_view field) {
    auto boundary = BoundaryOf(contentType);
    if (!boundary) return std::nullopt;
    const std::string delimiter = "--" + *boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string_view::npos) {
        std::size_t partStart = pos + delimiter.size();
        if (body.substr(partStart, 2) == "--") return std::nullopt;  // closing delimiter
        if (body.substr(partStart, 2) != "\r\n") return std::nullopt;
        partStart += 2;
        std::size_t headersEnd = body.find("\r\n\r\n", partStart);
        if (headersEnd == std::string_view::npos) return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, not to the content. The
        // search starts right at the content, so an empty field is found with length zero, and a
        // body cut off before its next delimiter gives none.
        std::size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string_view::npos) return std::nullopt;
        std::string_view headers = body.substr(partStart, headersEnd - partStart);
        auto name = PartName(headers);
        if (name && *name == field) return body.substr(headersEnd + 4, next - headersEnd - 4);
        // Steps over the line break so that pos is on the "--" again, as after the first find.
        pos = next + 2;
    }
    return std::nullopt;
}

std::optional<std::string> ImageTypeOf(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
    if (bytes.substr(0, 3) == std::string_view("\xff\xd8\xff", 3)) return "image/jpeg";
    return std::nullopt;
}

bool IsUploadId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

Uploads::Uploads(store::Db& db, const Clock& c, std::filesystem::path dir, net::PlayerPush& p)
    : media(db), players(db), clock(c), folder(std::move(dir)), push(p) {
    std::filesystem::create_directories(folder);
}

std::string Uploads::NewUploadUrl(const std::string& playerId) {
    std::int64_t now = clock.NowMs();
    // Expired tickets go first, so they do not count towards the player's limit. A ticket is dead
    // at exactly expiresMs, the same test as in Receive.
    std::erase_if(tickets, [&](const auto& entry) { return entry.second.expiresMs <= now; });
    DropOldestTicketsOf(playerId);
    std::string ticket = RandomHex(16);
    tickets[ticket] = Ticket{playerId, now + kTicketLifetimeMs, nextSerial++};
    return baseUrl + "/upload/" + ticket;
}

void Uploads::DropOldestTicketsOf(const std::string& playerId) {
    std::vector<decltype(tickets)::iterator> own;
    for (auto it = tickets.begin(); it != tickets.end(); ++it)
        if (it->second.playerId == playerId) own.push_back(it);
    if (own.size() < kMaxTicketsPerPlayer) return;
    std::sort(own.begin(), own.end(), [](auto a, auto b) { return a->second.serial < b->second.serial; });
    // Leaves room for the ticket about to be added: with 4 owned only i = 0 passes, and 3 remain.
    // Erasing from a map leaves the other collected iterators valid.
    for (std::size_t i = 0; i + kMaxTicketsPerPlayer <= own.size(); ++i) tickets.erase(own[i]);
}

std::string Uploads::DownloadUrl(std::string_view uploadId) const { return baseUrl + "/download/" + std::string(uploadId); }

HttpResult Uploads::Receive(std::string_view ticketText, std::string_view contentType, std::string_view body) {
    auto ticket = tickets.find(ticketText);
    if (ticket == tickets.end() || ticket->second.expiresMs <= clock.NowMs()) return Error(404, "unknown upload address");
    auto file = MultipartField(contentType, body, "file");
    if (!file) return Error(400, "the form has no file field");
    if (file->size() > kMaxImageBytes) return Error(413, "the image is larger than 2 MiB");
    if (!ImageTypeOf(*file)) return Error(415, "only PNG and JPEG images are accepted");
    // A ticket issued before a block does not outlive it.
    auto status = players.Status(ticket->second.playerId);
    if (!status || *status == store::kStatusBlocked) return Error(403, "the account is blocked");
    auto picture = engine::image::Decode(
        {reinterpret_cast<const std::uint8_t*>(file->data()), file->size()}, kMaxImageSide);
    if (!picture) return Error(415, "the file is not a whole PNG or JPEG image");
    const std::vector<std::uint8_t> png = engine::image::EncodePng(*picture);
    // Checked again because the PNG of a JPEG's pixels can be far larger than the JPEG that was
    // sent.
    if (png.size() > kMaxImageBytes) return Error(413, "the image is larger than 2 MiB");

    std::string id = RandomHex(16);
    std::filesystem::path target = folder / id;
    // Written under a temporary name and renamed once the stream is closed, so a file named by a
    // bare ID is complete.
    std::filesystem::path partial = folder / (id + ".part");
    {
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out.flush()) return Error(500, "cannot store the upload");
    }
    std::filesystem::rename(partial, target);
    // Copied before the erase, which destroys the ticket's own string.
    std::string playerId = ticket->second.playerId;
    tickets.erase(ticket);
    // The record follows the rename and the push follows the record, so an ID the player is told
    // of can already be fetched.
    media.AddUpload({id, playerId, "image/png", static_cast<std::int64_t>(png.size())}, clock.NowMs());
    push.PushToPlayer(playerId, protocol::MakeUploadCompleteMessage(id));
    return {200, "application/json", nlohmann::json{{"uploadId", id}}.dump()};
}

HttpResult Uploads::Send(std::string_view uploadId) {
    if (!IsUploadId(uploadId)) return Error(404, "not found");
    auto upload = media.FindUpload(uploadId);
    if (!upload) return Error(404, "not found");
    std::ifstream in(folder / upload->id, std::ios::binary);
    if (!in) return Error(404, "not found");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {200, upload->contentType, std::move(bytes)};
}

}  // namespace server::web
