// The host's port mapping: the machine's addresses, a UPnP forwarding of TCP 1984 to the first of
// them, NAT-PMP when UPnP found no router that took it, and the withdrawal at exit.
#include "network/port_mapping.hpp"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

namespace network {

namespace {

constexpr char const* port_text = "1984";
constexpr uint16_t port = 1984;
constexpr char const* mapping_description = "Sorvelin Engine Host";
// Lifetime asked of a NAT-PMP router: the forwarding should outlast any game session.
constexpr uint32_t natpmp_lifetime_s = 7 * 24 * 3600;
// The routers searched for: every gateway device answers a search for this type.
constexpr char const* gateway_device_type = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
// How long routers may take to answer the search (the library waits whole seconds).
constexpr int upnp_discovery_ms = 2000;
// How long a NAT-PMP router may take to answer.
constexpr int natpmp_wait_ms = 10000;
// How long the withdrawal at exit waits for the router's answer.
constexpr int natpmp_release_wait_ms = 1000;

using ipv6_bytes = std::array<unsigned char, 16>;

// The IPv6 addresses that have not (or no longer) passed duplicate-address detection: tentative,
// failed or deprecated. Read from the kernel's address table; empty when it cannot be read.
std::vector<ipv6_bytes> unpreferred_ipv6_addresses() {
	std::vector<ipv6_bytes> out;
	int const fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
	if(fd < 0)
		return out;
	struct {
		nlmsghdr header;
		ifaddrmsg body;
	} request{};
	request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
	request.header.nlmsg_type = RTM_GETADDR;
	request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
	request.header.nlmsg_seq = 1;
	request.body.ifa_family = AF_INET6;
	timeval limit{1, 0};
	setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
	if(send(fd, &request, request.header.nlmsg_len, 0) < 0) {
		close(fd);
		return out;
	}
	alignas(nlmsghdr) char buffer[16384];
	bool done = false;
	while(!done) {
		ssize_t const got = recv(fd, buffer, sizeof(buffer), 0);
		if(got <= 0)
			break;
		int left = int(got);
		for(auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
			if(h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
				done = true;
				break;
			}
			if(h->nlmsg_type != RTM_NEWADDR)
				continue;
			auto const* a = static_cast<ifaddrmsg const*>(NLMSG_DATA(h));
			if(a->ifa_family != AF_INET6)
				continue;
			uint32_t flags = a->ifa_flags;
			ipv6_bytes address{};
			bool has_address = false;
			int attr_left = int(IFA_PAYLOAD(h));
			for(auto const* rta = IFA_RTA(a); RTA_OK(rta, attr_left); rta = RTA_NEXT(rta, attr_left)) {
				if(rta->rta_type == IFA_FLAGS && RTA_PAYLOAD(rta) >= sizeof(uint32_t))
					std::memcpy(&flags, RTA_DATA(rta), sizeof(uint32_t));
				else if((rta->rta_type == IFA_ADDRESS || rta->rta_type == IFA_LOCAL) && RTA_PAYLOAD(rta) == 16) {
					std::memcpy(address.data(), RTA_DATA(rta), 16);
					has_address = true;
				}
			}
			if(has_address && (flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED | IFA_F_DEPRECATED)) != 0)
				out.push_back(address);
		}
	}
	close(fd);
	return out;
}

// The address text as the router is given it: dotted IPv4, or IPv6 in its canonical form.
bool address_text(sockaddr const* sa, std::string& text, bool& is_ipv6) {
	char buffer[INET6_ADDRSTRLEN] = {};
	if(sa->sa_family == AF_INET) {
		auto const* v4 = reinterpret_cast<sockaddr_in const*>(sa);
		if(!inet_ntop(AF_INET, &v4->sin_addr, buffer, sizeof(buffer)))
			return false;
		is_ipv6 = false;
	} else if(sa->sa_family == AF_INET6) {
		auto const* v6 = reinterpret_cast<sockaddr_in6 const*>(sa);
		if(!inet_ntop(AF_INET6, &v6->sin6_addr, buffer, sizeof(buffer)))
			return false;
		is_ipv6 = true;
	} else {
		return false;
	}
	text = buffer;
	return true;
}

enum class wait_result { answered, failed, program_ending };

// Waits for the router's answer to the pending NAT-PMP request for at most `wait_ms`. When the
// program ends meanwhile (the mutex becomes free), the wait stops with the mutex taken.
wait_result await_natpmp_answer(natpmp_t& nat, int wait_ms, std::mutex* until_exit) {
	auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
	natpmpresp_t response{};
	while(true) {
		if(until_exit && until_exit->try_lock())
			return wait_result::program_ending;
		auto const now = std::chrono::steady_clock::now();
		if(now >= deadline)
			return wait_result::failed;
		timeval retry{};
		if(getnatpmprequesttimeout(&nat, &retry) < 0)
			return wait_result::failed;
		// Slices of at most 100 ms, so that the end of the program is noticed soon.
		auto const left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
		int64_t const retry_us = int64_t(retry.tv_sec) * 1000000 + retry.tv_usec;
		int64_t const wait_us = std::clamp<int64_t>(std::min<int64_t>(retry_us, left), 0, 100000);
		timeval wait{time_t(wait_us / 1000000), suseconds_t(wait_us % 1000000)};
		if(nat.s < 0 || nat.s >= FD_SETSIZE)
			return wait_result::failed;
		fd_set readable;
		FD_ZERO(&readable);
		FD_SET(nat.s, &readable);
		if(select(nat.s + 1, &readable, nullptr, nullptr, &wait) < 0)
			return wait_result::failed;
		int const r = readnatpmpresponseorretry(&nat, &response);
		if(r == NATPMP_TRYAGAIN)
			continue;
		return r >= 0 ? wait_result::answered : wait_result::failed;
	}
}

} // namespace

