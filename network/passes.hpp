// The client's side of the network pass, shared by the pass and the end of networking.
#pragma once

#include "core/state.hpp"

namespace network {

enum class read_result { complete, waiting, closed, failed };
// Reads the bytes still missing of a unit of `needed` bytes, of which `count` are in already,
// without waiting. `error` receives the error number of a failed read.
[[nodiscard]] read_result gather(int fd, uint8_t* unit, uint64_t needed, uint64_t& count, int& error);

// One client pass: runs what the host sent, in order, then sends this machine's posts.
void client_pass(sys::state& s);
// At exit: sends what is queued and the leave notice, waiting a little for the socket.
void client_flush_at_exit(sys::state& s);

} // namespace network
