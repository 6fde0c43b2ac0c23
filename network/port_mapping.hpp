// Port mapping for a host behind a home router: asks the router to forward TCP port 1984 to this
// machine, first through UPnP, then through NAT-PMP, keeps the forwarding while the program runs
// and withdraws it at the end. Every failure is silent; nothing in the game waits for the result.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace network {

// One address of this machine's adapters, as text.
struct local_address {
	std::string text;
	bool is_ipv6 = false;
};

// Whether an address text may be offered to the router: every IPv4 address; an IPv6 address unless
// it is link-local (text beginning "fe8" to "feb") or a Teredo tunnel (text beginning "2001:0:").
[[nodiscard]] bool is_mappable_address(std::string_view text, bool is_ipv6) noexcept;

// The unicast addresses of every adapter but the loopback that have passed duplicate-address
// detection, in the adapters' order, filtered by is_mappable_address.
[[nodiscard]] std::vector<local_address> collect_local_addresses();

// Thread body of the host's port mapping. The start-up locks `until_exit` before starting the thread
// and unlocks it when the program ends; the thread maps the port, then waits for the mutex and
// withdraws what it mapped. A program that ends while the router's answer is awaited is not held up
// by the wait.
void port_mapping_thread(std::mutex& until_exit);

} // namespace network
