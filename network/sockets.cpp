// POSIX sockets for the host and its clients: the listening socket, the connection to a host,
// sending what is queued, and the texts of socket errors.
#include "network/network.hpp"
#include "core/network/network_state.hpp"
#include "network/passes.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace network {

namespace {

char const* error_prefix(int error_number) {
	switch(error_number) {
	case ECONNRESET:
		return "Host game was lost! ";
	case EHOSTDOWN:
		return "Host game is down! ";
	case EHOSTUNREACH:
		return "Host game is unreachable! ";
	default:
		return "A network issue occurred! ";
	}
}

// The current flags are read first so that adding O_NONBLOCK keeps the others. On false, errno is
// that of the failing fcntl, and both callers pass it on.
bool set_non_blocking(int fd) {
	int const flags = fcntl(fd, F_GETFL, 0);
	return flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1;
}

// Connects with a time-out; the socket is left non-blocking.
int connect_with_timeout(int fd, sockaddr const* address, socklen_t length, int32_t timeout_ms) {
	// This has to come before connect, which on a blocking socket would wait for the system's own
	// time-out instead of timeout_ms.
	if(!set_non_blocking(fd))
		return errno;
	if(connect(fd, address, length) == 0)
		return 0;
	// EINPROGRESS is the normal answer of a non-blocking connect: the attempt goes on and poll
	// waits for its end. Any other error is final.
	if(errno != EINPROGRESS)
		return errno;
	pollfd p{ fd, POLLOUT, 0 };
	// poll takes a negative time as "wait for ever", so it becomes 0: with -1 the socket is looked
	// at once, and an unfinished attempt gives ETIMEDOUT.
	int const ready = poll(&p, 1, timeout_ms < 0 ? 0 : timeout_ms);
	if(ready == 0)
		return ETIMEDOUT;
	if(ready < 0)
		return errno;
	int error = 0;
	socklen_t error_length = sizeof(error);
	// Writable means only that the attempt has ended, by success or by refusal. SO_ERROR tells
	// which, 0 meaning connected.
	if(getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &error_length) != 0)
		return errno;
	return error;
}

} // namespace

// Resumes a partial read: count belongs to the caller and must be kept between calls. With needed
// = 8 and 3 bytes there, count becomes 3 and the result is waiting; the next call asks for 5 bytes
// at unit + 3. The unit must have room for needed bytes, and error is written only when the result
// is failed.
read_result gather(int fd, uint8_t* unit, uint64_t needed, uint64_t& count, int& error) {
	while(count < needed) {
		ssize_t const n = ::recv(fd, unit + count, size_t(needed - count), MSG_DONTWAIT);
		if(n > 0) {
			count += uint64_t(n);
			continue;
		}
		if(n == 0)
			return read_result::closed; // readable with nothing to read: the peer closed
		if(errno == EINTR)
			continue;
		if(errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
			return read_result::waiting;
		error = errno;
		return read_result::failed;
	}
	return read_result::complete;
}

// On Linux, ECONNRESET gives "Host game was lost! Technical details: 104 => Connection reset by
// peer".
std::string error_text(int error_number) {
	std::string text = error_prefix(error_number);
	text += "Technical details: ";
	text += std::to_string(error_number);
	text += " => ";
	char buffer[256] = {};
	// The GNU form returns the message, which may or may not be the buffer.
	text += strerror_r(error_number, buffer, sizeof(buffer));
	return text;
}

// Call it right after the failure, since any library call in between may change errno.
std::string get_last_error_text() {
	return error_text(errno);
}

// Returns 0 or an errno value. 0 does not mean that all was sent: if the socket takes 6 of 10
// bytes and is then full, the other 4 move to the front of the buffer for the next call.
int send_pending_data(int socket_fd, std::vector<uint8_t>& buffer) {
	size_t sent = 0;
	int result = 0;
	while(sent < buffer.size()) {
		// Without MSG_NOSIGNAL, a connection closed by the peer would raise SIGPIPE, which by
		// default ends the process; with it, send reports EPIPE.
		ssize_t const n = ::send(socket_fd, buffer.data() + sent, buffer.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
		if(n > 0) {
			sent += size_t(n);
			continue;
		}
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS))
			break;
		// A send that returns 0 sets no errno, so EPIPE stands in for it.
		result = n < 0 ? errno : EPIPE;
		break;
	}
	// Bytes already taken are removed after an error too, so none is sent twice.
	buffer.erase(buffer.begin(), buffer.begin() + ptrdiff_t(sent));
	return result;
}