bool is_mappable_address(std::string_view text, bool is_ipv6) noexcept {
	if(!is_ipv6)
		return !text.empty();
	auto const lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
	// Link-local fe80::/10: the text begins fe8, fe9, fea or feb.
	if(text.size() >= 3 && lower(text[0]) == 'f' && lower(text[1]) == 'e') {
		char const third = lower(text[2]);
		if(third == '8' || third == '9' || third == 'a' || third == 'b')
			return false;
	}
	// Teredo 2001:0::/32: "2001:0:" and, with the zero group compressed, "2001::".
	if(text.starts_with("2001:0:") || text.starts_with("2001::"))
		return false;
	return !text.empty();
}

std::vector<local_address> collect_local_addresses() {
	std::vector<local_address> out;
	ifaddrs* list = nullptr;
	if(getifaddrs(&list) != 0)
		return out;
	auto const unpreferred = unpreferred_ipv6_addresses();
	for(ifaddrs const* a = list; a; a = a->ifa_next) {
		if(!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) != 0 || (a->ifa_flags & IFF_UP) == 0)
			continue;
		if(a->ifa_addr->sa_family == AF_INET6) {
			ipv6_bytes bytes{};
			std::memcpy(bytes.data(), &reinterpret_cast<sockaddr_in6 const*>(a->ifa_addr)->sin6_addr, 16);
			if(std::find(unpreferred.begin(), unpreferred.end(), bytes) != unpreferred.end())
				continue;
		}
		local_address entry;
		if(!address_text(a->ifa_addr, entry.text, entry.is_ipv6))
			continue;
		if(is_mappable_address(entry.text, entry.is_ipv6))
			out.push_back(std::move(entry));
	}
	freeifaddrs(list);
	return out;
}

void port_mapping_thread(std::mutex& until_exit) {
	auto const addresses = collect_local_addresses();
	if(addresses.empty())
		return;
	auto const& first = addresses.front();

	// UPnP: a router that answers the search and takes the forwarding.
	UPNPDev* devices = nullptr;
	UPNPUrls urls{};
	IGDdatas igd{};
	bool have_urls = false;
	bool upnp_mapped = false;
	{
		int error = 0;
		devices = upnpDiscoverDevice(gateway_device_type, upnp_discovery_ms, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0,
			2, &error);
		if(devices) {
			char lan_address[64] = {};
			int const found = UPNP_GetValidIGD(devices, &urls, &igd, lan_address, sizeof(lan_address));
			have_urls = found != 0;
			if(found == 1) {
				upnp_mapped = UPNP_AddPortMapping(urls.controlURL, igd.first.servicetype, port_text, port_text,
								  first.text.c_str(), mapping_description, "TCP", nullptr, "0")
					== UPNPCOMMAND_SUCCESS;
			}
		}
	}

	// NAT-PMP, only when UPnP made no forwarding. It speaks IPv4 only, and the router forwards to the
	// address the request comes from.
	natpmp_t nat{};
	bool nat_open = false;
	bool nat_mapped = false;
	bool holding = false; // the program ended while the router's answer was awaited
	if(!upnp_mapped && !first.is_ipv6) {
		if(initnatpmp(&nat, 0, 0) >= 0) {
			nat_open = true;
			if(sendnewportmappingrequest(&nat, NATPMP_PROTOCOL_TCP, port, port, natpmp_lifetime_s) >= 0) {
				auto const r = await_natpmp_answer(nat, natpmp_wait_ms, &until_exit);
				nat_mapped = r == wait_result::answered;
				holding = r == wait_result::program_ending;
			}
		}
	}

	// Until the program ends.
	if(!holding)
		until_exit.lock();

	if(nat_open) {
		if(nat_mapped && sendnewportmappingrequest(&nat, NATPMP_PROTOCOL_TCP, port, port, 0) >= 0)
			(void)await_natpmp_answer(nat, natpmp_release_wait_ms, nullptr);
		closenatpmp(&nat);
	}
	// Only the forwarding this program added is removed: one with the same port that another machine
	// of the network holds stays.
	if(upnp_mapped)
		(void)UPNP_DeletePortMapping(urls.controlURL, igd.first.servicetype, port_text, "TCP", nullptr);
	if(have_urls)
		FreeUPNPUrls(&urls);
	if(devices)
		freeUPNPDevlist(devices);
	until_exit.unlock();
}

} // namespace network
