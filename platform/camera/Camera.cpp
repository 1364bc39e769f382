/*
 * Finds V4L2 capture devices in a folder and streams pictures from them as RGBA images. Opening a
 * stream negotiates a YUYV format, maps the driver's buffers into memory, queues them and starts
 * capture. After that, each NextFrame call takes the filled buffers from the driver, converts them
 * and gives them back, keeping only the newest picture. On platforms other than Linux the list is
 * empty and opening returns null.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace camera {
namespace {

#if defined(__linux__)
// Repeats the call when a signal interrupts it, so callers see only real results or errors.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = ::ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// YUYV 4:2:2 (two pixels in four bytes) to RGBA.
engine::image::Image FromYuyv(const std::uint8_t* data, int width, int height, int stride) {
    // Each pair of pixels has its own two brightness bytes but shares one u and one v. The factors
    // are scaled by 256, hence the shift by 8, with 128 added for rounding. With u and v at 128,
    // brightness 16 gives 0, and 235 gives (298 * 219 + 128) >> 8 = 255.
    engine::image::Image out(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride rather than width * 2, because a driver may pad them.
        const std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x + 1 < width; x += 2) {
            const int y0 = row[x * 2] - 16, u = row[x * 2 + 1] - 128, y1 = row[x * 2 + 2] - 16, v = row[x * 2 + 3] - 128;
            for (int k = 0; k < 2; ++k) {
                const int c = 298 * (k == 0 ? y0 : y1);
                std::uint8_t* p = out.Pixel(x + k, y);
                // Strong colours can land outside 0 to 255, so each channel is clamped before it
                // is narrowed to a byte.
                p[0] = Clamp((c + 409 * v + 128) >> 8);
                p[1] = Clamp((c - 100 * u - 208 * v + 128) >> 8);
                p[2] = Clamp((c + 516 * u + 128) >> 8);
                p[3] = 255;
            }
        }
    }
    return out;
}

class V4l2Stream final : public Stream {
public:
    // Also cleans up after a failed Open: it unmaps just the buffers recorded so far. Streaming
    // stops first so that the driver is no longer filling memory that is about to be unmapped.
    ~V4l2Stream() override {
        if (fd_ < 0) return;
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        for (Buffer& b : buffers_) ::munmap(b.start, b.length);
        ::close(fd_);
    }

    static std::unique_ptr<V4l2Stream> Open(const std::string& path, int width, int height) {
        auto stream = std::unique_ptr<V4l2Stream>(new V4l2Stream);
        // Non-blocking mode is what lets NextFrame return at once when no picture is waiting,
        // instead of stalling the caller.
        stream->fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (stream->fd_ < 0 || !stream->Configure(width, height)) return nullptr;
        return stream;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    std::optional<engine::image::Image> NextFrame() override {
        std::optional<engine::image::Image> newest;
        // Drains the queue, so a slow caller gets the latest picture and not a backlog. If three
        // frames are waiting, all three are converted and the last is returned.
        for (;;) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (Ioctl(fd_, VIDIOC_DQBUF, &buf) == -1) break;  // EAGAIN: nothing new
            // An incomplete frame is skipped and an earlier complete one is kept. At 640x480 with
            // a stride of 1280, a frame needs 614400 bytes.
            if (buf.index < buffers_.size() && buf.bytesused >= static_cast<std::uint32_t>(stride_) * height_)
                newest = FromYuyv(static_cast<const std::uint8_t*>(buffers_[buf.index].start), width_, height_, stride_);
            // Each buffer goes back even if its frame was skipped; otherwise the driver would run
            // out of buffers to fill. The pixels were already copied, so it may overwrite them.
            Ioctl(fd_, VIDIOC_QBUF, &buf);
        }
        return newest;
    }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    V4l2Stream() = default;

    bool Configure(int width, int height) {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<std::uint32_t>(width);
        format.fmt.pix.height = static_cast<std::uint32_t>(height);
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may change the request instead of failing, so the format is checked here and
        // the size is read back below. The stream's size can therefore differ from the one asked
        // for.
        if (Ioctl(fd_, VIDIOC_S_FMT, &format) == -1 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) return false;
        width_ = static_cast<int>(format.fmt.pix.width);
        height_ = static_cast<int>(format.fmt.pix.height);
        // Guards against a driver reporting too small a line length: a width of 640 needs at least
        // 1280 bytes.
        stride_ = static_cast<int>(std::max<std::uint32_t>(format.fmt.pix.bytesperline, format.fmt.pix.width * 2));
        if (width_ <= 0 || height_ <= 0) return false;
        v4l2_requestbuffers request{};
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        // The driver may grant a different number of buffers, so the loop below uses the count it
        // wrote back.
        if (Ioctl(fd_, VIDIOC_REQBUFS, &request) == -1 || request.count == 0) return false;
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (Ioctl(fd_, VIDIOC_QUERYBUF, &buf) == -1) return false;
            void* start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
            if (start == MAP_FAILED) return false;
            // Recorded before the next call that can fail, so the destructor unmaps it in that
            // case too.
            buffers_.push_back({start, buf.length});
            // Buffers are queued before streaming starts, giving the driver somewhere to put the
            // first frames.
            if (Ioctl(fd_, VIDIOC_QBUF, &buf) == -1) return false;
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        return Ioctl(fd_, VIDIOC_STREAMON, &type) != -1;
    }

    int fd_ = -1;
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<Buffer> buffers_;
};
#endif

class SystemCameraList final : public Cameras {
public:
    explicit SystemCameraList(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::vector<Device> List() override {
        std::vector<Device> devices;
#if defined(__linux__)
        std::error_code error;
        // The error_code forms do not throw on filesystem errors; a missing folder simply gives an
        // empty list.
        for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (!name.starts_with("video")) continue;
            const int fd = ::open(it->path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            v4l2_capability caps{};
            // One camera can expose several nodes. The capabilities field describes the whole
            // device, while device_caps, when present, describes this node, so a metadata-only
            // node is left out.
            const bool capture = Ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
                                 ((caps.capabilities & V4L2_CAP_DEVICE_CAPS ? caps.device_caps : caps.capabilities) &
                                  V4L2_CAP_VIDEO_CAPTURE) != 0;
            ::close(fd);
            if (capture) devices.push_back({it->path().string(), reinterpret_cast<const char*>(caps.card), true});
        }
        // Directory order is unspecified, so sorting makes the list repeatable. The comparison is
        // textual: video10 comes before video2.
        std::sort(devices.begin(), devices.end(), [](const Device& a, const Device& b) { return a.path < b.path; });
#endif
        return devices;
    }

    std::unique_ptr<Stream> Open(const Device& device, int width, int height) override {
#if defined(__linux__)
        return V4l2Stream::Open(device.path, width, height);
#else
        (void)device, (void)width, (void)height;
        return nullptr;
#endif
    }

private:
    std::filesystem::path folder_;
};

}  // namespace

std::shared_ptr<Cameras> SystemCameras(std::filesystem::path folder) { return std::make_shared<SystemCameraList>(std::move(folder)); }

}  // namespace camera