int open_host_socket(sys::state& s, uint8_t as_v6, sockaddr_storage& address, char const*& error_context) {
	int const fd = ::socket(as_v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
	if(fd < 0) {
		error_context = "Network socket error: ";
		return -1;
	}
	auto fail = [&](char const* context) {
		// close may overwrite errno, which the caller needs together with error_context.
		int const saved = errno;
		error_context = context;
		::close(fd);
		errno = saved;
		return -1;
	};
	int on = 1;
	if(setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
		return fail("Network setsockopt [reuseaddr] error: ");
	// The second member counts microseconds: 60'000 is 60 ms.
	timeval const timeout{ 0, 60'000 };
	if(setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
		return fail("Network setsockopt [rcvtimeo] error: ");
	if(setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)) != 0)
		return fail("Network setsockopt [sndtimeo] error: ");
	address = sockaddr_storage{};
	socklen_t length = 0;
	if(as_v6) {
		// An IPv6 host takes IPv6 peers only, whatever the system's default for dual stack.
		if(setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on)) != 0)
			return fail("Network setsockopt [v6only] error: ");
		auto& a = reinterpret_cast<sockaddr_in6&>(address);
		a.sin6_family = AF_INET6;
		a.sin6_addr = in6addr_any;
		a.sin6_port = htons(s.network_data.port);
		length = sizeof(sockaddr_in6);
	} else {
		auto& a = reinterpret_cast<sockaddr_in&>(address);
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_ANY);
		a.sin_port = htons(s.network_data.port);
		length = sizeof(sockaddr_in);
	}
	if(::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0)
		return fail("Network bind error: ");
	if(::listen(fd, SOMAXCONN) != 0)
		return fail("Network listen error: ");
	// With a non-blocking listening socket, accept returns at once when no client waits.
	if(!set_non_blocking(fd))
		return fail("Network listen error: ");
	// Port 0 asked for any free port: the one bound is what clients must dial.
	socklen_t bound_length = sizeof(address);
	if(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &bound_length) == 0) {
		s.network_data.port = as_v6 ? ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port)
			: ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
	}
	return fd;
}

// as_v6 and address are results, set from the address chosen. On failure -1 is returned, with
// error_context and errno set; on success the socket is still non-blocking.
int connect_to_host(sys::state& s, uint8_t& as_v6, sockaddr_storage& address, std::string const& host_text,
	char const*& error_context) {
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
	addrinfo* found = nullptr;
	auto const service = std::to_string(s.network_data.port);
	if(int const r = getaddrinfo(host_text.c_str(), service.c_str(), &hints, &found); r != 0) {
		error_context = "Network getaddrinfo error: ";
		// getaddrinfo returns codes of its own, and errno counts only for EAI_SYSTEM. The others
		// become EHOSTUNREACH, which error_text can word.
		errno = r == EAI_SYSTEM ? errno : EHOSTUNREACH;
		return -1;
	}
	// The last usable result is the one dialled.
	addrinfo const* use = nullptr;
	for(auto* p = found; p; p = p->ai_next) {
		if((p->ai_family == AF_INET || p->ai_family == AF_INET6) && p->ai_socktype == SOCK_STREAM
			&& p->ai_protocol == IPPROTO_TCP)
			use = p;
	}
	if(!use) {
		freeaddrinfo(found);
		error_context = "No suitable host found";
		errno = EHOSTUNREACH;
		return -1;
	}
	address = sockaddr_storage{};
	// The chosen entry lies inside the found list, so its address, family and length are copied
	// out before the list is freed.
	std::memcpy(&address, use->ai_addr, use->ai_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in));
	as_v6 = use->ai_family == AF_INET6 ? 1 : 0;
	socklen_t const length = socklen_t(use->ai_addrlen);
	freeaddrinfo(found);

	int const fd = ::socket(as_v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
	if(fd < 0) {
		error_context = "Network socket error: ";
		return -1;
	}
	if(int const e = connect_with_timeout(fd, reinterpret_cast<sockaddr const*>(&address), length,
		   s.network_data.connect_timeout_ms);
		e != 0) {
		::close(fd);
		error_context = "Network connect error: ";
		// Set after close, which could replace it.
		errno = e;
		return -1;
	}
	// Small messages go out at once instead of being held back to be joined with later ones. The
	// result is ignored because the connection works without the option.
	int on = 1;
	(void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
	return fd;
}

} // namespace network
