/*
 * Passes bytes from `from` to `to` on a thread, holding in memory what `to` cannot take yet. Relay
 * polls the input only while fewer than `capacity` bytes wait unsent, so a full buffer makes the
 * writer into `from` block. It polls the output only while bytes wait. It ends when the input has
 * closed and everything is sent, or when a write fails, and closes both descriptors either way.
 */
#include "pipe_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

void Relay(int from, int to, std::size_t capacity) {
    // Because `to` is non-blocking, a write takes only what fits and the loop goes back to reading
    // instead of stalling.
    fcntl(to, F_SETFL, fcntl(to, F_GETFL) | O_NONBLOCK);
    std::vector<char> pending;
    std::size_t sent = 0; // bytes of `pending` already passed on
    bool inputOpen = true;
    std::vector<char> chunk(1 << 16);
    for (;;) {
        pollfd watched[2];
        nfds_t count = 0;
        if (inputOpen && pending.size() - sent < capacity)
            watched[count++] = {from, POLLIN, 0};
        if (sent < pending.size())
            watched[count++] = {to, POLLOUT, 0};
        if (count == 0)
            break;
        if (poll(watched, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents == 0)
                continue;
            if (watched[i].fd == from) {
                ssize_t got = read(from, chunk.data(), chunk.size());
                if (got > 0)
                    pending.insert(pending.end(), chunk.data(), chunk.data() + got);
                else if (got == 0 || errno != EINTR)
                    inputOpen = false;
                continue;
            }
            ssize_t put = write(to, pending.data() + sent, pending.size() - sent);
            if (put < 0 && errno != EAGAIN && errno != EINTR) {
                close(from); // the writer now sees the broken pipe
                close(to);
                return;
            }
            sent += put > 0 ? static_cast<std::size_t>(put) : 0;
            // Compacting only when everything is sent, or more than `capacity` is, keeps the front
            // from being erased after every partial write.
            if (sent == pending.size() || sent > capacity) {
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(sent));
                sent = 0;
            }
        }
    }
    close(from);
    close(to);
}

} // namespace

void PipeRelay::Start(int from, int to, std::size_t capacity) {
    thread = std::thread(Relay, from, to, capacity);
}

void PipeRelay::Join() {
    if (thread.joinable())
        thread.join();
}
